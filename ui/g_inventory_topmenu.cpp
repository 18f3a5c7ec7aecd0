#include "ui/panels.h"

void g_inventory_topmenu_start() {}

void g_inventory_topmenu_push(Value) {}

void g_inventory_topmenu_pop() {}

void g_inventory_topmenu_event(const UIEvent&) {}
