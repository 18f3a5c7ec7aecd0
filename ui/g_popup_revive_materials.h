// The revival by materials' ids: the left button is the game's, which then plays the closing itself.
#pragma once

namespace g_popup_revive_materials {
inline constexpr int kConfirm = 1000;
inline constexpr int kCancel = 1001;
} // namespace g_popup_revive_materials
