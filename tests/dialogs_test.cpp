// The message popups, the options and help popups, the level-up popup and the tutorial overlay, driven
// through the host as a player would.
#include "app/recording_game.h"

// The fixture names the recording game without its namespace; this makes the name visible to it.
namespace reef::test {
using app::RecordingGame;
}

#include "tests/host_fixture.h"

#include <string>
#include <vector>

namespace reef::test {
namespace {

// Element ids count only within a panel's tag, so the same numbers recur elsewhere: in the options
// popup 1000 and 1001 are its two checks, which toggle and do not close it.
constexpr int kOk = 1000;
constexpr int kCancel = 1001;

class DialogsTest : public HostFixture {
  protected:
    // Opens a definition under a fresh host tag, as the host does for its own popups, and pushes it.
    int OpenPopup(const char* name) {
        // The tag outlives the popup's time on the stack: tests that close a popup push the same
        // tag again without a second OpenUIPanel().
        const int tag = host->NextHostTag();
        host->OpenUIPanel(name, tag);
        host->PushPanel(tag, true);
        return tag;
    }
    float Scale(int tag, int id) { return host->EffectiveScale(Find(tag, id)); }
    bool Shown(int tag, int id) { return host->IsShown(Find(tag, id)); }
    // The Sounds() at the end throws away whatever played on the way in, so a test's next reading
    // starts from here.
    void EnterAquarium() {
        host->ChangeUIState(GS_VIEW_BASE, true);
        Settle();
        Sounds();
    }
};

// --- Message popups ---------------------------------------------------------------------------------

struct AnswerCase {
    const char* popup;
    int answer;
    // Whether the popup leaves the stack after this answer; if not, it must still be there at full
    // scale once things settle.
    bool closes;
};

// ctest names a parameterised test after its parameter's printed form: a readable, stable one.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.popup << " answer " << c.answer;
}

class MessagePopupAnswer : public DialogsTest, public ::testing::WithParamInterface<AnswerCase> {};

// The touch-up is looked for before anything is ticked, so the game must have the answer by the
// time the tap returns. Dispatched() searches the whole history since Reset(), which cannot
// mislead here because the tag is new and is tapped once.
TEST_P(MessagePopupAnswer, ClosesOnlyOnItsAnswersAndHandsTheTouchToTheGame) {
    const AnswerCase& c = GetParam();
    const int tag = OpenPopup(c.popup);
    Settle();
    Sounds();

    Tap(tag, c.answer);
    EXPECT_TRUE(Dispatched(tag, UE_TOUCH_UP, c.answer)) << "the game learns the answer from the touch";
    Settle();
    EXPECT_EQ(host->IsStacked(tag), !c.closes);
    if (!c.closes) {
        EXPECT_FLOAT_EQ(Scale(tag, c.answer), 1.0f) << "left open at full size";
    }
    EXPECT_TRUE(Sounds().empty());
}

// OK on g_popup_notice_state is the odd row: the touch is dispatched like the others, but the
// popup stays up and Cancel is what takes it down.
INSTANTIATE_TEST_SUITE_P(Answers, MessagePopupAnswer,
                         ::testing::Values(AnswerCase{"g_popup_ok", kOk, true},
                                           AnswerCase{"g_popup_yes_no", kOk, true},
                                           AnswerCase{"g_popup_yes_no", kCancel, true},
                                           AnswerCase{"g_popup_notice_state", kOk, false},
                                           AnswerCase{"g_popup_notice_state", kCancel, true}),
                         [](const auto& info) {
                             // gtest wants these names unique and made of letters, digits and
                             // underscores; the suffix keeps g_popup_yes_no_Ok and
                             // g_popup_yes_no_Cancel apart.
                             return std::string(info.param.popup) +
                                    (info.param.answer == kOk ? "_Ok" : "_Cancel");
                         });

class MessagePopupDefinition : public DialogsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MessagePopupDefinition, EveryPushOpensFromATenthAndTheCloseWaitsForTheScaleOut) {
    const int tag = OpenPopup(GetParam());
    EXPECT_NEAR(Scale(tag, kOk), 0.1f, 1e-3);
    Settle();
    EXPECT_NEAR(Scale(tag, kOk), 1.0f, 1e-3);

    // Every popup closes on Cancel or, having no Cancel, on OK.
    const int answer = std::string(GetParam()) == "g_popup_ok" ? kOk : kCancel;
    Tap(tag, answer);
    // Nine steps of 16 ms and one of 6 land inside the scale-out, where the popup is smaller but
    // still stacked. A Settle() here would run past the state being checked.
    TickMs(150);
    EXPECT_TRUE(host->IsStacked(tag)) << "still scaling out";
    EXPECT_LT(Scale(tag, kOk), 1.0f);
    Settle();
    EXPECT_FALSE(host->IsStacked(tag));

    // The panel is not built again, so the very elements that have just shrunk come back, and the
    // push itself has to put their scale back to the start.
    host->PushPanel(tag, true);
    EXPECT_NEAR(Scale(tag, kOk), 0.1f, 1e-3) << "the second push plays the opening again";
    Settle();
    EXPECT_NEAR(Scale(tag, kOk), 1.0f, 1e-3);
}

// Both popups hold the same element ids, so an event matched by id alone would move or close both.
// Only the tag tells them apart.
TEST_P(MessagePopupDefinition, TwoPopupsOfOneDefinitionActOnlyUnderTheirOwnTags) {
    const int first = OpenPopup(GetParam());
    Settle();
    const int second = OpenPopup(GetParam());
    // This must be read before Settle(): a first popup whose opening had restarted would stand
    // near 0.1 now, but would be back at 1 afterwards and hide the mistake.
    EXPECT_NEAR(Scale(first, kOk), 1.0f, 1e-3) << "the second push leaves the first popup's opening alone";
    Settle();

    const int answer = std::string(GetParam()) == "g_popup_ok" ? kOk : kCancel;
    Tap(second, answer);
    Settle();
    EXPECT_FALSE(host->IsStacked(second));
    // An assertion that stops the test, because the taps below need the first popup to be there.
    ASSERT_TRUE(host->IsStacked(first));
    EXPECT_NEAR(Scale(first, kOk), 1.0f, 1e-3);

    Tap(first, answer);
    Settle();
    EXPECT_FALSE(host->IsStacked(first));
}

INSTANTIATE_TEST_SUITE_P(Popups, MessagePopupDefinition,
                         ::testing::Values("g_popup_ok", "g_popup_yes_no", "g_popup_notice_state"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(DialogsTest, NoticePictureStaysAtFullSizeWhileOnlyItsButtonsScale) {
    const int tag = OpenPopup("g_popup_notice_state");
    // The back frame is the outer tag's first child, outside both actions.
    Element* back = Find(tag, -1)->first_child()->first_child();
    ASSERT_EQ(back->kind(), ElementKind::BackFrame);
    EXPECT_FLOAT_EQ(host->EffectiveScale(back), 1.0f);
    EXPECT_NEAR(Scale(tag, kCancel), 0.1f, 1e-3);
    Settle();
    Tap(tag, kCancel);
    // By 200 ms the buttons have lost more than half their size, so a frame that shared their
    // action could not still read 1.
    TickMs(200);
    EXPECT_FLOAT_EQ(host->EffectiveScale(back), 1.0f);
    EXPECT_LT(Scale(tag, kCancel), 0.5f);
}

// The parent is compared and not just the id, so two swapped labels fail: 3002 must hang under OK
// and 3003 under Cancel.
TEST_F(DialogsTest, YesNoLabelsCarryTheIdsTheHostRelabelsThemBy) {
    const int tag = OpenPopup("g_popup_yes_no");
    EXPECT_EQ(Find(tag, 3002)->parent(), Find(tag, kOk));
    EXPECT_EQ(Find(tag, 3003)->parent(), Find(tag, kCancel));
}

// --- Options popup ----------------------------------------------------------------------------------

struct OptionCloseCase {
    int id;
    int sound;
};

void PrintTo(const OptionCloseCase& c, std::ostream* os) {
    *os << "id " << c.id;
}

class OptionClose : public DialogsTest, public ::testing::WithParamInterface<OptionCloseCase> {};

// Sounds() is not called between the push and the tap, so finding one click after the tap also
// shows that the opening is silent.
TEST_P(OptionClose, ScalesOutThenPushesTheGameLayer) {
    EnterAquarium();
    host->PushPanel(TAG_OPTION_POPUP, true);
    EXPECT_NEAR(Scale(TAG_OPTION_POPUP, 2002), 0.1f, 1e-3);
    Settle();

    Tap(TAG_OPTION_POPUP, GetParam().id);
    EXPECT_EQ(Sounds(), std::vector<int>{GetParam().sound});
    EXPECT_TRUE(host->IsStacked(TAG_OPTION_POPUP)) << "the popup waits for its scale-out";
    Settle();
    // Comparing the whole stack shows three things at once: the popup is gone, the game layer is
    // on top, and nothing else was left behind or pushed.
    EXPECT_EQ(Stack(), (std::vector<int>{TAG_BASEMENU, TAG_BASEMENU_UNDER, TAG_GAME}));

    host->PushPanel(TAG_OPTION_POPUP, true);
    EXPECT_NEAR(Scale(TAG_OPTION_POPUP, 2002), 0.1f, 1e-3) << "each push plays the opening again";
}

INSTANTIATE_TEST_SUITE_P(OkAndClose, OptionClose,
                         ::testing::Values(OptionCloseCase{2002, SOUND__Y_BASE_BUTTON_01},
                                           OptionCloseCase{9000, SOUND__Y_BASE_BUTTON_02}),
                         [](const auto& info) { return info.param.id == 9000 ? "Close" : "Ok"; });

TEST_F(DialogsTest, OptionHelpLeavesAtOnceForTheHelpPopup) {
    EnterAquarium();
    host->PushPanel(TAG_OPTION_POPUP, true);
    Settle();
    Sounds();

    // Nothing is ticked between this tap and the checks, so the change of popup has to happen
    // within the touch. The single sound is the popup's own; the button adds no click.
    Tap(TAG_OPTION_POPUP, 2003);
    EXPECT_FALSE(host->IsStacked(TAG_OPTION_POPUP)) << "no closing animation";
    EXPECT_EQ(Stack().back(), TAG_HELP_POPUP);
    // A running action shows that the help popup has begun to open, which its place on the stack
    // alone would not.
    EXPECT_EQ(Find(TAG_HELP_POPUP, 5000)->action_state(), ActionState::Running);
    EXPECT_EQ(Sounds(), std::vector<int>{SOUND__Y_BASE_POPUP});
}

TEST_F(DialogsTest, OptionChecksToggleOnlyTheirOwnLook) {
    EnterAquarium();
    host->PushPanel(TAG_OPTION_POPUP, true);
    Settle();
    Sounds();
    const std::vector<int> stack = Stack();

    // The states are read afresh in each round, since the first round leaves check 1000 toggled.
    // The second round thus tries 1001 beside a neighbour that has changed.
    for (int check : {1000, 1001}) {
        const int other = check == 1000 ? 1001 : 1000;
        const bool before = Find(TAG_OPTION_POPUP, check)->check_on();
        const bool other_before = Find(TAG_OPTION_POPUP, other)->check_on();
        Tap(TAG_OPTION_POPUP, check);
        Settle();
        EXPECT_NE(Find(TAG_OPTION_POPUP, check)->check_on(), before) << check;
        EXPECT_EQ(Find(TAG_OPTION_POPUP, other)->check_on(), other_before) << check;
        EXPECT_EQ(Stack(), stack);
        // Still in Reset after the tap has settled, action 5001 was not started by it.
        EXPECT_EQ(Find(TAG_OPTION_POPUP, 5001)->action_state(), ActionState::Reset);
        EXPECT_TRUE(Sounds().empty());
    }
}

TEST_F(DialogsTest, OptionShowsAllFiveLanguageNamesAtOnePlace) {
    EnterAquarium();
    host->PushPanel(TAG_OPTION_POPUP, true);
    Settle();
    const Element* first = Find(TAG_OPTION_POPUP, 4000);
    for (int k = 0; k < 5; ++k) {
        const Element* name = Find(TAG_OPTION_POPUP, 4000 + k);
        EXPECT_TRUE(host->IsShown(name)) << k;
        // The string ids have a gap, hence the table: element 4002 takes index 2 and so string
        // 1077. The expected text comes from the host, so no language's wording is fixed here.
        EXPECT_EQ(name->as<TextData>()->text, host->GetString(std::vector{1043, 1044, 1077, 1078, 1079}[k]));
        EXPECT_EQ(name->x(), first->x());
        EXPECT_EQ(name->y(), first->y());
    }
}

TEST_F(DialogsTest, MenuBarOptionsButtonLeavesTheBarShut) {
    EnterAquarium();
    Tap(TAG_BASEMENU, 2000);
    Settle();
    Tap(TAG_BASEMENU, 3004);
    // Checked before Settle(), so the popup must be on top as soon as the tap returns.
    EXPECT_EQ(Stack().back(), TAG_OPTION_POPUP);
    Settle();
    Tap(TAG_OPTION_POPUP, 9000);
    Settle();
    EXPECT_EQ(Stack().back(), TAG_GAME);
    // These three describe the shut bar: 2000, which opened it, is back, while 2001 and 9000 are
    // hidden. The stack alone would not reveal a bar left open.
    EXPECT_TRUE(Shown(TAG_BASEMENU, 2000));
    EXPECT_FALSE(Shown(TAG_BASEMENU, 2001));
    EXPECT_FALSE(Shown(TAG_BASEMENU, 9000));
}

// --- Help popup -------------------------------------------------------------------------------------

TEST_F(DialogsTest, HelpMenuElementsOnlyClick) {
    EnterAquarium();
    host->PushPanel(TAG_HELP_POPUP, true);
    Settle();
    Sounds();
    const std::vector<int> stack = Stack();

    // The list becomes 1200, 1000, 1100, 1001, 1101 and so on, nine ids in all. None repeats, so
    // Dispatched() cannot be satisfied by an earlier round's tap.
    std::vector<int> menu = {1200};
    for (int k = 0; k < 4; ++k) {
        menu.push_back(1000 + k);
        menu.push_back(1100 + k);
    }
    for (int id : menu) {
        // A selected face lies beneath its unselected one: the game hides the latter to show it.
        const bool selected = id < 1100;
        // Tap() needs a point where the element can be touched, so 1102 is hidden while 1002 is
        // tapped. It is shown again afterwards because its own turn comes next.
        if (selected) Find(TAG_HELP_POPUP, id + 100)->SetVisible(false);
        Tap(TAG_HELP_POPUP, id);
        Settle();
        if (selected) Find(TAG_HELP_POPUP, id + 100)->SetVisible(true);

        EXPECT_EQ(Sounds(), std::vector<int>{SOUND__Y_BASE_BUTTON_01}) << id;
        EXPECT_TRUE(Dispatched(TAG_HELP_POPUP, UE_TOUCH_UP, id)) << id;
        EXPECT_EQ(Stack(), stack) << id;
        EXPECT_EQ(Find(TAG_HELP_POPUP, 5001)->action_state(), ActionState::Reset) << id;
        // The topics stay visible whatever was tapped: choosing the one to show is left to the
        // game.
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(Find(TAG_HELP_POPUP, 4000 + k)->visible()) << id;
            EXPECT_TRUE(Find(TAG_HELP_POPUP, 4100 + k)->visible()) << id;
        }
    }
}

// Shown does not mean uncovered: the selected faces 1000 to 1003 count as shown although the
// unselected ones lie over them.
TEST_F(DialogsTest, HelpShowsEveryTopicAndBothFacesBeforeTheGameActs) {
    EnterAquarium();
    host->PushPanel(TAG_HELP_POPUP, true);
    Settle();
    for (int k = 0; k < 4; ++k)
        for (int id : {4000 + k, 4100 + k, 1000 + k, 1100 + k}) EXPECT_TRUE(Shown(TAG_HELP_POPUP, id)) << id;
    EXPECT_TRUE(Shown(TAG_HELP_POPUP, 1200));
}

TEST_F(DialogsTest, HelpCloseClicksAtOnceAndPushesTheGameLayerAfterTheScaleOut) {
    EnterAquarium();
    host->PushPanel(TAG_HELP_POPUP, true);
    EXPECT_NEAR(Scale(TAG_HELP_POPUP, 9000), 0.1f, 1e-3);
    Settle();
    Sounds();

    Tap(TAG_HELP_POPUP, 9000);
    EXPECT_EQ(Sounds(), std::vector<int>{SOUND__Y_BASE_BUTTON_02});
    EXPECT_TRUE(host->IsStacked(TAG_HELP_POPUP));
    Settle();
    EXPECT_FALSE(host->IsStacked(TAG_HELP_POPUP));
    EXPECT_EQ(Stack().back(), TAG_GAME);
    // The click was taken by the earlier Sounds(), so this covers the scale-out and the push of
    // the game layer, which must both be silent.
    EXPECT_TRUE(Sounds().empty());
}

// --- Level-up popup ---------------------------------------------------------------------------------

TEST_F(DialogsTest, LevelUpClosesOnlyOnItsCloseButton) {
    const int tag = OpenPopup("g_levelup");
    EXPECT_NEAR(Scale(tag, 6000), 0.1f, 1e-3);
    Settle();
    Sounds();

    TouchAt(0, 0);
    TouchAt(0, -140);
    // RaiseEvent() names the element directly and needs no touchable point, so ids that a tap
    // might not reach are tried too, among them the two that close message popups.
    for (int id : {6000, 7000, 7001, kOk, kCancel}) host->RaiseEvent(tag, {UE_TOUCH_UP, id, 0});
    // The end of an action must not close the popup either; a handler that took any end as the
    // closing one would fail here.
    host->RaiseEvent(tag, {UE_ACTION_END, 5000, 0});
    Settle();
    ASSERT_TRUE(host->IsStacked(tag));
    EXPECT_NEAR(Scale(tag, 6000), 1.0f, 1e-3);

    Tap(tag, 9000);
    Settle();
    EXPECT_FALSE(host->IsStacked(tag));
    // The last reading was before the stray touches, so they and the close button must all have
    // been silent.
    EXPECT_TRUE(Sounds().empty());

    host->PushPanel(tag, true);
    EXPECT_NEAR(Scale(tag, 6000), 0.1f, 1e-3);
}

// --- Tutorial overlay -------------------------------------------------------------------------------

class TutorialTest : public DialogsTest {
  protected:
    // The base SetUp() has to come first, since it makes the host that OpenPopup() uses.
    void SetUp() override {
        DialogsTest::SetUp();
        tag = OpenPopup("g_tutorial");
        Settle();
        Sounds();
    }
    int Page() { return host->SlidePage(Find(tag, 1000)); }
    // A drag across the middle of the pages, right to left, to the next page.
    void NextPage() {
        // The drag covers 400 points in (200 + 15) / 16 = 13 steps of about 15 ms. Settle() then
        // lets the slide come to rest, so that Page() is not read in mid-move.
        Drag(200, 60, -200, 60);
        Settle();
    }
    int tag = 0;
};

// There are six pages, 0 to 5: five drags reach the last, and a sixth must leave it where it is.
TEST_F(TutorialTest, PagesAreDraggedToTheLastWhereTheStartButtonEndsTheOverlay) {
    for (int page = 0; page < 5; ++page) {
        EXPECT_EQ(Page(), page);
        EXPECT_FALSE(host->TapPoint(Find(tag, 4000)).has_value()) << "no start button on page " << page;
        NextPage();
    }
    EXPECT_EQ(Page(), 5);
    NextPage();
    EXPECT_EQ(Page(), 5) << "no page after the last";

    auto start = host->TapPoint(Find(tag, 4000));
    ASSERT_TRUE(start.has_value());
    EXPECT_NEAR(start->x, 0, 1) << "page 5, 880 * 5 along the slide, has come to where page 0 was";
    // No Settle() follows, so the overlay must be gone when the tap returns, with no closing
    // animation to wait for.
    Tap(tag, 4000);
    EXPECT_FALSE(host->IsStacked(tag));
    EXPECT_TRUE(Sounds().empty());
}

// The final drag is the control: it turns the page, so the first two failed because of where they
// were and not because the slide was stuck.
TEST_F(TutorialTest, DragsOutsideThePageAreaDoNotTurnPages) {
    Drag(200, -200, -200, -200); // below the 400-point-high area
    Settle();
    // Half of 750 is 375, so both ends of this drag, 470 and 390, lie to the right of the area,
    // while the last drag starts inside at 350.
    Drag(470, 240, 390, 240); // right of the 750-point-wide area
    Settle();
    EXPECT_EQ(Page(), 0);
    Drag(350, 250, -350, 250); // inside, near its top edge
    Settle();
    EXPECT_EQ(Page(), 1);
}

// The taps reach the game but the panel does nothing with them. As the page stays at 0, each id is
// tried from the same state.
TEST_F(TutorialTest, ArrowsAndDotsChangeNothing) {
    std::vector<int> ids = {100, 101};
    for (int k = 0; k < 6; ++k) ids.push_back(2000 + k);
    for (int id : ids) {
        Tap(tag, id);
        Settle();
        EXPECT_TRUE(Dispatched(tag, UE_TOUCH_UP, id)) << id;
        EXPECT_EQ(Page(), 0) << id;
        EXPECT_TRUE(host->IsStacked(tag)) << id;
    }
    // None of 2100 to 2105 is hidden by the panel, though only one page is current.
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(Shown(tag, 2100 + k)) << k;
    EXPECT_TRUE(Sounds().empty());
}

} // namespace
} // namespace reef::test
