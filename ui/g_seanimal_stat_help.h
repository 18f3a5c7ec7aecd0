// The stat help's ids: the game writes its gauge and its table.
#pragma once

namespace g_seanimal_stat_help {
inline constexpr int kTotal = 2000; // the total gauge
inline constexpr int kColumns = 4, kRows = 3;
inline constexpr int kFirstColumnHeader = 4000; // + column
inline constexpr int kFirstCell = 4100;         // + column + 10 x row: a number
} // namespace g_seanimal_stat_help
