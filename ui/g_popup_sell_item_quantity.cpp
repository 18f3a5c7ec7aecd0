#include "ui/panels.h"

void g_popup_sell_item_quantity_start() {}

void g_popup_sell_item_quantity_push(Value) {}

void g_popup_sell_item_quantity_pop() {}

void g_popup_sell_item_quantity_event(const UIEvent&) {}
