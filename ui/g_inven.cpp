#include "ui/panels.h"
#include "ui/g_inven.h"

void g_inven_start() {}

void g_inven_push(Value) {}

void g_inven_pop() {}

void g_inven_event(const UIEvent&) {}

void g_inven_move_category(int, int) {}
void g_inven_closealltab() {}
void g_inven_tabVisible(int, int, bool) {}
