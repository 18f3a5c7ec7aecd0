/*
 * Plays the game behind the UI host: a small aquarium with made-up goods, people and mail that
 * fills the panels and answers their events. The host drives it: ChangeListenerState records the
 * view and fills its panels, OnPanelEvent hands an event to the handler for its tag, OnWorldTouch
 * selects, feeds or places things, and OnTick moves them and resumes a running scene. Handlers
 * change player_ or a remembered choice first, then open a popup, change the view or refresh the
 * status bar. Things are named by their index in things_, and the goods slots and card pictures
 * have to be built before any fill can show them.
 */
#include "game/stand_in_game.h"

#include "scenes/scenes.h"
#include "ui/bind_ui_files.h"
#include "ui/care_common.h"
#include "ui/g_basemenu.h"
#include "ui/g_basemenu_under.h"
#include "ui/g_collection.h"
#include "ui/g_command.h"
#include "ui/g_command_info.h"
#include "ui/g_help.h"
#include "ui/g_inven.h"
#include "ui/g_logo.h"
#include "ui/g_maillist.h"
#include "ui/g_object_topmenu.h"
#include "ui/g_optionpopup.h"
#include "ui/g_popup_request_materials.h"
#include "ui/g_popup_revive_materials.h"
#include "ui/g_popup_sell_item.h"
#include "ui/g_popup_sell_item_quantity.h"
#include "ui/g_seanimal_rebirth.h"
#include "ui/g_seanimal_ringcmd.h"
#include "ui/g_shop.h"
#include "ui/g_social.h"
#include "ui/g_social_search.h"
#include "ui/g_total_command.h"
#include "ui/g_tutorial.h"
#include "ui/join_login.h"
#include "ui/message_popup.h"
#include "ui/sell_popup.h"
#include "ui/shop_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

namespace reef::game {

namespace {

// The slots form two rows of four. A shop tab lists at most three goods and an inventory category
// at most three, so FillGoods leaves the remaining slots hidden.
constexpr int kGoods = 8;        // goods slots the game adds to an item area
constexpr int kGoodBase = 60000; // ids of those slots: click 60000 + k, name 61000 + k, price 62000 + k
constexpr int kGoodNameBase = kGoodBase + 1000;
constexpr int kGoodPriceBase = kGoodBase + 2000;
// Sell ids lie outside the range of the slot clicks, so OnGoods can tell a tap on the sell button
// from a tap on the slot that holds it.
constexpr int kSellBase = 63000; // the inventory's sell buttons, one per slot
// Each slot holds one picture of every good ("goods" frames), all but the good's own hidden: ids 64000 +
// 100 x slot + picture.
constexpr int kGoodPictureBase = 64000;
// Frames 0 to 33, which must stay below the step of 100 between slots: slot 2 with picture 31 has
// id 64231. Frame 4 is counted here but is not built as a good's picture.
constexpr int kGoodPictures = 34;
constexpr int kCards = 20;
// The pictures the game puts on the command cards' main faces, one per kind a card may show, all but the
// card's own hidden: ids 4700 + 4 x card + kind. "commands" frames: food, medicine and coin fish food of
// the total command (0 to 11, four each), then the producer's goods (12 to 19) and the machines' trainings
// (20 to 27).
constexpr int kCardPictureBase = 4700;
// Must stay at four or less, because picture ids advance by four per card: card 3 with kind 1 is
// 4713, and card 4 starts at 4716.
constexpr int kCardKinds = 3;

// Puts a comma before every third digit from the right, working leftwards so that the earlier
// positions stay valid: 1234567 gets one at 4, then at 1, and reads 1,234,567. With three digits
// the loop starts at 0 and adds nothing. Expects an amount of zero or more, as a minus sign would
// be counted as a digit.
std::string Money(long value) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

// What each shop and inventory category and tab lists: names, and the kind of good for the top menu.
struct Good {
    const char* name;
    int price;
};
// Indexed by category, tab and slot. Tabs that are not written out, such as all but the first of
// category 0, are zero-filled by the language: their name is null, which FillGoods reads as an
// empty slot. A null name must therefore be tested before it goes into a string.
const Good kShopGoods[6][4][3] = {
    {{{"Clownfish", 400}, {"Goldfish", 250}, {"Angelfish", 900}}},
    {{{"Castle", 1200}, {"Kelp farm", 2500}, {"Gym wheel", 3000}},
     {{"Castle", 1200}, {"Coral arch", 800}, {"Treasure chest", 1500}},
     {{"Kelp farm", 2500}, {"Pearl bed", 4000}, {"Shell press", 3300}},
     {{"Gym wheel", 3000}, {"Brain maze", 4200}, {"Charm mirror", 3900}}},
    {{{"Deep blue", 600}, {"White sand", 450}, {"Lagoon", 700}},
     {{"Deep blue", 600}, {"Lagoon", 700}, {"Night sea", 900}},
     {{"White sand", 450}, {"Pebbles", 300}, {"Black sand", 550}}},
    {{{"Plankton", 50}, {"Shrimp", 80}, {"Tonic", 120}},
     {{"Plankton", 50}, {"Shrimp", 80}, {"Krill", 90}},
     {{"Tonic", 120}, {"Bandage", 60}, {"Vitamin", 150}}},
    {{{"Tank extension", 5000}, {"Starter pack", 2000}, {"Deluxe pack", 8000}},
     {{"Tank extension", 5000}, {"Second floor", 9000}, {"Wide glass", 7000}},
     {{"Starter pack", 2000}, {"Deluxe pack", 8000}, {"Party pack", 6000}}},
    {{{"1,000 coins", 10}, {"10 conch", 1000}, {"Energy 50", 500}},
     {{"1,000 coins", 10}, {"5,000 coins", 45}, {"20,000 coins", 170}},
     {{"10 conch", 1000}, {"50 conch", 4800}, {"120 conch", 11000}},
     {{"Energy 50", 500}, {"Energy 100", 900}, {"Energy full", 1500}}},
};
// Indexed by inventory category. OnGoods passes the entry as the value with which the inventory's
// top menu is pushed.
const int kInvenKinds[5] = {1, 32, 512, 2, 4}; // coin fish, decoration, background, item, special

// The picture of a good in the shop, by its name: its "goods" frame.
int GoodPicture(std::string_view name) {
    // Names must match those in kShopGoods letter for letter, or the good falls through to the
    // tests below. Frame 4 is left out because it is the face of the sell button.
    static constexpr std::pair<std::string_view, int> kPictures[] = {
        {"Clownfish", 0},       {"Goldfish", 1},      {"Angelfish", 2},    {"Coral arch", 3},
        {"Castle", 5},          {"Kelp farm", 6},     {"Gym wheel", 7},    {"Treasure chest", 8},
        {"Pearl bed", 9},       {"Shell press", 10},  {"Brain maze", 11},  {"Charm mirror", 12},
        {"Deep blue", 13},      {"White sand", 14},   {"Lagoon", 15},      {"Night sea", 16},
        {"Pebbles", 17},        {"Black sand", 18},   {"Plankton", 19},    {"Shrimp", 20},
        {"Tonic", 21},          {"Krill", 22},        {"Bandage", 23},     {"Vitamin", 24},
        {"Tank extension", 25}, {"Starter pack", 26}, {"Deluxe pack", 27}, {"Second floor", 28},
        {"Wide glass", 29},     {"Party pack", 30}};
    for (const auto& [good, picture] : kPictures)
        if (name == good) return picture;
    // Packs of currency are told by a word in their name, so "5,000 coins" and "20,000 coins"
    // share one picture without an entry each.
    if (name.find("coins") != std::string_view::npos) return 31;
    if (name.find("conch") != std::string_view::npos) return 32;
    // Also the answer for a name found nowhere above, so the result is always a frame below
    // kGoodPictures.
    return 33; // energy
}
// The pictures of what the inventory holds, by category and slot: coin fish, decoration, background,
// materials, special.
constexpr int kOwnedPictures[5][3] = {{0, 1, 2}, {5, 8, 12}, {13, 14, 15}, {17, 9, 10}, {26, 27, 30}};
// Runs parallel to kOwnedPictures: the same category and slot must mean the same good in both.
// FillGoods shows two entries of the even categories and three of the odd ones.
const char* const kOwnedNames[5][3] = {{"Clownfish", "Goldfish", "Angelfish"},
                                       {"Castle", "Treasure chest", "Charm mirror"},
                                       {"Deep blue", "White sand", "Lagoon"},
                                       {"Pebbles", "Pearl", "Shell"},
                                       {"Starter pack", "Deluxe pack", "Party pack"}};

// The row is the tab of the total command, the column its card. The first row also names the food
// that is dropped into the water, by food_kind_.
const char* kFoodNames[3][4] = {
    {"Plankton", "Shrimp", "Krill", "Sea grapes"},
    {"Tonic", "Bandage", "Vitamin", "Antidote"},
    {"Fish flakes", "Coin feed", "Gold pellets", "Tiny tonic"},
};
const char* kProduceNames[8] = {"Kelp bundle", "Pearl",     "Shell", "Sea salt",
                                "Sponge",      "Coral bit", "Ink",   "Sand dollar"};
const char* kMachineNames[8] = {"Body", "Brain", "Sense", "Charm", "Luck", "Stretch", "Sprint", "Rest"};

// Matches the number of names in kPeople, so that each neighbour in the list has a name of its
// own.
constexpr int kNeighbours = 16; // two full pages of the neighbour list
constexpr int kFound = 3;       // players a search finds
const char* kPeople[] = {"Mira", "Jonas", "Aiko",  "Theo",  "Lena", "Omar", "Sven", "Ines",
                         "Kofi", "Yuna",  "Pablo", "Greta", "Ravi", "Zoe",  "Nils", "Amara"};

// The texts of a row that carry no id, in building order: they hang under the row's user-render area.
std::vector<Element*> TextsUnder(Element* area) {
    // Looks at direct children only and keeps their order, so callers pick a text by position.
    // They check the size before indexing, because a row may hold fewer texts than expected.
    std::vector<Element*> texts;
    for (Element* c = area->first_child(); c; c = c->next_sibling())
        if (c->kind() == ElementKind::Text) texts.push_back(c);
    return texts;
}
// The child of `parent` of that kind with that id (where several elements share an id).
Element* ChildWithId(Element* parent, ElementKind kind, int id) {
    // Searches one level only and answers null when nothing fits. SearchUI would answer the first
    // element of the whole panel with that id, which is the wrong one where ids are shared.
    for (Element* c = parent->first_child(); c; c = c->next_sibling())
        if (c->kind() == kind && c->id() == id) return c;
    return nullptr;
}

// How many of the good in slot k of an inventory category the player owns: materials come in heaps.
int Owned(int category, int k) {
    // The single source of the amount, read for the "x5" label in FillGoods and for the upper end
    // of the sale slider in OnGoods, so the two agree. Materials give 5, 8 and 11 for slots 0 to
    // 2, other categories 1, 3 and 5.
    return category == INVEN_TYPE_ITEM ? 5 + 3 * k : 1 + 2 * k;
}

// How long command card i takes, in hours and minutes.
int CardHours(int i) {
    // Hours run from 1 to 4 and repeat every four cards, as do the minutes 0, 15, 30 and 45. Card
    // 5 takes 1 + 1 = 2 hours and 75 % 60 = 15 minutes. The strip and the card's own panel both
    // use these functions and so show the same time.
    return 1 + i % 4;
}
int CardMinutes(int i) {
    return (15 * i) % 60;
}
std::string CardTime(int i) {
    return std::to_string(CardHours(i)) + " h " + std::to_string(CardMinutes(i)) + " m";
}
// The colour of a collection piece.
uint32_t PieceColour(int i) {
    // Eight colours in rotation. The index must not be negative; the collection passes entry plus
    // piece, so neighbouring entries start at different colours.
    static const uint32_t colours[] = {0x7cb518, 0xf4a261, 0x4cc9f0, 0xe76f51,
                                       0x9b5de5, 0x2a9d8f, 0xffd23f, 0x8d6e63};
    return colours[i % 8];
}

// Splits 0xRRGGBB, with each cast keeping the lowest eight bits of the shifted value: 0xffd23f
// becomes 255, 210, 63. Opaque unless an alpha is given.
Rgba Colour(uint32_t rgb, uint8_t a = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), a};
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Scenes: actors are things of the aquarium; a move ends when the thing arrives, and the game resumes then.

class StandInGame::Scene : public scenes::SceneObject {
  public:
    // Holds an index and not a pointer, because things_ can move its elements when food is added.
    // Each command looks the thing up again through get() and does nothing if the index is out of
    // range.
    class ThingActor : public scenes::Actor {
      public:
        ThingActor(StandInGame& game, int index) : game_(game), index_(index) {}
        // The speed is in world units per second, as OnTick multiplies it by the seconds passed.
        // The lower bound of 1 keeps a moving thing from standing still for good, which would
        // leave its scene waiting for an arrival.
        void _set_speed(double speed) override {
            if (Thing* t = get()) t->speed = static_cast<float>(std::clamp(speed, 1.0, 2000.0));
        }
        // Remembers whom to follow instead of where it is now, so OnTick heads for the target's
        // current place on each tick. A target that is not a thing of the aquarium, such as a
        // Still, is ignored and no move begins.
        void _move_to_actor(scenes::Actor& target) override {
            auto* other = dynamic_cast<ThingActor*>(&target);
            Thing* t = get();
            if (!t || !other || !other->get()) return;
            t->follow = other->index_;
            t->moving = true;
        }
        // Clears follow as well, because OnTick prefers a followed thing to the fixed point and
        // would otherwise ignore the new place.
        void _move_to_pos(double x, double y) override {
            if (Thing* t = get()) {
                t->follow = -1;
                t->tx = static_cast<float>(x);
                t->ty = static_cast<float>(y);
                t->moving = true;
            }
        }
        // Only notes the index; OnTick moves the view. Switching the focus off through either
        // actor clears it, whichever of them had it.
        void _set_camfocus(bool on) override { game_.focus_ = on ? index_ : -1; }
        int index() const { return index_; }

      private:
        Thing* get() {
            return index_ >= 0 && index_ < static_cast<int>(game_.things_.size()) ? &game_.things_[index_]
                                                                                  : nullptr;
        }
        StandInGame& game_;
        int index_;
    };
    // Answers for actor numbers other than 0 and 1, so that GetActor always has something to refer
    // to and commands to such actors have no effect.
    class Still : public scenes::Actor {
        void _set_speed(double) override {}
        void _move_to_actor(scenes::Actor&) override {}
        void _move_to_pos(double, double) override {}
        void _set_camfocus(bool) override {}
    };

    // Actor 0 is the animal whose arrival resumes the scene, actor 1 the thing it goes to. Both
    // indices are fixed for the life of the scene.
    Scene(StandInGame& game, int animal, int target) : game_(game), actors_{{game, animal}, {game, target}} {}
    scenes::Actor& GetActor(int index) override {
        if (index == 0 || index == 1) return actors_[index];
        return still_;
    }
    // Only raises a flag. The scene must not be destroyed while one of its own functions is
    // running, so OnTick looks at the flag after resume has returned and calls SceneEnded then.
    void End() override { game_.scene_done_ = true; }
    int animal() const { return actors_[0].index(); }
    int target() const { return actors_[1].index(); }

  private:
    StandInGame& game_;
    ThingActor actors_[2];
    Still still_;
};

// ---------------------------------------------------------------------------------------------------

StandInGame::StandInGame(UIHost& host) : host_(host) {
    // Sets the destination equal to the position, so a new thing has nowhere to go until something
    // sets moving.
    auto add = [&](int kind, const char* name, float x, float y, float w, float h, uint32_t colour,
                   Thing::Prop prop = Thing::Prop::None) {
        Thing t;
        t.kind = kind, t.name = name, t.x = x, t.y = y, t.w = w, t.h = h, t.colour = Colour(colour),
        t.prop = prop;
        t.tx = x, t.ty = y;
        things_.push_back(t);
    };
    // The order matters twice. FindThing answers the first match, so Coral is the animal the
    // scenes use; and later things are drawn over earlier ones, which is why OnWorldTouch searches
    // from the end.
    add(ENTITY_SEANIMAL, "Coral", -240, 70, 120, 70, 0xff8c42);
    add(ENTITY_SEANIMAL, "Bubbles", 150, 110, 110, 64, 0x9b5de5);
    add(ENTITY_COINFISH, "Goldie", -40, 170, 64, 40, 0xffd23f);
    add(ENTITY_COINFISH, "Penny", 300, -10, 60, 38, 0xf4a261);
    add(ENTITY_PET, "Snap", -330, -150, 70, 46, 0xe63946);
    add(ENTITY_FLOOR_DECO, "Castle", -130, -165, 120, 110, 0xa8dadc);
    add(ENTITY_FLOOR_PRODUCER, "Kelp farm", 110, -165, 120, 100, 0x2a9d8f);
    add(ENTITY_FLOOR_MACHINE, "Gym wheel", 310, -160, 110, 100, 0x6c757d);
    // Props have kind 0, so the kind masks of the floor view never match them. OnWorldTouch tells
    // them apart by prop.
    add(0, "Mail", -400, 20, 60, 70, 0xd62828, Thing::Prop::Mailbox);
    add(0, "Neighbours", 220, -70, 70, 60, 0x8d6e63, Thing::Prop::Signpost);
    add(0, "Bottle", -420, -70, 40, 60, 0x80ed99, Thing::Prop::Bottle);
}

StandInGame::~StandInGame() = default;

// Both kind and prop have to match. The answer is -1 when nothing does, and RunScene refuses a
// negative index, so callers can pass the result straight on.
int StandInGame::FindThing(int kind, Thing::Prop prop) const {
    for (size_t i = 0; i < things_.size(); ++i)
        if (things_[i].kind == kind && things_[i].prop == prop) return static_cast<int>(i);
    return -1;
}

// The inverse of the conversion in OnWorldTouch, and the two must change together. With the origin
// at 0 and a zoom of 0.8, a thing at x -130 is drawn at -104.
Vec2 StandInGame::ScreenOf(const Thing& t) const {
    Vec2 origin = host_.WorldOrigin();
    float zoom = host_.WorldZoom();
    return {(t.x - origin.x) * zoom, (t.y - origin.y) * zoom};
}

// Null when nothing is selected or the index is out of range. The pointer is good only until
// things_ grows or shrinks, so fetch it anew instead of keeping it.
Thing* StandInGame::Selected() {
    return selected_ >= 0 && selected_ < static_cast<int>(things_.size()) ? &things_[selected_] : nullptr;
}

bool StandInGame::SceneRunning() const {
    return scene_ != nullptr;
}

// Zero means that the popup has not been opened yet, so no popup may ever be stored under tag 0.
int StandInGame::popup_tag(const char* definition) const {
    for (const auto& [name, tag] : popups_)
        if (name == definition) return tag;
    return 0;
}

// Opens a definition once and answers the same tag from then on. It does not push the panel, which
// lets callers fill in texts and numbers before it is shown. The words are added only on the first
// opening, since a second pass would lay another copy over them.
int StandInGame::OpenPopup(const char* definition) {
    if (int tag = popup_tag(definition)) return tag;
    int tag = host_.NextHostTag();
    host_.OpenUIPanel(definition, tag);
    popups_.emplace_back(definition, tag);
    WordPicture(tag, definition);
    return tag;
}

// Adds text to the two popups in the table and leaves the others alone. A null button word means
// that the button needs none. The new elements are made inside the popup's context, like the goods
// slots, so that they belong to that panel.
void StandInGame::WordPicture(int tag, const std::string& definition) {
    struct Words {
        const char* definition;
        const char *title, *body, *left, *right; // the two buttons' words, where their picture has none
        Rgba colour, outline;
    };
    static const Words kWords[] = {
        {"g_popup_notice_state", "User data reset",
         "Everything in your aquarium will be erased and you will start again from the beginning.", nullptr,
         nullptr, Rgba{255, 255, 255, 255}, Rgba{20, 30, 50, 255}},
        {"g_popup_revive_materials", "Revive",
         "Bring your sea animal back for 5 conch and the materials of its kind.", "Revive", "Close",
         Rgba{43, 33, 24, 255}, Rgba{250, 244, 226, 255}},
    };
    const Words* words = nullptr;
    for (const Words& w : kWords)
        if (definition == w.definition) words = &w;
    if (!words) return;
    host_.RunInContext(tag, [&] {
        // The picture is the first back frame's: the words go on it, beneath the buttons.
        Element* frame = nullptr;
        // Goes down the chain of first children from the root and looks along the siblings at each
        // level, stopping at the first back frame. A frame that hangs under a later sibling is not
        // reached.
        for (Element* e = host_.SearchUI(tag, -1); e && !frame; e = e->first_child())
            for (Element* c = e; c && !frame; c = c->next_sibling())
                if (c->kind() == ElementKind::BackFrame) frame = c;
        // A box width of 0 leaves the text as one unboxed line, as for the title and the buttons;
        // the body passes 440 to get a centred box. The reflash is sent last, once font, colours,
        // stroke and box are set.
        auto text = [&](Element* parent, const char* what, float y, float size, float box_w) {
            Element* t = parent->AppendUI(host_.MakeText(what, 0, y));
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
            t->SetCustomEvent(IE_TEXT_REFLASH);
        };
        if (frame) {
            text(frame, words->title, 110, 30, 0);
            text(frame, words->body, 25, 20, 440);
        }
        if (words->left) text(host_.SearchUI(tag, 1000), words->left, 0, 22, 0);
        if (words->right) text(host_.SearchUI(tag, 1001), words->right, 0, 22, 0);
    });
}

// Fills and then pushes the popup. An empty title or body leaves that text as it is: the quantity
// sale passes an empty body and writes it afterwards through ShowSellQuantity. Since popups are
// reused, an omitted text is the one from the last showing.
void StandInGame::ShowPopup(const char* definition, const std::string& title, const std::string& body) {
    int tag = OpenPopup(definition);
    // The message popups and the sale popups hold their title and body under the same ids.
    static_assert(kMessagePopupTitle == sell_popup::kTitle && kMessagePopupBody == sell_popup::kBody);
    if (!title.empty()) host_.SearchUI(tag, kMessagePopupTitle)->SetText(title);
    if (!body.empty()) host_.SearchUI(tag, kMessagePopupBody)->SetText(body);
    host_.PushPanel(tag, true);
}

// The logo's tag is kept apart from popups_, and OnPanelEvent compares it before it looks at the
// popups.
void StandInGame::StartLogo() {
    logo_tag_ = host_.NextHostTag();
    host_.OpenUIPanel("g_logo", logo_tag_);
    host_.PushPanel(logo_tag_, true);
}

// ---------------------------------------------------------------------------------------------------
// Filling what the panels leave to the game

void StandInGame::FillStatusBar() {
    // Copies player_ into the status bar and its popup. Nothing watches player_, so code that
    // changes it has to end here, directly or through GainExp.
    host_.SearchUI(TAG_BASEMENU_UNDER, 4000)->SetNumber(player_.level);
    // Experience as a percentage of what the next level takes: 30 of 120 gives 25. The lower bound
    // of 1 prevents a division by zero.
    host_.SearchUI(TAG_BASEMENU_UNDER, 3000)->SetGauge(player_.exp * 100 / std::max(1, player_.exp_next));
    host_.SearchUI(TAG_BASEMENU_UNDER, 3001)->SetGauge(player_.water);
    host_.SearchUI(TAG_BASEMENU_UNDER, 3002)->SetGauge(player_.capacity);
    host_.SearchUI(TAG_BASEMENU_UNDER, 3003)->SetGauge(player_.energy);
    // The status popup's value rows: the water quality goes into its own value text beside the top row's
    // colon, the other rows' values into their colon texts (cleanliness, oxygen, temperature, next cleaning).
    const char* water[] = {"Clear", "3 filters", "24 \u00b0C", "in 2 days"};
    host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, 2005)->SetText(std::to_string(player_.water) + " %");
    for (int i = 0; i < 4; ++i)
        host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, 2000 + i)->SetText(std::string(": ") + water[i]);
    host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, 2100)->SetText(": 2 / 10");
    host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, 2101)
        ->SetText(": " + std::to_string(player_.capacity) + " / 100");
}

// Reads the selection, so selected_ has to be set before the view changes to the top menu. An
// empty kind equals no entity and takes the values of a thing that is not a producer.
void StandInGame::FillTopMenu(Value kind) {
    Thing* t = Selected();
    host_.SearchUI(TAG_OBJECT_TOPMENU, 20000)->SetText(t ? t->name : "Nothing");
    host_.SearchUI(TAG_OBJECT_TOPMENU, 2001)->SetGauge(player_.water);
    host_.SearchUI(TAG_OBJECT_TOPMENU, 2000)->SetGauge(kind == ENTITY_FLOOR_PRODUCER ? 35 : 70);
    host_.SearchUI(TAG_OBJECT_TOPMENU, 2010)->SetGauge(45);
    for (int i = 0; i < 5; ++i) host_.SearchUI(TAG_OBJECT_TOPMENU, 2100 + i)->SetGauge(40 + 12 * i);
    host_.SearchUI(TAG_OBJECT_TOPMENU, 10007)->SetText("Class B");
    host_.SearchUI(TAG_OBJECT_TOPMENU, 10008)->SetText("(A)");
    if (kind == ENTITY_FLOOR_PRODUCER) host_.SearchUI(TAG_OBJECT_TOPMENU, 10006)->SetVisible(true);
}

void StandInGame::FillDetail() {
    const Thing* t = Selected();
    (void)t;
    host_.SearchUI(TAG_DETAIL_SEANIMAL, 7000)->SetText("B");
    host_.SearchUI(TAG_DETAIL_SEANIMAL, 7001)->SetText("3");
    host_.SearchUI(TAG_DETAIL_SEANIMAL, 7002)->SetText("1");
    host_.SearchUI(TAG_DETAIL_SEANIMAL, 4000)->SetGauge(45);
    for (int i = 0; i < 5; ++i) host_.SearchUI(TAG_DETAIL_SEANIMAL, 2000 + i)->SetGauge(35 + 13 * i);
    for (int i = 0; i < 7; ++i) host_.SearchUI(TAG_DETAIL_SEANIMAL, 2010 + i)->SetGauge(20 + 11 * i);
    host_.SearchUI(TAG_DETAIL_SEANIMAL, 6000)->SetGauge(62);
    // The stat help over it.
    host_.SearchUI(TAG_SEANIMAL_STAT_HELP, 2000)->SetGauge(62);
    for (int c = 0; c < 4; ++c) {
        host_.SearchUI(TAG_SEANIMAL_STAT_HELP, 4000 + c)->SetText(std::to_string(c) + "x");
        // Ids go by column plus ten times the row: column 2 of row 1 is 4112 and shows 100 + 50 +
        // 50 = 200.
        for (int r = 0; r < 3; ++r)
            host_.SearchUI(TAG_SEANIMAL_STAT_HELP, 4100 + c + 10 * r)->SetNumber(100 + 50 * r + 25 * c);
    }
}

// Names each card, shows the one picture that fits and hides both faces' contents where there is
// no name. In the total command only the first four cards have names, chosen by the tab; on the
// command strip every card has one, repeating after eight. The strip depends on command_mode_,
// which must be set before the call.
void StandInGame::FillCards(int tag, int count, int tab) {
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (tag == TAG_TOTAL_COMMAND)
            name = i < 4 ? kFoodNames[std::clamp(tab, 0, 2)][i] : "";
        else
            name = command_mode_ == VIEW_MACHINE_COMMAND_INFO ? kMachineNames[i % 8] : kProduceNames[i % 8];
        host_.SearchUI(tag, 4100 + i)->SetText(name);
        // -1 for a card without a name equals no kind, so the loop below hides every picture of
        // that card. Otherwise it is the kind by which BuildCardPictures numbered them.
        int picture = name.empty()                                 ? -1
                      : tag == TAG_TOTAL_COMMAND                   ? std::clamp(tab, 0, 2)
                      : command_mode_ == VIEW_MACHINE_COMMAND_INFO ? 1
                                                                   : 0;
        for (int kind = 0; kind < kCardKinds; ++kind)
            if (Element* e = host_.SearchUI(tag, kCardPictureBase + 4 * i + kind))
                e->SetVisible(kind == picture);
        // Cards with nothing to offer show their plain face only.
        bool used = !name.empty();
        host_.SearchUI(tag, 2000 + i)->SetVisible(used);
        host_.SearchUI(tag, 2100 + i)->SetVisible(used);
    }
}

void StandInGame::FillInventoryTopMenu(int kind) {
    host_.SearchUI(TAG_INVENTORY_TOPMENU, 1010)->SetText("A handy thing to keep in the bag.");
    host_.SearchUI(TAG_INVENTORY_TOPMENU, 1011)->SetText(std::to_string(12 + kind % 7) + " days");
    host_.SearchUI(TAG_INVENTORY_TOPMENU, 1015)->SetText("30 days");
}

// Adds hidden pictures to the cards, from which FillCards later shows one. It must run once per
// panel: a second run would add elements with the same ids, and a search would go on finding the
// first ones.
void StandInGame::BuildCardPictures(int tag, int count) {
    host_.RunInContext(tag, [&] {
        for (int i = 0; i < count; ++i) {
            Element* face = host_.SearchUI(tag, 2000 + i);
            if (!face) continue;
            for (int kind = 0; kind < kCardKinds; ++kind) {
                // In the total command card 2 of kind 1 takes frame 4 + 2 = 6, and cards from 4 on
                // get none. On the strip card 9 of kind 1 takes 12 + 8 + 1 = 21, and kind 2 has no
                // frame. A negative frame means that no picture is built.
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

// The goods slots: built once into the item area of the shop and of the inventory, in the panel's own
// storage, then refilled whenever the category or the tab changes.
void StandInGame::BuildGoods(int tag) {
    // Runs in the panel's context so that the Make calls build for this panel, whichever one the
    // host was busy with.
    host_.RunInContext(tag, [&] {
        Element* area = host_.SearchUI(tag, 6000);
        for (int k = 0; k < kGoods; ++k) {
            // Places the slots in two rows of four, 140 apart across and 200 apart down; slot 5
            // stands at -70, -105. The division k / 4 has to stay a whole-number one, as it gives
            // the row.
            float x = -210 + 140.0f * (k % 4), y = 95 - 200.0f * (k / 4);
            Element* slot = area->AppendUI(host_.MakeDoClick(kGoodBase + k, x, y));
            for (int p = 0; p < kGoodPictures; ++p) {
                if (p == 4) continue; // the sell button's face
                Element* picture = slot->AppendUI(host_.MakeImage(0, 0, "goods", p));
                // Shows and hides go by this id, so it must be the one FillGoods computes from
                // slot and picture.
                picture->SetEventID(kGoodPictureBase + 100 * k + p);
                picture->SetVisible(p == k % 4);
            }
            Element* name = slot->AppendUI(host_.MakeText("", 0, -74));
            name->SetEventID(kGoodNameBase + k);
            name->SetCustomEvent(IE_TEXT_FONT_SIZE, 17);
            name->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
            name->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 20, 30, 60, 255);
            name->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 2);
            name->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
            name->SetCustomEvent(IE_TEXT_REFLASH);
            Element* price = slot->AppendUI(host_.MakeText("", 0, -96));
            price->SetEventID(kGoodPriceBase + k);
            price->SetCustomEvent(IE_TEXT_FONT_SIZE, 16);
            price->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 214, 102, 255);
            price->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
            price->SetCustomEvent(IE_TEXT_REFLASH);
            // The sell button hangs under the slot, so hiding an empty slot hides its button too.
            if (tag == TAG_INVEN) {
                // Owned goods carry a sell button of their own.
                Element* sell = slot->AppendUI(host_.MakeDoClick(kSellBase + k, 38, 44));
                sell->AppendUI(host_.MakeImage(0, 0, "goods", 4));
                Element* label = sell->AppendUI(host_.MakeText("Sell", 0, 0));
                label->SetCustomEvent(IE_TEXT_FONT_SIZE, 14);
                label->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
                label->SetCustomEvent(IE_TEXT_REFLASH);
            }
        }
    });
}

// Rewrites all slots from the category and tab remembered for this panel; callers set those two
// first. A slot for which nothing is listed keeps an empty name and is hidden, with all its
// pictures off.
void StandInGame::FillGoods(int tag) {
    bool shop = tag == TAG_SHOP;
    int category = shop ? shop_category_ : inven_category_;
    int tab = shop ? shop_tab_ : inven_tab_;
    for (int k = 0; k < kGoods; ++k) {
        std::string name, price;
        int picture = -1;
        // Category and tab come from event data and may lie outside the table. A wrong category
        // leaves the slots empty, a wrong tab is brought to the nearest valid one, and slots past
        // the third have no entry to read.
        if (shop && category >= 0 && category <= SHOP_TYPE_END && k < 3) {
            const Good& good = kShopGoods[category][std::clamp(tab, 0, 3)][k];
            if (good.name) {
                name = good.name;
                price = Money(good.price) + (category == SHOP_TYPE_MONEY && k > 0 ? " coins"
                                             : category == SHOP_TYPE_MONEY        ? " conch"
                                                                                  : " coins");
                picture = GoodPicture(good.name);
            }
        } else if (!shop && category >= 0 && category <= INVEN_TYPE_END && k < 2 + category % 2) {
            // Reached for two slots in categories 0, 2 and 4 and for three in 1 and 3, as 2 +
            // category % 2 says. The name, the amount and the picture all go by the same category
            // and slot.
            name = kOwnedNames[category][k];
            price = "x" + std::to_string(Owned(category, k));
            picture = kOwnedPictures[category][k];
        }
        for (int p = 0; p < kGoodPictures; ++p)
            if (Element* e = host_.SearchUI(tag, kGoodPictureBase + 100 * k + p)) e->SetVisible(p == picture);
        host_.SearchUI(tag, kGoodBase + k)->SetVisible(!name.empty());
        host_.SearchUI(tag, kGoodNameBase + k)->SetText(name);
        host_.SearchUI(tag, kGoodPriceBase + k)->SetText(price);
    }
}

// Adds experience, pays out any levels reached and refreshes the status bar at the end. Callers
// that also change coins or energy do so before the call, so that one refresh shows everything.
void StandInGame::GainExp(int amount) {
    player_.exp += amount;
    // A loop, since one gain may cross several levels. With 90 of 100, a gain of 25 leaves 15,
    // raises the level by one and asks 120 for the next. The rewards use the new level: reaching
    // level 5 pays 2,500 coins and 2 + 1 = 3 conch. Each level fills the same popup again, so it
    // ends up showing the last one.
    while (player_.exp >= player_.exp_next) {
        player_.exp -= player_.exp_next;
        ++player_.level;
        player_.exp_next += 20;
        long coins = 500L * player_.level;
        int conch = 2 + player_.level / 5;
        player_.coins += coins;
        player_.conch += conch;
        int tag = OpenPopup("g_levelup");
        // Each figure says what it is: the new level, and the two rewards with their currencies.
        host_.SearchUI(tag, 6000)->SetText("Level " + std::to_string(player_.level));
        host_.SearchUI(tag, 7000)->SetText("+" + Money(coins) + " coins");
        host_.SearchUI(tag, 7001)->SetText("+" + std::to_string(conch) + " conch");
        host_.PushPanel(tag, true);
    }
    FillStatusBar();
}

// The names of all languages are in the popup; exactly the chosen one is left visible.
void StandInGame::ShowLanguage() {
    for (int k = 0; k < g_optionpopup::kLanguages; ++k)
        host_.SearchUI(TAG_OPTION_POPUP, g_optionpopup::kFirstLanguageName + k)
            ->SetVisible(k == player_.language);
}

// Each topic has two buttons, one for the chosen state and one for the other, and exactly one of
// them shows. Either may be tapped, so OnHelp accepts both id ranges.
void StandInGame::ShowHelpTopic(int topic) {
    help_topic_ = topic;
    for (int k = 0; k < g_help::kTopics; ++k) {
        host_.SearchUI(TAG_HELP_POPUP, g_help::kFirstTitle + k)->SetVisible(k == topic);
        host_.SearchUI(TAG_HELP_POPUP, g_help::kFirstText + k)->SetVisible(k == topic);
        host_.SearchUI(TAG_HELP_POPUP, g_help::kFirstTopicButton + k)->SetVisible(k == topic);
        host_.SearchUI(TAG_HELP_POPUP, g_help::kFirstOtherButton + k)->SetVisible(k != topic);
    }
}

// Needs the tutorial to have been opened, since its tag comes from popup_tag. A page outside the
// range lights no dot.
void StandInGame::ShowTutorialDot(int page) {
    int tag = popup_tag("g_tutorial");
    for (int k = 0; k < g_tutorial::kPages; ++k)
        host_.SearchUI(tag, g_tutorial::kFirstLitDot + k)->SetVisible(k == page);
}

// Fills the panel before it is shown, then changes the view and pushes the detail panel last.
void StandInGame::ShowDetail() {
    FillDetail();
    host_.ChangeUIState(GS_VIEW_TOPMENU_ENTITY_INFO, false, ENTITY_SEANIMAL);
    host_.PushPanel(TAG_DETAIL_SEANIMAL, true);
}

// One scene at a time: a request during a running scene, or with a thing that was not found, is
// dropped. The flag is cleared before start, since start may already run part of the scene. If the
// scene cannot start it is removed, so that later requests are not blocked by it.
void StandInGame::RunScene(const char* name, int animal, int target) {
    if (scene_ || animal < 0 || target < 0) return;
    scene_ = std::make_unique<Scene>(*this, animal, target);
    scene_done_ = false;
    if (!scenes::start(*scene_, scenes::FindScene(name))) scene_.reset();
}

// Gives the outcome of a finished scene. The two indices are read before the scene is destroyed,
// and the scene is gone before things_ changes, so no actor is left with an index that no longer
// fits.
void StandInGame::SceneEnded() {
    int animal = scene_ ? scene_->animal() : -1;
    int target = scene_ ? scene_->target() : -1;
    scene_.reset();
    focus_ = -1;
    // The camera followed the sea animal; with the scene over it looks at the whole aquarium again.
    host_.SetWorldView(0, 0, host_.WorldZoom());
    if (target >= 0 && things_[target].prop == Thing::Prop::Food) {
        things_.erase(things_.begin() + target); // eaten
        // Erasing moves every later thing down by one, so an animal behind the food needs its
        // index lowered: with food at 4, an animal at 6 is afterwards at 5.
        if (animal > target) --animal;
        player_.energy = std::min(100, player_.energy + 10);
        cheer_ = animal, cheer_until_ = clock_ + 5, cheer_text_ = "Yum! +10 energy";
        GainExp(15);
        // Goes back to the base view only if the player is still feeding; a view opened in the
        // meantime is left as it is.
        if (view_ == GS_VIEW_PUT_FEED) host_.ChangeUIState(GS_VIEW_BASE, true);
    } else if (target >= 0 && things_[target].kind == ENTITY_FLOOR_MACHINE) {
        // Its workout done, the sea animal swims out of the machine into open water again.
        if (animal >= 0) {
            Thing& t = things_[animal];
            // This swim begins after the scene has been removed, so its arrival resumes nothing.
            // The bubble set below waits for the animal to arrive, while its four seconds already
            // run during the swim.
            t.tx = 0, t.ty = 40, t.moving = true, t.follow = -1; // open water
            cheer_ = animal, cheer_until_ = clock_ + 4, cheer_text_ = "Stronger! +20 exp";
        }
        player_.energy = std::max(0, player_.energy - 10);
        GainExp(20);
    }
}

// ---------------------------------------------------------------------------------------------------
// What the game hears

void StandInGame::ChangeListenerState(int state, bool init, Value value) {
    // The goods slots join the item areas once the game's panels exist, however they were opened.
    if (!game_opened_ && host_.FindPanel(TAG_SHOP) && host_.FindPanel(TAG_INVEN)) {
        // Set once and for all, as the builders would add every slot a second time. The build
        // stands before the fills further down, because this same call may be the one that opens a
        // view needing the slots. DrawWorld also keeps the sea empty until this is set.
        game_opened_ = true;
        BuildGoods(TAG_SHOP);
        BuildGoods(TAG_INVEN);
        BuildCardPictures(TAG_TOTAL_COMMAND, kCards);
        BuildCardPictures(TAG_COMMAND, g_command::kCards);
    }
    // Touches and drawing depend on view_, and this is where it follows the host's state.
    view_ = state;
    view_value_ = value;
    // Rearranging the floor looks at the aquarium from a little further away.
    if (state != GS_VIEW_NONE) {
        // The origin is passed back unchanged, so only the zoom differs between views. The state
        // GS_VIEW_NONE leaves the camera alone.
        Vec2 origin = host_.WorldOrigin();
        host_.SetWorldView(origin.x, origin.y, state == GS_VIEW_FLOOR_MENU ? 0.8f : 1.0f);
    }
    if (state == GS_VIEW_TOPMENU) FillTopMenu(value);
    if (state == GS_VIEW_SHOP || state == GS_VIEW_INVEN) {
        // Opening the shop or the inventory starts at the first category and tab; the reset must
        // come before FillGoods, which reads them.
        int tag = state == GS_VIEW_SHOP ? TAG_SHOP : TAG_INVEN;
        (tag == TAG_SHOP ? shop_category_ : inven_category_) = 0;
        (tag == TAG_SHOP ? shop_tab_ : inven_tab_) = 0;
        FillGoods(tag);
        // The game plays the frame's opening: when it ends the panel stops the drawing of the aquarium
        // beneath it, which a full-screen view should.
        if (init) host_.SearchUI(tag, 5000)->SetCustomEvent(IE_ACTION_START);
    }
    if (state == GS_VIEW_TOTAL_COMMAND) {
        total_tab_ = 0;
        FillCards(TAG_TOTAL_COMMAND, kCards, 0);
    }
    if (state == GS_VIEW_SOCIAL) {
        host_.SearchUI(TAG_SOCIAL, g_social::kFriends)->SetNumber(kNeighbours);
        FillPeople(TAG_SOCIAL, 24, kNeighbours, true);
    }
    if (state == GS_VIEW_MAILLIST) FillMail();
    if (state == GS_VIEW_COLLECTION)
        for (int k = 0; k < 40; ++k) {
            // Rewards are ready for the first six entries, the same six that DrawUserArea draws as
            // complete.
            host_.SearchUI(TAG_COLLECTION, 2100 + k)->SetVisible(k < 6);
            host_.SearchUI(TAG_COLLECTION, 2200 + k)->SetVisible(false);
        }
    FillStatusBar();
}

// One handler per panel. The panels the registry opens are known by their tags; the popups the game opens
// itself under host tags are known by their definitions.
void StandInGame::OnPanelEvent(int tag, const UIEvent& evt) {
    using Handler = void (StandInGame::*)(int tag, const UIEvent& evt);
    struct ByTag {
        int tag;
        Handler handle;
    };
    // Searched from the top when the tag is neither the logo's nor a popup's. A tag without an
    // entry is ignored.
    static constexpr ByTag kByTag[] = {
        {TAG_LOGIN, &StandInGame::OnLogin},
        {TAG_BASEMENU, &StandInGame::OnBaseMenu},
        {TAG_BASEMENU_UNDER, &StandInGame::OnStatusBar},
        {TAG_OBJECT_TOPMENU, &StandInGame::OnObjectTopMenu},
        {TAG_SEANIMAL_RINGCMD, &StandInGame::OnRingCommand},
        {TAG_SEANIMAL_REBIRTH, &StandInGame::OnRebirth},
        {TAG_COMMAND, &StandInGame::OnCommand},
        {TAG_COMMAND_INFO, &StandInGame::OnCommandInfo},
        {TAG_TOTAL_COMMAND, &StandInGame::OnTotalCommand},
        {TAG_SHOP, &StandInGame::OnGoods},
        {TAG_INVEN, &StandInGame::OnGoods},
        {TAG_OPTION_POPUP, &StandInGame::OnOptions},
        {TAG_HELP_POPUP, &StandInGame::OnHelp},
        {TAG_SOCIAL, &StandInGame::OnSocial},
        {TAG_SOCIAL_SEARCH, &StandInGame::OnSocialSearch},
        {TAG_MAILLIST, &StandInGame::OnMailList},
        {TAG_COLLECTION, &StandInGame::OnCollection},
    };
    struct ByDefinition {
        const char* definition;
        Handler handle;
    };
    // Popups that only inform, such as g_popup_ok and g_levelup, have no entry, and their events
    // end without a handler.
    static constexpr ByDefinition kByDefinition[] = {
        {"g_popup_yes_no", &StandInGame::OnYesNo},
        {"g_popup_request_materials", &StandInGame::OnRequestMaterials},
        {"g_popup_revive_materials", &StandInGame::OnReviveMaterials},
        {"g_popup_notice_state", &StandInGame::OnNoticeState},
        {"g_popup_sell_item", &StandInGame::OnSellItem},
        {"g_popup_sell_item_quantity", &StandInGame::OnSellItemQuantity},
        {"g_tutorial", &StandInGame::OnTutorial},
    };

    if (tag == 0) return;
    if (tag == logo_tag_) return OnLogo(tag, evt);
    for (const auto& [definition, popup] : popups_) {
        if (popup != tag) continue;
        // Returning right after the handler is needed: a handler may open another popup, which
        // adds to popups_ while the outer loop is walking it. A popup with no entry returns too,
        // so its tag is not looked up among the registry's.
        for (const ByDefinition& entry : kByDefinition)
            if (definition == entry.definition) return (this->*entry.handle)(tag, evt);
        return;
    }
    for (const ByTag& entry : kByTag)
        if (entry.tag == tag) return (this->*entry.handle)(tag, evt);
}

// Answers an empty string when the element found holds no text.
std::string StandInGame::TextOf(int tag, int id) {
    const TextData* text = host_.SearchUI(tag, id)->as<TextData>();
    return text ? text->text : std::string();
}

// The logo phase and the login.
void StandInGame::OnLogo(int tag, const UIEvent& evt) {
    // The logo plays several animations, and only the end of the last one moves on. The logo goes
    // first, then the title opens, and the login is pushed last so that it lies above the title.
    if (evt.type != UE_END_ANIMATION || evt.id != g_logo::kLastAnimation) return;
    host_.PopPanel(tag);
    OpenPanel_Title();
    // The login button lies under the title's full-screen picture until it is raised: it scales in over the
    // title.
    host_.PushPanel(TAG_LOGIN, true);
}

void StandInGame::OnLogin(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != join_login::kLogin) return;
    // The shop's panel serves as the sign that the game's panels are open, so a second login does
    // not open them again. They must exist before the view changes, because that change is what
    // builds the goods slots.
    if (!host_.FindPanel(TAG_SHOP)) OpenPanel_Game();
    host_.ChangeUIState(GS_VIEW_BASE, true);
    if (!player_.tutorial_seen) {
        // Marked as seen before it is shown, so it appears at the first login only. The popup is
        // opened before the dot is set, as ShowTutorialDot looks up its tag.
        player_.tutorial_seen = true;
        host_.PushPanel(OpenPopup("g_tutorial"), true);
        ShowTutorialDot(0);
    }
}

// The host's popups.
void StandInGame::OnYesNo(int, const UIEvent& evt) {
    // One popup serves several questions, and pending_ says which was asked. The other button does
    // nothing here; the question is then simply replaced by the next one.
    if (evt.type != UE_TOUCH_UP || evt.id != kMessagePopupOk) return;
    switch (pending_.what) {
    case Pending::What::BuyGood:
        // The balance is checked when the player confirms, not when the question is asked. Too few
        // coins lead to a message and leave the balance untouched.
        if (player_.coins < pending_.amount) {
            ShowPopup("g_popup_ok", "Not enough coins", "Sell something or wait for the coin fish.");
        } else {
            player_.coins -= pending_.amount;
            GainExp(25);
        }
        break;
    case Pending::What::BuyConch:
        // The amounts repeat the ones in the question OnStatusBar asks, so change both together.
        // With fewer than 1,000 coins nothing happens.
        if (player_.coins >= 1000) player_.coins -= 1000, player_.conch += 10;
        break;
    case Pending::What::SpeedUp:
        if (player_.conch >= 2) player_.conch -= 2;
        break;
    default: break;
    }
    pending_ = {};
    FillStatusBar();
}

void StandInGame::OnRequestMaterials(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != g_popup_request_materials::kConfirm) return;
    // The price is the 300 that OnStatusBar puts on the popup. The balance stops at zero, so 120
    // coins become 0 and the energy is filled all the same.
    player_.coins = std::max(0L, player_.coins - 300);
    player_.energy = 100;
    FillStatusBar();
}

void StandInGame::OnReviveMaterials(int tag, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != g_popup_revive_materials::kConfirm) return;
    player_.conch = std::max(0, player_.conch - 5);
    host_.SearchUI(tag, care::kClosing)
        ->SetCustomEvent(IE_ACTION_START); // the popup leaves this button to us
    FillStatusBar();
}

void StandInGame::OnNoticeState(int tag, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != kMessagePopupOk) return;
    // Puts every player value back to its default, then marks the tutorial as seen so that the
    // next login does not show it again. The popup's closing is started here as well.
    player_ = Player{};
    player_.tutorial_seen = true;
    host_.SearchUI(tag, kMessagePopupClosing)->SetCustomEvent(IE_ACTION_START);
    FillStatusBar();
}

void StandInGame::OnSellItem(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != sell_popup::kOk) return;
    // The amount is the one OnGoods stored when it asked, in conch; materials go through
    // OnSellItemQuantity and pay in coins.
    player_.conch += pending_.amount;
    pending_ = {};
    FillStatusBar();
}

// Shows the quantity both as a gauge and in words: 2 of 5 sets the gauge to 40 and names a price
// of 40 coins. The 20 coins apiece must match what OnSellItemQuantity pays.
void StandInGame::ShowSellQuantity(int tag) {
    host_.SearchUI(tag, g_popup_sell_item_quantity::kQuantity)
        ->SetGauge(100 * sell_quantity_ / std::max(1, sell_most_));
    host_.SearchUI(tag, sell_popup::kBody)
        ->SetText("Sell " + std::to_string(sell_quantity_) + " of " + std::to_string(sell_most_) + " for " +
                  Money(20L * sell_quantity_) + " coins");
}

// The slider chooses from one to all that are owned; an arrow (both carry one id) steps round them.
void StandInGame::OnSellItemQuantity(int tag, const UIEvent& evt) {
    using namespace g_popup_sell_item_quantity;
    const bool slid =
        evt.id == kQuantity && (evt.type == UE_IMAGESLIDEGAGE_DOWN || evt.type == UE_IMAGESLIDEGAGE_MOVE ||
                                evt.type == UE_IMAGESLIDEGAGE_UP);
    if (slid || (evt.type == UE_TOUCH_UP && evt.id == kArrow)) {
        // The slider sends a percentage, and adding 50 rounds it to the nearest piece: 50 of 5
        // owned is (250 + 50) / 100 = 3. At 0 the lower bound still gives 1. The arrow goes from 4
        // to 5 and from 5 back to 1. Both ways need sell_most_ to be at least 1.
        sell_quantity_ = slid ? std::clamp((evt.data * sell_most_ + 50) / 100, 1, sell_most_)
                              : sell_quantity_ % sell_most_ + 1;
        ShowSellQuantity(tag);
        return;
    }
    if (evt.type != UE_TOUCH_UP || evt.id != sell_popup::kOk) return;
    player_.coins += 20L * sell_quantity_;
    host_.SearchUI(tag, sell_popup::kClosing)->SetCustomEvent(IE_ACTION_START);
    FillStatusBar();
}

void StandInGame::OnTutorial(int tag, const UIEvent& evt) {
    using namespace g_tutorial;
    // A swipe has already turned the page, so only the dots follow. The arrows and dots below have
    // to turn the page themselves.
    if (evt.type == UE_SLIDE_MOVE_PAGE && evt.id == kSlide) ShowTutorialDot(evt.data);
    if (evt.type != UE_TOUCH_UP) return;
    Element* slide = host_.SearchUI(tag, kSlide);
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
    // Keeps the arrows from leaving the ends: the previous arrow on page 0 stays on 0.
    to = std::clamp(to, 0, kPages - 1);
    slide->SetCustomEvent(IE_SLIDE_INIT_PAGE, to);
    ShowTutorialDot(to);
}

// The panels of the registry.
void StandInGame::OnBaseMenu(int, const UIEvent& evt) {
    // Only brings the language name up to date when the options button is pressed; this handler
    // does not push the popup.
    if (evt.type == UE_TOUCH_UP && evt.id == g_basemenu::kOptions) ShowLanguage();
}

void StandInGame::OnStatusBar(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP) return;
    if (evt.id == g_basemenu_under::kBuyConch) {
        // The question is stored before the popup appears, because OnYesNo acts on whatever
        // pending_ holds.
        pending_ = {Pending::What::BuyConch, 1000, "conch"};
        ShowPopup("g_popup_yes_no", "Buy conch", "10 conch for 1,000 coins?");
    } else if (evt.id == g_basemenu_under::kEnergy) {
        const int popup = OpenPopup("g_popup_request_materials");
        host_.SearchUI(popup, g_popup_request_materials::kCost)->SetNumber(300);
        host_.PushPanel(popup, true);
    }
}

void StandInGame::OnObjectTopMenu(int, const UIEvent& evt) {
    using namespace g_object_topmenu;
    if (evt.type != UE_TOUCH_UP) return;
    switch (evt.id) {
    case kInfo: ShowDetail(); break;
    case kProduce:
    case kMachine:
        // Decides names, pictures and times on the strip, and later what the use button does, so
        // it is set before the push and before FillCards.
        command_mode_ = evt.id == kProduce ? VIEW_PRODUCE_COMMAND_INFO : VIEW_MACHINE_COMMAND_INFO;
        host_.PushPanel(TAG_COMMAND, true, command_mode_);
        FillCards(TAG_COMMAND, g_command::kCards, 0);
        host_.ChangeUIState(GS_VIEW_COMMAND, false, command_mode_);
        break;
    case kSpeedUp:
    case kSpeedUpNow:
        pending_ = {Pending::What::SpeedUp, 2, "speed up"};
        ShowPopup("g_popup_yes_no", "Speed up", "Finish now for 2 conch?");
        break;
    case kStore:
        ShowPopup("g_popup_ok", "Stored",
                  (Selected() ? Selected()->name : std::string("It")) + " went into the bag.");
        break;
    default: break;
    }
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
        // The ring is made visible first, and both its opening and its closing are initialised
        // before the opening starts, so a ring that was opened and closed earlier begins afresh.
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
    // Every button pressed rewrites the wish, so only a confirm that was the last press counts.
    // The popup's closing then ends at a later event, where the wish is used and cleared, so that
    // a later cancelled rebirth does not ask for materials.
    if (evt.type == UE_TOUCH_UP) revive_next_ = evt.id == g_seanimal_rebirth::kConfirm;
    if (evt.type == UE_ACTION_END && evt.id == care::kClosing && revive_next_) {
        revive_next_ = false;
        host_.PushPanel(OpenPopup("g_popup_revive_materials"), true);
    }
}

void StandInGame::OnCommand(int, const UIEvent& evt) {
    using namespace g_command;
    const bool card = (evt.id >= kFirstCard && evt.id < kFirstCard + kCards) ||
                      (evt.id >= kFirstInfo && evt.id < kFirstInfo + kCards);
    if (evt.type != UE_TOUCH_UP || !card) return;
    // Cards and their info buttons both count from a base, and the remainder is the card only if
    // both bases are multiples of 100 and there are fewer than 100 cards. It is stored before the
    // view changes, since the text and the drawing of the next panel read it.
    command_card_ = evt.id % 100;
    host_.ChangeUIState(GS_VIEW_COMMAND_INFO, true, command_mode_);
    FillCommandCard();
}

// The card's time goes into its two short texts, "h" and "m": the hours before the one, the minutes before
// the other. The "h" text shares the card button's id, so it is reached as the button's child.
void StandInGame::FillCommandCard() {
    using namespace g_command_info;
    // For card 5 the two texts read 2h and 15m.
    Element* card = host_.SearchUI(TAG_COMMAND_INFO, kCard);
    for (Element* c = card->first_child(); c; c = c->next_sibling())
        if (c->kind() == ElementKind::Text && c->id() == kCard)
            c->SetText(std::to_string(CardHours(command_card_)) + "h");
    host_.SearchUI(TAG_COMMAND_INFO, kCard + 1)->SetText(std::to_string(CardMinutes(command_card_)) + "m");
}

void StandInGame::OnCommandInfo(int, const UIEvent& evt) {
    using namespace g_command_info;
    // A training starts the machine scene and returns to the base view at once. Any other use pays
    // out at once and then raises the panel's own close event, as a tap on the card does. That
    // event comes back to this handler too, so kClose must differ from kUse and kCard, or it would
    // raise itself without end.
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
        // The tab is remembered because later taps on a card are read by it: food under tab 0,
        // medicine or coin fish food under the others.
        total_tab_ = evt.data;
        FillCards(TAG_TOTAL_COMMAND, kCards, total_tab_);
        return;
    }
    const bool card = (evt.id >= kFirstCard && evt.id < kFirstCard + kCards) ||
                      (evt.id >= kFirstUse && evt.id < kFirstUse + kCards);
    if (evt.type != UE_TOUCH_UP || !card) return;
    if (total_tab_ == 0) {
        // The food is only chosen here. The view changes to feeding, and the next touch on the
        // water drops it, in OnWorldTouch.
        food_kind_ = evt.id % 100;
        host_.ChangeUIState(GS_VIEW_PUT_FEED, true, ENTITY_FOOD);
    } else {
        ShowPopup("g_popup_ok", total_tab_ == 1 ? "Medicine" : "Coin fish", "Everyone feels better.");
    }
}

// The shop and the inventory: the pager and the tab strips pick what the item area lists; a goods slot buys
// in the shop and opens the top menu in the inventory, whose slots also sell.
void StandInGame::OnGoods(int tag, const UIEvent& evt) {
    const bool shop = tag == TAG_SHOP;
    // References to the fields of whichever panel sent the event, so the assignments below change
    // that panel's state and leave the other's alone.
    int& category = shop ? shop_category_ : inven_category_;
    int& tab = shop ? shop_tab_ : inven_tab_;
    if (evt.type == UE_SLIDE_MOVE_PAGE && evt.id == shop_frame::kPager) {
        // A new page starts at its first tab, since the old tab number belonged to another
        // category. A tab strip, in contrast, names its category through its own id, so both
        // values are set from one event.
        category = evt.data;
        tab = 0;
        FillGoods(tag);
    } else if (evt.type == UE_TABCONTROL_UP) {
        category = shop_frame::CategoryOfTabControl(evt.id);
        tab = evt.data;
        FillGoods(tag);
    } else if (evt.type == UE_TOUCH_UP && evt.id >= kGoodBase && evt.id < kGoodBase + kGoods) {
        const int k = evt.id - kGoodBase;
        // Reads the name back from the slot, so the question names exactly what the player sees.
        const std::string name = TextOf(tag, kGoodNameBase + k);
        if (shop) {
            // The limits keep the index inside the table for any event data; there are eight slots
            // but three goods in a tab, hence the bound of 2 for the slot.
            const Good& good = kShopGoods[std::clamp(category, 0, 5)][std::clamp(tab, 0, 3)][std::min(k, 2)];
            pending_ = {Pending::What::BuyGood, good.price, name};
            ShowPopup("g_popup_yes_no", "Buy " + name, "Buy it for " + Money(good.price) + " coins?");
        } else {
            inventory_selected_ = k;
            const int kind = kInvenKinds[std::clamp(category, 0, 4)];
            host_.PushPanel(TAG_INVENTORY_TOPMENU, true, kind);
            FillInventoryTopMenu(kind);
        }
    } else if (evt.type == UE_TOUCH_UP && !shop && evt.id >= kSellBase && evt.id < kSellBase + kGoods) {
        const std::string name = TextOf(tag, kGoodNameBase + evt.id - kSellBase);
        // A good sells for conch, the currency the sale popup's icon shows; materials for coins, by the
        // number sold.
        constexpr int kSellConch = 3;
        pending_ = {Pending::What::Sell, kSellConch, name};
        if (category == INVEN_TYPE_ITEM) {
            // As many as the slot holds ("x3"), one to begin with.
            sell_most_ = Owned(category, evt.id - kSellBase);
            sell_quantity_ = 1;
            // The body is left empty here and written by ShowSellQuantity, which needs the popup
            // to be open and both quantities to be set.
            ShowPopup("g_popup_sell_item_quantity", "Sell " + name, "");
            ShowSellQuantity(popup_tag("g_popup_sell_item_quantity"));
        } else {
            // Opens the popup early to put the price in; ShowPopup then finds the same tag and
            // does not open a second one.
            host_.SearchUI(OpenPopup("g_popup_sell_item"), g_popup_sell_item::kPrice)->SetNumber(kSellConch);
            ShowPopup("g_popup_sell_item", "Sell " + name,
                      "Sell it for " + std::to_string(kSellConch) + " conch?");
        }
    }
}

void StandInGame::OnOptions(int, const UIEvent& evt) {
    using namespace g_optionpopup;
    // The check box sends 0 for the state that counts as on.
    if (evt.type == UE_CHECK_UP && evt.id == kMusic) player_.music = evt.data == 0;
    if (evt.type == UE_CHECK_UP && evt.id == kEffects) player_.effects = evt.data == 0;
    if (evt.type != UE_TOUCH_UP) return;
    if (evt.id == kLanguageLeft || evt.id == kLanguageRight) {
        // Steps round in both directions. Going left adds kLanguages - 1 instead of taking one
        // away, so language 0 leads to the last one and the remainder never turns negative.
        player_.language = (player_.language + (evt.id == kLanguageRight ? 1 : kLanguages - 1)) % kLanguages;
        ShowLanguage();
    } else if (evt.id == kHelp) {
        ShowHelpTopic(0);
    } else if (evt.id == kReset) {
        host_.PushPanel(OpenPopup("g_popup_notice_state"), true);
    }
}

void StandInGame::OnHelp(int, const UIEvent& evt) {
    using namespace g_help;
    if (evt.type != UE_TOUCH_UP) return;
    if (evt.id >= kFirstTopicButton && evt.id < kFirstTopicButton + kTopics)
        ShowHelpTopic(evt.id - kFirstTopicButton);
    else if (evt.id >= kFirstOtherButton && evt.id < kFirstOtherButton + kTopics)
        ShowHelpTopic(evt.id - kFirstOtherButton);
}

// The slots of the neighbour list or of the search's results: the first `filled` show a person's name and
// level in the slot's own texts and one state icon; the others are hidden, faces and all.
void StandInGame::FillPeople(int tag, int slots, int filled, bool neighbours) {
    // Works through every slot and not only the filled ones, so people left from an earlier,
    // longer list disappear. The second face is hidden in all of them, which turns each slot back
    // to its front.
    for (int n = 0; n < slots; ++n) {
        bool used = n < filled;
        host_.SearchUI(tag, 1200 + n)->SetVisible(false);
        host_.SearchUI(tag, 1100 + n)->SetVisible(used);
        if (!used) continue;
        Element* area = host_.SearchUI(tag, 4100 + n);
        std::vector<Element*> texts = TextsUnder(area);
        // Neighbours take the names in order; found players start at the eighth name, so three
        // results take entries 7, 8 and 9.
        int person = neighbours ? n : (n + 7) % 16;
        if (texts.size() >= 2) {
            texts[0]->SetText(kPeople[person % 16]);
            // Neighbour 5 gets level 5 + 35 % 30 = 10; the found players get 3, 7 and 11.
            texts[1]->SetText("Lv. " + std::to_string(neighbours ? 5 + (n * 7) % 30 : 3 + n * 4));
        }
        // One state icon of the slot: the first (4200 + n, an id its user-render area shares on the other
        // face) is reached as the area's child.
        int icons = neighbours ? 4 : 2, shown = n % icons;
        for (int i = 0; i < icons; ++i) {
            Element* icon = i == 0 ? ChildWithId(area, ElementKind::Image, 4200 + n)
                                   : host_.SearchUI(tag, 4200 + 100 * i + n);
            if (icon) icon->SetVisible(i == shown);
        }
        if (neighbours) host_.SearchUI(tag, 4600 + n)->SetVisible(n % 3 == 0);
    }
}

void StandInGame::FillMail() {
    using namespace g_maillist;
    const char* messages[] = {"Thanks for the gift! Your castle looks great.", "Can you send me some kelp?",
                              "Visit my aquarium, I have a new pet.", "Happy holidays from the reef!",
                              "Your coin fish are the shiniest."};
    // Needs kMails to be no more than the five messages above. A row with fewer than three texts
    // is skipped, because sender, message and time are reached by position.
    for (int k = 0; k < kMails; ++k) {
        std::vector<Element*> texts = TextsUnder(host_.SearchUI(TAG_MAILLIST, kFirstMail + k));
        if (texts.size() < 3) continue;
        texts[0]->SetText(kPeople[k]);
        texts[1]->SetText(messages[k]);
        texts[2]->SetText("2026.12." + std::to_string(23 - k) + " 1" + std::to_string(k) + ":30");
    }
    // The board is chosen when the list opens.
    for (int j = 0; j < kTabs; ++j) {
        host_.SearchUI(TAG_MAILLIST, kFirstSelectedTab + j)->SetVisible(j == 0);
        host_.SearchUI(TAG_MAILLIST, kFirstOtherTab + j)->SetVisible(j != 0);
        host_.SearchUI(TAG_MAILLIST, kFirstInactiveTab + j)->SetVisible(false);
    }
}

void StandInGame::OnSocial(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP) return;
    switch (evt.id) {
    case g_social::kFind:
        // The search shows what the game found last: players to add.
        host_.SearchUI(TAG_SOCIAL_SEARCH, g_social::kFriends)->SetNumber(kNeighbours);
        // Shows three of the eighteen slots and hides the rest.
        FillPeople(TAG_SOCIAL_SEARCH, 18, kFound, false);
        break;
    case g_social::kDelete: ShowPopup("g_popup_ok", "Delete", "Choose a neighbour first."); break;
    case g_social::kInfo: ShowPopup("g_popup_ok", "Neighbour", "Level 12, 40 sea animals."); break;
    case g_social::kVisit: ShowPopup("g_popup_ok", "Visit", "Off to a neighbour's aquarium!"); break;
    default: break;
    }
}

void StandInGame::OnSocialSearch(int, const UIEvent& evt) {
    if (evt.type == UE_TOUCH_UP && (evt.id == g_social_search::kSearch || evt.id == g_social_search::kAdd))
        ShowPopup("g_popup_ok", "Search", "Three players found.");
}

void StandInGame::OnMailList(int tag, const UIEvent& evt) {
    using namespace g_maillist;
    if (evt.type != UE_TOUCH_UP) return;
    // Both kinds of tab button give the same number if their id ranges lie a multiple of 100
    // apart. The result means something only after the range test on the next line, which also
    // drops ids that fall between the two ranges.
    const int tab = (evt.id - kFirstSelectedTab) % 100;
    if (evt.id >= kFirstSelectedTab && evt.id < kFirstOtherTab + kTabs && tab < kTabs) {
        for (int j = 0; j < kTabs; ++j) {
            host_.SearchUI(tag, kFirstSelectedTab + j)->SetVisible(j == tab);
            host_.SearchUI(tag, kFirstOtherTab + j)->SetVisible(j != tab);
            host_.SearchUI(tag, kFirstInactiveTab + j)->SetVisible(false);
        }
    }
    if (evt.id == kWrite) ShowPopup("g_popup_ok", "Write", "Your message is on its way.");
    if (evt.id >= kFirstRemove && evt.id < kFirstRemove + kMails)
        host_.SearchUI(tag, kFirstMail + evt.id - kFirstRemove)->SetVisible(false);
}

void StandInGame::OnCollection(int tag, const UIEvent& evt) {
    using namespace g_collection;
    if (evt.type != UE_TOUCH_UP || evt.id < kFirstReward || evt.id >= kFirstReward + kEntries) return;
    const int k = evt.id - kFirstReward;
    // The reward goes away as it is taken, and the stamp has to be visible before its animation
    // starts. The coins are added before GainExp, whose refresh then shows them.
    host_.SearchUI(tag, evt.id)->SetVisible(false);
    Element* stamp = host_.SearchUI(tag, kFirstStamp + k);
    stamp->SetVisible(true);
    stamp->SetCustomEvent(IE_START_ANIMATION);
    player_.coins += 200;
    GainExp(10);
}

void StandInGame::OnWorldTouch(TouchPhase phase, Vec2 point) {
    // Only the release counts, so a press or a move on the water selects nothing. Views other than
    // the four below ignore the world altogether.
    if (phase != TouchPhase::Up) return;
    if (view_ != GS_VIEW_BASE && view_ != GS_VIEW_TOPMENU && view_ != GS_VIEW_FLOOR_MENU &&
        view_ != GS_VIEW_PUT_FEED)
        return;
    float zoom = host_.WorldZoom();
    Vec2 origin = host_.WorldOrigin();
    // Turns a screen point into a world point: at zoom 0.8 with the origin at 0, a touch at x 80
    // is at 100. The thing boxes below are in world units, so their sizes need no scaling.
    Vec2 w{point.x / zoom + origin.x, point.y / zoom + origin.y};
    int hit = -1;
    // Backwards, so that of two overlapping things the one drawn on top is hit. Food is passed
    // over and can never be selected.
    for (int i = static_cast<int>(things_.size()) - 1; i >= 0; --i) {
        const Thing& t = things_[i];
        if (t.prop == Thing::Prop::Food) continue;
        if (std::fabs(w.x - t.x) <= t.w / 2 && std::fabs(w.y - t.y) <= t.h / 2) {
            hit = i;
            break;
        }
    }
    if (view_ == GS_VIEW_PUT_FEED) {
        // While a scene runs, a touch drops nothing, as RunScene would refuse the new food and it
        // would stay in the water uneaten.
        if (scene_) return;
        Thing food;
        food.kind = ENTITY_FOOD, food.prop = Thing::Prop::Food, food.name = kFoodNames[0][food_kind_ % 4];
        food.x = food.tx = w.x, food.y = food.ty = w.y, food.w = 24, food.h = 24,
        food.colour = Colour(0x7cb518);
        // Adding may move all elements, so the scene gets indices taken after this line; the food
        // is the last element.
        things_.push_back(food);
        int animal = FindThing(ENTITY_SEANIMAL);
        RunScene("go_feed", animal, static_cast<int>(things_.size()) - 1);
        return;
    }
    if (view_ == GS_VIEW_FLOOR_MENU) {
        Thing* chosen = Selected();
        if (hit >= 0 &&
            (things_[hit].kind & (ENTITY_FLOOR_DECO | ENTITY_FLOOR_PRODUCER | ENTITY_FLOOR_MACHINE)))
            selected_ = hit;
        else if (chosen &&
                 (chosen->kind & (ENTITY_FLOOR_DECO | ENTITY_FLOOR_PRODUCER | ENTITY_FLOOR_MACHINE))) {
            // Position and destination move together, so the thing stays where it was put. The
            // height is capped at -120 to keep it on the sea floor: a touch at 50 places it at
            // -120, one at -200 leaves it at -200.
            chosen->x = chosen->tx = w.x;
            chosen->y = chosen->ty = std::min(w.y, -120.0f);
        }
        return;
    }
    // A touch on open water closes the top menu and does nothing in the base view.
    if (hit < 0) {
        if (view_ == GS_VIEW_TOPMENU) host_.ChangeUIState(GS_VIEW_BASE, true);
        return;
    }
    const Thing& t = things_[hit];
    switch (t.prop) {
    case Thing::Prop::Mailbox: host_.ChangeUIState(GS_VIEW_MAILLIST, true); return;
    case Thing::Prop::Signpost: host_.ChangeUIState(GS_VIEW_SOCIAL, true); return;
    case Thing::Prop::Bottle: {
        for (int k = 0; k < 7; ++k)
            host_.SearchUI(TAG_CROSS_BOTTLE_POPUP, 2000 + k)->SetVisible(k == bottle_message_ % 7);
        // Each opening shows the next of seven messages and starts over after the last.
        ++bottle_message_;
        host_.PushPanel(TAG_CROSS_BOTTLE_POPUP, true);
        return;
    }
    default: break;
    }
    // Set before the view changes, because that change calls ChangeListenerState, which fills the
    // top menu from the selected thing.
    selected_ = hit;
    // The ring command stands at the sea animal, in the world.
    host_.SearchUI(TAG_SEANIMAL_RINGCMD, 1000)->SetWorldPosition(t.x, t.y);
    host_.ChangeUIState(GS_VIEW_TOPMENU, true, t.kind);
}

// Advances the clock, moves the things and then carries the scene on. Arrivals are only noted
// inside the loop: resuming may end the scene, and SceneEnded removes the food from things_, which
// the loop is still walking.
void StandInGame::OnTick(float seconds) {
    clock_ += seconds;
    bool arrived = false;
    for (size_t i = 0; i < things_.size(); ++i) {
        Thing& t = things_[i];
        if (!t.moving) continue;
        float tx = t.tx, ty = t.ty;
        if (t.follow >= 0 && t.follow < static_cast<int>(things_.size()))
            tx = things_[t.follow].x, ty = things_[t.follow].y;
        float dx = tx - t.x, dy = ty - t.y, d = std::hypot(dx, dy), step = t.speed * seconds;
        // A thing that would reach or pass its goal in this step is set exactly on it. At speed
        // 200 and 0.1 seconds the step is 20: from 30 away it goes to 10, then lands. The test
        // against 0.5 also ends a move that is practically there and avoids dividing by a distance
        // of zero.
        if (d <= step || d < 0.5f) {
            t.x = tx, t.y = ty, t.moving = false, t.follow = -1;
            if (scene_ && static_cast<int>(i) == scene_->animal()) arrived = true;
        } else {
            t.x += dx / d * step;
            t.y += dy / d * step;
        }
    }
    // The view follows at 0.3 of the thing's position, so it leans towards the animal without
    // centring on it: x -240 gives an origin of -72.
    if (focus_ >= 0 && focus_ < static_cast<int>(things_.size()))
        host_.SetWorldView(things_[focus_].x * 0.3f, things_[focus_].y * 0.3f, host_.WorldZoom());
    // Each arrival resumes the scene up to its next wait. Only after that call has returned is it
    // checked whether the scene has ended.
    if (arrived && scene_) {
        scenes::resume(*scene_);
        if (scene_done_) SceneEnded();
    }
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void StandInGame::DrawWorld(Canvas& canvas, const UIHost& host) const {
    // Heights grow upwards from the middle of the screen, so -h / 2 is the bottom edge, where the
    // sand lies.
    float w = host.GetScreenWidth(), h = host.GetScreenHeight();
    // Water in three bands, lighter towards the surface, and a sandy floor.
    canvas.FillRect(Rect::Centered(0, 0, w, h), Colour(0x0b3d5c));
    canvas.FillRect({-w / 2, h / 6, w / 2, h / 2}, Colour(0x1f6f8b));
    canvas.FillRect({-w / 2, -h / 10, w / 2, h / 6}, Colour(0x145a75));
    canvas.FillRect({-w / 2, -h / 2, w / 2, -h / 2 + 150}, Colour(0xd9c38a));
    for (int i = 0; i < 6; ++i) {
        // Spreads six mounds evenly from 80 inside the left edge to 80 inside the right: at a
        // width of 960 they stand at -400, -240, -80, 80, 240 and 400.
        float x = -w / 2 + 80 + i * (w - 160) / 5;
        canvas.FillEllipse(Rect::Centered(x, -h / 2 + 150, 140, 26), Colour(0xcbb47a));
    }
    if (!game_opened_) return; // before the login the sea is empty
    float zoom = host.WorldZoom();
    DrawThings(canvas, zoom);
    // The bubble shows once its sea animal has arrived where it was going, and gives way to the marker of
    // a selection.
    const bool menus = view_ == GS_VIEW_TOPMENU || view_ == GS_VIEW_COMMAND || view_ == GS_VIEW_COMMAND_INFO;
    if (cheer_ >= 0 && cheer_ < static_cast<int>(things_.size()) && clock_ < cheer_until_ &&
        !things_[cheer_].moving && !(menus && cheer_ == selected_)) {
        const Thing& t = things_[cheer_];
        Vec2 s = ScreenOf(t);
        Vec2 at{s.x, s.y + t.h * zoom / 2 + 26};
        // An estimate from the number of bytes, which fits plain letters: the 15 of "Yum! +10
        // energy" give 147.5.
        float width = 8.5f * static_cast<float>(cheer_text_.size()) + 20;
        canvas.FillRect(Rect::Centered(at.x, at.y, width, 30), Colour(0xfffbea), 12);
        canvas.Text(at, cheer_text_, 15, Colour(0x2b2118));
    }
}

void StandInGame::DrawThings(Canvas& canvas, float zoom) const {
    // The object whose menus are open is the selected one.
    const bool menus = view_ == GS_VIEW_TOPMENU || view_ == GS_VIEW_COMMAND || view_ == GS_VIEW_COMMAND_INFO;
    // Stays null outside the menu views, so no glow is drawn although selected_ keeps its value.
    // The loop compares addresses and therefore has to go over references, not copies.
    const Thing* selected = menus && selected_ >= 0 && selected_ < static_cast<int>(things_.size())
                                ? &things_[selected_]
                                : nullptr;
    for (const Thing& t : things_) {
        Vec2 s = ScreenOf(t);
        // Drawing follows the order of things_, the order OnWorldTouch relies on when it looks for
        // the topmost thing.
        Rect r = Rect::Centered(s.x, s.y, t.w * zoom, t.h * zoom);
        bool round = t.kind == ENTITY_SEANIMAL || t.kind == ENTITY_COINFISH || t.kind == ENTITY_PET ||
                     t.prop == Thing::Prop::Food;
        // The selected object stands in a glow, with a marker over its name.
        if (&t == selected) {
            canvas.FillEllipse(Rect::Centered(s.x, s.y, t.w * zoom + 60 * zoom, t.h * zoom + 46 * zoom),
                               Rgba{255, 224, 102, 70});
            canvas.FillEllipse(Rect::Centered(s.x, s.y, t.w * zoom + 28 * zoom, t.h * zoom + 22 * zoom),
                               Rgba{255, 236, 150, 110});
            canvas.Text({s.x, s.y + t.h * zoom / 2 + 18 * zoom}, "\u25BC", 22 * zoom, Colour(0xffd23f));
        }
        if (round)
            canvas.FillEllipse(r, t.colour);
        else
            canvas.FillRect(r, t.colour, 8 * zoom);
        if (t.kind == ENTITY_SEANIMAL || t.kind == ENTITY_COINFISH) // an eye
            canvas.FillEllipse(
                Rect::Centered(s.x + t.w * zoom * 0.28f, s.y + t.h * zoom * 0.12f, 9 * zoom, 9 * zoom),
                Colour(0x101010));
        // The props that lead somewhere carry a picture of where.
        const char* sign = t.prop == Thing::Prop::Mailbox    ? "\U0001F4EC"
                           : t.prop == Thing::Prop::Signpost ? "\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1"
                           : t.prop == Thing::Prop::Bottle   ? "\U0001F37E"
                                                             : nullptr;
        if (sign) canvas.Text(s, sign, std::min(t.w, t.h) * 0.6f * zoom, Colour(0xffffff));
        if (t.prop != Thing::Prop::Food) {
            // The name on a dark tag, so that it reads on the water and on the sand alike.
            Vec2 at{s.x, s.y - t.h * zoom / 2 - 12};
            // The tag has a fixed text size at any zoom, so its width goes by the name alone:
            // "Castle" gives 54 + 12 = 66.
            float width = 9.0f * static_cast<float>(t.name.size()) + 12;
            canvas.FillRect(Rect::Centered(at.x, at.y, width, 20), Colour(0x0b2233, 170), 6);
            canvas.Text(at, t.name, 15, Colour(0xffffff));
        }
    }
}

void StandInGame::DrawUserArea(Canvas& canvas, const UIHost&, int tag, const Element& area,
                               const Rect& r) const {
    // The panel's tag and the area's id together choose what is drawn; an area that matches
    // nothing stays empty. Offsets in label count from the centre of the area.
    int id = area.id();
    Vec2 c{r.cx(), r.cy()};
    auto label = [&](float dx, float dy, const std::string& text, float size, uint32_t rgb) {
        canvas.Text({c.x + dx, c.y + dy}, text, size, Colour(rgb));
    };
    if (tag == TAG_BASEMENU_UNDER && id == 2000) {
        // The bar has icons but no numbers for coins and conch: the amounts go beside their icons.
        label(135, 0, Money(player_.coins), 16, 0xffe066);
        label(237, 0, std::to_string(player_.conch), 16, 0xffffff);
    } else if (tag == TAG_BASEMENU_UNDER_POPUP && id == 3000 && host_.SearchUI(tag, 1000)->visible()) {
        // The experience popup has no text of its own: the level and what the next one takes.
        label(0, 90, "Experience", 24, 0x302820);
        label(0, 40,
              "Level " + std::to_string(player_.level) + ":  " + std::to_string(player_.exp) + " / " +
                  std::to_string(player_.exp_next),
              20, 0x302820);
        label(0, 0,
              std::to_string(player_.exp_next - player_.exp) + " more to reach level " +
                  std::to_string(player_.level + 1),
              18, 0x5a4a3a);
    } else if (tag == TAG_INVENTORY_TOPMENU && id == 3000) {
        // The bar gives the coin, water and capacity icons no text: their figures go beside them, in the
        // cells 202 points apart.
        auto shown = [&](int group) { return host_.SearchUI(tag, group)->visible(); };
        // Draws the same pair of figures in the given cell, counted from the centre of the area.
        auto water_capacity = [&](float cell) {
            label(cell - 30, 0, "-2", 16, 0xffffff);
            label(cell + 50, 0, "+1", 16, 0xffffff);
        };
        if (shown(1001)) {
            label(20, 0, "+120 a day", 16, 0xffe066);
            water_capacity(202);
        }
        if (shown(1002) || shown(1003) || shown(1004)) water_capacity(202);
        if (shown(1005)) label(-20, 0, "+5", 16, 0xffffff);
    } else if ((tag == TAG_INVEN) && id == 7500) {
        label(0, 0, "Bag 14 / 50", 16, 0xffffff);
    } else if (tag == TAG_PUT_FEED && id == 3000) {
        canvas.FillEllipse(Rect::Centered(c.x, c.y, 34, 34), Colour(0x7cb518));
        label(0, -28, kFoodNames[0][food_kind_ % 4], 13, 0xffffff);
    } else if (tag == TAG_DETAIL_SEANIMAL && id == 3000) {
        // The area covers the whole popup: the animal in the empty left part, and the ability values at
        // the ends of the ability rows (40 points apart from y 142).
        const Thing* animal =
            selected_ >= 0 && selected_ < static_cast<int>(things_.size()) ? &things_[selected_] : nullptr;
        // Falls back to the first sea animal when the selection is something else. The constructor
        // adds two and only food is ever erased by SceneEnded, so the search finds one.
        if (!animal || animal->kind != ENTITY_SEANIMAL) animal = &things_[FindThing(ENTITY_SEANIMAL)];
        canvas.FillEllipse(Rect::Centered(c.x - 270, c.y + 30, 200, 116), animal->colour);
        canvas.FillEllipse(Rect::Centered(c.x - 215, c.y + 44, 16, 16), Colour(0x101010));
        label(-270, -48, animal->name, 20, 0x1d3557);
        const int values[] = {42, 37, 51, 28, 33};
        // The five rows lie at 142, 102, 62, 22 and -18.
        for (int i = 0; i < 5; ++i) label(428, 142 - 40.0f * i, std::to_string(values[i]), 17, 0x1d3557);
    } else if (tag == TAG_SEANIMAL_REBIRTH && id == 3000) {
        // Either side of the arrow (at -78): the sea animal as it is, and the fry it turns back into.
        const Thing* animal =
            selected_ >= 0 && selected_ < static_cast<int>(things_.size()) ? &things_[selected_] : nullptr;
        if (!animal || animal->kind != ENTITY_SEANIMAL) animal = &things_[FindThing(ENTITY_SEANIMAL)];
        canvas.FillEllipse(Rect::Centered(c.x - 130, c.y - 72, 84, 48), animal->colour);
        canvas.FillEllipse(Rect::Centered(c.x - 108, c.y - 66, 8, 8), Colour(0x101010));
        canvas.FillEllipse(Rect::Centered(c.x + 130, c.y - 76, 44, 26), animal->colour);
        canvas.FillEllipse(Rect::Centered(c.x + 141, c.y - 73, 5, 5), Colour(0x101010));
        label(-130, -108, animal->name, 15, 0x302820);
        label(130, -108, "Fry", 15, 0x302820);
    } else if (tag == TAG_COMMAND && id >= 4000 && id < 4000 + g_command::kCards) {
        // What a card takes, in the box below its name (its picture is an image of its own).
        label(0, -80, CardTime(id - 4000), 17, 0x2b2118);
    } else if (tag == TAG_COMMAND_INFO && id == 1000) {
        // Uses the same remainder of 8 as FillCards, so the name agrees with the card that was
        // tapped. Card 9 of a machine takes the second name and, below, frame 12 + 8 + 1 = 21, as
        // in BuildCardPictures.
        const char* name = command_mode_ == VIEW_MACHINE_COMMAND_INFO ? kMachineNames[command_card_ % 8]
                                                                      : kProduceNames[command_card_ % 8];
        label(0, 82, name, 20, 0x2b2118);
        // The same picture as the card on the strip.
        const int kind = command_mode_ == VIEW_MACHINE_COMMAND_INFO ? 1 : 0;
        canvas.Frame({c.x, c.y + 28}, "commands", 12 + 8 * kind + command_card_ % 8);
    } else if (tag == TAG_COLLECTION && id >= 4000 && id < 4040) {
        int k = id - 4000;
        // The set's name, its five pieces (the ones found in colour) and how far it is.
        static const char* sets[] = {"Reef fish", "Shells", "Corals", "Pearls", "Sea stars", "Old coins"};
        // The first six sets are complete, matching the rewards offered when the view opens. Later
        // ones have 0 to 4 pieces, for instance 8 % 5 = 3, and so never count as complete.
        int found = k < 6 ? 5 : k % 5;
        label(0, 45, std::string(sets[k % 6]) + " collection", 18, 0xffffff);
        for (int i = 0; i < 5; ++i)
            canvas.FillEllipse(Rect::Centered(c.x - 120 + 60.0f * i, c.y, 40, 40),
                               i < found ? Colour(PieceColour(k + i)) : Colour(0x3c5a78));
        label(0, -45, std::to_string(found) + " / 5 found" + (found == 5 ? ", complete" : ""), 16, 0xffd166);
    }
}

} // namespace reef::game
