// The collection's ids: the reward buttons are the game's, which swaps each for its stamp.
#pragma once

namespace g_collection {
inline constexpr int kEntries = 40;
inline constexpr int kFirstReward = 2100; // + entry
inline constexpr int kFirstStamp = 2200;  // + entry: an animation
inline constexpr int kFirstSet = 4000;    // + entry: its user-render area, the game's
} // namespace g_collection
