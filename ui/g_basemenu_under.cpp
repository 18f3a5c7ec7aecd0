#include "ui/panels.h"

void g_basemenu_under_start() {}

void g_basemenu_under_push(Value) {}

void g_basemenu_under_pop() {}

void g_basemenu_under_event(const UIEvent&) {}
