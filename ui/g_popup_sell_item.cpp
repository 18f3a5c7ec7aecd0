#include "ui/panels.h"

void g_popup_sell_item_start() {}

void g_popup_sell_item_push(Value) {}

void g_popup_sell_item_pop() {}

void g_popup_sell_item_event(const UIEvent&) {}
