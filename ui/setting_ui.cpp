// The host names the codes it raises and acts on in host/host_codes.h, which may not include this folder:
// each of its names is tied here to the panels' code, so that the two cannot drift apart.
#include "ui/setting_ui.h"

#include "host/host_codes.h"

namespace reef {

// Events the host raises. It never raises UE_TOUCH_MOVE, UE_MOVE_DOWN, UE_MOVE_UP, UE_APPEAR_END or
// UE_DISAPPEAR_END, so they have no host name.
static_assert(kTouchDown == UE_TOUCH_DOWN);
static_assert(kTouchUp == UE_TOUCH_UP);
static_assert(kSlideDown == UE_SLIDE_DOWN);
static_assert(kSlideUp == UE_SLIDE_UP);
static_assert(kSlideMovePage == UE_SLIDE_MOVE_PAGE);
static_assert(kCheckUp == UE_CHECK_UP);
static_assert(kTabControlUp == UE_TABCONTROL_UP);
static_assert(kSlideGageDown == UE_IMAGESLIDEGAGE_DOWN);
static_assert(kSlideGageMove == UE_IMAGESLIDEGAGE_MOVE);
static_assert(kSlideGageUp == UE_IMAGESLIDEGAGE_UP);
static_assert(kActionStart == UE_ACTION_START);
static_assert(kActionEnd == UE_ACTION_END);
static_assert(kBackFrameDown == UE_CLICK_BACKFRAME_DOWN);
static_assert(kBackFrameUp == UE_CLICK_BACKFRAME_UP);
static_assert(kEndAnimation == UE_END_ANIMATION);

// Options the host acts on. IE_SLIDE_MAXSIZE, IE_EVTBOX_RENDER and IE_END_KILL_SELF have no host name:
// SetCustomEvent accepts them and does nothing (no panel applies them).
static_assert(kOptSlideTouchRect == IE_SLIDE_TOUCH_RECT);
static_assert(kOptSlideInitPage == IE_SLIDE_INIT_PAGE);
static_assert(kOptSetBump == IE_SET_BUMPPING);
static_assert(kOptTabInitLocate == IE_TABCTRL_INIT_LOCATE);
static_assert(kOptFontSize == IE_TEXT_FONT_SIZE);
static_assert(kOptFontColor == IE_TEXT_FONT_COLOR);
static_assert(kOptFontBackColor == IE_TEXT_FONT_BACKCOLOR);
static_assert(kOptFontName == IE_TEXT_FONT_NAME);
static_assert(kOptTextPosAlign == IE_TEXT_POS_ALIGN);
static_assert(kOptTextAlign == IE_TEXT_ALIGN);
static_assert(kOptStrokeWidth == IE_TEXT_STROKE_WIDTH);
static_assert(kOptRenderSize == IE_TEXT_RENDERSIZE);
static_assert(kOptTextRefresh == IE_TEXT_REFLASH);
static_assert(kOptNumber == IE_NUMBERFONT_NUMBER);
static_assert(kOptNumberAlign == IE_NUMBERFONT_ALIGN);
static_assert(kOptNumberScale == IE_NUMBERFONT_SCALE);
static_assert(kOptNumberType == IE_NUMBERFONT_TYPE);
static_assert(kOptActionStart == IE_ACTION_START);
static_assert(kOptActionInit == IE_ACTION_INIT);
static_assert(kOptEndRender == IE_END_RENDER);
static_assert(kOptPopup == IE_POPUP);
static_assert(kOptModal == IE_MODAL);
static_assert(kOptRotateAngleInfo == IE_ROTATE_ANGLEINFO);
static_assert(kOptRotateInit == IE_ROTATE_INIT);
static_assert(kOptCameraIgnoreScale == IE_CAMERA_IGNORE_SCALE);
static_assert(kOptSlideUpdate == IE_SLIDE_UPDATE_SETTING);
static_assert(kOptStartAnimation == IE_START_ANIMATION);
static_assert(kOptEndAnimation == IE_END_ANIMATION);

} // namespace reef
