// The rebirth popup's ids: its confirmation is the game's, which also writes the price.
#pragma once

namespace g_seanimal_rebirth {
inline constexpr int kConfirm = 1000;
inline constexpr int kCancel = 1001;
inline constexpr int kPrice = 1008;
inline constexpr int kPicture = 3000; // the game's user-render area
} // namespace g_seanimal_rebirth
