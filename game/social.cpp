// Social and mail: the neighbour list and the search, the mail list, the collection.
#include "game/stand_in_game.h"
#include "game/texts.h"
#include "ui/bind_ui_files.h"
#include "ui/g_collection.h"
#include "ui/g_maillist.h"
#include "ui/g_social.h"
#include "ui/g_social_search.h"
#include "ui/social_common.h"

#include <vector>

namespace reef::game {

namespace {

constexpr int kFound = 3;   // players a search finds
constexpr int kPeople = 16; // other players' names: text::kFirstPerson on

// The texts of a row that carry no id, in building order: they hang under the row's user-render area.
std::vector<Element*> TextsUnder(Element* area) {
    std::vector<Element*> texts;
    for (Element* c = area->first_child(); c; c = c->next_sibling())
        if (c->kind() == ElementKind::Text) texts.push_back(c);
    return texts;
}
// The child of `parent` of that kind with that id (where several elements share an id).
Element* ChildWithId(Element* parent, ElementKind kind, int id) {
    for (Element* c = parent->first_child(); c; c = c->next_sibling())
        if (c->kind() == kind && c->id() == id) return c;
    return nullptr;
}

} // namespace

// The slots of the neighbour list or of the search's results: the first `filled` show a person's name and
// level in the slot's own texts and one state icon; the others are hidden, faces and all.
void StandInGame::FillPeople(int tag, int slots, int filled, bool neighbours) {
    using namespace social_slot_ids;
    for (int n = 0; n < slots; ++n) {
        bool used = n < filled;
        host_.SearchUI(tag, kFirstPlainFace + n)->SetVisible(false);
        host_.SearchUI(tag, kFirstPersonFace + n)->SetVisible(used);
        if (!used) continue;
        Element* area = host_.SearchUI(tag, kFirstPersonArea + n);
        std::vector<Element*> texts = TextsUnder(area);
        int person = neighbours ? n : (n + 7) % 16;
        if (texts.size() >= 2) {
            texts[0]->SetText(Say(host_, text::kFirstPerson + person % kPeople));
            texts[1]->SetText(Say(host_, text::kLv,
                                  {{"level", std::to_string(neighbours ? 5 + (n * 7) % 30 : 3 + n * 4)}}));
        }
        // One state icon of the slot: the first (an id the plain face's user-render area shares) is reached
        // as the area's child.
        int icons = neighbours ? 4 : 2, shown = n % icons;
        for (int i = 0; i < icons; ++i) {
            Element* icon = i == 0 ? ChildWithId(area, ElementKind::Image, kFirstIcon + n)
                                   : host_.SearchUI(tag, kFirstIcon + kIconStep * i + n);
            if (icon) icon->SetVisible(i == shown);
        }
        if (neighbours) host_.SearchUI(tag, kFirstEnergy + n)->SetVisible(n % 3 == 0);
    }
}

void StandInGame::OnSocial(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP) return;
    switch (evt.id) {
    case g_social::kFind:
        // The search shows what the game found last: players to add.
        host_.SearchUI(TAG_SOCIAL_SEARCH, g_social::kFriends)->SetNumber(kNeighbours);
        FillPeople(TAG_SOCIAL_SEARCH, 18, kFound, false);
        break;
    case g_social::kDelete:
        ShowPopup("g_popup_ok", Say(host_, text::kDelete), Say(host_, text::kChooseNeighbour));
        break;
    case g_social::kInfo:
        ShowPopup("g_popup_ok", Say(host_, text::kNeighbour),
                  Say(host_, text::kNeighbourInfo, {{"level", "12"}, {"count", "40"}}));
        break;
    case g_social::kVisit:
        ShowPopup("g_popup_ok", Say(host_, text::kVisit), Say(host_, text::kOffToVisit));
        break;
    default: break;
    }
}

void StandInGame::OnSocialSearch(int, const UIEvent& evt) {
    if (evt.type == UE_TOUCH_UP && (evt.id == g_social_search::kSearch || evt.id == g_social_search::kAdd))
        ShowPopup("g_popup_ok", Say(host_, text::kSearch),
                  Say(host_, text::kPlayersFound, {{"count", std::to_string(kFound)}}));
}

void StandInGame::FillMail() {
    using namespace g_maillist;
    for (int k = 0; k < kMails; ++k) {
        std::vector<Element*> texts = TextsUnder(host_.SearchUI(TAG_MAILLIST, kFirstMail + k));
        if (texts.size() < 3) continue;
        texts[0]->SetText(Say(host_, text::kFirstPerson + k % kPeople));
        texts[1]->SetText(Say(host_, text::kFirstMessage + k % 5));
        texts[2]->SetText("2026.12." + std::to_string(23 - k) + " 1" + std::to_string(k) + ":30");
    }
    // The board is chosen when the list opens.
    for (int j = 0; j < kTabs; ++j) {
        host_.SearchUI(TAG_MAILLIST, kFirstSelectedTab + j)->SetVisible(j == 0);
        host_.SearchUI(TAG_MAILLIST, kFirstOtherTab + j)->SetVisible(j != 0);
        host_.SearchUI(TAG_MAILLIST, kFirstInactiveTab + j)->SetVisible(false);
    }
}

void StandInGame::OnMailList(int tag, const UIEvent& evt) {
    using namespace g_maillist;
    if (evt.type != UE_TOUCH_UP) return;
    const int tab = (evt.id - kFirstSelectedTab) % 100;
    if (evt.id >= kFirstSelectedTab && evt.id < kFirstOtherTab + kTabs && tab < kTabs) {
        for (int j = 0; j < kTabs; ++j) {
            host_.SearchUI(tag, kFirstSelectedTab + j)->SetVisible(j == tab);
            host_.SearchUI(tag, kFirstOtherTab + j)->SetVisible(j != tab);
            host_.SearchUI(tag, kFirstInactiveTab + j)->SetVisible(false);
        }
    }
    if (evt.id == kWrite) ShowPopup("g_popup_ok", Say(host_, text::kWrite), Say(host_, text::kMessageSent));
    if (evt.id >= kFirstRemove && evt.id < kFirstRemove + kMails)
        host_.SearchUI(tag, kFirstMail + evt.id - kFirstRemove)->SetVisible(false);
}

void StandInGame::OnCollection(int tag, const UIEvent& evt) {
    using namespace g_collection;
    if (evt.type != UE_TOUCH_UP || evt.id < kFirstReward || evt.id >= kFirstReward + kEntries) return;
    const int k = evt.id - kFirstReward;
    host_.SearchUI(tag, evt.id)->SetVisible(false);
    Element* stamp = host_.SearchUI(tag, kFirstStamp + k);
    stamp->SetVisible(true);
    stamp->SetCustomEvent(IE_START_ANIMATION);
    player_.coins += 200;
    GainExp(10);
}

// The set's name, its five pieces (the ones found in colour) and how far it is.
void StandInGame::PaintCollectionSet(Canvas& canvas, const Rect& area, int id) const {
    const int k = id - g_collection::kFirstSet;
    const int found = k < 6 ? 5 : k % 5;
    Label(canvas, area, 0, 45,
          Say(host_, text::kCollectionOf, {{"set", Say(host_, text::kFirstSet + k % 6)}}), 18, 0xffffff);
    for (int i = 0; i < 5; ++i) {
        const Vec2 at{area.cx() - 120 + 60.0f * i, area.cy()};
        // Each piece on a disc of the set, a piece not found yet its empty disc: the reef fish are the
        // tank's species, drawn as the tank draws them; the other sets' pieces are pictures of their own.
        canvas.FillEllipse(Rect::Centered(at.x, at.y, 48, 48), Colour(0x3c5a78));
        if (i >= found) continue;
        if (k % 6 == 0)
            canvas.Frame(at, kSpeciesSheet, i, 44 / kSpecies[i].w);
        else
            canvas.Frame(at, "pieces", 10 * (k % 6) + i, 44.0f / 48);
    }
    Label(canvas, area, 0, -45,
          Say(host_, found == 5 ? text::kFoundAll : text::kFound,
              {{"found", std::to_string(found)}, {"total", "5"}}),
          16, 0xffd166);
}

} // namespace reef::game
