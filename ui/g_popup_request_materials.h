// The materials request's ids: its confirmation is the game's, which also writes the cost.
#pragma once

namespace g_popup_request_materials {
inline constexpr int kConfirm = 1000;
inline constexpr int kCancel = 1001;
inline constexpr int kCost = 6000;
} // namespace g_popup_request_materials
