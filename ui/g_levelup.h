// The level-up popup's ids: the texts the game writes before it pushes the popup.
#pragma once

namespace g_levelup {
inline constexpr int kLevel = 6000;
inline constexpr int kCoins = 7000;
inline constexpr int kConch = 7001;
} // namespace g_levelup
