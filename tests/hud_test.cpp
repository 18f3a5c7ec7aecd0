// The title screens and the aquarium HUD, driven as a player would: taps where elements lie, the clock, then
// what the player sees, hears and what the game is told.
#include "app/recording_game.h"

// The fixture names the recording game without its namespace.
namespace reef::test {
using app::RecordingGame;
}

#include "tests/host_fixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace reef::test {
namespace {

// Records, in one list, the views the game is told and the sounds it plays, so their order shows.
class OrderedGame : public app::RecordingGame {
  public:
    // The entry goes into the log before the call is forwarded, so it precedes whatever the base
    // class does with the call. Forwarding keeps the base class's own records filled, which lets a
    // test read both log and listened from one object.
    void ChangeListenerState(int state, bool init, Value value) override {
        log.push_back("state " + std::to_string(state));
        RecordingGame::ChangeListenerState(state, init, value);
    }
    void PlaySound(int cue) override {
        log.push_back("sound " + std::to_string(cue));
        RecordingGame::PlaySound(cue);
    }
    // Holds entries in call order until a test clears it. The text must match what StateEntry and
    // SoundEntry build, because tests find entries by comparing whole strings.
    std::vector<std::string> log;
};

// Builds the same text that ChangeListenerState logs, so state 7 gives "state 7". Change the two
// together, or searches in the log will find nothing.
std::string StateEntry(int state) {
    return "state " + std::to_string(state);
}
std::string SoundEntry(int cue) {
    return "sound " + std::to_string(cue);
}

// The helpers address an element by its panel's tag and its event id. Taps go through the screen
// and so need a reachable element, while Raise hands an event straight to the panel. Sounds()
// empties its list as it returns it, so a bare call discards what the setup played and the next
// check sees new sounds only.
class HudTest : public HostFixture {
  protected:
    bool Shown(int tag, int id) { return host->IsShown(Find(tag, id)); }
    // Asks for a point where a tap would land, which is stricter than being shown: a button that
    // has slid off the screen has none.
    bool Touchable(int tag, int id) { return host->TapPoint(Find(tag, id)).has_value(); }
    Vec2 Offset(int tag, int id) { return host->ActionOffset(Find(tag, id)); }
    // Skips the hit test, so an event can carry an id that lies off the screen or that no element
    // of the panel has.
    void Raise(int tag, int type, int id) { host->RaiseEvent(tag, UIEvent{type, id, 0}); }
    // Needs at least one recorded view change, since back() on an empty vector is undefined. The
    // reference is also stale once another change is recorded, so read it anew after each step.
    const app::RecordingGame::Listened& LastListened() { return game.listened.back(); }
    // An element that carries no image data counts as not playing, so a wrong id fails the
    // expectation instead of dereferencing null.
    bool AnimationPlaying(int tag, int id) {
        const ImageData* data = Find(tag, id)->as<ImageData>();
        return data != nullptr && data->playing;
    }
    // Seconds one play of an animation sheet lasts.
    float PlaySeconds(const char* sheet) {
        // An unknown sheet or one without a frame rate gives 0, which also avoids dividing by
        // zero. A sheet of 30 frames at 15 per second gives 2 seconds.
        const SheetInfo* info = host->Sheets().Find(sheet);
        return info != nullptr && info->fps > 0 ? info->frames / info->fps : 0;
    }
    // Settle comes first so that the opening movements are over, then Sounds drops what was played
    // on the way. Without the second step a later exact comparison of sounds would include the
    // setup's.
    void EnterBase() {
        host->ChangeUIState(GS_VIEW_BASE, true);
        Settle();
        Sounds();
    }
    // Needs the aquarium view with the menu shut, because it taps the open arrow 2000, which is
    // hidden while the menu is open. It returns after the slide has ended and with the sound list
    // empty.
    void OpenMenu() {
        Tap(TAG_BASEMENU, 2000);
        Settle();
        Sounds();
    }
    // The menu bar is shut: the open arrow alone shows, the bar sits in the corner, the buttons are off the
    // screen.
    void ExpectMenuShut() {
        EXPECT_TRUE(Shown(TAG_BASEMENU, 2000));
        EXPECT_FALSE(Shown(TAG_BASEMENU, 2001));
        EXPECT_FALSE(Shown(TAG_BASEMENU, 9000));
        // An offset of 0 means that the slide is fully undone. The half unit of tolerance allows
        // for rounding, not for a bar still on its way.
        EXPECT_NEAR(Offset(TAG_BASEMENU, 2000).x, 0, 0.5);
        EXPECT_FALSE(Touchable(TAG_BASEMENU, 3000));
    }
};

// --- Logo, title, login, debug panel -----------------------------------------------------------------------

TEST_F(HudTest, LogoPlaysItsAnimationsInTurnAndStaysAfterTheLast) {
    // Starts with no panel on the stack. The last check needs this, as it expects the logo to be
    // the only one there.
    Reset(false);
    int tag = host->NextHostTag();
    host->OpenUIPanel("g_logo", tag);
    host->PushPanel(tag, true);
    ASSERT_TRUE(AnimationPlaying(tag, 1000));
    EXPECT_FALSE(AnimationPlaying(tag, 1001));
    EXPECT_FALSE(AnimationPlaying(tag, 1002));

    struct Step {
        const char* sheet;
        int playing_after; // the animation that plays once this sheet's play has ended, 0: none
    };
    for (Step step : {Step{"ci_brixola", 1001}, Step{"ci_fendu", 1002}, Step{"ci_wispo", 0}}) {
        SCOPED_TRACE(step.sheet);
        ASSERT_GT(PlaySeconds(step.sheet), 0);
        // Ticks 50 ms past the end of the play, so the end event and the start of the next
        // animation fall inside this step. A sheet of 1.2 seconds is given 1250 ms.
        TickMs(int(PlaySeconds(step.sheet) * 1000) + 50);
        for (int id : {1000, 1001, 1002})
            EXPECT_EQ(AnimationPlaying(tag, id), id == step.playing_after) << id;
    }
    // The end of the last animation is reported as an event, yet the panel does not close itself
    // on it: it is still the whole stack afterwards.
    EXPECT_TRUE(Dispatched(tag, UE_END_ANIMATION, 1002));
    EXPECT_EQ(Stack(), std::vector<int>{tag});
    EXPECT_FALSE(host->Busy());
}

TEST_F(HudTest, TitleShowsTheLetteringOfItsLanguageAndStartsTheMusic) {
    struct Case {
        int language;
        const char* sheet; // nullptr: no title image
        float x;
    };
    const Case cases[] = {
        {0, "login_title_kor", -160},
        {1, "login_title_eng", -160},
        {2, "login_title_jpn", -125},
        {3, "login_title_chn_bun", -110},
        {4, "login_title_chn_gan", -110},
        {5, nullptr, 0},
        {-1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Reset(false, 960, 640, c.language);
        OpenPanel_Title();
        EXPECT_EQ(Sounds(), std::vector<int>{SOUND__Y_BGM_BRIGHT});
        // The walk goes by position, not by id: the background is the first child and the title
        // its next sibling. Inserting an element between them, or changing the build order, breaks
        // these checks.
        Element* tag = Find(TAG_MAINTITLE, -1)->first_child();
        ASSERT_NE(tag, nullptr);
        Element* background = tag->first_child();
        ASSERT_NE(background, nullptr);
        EXPECT_STREQ(background->sheet_name(), "login_bg");
        EXPECT_TRUE(host->IsShown(background));
        Element* title = background->next_sibling();
        // For the languages 5 and -1 the background must be the last child. The continue keeps the
        // checks below from dereferencing the missing title.
        if (c.sheet == nullptr) {
            EXPECT_EQ(title, nullptr);
            continue;
        }
        ASSERT_NE(title, nullptr);
        EXPECT_STREQ(title->sheet_name(), c.sheet);
        EXPECT_FLOAT_EQ(title->x(), c.x);
        EXPECT_FLOAT_EQ(title->y(), 135);
        EXPECT_TRUE(host->IsShown(title));
    }
}

TEST_F(HudTest, LoginButtonScalesInAgainOnEveryPushWithInit) {
    // The pointer is taken once and used through both rounds, so the test relies on a push reusing
    // the panel's elements.
    Element* button = Find(TAG_LOGIN, 100);
    // Pushed by the title hook without init: the opening has not run and the button shows at natural size.
    EXPECT_EQ(Find(TAG_LOGIN, 5000)->action_state(), ActionState::Reset);
    EXPECT_FLOAT_EQ(host->EffectiveScale(button), 1.0f);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // In the second round the panel is already stacked and the button rests at scale 1.5.
        // Finding it at 0.1 right after the push shows that the opening was put back to its start
        // and not merely left finished.
        host->PushPanel(TAG_LOGIN, true);
        EXPECT_EQ(Find(TAG_LOGIN, 5000)->action_state(), ActionState::Running);
        EXPECT_NEAR(host->EffectiveScale(button), 0.1f, 0.01f);
        Settle();
        EXPECT_NEAR(host->EffectiveScale(button), 1.5f, 0.001f);
    }
    // The login button is the game's: touching it changes nothing in the panels.
    auto stack = Stack();
    Tap(TAG_LOGIN, 100);
    EXPECT_EQ(Stack(), stack);
    // Proves that the tap did reach the button, so the unchanged stack above is not the result of
    // a miss.
    EXPECT_TRUE(Dispatched(TAG_LOGIN, UE_TOUCH_UP, 100));
}

TEST_F(HudTest, LoginHandlesTheEventsOnlyTheHostRaises) {
    host->PushPanel(TAG_LOGIN, true);
    Raise(TAG_LOGIN, UE_TOUCH_UP, 1001); // starts a 5001 the panel does not have: harmless
    EXPECT_TRUE(host->IsStacked(TAG_LOGIN));
    // It is the end of 5001 that closes the login, not the touch before it. With no such action in
    // the panel the clock can't bring that end about, so the event is raised by hand. The title
    // beneath stays.
    Raise(TAG_LOGIN, UE_ACTION_END, 5001);
    EXPECT_FALSE(host->IsStacked(TAG_LOGIN));
    EXPECT_TRUE(host->IsStacked(TAG_MAINTITLE));
}

TEST_F(HudTest, DebugPanelBringsUpTheSeaAnimalDetailAsLeft) {
    int tag = host->NextHostTag();
    host->OpenUIPanel("test", tag);
    host->PushPanel(tag, true);
    // The touch area 9000 is a child of the upper text, so its parent leads to that text, and the
    // first child of the text's own parent is the shadow.
    Element* light = Find(tag, 9000)->parent();
    ASSERT_EQ(light->kind(), ElementKind::Text);
    Element* shadow = light->parent()->first_child();
    EXPECT_NE(shadow, light); // the shadow is built first, so it lies beneath
    EXPECT_EQ(host->DrawnArea(Find(tag, 9000)).w(), 100);
    EXPECT_EQ(host->DrawnArea(Find(tag, 9000)).h(), 50);
    // Near the top-left corner, wholly on the screen.
    Rect area = host->HitArea(Find(tag, 9000));
    // The origin is the centre of the screen and y grows upwards. With 960 by 640 units the edges
    // are at x -480 and 480 and at y -320 and 320, so a small x and a large y mean top left.
    EXPECT_LT(area.cx(), -300);
    EXPECT_GT(area.cy(), 200);
    EXPECT_GE(area.x0, -480);
    EXPECT_LE(area.y1, 320);

    Tap(tag, 9000);
    EXPECT_EQ(Stack().back(), TAG_DETAIL_SEANIMAL);
    // The detail panel is pushed directly and not through a view change, so the game is told
    // nothing.
    EXPECT_FALSE(game.listened.size() > 0);
}

// --- Main menu bar -----------------------------------------------------------------------------------------

TEST_F(HudTest, MenuBarIsShutAndScaledAfterTheAquariumViewPushesIt) {
    EnterBase();
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_GAME, TAG_BASEMENU, TAG_BASEMENU_UNDER}));
    ExpectMenuShut();
    EXPECT_NEAR(host->EffectiveScale(Find(TAG_BASEMENU, 3000)), 0.975f, 0.001f);
    // The corner of the bar and the feed button lie on the screen.
    for (int id : {2000, 10000}) {
        Rect area = host->HitArea(Find(TAG_BASEMENU, id));
        EXPECT_TRUE(area.x0 >= -480 && area.x1 <= 480 && area.y0 >= -320 && area.y1 <= 320) << id;
    }
}

TEST_F(HudTest, MenuOpensAndShutsByArrowsAndByTheCloseArea) {
    EnterBase();
    Tap(TAG_BASEMENU, 2000);
    EXPECT_EQ(Sounds(), std::vector<int>{SOUND__Y_BASE_BUTTON_01});
    // These checks run before Settle on purpose: the arrows and the close area swap at the touch
    // itself, while the bar is still sliding.
    EXPECT_FALSE(Shown(TAG_BASEMENU, 2000));
    EXPECT_TRUE(Shown(TAG_BASEMENU, 2001));
    EXPECT_TRUE(Shown(TAG_BASEMENU, 9000));
    Settle();
    // The offset is measured on the screen, so the slide of 480 units shrinks with the scale of
    // the bar: -480 * 0.975 = -468. Changing the scale changes this distance too.
    EXPECT_NEAR(Offset(TAG_BASEMENU, 3000).x, -480 * 0.975f, 0.5);
    for (int id = 3000; id <= 3004; ++id) {
        Rect area = host->HitArea(Find(TAG_BASEMENU, id));
        EXPECT_TRUE(area.x0 >= -480 && area.x1 <= 480 && area.y1 <= 320) << id;
    }

    Tap(TAG_BASEMENU, 2001);
    EXPECT_EQ(Sounds(), std::vector<int>{SOUND__Y_BASE_BUTTON_01});
    Settle();
    ExpectMenuShut();
    // Both slides, opening and closing, must be back in their initial state once the menu is shut,
    // and not just finished.
    EXPECT_EQ(Find(TAG_BASEMENU, 5000)->action_state(), ActionState::Reset);
    EXPECT_EQ(Find(TAG_BASEMENU, 5001)->action_state(), ActionState::Reset);

    // A touch anywhere off the bar's controls shuts it silently and does not reach the aquarium.
    OpenMenu();
    // Counts what has reached the aquarium so far. The same point is touched twice below: the
    // count must stay while the menu is open and grow once it is shut.
    size_t world = game.world.size();
    TouchAt(-300, -100);
    EXPECT_EQ(Sounds(), std::vector<int>{});
    EXPECT_EQ(game.world.size(), world);
    Settle();
    ExpectMenuShut();

    // Shut again, the same touch reaches the aquarium.
    TouchAt(-300, -100);
    EXPECT_GT(game.world.size(), world);
}

TEST_F(HudTest, MenuReopensAfterAnInterruptedClose) {
    EnterBase();
    OpenMenu();
    Tap(TAG_BASEMENU, 2001);
    // Stops the closing slide partway. The reopened bar must still end at -468, so an opening that
    // merely added its distance to wherever the bar stood would miss the mark.
    TickMs(100);
    Tap(TAG_BASEMENU, 2000);
    Settle();
    EXPECT_NEAR(Offset(TAG_BASEMENU, 3000).x, -480 * 0.975f, 0.5);
    EXPECT_TRUE(Touchable(TAG_BASEMENU, 3004));
}

TEST_F(HudTest, MenuButtonsChangeTheViewAndSoundAfterwards) {
    struct Case {
        int id;
        int state; // the view the game is told, 0: none
        Value value;
        int top; // the panel on top afterwards
    };
    const Case cases[] = {
        {3000, GS_VIEW_SHOP, {}, TAG_BASEMENU_UNDER},
        {3001, GS_VIEW_INVEN, {}, TAG_BASEMENU_UNDER},
        {3002, GS_VIEW_COLLECTION, {}, TAG_BASEMENU_UNDER},
        {3003, GS_VIEW_FLOOR_MENU, {}, TAG_FLOOR_MENU},
        {3004, 0, {}, TAG_OPTION_POPUP},
        {10000, GS_VIEW_TOTAL_COMMAND, ENTITY_FOOD, TAG_TOTAL_COMMAND},
    };
    OrderedGame ordered;
    for (bool open : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "button " << c.id << (open ? " from open" : " from shut"));
            Reset();
            // Assigning a fresh object empties the log and the inherited records in place. The
            // address handed to SetGame therefore stays the same from case to case.
            ordered = OrderedGame{};
            host->SetGame(&ordered);
            EnterBase();
            if (open) OpenMenu();
            // Drops the entries from entering the view and opening the menu, so the log holds only
            // what this button causes.
            ordered.log.clear();
            // The menu buttons lie off the screen while the menu is shut; the feed button is always there.
            if (open || c.id == 10000)
                Tap(TAG_BASEMENU, c.id);
            else
                Raise(TAG_BASEMENU, UE_TOUCH_UP, c.id);

            // Guards the back() below, which needs an entry. A failing ASSERT leaves the whole
            // test function, so the remaining cases do not run either.
            ASSERT_FALSE(ordered.log.empty());
            EXPECT_EQ(ordered.log.back(), SoundEntry(SOUND__Y_BASE_BUTTON_01));
            auto told = std::find(ordered.log.begin(), ordered.log.end(), StateEntry(c.state));
            if (c.state != 0) {
                // With the state at index 0 and the sound at index 1, 0 + 1 < 2 holds. If the
                // state is the last entry the sum equals the size, and if it is missing the sum is
                // one more, so both fail.
                EXPECT_LT(told - ordered.log.begin() + 1, std::ssize(ordered.log)); // told before the sound
                ASSERT_FALSE(ordered.listened.empty());
                EXPECT_EQ(ordered.listened.back().state, c.state);
                EXPECT_TRUE(ordered.listened.back().init);
                EXPECT_EQ(ordered.listened.back().value, c.value);
            } else {
                EXPECT_EQ(told, ordered.log.end());
            }
            EXPECT_EQ(Stack().back(), c.top);
            if (c.id == 3004) {
                // The options popup opens over the aquarium, whose bar is shut beneath it.
                EXPECT_TRUE(host->IsStacked(TAG_BASEMENU));
                Settle();
                EXPECT_NEAR(Offset(TAG_BASEMENU, 2000).x, 0, 0.5);
                EXPECT_FALSE(Find(TAG_BASEMENU, 9000)->visible());
                EXPECT_TRUE(Find(TAG_BASEMENU, 2000)->visible());
            }
        }
    }
}

TEST_F(HudTest, MenuBarIsShutWhenTheAquariumViewReturns) {
    EnterBase();
    OpenMenu();
    Tap(TAG_BASEMENU, 3000);
    // The shop view takes the bar off the stack while its menu is still open. Nothing shuts it by
    // hand, so the return itself must.
    EXPECT_FALSE(host->IsStacked(TAG_BASEMENU));
    EnterBase();
    ExpectMenuShut();
    // The scale must be set and not multiplied on each return: applied twice, 0.975 would become
    // about 0.951 and fail here.
    EXPECT_NEAR(host->EffectiveScale(Find(TAG_BASEMENU, 3000)), 0.975f, 0.001f);
}

TEST_F(HudTest, MenuActsOnTheIdsOnlyTheGameRaises) {
    struct Case {
        int id;
        // -1 stands for silence and is turned into an empty list in the comparison below.
        int sound;
        int state; // 0: no view change
        int top;
    };
    const Case cases[] = {
        {3005, SOUND__Y_BASE_POPUP, 0, TAG_OPTION_POPUP},
        {3006, SOUND__Y_BASE_BUTTON_01, 0, TAG_BASEMENU_UNDER},
        {3007, SOUND__Y_BASE_BUTTON_01, 0, TAG_BASEMENU_UNDER},
        {3008, SOUND__Y_BASE_BUTTON_01, 0, TAG_BASEMENU_UNDER},
        {4000, SOUND__Y_BASE_BUTTON_01, GS_VIEW_MAILLIST, TAG_BASEMENU_UNDER},
        {4010, SOUND__Y_BASE_BUTTON_01, GS_VIEW_MAILLIST, TAG_BASEMENU_UNDER},
        {4001, -1, 0, TAG_BASEMENU_UNDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Reset();
        EnterBase();
        OpenMenu();
        // Entering the aquarium has already been recorded, so a case without a view change is
        // checked by an unchanged count, not by an empty list.
        size_t listened = game.listened.size();
        Raise(TAG_BASEMENU, UE_TOUCH_UP, c.id);
        EXPECT_EQ(Sounds(), c.sound < 0 ? std::vector<int>{} : std::vector<int>{c.sound});
        EXPECT_EQ(Stack().back(), c.top);
        if (c.state != 0)
            EXPECT_EQ(LastListened().state, c.state);
        else
            EXPECT_EQ(game.listened.size(), listened);
        // Only 3005 shuts the menu, on its way to the options popup.
        EXPECT_EQ(Find(TAG_BASEMENU, 2001)->visible(), c.id != 3005);
    }
}

// --- Status bar and status popup ---------------------------------------------------------------------------

TEST_F(HudTest, EachGaugeOpensItsPopupOverAnyViewAndClosingReturnsToTheAquarium) {
    struct Gauge {
        int id;
        int image;
    };
    // Pairs the touch id in the status bar with the image it brings up in the popup. The loop
    // below checks the three images together, so the two that do not belong must be hidden.
    const Gauge gauges[] = {{6000, 1000}, {6001, 1100}, {6002, 1200}};
    struct View {
        int state;
        Value value;
    };
    const View views[] = {{GS_VIEW_BASE, {}},     {GS_VIEW_SHOP, {}},
                          {GS_VIEW_INVEN, {}},    {GS_VIEW_COLLECTION, {}},
                          {GS_VIEW_MAILLIST, {}}, {GS_VIEW_TOPMENU, ENTITY_COINFISH}};
    for (const View& view : views) {
        for (const Gauge& gauge : gauges) {
            SCOPED_TRACE(testing::Message() << "view " << view.state << " gauge " << gauge.id);
            Reset();
            // Six views by three gauges make 18 runs, each from a fresh reset, as closing the
            // popup always ends in the aquarium view.
            host->ChangeUIState(view.state, true, view.value);
            Settle();
            Sounds();
            Tap(TAG_BASEMENU_UNDER, gauge.id);
            EXPECT_EQ(Stack().back(), TAG_BASEMENU_UNDER_POPUP);
            for (int image : {1000, 1100, 1200})
                EXPECT_EQ(Shown(TAG_BASEMENU_UNDER_POPUP, image), image == gauge.image) << image;

            // A touch on the image keeps the popup open; one beside it closes it into the aquarium view.
            Tap(TAG_BASEMENU_UNDER_POPUP, gauge.image);
            EXPECT_TRUE(host->IsStacked(TAG_BASEMENU_UNDER_POPUP));
            TouchAt(-400, 200);
            EXPECT_FALSE(host->IsStacked(TAG_BASEMENU_UNDER_POPUP));
            // The popup does not go back to the view it was opened over: opened over the shop, it
            // still tells the game of the aquarium.
            EXPECT_EQ(LastListened().state, GS_VIEW_BASE);
            EXPECT_TRUE(LastListened().init);
            EXPECT_EQ(Stack(), (std::vector<int>{TAG_GAME, TAG_BASEMENU, TAG_BASEMENU_UNDER}));
            EXPECT_EQ(Sounds(), std::vector<int>{});
        }
    }
}

TEST_F(HudTest, StatusPopupStaysAboveThroughViewChanges) {
    EnterBase();
    Tap(TAG_BASEMENU_UNDER, 6001);
    // The view changes beneath the open popup, which must keep both its place on top and the image
    // it was showing.
    host->ChangeUIState(GS_VIEW_SHOP, true);
    EXPECT_EQ(Stack().back(), TAG_BASEMENU_UNDER_POPUP);
    EXPECT_TRUE(Shown(TAG_BASEMENU_UNDER_POPUP, 1100));
}

TEST_F(HudTest, StatusPopupWithoutAKnownViewShowsNoImageAndStillCloses) {
    // The two values cover a push without a value and one with a view for which the popup has no
    // image. Both must give the same result.
    for (Value value : {Value{}, Value{VIEW_SHOP_COIN}}) {
        SCOPED_TRACE(value.value_or(-1));
        Reset();
        EnterBase();
        Tap(TAG_BASEMENU_UNDER, 6000); // the experience image shows first...
        // Pushes the popup again while it is open, so the image left from the tap has to be hidden
        // and not just left unset.
        host->PushPanel(TAG_BASEMENU_UNDER_POPUP, true, value);
        for (int image : {1000, 1100, 1200}) EXPECT_FALSE(Shown(TAG_BASEMENU_UNDER_POPUP, image)) << image;
        TouchAt(0, 20); // ...and no image stops a touch at the centre now
        EXPECT_FALSE(host->IsStacked(TAG_BASEMENU_UNDER_POPUP));
        EXPECT_EQ(LastListened().state, GS_VIEW_BASE);
    }
}

TEST_F(HudTest, StatusPopupRowsLineUpTheirLabelsOnTheColons) {
    struct Row {
        int id;
        int label;
    };
    struct Popup {
        int view;
        int image;
        std::vector<Row> rows; // top to bottom
    };
    const Popup popups[] = {
        {VIEW_WATER, 1100, {{2004, 12}, {2000, 1060}, {2001, 1061}, {2002, 1062}, {2003, 1063}}},
        {VIEW_CAPACITY, 1200, {{2100, 4}, {2101, 5}}},
    };
    for (const Popup& popup : popups) {
        SCOPED_TRACE(popup.view);
        host->PushPanel(TAG_BASEMENU_UNDER_POPUP, true, popup.view);
        Rect image = host->DrawnArea(Find(TAG_BASEMENU_UNDER_POPUP, popup.image));
        // Starts far above the screen so that the first row passes. After that each row must lie
        // lower than the one before, and lower means a smaller y.
        float above = 1e9f;
        for (const Row& row : popup.rows) {
            SCOPED_TRACE(row.id);
            Element* colon = Find(TAG_BASEMENU_UNDER_POPUP, row.id);
            ASSERT_EQ(colon->kind(), ElementKind::Text);
            EXPECT_EQ(colon->as<TextData>()->text, ":");
            EXPECT_TRUE(host->IsShown(colon));
            Element* label = colon->first_child();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->as<TextData>()->text, host->GetString(row.label));
            // The label ends just left of the colon, and the row lies on the image below the one before.
            Rect label_area = host->ScreenTransform(label).apply(host->LocalBounds(label));
            Vec2 at = host->ScreenTransform(colon).apply(Vec2{0, 0});
            EXPECT_LT(label_area.x1, at.x);
            // Together with the line above this leaves a gap of less than 12 units: with the colon
            // at x 100, the label must end between 88 and 100.
            EXPECT_GT(label_area.x1, at.x - 12);
            EXPECT_LT(at.y, above);
            above = at.y;
            EXPECT_TRUE(image.contains(at));
        }
    }
    // The top row's value starts just right of its colon.
    Element* value = Find(TAG_BASEMENU_UNDER_POPUP, 2005);
    EXPECT_EQ(value->as<TextData>()->text, host->GetString(37));
    Vec2 colon = host->ScreenTransform(Find(TAG_BASEMENU_UNDER_POPUP, 2004)).apply(Vec2{0, 0});
    Vec2 start = host->ScreenTransform(value).apply(Vec2{0, 0});
    EXPECT_GT(start.x, colon.x);
    EXPECT_LT(start.x, colon.x + 12);
    EXPECT_NEAR(start.y, colon.y, 0.5);
}

TEST_F(HudTest, EnergyAndTheBuyButtonsOpenNothing) {
    EnterBase();
    for (int id : {3003, 1000, 1001}) {
        SCOPED_TRACE(id);
        Tap(TAG_BASEMENU_UNDER, id);
        EXPECT_EQ(Stack(), (std::vector<int>{TAG_GAME, TAG_BASEMENU, TAG_BASEMENU_UNDER}));
        EXPECT_EQ(Sounds(), std::vector<int>{});
    }
    // The buy buttons do report their touches, although the panel does nothing with them. Element
    // 3003 reports none, so no handler in the panel could act on it by that id.
    EXPECT_TRUE(Dispatched(TAG_BASEMENU_UNDER, UE_TOUCH_UP, 1000));
    EXPECT_TRUE(Dispatched(TAG_BASEMENU_UNDER, UE_TOUCH_UP, 1001));
    EXPECT_FALSE(Dispatched(TAG_BASEMENU_UNDER, UE_TOUCH_UP, 3003));
}

TEST_F(HudTest, StatusBarLoopsAnAnimationTheGameAdds) {
    EnterBase();
    Raise(TAG_BASEMENU_UNDER, UE_TOUCH_UP, 7000); // nothing to start yet: harmless
    // The animation is built and appended inside the panel's context, and the work is done by the
    // time the call returns, since the next line already looks it up.
    host->RunInContext(TAG_BASEMENU_UNDER, [&] {
        Element* animation = host->MakeAnimation(0, 100, "ci_wispo", 0);
        animation->SetEventID(8000);
        Find(TAG_BASEMENU_UNDER, -1)->AppendUI(animation);
    });
    ASSERT_FALSE(Find(TAG_BASEMENU_UNDER, 8000)->is_null());
    EXPECT_FALSE(AnimationPlaying(TAG_BASEMENU_UNDER, 8000));
    Raise(TAG_BASEMENU_UNDER, UE_TOUCH_UP, 7000);
    EXPECT_TRUE(AnimationPlaying(TAG_BASEMENU_UNDER, 8000));
    // 2500 ms per second of play is two and a half plays: a sheet of 2 seconds gets 5000 ms. An
    // end event together with an animation still playing shows that it starts again.
    TickMs(int(PlaySeconds("ci_wispo") * 2500));
    EXPECT_TRUE(Dispatched(TAG_BASEMENU_UNDER, UE_END_ANIMATION, 8000));
    EXPECT_TRUE(AnimationPlaying(TAG_BASEMENU_UNDER, 8000));
}

// --- Object top menu ---------------------------------------------------------------------------------------

TEST_F(HudTest, TopMenuShowsTheElementsOfThePushedKind) {
    // Every element a kind shows or hides; the rest of the bar is always there.
    const std::vector<int> variant = {9000, 9001, 1000,  1004,  2010,  2004, 2100,  2101,  2102,
                                      2103, 2104, 10007, 10008, 1001,  1011, 10000, 10001, 2000,
                                      2002, 2003, 10005, 10002, 10003, 1002, 10004, 1003};
    struct Case {
        const char* name;
        Value kind;
        // Ids of the list above that are missing here must be hidden. Food shows 2 of the 26, so
        // the other 24 are checked as hidden. An element that becomes dependent on the kind has to
        // be added to both.
        std::set<int> shown;
    };
    const Case cases[] = {
        {"sea animal", ENTITY_SEANIMAL, {9001, 1000, 2010, 2004, 2100, 2101, 2102, 2103, 2104, 10007, 10008}},
        {"coin fish", ENTITY_COINFISH, {9000, 1004, 1001, 1011, 10000, 10001, 2000, 2002, 2003}},
        {"pet", ENTITY_PET, {9000, 1004, 10005, 2002}},
        {"decoration", ENTITY_FLOOR_DECO, {9000, 1004, 10002, 2002, 2003}},
        {"producer", ENTITY_FLOOR_PRODUCER, {9000, 1004, 10003, 2000, 1001, 1002, 2002, 2003}},
        {"machine", ENTITY_FLOOR_MACHINE, {9000, 1004, 10004, 1003, 2002, 2003}},
        {"food", ENTITY_FOOD, {9000, 1004}},
        {"no value", {}, {9000, 1004}},
    };
    // One host for every case, so each push also has to hide what the one before showed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->ChangeUIState(GS_VIEW_TOPMENU, true, c.kind);
        Settle();
        for (int id : variant) EXPECT_EQ(Shown(TAG_OBJECT_TOPMENU, id), c.shown.count(id) == 1) << id;
        for (int id : {2001, 20000}) EXPECT_TRUE(Shown(TAG_OBJECT_TOPMENU, id)) << id;
        // The bar has come down to the top edge.
        Rect bar = host->DrawnArea(Find(TAG_OBJECT_TOPMENU, 5001));
        EXPECT_NEAR(bar.y1, 320, 2);
        EXPECT_GT(bar.y0, 200);
    }
}

TEST_F(HudTest, TopMenuSlidesDownAndHidesTheWaitingTextOnEveryPush) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Find(TAG_OBJECT_TOPMENU, 10006)->SetVisible(true); // as the game would
        host->ChangeUIState(GS_VIEW_TOPMENU, true, ENTITY_FLOOR_PRODUCER);
        EXPECT_FALSE(Find(TAG_OBJECT_TOPMENU, 10006)->visible());
        EXPECT_EQ(Find(TAG_OBJECT_TOPMENU, 5000)->action_state(), ActionState::Running);
        // In the second round the bar was already down at -89. An offset of 0 right after the push
        // shows that it jumps back up before it slides again.
        EXPECT_NEAR(Offset(TAG_OBJECT_TOPMENU, 20000).y, 0, 0.5);
        EXPECT_FALSE(Touchable(TAG_OBJECT_TOPMENU, 1002));
        Settle();
        // y grows upwards, so coming down by 89 units gives a negative offset. Only now can the
        // buttons be touched.
        EXPECT_NEAR(Offset(TAG_OBJECT_TOPMENU, 20000).y, -89, 0.5);
        EXPECT_TRUE(Touchable(TAG_OBJECT_TOPMENU, 1002));
    }
}

TEST_F(HudTest, TopMenuCloseAreasFollowTheKind) {
    struct Case {
        Value kind;
        float x, y;
        bool closes;
    };
    // Points in the middle band far from the centre, clear of the sea animal's ring.
    const Case cases[] = {
        {ENTITY_SEANIMAL, 420, -150, true},   {ENTITY_SEANIMAL, -420, -150, false},
        {ENTITY_COINFISH, 420, -150, true},   {ENTITY_COINFISH, -420, -150, true},
        {ENTITY_FLOOR_DECO, -420, 150, true}, {ENTITY_FLOOR_DECO, -200, 235, false}, // above the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind.value_or(-1) << " at " << c.x << ", " << c.y);
        // A closing touch leaves the top menu for the aquarium view, so each point starts from a
        // fresh host.
        Reset();
        host->ChangeUIState(GS_VIEW_TOPMENU, true, c.kind);
        Settle();
        Sounds();
        TouchAt(c.x, c.y);
        // When the touch closes nothing, the last view told is still the top menu from the setup.
        // The sea animal's bar closes on the right at 420 but not on the left at -420.
        EXPECT_EQ(LastListened().state, c.closes ? GS_VIEW_BASE : GS_VIEW_TOPMENU);
        EXPECT_EQ(host->IsStacked(TAG_OBJECT_TOPMENU), !c.closes);
        EXPECT_EQ(Sounds(), std::vector<int>{});
    }
}

TEST_F(HudTest, InfoSlidesTheBarOutThenReturnsToTheAquarium) {
    host->ChangeUIState(GS_VIEW_TOPMENU, true, ENTITY_SEANIMAL);
    Settle();
    Tap(TAG_OBJECT_TOPMENU, 1000);
    EXPECT_EQ(LastListened().state, GS_VIEW_TOPMENU);
    EXPECT_EQ(Find(TAG_OBJECT_TOPMENU, 5001)->action_state(), ActionState::Running);
    // The view changes when the slide ends, not at the touch. After 900 ms the bar must still be
    // stacked, and Settle then lets the rest run out.
    TickMs(900);
    EXPECT_TRUE(host->IsStacked(TAG_OBJECT_TOPMENU));
    Settle();
    EXPECT_EQ(LastListened().state, GS_VIEW_BASE);
    EXPECT_TRUE(LastListened().init);
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_GAME, TAG_BASEMENU, TAG_BASEMENU_UNDER}));
}

TEST_F(HudTest, TopMenuCommandsAreTheGames) {
    host->ChangeUIState(GS_VIEW_TOPMENU, true, ENTITY_FLOOR_PRODUCER);
    Settle();
    size_t listened = game.listened.size();
    auto stack = Stack();
    Tap(TAG_OBJECT_TOPMENU, 1004);
    EXPECT_TRUE(Dispatched(TAG_OBJECT_TOPMENU, UE_TOUCH_UP, 1004));
    // Produce, built after speed up at the same place, lies on top and takes the touch.
    Tap(TAG_OBJECT_TOPMENU, 1001);
    EXPECT_TRUE(Dispatched(TAG_OBJECT_TOPMENU, UE_TOUCH_UP, 1002));
    EXPECT_FALSE(Dispatched(TAG_OBJECT_TOPMENU, UE_TOUCH_UP, 1001));
    EXPECT_EQ(game.listened.size(), listened);
    EXPECT_EQ(Stack(), stack);
}

// --- Floor menu and game layer -----------------------------------------------------------------------------

TEST_F(HudTest, FloorMenuStandsAloneOverTheGameLayerAndCancelReturnsAfresh) {
    EnterBase();
    OpenMenu();
    Tap(TAG_BASEMENU, 3003);
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_GAME, TAG_FLOOR_MENU}));
    for (int id : {1000, 2000, 4000}) {
        Rect area = host->HitArea(Find(TAG_FLOOR_MENU, id));
        // The lower edge must be above 0, so the three controls lie wholly in the upper half of
        // the screen.
        EXPECT_TRUE(area.x0 >= -480 && area.x1 <= 480 && area.y1 <= 320 && area.y0 > 0) << id;
    }
    Sounds();

    Tap(TAG_FLOOR_MENU, 1000);
    EXPECT_EQ(LastListened().state, GS_VIEW_BASE);
    EXPECT_TRUE(LastListened().init);
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_GAME, TAG_BASEMENU, TAG_BASEMENU_UNDER}));
    EXPECT_EQ(Sounds(), std::vector<int>{});
    // The menu was open when the floor menu replaced the bar, so this checks that the cancel
    // button brings the bar back shut.
    ExpectMenuShut();
}

TEST_F(HudTest, FloorOptionAndBagChangeNothingInThePanels) {
    host->ChangeUIState(GS_VIEW_FLOOR_MENU, true);
    // Taken after the view was entered, so that the entry itself does not count as a change made
    // by the two taps.
    size_t listened = game.listened.size();
    EXPECT_FALSE(Find(TAG_FLOOR_MENU, 2000)->check_on());
    Tap(TAG_FLOOR_MENU, 2000);
    Tap(TAG_FLOOR_MENU, 4000);
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_GAME, TAG_FLOOR_MENU}));
    EXPECT_EQ(game.listened.size(), listened);
    EXPECT_TRUE(Sounds().empty()); // the panel plays none
    EXPECT_TRUE(Dispatched(TAG_FLOOR_MENU, UE_TOUCH_UP, 4000));

    // The check keeps the look last chosen when the view is entered again.
    EXPECT_TRUE(Find(TAG_FLOOR_MENU, 2000)->check_on());
    host->ChangeUIState(GS_VIEW_BASE, true);
    host->ChangeUIState(GS_VIEW_FLOOR_MENU, true);
    EXPECT_TRUE(Find(TAG_FLOOR_MENU, 2000)->check_on());
}

TEST_F(HudTest, GameLayerOnTopLeavesTheAquariumViewAsItWas) {
    EnterBase();
    host->PushPanel(TAG_GAME, true, ENTITY_FOOD);
    EXPECT_EQ(Stack().back(), TAG_GAME);
    // The game layer now lies above the bar, yet touches on the arrow and on the gauge must still
    // get through to the panels beneath it.
    Tap(TAG_BASEMENU, 2000);
    EXPECT_TRUE(Shown(TAG_BASEMENU, 9000));
    Tap(TAG_BASEMENU_UNDER, 6000);
    EXPECT_EQ(Stack().back(), TAG_BASEMENU_UNDER_POPUP);
}

} // namespace
} // namespace reef::test
