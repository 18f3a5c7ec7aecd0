// The sea-animal care screens driven as a player and the game would: pushes and view changes, taps where the
// controls visibly lie, drags, the clock, then what is shown.
#include "app/recording_game.h"

// host_fixture.h names the recording game without its namespace.
namespace reef::test {
using app::RecordingGame;
}

#include "tests/host_fixture.h"
#include "ui/g_command.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace reef::test {
namespace {

// The helpers name a control by its panel's tag and its own id and look it up on each call, so
// they tell the state at that moment. A test pushes panels or changes the view, may check the
// first moment before the clock moves, then taps or ticks and reads again. The order matters: an
// opening is Running and a tenth in size only until Settle.
class CareTest : public HostFixture {
  protected:
    // The pair must name an existing element, since the result of the search is dereferenced
    // directly. The same holds for StartAction.
    ActionState Action(int tag, int id) { return Find(tag, id)->action_state(); }
    // This works for a panel that has left the stack too; the detail's flag is read after its
    // close.
    int EndRender(int tag) { return host->FindPanel(tag)->end_render; }
    bool Stacked(int tag) const { return host->IsStacked(tag); }
    // The scale that reaches the element, not a setting of its own: 9000 reads 0.1 while the
    // opening runs on 5000.
    float Scale(int tag, int id) { return host->EffectiveScale(Find(tag, id)); }
    // Differs from an element's own visible(): 12000 in the ring panel is not shown while 15000 is
    // hidden, without a flag of its own being changed.
    bool Shown(int tag, int id) { return host->IsShown(Find(tag, id)); }
    Rect Hit(int tag, int id) { return host->HitArea(Find(tag, id)); }
    void StartAction(int tag, int id) { Find(tag, id)->SetCustomEvent(IE_ACTION_START); }
    // Hands the event to the panel with no touch and no hit test, so a test can send one out of
    // its turn, such as the end of an action after its popup has gone.
    void Raise(int tag, int type, int id) { host->RaiseEvent(tag, UIEvent{type, id, 0}); }
    // A popup the host opens itself, under a tag of its own.
    int OpenHostPopup(const char* name) {
        // The tag is taken first because both opening and pushing need it, and it is returned
        // because the caller can find the popup's elements only through it. Opening the same name
        // twice gives two tags.
        int tag = host->NextHostTag();
        host->OpenUIPanel(name, tag);
        host->PushPanel(tag, true);
        return tag;
    }
    // The game shows a sea animal's details from the aquarium: it enters the information view and pushes the
    // detail, which returns to the aquarium when it closes.
    void OpenDetail(Value value = std::nullopt) {
        // The base view has to be entered first: it is the previous view that closing the detail
        // goes back to.
        host->ChangeUIState(GS_VIEW_BASE, true);
        host->ChangeUIState(GS_VIEW_TOPMENU_ENTITY_INFO, true, ENTITY_SEANIMAL);
        host->PushPanel(TAG_DETAIL_SEANIMAL, true, value);
    }
};

// --- Sea animal detail ----------------------------------------------------------------------------------

TEST_F(CareTest, DetailOpensUnderTheStatusBarFromATenthAndCoversTheScreenOnceOpen) {
    // No value, a fitting one and an unrelated one: the push value must make no difference to how
    // the detail opens.
    for (Value value : {Value{}, Value{ENTITY_SEANIMAL}, Value{VIEW_EXP}}) {
        Reset();
        OpenDetail(value);
        std::vector<int> stack = Stack();
        // Stops the test before the index size() - 2 below, which would wrap round to a huge
        // number on a shorter stack.
        ASSERT_GE(stack.size(), 2u);
        // The back of the stack is its top, so the status bar lies directly over the detail.
        EXPECT_EQ(stack.back(), TAG_BASEMENU_UNDER);
        EXPECT_EQ(stack[stack.size() - 2], TAG_DETAIL_SEANIMAL);
        // Read before any tick, at the first moment of the opening. The render flag stays 0 until
        // the opening has ended, which the same two checks after Settle confirm.
        EXPECT_NEAR(Scale(TAG_DETAIL_SEANIMAL, 9000), 0.1f, 0.001f);
        EXPECT_EQ(EndRender(TAG_DETAIL_SEANIMAL), 0);
        Settle();
        EXPECT_NEAR(Scale(TAG_DETAIL_SEANIMAL, 9000), 1.0f, 0.001f);
        EXPECT_EQ(EndRender(TAG_DETAIL_SEANIMAL), 1);
    }
}

// The render flag through a close started during the opening or after it: 0 on the touch, perhaps 1 when
// the opening ends, and always 0 once the view has returned.
TEST_F(CareTest, DetailBackClearsTheRenderFlagAndReturnsToThePreviousView) {
    // The first time falls inside the opening, the second after it.
    for (int back_after_ms : {100, 500}) {
        Reset();
        OpenDetail();
        TickMs(back_after_ms);
        Tap(TAG_DETAIL_SEANIMAL, 9000);
        EXPECT_EQ(Action(TAG_DETAIL_SEANIMAL, 5001), ActionState::Running);
        // After 500 ms the flag had already become 1, so here the touch itself must have cleared
        // it.
        EXPECT_EQ(EndRender(TAG_DETAIL_SEANIMAL), 0);
        TickMs(250);
        EXPECT_EQ(Action(TAG_DETAIL_SEANIMAL, 5000), ActionState::Ended);
        // With 100 ms the check comes at 350 ms: the opening has ended since the touch and set the
        // flag to 1 during the close. With 500 ms the opening had ended before the touch, so
        // nothing sets the flag again and it stays 0.
        EXPECT_EQ(EndRender(TAG_DETAIL_SEANIMAL), back_after_ms < 300 ? 1 : 0);
        Settle();
        EXPECT_FALSE(Stacked(TAG_DETAIL_SEANIMAL)) << back_after_ms;
        EXPECT_EQ(host->CurrentState(), GS_VIEW_BASE);
        EXPECT_EQ(EndRender(TAG_DETAIL_SEANIMAL), 0);
        EXPECT_TRUE(host->WorldDrawn());
    }
}

TEST_F(CareTest, StatHelpOverTheDetailLeavesItOpenWithItsButtonsLive) {
    OpenDetail();
    Settle();
    // The second round shows that the help starts again from a tenth after it has been closed
    // once, and that the detail below can still open it.
    for (int round = 0; round < 2; ++round) {
        Tap(TAG_DETAIL_SEANIMAL, 1030);
        EXPECT_EQ(Stack().back(), TAG_SEANIMAL_STAT_HELP);
        EXPECT_NEAR(Scale(TAG_SEANIMAL_STAT_HELP, 1000), 0.1f, 0.001f);
        Settle();
        Tap(TAG_SEANIMAL_STAT_HELP, 1000);
        // The help is off the stack right after the tap, with no Settle between, whereas the
        // detail stays stacked until its shrinking ends.
        EXPECT_FALSE(Stacked(TAG_SEANIMAL_STAT_HELP));
        // A late end of the shrinking pops once more, which changes nothing.
        std::vector<int> before = Stack();
        Raise(TAG_SEANIMAL_STAT_HELP, UE_ACTION_END, 5001);
        EXPECT_EQ(Stack(), before);
        EXPECT_TRUE(Stacked(TAG_DETAIL_SEANIMAL));
        // Closing the help must not start the close of the detail below it, nor clear the detail's
        // render flag.
        EXPECT_EQ(Action(TAG_DETAIL_SEANIMAL, 5001), ActionState::Reset);
        EXPECT_EQ(EndRender(TAG_DETAIL_SEANIMAL), 1);
    }
    // The detail's own closing touch still works after both rounds.
    Tap(TAG_DETAIL_SEANIMAL, 9000);
    Settle();
    EXPECT_FALSE(Stacked(TAG_DETAIL_SEANIMAL));
}

TEST_F(CareTest, ValuesShowTheirPlaceholdersUntilTheGameWrites) {
    // This popup has no fixed tag, so it must be opened before its number can be read. The detail
    // and the stat help are read below without having been pushed.
    int request = OpenHostPopup("g_popup_request_materials");
    host->PushPanel(TAG_SEANIMAL_REBIRTH, true);
    // The element must be of the matching kind, as the result of as<> is used without a check.
    auto text = [&](int tag, int id) { return Find(tag, id)->as<TextData>()->text; };
    auto number = [&](int tag, int id) { return Find(tag, id)->as<NumberData>()->number; };

    EXPECT_EQ(text(TAG_DETAIL_SEANIMAL, 7000), host->GetString(109));
    EXPECT_EQ(text(TAG_DETAIL_SEANIMAL, 7001), host->GetString(41));
    EXPECT_EQ(text(TAG_DETAIL_SEANIMAL, 7002), host->GetString(110));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(text(TAG_SEANIMAL_STAT_HELP, 4000 + c), host->GetString(114));
    // Three rows of four numbers, ten ids from row to row: row 2, column 3 is 4100 + 3 + 20 =
    // 4123.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(number(TAG_SEANIMAL_STAT_HELP, 4100 + c + 10 * r), 999);
    EXPECT_EQ(number(TAG_SEANIMAL_REBIRTH, 1008), 999);
    EXPECT_EQ(number(request, 6000), 123456);

    // What the game writes must replace the placeholder, for a text and for a number alike.
    Find(TAG_DETAIL_SEANIMAL, 7001)->SetText("B+");
    Find(request, 6000)->SetNumber(250);
    EXPECT_EQ(text(TAG_DETAIL_SEANIMAL, 7001), "B+");
    EXPECT_EQ(number(request, 6000), 250);
}

// --- Ring command ---------------------------------------------------------------------------------------

class RingTest : public CareTest {
  protected:
    // Entering this view is what puts the ring on the stack; the tests do not push it for that.
    void EnterTopMenu() { host->ChangeUIState(GS_VIEW_TOPMENU, true, ENTITY_SEANIMAL); }
    // The centre of what is drawn includes the ring's turn and scale, so it is comparable between
    // two moments only when the ring is fully open at both.
    Vec2 SlotCentre(int id) {
        Rect r = host->DrawnArea(Find(TAG_SEANIMAL_RINGCMD, id));
        return {r.cx(), r.cy()};
    }
    // Call it right after the push or view change, before any tick, as it expects the opening to
    // be running at a tenth. It settles halfway through and leaves the ring fully open, ready to
    // be dragged.
    void ExpectFreshRing(Vec2 first_slot) {
        EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 5000), ActionState::Running);
        EXPECT_NEAR(Scale(TAG_SEANIMAL_RINGCMD, 2100), 0.1f, 0.001f);
        EXPECT_FALSE(Find(TAG_SEANIMAL_RINGCMD, 15000)->visible());
        EXPECT_FALSE(Shown(TAG_SEANIMAL_RINGCMD, 12000));
        Settle();
        Vec2 slot = SlotCentre(2100);
        EXPECT_NEAR(slot.x, first_slot.x, 0.5f);
        EXPECT_NEAR(slot.y, first_slot.y, 0.5f);
    }
};

TEST_F(RingTest, EveryPushShowsTheMainRingFromItsResetAngleAndScale) {
    EnterTopMenu();
    ASSERT_TRUE(Stacked(TAG_SEANIMAL_RINGCMD));
    Settle();
    // Taken after Settle, at full scale; during the opening the slots would stand closer to the
    // centre.
    const Vec2 first_slot = SlotCentre(2100);
    // Slot 0 stands at 180 degrees: left of the camera, on the ring's radius.
    EXPECT_NEAR(first_slot.x, -200, 0.5f);
    EXPECT_NEAR(first_slot.y, 0, 0.5f);

    for (Value value : {Value{}, Value{ENTITY_FOOD}, Value{7}}) {
        // The neighbouring slot's place is read anew in each round, so the drag starts on the ring
        // wherever it stands.
        Vec2 p = SlotCentre(2101);
        Drag(p.x, p.y, p.x + 60, p.y + 120);
        Settle();
        Vec2 turned = SlotCentre(2100);
        // Proves that the drag really turned the ring. Without it, the fresh ring expected below
        // could simply be one that never moved.
        EXPECT_GT(std::hypot(turned.x - first_slot.x, turned.y - first_slot.y), 5.0f);
        // The ring is still stacked here, so this covers a push over itself; leaving and entering
        // the view again is covered after the loop.
        host->PushPanel(TAG_SEANIMAL_RINGCMD, true, value);
        ExpectFreshRing(first_slot);
    }
    host->ChangeUIState(GS_VIEW_BASE, true);
    EXPECT_FALSE(Stacked(TAG_SEANIMAL_RINGCMD));
    EnterTopMenu();
    ExpectFreshRing(first_slot);
}

TEST_F(RingTest, SkillButtonSwapsTheSkillRingForTheMainRing) {
    EnterTopMenu();
    Settle();
    // The game closes the main ring and brings the skill ring up.
    StartAction(TAG_SEANIMAL_RINGCMD, 5001);
    // The skill ring starts hidden, so it must be made visible as well as have its action started.
    Find(TAG_SEANIMAL_RINGCMD, 15000)->SetVisible(true);
    StartAction(TAG_SEANIMAL_RINGCMD, 15000);
    Settle();
    // Once closed, the main ring is hidden and both of its actions are back at Reset, so the next
    // opening can start from the beginning.
    EXPECT_FALSE(Find(TAG_SEANIMAL_RINGCMD, 5000)->visible());
    EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 5000), ActionState::Reset);
    EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 5001), ActionState::Reset);
    EXPECT_TRUE(Shown(TAG_SEANIMAL_RINGCMD, 12000));

    Tap(TAG_SEANIMAL_RINGCMD, 12000);
    // One touch starts two actions at once: the skill ring's closing (15001) and the main ring's
    // opening (5000). The main ring is therefore shown while the other is still leaving.
    EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 15001), ActionState::Running);
    EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 5000), ActionState::Running);
    EXPECT_TRUE(Shown(TAG_SEANIMAL_RINGCMD, 2000));
    Settle();
    // The skill ring ends as the main ring did above: hidden, with both actions reset, ready to be
    // brought up again.
    EXPECT_FALSE(Find(TAG_SEANIMAL_RINGCMD, 15000)->visible());
    EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 15000), ActionState::Reset);
    EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 15001), ActionState::Reset);
    EXPECT_NEAR(Scale(TAG_SEANIMAL_RINGCMD, 2102), 1.0f, 0.001f);
}

TEST_F(RingTest, CommandTouchesGoToTheGameAndChangeNothingHere) {
    EnterTopMenu();
    Settle();
    for (int id : {2000, 2001, 2002}) {
        // Button 2000 shares its id with the ring, so each button is touched at its face.
        Vec2 p = SlotCentre(id + 100);
        // The face has the button's id plus 100, but the event carries the button's own id:
        // touching face 2101 raises 2001.
        TouchAt(p.x, p.y);
        EXPECT_TRUE(Dispatched(TAG_SEANIMAL_RINGCMD, UE_TOUCH_UP, id)) << id;
        // The opening has ended and the closing has not started, so the ring stays open until the
        // game itself closes it.
        EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 5000), ActionState::Ended);
        EXPECT_EQ(Action(TAG_SEANIMAL_RINGCMD, 5001), ActionState::Reset);
        EXPECT_FALSE(Find(TAG_SEANIMAL_RINGCMD, 15000)->visible());
    }
}

TEST_F(RingTest, RingKeepsItsSizeWhenTheWorldZooms) {
    EnterTopMenu();
    Settle();
    // The size before the world view is touched; the sizes at half and at double zoom must equal
    // it. Position is not compared.
    const Rect at_one = host->DrawnArea(Find(TAG_SEANIMAL_RINGCMD, 2100));
    for (float zoom : {0.5f, 2.0f}) {
        host->SetWorldView(0, 0, zoom);
        Rect r = host->DrawnArea(Find(TAG_SEANIMAL_RINGCMD, 2100));
        EXPECT_NEAR(r.w(), at_one.w(), 0.01f) << zoom;
        EXPECT_NEAR(r.h(), at_one.h(), 0.01f) << zoom;
    }
}

// --- Rebirth --------------------------------------------------------------------------------------------

TEST_F(CareTest, RebirthClosesAlikeOnBothButtonsAndPushesTheGameLayer) {
    // Two buttons times two starting stacks. Entering the base view puts the game layer on the
    // stack beforehand; otherwise the close has to bring it there itself.
    for (bool game_stacked : {false, true}) {
        for (int id : {1000, 1001}) {
            Reset();
            if (game_stacked) host->ChangeUIState(GS_VIEW_BASE, true);
            host->PushPanel(TAG_SEANIMAL_REBIRTH, true);
            Settle();
            Tap(TAG_SEANIMAL_REBIRTH, id);
            EXPECT_TRUE(Dispatched(TAG_SEANIMAL_REBIRTH, UE_TOUCH_UP, id));
            EXPECT_EQ(Action(TAG_SEANIMAL_REBIRTH, 5001), ActionState::Running);
            // The touch only starts the closing; the panel stays stacked until that action has
            // ended.
            EXPECT_TRUE(Stacked(TAG_SEANIMAL_REBIRTH));
            Settle();
            EXPECT_FALSE(Stacked(TAG_SEANIMAL_REBIRTH));
            std::vector<int> stack = Stack();
            ASSERT_FALSE(stack.empty());
            EXPECT_EQ(stack.back(), TAG_GAME) << id << " " << game_stacked;
            // If the layer was stacked already, pushing it again must bring it to the top without
            // leaving a second entry.
            EXPECT_EQ(std::count(stack.begin(), stack.end(), TAG_GAME), 1);
        }
    }
}

// --- Total command --------------------------------------------------------------------------------------

class TotalCommandTest : public CareTest {
  protected:
    // Goes through the base view so that there is a view to return to when the panel closes.
    void Enter() {
        host->ChangeUIState(GS_VIEW_BASE, true);
        host->ChangeUIState(GS_VIEW_TOTAL_COMMAND, true, ENTITY_FOOD);
    }
    // The index counts from 0: tab button 6102 gives 2.
    int SelectedTab() { return Find(TAG_TOTAL_COMMAND, 6000)->as<TabData>()->selected; }
};

TEST_F(TotalCommandTest, SlidesUpToTwoPointsBelowTheBottomEdgeAndOpensOnTheFirstTab) {
    Enter();
    EXPECT_EQ(Stack().back(), TAG_TOTAL_COMMAND);
    // The offset is measured from where the slide starts, so it is 0 before the clock moves and
    // 298 once the strip is up.
    EXPECT_NEAR(host->ActionOffset(Find(TAG_TOTAL_COMMAND, 9000)).y, 0, 0.5f);
    Settle();
    EXPECT_NEAR(host->ActionOffset(Find(TAG_TOTAL_COMMAND, 9000)).y, 298, 0.5f);
    EXPECT_EQ(SelectedTab(), 0);
    Tap(TAG_TOTAL_COMMAND, 6102);
    EXPECT_EQ(SelectedTab(), 2);
    EXPECT_EQ(Action(TAG_TOTAL_COMMAND, 5001), ActionState::Reset);

    // Entering the view while already in it counts as a new opening: the third tab chosen above is
    // dropped and the slide starts over.
    host->ChangeUIState(GS_VIEW_TOTAL_COMMAND, true, ENTITY_FOOD);
    EXPECT_EQ(SelectedTab(), 0);
    EXPECT_EQ(Action(TAG_TOTAL_COMMAND, 5000), ActionState::Running);
}

TEST_F(TotalCommandTest, ATouchAboveTheStripSlidesItDownAndReturnsToTheAquarium) {
    // Points in the middle, near the left edge and near the top right, so that the whole area
    // outside the strip is covered and not one spot.
    for (Vec2 p : {Vec2{0, 200}, Vec2{-470, -100}, Vec2{400, 300}}) {
        Reset();
        Enter();
        Settle();
        TouchAt(p.x, p.y);
        EXPECT_EQ(Action(TAG_TOTAL_COMMAND, 5001), ActionState::Running) << p.x << "," << p.y;
        TickMs(250);
        // Partway down the offset must be below 198, which shows that the strip slides and does
        // not just vanish at the end.
        EXPECT_LT(host->ActionOffset(Find(TAG_TOTAL_COMMAND, 9000)).y, 298 - 100);
        Settle();
        EXPECT_EQ(host->CurrentState(), GS_VIEW_BASE);
        EXPECT_FALSE(Stacked(TAG_TOTAL_COMMAND));
    }
}

TEST_F(TotalCommandTest, CardAndTabTouchesChangeNothingInThePanel) {
    Enter();
    Settle();
    for (int id : {2000, 2201, 2004, 6101, 6102}) {
        Tap(TAG_TOTAL_COMMAND, id);
        // Only the card ids are checked for reaching the game; for the tabs the test checks just
        // that the panel stays as it is.
        if (id < 6000) {
            EXPECT_TRUE(Dispatched(TAG_TOTAL_COMMAND, UE_TOUCH_UP, id)) << id;
        }
        EXPECT_EQ(Action(TAG_TOTAL_COMMAND, 5001), ActionState::Reset) << id;
        // Ended and not Running: no touch restarts the opening, and with 5001 at Reset none starts
        // the closing.
        EXPECT_EQ(Action(TAG_TOTAL_COMMAND, 5000), ActionState::Ended) << id;
        EXPECT_EQ(host->CurrentState(), GS_VIEW_TOTAL_COMMAND);
        EXPECT_EQ(Stack().back(), TAG_TOTAL_COMMAND);
    }
}

TEST_F(TotalCommandTest, BothUseButtonsOfACardRaiseTheSameId) {
    Enter();
    Settle();
    Tap(TAG_TOTAL_COMMAND, 2203); // the main face covers the info face
    EXPECT_TRUE(Dispatched(TAG_TOTAL_COMMAND, UE_TOUCH_UP, 2203));
    // Emptied so that the second tap has to produce the event itself and cannot pass on the first
    // one.
    game.events.clear();
    Find(TAG_TOTAL_COMMAND, 2003)->SetVisible(false); // the game turns card 3 to its info face
    Tap(TAG_TOTAL_COMMAND, 2203);
    EXPECT_TRUE(Dispatched(TAG_TOTAL_COMMAND, UE_TOUCH_UP, 2203));
    EXPECT_FALSE(Dispatched(TAG_TOTAL_COMMAND, UE_TOUCH_UP, 2103));
}

TEST_F(TotalCommandTest, TwentyCardsStand202ApartAndScrollIntoView) {
    Enter();
    Settle();
    auto card_x = [&](int i) { return host->ScreenTransform(Find(TAG_TOTAL_COMMAND, 2000 + i)).x; };
    // Card 0 stands at -360 and card 19 at -360 + 202 * 19 = 3478, far beyond the right edge,
    // which is why it has no point to tap yet.
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(card_x(i), -360 + 202 * i, 0.5f) << i;
    EXPECT_FALSE(host->TapPoint(Find(TAG_TOTAL_COMMAND, 2019)).has_value());

    const float y = host->DrawnArea(Find(TAG_TOTAL_COMMAND, 2000)).cy();
    // Six drags of 800 points ask for 4800, more than the 3478 at which the last card starts, so
    // the list is sure to run into its end. They run at the height of the cards' centre to land on
    // the list.
    for (int k = 0; k < 6; ++k) Drag(400, y, -400, y, 300);
    Settle();
    EXPECT_TRUE(host->TapPoint(Find(TAG_TOTAL_COMMAND, 2019)).has_value());
    EXPECT_FALSE(host->TapPoint(Find(TAG_TOTAL_COMMAND, 2000)).has_value());
    // Clamped to its content: the last card stops inside the view, at its right end.
    Rect last = host->DrawnArea(Find(TAG_TOTAL_COMMAND, 2019));
    EXPECT_GT(last.x0, 200);
    EXPECT_LE(last.x1, 460.5f);
    // Dragging the cards must not count as a touch outside the strip, which would have closed the
    // view.
    EXPECT_EQ(host->CurrentState(), GS_VIEW_TOTAL_COMMAND);
}

// --- Command strip and card ------------------------------------------------------------------------------

class CommandTest : public CareTest {
  protected:
    // The mode travels with the push; the view change carries none and must leave the captions as
    // the push set them.
    void PushStrip(Value mode) {
        host->PushPanel(TAG_COMMAND, true, mode);
        host->ChangeUIState(GS_VIEW_COMMAND, true);
    }
    // Whether the produce captions (tab 6000, labels 2210 + i) and the machine captions (tab 6001, labels
    // 2310 + i) are shown.
    void ExpectCaptions(bool produce, bool machine) {
        EXPECT_EQ(Find(TAG_COMMAND, 6000)->visible(), produce);
        EXPECT_EQ(Find(TAG_COMMAND, 6001)->visible(), machine);
        // Labels 2210 to 2217 and 2310 to 2317. Their own flags are read, so a label left visible
        // inside a hidden tab would still be noticed.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(Find(TAG_COMMAND, 2210 + i)->visible(), produce) << i;
            EXPECT_EQ(Find(TAG_COMMAND, 2310 + i)->visible(), machine) << i;
        }
    }
};

TEST_F(CommandTest, CaptionsFollowTheModeOfTheLatestPush) {
    struct Case {
        Value mode;
        bool produce, machine;
    };
    for (const Case& c :
         {Case{VIEW_PRODUCE_COMMAND_INFO, true, false}, Case{VIEW_MACHINE_COMMAND_INFO, false, true},
          Case{VIEW_EXP, false, false}, Case{std::nullopt, false, false}}) {
        // Each mode is pushed after both others that show captions, with no Reset between. A group
        // left over from the earlier push would show up in one of the two orders.
        for (Value before : {Value{VIEW_PRODUCE_COMMAND_INFO}, Value{VIEW_MACHINE_COMMAND_INFO}}) {
            host->PushPanel(TAG_COMMAND, true, before);
            host->PushPanel(TAG_COMMAND, true, c.mode);
            ExpectCaptions(c.produce, c.machine);
        }
    }
    // Hiding an unknown mode's captions touches neither group.
    g_command_setup(VIEW_MACHINE_COMMAND_INFO, true);
    // The loop's last push left both groups hidden, so the call just above alone accounts for the
    // machine captions expected here.
    g_command_setup(VIEW_FEED_INFO, false);
    ExpectCaptions(false, true);
}

TEST_F(CommandTest, CloseSlidesTheStripDownThenReturnsToTheAquariumAndPopsIt) {
    host->ChangeUIState(GS_VIEW_BASE, true);
    PushStrip(VIEW_PRODUCE_COMMAND_INFO);
    ASSERT_EQ(Stack().back(), TAG_COMMAND);
    Settle();
    EXPECT_NEAR(host->ActionOffset(Find(TAG_COMMAND, 2000)).y, 298, 0.5f);
    // A point above the strip. As with the total command, the touch starts the slide, and the view
    // changes only when the slide has ended.
    TouchAt(0, 150);
    EXPECT_EQ(Action(TAG_COMMAND, 5001), ActionState::Running);
    Settle();
    EXPECT_EQ(host->CurrentState(), GS_VIEW_BASE);
    EXPECT_FALSE(Stacked(TAG_COMMAND));
    EXPECT_TRUE(Stacked(TAG_GAME));
}

TEST_F(CommandTest, CardPanelGoesBackToTheStripWithoutANewOpening) {
    PushStrip(VIEW_MACHINE_COMMAND_INFO);
    Settle();
    host->ChangeUIState(GS_VIEW_COMMAND_INFO, true, VIEW_MACHINE_COMMAND_INFO);
    EXPECT_EQ(Stack().back(), TAG_COMMAND_INFO);
    // Laying the card panel over the strip must not restart the strip's slide.
    EXPECT_EQ(Action(TAG_COMMAND, 5000), ActionState::Ended);
    // A tap on the card itself keeps the panel open; only event 9000 below leads back.
    Tap(TAG_COMMAND_INFO, 2100);
    EXPECT_TRUE(Stacked(TAG_COMMAND_INFO));

    // Raised directly, so the step does not depend on where a touch for 9000 would have to land.
    Raise(TAG_COMMAND_INFO, UE_TOUCH_UP, 9000);
    EXPECT_EQ(host->CurrentState(), GS_VIEW_COMMAND);
    EXPECT_FALSE(Stacked(TAG_COMMAND_INFO));
    EXPECT_EQ(Stack().back(), TAG_COMMAND);
    // Back on the strip the opening is still Ended and the offset still 298: it stands where it
    // was and does not slide in again. The captions also keep the mode of the first push.
    EXPECT_EQ(Action(TAG_COMMAND, 5000), ActionState::Ended);
    EXPECT_NEAR(host->ActionOffset(Find(TAG_COMMAND, 2000)).y, 298, 0.5f);
    ExpectCaptions(false, true);
}

TEST_F(CareTest, RepeatedIdsFindTheFirstInTreeOrder) {
    // Both the ring and a button inside it have id 2000; the ring comes first in the tree, so a
    // search gives the ring.
    EXPECT_EQ(Find(TAG_SEANIMAL_RINGCMD, 2000)->kind(), ElementKind::Rotate);
    EXPECT_EQ(Find(TAG_COMMAND_INFO, 2000)->kind(), ElementKind::Click);
    // The use-button ids of cards 10..19 equal the label ids of cards 0..9; a search for label 2210 + i still
    // answers card i's own label (on its info face, the first of its two), so the game can relabel every
    // card.
    for (int i = 0; i < 20; ++i) {
        // For card 0 the label id 2210 is also card 10's use button, 2200 + 10. The kind check
        // below would fail if the search met the button first.
        Element* label = Find(TAG_TOTAL_COMMAND, 2210 + i);
        ASSERT_EQ(label->kind(), ElementKind::Text) << i;
        // Two levels up must be the info face of the same card: label 2220 belongs under 4210.
        EXPECT_EQ(label->parent()->parent()->id(), 4200 + i) << i;
    }
}

// --- Food placement overlay -----------------------------------------------------------------------------

TEST_F(CareTest, PutFeedControlsSitInTheTopRightCornerOfAnyScreen) {
    for (auto [w, h] : {std::pair{960.f, 640.f}, {1136.f, 640.f}, {1024.f, 768.f}, {800.f, 480.f}}) {
        Reset(true, w, h);
        host->ChangeUIState(GS_VIEW_BASE, true);
        host->ChangeUIState(GS_VIEW_PUT_FEED, true);
        // The overlay must be alone on the stack; the panels of the base view are gone.
        ASSERT_EQ(Stack(), std::vector<int>{TAG_PUT_FEED});
        Rect back = Hit(TAG_PUT_FEED, 9000), list = Hit(TAG_PUT_FEED, 1000);
        // Coordinates count from the screen's centre, with y upwards. On 960 x 640 the back button
        // is centred at (440, 280) and the list button at (368, 280), so the margins to the corner
        // stay the same on all four sizes.
        EXPECT_NEAR(back.cx(), w / 2 - 40, 0.5f) << w << "x" << h;
        EXPECT_NEAR(back.cy(), h / 2 - 40, 0.5f);
        EXPECT_NEAR(list.cx(), w / 2 - 112, 0.5f);
        EXPECT_NEAR(list.cy(), h / 2 - 40, 0.5f);
        EXPECT_NEAR(list.w(), 60, 0.5f);

        // A touch where the overlay has no control must pass through to the world without closing
        // the overlay.
        TouchAt(0, 0);
        EXPECT_TRUE(host->IsStacked(TAG_PUT_FEED));
        EXPECT_FALSE(game.world.empty());

        Tap(TAG_PUT_FEED, 1000);
        EXPECT_EQ(host->CurrentState(), GS_VIEW_TOTAL_COMMAND);
        // The list button passes the kind of entity along with the view, and the panel opens on
        // its first tab.
        EXPECT_EQ(host->CurrentValue(), Value{ENTITY_FOOD});
        EXPECT_EQ(Find(TAG_TOTAL_COMMAND, 6000)->as<TabData>()->selected, 0);
    }
}

TEST_F(CareTest, PutFeedBackReturnsToThePreviousView) {
    host->ChangeUIState(GS_VIEW_BASE, true);
    host->ChangeUIState(GS_VIEW_PUT_FEED, true);
    Tap(TAG_PUT_FEED, 9000);
    EXPECT_EQ(host->CurrentState(), GS_VIEW_BASE);
    EXPECT_FALSE(Stacked(TAG_PUT_FEED));
}

// --- Material popups ------------------------------------------------------------------------------------

TEST_F(CareTest, MaterialsRequestClosesAlikeOnOkAndCancelUnderAnyTag) {
    // There is no Reset between the passes: each closes both of its popups, and the next opens two
    // more under new tags.
    for (int id : {1000, 1001}) {
        // Two popups under two host tags; each closes only itself.
        int first = OpenHostPopup("g_popup_request_materials");
        int second = OpenHostPopup("g_popup_request_materials");
        ASSERT_NE(first, second);
        Settle();
        Tap(second, id);
        EXPECT_TRUE(Dispatched(second, UE_TOUCH_UP, id));
        EXPECT_EQ(Action(second, 5001), ActionState::Running);
        // Both popups come from the same description and share ids, so a close that went by id
        // alone would also start in the first one.
        EXPECT_EQ(Action(first, 5001), ActionState::Reset);
        Settle();
        EXPECT_FALSE(Stacked(second));
        EXPECT_TRUE(Stacked(first));
        Tap(first, id);
        Settle();
        EXPECT_FALSE(Stacked(first));
    }
}

TEST_F(CareTest, RevivalPopupAnswersOnlyItsRightButtonAndKeepsItsBackgroundFull) {
    int tag = OpenHostPopup("g_popup_revive_materials");
    // Reached by its place in the tree; the kind check makes sure that the walk ended at the back
    // frame and not at a neighbour.
    Element* background = Find(tag, -1)->first_child()->first_child();
    ASSERT_EQ(background->kind(), ElementKind::BackFrame);
    EXPECT_NEAR(host->EffectiveScale(background), 1.0f, 0.001f);
    // The opening scales the buttons from a tenth while the background is at full size from the
    // start.
    EXPECT_NEAR(Scale(tag, 1000), 0.1f, 0.001f);
    Settle();

    Tap(tag, 1000);
    EXPECT_TRUE(Dispatched(tag, UE_TOUCH_UP, 1000));
    Settle();
    // The left button's touch reaches the game, but no closing starts and the popup stays, even
    // after time to finish one.
    EXPECT_TRUE(Stacked(tag));
    EXPECT_EQ(Action(tag, 5001), ActionState::Reset);

    Tap(tag, 1001);
    EXPECT_TRUE(Dispatched(tag, UE_TOUCH_UP, 1001));
    TickMs(150);
    EXPECT_NEAR(host->EffectiveScale(background), 1.0f, 0.001f);
    // In the middle of the closing the buttons have shrunk visibly while the background has not.
    EXPECT_LT(Scale(tag, 1001), 0.9f);
    Settle();
    EXPECT_FALSE(Stacked(tag));
}

} // namespace
} // namespace reef::test
