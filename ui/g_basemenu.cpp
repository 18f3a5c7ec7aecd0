#include "ui/panels.h"

void g_basemenu_start() {}

void g_basemenu_push(Value) {}

void g_basemenu_pop() {}

void g_basemenu_event(const UIEvent&) {}
