// The codes that pass between the panels and the host: events, element options, action kinds, slide
// directions, text alignments, font weights and sound cues. The values are fixed. The host names the event
// and option codes it uses in host/host_codes.h; setting_ui.cpp ties those names to these.
#pragma once

// Event types (UE_*).
inline constexpr int UE_TOUCH_DOWN = 0;
inline constexpr int UE_TOUCH_MOVE = 1; // the host never raises it
inline constexpr int UE_TOUCH_UP = 2;
inline constexpr int UE_MOVE_DOWN = 3; // the host never raises it
inline constexpr int UE_MOVE_UP = 4;   // the host never raises it
inline constexpr int UE_SLIDE_DOWN = 5;
inline constexpr int UE_SLIDE_UP = 6;
inline constexpr int UE_SLIDE_MOVE_PAGE = 7;
inline constexpr int UE_CHECK_UP = 8;
inline constexpr int UE_APPEAR_END = 9;     // the host never raises it
inline constexpr int UE_DISAPPEAR_END = 10; // the host never raises it
inline constexpr int UE_TABCONTROL_UP = 11;
inline constexpr int UE_IMAGESLIDEGAGE_DOWN = 12;
inline constexpr int UE_IMAGESLIDEGAGE_MOVE = 13;
inline constexpr int UE_IMAGESLIDEGAGE_UP = 14;
// Reports a start, while IE_ACTION_START (17) requests one. Both are plain ints, so the compiler
// accepts either in the other's place.
inline constexpr int UE_ACTION_START = 15;
// Arrives with the id set on the action element, which is how the shop frame tells its opening
// (5000) from its closing (5001).
inline constexpr int UE_ACTION_END = 16;
inline constexpr int UE_CLICK_BACKFRAME_DOWN = 17;
inline constexpr int UE_CLICK_BACKFRAME_UP = 18;
inline constexpr int UE_END_ANIMATION = 19;

// Element options (IE_*), applied with SetCustomEvent.
inline constexpr int IE_SLIDE_TOUCH_RECT = 0;
inline constexpr int IE_SLIDE_INIT_PAGE = 1;
inline constexpr int IE_SET_BUMPPING = 2;
inline constexpr int IE_TABCTRL_INIT_LOCATE = 3;
inline constexpr int IE_TEXT_FONT_SIZE = 4;
inline constexpr int IE_TEXT_FONT_COLOR = 5;
inline constexpr int IE_TEXT_FONT_BACKCOLOR = 6;
inline constexpr int IE_TEXT_FONT_NAME = 7;
inline constexpr int IE_TEXT_POS_ALIGN = 8;
inline constexpr int IE_TEXT_ALIGN = 9;
inline constexpr int IE_TEXT_STROKE_WIDTH = 10;
inline constexpr int IE_TEXT_RENDERSIZE = 11;
inline constexpr int IE_TEXT_REFLASH = 12;
inline constexpr int IE_NUMBERFONT_NUMBER = 13;
inline constexpr int IE_NUMBERFONT_ALIGN = 14;
inline constexpr int IE_NUMBERFONT_SCALE = 15;
inline constexpr int IE_NUMBERFONT_TYPE = 16;
inline constexpr int IE_ACTION_START = 17;
inline constexpr int IE_ACTION_INIT = 18;
inline constexpr int IE_SLIDE_MAXSIZE = 19; // accepted, does nothing
inline constexpr int IE_END_RENDER = 20;
inline constexpr int IE_POPUP = 21;
inline constexpr int IE_MODAL = 22;
inline constexpr int IE_ROTATE_ANGLEINFO = 23;
inline constexpr int IE_ROTATE_INIT = 24;
inline constexpr int IE_CAMERA_IGNORE_SCALE = 25;
inline constexpr int IE_SLIDE_UPDATE_SETTING = 26;
inline constexpr int IE_START_ANIMATION = 27;
inline constexpr int IE_END_ANIMATION = 28;
inline constexpr int IE_EVTBOX_RENDER = 29; // accepted, does nothing
inline constexpr int IE_END_KILL_SELF = 30; // accepted, does nothing

// Action kinds (AC_*), the first argument of MakeDoAction.
inline constexpr int AC_MOVEBY_OUTBACK = 0;
inline constexpr int AC_MOVEBY_ELASTICOUT = 1;
inline constexpr int AC_MOVEBY_EXPONENTIALOUT = 2;
inline constexpr int AC_SCALEBY_OUTBACK = 3;
inline constexpr int AC_SCALEBY_ELASTICOUT = 4;
// The popups and the shop frame pass 0.1 and 1.0 to open, then 1.0 and 0.01 to close, each with
// 0.3 as the next argument.
inline constexpr int AC_SCALEBY_EXPONENTIALOUT = 5;

// Slide directions.
inline constexpr int SLIDE_HORIZON = 0;
// The shop pager uses this with a travel of 150 times its last page, so a last page of 4 gives
// 600.
inline constexpr int SLIDE_VERTICAL = 1;

// Text alignments. The number font has its own: 0 right, 1 left, 2 centre.
inline constexpr int ALIGN_VERTICAL_CENTER = 0;
inline constexpr int ALIGN_VERTICAL_TOP = 1;
inline constexpr int ALIGN_VERTICAL_BOTTOM = 2;
// These share the values 0 to 2 with the vertical set, so a swapped pair compiles and only shows
// as misplaced text.
inline constexpr int ALIGN_HORIZONTAL_LEFT = 0;
inline constexpr int ALIGN_HORIZONTAL_CENTER = 1;
inline constexpr int ALIGN_HORIZONTAL_RIGHT = 2;

// Font weights, the value of IE_TEXT_FONT_NAME.
inline constexpr int FONT_NORMAL = 0;
inline constexpr int FONT_BOLD = 1;
inline constexpr int FONT_EXTRABOLD = 2;

// Sound cues (SOUND__Y_*), the argument of PlaySound.
inline constexpr int SOUND__Y_BASE_BUTTON_01 = 0;
// Played by the shop frame's back button; its buttons that switch to the twin panel play
// SOUND__Y_BASE_BUTTON_01.
inline constexpr int SOUND__Y_BASE_BUTTON_02 = 1;
inline constexpr int SOUND__Y_BASE_POPUP = 2;
inline constexpr int SOUND__Y_BASE_DROP_REWARD = 3;
inline constexpr int SOUND__Y_BASE_DROP_TOUCH = 4;
inline constexpr int SOUND__Y_BASE_BUBBLE = 5;
inline constexpr int SOUND__Y_BASE_WARN = 6;
inline constexpr int SOUND__Y_BASE_SELL = 7;
inline constexpr int SOUND__Y_CF_SELECT = 8;
inline constexpr int SOUND__Y_CF_COIN = 9;
inline constexpr int SOUND__Y_CF_SPAWN = 10;
inline constexpr int SOUND__Y_CF_EAT = 11;
inline constexpr int SOUND__Y_OBJ_PRODUCE_01 = 12;
inline constexpr int SOUND__Y_OBJ_PRODUCE_02 = 13;
inline constexpr int SOUND__Y_OBJ_PRODUCE_03 = 14;
inline constexpr int SOUND__Y_OBJ_SELECT_01 = 15;
inline constexpr int SOUND__Y_OBJ_BUILD = 16;
inline constexpr int SOUND__Y_OBJ_CLEAN = 17;
inline constexpr int SOUND__Y_SEANIMAL_SELECT = 18;
inline constexpr int SOUND__Y_SEANIMAL_TALK_01 = 19;
inline constexpr int SOUND__Y_SEANIMAL_TALK_02 = 20;
inline constexpr int SOUND__Y_SEANIMAL_TALK_03 = 21;
inline constexpr int SOUND__Y_SEANIMAL_EAT_01 = 22;
inline constexpr int SOUND__Y_SEANIMAL_EAT_02 = 23;
inline constexpr int SOUND__Y_SEANIMAL_WANT = 24;
inline constexpr int SOUND__Y_SKILL_06 = 25;
inline constexpr int SOUND__Y_SKILL_07 = 26;
inline constexpr int SOUND__Y_COLLECTION_STAMP = 27;
inline constexpr int SOUND__Y_BUTTON_MENU = 28;
inline constexpr int SOUND__Y_MACHINE_BODY_01 = 29;
inline constexpr int SOUND__Y_MACHINE_BODY_02 = 30;
inline constexpr int SOUND__Y_MACHINE_BRAIN_01 = 31;
inline constexpr int SOUND__Y_MACHINE_BRAIN_02 = 32;
inline constexpr int SOUND__Y_MACHINE_SENSE_01 = 33;
inline constexpr int SOUND__Y_MACHINE_SENSE_02 = 34;
inline constexpr int SOUND__Y_MACHINE_CHARM_01 = 35;
inline constexpr int SOUND__Y_MACHINE_CHARM_02 = 36;
inline constexpr int SOUND__Y_MACHINE_LUCK_01 = 37;
inline constexpr int SOUND__Y_MACHINE_LUCK_02 = 38;
inline constexpr int SOUND__Y_MACHINE_CON_01_01 = 39;
inline constexpr int SOUND__Y_MACHINE_CON_01_02 = 40;
inline constexpr int SOUND__Y_MACHINE_CON_02_01 = 41;
inline constexpr int SOUND__Y_MACHINE_CON_02_02 = 42;
inline constexpr int SOUND__Y_MACHINE_CON_03_01 = 43;
inline constexpr int SOUND__Y_MACHINE_CON_03_02 = 44;
inline constexpr int SOUND__Y_MACHINE_CON_04_01 = 45;
inline constexpr int SOUND__Y_MACHINE_CON_04_02 = 46;
inline constexpr int SOUND__Y_MACHINE_CON_05 = 47;
inline constexpr int SOUND__Y_MACHINE_CON_06 = 48;
inline constexpr int SOUND__Y_MACHINE_CON_07 = 49;
inline constexpr int SOUND__Y_MACHINE_CON_08 = 50;
inline constexpr int SOUND__Y_BGM_BRIGHT = 51;
inline constexpr int SOUND__Y_BGM_BOOST = 52;
inline constexpr int SOUND__Y_BGM_LEVELUP = 53;
// One past the last cue, as the cues run from 0 to 53 without gaps. A cue added at the end takes
// 54 and this becomes 55.
inline constexpr int SOUND_CUE_COUNT = 54;
