// The status popup's ids: one image per view it explains, the rows whose values the game writes, and the
// game's user-render area.
#pragma once

namespace g_basemenu_under_popup {
inline constexpr int kExperience = 1000; // the image of the experience view
inline constexpr int kWater = 1100;
inline constexpr int kCapacity = 1200;
inline constexpr int kWaterRows = 4;
inline constexpr int kFirstWaterRow = 2000; // + i: the colon text of a water row below the top one
inline constexpr int kWaterTopRow = 2004;
inline constexpr int kWaterValue = 2005;       // the top row's value, beside its colon
inline constexpr int kFirstCapacityRow = 2100; // + i (2)
inline constexpr int kArea = 3000;             // the game's user-render area
} // namespace g_basemenu_under_popup
