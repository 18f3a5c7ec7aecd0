#pragma once

// Inventory categories, on the shop's mechanism. Both bounds are inclusive.
inline constexpr int INVEN_TYPE_COINFISH = 0;
inline constexpr int INVEN_TYPE_OBJECT = 1;
inline constexpr int INVEN_TYPE_BACK = 2;
inline constexpr int INVEN_TYPE_ITEM = 3;
inline constexpr int INVEN_TYPE_SPECIAL = 4;
inline constexpr int INVEN_TYPE_START = 0;
inline constexpr int INVEN_TYPE_END = 4;

void g_inven_move_category(int category, int tab);
void g_inven_closealltab();
void g_inven_tabVisible(int category, int tabindex, bool ison);
