// The codes the host raises and acts on, under the host's own names: the host does not include the panels'
// headers. ui/setting_ui.cpp ties each to the panels' code of the same value. Codes the host neither raises
// nor acts on have no name here: events 1, 3, 4, 9 and 10 are never raised, and options 19, 29 and 30
// (IE_SLIDE_MAXSIZE, IE_EVTBOX_RENDER, IE_END_KILL_SELF) are accepted and do nothing.
#pragma once

namespace reef {

enum : int {
    kTouchDown = 0,
    kTouchUp = 2,
    kSlideDown = 5,
    kSlideUp = 6,
    kSlideMovePage = 7,
    kCheckUp = 8,
    kTabControlUp = 11,
    kSlideGageDown = 12,
    kSlideGageMove = 13,
    kSlideGageUp = 14,
    kActionStart = 15,
    kActionEnd = 16,
    kBackFrameDown = 17,
    kBackFrameUp = 18,
    kEndAnimation = 19,
};

enum : int {
    kOptSlideTouchRect = 0,
    kOptSlideInitPage = 1,
    kOptSetBump = 2,
    kOptTabInitLocate = 3,
    kOptFontSize = 4,
    kOptFontColor = 5,
    kOptFontBackColor = 6,
    kOptFontName = 7,
    kOptTextPosAlign = 8,
    kOptTextAlign = 9,
    kOptStrokeWidth = 10,
    kOptRenderSize = 11,
    kOptTextRefresh = 12,
    kOptNumber = 13,
    kOptNumberAlign = 14,
    kOptNumberScale = 15,
    kOptNumberType = 16,
    kOptActionStart = 17,
    kOptActionInit = 18,
    kOptEndRender = 20,
    kOptPopup = 21,
    kOptModal = 22,
    kOptRotateAngleInfo = 23,
    kOptRotateInit = 24,
    kOptCameraIgnoreScale = 25,
    kOptSlideUpdate = 26,
    kOptStartAnimation = 27,
    kOptEndAnimation = 28,
};

} // namespace reef
