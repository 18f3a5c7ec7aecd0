// The shop and the inventory (one frame, two sets of categories), the inventory top menu and the sell
// popups, driven through the host as a player and the game would drive them.
#include "app/recording_game.h"

// The fixture names the recording game without its namespace.
namespace reef::test {
using app::RecordingGame;
}

#include "tests/host_fixture.h"
#include "ui/g_inven.h"
#include "ui/g_shop.h"

#include <vector>

namespace reef::test {
namespace {

// What tells the two twins apart, for the tests that hold for both.
struct Twin {
    const char* name;
    int tag;
    int view;
    int other_view; // the view its switch buttons lead to
    int other_tag;
    std::vector<int> tab_counts; // per category value
    void (*move_category)(int, int);
    void (*closealltab)();
};

const Twin kShopTwin{"shop",    TAG_SHOP,           GS_VIEW_SHOP,         GS_VIEW_INVEN,
                     TAG_INVEN, {1, 4, 3, 3, 3, 4}, g_shop_move_category, g_shop_closealltab};
const Twin kInvenTwin{"inven",  TAG_INVEN,       GS_VIEW_INVEN,         GS_VIEW_SHOP,
                      TAG_SHOP, {1, 4, 3, 4, 2}, g_inven_move_category, g_inven_closealltab};

// ctest names a parameterised test after its parameter's printed form: a readable, stable one.
void PrintTo(const Twin& twin, std::ostream* os) {
    *os << twin.name;
}

int Base(int category) {
    return 10000 + 1000 * category;
}

class FrameTest : public HostFixture, public ::testing::WithParamInterface<Twin> {
  protected:
    const Twin& twin() const { return GetParam(); }
    int categories() const { return int(twin().tab_counts.size()); }

    void Enter() {
        host->ChangeUIState(GS_VIEW_BASE, true);
        host->ChangeUIState(twin().view, true);
        Sounds();
    }
    void Move(int category, int tab) {
        host->RunInContext(twin().tag, [&] { twin().move_category(category, tab); });
    }
    Element* At(int id) { return Find(twin().tag, id); }
    bool Shown(int id) { return host->IsShown(At(id)); }
    int PagerPage() { return host->SlidePage(At(1000)); }
    int TabOf(int category) { return At(Base(category) + 100)->as<TabData>()->selected; }
    // The one strip shown, or -1 when none is.
    int ShownStrip() {
        int shown = -1;
        for (int c = 0; c < categories(); ++c)
            if (Shown(Base(c))) {
                EXPECT_EQ(shown, -1) << "strips " << shown << " and " << c << " both shown";
                shown = c;
            }
        return shown;
    }
    // Expects category `c` with tab `t`: its strip alone, the tab selected in both the control and the
    // looks, and the pager on the category's page.
    void ExpectShowing(int c, int t) {
        EXPECT_EQ(ShownStrip(), c);
        EXPECT_EQ(PagerPage(), c);
        EXPECT_EQ(TabOf(c), t);
        for (int i = 0; i < twin().tab_counts[c]; ++i) {
            SCOPED_TRACE("tab " + std::to_string(i));
            EXPECT_EQ(At(Base(c) + 200 + i)->check_on(), i == t);
            EXPECT_EQ(Shown(Base(c) + 310 + i), i == t);
            EXPECT_EQ(Shown(Base(c) + 300 + i), i != t);
        }
    }
    // One swipe of the pager by one page, as a finger would: up for the next category, down for the last.
    void SwipePager(int pages) {
        auto p = host->TapPoint(At(1000));
        ASSERT_TRUE(p.has_value());
        Drag(p->x, p->y, p->x, p->y + 150.0f * pages, 300);
        Settle();
    }
    void SlideTo(int page) {
        while (PagerPage() != page) {
            int before = PagerPage();
            SwipePager(page > before ? 1 : -1);
            ASSERT_NE(PagerPage(), before) << "the pager did not move from page " << before;
        }
    }
};

TEST_P(FrameTest, PushShowsFirstCategoryAtFullSizeWhateverCameBefore) {
    Enter();
    ExpectShowing(0, 0);
    // Leave it on another category, tab and page, halfway through an opening the game started, then push
    // it again, once in place and once after the aquarium.
    for (int from_base : {0, 1}) {
        SCOPED_TRACE(from_base ? "after the aquarium" : "in place");
        Move(categories() - 1, 1);
        host->RunInContext(twin().tag, [&] { At(5000)->SetCustomEvent(IE_ACTION_START); });
        TickMs(100);
        ASSERT_LT(host->EffectiveScale(At(1000)), 0.99f);
        if (from_base) host->ChangeUIState(GS_VIEW_BASE, true);
        host->ChangeUIState(twin().view, true, ENTITY_FOOD);
        ExpectShowing(0, 0);
        EXPECT_EQ(At(5000)->action_state(), ActionState::Reset);
        EXPECT_EQ(At(5001)->action_state(), ActionState::Reset);
        EXPECT_FLOAT_EQ(host->EffectiveScale(At(1000)), 1.0f);
    }
    EXPECT_TRUE(Shown(100));
    EXPECT_EQ(Stack().back(), TAG_BASEMENU_UNDER);
    EXPECT_EQ(Stack()[Stack().size() - 2], twin().tag);
}

TEST_P(FrameTest, EveryTabOfEveryCategoryCanBeShown) {
    Enter();
    for (int c = 0; c < categories(); ++c) {
        for (int t = 0; t < twin().tab_counts[c]; ++t) {
            SCOPED_TRACE("category " + std::to_string(c) + " tab " + std::to_string(t));
            Move(c, t);
            ExpectShowing(c, t);
        }
        // No tab beyond the category's own: asking for one leaves the control where it was.
        Move(c, twin().tab_counts[c]);
        EXPECT_TRUE(At(Base(c) + 200 + twin().tab_counts[c])->is_null());
        EXPECT_EQ(TabOf(c), twin().tab_counts[c] - 1);
        EXPECT_EQ(ShownStrip(), c);
    }
}

TEST_P(FrameTest, SlidingThePagerShowsEachCategoryWithAll) {
    Enter();
    for (int p = 1; p < categories(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        SwipePager(1);
        ExpectShowing(p, 0);
    }
    for (int p = categories() - 2; p >= 0; --p) {
        SCOPED_TRACE("back to page " + std::to_string(p));
        SwipePager(-1);
        ExpectShowing(p, 0);
    }
}

TEST_P(FrameTest, TappedTabIsForgottenAfterSlidingAwayAndBack) {
    Enter();
    SlideTo(3);
    Tap(twin().tag, Base(3) + 202);
    EXPECT_EQ(TabOf(3), 2);
    EXPECT_EQ(ShownStrip(), 3);
    EXPECT_EQ(PagerPage(), 3);
    SlideTo(2);
    SlideTo(3);
    ExpectShowing(3, 0);
}

TEST_P(FrameTest, CategoriesOutsideTheRangeLeaveEveryStripHidden) {
    Enter();
    for (int c : {categories(), -1, 99}) {
        SCOPED_TRACE("category " + std::to_string(c));
        Move(1, 2);
        Move(c, 0);
        EXPECT_EQ(ShownStrip(), -1);
        EXPECT_GE(PagerPage(), 0);
        EXPECT_LT(PagerPage(), categories());
        EXPECT_TRUE(Shown(6000));
    }
    // The frame still works afterwards.
    SwipePager(-1);
    EXPECT_EQ(ShownStrip(), PagerPage());
}

TEST_P(FrameTest, CloseAllTabsMovesNeitherPagerNorTabs) {
    Enter();
    Move(2, 1);
    host->RunInContext(twin().tag, twin().closealltab);
    EXPECT_EQ(ShownStrip(), -1);
    EXPECT_EQ(PagerPage(), 2);
    EXPECT_EQ(TabOf(2), 1);
}

TEST_P(FrameTest, TouchOnATabChangesOnlyThatTabControl) {
    Enter();
    Move(1, 0);
    Tap(twin().tag, Base(1) + 203);
    EXPECT_EQ(TabOf(1), 3);
    EXPECT_EQ(ShownStrip(), 1);
    EXPECT_EQ(PagerPage(), 1);
    for (int c = 0; c < categories(); ++c)
        if (c != 1) {
            EXPECT_EQ(TabOf(c), 0) << "category " << c;
        }
    EXPECT_EQ(host->CurrentState(), twin().view);
    EXPECT_TRUE(Sounds().empty());
}

TEST_P(FrameTest, SwitchButtonsLeadToTheTwinOnItsFirstCategory) {
    for (int id : {200, 201, 202}) {
        SCOPED_TRACE("button " + std::to_string(id));
        Enter();
        Move(1, 3);
        Tap(twin().tag, id);
        EXPECT_EQ(host->CurrentState(), twin().other_view);
        EXPECT_EQ(Sounds(), std::vector<int>{SOUND__Y_BASE_BUTTON_01});
        EXPECT_FALSE(host->IsStacked(twin().tag));
        EXPECT_EQ(Stack(), (std::vector<int>{twin().other_tag, TAG_BASEMENU_UNDER}));
        Element* other_strip = Find(twin().other_tag, Base(0));
        EXPECT_TRUE(host->IsShown(other_strip));
        EXPECT_EQ(host->SlidePage(Find(twin().other_tag, 1000)), 0);
        EXPECT_EQ(Find(twin().other_tag, Base(0) + 100)->as<TabData>()->selected, 0);
    }
}

// The closing action starts in the same touch as the change to the aquarium; the host stops it when the
// panel leaves the stack, so its end never brings the panel back.
TEST_P(FrameTest, BackLandsOnTheAquariumAndStaysThere) {
    Enter();
    Tap(twin().tag, 100);
    EXPECT_EQ(Sounds(), std::vector<int>{SOUND__Y_BASE_BUTTON_02});
    EXPECT_EQ(host->CurrentState(), GS_VIEW_BASE);
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_GAME, TAG_BASEMENU, TAG_BASEMENU_UNDER}));
    size_t listened = game.listened.size();
    TickMs(1000); // well past the closing action's 0.3 s
    EXPECT_EQ(host->CurrentState(), GS_VIEW_BASE);
    EXPECT_FALSE(host->IsStacked(twin().tag));
    EXPECT_EQ(game.listened.size(), listened);
    EXPECT_FALSE(Dispatched(twin().tag, UE_ACTION_END, 5001));
    // Shown again without initialisation, the frame is whole, not left scaled out.
    host->ChangePreUIState(false);
    EXPECT_EQ(host->CurrentState(), twin().view);
    EXPECT_FLOAT_EQ(host->EffectiveScale(At(1000)), 1.0f);
}

// The game may play the actions itself: the opening's end stops the drawing beneath, the closing's end
// goes back to the previous view and draws it again.
TEST_P(FrameTest, ActionEndsStartedByTheGame) {
    host->ChangeUIState(twin().other_view, true);
    host->ChangeUIState(twin().view, true);
    host->RunInContext(twin().tag, [&] { At(5000)->SetCustomEvent(IE_ACTION_START); });
    EXPECT_EQ(host->FindPanel(twin().tag)->end_render, 0);
    Settle();
    EXPECT_EQ(host->FindPanel(twin().tag)->end_render, 1);
    host->RunInContext(twin().tag, [&] { At(5001)->SetCustomEvent(IE_ACTION_START); });
    TickMs(150);
    EXPECT_EQ(host->CurrentState(), twin().view);
    Settle();
    EXPECT_EQ(host->CurrentState(), twin().other_view);
    EXPECT_FALSE(game.listened.back().init);
    EXPECT_EQ(host->FindPanel(twin().tag)->end_render, 0);
}

// The frame leaves by its back button before its closing's end can clear its cover; on its next entry the
// aquarium beneath stays drawn through the opening, until the opening's own end covers it.
TEST_P(FrameTest, ACoverLastsOnlyForTheStayThatAppliedIt) {
    Enter();
    host->RunInContext(twin().tag, [&] { At(5000)->SetCustomEvent(IE_ACTION_START); });
    Settle();
    EXPECT_FALSE(host->WorldDrawn());
    Tap(twin().tag, 100);
    host->ChangeUIState(twin().view, true);
    EXPECT_EQ(host->FindPanel(twin().tag)->end_render, 1); // the value last applied
    EXPECT_TRUE(host->WorldDrawn());
    host->RunInContext(twin().tag, [&] { At(5000)->SetCustomEvent(IE_ACTION_START); });
    Settle();
    EXPECT_FALSE(host->WorldDrawn());
}

// On the usual phone and tablet screens every control lies whole on the screen, clear of the status bar.
TEST_P(FrameTest, ControlsLieOnScreenAtCommonSizes) {
    for (auto [w, h] : {std::pair{960.0f, 640.0f}, {1136.0f, 640.0f}, {1024.0f, 768.0f}}) {
        SCOPED_TRACE(std::to_string(int(w)) + " x " + std::to_string(int(h)));
        Reset(true, w, h);
        Enter();
        Move(1, 0);
        const Rect usable{-w / 2, -h / 2 + 66, w / 2, h / 2}; // above the status bar
        std::vector<int> ids = {100, 200, 201, 202, 1000, 501, twin().tag == TAG_SHOP ? 100001 : 7500};
        for (int i = 0; i < 4; ++i) ids.push_back(Base(1) + 200 + i);
        for (int id : ids) {
            Rect r = host->DrawnArea(At(id));
            if (id == 1000) r = host->HitArea(At(id));
            EXPECT_TRUE(r.x0 >= usable.x0 && r.x1 <= usable.x1 && r.y0 >= usable.y0 && r.y1 <= usable.y1)
                << "element " << id << " at " << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Twins, FrameTest, ::testing::Values(kShopTwin, kInvenTwin),
                         [](const auto& info) { return std::string(info.param.name); });

// The two panels' own categories: the moves that the game makes after a push.
TEST_F(HostFixture, GameMovesToAGivenCategoryAndTab) {
    host->ChangeUIState(GS_VIEW_SHOP, true);
    host->RunInContext(TAG_SHOP, [] { g_shop_move_category(SHOP_TYPE_MONEY, 2); });
    EXPECT_TRUE(host->IsShown(Find(TAG_SHOP, 15000)));
    EXPECT_EQ(host->SlidePage(Find(TAG_SHOP, 1000)), 5);
    EXPECT_TRUE(Find(TAG_SHOP, 15202)->check_on());
    EXPECT_TRUE(host->IsShown(Find(TAG_SHOP, 15312)));

    host->ChangeUIState(GS_VIEW_INVEN, true);
    host->RunInContext(TAG_INVEN, [] { g_inven_move_category(INVEN_TYPE_ITEM, 2); });
    EXPECT_TRUE(host->IsShown(Find(TAG_INVEN, 13000)));
    EXPECT_EQ(host->SlidePage(Find(TAG_INVEN, 1000)), 3);
    EXPECT_TRUE(Find(TAG_INVEN, 13202)->check_on());
    // Outside the routine's own panel nothing moves: the shop is untouched by an inventory move.
    EXPECT_TRUE(host->IsStacked(TAG_INVEN));
    EXPECT_EQ(host->SlidePage(Find(TAG_SHOP, 1000)), 5);
}

TEST_F(HostFixture, ShopAndInventoryDifferWhereTheirCategoriesDo) {
    // The shop has Currency and legends; the inventory has neither, but a bag indicator.
    EXPECT_FALSE(Find(TAG_SHOP, 15000)->is_null());
    EXPECT_TRUE(Find(TAG_INVEN, 15000)->is_null());
    EXPECT_FALSE(Find(TAG_SHOP, 100001)->is_null());
    EXPECT_TRUE(Find(TAG_INVEN, 100000)->is_null());
    EXPECT_EQ(Find(TAG_INVEN, 7500)->kind(), ElementKind::UserRender);
    EXPECT_TRUE(Find(TAG_SHOP, 7500)->is_null());
    // Special: Expansion and Package in the shop, Package alone in the inventory.
    EXPECT_EQ(Find(TAG_SHOP, 14100)->as<TabData>()->count, 3);
    EXPECT_EQ(Find(TAG_INVEN, 14100)->as<TabData>()->count, 2);
}

// --- Inventory top menu ----------------------------------------------------------------------------

class TopMenuTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        host->ChangeUIState(GS_VIEW_INVEN, true);
        Sounds(); // the title's music
    }
    void PushKind(Value kind) { host->PushPanel(TAG_INVENTORY_TOPMENU, true, kind); }
    std::vector<int> ShownGroups() {
        std::vector<int> shown;
        for (int id : {1000, 1001, 1002, 1003, 1004, 1005})
            if (host->IsShown(Find(TAG_INVENTORY_TOPMENU, id))) shown.push_back(id);
        return shown;
    }
};

TEST_F(TopMenuTest, EachKindShowsItsGroupAlone) {
    struct Case {
        Value kind;
        std::vector<int> groups;
    };
    const Case cases[] = {
        {ENTITY_COINFISH, {1001}},
        {ENTITY_FLOOR_DECO, {1002}},
        {ENTITY_FLOOR_PRODUCER, {1003}},
        {ENTITY_FLOOR_MACHINE, {1004}},
        {ENTITY_FOOD, {1000}},
        {ENTITY_DRUG, {1000}},
        {ENTITY_ITEM, {1000}},
        {ENTITY_BACK_TOP, {1005}},
        {ENTITY_BACK_BOTTOM, {1005}},
        {ENTITY_PET, {}},
        {ENTITY_SEANIMAL, {}},
        {ENTITY_COSTUME, {}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + (c.kind ? std::to_string(*c.kind) : std::string("none")));
        // Whatever was shown before: start from the background group with its days text hidden by the game.
        PushKind(ENTITY_BACK_TOP);
        Find(TAG_INVENTORY_TOPMENU, 1015)->SetVisible(false);
        PushKind(c.kind);
        EXPECT_EQ(ShownGroups(), c.groups);
        EXPECT_TRUE(host->IsShown(Find(TAG_INVENTORY_TOPMENU, 3000)));
        if (c.groups == std::vector<int>{1005}) {
            EXPECT_TRUE(host->IsShown(Find(TAG_INVENTORY_TOPMENU, 1015)));
        }
    }
}

TEST_F(TopMenuTest, SlidesDownIntoViewAndClosesOnTheTouch) {
    PushKind(ENTITY_COINFISH);
    EXPECT_EQ(Stack().back(), TAG_INVENTORY_TOPMENU);
    EXPECT_EQ(Find(TAG_INVENTORY_TOPMENU, 5000)->action_state(), ActionState::Running);
    Settle();
    Element* lifespan = Find(TAG_INVENTORY_TOPMENU, 1011);
    EXPECT_NEAR(host->ActionOffset(lifespan).y, -89, 0.5);
    // The bar lies along the top edge, on the screen.
    Rect drawn = host->DrawnArea(Find(TAG_INVENTORY_TOPMENU, 1001));
    EXPECT_LT(drawn.y0, host->GetScreenHeight() / 2);
    EXPECT_GT(drawn.y0, 0);
    EXPECT_TRUE(host->TapPoint(lifespan).has_value());

    TouchAt(0, 0);
    EXPECT_FALSE(host->IsStacked(TAG_INVENTORY_TOPMENU));
    EXPECT_TRUE(Sounds().empty());
    Settle();
    EXPECT_FALSE(host->IsStacked(TAG_INVENTORY_TOPMENU));
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_INVEN, TAG_BASEMENU_UNDER}));
    // Pushed again, it opens afresh.
    PushKind(ENTITY_FOOD);
    EXPECT_EQ(ShownGroups(), std::vector<int>{1000});
    EXPECT_EQ(Find(TAG_INVENTORY_TOPMENU, 5001)->action_state(), ActionState::Reset);
}

TEST_F(TopMenuTest, BeforeItsFirstPushTheBarWaitsAboveTheScreen) {
    host->PushPanel(TAG_INVENTORY_TOPMENU, false);
    Rect drawn = host->DrawnArea(Find(TAG_INVENTORY_TOPMENU, 1001));
    EXPECT_GE(drawn.y0, host->GetScreenHeight() / 2);
}

// --- Sell popups -----------------------------------------------------------------------------------

class SellPopupTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        Sounds(); // the title's music
    }
    // Opens the definition under a fresh host tag, with another copy under the tag before it, and pushes it.
    int OpenPopup(const char* name) {
        int decoy = host->NextHostTag();
        host->OpenUIPanel(name, decoy);
        int tag = host->NextHostTag();
        host->OpenUIPanel(name, tag);
        host->PushPanel(decoy, true);
        host->PushPanel(tag, true);
        decoy_ = decoy;
        return tag;
    }
    float Scale(int tag) { return host->EffectiveScale(Find(tag, 1000)); }
    int decoy_ = 0;
};

TEST_F(SellPopupTest, SellPopupClosesOnEitherAnswerAfterItsScaleOut) {
    for (int answer : {1000, 1001}) {
        SCOPED_TRACE("answer " + std::to_string(answer));
        int tag = OpenPopup("g_popup_sell_item");
        EXPECT_LT(Scale(tag), 0.2f);
        Settle();
        EXPECT_FLOAT_EQ(Scale(tag), 1.0f);
        Tap(tag, answer);
        TickMs(150);
        EXPECT_TRUE(host->IsStacked(tag));
        EXPECT_LT(Scale(tag), 1.0f);
        Settle();
        EXPECT_FALSE(host->IsStacked(tag));
        EXPECT_TRUE(host->IsStacked(decoy_));
        EXPECT_TRUE(Dispatched(tag, UE_TOUCH_UP, answer));
        EXPECT_TRUE(Sounds().empty());
        host->PopPanel(decoy_);
    }
}

TEST_F(SellPopupTest, SellPopupKeepsWhatTheGameWrote) {
    int tag = OpenPopup("g_popup_sell_item");
    Settle();
    Find(tag, 1008)->SetNumber(250);
    Find(tag, 1006)->SetVisible(false);
    EXPECT_FALSE(host->IsShown(Find(tag, 1008)));
    host->PopPanel(tag);
    host->PushPanel(tag, true);
    EXPECT_EQ(Find(tag, 1008)->as<NumberData>()->number, 250);
    EXPECT_EQ(Find(tag, 3000)->kind(), ElementKind::UserRender);
}

TEST_F(SellPopupTest, QuantityPopupIgnoresOkAndClosesOnCancel) {
    int tag = OpenPopup("g_popup_sell_item_quantity");
    Settle();
    Tap(tag, 1000);
    Settle();
    EXPECT_TRUE(host->IsStacked(tag));
    EXPECT_FLOAT_EQ(Scale(tag), 1.0f);
    EXPECT_TRUE(Dispatched(tag, UE_TOUCH_UP, 1000));

    Tap(tag, 1001);
    TickMs(150);
    EXPECT_TRUE(host->IsStacked(tag));
    Settle();
    EXPECT_FALSE(host->IsStacked(tag));
    EXPECT_TRUE(host->IsStacked(decoy_));
}

TEST_F(SellPopupTest, QuantityGaugeIsBackAtPageZeroOnEveryPush) {
    int tag = OpenPopup("g_popup_sell_item_quantity");
    Settle();
    Element* gauge = Find(tag, 3000);
    Element* slider = Find(tag, 3001);
    auto knob = host->TapPoint(Find(tag, 3002));
    ASSERT_TRUE(knob.has_value());
    EXPECT_EQ(host->SlidePage(gauge), 0);
    EXPECT_EQ(host->SlidePage(slider), 0);
    Drag(knob->x, knob->y, knob->x - 120, knob->y, 300);
    Settle();
    ASSERT_GT(host->SlidePage(slider), 0) << "the drag did not move the slider";
    ASSERT_LT(host->TapPoint(Find(tag, 3002))->x, knob->x - 100);

    host->PushPanel(tag, true);
    Settle();
    EXPECT_EQ(host->SlidePage(gauge), 0);
    EXPECT_EQ(host->SlidePage(slider), 0);
    auto again = host->TapPoint(Find(tag, 3002));
    ASSERT_TRUE(again.has_value());
    EXPECT_NEAR(again->x, knob->x, 0.5);
}

} // namespace
} // namespace reef::test
