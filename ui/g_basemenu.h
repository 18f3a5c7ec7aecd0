// The main menu bar's ids that the game hears.
#pragma once

namespace g_basemenu {
inline constexpr int kFirstMenuButton = 3000; // + i: shop, bag, collection, relocation, options
inline constexpr int kOptions = 3004;
} // namespace g_basemenu
