// The command strip of a floor object, in one of its two modes.
#pragma once

namespace g_command {
inline constexpr int kCards = 8;
inline constexpr int kFirstCard = 2000;     // + i: card i's face, the game's
inline constexpr int kFirstInfo = 2100;     // + i: card i's information face, the game's
inline constexpr int kFirstCardName = 4100; // + i: card i's name, written by the game
inline constexpr int kFirstCardArea = 4000; // + i: card i's user-render area, the game's
} // namespace g_command

/// Shows (`on` true) or hides the captions of mode `mode`: the tab caption and the use-button labels of
/// VIEW_PRODUCE_COMMAND_INFO or of VIEW_MACHINE_COMMAND_INFO. Any other mode changes nothing.
void g_command_setup(int mode, bool on);
