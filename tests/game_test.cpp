// The stand-in game behind the host, and the tour that plays it.
#include "app/tour.h"
#include "game/stand_in_game.h"
#include "game/texts.h"
#include "host_fixture.h"
#include "render/layout_check.h"
#include "render/render.h"
#include "test_files.h"
#include "ui/g_command_info.h"
#include "ui/g_shop.h"
#include "ui/shop_frame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <regex>

namespace reef::test {
namespace {

class GameTest : public HostFixture {
  protected:
    void SetUp() override {
        Reset(false);
        demo = std::make_unique<game::StandInGame>(*host);
        host->SetGame(demo.get());
        OpenPanel_Title();
        OpenPanel_Game();
        host->ChangeUIState(GS_VIEW_BASE, true);
    }
    // Things in the water are not elements, so Tap() cannot aim at them; their screen point is
    // worked out anew for each touch.
    void TapThing(int index) {
        Vec2 p = demo->ScreenOf(demo->things()[index]);
        TouchAt(p.x, p.y);
    }
    std::unique_ptr<game::StandInGame> demo;
};

TEST_F(GameTest, ATouchOnAnObjectOpensItsTopMenuAndOnWaterGoesBack) {
    struct Case {
        int kind;
        bool ring;
    } cases[] = {{ENTITY_SEANIMAL, true}, {ENTITY_COINFISH, false}, {ENTITY_FLOOR_MACHINE, false}};
    // Each round ends in GS_VIEW_BASE, where the next one has to start. Only the sea animal also
    // brings up the ring panel.
    for (const Case& c : cases) {
        TapThing(demo->FindThing(c.kind));
        EXPECT_EQ(demo->view(), GS_VIEW_TOPMENU);
        EXPECT_EQ(host->CurrentValue(), c.kind);
        EXPECT_EQ(host->IsStacked(TAG_SEANIMAL_RINGCMD), c.ring);
        TouchAt(0, 250); // open water
        EXPECT_EQ(demo->view(), GS_VIEW_BASE);
    }
}

TEST_F(GameTest, APurchaseIsAskedAndOnlyOkPays) {
    host->ChangeUIState(GS_VIEW_SHOP, true);
    Settle();
    long coins = demo->player().coins;
    // Cancel comes first and the coins are compared once, after both answers: a Cancel that also
    // paid would leave 800 less instead of 400.
    for (int answer : {1001, 1000}) {
        Tap(TAG_SHOP, 60000);
        Settle();
        int popup = demo->popup_tag("g_popup_yes_no");
        ASSERT_NE(popup, 0);
        EXPECT_EQ(Stack().back(), popup);
        Tap(popup, answer);
        Settle();
        EXPECT_FALSE(host->IsStacked(popup));
    }
    EXPECT_EQ(demo->player().coins, coins - 400); // the first coin fish of the shop
}

// The quantity sold is the game's reading of the gauge's own events: dragged to its ends, by its knob or
// beside it, the gauge gives one and all that are owned, and OK pays for the last count.
TEST_F(GameTest, ASaleByQuantityCountsWhatTheGaugeIsDraggedTo) {
    host->ChangeUIState(GS_VIEW_INVEN, true);
    Settle();
    for (int page = 0; page < 3; ++page) {
        auto point = host->TapPoint(Find(TAG_INVEN, 500 + page));
        ASSERT_TRUE(point.has_value());
        Drag(point->x, point->y, point->x, point->y + 150, 288);
        Settle();
    }
    Tap(TAG_INVEN, 13201); // the items
    Tap(TAG_INVEN, 63000); // sell the first
    Settle();
    const int popup = demo->popup_tag("g_popup_sell_item_quantity");
    ASSERT_NE(popup, 0);
    ASSERT_EQ(Stack().back(), popup);
    const Rect gauge = host->HitArea(Find(popup, 3000));
    auto knob = host->TapPoint(Find(popup, 3002));
    ASSERT_TRUE(knob.has_value());
    Drag(knob->x, knob->y, gauge.x0 - 50, knob->y); // past the left end
    EXPECT_EQ(host->SearchUI(popup, 1005)->as<TextData>()->text.rfind("Sell 1 of ", 0), 0u);
    Drag(gauge.x0 + 10, gauge.cy(), gauge.x1 + 50, gauge.cy()); // from the gauge's left end, past its right
    const std::string all = host->SearchUI(popup, 1005)->as<TextData>()->text;
    const int most = std::stoi(all.substr(all.find(" of ") + 4));
    EXPECT_EQ(all.rfind("Sell " + std::to_string(most) + " of ", 0), 0u) << all;
    const long coins = demo->player().coins;
    Tap(popup, 1000);
    Settle();
    EXPECT_EQ(demo->player().coins, coins + 20L * most);
    EXPECT_FALSE(host->IsStacked(popup));
}

TEST_F(GameTest, FoodPlacedInTheWaterDrawsTheSeaAnimalToIt) {
    host->ChangeUIState(GS_VIEW_PUT_FEED, true, ENTITY_FOOD);
    int animal = demo->FindThing(ENTITY_SEANIMAL);
    TouchAt(-60, -60);
    EXPECT_TRUE(demo->SceneRunning());
    for (int i = 0; i < 600 && demo->SceneRunning(); ++i) host->Tick(0.016f);
    EXPECT_FALSE(demo->SceneRunning());
    // The pellet sank while the sea animal swam to it, and was eaten where they met.
    const game::Thing& swimmer = demo->things()[animal];
    EXPECT_NEAR(swimmer.x, -60, 1);
    EXPECT_LT(swimmer.y, -61);
    EXPECT_GE(swimmer.y, game::kSandTop - 16);
    EXPECT_EQ(demo->FindThing(ENTITY_FOOD, game::Thing::Prop::Food), -1);
    EXPECT_EQ(demo->view(), GS_VIEW_BASE); // eaten: back to the aquarium
}

// A command card's time, "2h 15m" and the rest, ends on its texts' places: inside the card, clear of its rim,
// the hours clear of the minutes.
TEST_F(GameTest, ACommandCardsTimeStaysInsideTheCard) {
    for (int card = 0; card < 4; ++card) {
        SCOPED_TRACE(card);
        host->ChangeUIState(GS_VIEW_BASE, true);
        Settle();
        TapThing(demo->FindThing(ENTITY_FLOOR_PRODUCER));
        Settle();
        Tap(TAG_OBJECT_TOPMENU, 1002);
        Settle();
        Tap(TAG_COMMAND, 2000 + card);
        Settle();
        ASSERT_TRUE(host->IsStacked(TAG_COMMAND_INFO));
        render::DrawTrace trace;
        render::Renderer renderer;
        render::Image image;
        renderer.SetTrace(&trace);
        renderer.Render(*host, demo.get(), image);
        const Element* face = Find(TAG_COMMAND_INFO, g_command_info::kCard)->first_child(); // its picture
        const Element* minutes = Find(TAG_COMMAND_INFO, g_command_info::kMinutes);
        Rect drawn, hours, mins;
        for (const render::DrawnArea& a : trace.areas)
            if (a.element == face) drawn = a.area;
        for (const render::DrawnText& t : trace.texts) {
            if (t.element == minutes) mins = t.Ink();
            if (t.element && t.element != minutes && t.element->parent() == minutes->parent() &&
                t.element->id() == g_command_info::kCard)
                hours = t.Ink();
        }
        ASSERT_FALSE(drawn.empty() || hours.empty() || mins.empty());
        EXPECT_LE(mins.x1, drawn.x1 - 12) << "the minutes run onto the card's rim";
        EXPECT_GE(mins.x0 - hours.x1, 4) << "the hours run into the minutes";
        EXPECT_GE(hours.x0, drawn.x0 + 12);
    }
}

// A good bought puts what it is into the tank: a creature in the water, an object on the sand, a water or a
// sand in place of the tank's own.
TEST_F(GameTest, AGoodBoughtFurnishesTheTank) {
    struct Case {
        int category, tab, slot;
        const char* good;
        int species, kind, water, sand;
    } cases[] = {
        {SHOP_TYPE_COINFISH, 0, 2, "Angelfish", game::species::kAngelfish, ENTITY_COINFISH, 0, 0},
        {SHOP_TYPE_OBJECT, 1, 2, "Treasure chest", game::species::kTreasureChest, ENTITY_FLOOR_DECO, 0, 0},
        // The sand is full by now: these stand in front of the tank's own row.
        {SHOP_TYPE_OBJECT, 1, 0, "Castle", game::species::kCastle, ENTITY_FLOOR_DECO, 0, 0},
        {SHOP_TYPE_OBJECT, 1, 1, "Coral arch", game::species::kCoralArch, ENTITY_FLOOR_DECO, 0, 0},
        {SHOP_TYPE_BACK, 1, 1, "Lagoon", -1, 0, 2, 0},
        {SHOP_TYPE_BACK, 2, 1, "Pebbles", -1, 0, 2, 2},
    };
    host->ChangeUIState(GS_VIEW_SHOP, true);
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good);
        const size_t before = demo->things().size();
        // The strip's tab control tells the game which goods the item area lists.
        demo->OnPanelEvent(TAG_SHOP, {UE_TABCONTROL_UP, shop_frame::StripBase(c.category) + 100, c.tab});
        ASSERT_EQ(host->SearchUI(TAG_SHOP, 61000 + c.slot)->as<TextData>()->text, c.good);
        Tap(TAG_SHOP, 60000 + c.slot);
        Settle();
        // Its OK, told to the game as the popup tells it (a level reached on the way opens a popup over it).
        const int popup = demo->popup_tag("g_popup_yes_no");
        demo->OnPanelEvent(popup, {UE_TOUCH_UP, 1000, 0});
        host->PopPanel(popup);
        if (int level = demo->popup_tag("g_levelup"); level && host->IsStacked(level)) host->PopPanel(level);
        EXPECT_EQ(demo->things().size(), before + (c.kind ? 1 : 0));
        if (c.kind) {
            const game::Thing& t = demo->things().back();
            EXPECT_EQ(t.kind, c.kind);
            EXPECT_EQ(t.species, c.species);
            EXPECT_EQ(game::Say(*host, t.name), c.good);
            if (c.kind == ENTITY_FLOOR_DECO) {
                EXPECT_LT(t.y - t.h / 2, game::kSandTop); // it stands on the sand
            }
        }
        EXPECT_EQ(demo->water(), c.water);
        EXPECT_EQ(demo->sand(), c.sand);
    }
    // Whatever stands on the sand stands apart: no two objects whose feet share a row overlap.
    const std::vector<game::Thing>& things = demo->things();
    for (size_t a = 0; a < things.size(); ++a)
        for (size_t b = a + 1; b < things.size(); ++b) {
            const game::Thing &ta = things[a], &tb = things[b];
            const bool standing = ta.y - ta.h / 2 < game::kSandTop && tb.y - tb.h / 2 < game::kSandTop;
            if (!standing || ((ta.kind | tb.kind) & (ENTITY_SEANIMAL | ENTITY_COINFISH | ENTITY_PET)) ||
                std::fabs((ta.y - ta.h / 2) - (tb.y - tb.h / 2)) >= 25)
                continue;
            EXPECT_GE(std::fabs(ta.x - tb.x), (ta.w + tb.w) / 2) << a << " and " << b << " overlap";
        }
}

// Touches find a thing by its picture's outline: its box's corners beside a fish's head, or between the
// castle's towers, are water.
TEST(Species, TouchesFollowTheOutline) {
    const game::Species& fish = game::kSpecies[game::species::kClownfish];
    const game::Species& castle = game::kSpecies[game::species::kCastle];
    struct Case {
        const game::Species* species;
        bool facing_left;
        Vec2 at; // shares of the box from its centre
        bool covered;
    } cases[] = {
        {&fish, false, {0, 0}, true},          {&fish, false, {0.45f, 0.4f}, false}, // beside the head
        {&fish, false, {-0.48f, 0.3f}, true},  {&fish, true, {-0.48f, 0.3f}, false}, // the tail turns
        {&fish, true, {0.48f, 0.3f}, true},    {&castle, false, {0, 0}, true},
        {&castle, false, {-0.3f, 0.3f}, true}, {&castle, false, {-0.18f, 0.3f}, false}, // between towers
        {&castle, false, {0, 0.55f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::Covers(*c.species, c.facing_left, {c.at.x * c.species->w, c.at.y * c.species->h}),
                  c.covered)
            << (c.species == &fish ? "clownfish" : "castle") << " at " << c.at.x << "," << c.at.y
            << (c.facing_left ? " facing left" : "");
}

// From GS_VIEW_BASE the same touch opens the top menu, so here it is the view that makes the
// difference.
TEST_F(GameTest, WorldTouchesOutsideTheAquariumViewsAreIgnored) {
    host->ChangeUIState(GS_VIEW_COLLECTION, true);
    TapThing(demo->FindThing(ENTITY_SEANIMAL));
    EXPECT_EQ(demo->view(), GS_VIEW_COLLECTION);
}

TEST(Tour, EveryStepReachesItsScreenAndEveryScreenReadsRight) {
    render::Renderer renderer; // every screen drawn, so that the layout check runs on it
    app::TourResult result = app::RunTour("", false, {}, false, &renderer);
    EXPECT_EQ(result.status, 0) << result.error;
    // With no shots the loop below would pass without checking anything.
    EXPECT_GT(result.shots.size(), 40u);
    for (const app::TourShot& shot : result.shots) {
        EXPECT_TRUE(shot.problem.empty()) << shot.name << ": " << shot.problem;
        for (const std::string& finding : shot.findings) ADD_FAILURE() << shot.name << ": " << finding;
    }
    EXPECT_EQ(result.findings, 0u);
    // Every look the catalogue can give a frame is seen somewhere, and every frame drawn has one.
    for (int r = 1; r < kRoleCount; ++r)
        EXPECT_TRUE(result.roles & (1u << r)) << "no frame of role " << RoleName(Role(r)) << " in the tour";
    // Bit r stands for role r, so role 3 is 8 and bit 0 marks a frame that has none.
    EXPECT_FALSE(result.roles & 1u) << "a frame without a role is drawn in the tour";
}

// Every id the game looks up comes from its panel's header: the game passes SearchUI no bare number but -1
// (the panel's root), however the call is laid out over lines.
TEST(GameSources, LookUpNoBareIds) {
    const std::filesystem::path game = std::filesystem::path(REEFUI_TEST_DIR).parent_path() / "game";
    // The id argument's first token: a name, an expression beginning with one, or a bare number.
    const std::regex call(R"(SearchUI\(\s*[^,;]*,\s*([^\s,;)]+))");
    std::string bare;
    int calls = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game)) {
        const std::string text = tests::ReadFile(entry.path());
        for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m, ++calls)
            if (const std::string id = (*m)[1];
                (std::isdigit(static_cast<unsigned char>(id[0])) || id[0] == '-') && id != "-1")
                bare += entry.path().filename().string() + ": " + m->str() + "\n";
    }
    EXPECT_GT(calls, 0) << "no SearchUI call found under " << game;
    EXPECT_EQ(bare, "");
}

} // namespace
} // namespace reef::test
