// The object top menu's ids. Info (kInfo) opens the detail; the other command buttons are the game's.
#pragma once

namespace g_object_topmenu {
inline constexpr int kInfo = 1000;
inline constexpr int kSpeedUp = 1001;
inline constexpr int kProduce = 1002;
inline constexpr int kMachine = 1003;
inline constexpr int kStore = 1004;
inline constexpr int kSpeedUpNow = 1011;
inline constexpr int kProgress = 2000; // the gauges the game sets
inline constexpr int kWater = 2001;
inline constexpr int kAge = 2010;
inline constexpr int kConditions = 5;
inline constexpr int kFirstCondition = 2100; // + i: the condition icons, gauges of their own
inline constexpr int kProducing = 10006;     // shown by the game while a producer works
inline constexpr int kClass = 10007;
inline constexpr int kGrade = 10008;
inline constexpr int kName = 20000;
} // namespace g_object_topmenu
