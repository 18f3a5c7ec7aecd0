// The mail list: three category tabs on the left, five mail rows in a vertical list, a write box with
// Write, and Back. The game fills the rows, switches the tab faces and acts on everything but Back.
#include "ui/g_maillist.h"
#include "ui/panels.h"
#include "ui/social_common.h"

namespace {

constexpr int kRows = 5;
constexpr float kRowHeight = 131;
using g_maillist::kTabs;
constexpr float kTabStep = 90;

// Row pieces, relative to the row's centre; the row background is 600 x 125.
void g_maillist_row(reef::Element* cell, int k) {
    reef::UIHost& host = Host();
    cell->AppendUI(host.MakeImage(0, 0, "total_ui", 14, true));
    reef::Element* area = cell->AppendUI(host.MakeUserRender(g_maillist::kFirstMail + k, 0, 0));
    reef::Element* remove = area->AppendUI(host.MakeDoClick(g_maillist::kFirstRemove + k, 275, 38));
    remove->AppendUI(host.MakeImage(0, 0, "popup_info", 22, true));
    area->AppendUI(host.MakeImage(-258, 10, "popup_info", 54, true));
    social_text(area, "Name", -222, 38, 22, ALIGN_HORIZONTAL_LEFT);

    reef::Element* message = area->AppendUI(host.MakeText("Message", -222, -14));
    message->SetCustomEvent(IE_TEXT_FONT_SIZE, 20);
    message->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    message->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_LEFT);
    message->SetCustomEvent(IE_TEXT_RENDERSIZE, 480, 60);
    message->SetCustomEvent(IE_TEXT_REFLASH);

    social_text(area, "2012.05.01 12:00", 240, 38, 18, ALIGN_HORIZONTAL_RIGHT);
}

// The label every face of a tab carries; `outline` is the colour drawn behind white glyphs, or none for
// the grey label of the inactive face.
struct TabLook {
    int frame;
    reef::Rgba color;
    bool outlined;
    reef::Rgba outline;
};

void g_maillist_tab_label(reef::Element* face, int label, const TabLook& look) {
    reef::Element* text = face->AppendUI(Host().MakeText(Host().GetString(label), 0, 0));
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, 25);
    text->SetCustomEvent(IE_TEXT_FONT_COLOR, look.color.r, look.color.g, look.color.b, look.color.a);
    if (look.outlined) {
        text->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, look.outline.r, look.outline.g, look.outline.b,
                             look.outline.a);
        text->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
    }
    text->SetCustomEvent(IE_TEXT_REFLASH);
}

// Tab k: the inactive face (an image, so it takes no touch), then the two touchable faces. All three are
// visible when built; the last visible one lies on top and takes the touch.
void g_maillist_tab(reef::Element* parent, int k, float x, float y) {
    static constexpr int kLabels[kTabs] = {1054, 1055, 1056};
    static constexpr TabLook kInactive{226, {150, 150, 150, 255}, false, {}};
    static constexpr TabLook kBlue{220, {255, 255, 255, 255}, true, {40, 90, 210, 255}};
    static constexpr TabLook kGreen{219, {255, 255, 255, 255}, true, {40, 150, 60, 255}};
    reef::UIHost& host = Host();

    reef::Element* inactive = parent->AppendUI(host.MakeImage(x, y, "popup_info", kInactive.frame, true));
    inactive->SetEventID(g_maillist::kFirstInactiveTab + k);
    g_maillist_tab_label(inactive, kLabels[k], kInactive);

    struct Face {
        int id;
        const TabLook& look;
    };
    for (const Face& face :
         {Face{g_maillist::kFirstOtherTab + k, kBlue}, Face{g_maillist::kFirstSelectedTab + k, kGreen}}) {
        reef::Element* click = parent->AppendUI(host.MakeDoClick(face.id, x, y));
        click->AppendUI(host.MakeImage(0, 0, "popup_info", face.look.frame, true));
        g_maillist_tab_label(click, kLabels[k], face.look);
    }
}

} // namespace

void g_maillist_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));

    tag->AppendUI(host.MakeImage(142, -33, "popup_info", 217, true));

    reef::Element* list = tag->AppendUI(host.MakeTag(149, -35));
    reef::Element* slide = list->AppendUI(host.MakeDoSlideEx(0, kRowHeight, SLIDE_VERTICAL, false));
    slide->SetEventID(1000);
    for (int k = 0; k < kRows; ++k) g_maillist_row(slide->AppendUI(host.MakeDoSlideChild(0, kRowHeight)), k);
    slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 616, 390);
    slide->SetCustomEvent(IE_SLIDE_UPDATE_SETTING, -1);

    tag->AppendUI(host.MakeImage(0, 0, "popup_info", 103, true));
    tag->AppendUI(host.MakeImage(0, 0, "popup_info", 215, true));

    float write_y = social_frame().half_h - 110;
    tag->AppendUI(host.MakeImage(90, write_y, "popup_info", 238, true));
    social_button(tag, g_maillist::kWrite, 270, write_y, 218, 69, 25);

    float tab_x = -social_frame().half_w + 105;
    for (int k = 0; k < kTabs; ++k) g_maillist_tab(tag, k, tab_x, 100 - kTabStep * k);

    social_back_button(tag);
    social_title(tag, 1053);
    tag->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_maillist_push(Value) {
    reef::UIHost& host = Host();
    host.MoveToTopPanel(TAG_BASEMENU_UNDER);
    host.SearchUI(TAG_MAILLIST, -1)->SetCustomEvent(IE_END_RENDER, 1);
}

void g_maillist_pop() {}

void g_maillist_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) {
        Host().SearchUI(TAG_MAILLIST, -1)->SetCustomEvent(IE_END_RENDER, 0);
        Host().ChangeUIState(GS_VIEW_BASE, true);
    }
}
