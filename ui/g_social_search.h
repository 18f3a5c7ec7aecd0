// The player search's ids: both buttons are the game's.
#pragma once

namespace g_social_search {
inline constexpr int kSearch = 2100;
inline constexpr int kAdd = 7100;
} // namespace g_social_search
