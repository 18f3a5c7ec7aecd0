#include "ui/panels.h"

void g_object_topmenu_start() {}

void g_object_topmenu_push(Value) {}

void g_object_topmenu_pop() {}

void g_object_topmenu_event(const UIEvent&) {}
