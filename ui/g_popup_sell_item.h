// The sale popup's ids beyond the shared frame's: the price the game writes.
#pragma once

namespace g_popup_sell_item {
inline constexpr int kIcon = 1007;
inline constexpr int kPrice = 1008;
} // namespace g_popup_sell_item
