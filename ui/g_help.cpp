// The help popup: a menu of four topics and a fifth button on the left, the topics' titles and texts on
// the right, all built at once. The panel only plays the click sound on the menu; which topic and which
// face of each entry shows is the game's.
#include "ui/g_help.h"
#include "ui/panels.h"

namespace {

constexpr int kOpening = 5000;
constexpr int kClosing = 5001;
constexpr int kClose = 9000;
using g_help::kTopics;

// Places under the popup's tag at the centre; the background is 900 x 600.
constexpr float kTopicLeft = -170; // the left edge of the topic titles and texts
constexpr float kTopicTitleY = 245;
constexpr float kTopicTextTop = 220;
constexpr float kMenuX = -310;
constexpr float kMenuTop = 200;
constexpr float kMenuStep = 55;

reef::Element* g_help_text(reef::Element* parent, int string, float x, float y, int size, float w, float h) {
    reef::UIHost& host = Host();
    reef::Element* text = parent->AppendUI(host.MakeText(host.GetString(string), x, y));
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    text->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_LEFT);
    text->SetCustomEvent(IE_TEXT_RENDERSIZE, w, h);
    return text;
}

void g_help_topic(reef::Element* parent, int k) {
    reef::Element* title = g_help_text(parent, 1072 + k, kTopicLeft, kTopicTitleY, 22, 590, 40);
    title->SetEventID(g_help::kFirstTitle + k);
    title->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    title->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 20, 30, 50, 255);
    title->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
    title->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    title->SetCustomEvent(IE_TEXT_REFLASH);

    // The topic texts are left as built, without a fresh render.
    reef::Element* text = g_help_text(parent, 5006 + 2 * k, kTopicLeft, kTopicTextTop, 18, 590, 560);
    text->SetEventID(g_help::kFirstText + k);
    text->SetCustomEvent(IE_TEXT_FONT_COLOR, 0, 0, 0, 255);
    text->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_TOP);
}

// One face of a menu entry: the face's image with the entry's label starting near its left end.
void g_help_menu_face(reef::Element* parent, int id, float y, int frame, int string) {
    reef::UIHost& host = Host();
    reef::Element* face = parent->AppendUI(host.MakeDoClick(id, kMenuX, y));
    face->AppendUI(host.MakeImage(0, 0, "popup_info", frame, true));
    reef::Element* label = g_help_text(face, string, -100, 0, 20, 200, 30);
    label->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    label->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 20, 30, 50, 255);
    label->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 2);
    label->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    label->SetCustomEvent(IE_TEXT_REFLASH);
}

} // namespace

void g_help_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);

    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));
    reef::Element* opening = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, 0.2, 0));
    opening->SetEventID(kOpening);
    reef::Element* content =
        opening->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.2, 0));
    content->SetEventID(kClosing);

    content->AppendUI(host.MakeImage(0, 0, "popup_info", 221, true));

    reef::Element* close = content->AppendUI(host.MakeDoClick(kClose, 415, 265));
    close->AppendUI(host.MakeImage(0, 0, "popup_info", 63, true));

    for (int k = 0; k < kTopics; ++k) g_help_topic(content, k);

    // The unselected face is built after the selected one, so it lies above it and takes the touches
    // while the game keeps it visible.
    for (int k = 0; k < kTopics; ++k) {
        const float y = kMenuTop - kMenuStep * k;
        g_help_menu_face(content, g_help::kFirstTopicButton + k, y, 256, 1072 + k);
        g_help_menu_face(content, g_help::kFirstOtherButton + k, y, 255, 1072 + k);
    }
    g_help_menu_face(content, 1200, kMenuTop - kMenuStep * kTopics, 255, 1087);

    content->AppendUI(host.MakeUserRender(3000, 125, -30));
}

void g_help_push(Value) {
    reef::UIHost& host = Host();
    const int tag = host.GetMyTagID();
    host.StartActionPair(tag, kOpening, kClosing);
}

void g_help_pop() {}

void g_help_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    const int type = evt.GetEventType();
    const int id = evt.GetEventID();
    if (type == UE_TOUCH_UP && id == kClose) {
        host.SearchUI(host.GetMyTagID(), kClosing)->SetCustomEvent(IE_ACTION_START);
        host.PlaySound(SOUND__Y_BASE_BUTTON_02);
    } else if (type == UE_TOUCH_UP && id >= 1000 && id < kClose) {
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
    } else if (type == UE_ACTION_END && id == kClosing) {
        host.PopPanel(host.GetMyTagID());
        host.PushPanel(TAG_GAME, true);
    }
}
