// The frame the two sale popups share: a modal host popup with the action pair and its back frame, and the
// OK and Cancel buttons.
#pragma once

#include "ui/panels.h"

namespace sell_popup {

// The answers, the title and the body the code that opens a popup writes, and the action pair.
inline constexpr int kOk = 1000;
inline constexpr int kCancel = 1001;
inline constexpr int kTitle = 1004;
inline constexpr int kBody = 1005;
inline constexpr int kOpening = 5000;
inline constexpr int kClosing = 5001;

/// Under the panel root: IE_MODAL and IE_POPUP, a tag, the opening 5000 and closing 5001 scale actions,
/// and under 5001 a back frame holding the "popup_info" image `background`. Answers 5001, under which the
/// popup's content hangs.
reef::Element* BuildFrame(int background);

/// OK 1000 (frame 104, string 76) at (110, y) and Cancel 1001 (frame 105, string 77) mirrored to the left.
void AnswerButtons(reef::Element* popup, float y);

} // namespace sell_popup
