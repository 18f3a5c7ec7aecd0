// The command card's ids: the card and its use button are the game's; 9000, raised by the game, closes it.
#pragma once

namespace g_command_info {
inline constexpr int kCard = 2000;
inline constexpr int kUse = 2100;
inline constexpr int kClose = 9000;
} // namespace g_command_info
