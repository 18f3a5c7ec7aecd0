#pragma once

// Shop categories: each value is its pager page and the factor of its id base 10000 + 1000 * value.
// Both bounds are inclusive.
inline constexpr int SHOP_TYPE_COINFISH = 0;
inline constexpr int SHOP_TYPE_OBJECT = 1;
inline constexpr int SHOP_TYPE_BACK = 2;
inline constexpr int SHOP_TYPE_FEED_DRUG = 3;
inline constexpr int SHOP_TYPE_SPECIAL = 4;
inline constexpr int SHOP_TYPE_MONEY = 5;
inline constexpr int SHOP_TYPE_START = 0;
inline constexpr int SHOP_TYPE_END = 5;

void g_shop_move_category(int category, int tab);
void g_shop_closealltab();
void g_shop_tabVisible(int category, int tabindex, bool ison);
