// Dialogs and options: the popups the game opens under host tags, the logo and the login, the tutorial,
// the options popup and its help.
#include "game/stand_in_game.h"
#include "game/texts.h"
#include "ui/bind_ui_files.h"
#include "ui/g_help.h"
#include "ui/g_logo.h"
#include "ui/g_optionpopup.h"
#include "ui/g_popup_revive_materials.h"
#include "ui/g_tutorial.h"
#include "ui/join_login.h"
#include "ui/message_popup.h"
#include "ui/sell_popup.h"

#include <algorithm>
#include <utility>

namespace reef::game {

// Returns 0 for a definition with no entry in popups_, and OpenPopup reads 0 as not opened yet, so
// a recorded tag must not be 0.
int StandInGame::popup_tag(const char* definition) const {
    for (const auto& [name, tag] : popups_)
        if (name == definition) return tag;
    return 0;
}

// Opens a definition at most once: the first call makes the panel and records its tag, later calls
// hand the same tag back. It does not push the panel; callers set its texts and numbers first and
// then push it.
int StandInGame::OpenPopup(const char* definition) {
    if (int tag = popup_tag(definition)) return tag;
    int tag = host_.NextHostTag();
    host_.OpenUIPanel(definition, tag);
    popups_.emplace_back(definition, tag);
    // Runs at the first opening alone, because WordPicture appends elements and a second run would
    // lay the words over themselves.
    WordPicture(tag, definition);
    return tag;
}

// Puts words on popups whose pictures have none. A definition without a row in kWords is left as
// it is.
void StandInGame::WordPicture(int tag, const std::string& definition) {
    struct Words {
        const char* definition;
        int title, body, left, right; // string ids; the two buttons' words where their picture has none (0)
        int left_id, right_id;        // the two buttons
        Rgba colour, outline;
    };
    static const Words kWords[] = {
        {"g_popup_notice_state", text::kUserDataReset, text::kResetWarning, 0, 0, kMessagePopupOk,
         kMessagePopupCancel, Rgba{255, 255, 255, 255}, Rgba{20, 30, 50, 255}},
        {"g_popup_revive_materials", text::kRevive, text::kReviveBody, text::kRevive, text::kClose,
         g_popup_revive_materials::kConfirm, g_popup_revive_materials::kCancel, Rgba{255, 255, 255, 255},
         Rgba{20, 30, 50, 255}},
    };
    const Words* words = nullptr;
    for (const Words& w : kWords)
        if (definition == w.definition) words = &w;
    if (!words) return;
    host_.RunInContext(tag, [&] {
        // The picture is the first back frame's: the words go on it, beneath the buttons.
        Element* frame = nullptr;
        // The search goes down through first children and looks along the siblings at each level,
        // stopping at the first back frame. A frame under a later sibling is not reached; with no
        // frame found, the title and body are skipped.
        for (Element* e = host_.SearchUI(tag, -1); e && !frame; e = e->first_child())
            for (Element* c = e; c && !frame; c = c->next_sibling())
                if (c->kind() == ElementKind::BackFrame) frame = c;
        // A box_w above 0 centres the text in a box of that width and 90 high, as the body needs
        // with 440; 0 leaves out both settings. Say replaces just the names a string holds, so
        // strings without {price} ignore that argument.
        auto text = [&](Element* parent, int what, float y, float size, float box_w) {
            Element* t = parent->AppendUI(host_.MakeText(Say(host_, what, {{"price", "5"}}), 0, y));
            t->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
            t->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
            t->SetCustomEvent(IE_TEXT_FONT_COLOR, words->colour.r, words->colour.g, words->colour.b, 255);
            t->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, words->outline.r, words->outline.g, words->outline.b,
                              255);
            t->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 2);
            if (box_w > 0) {
                t->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
                t->SetCustomEvent(IE_TEXT_RENDERSIZE, box_w, 90);
            }
            // Sent last, after the font, colour, stroke and box settings it has to take in.
            t->SetCustomEvent(IE_TEXT_REFLASH);
        };
        if (frame) {
            text(frame, words->title, 110, 30, 0);
            text(frame, words->body, 25, 20, 440);
        }
        if (words->left) text(host_.SearchUI(tag, words->left_id), words->left, 0, 22, 0);
        if (words->right) text(host_.SearchUI(tag, words->right_id), words->right, 0, 22, 0);
    });
}

// An empty title or body leaves the element's text alone. As the panel is reused, that is the text
// of its last showing unless the caller writes it, as the quantity sale does through
// ShowSellQuantity.
void StandInGame::ShowPopup(const char* definition, const std::string& title, const std::string& body) {
    int tag = OpenPopup(definition);
    // The message popups and the sale popups hold their title and body under the same ids.
    static_assert(kMessagePopupTitle == sell_popup::kTitle && kMessagePopupBody == sell_popup::kBody);
    if (!title.empty()) host_.SearchUI(tag, kMessagePopupTitle)->SetText(title);
    if (!body.empty()) host_.SearchUI(tag, kMessagePopupBody)->SetText(body);
    host_.PushPanel(tag, true);
}

void StandInGame::StartLogo() {
    logo_tag_ = host_.NextHostTag();
    host_.OpenUIPanel("g_logo", logo_tag_);
    host_.PushPanel(logo_tag_, true);
}

// Other events of the logo, including the ends of its earlier animations, are ignored; the last
// one takes the logo away and brings in the title and the login.
void StandInGame::OnLogo(int tag, const UIEvent& evt) {
    if (evt.type != UE_END_ANIMATION || evt.id != g_logo::kLastAnimation) return;
    host_.PopPanel(tag);
    OpenPanel_Title();
    // The login button lies under the title's full-screen picture until it is raised: it scales in over the
    // title.
    host_.PushPanel(TAG_LOGIN, true);
}

void StandInGame::OnLogin(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != join_login::kLogin) return;
    // A shop panel that is already there means the game's panels need no second opening, so
    // another login goes straight to the view.
    if (!host_.FindPanel(TAG_SHOP)) OpenPanel_Game();
    host_.ChangeUIState(GS_VIEW_BASE, true);
    if (!player_.tutorial_seen) {
        // Set before the popup opens, so later logins skip the tutorial. OnNoticeState sets it
        // again after a reset for the same reason.
        player_.tutorial_seen = true;
        host_.PushPanel(OpenPopup("g_tutorial"), true);
        ShowTutorialDot(0);
    }
}

// Carries out the request that the asking code left in pending_ before it showed the question.
// Buttons other than OK change nothing here, and the next question overwrites the request.
void StandInGame::OnYesNo(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != kMessagePopupOk) return;
    switch (pending_.what) {
    case Pending::What::BuyGood:
        // Having exactly the price is enough: 12,500 coins less a castle at 1,200 leaves 11,300.
        // With too few coins a second popup says so and nothing is taken.
        if (player_.coins < pending_.amount) {
            ShowPopup("g_popup_ok", Say(host_, text::kNotEnoughCoins), Say(host_, text::kSellOrWait));
        } else {
            player_.coins -= pending_.amount;
            Furnish(pending_.good);
            GainExp(25);
        }
        break;
    case Pending::What::BuyConch:
        // The 1000 and the 10 repeat the figures OnStatusBar puts in its question, so they must
        // change together. With fewer coins nothing happens.
        if (player_.coins >= 1000) player_.coins -= 1000, player_.conch += 10;
        break;
    case Pending::What::SpeedUp:
        if (player_.conch >= 2) player_.conch -= 2;
        break;
    default: break;
    }
    // Cleared after the switch, since the branches still read the amount and the good from it.
    pending_ = {};
    FillStatusBar();
}

// Puts the player back to the defaults of Player, such as level 7 and 12,500 coins. The things in
// the aquarium are not touched here.
void StandInGame::OnNoticeState(int tag, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != kMessagePopupOk) return;
    player_ = Player{};
    player_.tutorial_seen = true;
    host_.SearchUI(tag, kMessagePopupClosing)->SetCustomEvent(IE_ACTION_START);
    FillStatusBar();
}

// The page can change in two ways: the slide reports a move of its own, where just the dot has to
// follow, or an arrow or dot is touched, where the slide must be set as well.
void StandInGame::OnTutorial(int tag, const UIEvent& evt) {
    using namespace g_tutorial;
    if (evt.type == UE_SLIDE_MOVE_PAGE && evt.id == kSlide) ShowTutorialDot(evt.data);
    if (evt.type != UE_TOUCH_UP) return;
    Element* slide = host_.SearchUI(tag, kSlide);
    // The page is asked of the slide each time, so no copy kept here can fall behind it.
    const int page = host_.SlidePage(slide);
    int to;
    if (evt.id == kPreviousArrow)
        to = page - 1;
    else if (evt.id == kNextArrow)
        to = page + 1;
    else if (evt.id >= kFirstDot && evt.id < kFirstDot + kPages)
        to = evt.id - kFirstDot;
    else
        return;
    // The arrows stop at the ends instead of going round: back from page 0 gives -1, which becomes
    // 0, and forward from the last page stays there.
    to = std::clamp(to, 0, kPages - 1);
    slide->SetCustomEvent(IE_SLIDE_INIT_PAGE, to);
    ShowTutorialDot(to);
}

// Lights one dot and hides the others. It finds the popup by its recorded tag, so g_tutorial must
// have been opened first.
void StandInGame::ShowTutorialDot(int page) {
    int tag = popup_tag("g_tutorial");
    for (int k = 0; k < g_tutorial::kPages; ++k)
        host_.SearchUI(tag, g_tutorial::kFirstLitDot + k)->SetVisible(k == page);
}

// Stepping through the languages changes just player_.language and the name shown. The language
// itself is requested when the popup's closing action ends with apply_language_ set, which OK
// does.
void StandInGame::OnOptions(int, const UIEvent& evt) {
    using namespace g_optionpopup;
    // A check box reports 0 for on, hence the comparison.
    if (evt.type == UE_CHECK_UP && evt.id == kMusic) player_.music = evt.data == 0;
    if (evt.type == UE_CHECK_UP && evt.id == kEffects) player_.effects = evt.data == 0;
    // OK applies the stepped choice once the popup has closed; the close button and Help drop it.
    if (evt.type == UE_ACTION_END && evt.id == 5001 && apply_language_) {
        apply_language_ = false;
        const int chosen = ListPlaceOfLanguage(player_.language); // the swap is its own inverse
        // Choosing the language already spoken makes no request. Otherwise the request waits in
        // language_request_ until TakeLanguageRequest collects it.
        if (chosen != host_.GetLanguage()) language_request_ = chosen;
    }
    if (evt.type != UE_TOUCH_UP) return;
    if (evt.id == kOk) apply_language_ = true;
    if (evt.id == 9000 || evt.id == kHelp) apply_language_ = false;
    if (evt.id == kLanguageLeft || evt.id == kLanguageRight) {
        // A step left adds kLanguages - 1 rather than subtracting 1, which keeps the remainder
        // from going negative: with five languages, place 0 goes to (0 + 4) % 5 = 4.
        player_.language = (player_.language + (evt.id == kLanguageRight ? 1 : kLanguages - 1)) % kLanguages;
        ShowLanguage();
    } else if (evt.id == kHelp) {
        ShowHelpTopic(0);
    } else if (evt.id == kReset) {
        host_.PushPanel(OpenPopup("g_popup_notice_state"), true);
    }
}

// The popup's list and the host's numbering differ by places 3 and 4 being exchanged. The same
// function therefore converts both ways: 3 gives 4, and 4 gives 3 again.
int StandInGame::ListPlaceOfLanguage(int index) {
    return index == 3 ? 4 : index == 4 ? 3 : index;
}

// Empties the request as it returns it, so each one is acted on once.
std::optional<int> StandInGame::TakeLanguageRequest() {
    return std::exchange(language_request_, std::nullopt);
}

// Takes over the player and the aquarium alone. Popup tags, the selection and a pending request
// stay this object's own.
void StandInGame::CarryOver(const StandInGame& from) {
    player_ = from.player_;
    things_ = from.things_;
}

// The popup opens on the language the game speaks.
void StandInGame::OpenLanguageChoice() {
    const int index = host_.GetLanguage();
    // A host language outside the list falls back to place 1, so ShowLanguage has a name to show.
    player_.language = index >= 0 && index < g_optionpopup::kLanguages ? ListPlaceOfLanguage(index) : 1;
    // Drops an OK left from an earlier opening, which could otherwise apply a choice the player
    // has not confirmed.
    apply_language_ = false;
    ShowLanguage();
}

void StandInGame::ShowLanguage() {
    for (int k = 0; k < g_optionpopup::kLanguages; ++k)
        host_.SearchUI(TAG_OPTION_POPUP, g_optionpopup::kFirstLanguageName + k)
            ->SetVisible(k == player_.language);
}

// Each topic has two buttons in two id ranges; the same offset in either range leads to the same
// topic.
void StandInGame::OnHelp(int, const UIEvent& evt) {
    using namespace g_help;
    if (evt.type != UE_TOUCH_UP) return;
    if (evt.id >= kFirstTopicButton && evt.id < kFirstTopicButton + kTopics)
        ShowHelpTopic(evt.id - kFirstTopicButton);
    else if (evt.id >= kFirstOtherButton && evt.id < kFirstOtherButton + kTopics)
        ShowHelpTopic(evt.id - kFirstOtherButton);
}

// Shows the chosen topic's title, text and topic button, and the other button for the rest, so
// each topic has one of its two buttons visible at a time.
void StandInGame::ShowHelpTopic(int topic) {
    help_topic_ = topic;
    for (int k = 0; k < g_help::kTopics; ++k) {
        host_.SearchUI(TAG_HELP_POPUP, g_help::kFirstTitle + k)->SetVisible(k == topic);
        host_.SearchUI(TAG_HELP_POPUP, g_help::kFirstText + k)->SetVisible(k == topic);
        host_.SearchUI(TAG_HELP_POPUP, g_help::kFirstTopicButton + k)->SetVisible(k == topic);
        host_.SearchUI(TAG_HELP_POPUP, g_help::kFirstOtherButton + k)->SetVisible(k != topic);
    }
}

} // namespace reef::game
