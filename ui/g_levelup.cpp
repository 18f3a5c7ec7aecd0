// The level-up popup: the new level in large digits and the level's coin and conch rewards, which the
// game writes into its texts (ui/g_levelup.h) before it pushes the popup under its own tag.
#include "ui/g_levelup.h"
#include "ui/panels.h"

namespace {

// Event ids inside this panel: the two scale actions report their end under the first two, the
// close button its touch under the third.
constexpr int kOpening = 5000;
constexpr int kClosing = 5001;
constexpr int kClose = 9000;

// Leaves the text unfinished: the caller still sets the glyph colour and stroke width, then sends
// IE_TEXT_REFLASH last, so that one fresh render takes in all the settings.
reef::Element* g_levelup_number(reef::Element* parent, int id, const char* placeholder, float x, float y,
                                int size) {
    reef::Element* text = parent->AppendUI(Host().MakeText(placeholder, x, y));
    text->SetEventID(id);
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    text->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 50, 30, 10, 255);
    text->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
    return text;
}

// A reward amount along the bottom of the picture.
void g_levelup_reward(reef::Element* parent, int id, const char* placeholder, float x) {
    reef::Element* reward = g_levelup_number(parent, id, placeholder, x, -140, 28);
    reward->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    reward->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
    reward->SetCustomEvent(IE_TEXT_REFLASH);
}

} // namespace

void g_levelup_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    root->SetCustomEvent(IE_POPUP);

    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));
    reef::Element* opening = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, 0.3, 0));
    opening->SetEventID(kOpening);
    // The closing scale hangs inside the opening one, and the picture, button and texts all hang
    // under it. A piece added to `tag` or `opening` instead would not shrink with the rest on
    // closing.
    reef::Element* content =
        opening->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.3, 0));
    content->SetEventID(kClosing);

    content->AppendUI(host.MakeImage(0, 0, "levelup", 0, true));

    reef::Element* close = content->AppendUI(host.MakeDoClick(kClose, 245, 175));
    close->AppendUI(host.MakeImage(0, 0, "popup_info", 63, true));

    reef::Element* level = g_levelup_number(content, g_levelup::kLevel, "99", 0, 100, 60);
    level->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 214, 0, 255);
    level->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 4);
    level->SetCustomEvent(IE_TEXT_REFLASH);
    g_levelup_reward(content, g_levelup::kCoins, "59999", -110);
    g_levelup_reward(content, g_levelup::kConch, "99", 110);
}

// The pushed value is ignored, as the level and rewards reach the popup through its texts; the
// push only sets the two scales going.
void g_levelup_push(Value) {
    reef::UIHost& host = Host();
    const int tag = host.GetMyTagID();
    host.StartActionPair(tag, kOpening, kClosing);
}

void g_levelup_pop() {}

// Closing takes two steps: the touch starts the shrink from 1.0 to 0.01, and the end of that
// action removes the panel. Popping on the touch would cut the shrink off. The id check keeps the
// end of the opening action from closing the popup.
void g_levelup_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    const int type = evt.GetEventType();
    const int id = evt.GetEventID();
    if (type == UE_TOUCH_UP && id == kClose) {
        host.SearchUI(host.GetMyTagID(), kClosing)->SetCustomEvent(IE_ACTION_START);
    } else if (type == UE_ACTION_END && id == kClosing) {
        host.PopPanel(host.GetMyTagID());
    }
}
