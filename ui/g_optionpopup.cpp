// The options popup: Sound (BGM and Effect sound checks), Language (arrows around five language names),
// Reset (User data reset), and Help, OK and close. The panel only opens and closes itself and leads to
// the help popup; the checks, the arrows and the reset are the game's.
#include "ui/g_optionpopup.h"
#include "ui/panels.h"

namespace {

constexpr int kOpening = 5000;
constexpr int kClosing = 5001;
constexpr int kClose = 9000;
using g_optionpopup::kHelp;
using g_optionpopup::kOk;

// Places under the popup's tag, which stands 20 points above the centre; the popup is 640 x 520.
constexpr float kLeftEdge = -290;
constexpr float kSectionTop = 200;
constexpr float kSectionStep = 117;
constexpr float kSectionContentDrop = 55; // a section's controls stand this far below its title

struct Rgb {
    int r, g, b;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLightGrey{190, 190, 190};

float g_optionpopup_section_y(int section) {
    return kSectionTop - kSectionStep * section;
}

reef::Element* g_optionpopup_text(reef::Element* parent, int string, float x, float y, int size) {
    reef::UIHost& host = Host();
    reef::Element* text = parent->AppendUI(host.MakeText(host.GetString(string), x, y));
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    return text;
}

void g_optionpopup_left_aligned(reef::Element* text) {
    text->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    text->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_LEFT);
}

void g_optionpopup_section_title(reef::Element* parent, int section, int string) {
    reef::Element* title =
        g_optionpopup_text(parent, string, kLeftEdge, g_optionpopup_section_y(section), 28);
    title->SetCustomEvent(IE_TEXT_FONT_COLOR, 30, 60, 110, 255);
    g_optionpopup_left_aligned(title);
    title->SetCustomEvent(IE_TEXT_REFLASH);
}

// One look of a check: a click element without the press effect, holding the setting's label and the box.
reef::Element* g_optionpopup_check_look(int look_id, int string, Rgb color, int frame) {
    reef::UIHost& host = Host();
    reef::Element* look = host.MakeDoClick(look_id, 0, 0);
    look->SetCustomEvent(IE_SET_BUMPPING, 0);
    reef::Element* label = g_optionpopup_text(look, string, 32, 0, 23);
    label->SetCustomEvent(IE_TEXT_FONT_COLOR, color.r, color.g, color.b, 255);
    g_optionpopup_left_aligned(label);
    label->SetCustomEvent(IE_TEXT_REFLASH);
    look->AppendUI(host.MakeImage(0, 0, "popup_info", frame, true));
    return look;
}

void g_optionpopup_check(reef::Element* parent, int id, float x, float y, int string) {
    reef::Element* on = g_optionpopup_check_look(1, string, kBlack, 97);
    reef::Element* off = g_optionpopup_check_look(2, string, kLightGrey, 98);
    parent->AppendUI(Host().MakeDoCheck(id, x, y, on, off));
}

// A button with its image and a white, outlined label.
void g_optionpopup_button(reef::Element* parent, int id, float x, float y, int frame, int string, int size) {
    reef::UIHost& host = Host();
    reef::Element* button = parent->AppendUI(host.MakeDoClick(id, x, y));
    button->AppendUI(host.MakeImage(0, 0, "popup_info", frame, true));
    reef::Element* label = g_optionpopup_text(button, string, 0, 0, size);
    label->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    label->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 30, 40, 60, 255);
    label->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 2);
    label->SetCustomEvent(IE_TEXT_REFLASH);
}

void g_optionpopup_close(int sound) {
    reef::UIHost& host = Host();
    host.SearchUI(TAG_OPTION_POPUP, kClosing)->SetCustomEvent(IE_ACTION_START);
    host.PlaySound(sound);
}

} // namespace

void g_optionpopup_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);

    reef::Element* tag = root->AppendUI(host.MakeTag(0, 20));
    reef::Element* opening = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, 0.2, 0));
    opening->SetEventID(kOpening);
    reef::Element* content =
        opening->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.2, 0));
    content->SetEventID(kClosing);

    content->AppendUI(host.MakeImage(0, 0, "popup_info", 102, true));

    reef::Element* close = content->AppendUI(host.MakeDoClick(kClose, 288, 228));
    close->AppendUI(host.MakeImage(0, 0, "popup_info", 63, true));

    g_optionpopup_section_title(content, 0, 1039); // Sound
    g_optionpopup_section_title(content, 1, 1042); // Language
    g_optionpopup_section_title(content, 2, 129);  // Reset

    const float sound_y = g_optionpopup_section_y(0) - kSectionContentDrop;
    g_optionpopup_check(content, g_optionpopup::kMusic, -170, sound_y, 1040);         // BGM
    g_optionpopup_check(content, g_optionpopup::kEffects, -170 + 240, sound_y, 1041); // Effect sound

    // The five language names stand at one place; the game keeps the chosen one visible.
    const float language_y = g_optionpopup_section_y(1) - kSectionContentDrop;
    reef::Element* left = content->AppendUI(host.MakeDoClick(g_optionpopup::kLanguageLeft, -170, language_y));
    left->AppendUI(host.MakeImage(0, 0, "popup_info", 100, true));
    reef::Element* right =
        content->AppendUI(host.MakeDoClick(g_optionpopup::kLanguageRight, 170, language_y));
    right->AppendUI(host.MakeImage(0, 0, "popup_info", 101, true));
    constexpr int kLanguageNames[g_optionpopup::kLanguages] = {1043, 1044, 1077, 1078, 1079};
    for (int k = 0; k < g_optionpopup::kLanguages; ++k) {
        reef::Element* name = g_optionpopup_text(content, kLanguageNames[k], 0, language_y, 23);
        name->SetEventID(g_optionpopup::kFirstLanguageName + k);
        name->SetCustomEvent(IE_TEXT_FONT_COLOR, 0, 0, 0, 255);
        name->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
        name->SetCustomEvent(IE_TEXT_REFLASH);
    }

    g_optionpopup_button(content, kOk, 150, -205, 24, 76, 24);
    g_optionpopup_button(content, kHelp, -150, -205, 105, 1066, 24);
    g_optionpopup_button(content, g_optionpopup::kReset, 0, g_optionpopup_section_y(2) - kSectionContentDrop,
                         33, 1080, 22);
}

void g_optionpopup_push(Value) {
    Host().StartActionPair(TAG_OPTION_POPUP, kOpening, kClosing);
}

void g_optionpopup_pop() {}

void g_optionpopup_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    const int type = evt.GetEventType();
    const int id = evt.GetEventID();
    if (type == UE_TOUCH_UP && id == kClose) {
        g_optionpopup_close(SOUND__Y_BASE_BUTTON_02);
    } else if (type == UE_TOUCH_UP && id == kOk) {
        g_optionpopup_close(SOUND__Y_BASE_BUTTON_01);
    } else if (type == UE_TOUCH_UP && id == kHelp) {
        // Help leaves at once, without the closing animation, and the help popup takes its place.
        host.PopPanel(host.GetMyTagID());
        host.PushPanel(TAG_HELP_POPUP, true);
        host.PlaySound(SOUND__Y_BASE_POPUP);
    } else if (type == UE_ACTION_END && id == kClosing) {
        host.PopPanel(host.GetMyTagID());
        host.PushPanel(TAG_GAME, true);
    }
}
