#include "ui/panels.h"

void g_cross_bottle_popup_start() {}

void g_cross_bottle_popup_push(Value) {}

void g_cross_bottle_popup_pop() {}

void g_cross_bottle_popup_event(const UIEvent&) {}
