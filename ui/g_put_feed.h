// The food placing corner's ids: the game paints the food chosen in its user-render area.
#pragma once

namespace g_put_feed {
inline constexpr int kFood = 3000;
} // namespace g_put_feed
