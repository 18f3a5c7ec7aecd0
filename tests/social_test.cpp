// The neighbour list and search, the mail list, the collection and the cross bottle bubble, driven by taps
// and drags through the host.
#include "app/recording_game.h"

// The shared fixture names the recording game without its namespace.
namespace reef::test {
using app::RecordingGame;
}

#include "host_fixture.h"

#include <string>
#include <vector>

namespace reef::test {
namespace {

class SocialTest : public HostFixture {
  protected:
    // A fresh booted host, none of its events seen yet.
    void Fresh() {
        Reset();
        events_seen = 0;
    }
    Element* Slide(int tag) { return Find(tag, 1000); }
    int Page(int tag) { return host->SlidePage(Slide(tag)); }
    bool Shown(int tag, int id) { return host->IsShown(Find(tag, id)); }
    bool Touchable(int tag, int id) { return host->TapPoint(Find(tag, id)).has_value(); }
    Vec2 Centre(int tag, int id) {
        Rect r = host->DrawnArea(Find(tag, id));
        return {r.cx(), r.cy()};
    }

    // Flicks a paged slide one page on, right to left.
    void NextPage(int tag) {
        Vec2 at = Centre(tag, 1000);
        Drag(at.x + 200, at.y, at.x - 200, at.y, 150);
        Settle();
    }

    // The ids of the touch-ups handed to the game for panel `tag` since the last call.
    std::vector<int> TouchUps(int tag) {
        std::vector<int> ids;
        for (size_t i = events_seen; i < game.events.size(); ++i)
            if (game.events[i].tag == tag && game.events[i].evt.type == UE_TOUCH_UP)
                ids.push_back(game.events[i].evt.id);
        events_seen = game.events.size();
        return ids;
    }

    static void TextsUnder(const Element* e, std::vector<std::string>& out) {
        for (const Element* c = e->first_child(); c; c = c->next_sibling()) {
            if (const auto* t = c->as<TextData>()) out.push_back(t->text);
            TextsUnder(c, out);
        }
    }
    std::vector<std::string> Texts(int tag, int id) {
        std::vector<std::string> out;
        TextsUnder(Find(tag, id), out);
        return out;
    }

    size_t events_seen = 0;
};

const std::vector<int> kBaseStack = {TAG_GAME, TAG_BASEMENU, TAG_BASEMENU_UNDER};

// --- The full-screen views ---------------------------------------------------------------------------

struct FullScreen {
    int state;
    int tag;
    int back;
};
const FullScreen kFullScreens[] = {
    {GS_VIEW_SOCIAL, TAG_SOCIAL, 9000},
    {GS_VIEW_MAILLIST, TAG_MAILLIST, 9000},
    {GS_VIEW_COLLECTION, TAG_COLLECTION, 100},
};

TEST_F(SocialTest, FullScreenViewsCoverTheAquariumAndLeaveThroughTheBaseView) {
    for (const FullScreen& view : kFullScreens) {
        SCOPED_TRACE(view.tag);
        Fresh();
        // Entered from another view than the aquarium: Back still leads to the aquarium.
        host->ChangeUIState(GS_VIEW_SHOP, true);
        host->ChangeUIState(view.state, true);
        Settle();
        EXPECT_EQ(Stack(), (std::vector<int>{view.tag, TAG_BASEMENU_UNDER}));
        EXPECT_EQ(Find(view.tag, -1)->end_render(), 1);
        EXPECT_FALSE(host->WorldDrawn());
        EXPECT_TRUE(Shown(TAG_BASEMENU_UNDER, -1)); // the status bar lies above the view, so it is drawn

        Tap(view.tag, view.back);
        EXPECT_EQ(Find(view.tag, -1)->end_render(), 0);
        ASSERT_FALSE(game.listened.empty());
        EXPECT_EQ(game.listened.back().state, GS_VIEW_BASE);
        EXPECT_TRUE(game.listened.back().init);
        EXPECT_FALSE(game.listened.back().value.has_value());
        EXPECT_EQ(Stack(), kBaseStack);
        EXPECT_TRUE(host->WorldDrawn());
        EXPECT_TRUE(Sounds().empty());
    }
}

// --- Neighbour list ----------------------------------------------------------------------------------

TEST_F(SocialTest, NeighbourListOpensWithItsScaleActionAndPopsWhenItsClosingEnds) {
    host->ChangeUIState(GS_VIEW_SOCIAL, true);
    EXPECT_EQ(Find(TAG_SOCIAL, 5000)->action_state(), ActionState::Running);
    EXPECT_EQ(Find(TAG_SOCIAL, 5001)->action_state(), ActionState::Reset);
    EXPECT_NEAR(host->EffectiveScale(Find(TAG_SOCIAL, 9000)), 0.1f, 0.01f);
    Settle();
    EXPECT_NEAR(host->EffectiveScale(Find(TAG_SOCIAL, 9000)), 1.0f, 0.001f);

    // The panel never starts its closing itself; when it ends it takes the list off the stack.
    host->RaiseEvent(TAG_SOCIAL, {UE_ACTION_END, 5001, 0});
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_BASEMENU_UNDER}));
}

TEST_F(SocialTest, NeighbourListPagesThroughTwentyFourSlots) {
    host->ChangeUIState(GS_VIEW_SOCIAL, true);
    Settle();
    EXPECT_FALSE(Find(TAG_SOCIAL, 1100 + 23)->is_null());
    EXPECT_TRUE(Find(TAG_SOCIAL, 1100 + 24)->is_null());
    EXPECT_TRUE(Find(TAG_SOCIAL, 1200 + 24)->is_null());

    // Each page shows its eight slots in two columns of four; the others lie outside the view.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(Page(TAG_SOCIAL), page);
        for (int n = 0; n < 24; ++n) EXPECT_EQ(Touchable(TAG_SOCIAL, 1100 + n), n / 8 == page) << n;
        Vec2 first = Centre(TAG_SOCIAL, 1100 + 8 * page);
        EXPECT_NEAR(Centre(TAG_SOCIAL, 1100 + 8 * page + 1).x - first.x, 450, 0.5f); // column 1
        EXPECT_NEAR(first.y - Centre(TAG_SOCIAL, 1100 + 8 * page + 2).y, 100, 0.5f); // row 1
        EXPECT_NEAR(first.y - Centre(TAG_SOCIAL, 1100 + 8 * page + 6).y, 300, 0.5f); // row 3
        if (page < 2) NextPage(TAG_SOCIAL);
    }

    // Slot 8 comes to where slot 0 lay, and a tap there is slot 8's.
    Fresh();
    host->ChangeUIState(GS_VIEW_SOCIAL, true);
    Settle();
    auto slot0 = host->TapPoint(Find(TAG_SOCIAL, 1100));
    NextPage(TAG_SOCIAL);
    auto slot8 = host->TapPoint(Find(TAG_SOCIAL, 1108));
    ASSERT_TRUE(slot0 && slot8);
    EXPECT_NEAR(slot8->x, slot0->x, 0.5f);
    EXPECT_NEAR(slot8->y, slot0->y, 0.5f);
    TouchUps(TAG_SOCIAL);
    TouchAt(slot0->x, slot0->y);
    EXPECT_EQ(TouchUps(TAG_SOCIAL), std::vector<int>{1108});
}

TEST_F(SocialTest, NeighbourSlotsShowTheirDefaultsBeforeTheGameFillsThem) {
    host->ChangeUIState(GS_VIEW_SOCIAL, true);
    Settle();
    for (int n : {0, 9, 23}) {
        SCOPED_TRACE(n);
        if (n == 9) NextPage(TAG_SOCIAL);
        if (n == 23) NextPage(TAG_SOCIAL);
        EXPECT_TRUE(Shown(TAG_SOCIAL, 1100 + n));
        EXPECT_TRUE(Shown(TAG_SOCIAL, 1200 + n));
        // 4200 + n is first the user-render area of the first face, then the first state icon.
        EXPECT_EQ(Find(TAG_SOCIAL, 4200 + n)->kind(), ElementKind::UserRender);
        EXPECT_EQ(Find(TAG_SOCIAL, 4200 + n)->parent(), Find(TAG_SOCIAL, 1200 + n));
        std::vector<int> icons;
        for (const Element* c = Find(TAG_SOCIAL, 4100 + n)->first_child(); c; c = c->next_sibling())
            if (c->kind() == ElementKind::Image && host->IsShown(c)) icons.push_back(c->id());
        EXPECT_EQ(icons, (std::vector<int>{4200 + n, 4300 + n, 4400 + n, 4500 + n, 0, 4600 + n}));
        EXPECT_EQ(Texts(TAG_SOCIAL, 4100 + n).size(), 2u);
        EXPECT_EQ(Texts(TAG_SOCIAL, 4100 + n).back(), "Lv. ??");
    }
    const auto* count = Find(TAG_SOCIAL, 6000)->as<NumberData>();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->number, 123456);
    EXPECT_EQ(count->align, 1); // left
}

TEST_F(SocialTest, TheSecondFaceTakesTheTouchWhileItIsVisible) {
    host->ChangeUIState(GS_VIEW_SOCIAL, true);
    Settle();
    for (int n : {0, 7}) {
        SCOPED_TRACE(n);
        TouchUps(TAG_SOCIAL);
        Tap(TAG_SOCIAL, 1200 + n);
        EXPECT_EQ(TouchUps(TAG_SOCIAL), std::vector<int>{1100 + n});
        Find(TAG_SOCIAL, 1100 + n)->SetVisible(false);
        Tap(TAG_SOCIAL, 1200 + n);
        EXPECT_EQ(TouchUps(TAG_SOCIAL), std::vector<int>{1200 + n});
        // Delete, Info and Visit are the game's alone.
        for (int k = 1; k < 4; ++k) Tap(TAG_SOCIAL, 7100 + k);
        EXPECT_EQ(TouchUps(TAG_SOCIAL), (std::vector<int>{7101, 7102, 7103}));
        EXPECT_EQ(Stack(), (std::vector<int>{TAG_SOCIAL, TAG_BASEMENU_UNDER}));
    }
}

// --- Neighbour search --------------------------------------------------------------------------------

TEST_F(SocialTest, FindShowsTheSearchAsItWasLeftAndBackUncoversTheListUnchanged) {
    host->ChangeUIState(GS_VIEW_SOCIAL, true);
    Settle();
    NextPage(TAG_SOCIAL);

    Tap(TAG_SOCIAL, 7100);
    // Pushed without init: shown at once, and the status bar stays beneath it.
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_SOCIAL, TAG_BASEMENU_UNDER, TAG_SOCIAL_SEARCH}));
    EXPECT_FALSE(host->Busy());
    EXPECT_NEAR(host->EffectiveScale(Find(TAG_SOCIAL_SEARCH, 9000)), 1.0f, 0.001f);
    EXPECT_TRUE(Shown(TAG_SOCIAL_SEARCH, 1100));
    NextPage(TAG_SOCIAL_SEARCH);
    NextPage(TAG_SOCIAL_SEARCH);
    Find(TAG_SOCIAL_SEARCH, 4300 + 12)->SetVisible(false); // what the game left in a result

    Tap(TAG_SOCIAL_SEARCH, 9000);
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_SOCIAL, TAG_BASEMENU_UNDER}));
    EXPECT_EQ(Page(TAG_SOCIAL), 1);
    EXPECT_EQ(Find(TAG_SOCIAL, -1)->end_render(), 1);
    EXPECT_EQ(Find(TAG_SOCIAL, 5000)->action_state(), ActionState::Ended); // not opened again
    EXPECT_EQ(game.listened.size(), 1u);                                   // no view change

    Tap(TAG_SOCIAL, 7100);
    EXPECT_EQ(Page(TAG_SOCIAL_SEARCH), 2);
    EXPECT_FALSE(Find(TAG_SOCIAL_SEARCH, 4300 + 12)->visible());
    EXPECT_TRUE(Touchable(TAG_SOCIAL_SEARCH, 1100 + 12));
}

TEST_F(SocialTest, SearchPushedWithInitRaisesTheStatusBar) {
    host->ChangeUIState(GS_VIEW_SOCIAL, true);
    host->PushPanel(TAG_SOCIAL_SEARCH, true);
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_SOCIAL, TAG_SOCIAL_SEARCH, TAG_BASEMENU_UNDER}));
    // A view change takes the search off with the rest.
    host->ChangeUIState(GS_VIEW_BASE, true);
    EXPECT_EQ(Stack(), kBaseStack);
}

TEST_F(SocialTest, SearchHasEighteenResultSlotsOnThreePages) {
    host->ChangeUIState(GS_VIEW_SOCIAL, true);
    Settle();
    Tap(TAG_SOCIAL, 7100);
    EXPECT_FALSE(Find(TAG_SOCIAL_SEARCH, 1100 + 17)->is_null());
    EXPECT_TRUE(Find(TAG_SOCIAL_SEARCH, 1100 + 18)->is_null());
    EXPECT_TRUE(Find(TAG_SOCIAL_SEARCH, 4600)->is_null()); // no energy icon on a result

    auto slot0 = host->TapPoint(Find(TAG_SOCIAL_SEARCH, 1100));
    ASSERT_TRUE(slot0);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        for (int n = 0; n < 18; ++n) EXPECT_EQ(Touchable(TAG_SOCIAL_SEARCH, 1100 + n), n / 6 == page) << n;
        auto first = host->TapPoint(Find(TAG_SOCIAL_SEARCH, 1100 + 6 * page));
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->x, slot0->x, 0.5f);
        EXPECT_NEAR(first->y, slot0->y, 0.5f);
        EXPECT_NEAR(Centre(TAG_SOCIAL_SEARCH, 1100 + 6 * page).y -
                        Centre(TAG_SOCIAL_SEARCH, 1104 + 6 * page).y,
                    210, 0.5f); // row 2
        if (page < 2) NextPage(TAG_SOCIAL_SEARCH);
    }
    EXPECT_EQ(Find(TAG_SOCIAL_SEARCH, 4200 + 3)->kind(), ElementKind::UserRender);
    EXPECT_TRUE(Shown(TAG_SOCIAL_SEARCH, 4300 + 15));

    // The field, Search and Random search are the game's.
    TouchUps(TAG_SOCIAL_SEARCH);
    for (int id : {2000, 2100, 7100}) Tap(TAG_SOCIAL_SEARCH, id);
    EXPECT_EQ(TouchUps(TAG_SOCIAL_SEARCH), (std::vector<int>{2000, 2100, 7100}));
    EXPECT_EQ(Stack().back(), TAG_SOCIAL_SEARCH);
}

// --- Mail list ---------------------------------------------------------------------------------------

TEST_F(SocialTest, MailListScrollsItsFiveRowsInsideItsArea) {
    host->ChangeUIState(GS_VIEW_MAILLIST, true);
    EXPECT_TRUE(Find(TAG_MAILLIST, 4005)->is_null());
    for (int k = 1; k < 5; ++k)
        EXPECT_NEAR(Centre(TAG_MAILLIST, 4000 + k - 1).y - Centre(TAG_MAILLIST, 4000 + k).y, 131, 0.5f) << k;
    EXPECT_TRUE(Touchable(TAG_MAILLIST, 2000));
    EXPECT_FALSE(Touchable(TAG_MAILLIST, 2004)); // below the area until scrolled
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Texts(TAG_MAILLIST, 4000 + k).size(), 3u);

    // A drag that starts outside the 616 x 390 area, on the tabs' side, moves nothing.
    Vec2 area = Centre(TAG_MAILLIST, 1000);
    Rect view = host->HitArea(Slide(TAG_MAILLIST));
    EXPECT_NEAR(view.w(), 616, 0.5f);
    EXPECT_NEAR(view.h(), 390, 0.5f);
    float before = Slide(TAG_MAILLIST)->as<SlideData>()->offset;
    Drag(view.x0 - 20, view.y0 + 40, view.x0 - 20, view.y1 - 40);
    Settle();
    EXPECT_EQ(Slide(TAG_MAILLIST)->as<SlideData>()->offset, before);

    // Dragged up inside it, the list ends with the last row's bottom at the area's bottom.
    Drag(area.x, view.y0 + 20, area.x, view.y1 - 20, 400);
    Drag(area.x, view.y0 + 20, area.x, view.y1 - 20, 400);
    Settle();
    EXPECT_TRUE(Touchable(TAG_MAILLIST, 2004));
    EXPECT_FALSE(Touchable(TAG_MAILLIST, 2000));
    Rect last = host->DrawnArea(Find(TAG_MAILLIST, 4004)->parent());
    EXPECT_NEAR(last.y0, view.y0, 4);
    TouchUps(TAG_MAILLIST);
    Tap(TAG_MAILLIST, 2004);
    Tap(TAG_MAILLIST, 6100);
    EXPECT_EQ(TouchUps(TAG_MAILLIST), (std::vector<int>{2004, 6100}));
}

TEST_F(SocialTest, MailTabsShowEveryFaceAndTheTopmostVisibleFaceTakesTheTouch) {
    host->ChangeUIState(GS_VIEW_MAILLIST, true);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        for (int id : {7200 + k, 7100 + k, 7000 + k}) EXPECT_TRUE(Shown(TAG_MAILLIST, id)) << id;
        Vec2 at = Centre(TAG_MAILLIST, 7200 + k);
        TouchUps(TAG_MAILLIST);
        TouchAt(at.x, at.y);
        EXPECT_EQ(TouchUps(TAG_MAILLIST), std::vector<int>{7000 + k});
        Find(TAG_MAILLIST, 7000 + k)->SetVisible(false);
        TouchAt(at.x, at.y);
        EXPECT_EQ(TouchUps(TAG_MAILLIST), std::vector<int>{7100 + k});
        // The inactive face alone raises nothing, and the modal list keeps the touch from the world.
        Find(TAG_MAILLIST, 7100 + k)->SetVisible(false);
        size_t world = game.world.size();
        TouchAt(at.x, at.y);
        EXPECT_TRUE(TouchUps(TAG_MAILLIST).empty());
        EXPECT_EQ(game.world.size(), world);
        EXPECT_TRUE(Shown(TAG_MAILLIST, 7200 + k));
    }
    // Tabs lie 90 apart, one below the other.
    EXPECT_NEAR(Centre(TAG_MAILLIST, 7200).y - Centre(TAG_MAILLIST, 7201).y, 90, 0.5f);
    EXPECT_NEAR(Centre(TAG_MAILLIST, 7201).y - Centre(TAG_MAILLIST, 7202).y, 90, 0.5f);
}

// --- Collection --------------------------------------------------------------------------------------

TEST_F(SocialTest, CollectionScrollsFortyEntriesWithRewardsShownAndStampsHidden) {
    host->ChangeUIState(GS_VIEW_COLLECTION, true);
    EXPECT_TRUE(Find(TAG_COLLECTION, 4040)->is_null());
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Find(TAG_COLLECTION, 2200 + k)->visible());
        EXPECT_FALSE(Shown(TAG_COLLECTION, 2200 + k));
        EXPECT_TRUE(Find(TAG_COLLECTION, 2100 + k)->visible());
        if (k > 0) {
            EXPECT_NEAR(Centre(TAG_COLLECTION, 4000 + k - 1).y - Centre(TAG_COLLECTION, 4000 + k).y, 160,
                        0.5f);
        }
    }
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Touchable(TAG_COLLECTION, 2100 + k)) << k;
    EXPECT_FALSE(Touchable(TAG_COLLECTION, 2103));

    Rect view = host->HitArea(Slide(TAG_COLLECTION));
    for (int i = 0; i < 20 && !Touchable(TAG_COLLECTION, 2139); ++i) {
        Drag(0, view.y0 + 20, 0, view.y1 - 20, 300);
        Settle();
    }
    EXPECT_TRUE(Touchable(TAG_COLLECTION, 2139));
    EXPECT_FALSE(Touchable(TAG_COLLECTION, 2100));
    TouchUps(TAG_COLLECTION);
    Tap(TAG_COLLECTION, 2139);
    EXPECT_EQ(TouchUps(TAG_COLLECTION), std::vector<int>{2139});
    EXPECT_FALSE(Shown(TAG_COLLECTION, 2239)); // the panel never shows a stamp

    // Close is 100 alone: a 9000 raised in the panel changes nothing.
    host->RaiseEvent(TAG_COLLECTION, {UE_TOUCH_UP, 9000, 0});
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_COLLECTION, TAG_BASEMENU_UNDER}));
    EXPECT_EQ(Find(TAG_COLLECTION, -1)->end_render(), 1);
}

// --- Cross bottle bubble -----------------------------------------------------------------------------

TEST_F(SocialTest, BubbleClosesOnATouchAnywhereOutsideIt) {
    host->ChangeUIState(GS_VIEW_BASE, true);
    Rect bubble = host->DrawnArea(Find(TAG_CROSS_BOTTLE_POPUP, 1000));
    const Vec2 outside[] = {
        {-470, 310}, {470, -310}, {0, 0}, {bubble.x0 - 5, bubble.cy()}, {bubble.cx(), bubble.y0 - 5}};
    for (Vec2 p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        host->PushPanel(TAG_CROSS_BOTTLE_POPUP);
        size_t world = game.world.size();
        TouchAt(p.x, p.y);
        EXPECT_EQ(Stack(), kBaseStack);
        EXPECT_EQ(game.world.size(), world); // the close area took it
    }

    host->PushPanel(TAG_CROSS_BOTTLE_POPUP);
    const Element* image = Find(TAG_CROSS_BOTTLE_POPUP, 1000);
    Rect own = host->ScreenTransform(image).apply(host->LocalBounds(image));
    TouchAt(own.x0 + 5, own.y1 - 5);
    TouchAt(own.x0 + 5, own.y0 + 5);
    TouchAt(host->GetScreenWidth() / 2 - 5, own.cy());
    EXPECT_EQ(Stack().back(), TAG_CROSS_BOTTLE_POPUP);
}

TEST_F(SocialTest, BubblePushedAgainKeepsTheTextsTheGameLeftVisible) {
    host->ChangeUIState(GS_VIEW_BASE, true);
    host->PushPanel(TAG_CROSS_BOTTLE_POPUP);
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(Shown(TAG_CROSS_BOTTLE_POPUP, 2000 + k)) << k;
    for (int k = 0; k < 7; ++k) Find(TAG_CROSS_BOTTLE_POPUP, 2000 + k)->SetVisible(k == 4);
    TouchAt(-400, -200);
    EXPECT_FALSE(host->IsStacked(TAG_CROSS_BOTTLE_POPUP));

    host->PushPanel(TAG_CROSS_BOTTLE_POPUP, true);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Shown(TAG_CROSS_BOTTLE_POPUP, 2000 + k), k == 4) << k;
    EXPECT_EQ(Find(TAG_CROSS_BOTTLE_POPUP, 2004)->as<TextData>()->text, host->GetString(2017));
}

} // namespace
} // namespace reef::test
