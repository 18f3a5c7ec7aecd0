// Care and commands: the object's top menu, the sea animal's detail, ring and rebirth, the command strip
// and its enlarged card, the total command and the food it places.
#include "game/stand_in_game.h"
#include "game/texts.h"
#include "ui/bind_ui_files.h"
#include "ui/care_common.h"
#include "ui/g_command.h"
#include "ui/g_command_info.h"
#include "ui/g_detail_seanimal.h"
#include "ui/g_object_topmenu.h"
#include "ui/g_popup_revive_materials.h"
#include "ui/g_seanimal_rebirth.h"
#include "ui/g_seanimal_ringcmd.h"
#include "ui/g_seanimal_stat_help.h"
#include "ui/g_total_command.h"

#include <algorithm>

namespace reef::game {

namespace {

// The pictures the game puts on the command cards' main faces, one per kind a card may show, all but the
// card's own hidden: ids 4700 + 4 x card + kind. "commands" frames: food, medicine and coin fish food of
// the total command (0 to 11, four each), then the producer's goods (12 to 19) and the machines' trainings
// (20 to 27).
constexpr int kCardPictureBase = 4700;
constexpr int kCardKinds = 3;

// The names (string ids) of what a producer makes and of the machines' trainings.
constexpr int kProduceNames[8] = {text::kFirstProduce,     text::kFirstProduce + 1, text::kFirstProduce + 2,
                                  text::kFirstProduce + 3, text::kFirstProduce + 4, text::kFirstProduce + 5,
                                  text::kFirstProduce + 6, text::kFirstProduce + 7};
constexpr int kMachineNames[8] = {text::kBody, text::kBrain,   text::kSense,  text::kCharm,
                                  text::kLuck, text::kStretch, text::kSprint, text::kRest};

// How long command card i takes, in hours and minutes.
int CardHours(int i) {
    return 1 + i % 4;
}
int CardMinutes(int i) {
    return (15 * i) % 60;
}
std::string CardTime(const UIHost& host, int i) {
    return Say(host, text::kCardTime,
               {{"hours", std::to_string(CardHours(i))}, {"minutes", std::to_string(CardMinutes(i))}});
}

} // namespace

void StandInGame::FillTopMenu(Value kind) {
    Thing* t = Selected();
    using namespace g_object_topmenu;
    host_.SearchUI(TAG_OBJECT_TOPMENU, kName)->SetText(Say(host_, t ? t->name : text::kNothing));
    host_.SearchUI(TAG_OBJECT_TOPMENU, kWater)->SetGauge(player_.water);
    host_.SearchUI(TAG_OBJECT_TOPMENU, kProgress)->SetGauge(kind == ENTITY_FLOOR_PRODUCER ? 35 : 70);
    host_.SearchUI(TAG_OBJECT_TOPMENU, kAge)->SetGauge(45);
    for (int i = 0; i < kConditions; ++i)
        host_.SearchUI(TAG_OBJECT_TOPMENU, kFirstCondition + i)->SetGauge(40 + 12 * i);
    host_.SearchUI(TAG_OBJECT_TOPMENU, kClass)->SetText(Say(host_, text::kClass, {{"grade", "B"}}));
    host_.SearchUI(TAG_OBJECT_TOPMENU, kGrade)->SetText(Say(host_, text::kNextGrade, {{"grade", "A"}}));
    if (kind == ENTITY_FLOOR_PRODUCER) host_.SearchUI(TAG_OBJECT_TOPMENU, kProducing)->SetVisible(true);
}

void StandInGame::OnObjectTopMenu(int, const UIEvent& evt) {
    using namespace g_object_topmenu;
    if (evt.type != UE_TOUCH_UP) return;
    switch (evt.id) {
    case kInfo: ShowDetail(); break;
    case kProduce:
    case kMachine:
        command_mode_ = evt.id == kProduce ? VIEW_PRODUCE_COMMAND_INFO : VIEW_MACHINE_COMMAND_INFO;
        host_.PushPanel(TAG_COMMAND, true, command_mode_);
        FillCards(TAG_COMMAND, g_command::kCards, 0);
        host_.ChangeUIState(GS_VIEW_COMMAND, false, command_mode_);
        break;
    case kSpeedUp:
    case kSpeedUpNow:
        pending_ = {Pending::What::SpeedUp, 2, ""};
        ShowPopup("g_popup_yes_no", Say(host_, text::kSpeedUp),
                  Say(host_, text::kFinishNow, {{"price", "2"}}));
        break;
    case kStore:
        ShowPopup("g_popup_ok", Say(host_, text::kStored),
                  Selected() ? Say(host_, text::kWentIntoBag, {{"name", Say(host_, Selected()->name)}})
                             : Say(host_, text::kItWentIntoBag));
        break;
    default: break;
    }
}

void StandInGame::FillDetail() {
    const Thing* t = Selected();
    (void)t;
    using namespace g_detail_seanimal;
    const char* info[] = {"B", "3", "1"}; // class, growth grade, rebirth count
    for (int i = 0; i < 3; ++i) host_.SearchUI(TAG_DETAIL_SEANIMAL, kFirstInfoValue + i)->SetText(info[i]);
    host_.SearchUI(TAG_DETAIL_SEANIMAL, kAge)->SetGauge(45);
    for (int i = 0; i < 5; ++i)
        host_.SearchUI(TAG_DETAIL_SEANIMAL, kFirstCondition + i)->SetGauge(35 + 13 * i);
    for (int i = 0; i < 7; ++i) host_.SearchUI(TAG_DETAIL_SEANIMAL, kFirstTrait + i)->SetGauge(20 + 11 * i);
    host_.SearchUI(TAG_DETAIL_SEANIMAL, kTotal)->SetGauge(62);
    // The stat help over it.
    namespace help = g_seanimal_stat_help;
    host_.SearchUI(TAG_SEANIMAL_STAT_HELP, help::kTotal)->SetGauge(62);
    for (int c = 0; c < help::kColumns; ++c) {
        host_.SearchUI(TAG_SEANIMAL_STAT_HELP, help::kFirstColumnHeader + c)
            ->SetText(Say(host_, text::kTimes, {{"times", std::to_string(c)}}));
        for (int r = 0; r < help::kRows; ++r)
            host_.SearchUI(TAG_SEANIMAL_STAT_HELP, help::kFirstCell + c + 10 * r)
                ->SetNumber(100 + 50 * r + 25 * c);
    }
}

void StandInGame::ShowDetail() {
    FillDetail();
    host_.ChangeUIState(GS_VIEW_TOPMENU_ENTITY_INFO, false, ENTITY_SEANIMAL);
    host_.PushPanel(TAG_DETAIL_SEANIMAL, true);
}

void StandInGame::OnRingCommand(int tag, const UIEvent& evt) {
    using namespace g_seanimal_ringcmd;
    if (evt.type != UE_TOUCH_UP) return;
    if (evt.id == kCostume || evt.id == kGrowth) {
        ShowDetail();
    } else if (evt.id == kSkills) {
        // The skill ring takes the main ring's place.
        host_.SearchUI(tag, kMainClosing)->SetCustomEvent(IE_ACTION_START);
        Element* skills = host_.SearchUI(tag, kSkillOpening);
        skills->SetVisible(true);
        skills->SetCustomEvent(IE_ACTION_INIT);
        host_.SearchUI(tag, kSkillClosing)->SetCustomEvent(IE_ACTION_INIT);
        skills->SetCustomEvent(IE_ACTION_START);
    } else if (evt.id == kRebirth) {
        host_.PushPanel(TAG_SEANIMAL_REBIRTH, true);
        host_.SearchUI(TAG_SEANIMAL_REBIRTH, g_seanimal_rebirth::kPrice)->SetNumber(30);
    }
}

// Confirmed: once the rebirth popup has closed (and put the game layer on top), the revival by materials
// asks for what it takes.
void StandInGame::OnRebirth(int, const UIEvent& evt) {
    if (evt.type == UE_TOUCH_UP) revive_next_ = evt.id == g_seanimal_rebirth::kConfirm;
    if (evt.type == UE_ACTION_END && evt.id == care::kClosing && revive_next_) {
        revive_next_ = false;
        host_.PushPanel(OpenPopup("g_popup_revive_materials"), true);
    }
}

void StandInGame::OnReviveMaterials(int tag, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != g_popup_revive_materials::kConfirm) return;
    player_.conch = std::max(0, player_.conch - 5);
    host_.SearchUI(tag, care::kClosing)
        ->SetCustomEvent(IE_ACTION_START); // the popup leaves this button to us
    FillStatusBar();
}

// The command strip and the total command build their cards alike: one set of names serves both.
static_assert(g_command::kFirstCard == g_total_command::kFirstCard &&
              g_command::kFirstInfo == g_total_command::kFirstInfo &&
              g_command::kFirstCardName == g_total_command::kFirstCardName);

void StandInGame::FillCards(int tag, int count, int tab) {
    using namespace g_command;
    for (int i = 0; i < count; ++i) {
        int name_id = 0;
        if (tag == TAG_TOTAL_COMMAND)
            name_id = i < 4 ? kFoodNames[std::clamp(tab, 0, 2)][i] : 0;
        else
            name_id =
                command_mode_ == VIEW_MACHINE_COMMAND_INFO ? kMachineNames[i % 8] : kProduceNames[i % 8];
        const std::string name = name_id ? Say(host_, name_id) : "";
        host_.SearchUI(tag, kFirstCardName + i)->SetText(name);
        int picture = name.empty()                                 ? -1
                      : tag == TAG_TOTAL_COMMAND                   ? std::clamp(tab, 0, 2)
                      : command_mode_ == VIEW_MACHINE_COMMAND_INFO ? 1
                                                                   : 0;
        for (int kind = 0; kind < kCardKinds; ++kind)
            if (Element* e = host_.SearchUI(tag, kCardPictureBase + 4 * i + kind))
                e->SetVisible(kind == picture);
        // Cards with nothing to offer show their plain face only.
        bool used = !name.empty();
        host_.SearchUI(tag, kFirstCard + i)->SetVisible(used);
        host_.SearchUI(tag, kFirstInfo + i)->SetVisible(used);
    }
}

void StandInGame::BuildCardPictures(int tag, int count) {
    host_.RunInContext(tag, [&] {
        for (int i = 0; i < count; ++i) {
            Element* face = host_.SearchUI(tag, g_command::kFirstCard + i);
            if (!face) continue;
            for (int kind = 0; kind < kCardKinds; ++kind) {
                int frame = tag == TAG_TOTAL_COMMAND ? (i < 4 ? 4 * kind + i : -1)
                            : kind < 2               ? 12 + 8 * kind + i % 8
                                                     : -1;
                if (frame < 0) continue;
                Element* picture = face->AppendUI(host_.MakeImage(0, 45, "commands", frame));
                picture->SetEventID(kCardPictureBase + 4 * i + kind);
                picture->SetVisible(false);
            }
        }
    });
}

void StandInGame::OnCommand(int, const UIEvent& evt) {
    using namespace g_command;
    const bool card = (evt.id >= kFirstCard && evt.id < kFirstCard + kCards) ||
                      (evt.id >= kFirstInfo && evt.id < kFirstInfo + kCards);
    if (evt.type != UE_TOUCH_UP || !card) return;
    command_card_ = evt.id % 100;
    host_.ChangeUIState(GS_VIEW_COMMAND_INFO, true, command_mode_);
    FillCommandCard();
}

// The card's time goes into its two short texts, "h" and "m": the hours before the one, the minutes before
// the other. The "h" text shares the card button's id, so it is reached as the button's child. Each ends
// on its text's position, its digits running leftwards into the card (centred there, "15m" reached the
// card's right edge), and the hours end in the space that parts them from the minutes.
void StandInGame::FillCommandCard() {
    using namespace g_command_info;
    auto fill = [](Element* text, std::string time) {
        text->SetText(std::move(time));
        text->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_RIGHT, ALIGN_VERTICAL_CENTER);
        text->SetCustomEvent(IE_TEXT_REFLASH);
    };
    Element* card = host_.SearchUI(TAG_COMMAND_INFO, kCard);
    for (Element* c = card->first_child(); c; c = c->next_sibling())
        if (c->kind() == ElementKind::Text && c->id() == kCard)
            fill(c, std::to_string(CardHours(command_card_)) + "h ");
    fill(host_.SearchUI(TAG_COMMAND_INFO, kMinutes), std::to_string(CardMinutes(command_card_)) + "m");
}

void StandInGame::OnCommandInfo(int, const UIEvent& evt) {
    using namespace g_command_info;
    if (evt.type != UE_TOUCH_UP) return;
    if (evt.id == kUse && command_mode_ == VIEW_MACHINE_COMMAND_INFO) {
        RunScene("go_machine", FindThing(ENTITY_SEANIMAL), FindThing(ENTITY_FLOOR_MACHINE));
        host_.ChangeUIState(GS_VIEW_BASE, true);
    } else if (evt.id == kUse || evt.id == kCard) {
        if (evt.id == kUse) {
            player_.coins += 250;
            GainExp(10);
        }
        // The card itself leads back to the strip, as does a use that is done at once.
        host_.RaiseEvent(TAG_COMMAND_INFO, {UE_TOUCH_UP, kClose, 0});
    }
}

void StandInGame::OnTotalCommand(int, const UIEvent& evt) {
    using namespace g_total_command;
    if (evt.type == UE_TABCONTROL_UP && evt.id == kTabs) {
        total_tab_ = evt.data;
        FillCards(TAG_TOTAL_COMMAND, kCards, total_tab_);
        return;
    }
    const bool card = (evt.id >= kFirstCard && evt.id < kFirstCard + kCards) ||
                      (evt.id >= kFirstUse && evt.id < kFirstUse + kCards);
    if (evt.type != UE_TOUCH_UP || !card) return;
    if (total_tab_ == 0) {
        food_kind_ = evt.id % 100;
        host_.ChangeUIState(GS_VIEW_PUT_FEED, true, ENTITY_FOOD);
    } else {
        ShowPopup("g_popup_ok", Say(host_, total_tab_ == 1 ? text::kMedicine : text::kCoinFish),
                  Say(host_, text::kEveryoneBetter));
    }
}

const Thing& StandInGame::ShownAnimal() const {
    const Thing* animal =
        selected_ >= 0 && selected_ < static_cast<int>(things_.size()) ? &things_[selected_] : nullptr;
    return animal && animal->kind == ENTITY_SEANIMAL ? *animal : things_[FindThing(ENTITY_SEANIMAL)];
}

void StandInGame::PaintFood(Canvas& canvas, const Rect& area, int) const {
    canvas.Frame({area.cx(), area.cy()}, "commands", food_kind_ % 4, 40.0f / 80);
    Label(canvas, area, 0, -28, Say(host_, kFoodNames[0][food_kind_ % 4]), 13, 0xffffff);
}

// The area covers the whole popup: the animal in the empty left part, and the ability values at the ends of
// the ability rows (40 points apart from y 142).
void StandInGame::PaintAnimalDetail(Canvas& canvas, const Rect& area, int) const {
    const Thing& animal = ShownAnimal();
    const Vec2 c{area.cx(), area.cy()};
    canvas.Frame({c.x - 270, c.y + 30}, kSpeciesSheet, animal.species, 200 / animal.w);
    Label(canvas, area, -270, -48, Say(host_, animal.name), 20, 0x1d3557);
    const int values[] = {42, 37, 51, 28, 33};
    for (int i = 0; i < 5; ++i)
        Label(canvas, area, 428, 142 - 40.0f * i, std::to_string(values[i]), 17, 0x1d3557);
}

// Either side of the arrow (at -78): the sea animal as it is, and the fry it turns back into.
void StandInGame::PaintRebirth(Canvas& canvas, const Rect& area, int) const {
    const Thing& animal = ShownAnimal();
    const Vec2 c{area.cx(), area.cy()};
    // The same species either side, the fry smaller.
    canvas.Frame({c.x - 130, c.y - 72}, kSpeciesSheet, animal.species, 92 / animal.w);
    canvas.Frame({c.x + 130, c.y - 76}, kSpeciesSheet, animal.species, 50 / animal.w);
    Label(canvas, area, -130, -108, Say(host_, animal.name), 15, 0xf1f5f9);
    Label(canvas, area, 130, -108, Say(host_, text::kFry), 15, 0xf1f5f9);
}

// What a card takes, in the box below its name (its picture is an image of its own).
void StandInGame::PaintCardTime(Canvas& canvas, const Rect& area, int id) const {
    Label(canvas, area, 0, -80, CardTime(host_, id - g_command::kFirstCardArea), 17, 0x2b2118);
}

void StandInGame::PaintCommandCard(Canvas& canvas, const Rect& area, int) const {
    const int name = command_mode_ == VIEW_MACHINE_COMMAND_INFO ? kMachineNames[command_card_ % 8]
                                                                : kProduceNames[command_card_ % 8];
    Label(canvas, area, 0, 82, Say(host_, name), 20, 0x2b2118);
    // The same picture as the card on the strip.
    const int kind = command_mode_ == VIEW_MACHINE_COMMAND_INFO ? 1 : 0;
    canvas.Frame({area.cx(), area.cy() + 28}, "commands", 12 + 8 * kind + command_card_ % 8);
}

} // namespace reef::game
