#include "ui/panels.h"

void g_basemenu_under_popup_start() {}

void g_basemenu_under_popup_push(Value) {}

void g_basemenu_under_popup_pop() {}

void g_basemenu_under_popup_event(const UIEvent&) {}
