// The frame the three message popups (OK, yes/no, notice) share: a modal host-opened root, a tag at the
// centre, the opening action 5000 and the closing action 5001 nested under it, and the two answer buttons.
//
// The host opens these popups under tags of its own choosing, so every routine here searches and pops
// only under GetMyTagID(): two popups of one definition under two tags never touch each other.
#pragma once

#include "ui/bind_ui_files.h"

#include <initializer_list>

// The answers. The code that opened a popup learns the answer from the touch-up on one of these ids,
// handed to the game under the popup's tag.
inline constexpr int kMessagePopupOk = 1000;
inline constexpr int kMessagePopupCancel = 1001;
// The title and the body, which the code that opens a popup writes, and the closing action.
inline constexpr int kMessagePopupTitle = 1004;
inline constexpr int kMessagePopupBody = 1005;
inline constexpr int kMessagePopupClosing = 5001;

/// Marks the new panel's root modal and host-opened and appends the tag at the centre, which it returns.
reef::Element* message_popup_begin();

/// Appends the opening action 5000 to `tag` and the closing action 5001 under it; returns 5001, under
/// which the popup's content hangs so that it scales with both.
reef::Element* message_popup_actions(reef::Element* tag);

/// Appends answer button `id` (kMessagePopupOk or kMessagePopupCancel) at (x, y) under `parent`: its
/// image and its label. A non-zero `label_id` is given to the label, so the host can write another text
/// into it.
reef::Element* message_popup_answer(reef::Element* parent, int id, float x, float y, int label_id = 0);

/// The push of every message popup: resets both actions and plays the opening from scale 0.1.
void message_popup_open();

/// The event of every message popup: a touch-up on one of `answers` starts the closing; the end of the
/// closing pops the popup. Every other event is ignored.
void message_popup_react(const UIEvent& evt, std::initializer_list<int> answers);
