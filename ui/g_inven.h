#pragma once

// Inventory categories, on the shop's mechanism. Both bounds are inclusive.
inline constexpr int INVEN_TYPE_COINFISH = 0;
inline constexpr int INVEN_TYPE_OBJECT = 1;
inline constexpr int INVEN_TYPE_BACK = 2;
inline constexpr int INVEN_TYPE_ITEM = 3;
inline constexpr int INVEN_TYPE_SPECIAL = 4;
inline constexpr int INVEN_TYPE_START = 0;
inline constexpr int INVEN_TYPE_END = 4;

namespace g_inven {
inline constexpr int kBag = 7500; // the bag indicator: the game's user-render area
} // namespace g_inven

void g_inven_move_category(int category, int tab);
void g_inven_closealltab();
void g_inven_tabVisible(int category, int tabindex, bool ison);
