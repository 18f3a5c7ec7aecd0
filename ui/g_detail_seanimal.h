// The sea animal detail's ids: the game writes its values and paints the animal in its user-render area.
#pragma once

namespace g_detail_seanimal {
inline constexpr int kFirstCondition = 2000;     // + i (5): the condition gauges
inline constexpr int kFirstConditionIcon = 2100; // + i: each condition's icon, a gauge of its own
inline constexpr int kFirstTrait = 2010;         // + i (7): the trait gauges
inline constexpr int kPicture = 3000;            // the game's user-render area over the whole popup
inline constexpr int kAge = 4000;                // the age gauge
inline constexpr int kTotal = 6000;              // the total gauge
inline constexpr int kFirstInfoValue = 7000;     // + i (3): the info rows' values
} // namespace g_detail_seanimal
