// The bottle bubble's ids: the game keeps one of its prepared messages visible.
#pragma once

namespace g_cross_bottle_popup {
inline constexpr int kMessages = 7;
inline constexpr int kFirstMessage = 2000; // + k
} // namespace g_cross_bottle_popup
