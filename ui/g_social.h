// The neighbour list's ids: the bottom row's buttons but Find are the game's.
#pragma once

namespace g_social {
inline constexpr int kFind = 7100;
inline constexpr int kDelete = 7101;
inline constexpr int kInfo = 7102;
inline constexpr int kVisit = 7103;
inline constexpr int kFriends = 6000; // the count the game writes
} // namespace g_social
