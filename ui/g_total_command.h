// The total command view's ids: its tab control and its cards are the game's.
#pragma once

namespace g_total_command {
inline constexpr int kCards = 20;
inline constexpr int kFirstCard = 2000;     // + i: card i's face
inline constexpr int kFirstInfo = 2100;     // + i: card i's information face
inline constexpr int kFirstUse = 2200;      // + i: card i's use button
inline constexpr int kFirstCardName = 4100; // + i: card i's name, written by the game
inline constexpr int kTabs = 6000;          // UE_TABCONTROL_UP carries the tab
} // namespace g_total_command
