// The status bar's ids: two buttons left to the game, and the elements it writes into.
#pragma once

namespace g_basemenu_under {
inline constexpr int kBuyConch = 1000;
inline constexpr int kEnergy = 1001;
inline constexpr int kCoins = 2000; // the game's user-render area: coins and conch
inline constexpr int kExpGauge = 3000;
inline constexpr int kWaterGauge = 3001;
inline constexpr int kCapacityGauge = 3002;
inline constexpr int kEnergyGauge = 3003;
inline constexpr int kLevel = 4000;
} // namespace g_basemenu_under
