#include "ui/panels.h"

void g_popup_yes_no_start() {}

void g_popup_yes_no_push(Value) {}

void g_popup_yes_no_pop() {}

void g_popup_yes_no_event(const UIEvent&) {}
