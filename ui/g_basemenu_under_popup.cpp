// The status popup: the explanation of experience, water or capacity over whatever view is shown. A touch
// anywhere outside the shown image closes it and returns to the aquarium view.
#include "ui/g_basemenu_under_popup.h"
#include "ui/panels.h"

#include "ui/hud_common.h"

using g_basemenu_under_popup::kArea;
using g_basemenu_under_popup::kCapacity;
using g_basemenu_under_popup::kExperience;
using g_basemenu_under_popup::kFirstCapacityRow;
using g_basemenu_under_popup::kFirstWaterRow;
using g_basemenu_under_popup::kWater;
using g_basemenu_under_popup::kWaterTopRow;
using g_basemenu_under_popup::kWaterValue;

namespace {

constexpr float kImageY = 20;
constexpr float kColonX = 40;
constexpr float kLabelGap = 6;  // between a label's end, or a value's start, and the colon's centre
constexpr float kColonHalf = 3; // half the width of the colon glyph
constexpr int kRowSize = 17;
constexpr reef::Rgba kRowColor{50, 40, 30, 255};

// The image id of each view; other views have none.
int g_basemenu_under_popup_image(int view) {
    switch (view) {
    case VIEW_EXP: return kExperience;
    case VIEW_WATER: return kWater;
    case VIEW_CAPACITY: return kCapacity;
    default: return 0;
    }
}

// A row "label : value": the colon text `id` at (kColonX, y), the label ending just left of it. The game
// writes the value into the colon text, behind the colon. Returns the label.
//
// The colon text starts at the colon rather than being centred on it: centred, the text the game writes
// (": 12 L") would grow to the left as much as to the right and print over its own label.
reef::Element* g_basemenu_under_popup_row(reef::Element* image, int id, float y, int label_string) {
    reef::UIHost& host = Host();
    reef::Element* colon = hud_text(image, ":", kColonX - kColonHalf, y, kRowSize, kRowColor, FONT_EXTRABOLD,
                                    ALIGN_HORIZONTAL_LEFT);
    colon->SetEventID(id);
    return hud_text(colon, host.GetString(label_string), kColonHalf - kLabelGap, 0, kRowSize, kRowColor,
                    FONT_EXTRABOLD, ALIGN_HORIZONTAL_RIGHT);
}

} // namespace

void g_basemenu_under_popup_start() {
    reef::UIHost& host = Host();
    reef::Element* tag = host.GetLastPanel()->AppendUI(host.MakeTag(0, 0));
    tag->AppendUI(host.MakeDoClick(9000, 0, 0))->AppendUI(host.MakeEventBox(0, 0, 10000, 10000));

    reef::Element* frame = tag->AppendUI(host.MakeBackFrame(0, 0));
    frame->AppendUI(host.MakeImage(0, kImageY, "popup_info", 212, true))->SetEventID(kExperience);

    reef::Element* water = frame->AppendUI(host.MakeImage(0, kImageY, "popup_info", 213, true));
    water->SetEventID(kWater);
    constexpr float kWaterTopY = 60;
    reef::Element* top = g_basemenu_under_popup_row(water, kWaterTopRow, kWaterTopY, 12);
    // The value lies just right of the colon, as its label's child; it shows once the game sets it.
    reef::Element* value = hud_text(top, host.GetString(37), 2 * kLabelGap, 0, kRowSize, kRowColor,
                                    FONT_EXTRABOLD, ALIGN_HORIZONTAL_LEFT, false);
    value->SetEventID(kWaterValue);
    for (int i = 0; i < 4; ++i)
        g_basemenu_under_popup_row(water, kFirstWaterRow + i, kWaterTopY - 30 - 20 * i, 1060 + i);

    reef::Element* capacity = frame->AppendUI(host.MakeImage(0, kImageY, "popup_info", 214, true));
    capacity->SetEventID(kCapacity);
    for (int i = 0; i < 2; ++i)
        g_basemenu_under_popup_row(capacity, kFirstCapacityRow + i, 20 - 20 * i, 4 + i);

    tag->AppendUI(host.MakeUserRender(kArea, 0, 0));
}

void g_basemenu_under_popup_setup(int view, bool shown) {
    int image = g_basemenu_under_popup_image(view);
    if (image != 0) Host().SearchUI(TAG_BASEMENU_UNDER_POPUP, image)->SetVisible(shown);
}

void g_basemenu_under_popup_push(Value value) {
    for (int view : {VIEW_EXP, VIEW_WATER, VIEW_CAPACITY}) g_basemenu_under_popup_setup(view, false);
    if (value) g_basemenu_under_popup_setup(*value, true);
}

void g_basemenu_under_popup_pop() {}

// Touches on the shown image stop at its back frame, so only a touch outside it closes the popup; closing
// always leads to the aquarium view, whichever view the popup was opened over.
void g_basemenu_under_popup_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) {
        reef::UIHost& host = Host();
        host.PopPanel(host.GetMyTagID());
        host.ChangeUIState(GS_VIEW_BASE, true);
    }
}
