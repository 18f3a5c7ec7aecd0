// The command card's ids: the card and its use button are the game's; 9000, raised by the game, closes it.
#pragma once

namespace g_command_info {
inline constexpr int kCard = 2000;
inline constexpr int kMinutes = 2001; // the card's "m" text; its "h" text shares kCard
inline constexpr int kUse = 2100;
inline constexpr int kClose = 9000;
inline constexpr int kPicture = 1000; // the game's user-render area
} // namespace g_command_info
