// The inventory top menu's ids: one group per kind of good, the texts the game writes, and the game's
// user-render area for the figures beside the icons.
#pragma once

namespace g_inventory_topmenu {
inline constexpr int kDescriptionGroup = 1000; // items, food and medicine
inline constexpr int kCoinFishGroup = 1001;
inline constexpr int kDecorationGroup = 1002;
inline constexpr int kProducerGroup = 1003;
inline constexpr int kMachineGroup = 1004;
inline constexpr int kBackgroundGroup = 1005;
inline constexpr int kDescription = 1010;
inline constexpr int kLifespan = 1011; // the coin fish's days
inline constexpr int kDays = 1015;     // the background's days
inline constexpr int kFigures = 3000;
} // namespace g_inventory_topmenu
