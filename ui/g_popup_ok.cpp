#include "ui/panels.h"

void g_popup_ok_start() {}

void g_popup_ok_push(Value) {}

void g_popup_ok_pop() {}

void g_popup_ok_event(const UIEvent&) {}
