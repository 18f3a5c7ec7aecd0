#include "ui/panels.h"
#include "ui/g_shop.h"

void g_shop_start() {}

void g_shop_push(Value) {}

void g_shop_pop() {}

void g_shop_event(const UIEvent&) {}

void g_shop_move_category(int, int) {}
void g_shop_closealltab() {}
void g_shop_tabVisible(int, int, bool) {}
