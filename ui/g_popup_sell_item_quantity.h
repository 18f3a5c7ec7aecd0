// The quantity sale popup's ids beyond the shared frame's: the quantity gauge the game reads.
#pragma once

namespace g_popup_sell_item_quantity {
inline constexpr int kArrow = 2000;
inline constexpr int kQuantity = 3000; // a slide gauge: 0 to 100
inline constexpr int kSlider = 3001;
inline constexpr int kKnob = 3002;
} // namespace g_popup_sell_item_quantity
