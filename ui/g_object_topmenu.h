// The object top menu's ids. Info (kInfo) opens the detail; the other command buttons are the game's.
#pragma once

namespace g_object_topmenu {
inline constexpr int kInfo = 1000;
inline constexpr int kSpeedUp = 1001;
inline constexpr int kProduce = 1002;
inline constexpr int kMachine = 1003;
inline constexpr int kStore = 1004;
inline constexpr int kSpeedUpNow = 1011;
} // namespace g_object_topmenu
