// The panel host on its own, with small fixture panels: the stack and its marks, contexts, the id index,
// the event queue, touch routing, actions and slides.
#include "app/recording_game.h"
#include "host/easing.h"
#include "host/ui_host.h"
#include "ui/setting_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace reef {
namespace {

// Fixture panels whose entry points call back into the running test.
UIHost* g_host = nullptr;
// Trace of the fixture panels' entry points in the order they ran. It is a global, so SetUp
// empties it; tests then compare the whole list, which also catches calls that should not have
// happened.
std::vector<std::string> g_log;
// The three hooks let a test put its own code inside an entry point. They usually capture the
// test's locals by reference, so they must not outlive the test body; an empty hook leaves the
// entry point with its log line alone.
std::function<void(const char*)> g_start;
std::function<void(const char*)> g_push;
std::function<void(const char*, const UIEvent&)> g_event;

// A PanelDefinition holds plain functions with no state of their own, so the panel's identity has
// to be part of the function. Each N gives a separate set of entry points that differ in the name
// they log and hand to the hooks. N must stay within 0 to 3, the bounds of the name table.
template <int N> struct Def {
    static const char* Name() {
        // The order here must match the rows of kDefs, since Def<2> has to log "gamma" when the
        // host opens the row named "gamma". A new fixture panel needs an entry in both.
        static const char* names[] = {"alpha", "beta", "gamma", "popup"};
        return names[N];
    }
    static void Start() {
        // The tag is read from the host and not passed in, so a line such as "start alpha tag 1"
        // also shows that the panel's context was set before Start ran. The line is written before
        // the hook runs, which keeps it ahead of whatever the hook sets off.
        g_log.push_back(std::string("start ") + Name() + " tag " + std::to_string(g_host->GetMyTagID()));
        if (g_start) g_start(Name());
    }
    static void Push(Value v) {
        // A push without a value is logged as "-", one with a value as its number: "push alpha -
        // tag 1" against "push beta 7 tag 2". The two stay distinct even for the value 0, because
        // the test is whether a value is held.
        g_log.push_back(std::string("push ") + Name() + " " + (v ? std::to_string(*v) : "-") + " tag " +
                        std::to_string(g_host->GetMyTagID()));
        if (g_push) g_push(Name());
    }
    static void Pop() { g_log.push_back(std::string("pop ") + Name()); }
    static void Event(const UIEvent& e) {
        // Logs the numeric type and then the id, so the start and end of action 5000 read "event
        // alpha 15 5000" and "event alpha 16 5000". The event's data is left out; tests that need
        // it look in the recording game's events.
        g_log.push_back(std::string("event ") + Name() + " " + std::to_string(e.type) + " " +
                        std::to_string(e.id));
        if (g_event) g_event(Name(), e);
    }
};

// Gives the names only. FixtureChange works by tag and takes alpha to be open as 1, beta as 2 and
// gamma as 3, so a test that changes views has to open them under those tags.
const PanelDefinition kDefs[] = {
    {"alpha", Def<0>::Start, Def<0>::Push, Def<0>::Pop, Def<0>::Event},
    {"beta", Def<1>::Start, Def<1>::Push, Def<1>::Pop, Def<1>::Event},
    {"gamma", Def<2>::Start, Def<2>::Push, Def<2>::Pop, Def<2>::Event},
    {"popup", Def<3>::Start, Def<3>::Push, Def<3>::Pop, Def<3>::Event},
};

// A view-state change for the fixture: state 1 shows beta with alpha over it, state 2 gamma.
void FixtureChange(int state, bool init, Value value) {
    // The marks are cleared before the pushes, which then show which panels belong to the new
    // view. Nothing is popped here: the logs tests expect have the new view's push lines ahead of
    // the old view's pop lines, so the host takes the leftovers off after the pushes.
    g_host->ClearRefAllPanel();
    g_host->ClearTouchStack();
    if (state == 1) {
        // The later push lies on top, so beta goes first and the stack reads 2, 1 from the bottom.
        // The same init and value go to both panels of the view.
        g_host->PushPanel(2, init, value);
        g_host->PushPanel(1, init, value);
    } else if (state == 2) {
        g_host->PushPanel(3, init, value);
    }
    // Runs for each state, including one that pushes nothing. The game is expected to hear this
    // with the old view already off the stack, although the call stands before the host's removal
    // of it.
    g_host->ChangeListenerState(state, init, value);
}

// Holds a new host and recording game for each test, while the hooks and the log are globals that
// have to be reset by hand. Coordinates in the tests have their origin at the centre of the
// screen, with y growing upwards.
class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_host = &host;
        g_log.clear();
        g_start = nullptr;
        g_push = nullptr;
        g_event = nullptr;
        host.SetDefinitions(kDefs);
        // From here on ChangeUIState and ChangePreUIState go through FixtureChange, so what a view
        // consists of is decided in this file.
        host.SetRegistryHooks({FixtureChange});
        host.SetGame(&game);
        SheetCatalogue sheets;
        std::string error;
        // The sizes here carry the numbers in the touch tests. Frame 0 is 100 x 50, so at the
        // origin it covers x from -50 to 50 and y from -25 to 25; frame 1 is as large as a 960 x
        // 640 screen; frame 2 is a 40 x 40 knob. Animation "a" has 4 frames at 8 a second, half a
        // second a play. A parse failure here is fatal, so GoogleTest does not go on to run the
        // test body.
        ASSERT_TRUE(
            sheets.Parse("frame s 0 100 50 #336699\nframe s 1 960 640 #224466\nframe s 2 40 40 #6c757d\n"
                         "anim a 4 8 64 64 #ff0000\n",
                         "test.tsv", &error))
            << error;
        host.SetSheets(std::move(sheets));
        // A definition alone does not let a panel open; its name must be bound as well. Binding in
        // the order of kDefs also fixes the start of the list that Bound() gives.
        for (const auto& d : kDefs) host.BindUIFile(d.name);
    }
    // Drops the hooks before the next test, because the locals they captured ended with the test
    // body and a later call would reach dead variables.
    void TearDown() override {
        g_start = nullptr;
        g_push = nullptr;
        g_event = nullptr;
    }
    // No time passes between press and release, so this is a tap with no movement and no drag or
    // flick can come of it.
    void Tap(Vec2 p) {
        host.Touch(TouchPhase::Down, p);
        host.Touch(TouchPhase::Up, p);
    }
    // Looks through what the game has received since game.events was last cleared, so a test that
    // asks about one particular touch has to clear the list first. The data is not compared.
    bool Heard(int tag, int type, int id) {
        for (const auto& d : game.events)
            if (d.tag == tag && d.evt.type == type && d.evt.id == id) return true;
        return false;
    }

    UIHost host;
    app::RecordingGame game;
};

TEST_F(HostTest, StackOperationsOnUnknownOrUnstackedTagsAreHarmless) {
    // Tag 9 has no panel at all, while tag 1 below is open but not stacked. Both cases must leave
    // the stack empty, since opening a panel does not push it.
    host.PushPanel(9, true);
    host.PopPanel(9);
    host.MoveToTopPanel(9);
    host.OpenUIPanel("alpha", 1);
    host.PopPanel(1);
    host.MoveToTopPanel(1);
    EXPECT_TRUE(host.Stack().empty());
    host.OpenUIPanel("nothing", 5);
    host.OpenUIPanel("alpha", 0);
    host.OpenUIPanel("beta", 1); // the tag is taken: ignored
    // The name "nothing" was not bound, so no panel exists under 5, and the second open under tag
    // 1 must not have replaced alpha with beta.
    EXPECT_EQ(host.FindPanel(5), nullptr);
    EXPECT_STREQ(host.DefinitionName(*host.FindPanel(1)), "alpha");
}

TEST_F(HostTest, APanelOpensOnlyWhenItsNameIsBoundAndCompiledInWhicheverCameFirst) {
    std::vector<std::string> warnings;
    // Collecting the warnings in a list and comparing the whole of it shows that each refused open
    // warns once and that binding a name twice does not warn.
    host.on_warning = [&](const std::string& w) { warnings.push_back(w); };
    host.OpenUIPanel("delta", 5); // neither bound nor compiled in
    host.BindUIFile("delta");
    host.BindUIFile("delta");
    host.BindUIFile("alpha"); // bound already
    host.OpenUIPanel("delta", 5);
    EXPECT_EQ(host.FindPanel(5), nullptr);
    // The two refusals are told apart: before the binding the name is unknown, after it the name
    // is known but has no definition behind it.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "OpenUIPanel: no definition named 'delta' is registered",
                            "OpenUIPanel: 'delta' is registered but not compiled in",
                        }));
    // Names keep the order of their first binding, the four from SetUp ahead of "delta", and a
    // repeated binding adds no second entry.
    EXPECT_EQ(host.Bound(), (std::vector<std::string>{"alpha", "beta", "gamma", "popup", "delta"}));
    // Definitions given after the binding: both names bound before still open, and no other.
    const PanelDefinition later[] = {{"delta", nullptr, nullptr, nullptr, nullptr},
                                     kDefs[1],
                                     {"omega", nullptr, nullptr, nullptr, nullptr}};
    // The new catalogue replaces the old one and is matched against the names already bound.
    // "delta" and "beta" are in both and open; "omega" is defined but not bound; "alpha" is bound
    // but no longer defined. Delta's null entry points do not keep it from opening.
    host.SetDefinitions(later);
    host.OpenUIPanel("delta", 5);
    host.OpenUIPanel("beta", 6);
    host.OpenUIPanel("omega", 7);
    host.OpenUIPanel("alpha", 8);
    EXPECT_STREQ(host.DefinitionName(*host.FindPanel(5)), "delta");
    EXPECT_STREQ(host.DefinitionName(*host.FindPanel(6)), "beta");
    EXPECT_EQ(host.FindPanel(7), nullptr);
    EXPECT_EQ(host.FindPanel(8), nullptr);
    EXPECT_EQ(warnings.back(), "OpenUIPanel: 'alpha' is registered but not compiled in");
}

TEST_F(HostTest, ADefinitionIsFoundByItsNameWhereverTheNameLies) {
    std::vector<std::string> warnings;
    host.on_warning = [&](const std::string& w) { warnings.push_back(w); };
    const std::string copy = "beta"; // the name, elsewhere than the catalogue's literal
    host.OpenUIPanel(copy, 2);
    // This view starts at the same address as the catalogue's "gamma" but is just "gam". A lookup
    // that compared addresses and not lengths would open gamma here, while one that relied on
    // addresses alone would miss the copy of "beta" above.
    host.OpenUIPanel(std::string_view(kDefs[2].name, 3), 3); // the start of "gamma", where it lies
    EXPECT_STREQ(host.DefinitionName(*host.FindPanel(2)), "beta");
    EXPECT_EQ(host.FindPanel(3), nullptr);
    EXPECT_EQ(warnings, (std::vector<std::string>{"OpenUIPanel: no definition named 'gam' is registered"}));
}

TEST_F(HostTest, PushOfAStackedPanelMovesItToTheTopAndInitRunsPush) {
    host.OpenUIPanel("alpha", 1);
    host.OpenUIPanel("beta", 2);
    // The stack goes from 1 to 1, 2 and then to 2, 1: pushing a stacked panel moves it and makes
    // no second entry. This first push has no init, which is why the log below holds a single push
    // line for alpha.
    host.PushPanel(1);
    host.PushPanel(2, true, 7);
    host.PushPanel(1, true);
    EXPECT_EQ(host.Stack(), (std::vector<int>{2, 1}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"start alpha tag 1", "start beta tag 2", "push beta 7 tag 2",
                                               "push alpha - tag 1"}));
}

TEST_F(HostTest, ViewChangeRemovesWhatItDoesNotPushTopFirstAndKeepsPopups) {
    host.OpenUIPanel("alpha", 1);
    host.OpenUIPanel("beta", 2);
    host.OpenUIPanel("gamma", 3);
    host.OpenUIPanel("popup", 100);
    // The popup mark sits on the panel's root and is what lets the panel outlast a view change
    // that does not push it.
    host.FindPanel(100)->root->SetCustomEvent(IE_POPUP);
    host.ChangeUIState(1, false);
    host.PushPanel(100);
    g_log.clear();
    host.ChangeUIState(2, true, 5);
    // Before the change the stack is 2, 1, 100. Gamma is pushed by the view yet ends beneath the
    // popup, and the old panels leave from the top down: alpha, then beta.
    EXPECT_EQ(host.Stack(), (std::vector<int>{3, 100}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"push gamma 5 tag 3", "pop alpha", "pop beta"}));
    ASSERT_EQ(game.listened.size(), 2u);
    EXPECT_EQ(game.listened.back().state, 2);
    // Back to the previous view, with its value.
    host.ChangePreUIState(false);
    EXPECT_EQ(host.Stack(), (std::vector<int>{2, 1, 100}));
    // The first change to state 1 was made without a value, so going back restores none. The 5
    // belongs to state 2 and must not be carried over.
    EXPECT_EQ(game.listened.back().value, std::nullopt);
}

// The game behind a view change: what it hears, each with the stack as it stood then, and a world touch's
// release that changes the view.
struct StackWitness : GameListener {
    // Both pointers must be set before the host is given this listener, since each logged line
    // reads the stack through the one and is written through the other.
    UIHost* host = nullptr;
    std::vector<std::string>* log = nullptr;
    std::function<void()> on_world_release;
    // Lists the tags from the bottom up, each with a space before it, so "over" followed by the
    // result for beta beneath alpha reads "over 2 1". An empty stack leaves just "over".
    std::string Stack() const {
        std::string out;
        for (int tag : host->Stack()) out += " " + std::to_string(tag);
        return out;
    }
    void ChangeListenerState(int state, bool, Value) override {
        log->push_back("told " + std::to_string(state) + " over" + Stack());
    }
    void OnPanelEvent(int tag, const UIEvent& e) override {
        log->push_back("game hears " + std::to_string(tag) + " " + std::to_string(e.type) + " " +
                       std::to_string(e.id) + " over" + Stack());
    }
    void OnWorldTouch(TouchPhase phase, Vec2) override {
        // Acts on the release alone, so a tap on the world starts one view change and not one for
        // the press as well.
        if (phase == TouchPhase::Up && on_world_release) on_world_release();
    }
};

// View 1 pushes beta, whose push starts an action of 0 seconds, then alpha; gamma, the view before, leaves.
// Started from the top level, from a panel's handler or from the game's world touch, the change is one step:
// gamma is off when the game is told, and the action's events come after it, with the view's whole stack.
TEST_F(HostTest, AViewChangeIsOneStepWhoeverStartsIt) {
    std::vector<std::string> log;
    StackWitness witness;
    witness.host = &host;
    witness.log = &log;
    // The witness takes the place of the fixture's recording game, so Heard and game.events tell
    // nothing in this test; everything is read from the shared log.
    host.SetGame(&witness);
    constexpr int kChange = 77; // gamma's button that changes the view
    g_start = [&](const char* name) {
        Element* root = host.GetLastPanel();
        if (std::string(name) == "beta")
            root->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1, 1, 0, 0))->SetEventID(5000);
        if (std::string(name) == "gamma")
            root->AppendUI(host.MakeDoClick(kChange, 0, 0))->AppendUI(host.MakeImage(0, 0, "s", 0));
    };
    g_push = [&](const char* name) {
        // Starting the action from push puts its two events in the middle of the view change,
        // while the stack is still being rearranged. With 0 seconds to run it raises both start
        // and end at this point, and the host must hold them back until the change is complete.
        if (std::string(name) == "beta") host.SearchUI(2, 5000)->SetCustomEvent(IE_ACTION_START);
    };
    g_event = [&](const char* name, const UIEvent& e) {
        log.push_back(std::string("event ") + name + " " + std::to_string(e.type) + " " +
                      std::to_string(e.id) + " over" + witness.Stack());
        // The view changes while gamma's own handler is still running, so the panel that leaves
        // the stack is the one whose code is on the call stack.
        if (e.type == UE_TOUCH_UP && e.id == kChange) host.ChangeUIState(1, true);
    };
    host.OpenUIPanel("alpha", 1);
    host.OpenUIPanel("beta", 2);
    host.OpenUIPanel("gamma", 3);

    // The panel hears each event before the game does, and every line carries the final stack "2
    // 1". A gamma still present, or alpha not yet pushed, would show as a different tail on the
    // line.
    const std::vector<std::string> one_step = {
        "told 1 over 2 1",
        "event beta 15 5000 over 2 1",
        "game hears 2 15 5000 over 2 1",
        "event beta 16 5000 over 2 1",
        "game hears 2 16 5000 over 2 1",
    };
    const struct {
        const char* from;
        std::function<void()> change;
    } cases[] = {
        {"the top level", [&] { host.ChangeUIState(1, true); }},
        {"a panel's handler",
         [&] {
             // Gamma's button is drawn with frame 0 at the origin, so this point lies on it and
             // the release reaches the handler above.
             Tap({0, 0});
         }},
        {"the game's world touch",
         [&] {
             // The hook is set for this tap alone, so that it cannot fire in another case. The
             // point (300, 200) lies well outside the 100 x 50 button, and with nothing else there
             // to take it the touch goes on to the world.
             witness.on_world_release = [&] { host.ChangeUIState(1, true); };
             Tap({300, 200});
             witness.on_world_release = nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // Puts each case at the same start, gamma alone on the stack. The log is cleared
        // afterwards because this change writes lines of its own.
        host.ChangeUIState(2, true);
        ASSERT_EQ(host.Stack(), (std::vector<int>{3}));
        log.clear();
        c.change();
        // The touch on gamma's button that started the change is no part of it.
        std::erase_if(log, [&](const std::string& line) {
            // The id is the last number before "over", so looking for " 77 over" picks out the
            // button's events from panel and game alike without touching lines that have 77
            // elsewhere.
            return line.find(" " + std::to_string(kChange) + " over") != std::string::npos;
        });
        EXPECT_EQ(log, one_step);
        EXPECT_EQ(host.Stack(), (std::vector<int>{2, 1}));
    }
}

// A panel may become a popup while it is stacked, and a popup may leave and come back: each view change
// still keeps exactly the popups on the stack, above the view's panels.
TEST_F(HostTest, PopupsMarkedWhileStackedOrPushedAgainStayOnTop) {
    host.OpenUIPanel("alpha", 1);
    host.OpenUIPanel("beta", 2);
    host.OpenUIPanel("popup", 100);
    host.PushPanel(100);
    host.FindPanel(100)->root->SetCustomEvent(IE_POPUP); // stacked already
    host.ChangeUIState(1, false);
    EXPECT_EQ(host.Stack(), (std::vector<int>{2, 1, 100}));
    host.PopPanel(100);
    host.ChangeUIState(2, false);
    // The popup was popped by hand before the change, and its mark alone does not bring it back.
    // State 2 pushes tag 3, which has no panel in this test, so nothing is left.
    EXPECT_TRUE(host.Stack().empty()); // gamma is not open here
    host.PushPanel(100);
    host.ChangeUIState(1, false);
    // The popup was the whole stack before this change, yet the view's panels go in beneath it, so
    // the result is the same as when it had been there all along.
    EXPECT_EQ(host.Stack(), (std::vector<int>{2, 1, 100}));
}

TEST_F(HostTest, PreviousViewWithNoneYetDoesNothing) {
    // The game's listener must not be called either; an empty list shows that no change was made
    // at all.
    host.ChangePreUIState(true);
    EXPECT_TRUE(game.listened.empty());
}

TEST_F(HostTest, ContextAnswersTheRunningPanelAndNothingOutside) {
    host.OpenUIPanel("alpha", 1);
    host.OpenUIPanel("beta", 2);
    std::vector<int> seen;
    g_event = [&](const char* name, const UIEvent&) {
        seen.push_back(host.GetMyTagID());
        // Init makes beta's push run inside alpha's handler, with beta's tag as the context. The
        // second reading of the tag has to be 1 again, which shows that the outer context is
        // restored after the nested call.
        if (std::string(name) == "alpha") host.PushPanel(2, true); // nests: beta's push runs at once
        seen.push_back(host.GetMyTagID());
    };
    host.RaiseEvent(1, {UE_TOUCH_UP, 5, 0});
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    EXPECT_EQ(g_log.back(), "push beta - tag 2");
    // Outside any entry point the tag reads 0. RunInContext below lends a panel's context to code
    // that is not one of its entry points.
    EXPECT_EQ(host.GetMyTagID(), 0);
    int inside = -1;
    host.RunInContext(2, [&] { inside = host.GetMyTagID(); });
    EXPECT_EQ(inside, 2);
}

TEST_F(HostTest, SearchFindsTheFirstInTreeOrderThroughAppendsAndRenames) {
    // The finished tree is root with left holding a and c, and right holding b. Ids 7 on a and b
    // are indexed in the order b, a, so an index that answered with its first entry would give the
    // wrong element.
    Element *a = nullptr, *b = nullptr, *c = nullptr, *loose = nullptr;
    g_start = [&](const char*) {
        Element* root = host.GetLastPanel();
        Element* left = root->AppendUI(host.MakeTag(0, 0));
        Element* right = root->AppendUI(host.MakeTag(0, 0));
        // Built bottom-up and attached later: the later sibling's child is indexed first.
        b = right->AppendUI(host.MakeTag(0, 0));
        b->SetEventID(7);
        a = host.MakeTag(0, 0);
        a->SetEventID(7);
        left->AppendUI(a);
        c = left->AppendUI(host.MakeTag(0, 0));
        loose = host.MakeTag(0, 0);
        loose->SetEventID(9); // never appended: not in the tree
    };
    host.OpenUIPanel("alpha", 1);
    EXPECT_EQ(host.SearchUI(1, 7), a);
    a->SetEventID(8);
    EXPECT_EQ(host.SearchUI(1, 7), b);
    // Now b and c both carry 7. C got the id last but hangs under left, which comes before right,
    // so it has to win over b.
    c->SetEventID(7);
    EXPECT_EQ(host.SearchUI(1, 7), c);
    EXPECT_EQ(host.SearchUI(1, 8), a);
    EXPECT_EQ(host.SearchUI(1, -1), host.FindPanel(1)->root);
    // Id 9 was set on an element that was made in this panel but not attached, and a search covers
    // the tree alone. The answer is an inert element and not a null pointer, so callers can use
    // the result without a check.
    Element* none = host.SearchUI(1, 9);
    EXPECT_TRUE(none->is_null());
    EXPECT_TRUE(host.SearchUI(42, 7)->is_null());
    // The inert element takes every operation and stays inert.
    none->SetVisible(true);
    none->SetCustomEvent(IE_ACTION_START);
    none->SetEventID(3);
    // An append under the inert element still hands back the child, so chained calls keep working,
    // but it makes no link: loose stays without a parent.
    EXPECT_EQ(none->AppendUI(loose), loose);
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_FALSE(none->visible());
}

// Each rule of AppendUI, one case a row: a refused append changes nothing and answers the child.
TEST_F(HostTest, AppendRefusesEachOfItsRulesAndLinksAnythingElse) {
    Element *root = nullptr, *outer = nullptr, *inner = nullptr, *loose = nullptr, *other = nullptr;
    g_start = [&](const char* name) {
        if (std::string(name) == "beta") {
            // This element is made while beta's entry point runs, so it belongs to beta. It has no
            // parent, which leaves belonging to another panel as the one reason for refusing it
            // below.
            other = host.MakeTag(0, 0);
            return;
        }
        root = host.GetLastPanel();
        outer = root->AppendUI(host.MakeTag(0, 0));
        inner = outer->AppendUI(host.MakeTag(0, 0));
        loose = host.MakeTag(0, 0);
        loose->SetEventID(9);
    };
    host.OpenUIPanel("alpha", 1);
    host.OpenUIPanel("beta", 2);
    Element* inert = host.SearchUI(1, 12345);
    ASSERT_TRUE(inert->is_null());

    struct Case {
        const char* rule;
        Element* parent;
        Element* child;
    };
    // The tree is root, outer, inner in one line, with loose unattached. The last two rows would
    // close a loop in that line, after which a walk up or down the tree would not end.
    const Case refused[] = {
        {"a null child", inner, nullptr},
        {"the inert element as the child", inner, inert},
        {"the inert element as the parent", inert, loose},
        {"a panel's root", inner, root},
        {"a child with a parent", root, inner},
        {"another panel's element", inner, other},
        {"the parent itself", inner, inner},
        {"an ancestor of the parent", inner, outer},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.rule);
        // The append runs in alpha's context and must answer the child it was given, including
        // null. The checks that follow are the same for each row because a refusal has to leave
        // the tree as it was, so the rows do not depend on each other.
        host.RunInContext(1, [&] { EXPECT_EQ(c.parent->AppendUI(c.child), c.child); });
        EXPECT_EQ(outer->parent(), root);
        EXPECT_EQ(inner->parent(), outer);
        EXPECT_EQ(inner->first_child(), nullptr);
        EXPECT_EQ(loose->parent(), nullptr);
        EXPECT_EQ(other->parent(), nullptr);
        EXPECT_EQ(root->parent(), nullptr);
    }
    EXPECT_TRUE(host.SearchUI(1, 9)->is_null());

    // Anything else is linked, and under the tree it is found at once.
    EXPECT_EQ(inner->AppendUI(loose), loose);
    EXPECT_EQ(loose->parent(), inner);
    EXPECT_EQ(host.SearchUI(1, 9), loose);
}

TEST_F(HostTest, EventsRaisedDuringAnEntryPointWaitUntilItReturns) {
    bool built = false;
    g_start = [&](const char*) {
        Element* action =
            host.GetLastPanel()->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1, 0, 0));
        action->SetEventID(5000);
        action->SetCustomEvent(IE_ACTION_START);
        // The log holds the "start alpha" line and nothing else, although the action has been
        // started and, with 0 seconds to run, is over. Its events are queued, so a handler does
        // not meet a panel that is half built.
        EXPECT_TRUE(g_log.size() == 1); // nothing dispatched yet
        built = true;
    };
    g_event = [&](const char*, const UIEvent& e) {
        if (e.type == UE_ACTION_END) {
            EXPECT_TRUE(built);
        }
    };
    host.OpenUIPanel("alpha", 1);
    // Both events follow the return of Start, in the order they were raised.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"start alpha tag 1", "event alpha 15 5000", "event alpha 16 5000"}));
    // The game hears each event after the panel.
    ASSERT_EQ(game.events.size(), 2u);
    EXPECT_EQ(game.events[1].evt.type, UE_ACTION_END);
}

TEST_F(HostTest, AnEventLoopIsCutAndTheHostStaysUsable) {
    // Each event raises itself again, so the queue would not run empty by itself. Without a limit
    // in the host the RaiseEvent call below would not return.
    g_event = [&](const char*, const UIEvent& e) { host.RaiseEvent(1, e); };
    std::string warning;
    host.on_warning = [&](const std::string& w) { warning = w; };
    host.OpenUIPanel("alpha", 1);
    host.RaiseEvent(1, {UE_TOUCH_UP, 1, 0});
    EXPECT_NE(warning.find("events in one step"), std::string::npos);
    // After the cut the host must still take work: a push that went wrong here would point to
    // state left over from the broken-off step.
    host.PushPanel(1);
    EXPECT_EQ(host.Stack(), (std::vector<int>{1}));
}

// --- Actions -------------------------------------------------------------------------------------

class ActionTest : public HostTest {
  protected:
    // Builds alpha under tag 1 from the given function and stacks it, so that its elements can be
    // touched and its actions run. The hook is dropped again at the end, which keeps a panel
    // opened later in the test from being built with the same content.
    void Build(std::function<void(Element* root)> build) {
        g_start = [build, this](const char*) { build(host.GetLastPanel()); };
        host.OpenUIPanel("alpha", 1);
        host.PushPanel(1);
        g_start = nullptr;
    }
    Element* Find(int id) { return host.SearchUI(1, id); }
    // Ticks in steps of 16 ms and rounds up to a whole step, so slightly more time passes than
    // asked for. TickFor(0.1f) makes 7 ticks, 0.112 s in all. Tests leave room for this around
    // their limits.
    void TickFor(float seconds) {
        for (float t = 0; t < seconds; t += 0.016f) host.Tick(0.016f);
    }
};

TEST_F(ActionTest, NestedScalesMultiplyAndMovesAddUnderTheScale) {
    Build([&](Element* root) {
        Element* outer = root->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 1.0, 0, 0));
        outer->SetEventID(1);
        Element* inner = outer->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.01, 0.01, 0, 0));
        inner->SetEventID(2);
        Element* move = inner->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 100, 0, 0, 0));
        move->SetEventID(3);
        move->AppendUI(host.MakeImage(0, 0, "s", 0))->SetEventID(4);
    });
    EXPECT_FLOAT_EQ(host.EffectiveScale(Find(4)), 1.0f); // built, neither reset nor started: natural
    EXPECT_EQ(Find(1)->action_state(), ActionState::Reset);
    // The effects combine down the line of ancestors: 1.0 times 0.01 gives the scale 0.01, and the
    // move of 100 points lies beneath that scale, so it shifts the image by 1 point on screen.
    for (int id : {1, 2, 3}) Find(id)->SetCustomEvent(IE_ACTION_START);
    EXPECT_EQ(Find(2)->action_state(), ActionState::Ended); // 0 seconds: at once
    EXPECT_NEAR(host.EffectiveScale(Find(4)), 0.01f, 1e-6);
    EXPECT_NEAR(host.ActionOffset(Find(4)).x, 1.0f, 1e-4); // 100 points under a scale of 0.01
    EXPECT_NEAR(host.ScreenTransform(Find(4)).x, 1.0f, 1e-4);
}

// An unknown kind runs linearly, below the first scale kind as a move and above as a scale, however far
// out of range the game passes it.
TEST_F(ActionTest, AnUnknownKindMovesOrScalesByWhereItLiesHoweverFarOut) {
    Build([&](Element* root) {
        Element* scale = root->AppendUI(host.MakeDoAction(100000, 0.5, 0.5, 0, 0));
        scale->SetEventID(1);
        scale->AppendUI(host.MakeImage(0, 0, "s", 0))->SetEventID(2);
        Element* move = root->AppendUI(host.MakeDoAction(-100000, 50, 0, 0, 0));
        move->SetEventID(3);
        move->AppendUI(host.MakeImage(0, 0, "s", 0))->SetEventID(4);
    });
    for (int id : {1, 3}) Find(id)->SetCustomEvent(IE_ACTION_START);
    // Each branch is checked for both effects: the far positive kind scales to 0.5 and moves
    // nothing, the far negative one moves by 50 and leaves the scale at 1. A kind used unchecked
    // as an index would read far outside a table.
    EXPECT_NEAR(host.EffectiveScale(Find(2)), 0.5f, 1e-6);
    EXPECT_NEAR(host.ActionOffset(Find(2)).x, 0.0f, 1e-6);
    EXPECT_NEAR(host.EffectiveScale(Find(4)), 1.0f, 1e-6);
    EXPECT_NEAR(host.ActionOffset(Find(4)).x, 50.0f, 1e-4);
}

TEST_F(ActionTest, ARunEndsOnceOnTheClockAndInitTakesTheEffectOff) {
    Build([&](Element* root) {
        Element* a = root->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, -480, 0, 0.5, 0));
        a->SetEventID(5000);
        a->AppendUI(host.MakeImage(0, 0, "s", 0))->SetEventID(10);
    });
    Find(5000)->SetCustomEvent(IE_ACTION_START);
    EXPECT_EQ(Find(5000)->action_state(), ActionState::Running);
    EXPECT_FLOAT_EQ(host.ActionOffset(Find(10)).x, 0); // the start state
    // This comes to 16 ticks, 0.256 s of the 0.5 s run. The curve is then at 1 - 2^-5.12, about
    // 0.97, which puts the image near -466, between the two limits below.
    TickFor(0.25f);
    float halfway = host.ActionOffset(Find(10)).x;
    EXPECT_LT(halfway, -400); // exponential-out covers most of the way early
    EXPECT_GT(halfway, -480);
    TickFor(0.5f);
    EXPECT_EQ(Find(5000)->action_state(), ActionState::Ended);
    EXPECT_FLOAT_EQ(host.ActionOffset(Find(10)).x, -480);
    int ends = 0;
    for (const auto& d : game.events) ends += d.evt.type == UE_ACTION_END;
    // The clock ran on past the end of the action, so a count of 1 shows that an ended action does
    // not report again on later ticks.
    EXPECT_EQ(ends, 1);
    Find(5000)->SetCustomEvent(IE_ACTION_INIT);
    EXPECT_FLOAT_EQ(host.ActionOffset(Find(10)).x, 0);
    EXPECT_FALSE(host.Busy());
}

// The calls panels repeat on every push: an action pair started from reset and reset again, and a list of
// ids shown and hidden, ids that name nothing being harmless.
TEST_F(ActionTest, AnActionPairStartsFromResetAndAListOfIdsShowsAndHides) {
    Build([&](Element* root) {
        Element* open = root->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1, 0.3, 0));
        open->SetEventID(5000);
        Element* close = open->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1, 0.01, 0.3, 0));
        close->SetEventID(5001);
        close->AppendUI(host.MakeImage(0, 0, "s", 0))->SetEventID(10);
        close->AppendUI(host.MakeImage(0, 0, "s", 0))->SetEventID(11);
    });
    // The closing action is started first on purpose. It lies beneath the opening one and would
    // shrink the panel to 0.01 if it kept its effect, so starting the pair has to reset it.
    Find(5001)->SetCustomEvent(IE_ACTION_START);
    host.StartActionPair(1, 5000, 5001);
    EXPECT_EQ(Find(5000)->action_state(), ActionState::Running);
    EXPECT_EQ(Find(5001)->action_state(), ActionState::Reset);
    EXPECT_TRUE(Heard(1, UE_ACTION_START, 5000));
    host.ResetActionPair(1, 5000, 5001);
    EXPECT_EQ(Find(5000)->action_state(), ActionState::Reset);
    // The opening action had just begun its 0.3 s. Reset must take it off the clock as well as
    // undo its effect, or the host would still count as busy.
    EXPECT_FALSE(host.Busy());

    host.ShowUI(1, {10, 11, 12345}, false);
    EXPECT_FALSE(Find(10)->visible());
    EXPECT_FALSE(Find(11)->visible());
    // A call changes the ids it lists and leaves the others as they are, so 10 stays hidden from
    // the call before.
    host.ShowUI(1, {11}, true);
    EXPECT_FALSE(Find(10)->visible());
    EXPECT_TRUE(Find(11)->visible());
    host.StartActionPair(42, 5000, 5001); // no panel under 42: nothing happens
}

TEST_F(ActionTest, APanelThatLeavesTheStackNeverReportsItsRunningAction) {
    Build([&](Element* root) {
        root->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1, 0.01, 0.3, 0))->SetEventID(5001);
    });
    Find(5001)->SetCustomEvent(IE_ACTION_START);
    TickFor(0.1f);
    // The panel leaves after about 0.11 s of a 0.3 s run. Time then goes on for a full second,
    // long past the point where the end would have been reported.
    host.PopPanel(1);
    TickFor(1.0f);
    EXPECT_FALSE(Heard(1, UE_ACTION_END, 5001));
    EXPECT_FALSE(host.Busy());
    // Leaving the stack puts the action back to Reset and not to Ended, so the panel comes back in
    // its natural state at the next push.
    EXPECT_EQ(Find(5001)->action_state(), ActionState::Reset);
}

TEST(Easing, StandardEaseOutCurves) {
    // The expected values follow from the usual formulas. Exponential-out is 1 - 2^(-10t): 0.5 at
    // 0.1 and 0.96875 at 0.5. Elastic-out at 0.1 is 1 + 0.5 * sin 30°, thus 1.25, and at 0.5 it is
    // 1 + 0.5 / 32, thus 1.015625. Back-out at 0.5 is 1 - 0.3376975 + 0.425395. The last two
    // curves pass 1 on the way, so a caller must not clamp them.
    struct Case {
        int kind;
        float t, expected;
    } cases[] = {
        {AC_MOVEBY_EXPONENTIALOUT, 0, 0},
        {AC_MOVEBY_EXPONENTIALOUT, 0.1f, 0.5f},
        {AC_SCALEBY_EXPONENTIALOUT, 0.5f, 0.96875f},
        {AC_MOVEBY_EXPONENTIALOUT, 1, 1},
        {AC_MOVEBY_OUTBACK, 0, 0},
        {AC_MOVEBY_OUTBACK, 0.5f, 1.0876975f},
        {AC_SCALEBY_OUTBACK, 1, 1},
        {AC_MOVEBY_ELASTICOUT, 0, 0},
        {AC_MOVEBY_ELASTICOUT, 0.1f, 1.25f},
        {AC_SCALEBY_ELASTICOUT, 0.5f, 1.015625f},
        {AC_MOVEBY_ELASTICOUT, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseForKind(c.kind, c.t), c.expected, 1e-4) << c.kind << " at " << c.t;
}

// --- Touch routing -------------------------------------------------------------------------------

class TouchTest : public ActionTest {};

TEST_F(TouchTest, LaterSiblingWinsAndHiddenSubtreesTakeNothing) {
    Build([&](Element* root) {
        root->AppendUI(host.MakeDoClick(1, 0, 0))->AppendUI(host.MakeImage(0, 0, "s", 0));
        Element* top = root->AppendUI(host.MakeDoClick(2, 0, 0));
        top->AppendUI(host.MakeImage(0, 0, "s", 0));
        root->AppendUI(host.MakeImage(0, 0, "s", 0)); // an image takes no touch: it passes through
    });
    Tap({10, 10});
    EXPECT_TRUE(Heard(1, UE_TOUCH_UP, 2));
    EXPECT_FALSE(Heard(1, UE_TOUCH_UP, 1));
    // With the upper button hidden, its image is still in the tree at the same place. The touch
    // has to go past the whole subtree and reach button 1 beneath.
    Find(2)->SetVisible(false);
    game.events.clear();
    Tap({10, 10});
    EXPECT_TRUE(Heard(1, UE_TOUCH_UP, 1));
    game.events.clear();
    Tap({200, 10}); // outside the 100 x 50 image
    EXPECT_TRUE(game.events.empty());
    EXPECT_EQ(game.world.size(), 2u); // down and up reached the world
}

TEST_F(TouchTest, AnElementThatDrawsNothingTakesNoTouchEvenAtTheCentre) {
    Build([&](Element* root) {
        root->AppendUI(host.MakeDoClick(1, 0, 0))->AppendUI(host.MakeImage(0, 0, "s", 0))->SetVisible(false);
        Element* frame = root->AppendUI(host.MakeBackFrame(0, 0));
        frame->SetEventID(2);
        frame->AppendUI(host.MakeImage(0, 0, "s", 0))->SetVisible(false);
        root->AppendUI(host.MakeDoClick(3, 0, 0)); // no look at all
    });
    // The three elements have no visible look, so their drawn area is empty. The tap goes to the
    // origin because an empty area given as zeros would sit right there and could be mistaken for
    // a hit.
    Tap({0, 0});
    EXPECT_TRUE(game.events.empty());
    EXPECT_EQ(game.world.size(), 2u);
}

TEST_F(TouchTest, ABackFrameStopsTouchesOnItsImagesAndAReleaseElsewhereIsNoTap) {
    Build([&](Element* root) {
        root->AppendUI(host.MakeDoClick(1, 0, 0))->AppendUI(host.MakeImage(0, 0, "s", 1));
        Element* frame = root->AppendUI(host.MakeBackFrame(0, 0));
        frame->SetEventID(3);
        frame->AppendUI(host.MakeImage(0, 0, "s", 0));
    });
    Tap({0, 0});
    // The button behind the frame covers the whole screen and so lies under this point too. The
    // frame takes the touch and raises its own event, so that a tap on a dialog's background does
    // not reach what is behind it.
    EXPECT_FALSE(Heard(1, UE_TOUCH_UP, 1));
    EXPECT_TRUE(Heard(1, UE_CLICK_BACKFRAME_UP, 3));
    Tap({300, 200}); // beside the frame's image: the button beneath takes it
    EXPECT_TRUE(Heard(1, UE_TOUCH_UP, 1));
    game.events.clear();
    host.Touch(TouchPhase::Down, {300, 200});
    host.Touch(TouchPhase::Up, {0, 0}); // released over the frame, off the button's reach? still inside it
    host.Touch(TouchPhase::Down, {300, 200});
    host.Touch(TouchPhase::Up, {5000, 0}); // released off the screen
    int ups = 0;
    for (const auto& d : game.events) ups += d.evt.type == UE_TOUCH_UP;
    // Of the two presses on the button, the first counts. Its release at the origin is still
    // within the button's own 960 x 640 image, though the frame lies over it there; the release at
    // x 5000 is outside.
    EXPECT_EQ(ups, 1);
}

TEST_F(TouchTest, ModalPanelsAndTheWorld) {
    // alpha: a modal panel with a button; beta beneath it with a button everywhere.
    g_start = [&](const char* name) {
        Element* root = host.GetLastPanel();
        if (std::string(name) == "alpha") {
            root->SetCustomEvent(IE_MODAL);
            root->AppendUI(host.MakeDoClick(1, 0, 0))->AppendUI(host.MakeImage(0, 0, "s", 0));
        } else if (std::string(name) == "beta") {
            root->AppendUI(host.MakeDoClick(2, 300, 0))->AppendUI(host.MakeImage(0, 0, "s", 0));
        } else if (std::string(name) == "popup") {
            root->SetCustomEvent(IE_MODAL);
            root->SetCustomEvent(IE_POPUP);
        }
    };
    // Opening order has no bearing on the stack. Beta's button is centred at x 300 and covers 250
    // to 350, so it does not overlap alpha's at the origin; a touch at (300, 0) tells which panel
    // was reached.
    host.OpenUIPanel("beta", 2);
    host.OpenUIPanel("alpha", 1);
    host.OpenUIPanel("popup", 100);
    g_start = nullptr;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Vec2 at;
        bool beta_button, world;
    } cases[] = {
        {"pushed directly, modal blocks beneath and the world",
         [&] {
             host.PushPanel(2);
             // The cases share one host and run in order, each starting from the stack and marks
             // the one before left behind. Moving or removing a row can therefore change the
             // result of the rows after it.
             host.PushPanel(1);
         },
         {300, 0},
         false,
         false},
        {"pushed directly, touch on nothing",
         [&] {
             host.PushPanel(2);
             host.PushPanel(1);
         },
         {-300, 200},
         false,
         false},
        {"pushed by the view: world stays reachable",
         [&] { host.ChangeUIState(1); },
         {-300, 200},
         false,
         true},
        {"pushed by the view: panels beneath still blocked",
         [&] { host.ChangeUIState(1); },
         {300, 0},
         false,
         true},
        {"a popup on the stack blocks the world",
         [&] {
             host.ChangeUIState(1);
             // The popup covers no button at the touched point, and the view's own modal panel had
             // let the world through, so it is the popup that makes the difference.
             host.PushPanel(100);
         },
         {-300, 200},
         false,
         false},
        {"a full-screen panel blocks the world",
         [&] {
             host.PopPanel(100);
             host.ChangeUIState(1);
             host.FindPanel(2)->root->SetCustomEvent(IE_END_RENDER, 1);
             // Takes the modal panel away, which leaves beta's mark set just above as the one
             // thing that can stop the touch.
             host.PopPanel(1);
         },
         {-300, 200},
         false,
         false},
        {"without a modal panel, the button beneath",
         [&] {
             // Undoes the mark from the row before; left in place it would go on affecting the
             // world in this row.
             host.FindPanel(2)->root->SetCustomEvent(IE_END_RENDER, 0);
             host.PopPanel(1);
             host.PushPanel(2);
         },
         {300, 0},
         true,
         false},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Arranging a case can raise events of its own, so both records are emptied just before
        // the tap.
        game.events.clear();
        game.world.clear();
        Tap(c.at);
        EXPECT_EQ(Heard(2, UE_TOUCH_UP, 2), c.beta_button) << c.what;
        EXPECT_EQ(!game.world.empty(), c.world) << c.what;
    }
}

// --- Slides, checks and tabs ---------------------------------------------------------------------

TEST_F(ActionTest, APagedSlideSettlesOnTheNearestPageAndReportsIt) {
    Build([&](Element* root) {
        // A length of 2000 in 4 steps makes pages 500 apart, and so there are five of them, 0 to
        // 4. Page k's button sits at 500 * k and comes to the middle when the slide has moved by
        // that much.
        Element* slide = root->AppendUI(host.MakeDoSlide(SLIDE_HORIZON, 0, 2000, 4));
        slide->SetEventID(1000);
        slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 400, 300);
        for (int k = 0; k < 5; ++k) {
            Element* page = slide->AppendUI(host.MakeTag(500 * k, 0));
            Element* button = page->AppendUI(host.MakeDoClick(100 + k, 0, 0));
            button->AppendUI(host.MakeImage(0, 0, "s", 0));
        }
    });
    // The point lies within the 400 x 300 touch area but beside page 0's button, which ends at x
    // 50.
    host.Touch(TouchPhase::Down, {150, 0});
    for (int i = 1; i <= 20; ++i) {
        host.Tick(0.05f);
        host.Touch(TouchPhase::Move, {150 - 55.0f * i, 0}); // 1100 points to the left, slowly
    }
    host.Touch(TouchPhase::Up, {-950, 0});
    EXPECT_FALSE(Heard(1, UE_TOUCH_UP, 100)); // the drag started on no button, and no button is tapped
    EXPECT_FALSE(Heard(1, UE_SLIDE_MOVE_PAGE, 1000)); // reported once it has settled
    TickFor(1);
    // Reads the page from the most recent report by going through the events backwards. The answer
    // -1 stands for no report and cannot be confused with a page.
    auto page_reported = [&] {
        for (auto it = game.events.rbegin(); it != game.events.rend(); ++it)
            if (it->evt.type == UE_SLIDE_MOVE_PAGE) return it->evt.data;
        return -1;
    };
    // The drag covered 1100 points, 2.2 pages, so the nearest page is 2.
    EXPECT_EQ(page_reported(), 2);
    EXPECT_EQ(host.SlidePage(Find(1000)), 2);
    EXPECT_NEAR(host.ScreenTransform(Find(102)).x, 0, 0.5f);
    // Pages outside the view area are neither tappable nor drawn there.
    EXPECT_FALSE(host.TapPoint(Find(100)).has_value());
    EXPECT_TRUE(host.TapPoint(Find(102)).has_value());
    // A drag that starts on a button moves the slide and taps nothing.
    game.events.clear();
    // The finger goes 60 points in two ticks, far less than the 250 it takes to be nearer to the
    // next page. It is the speed at release that carries the slide from page 2 to 3.
    host.Touch(TouchPhase::Down, {0, 0});
    host.Tick(0.016f);
    host.Touch(TouchPhase::Move, {-30, 0});
    host.Tick(0.016f);
    host.Touch(TouchPhase::Move, {-60, 0});
    host.Touch(TouchPhase::Up, {-60, 0}); // a flick: one page on
    TickFor(1);
    EXPECT_FALSE(Heard(1, UE_TOUCH_UP, 102));
    EXPECT_EQ(page_reported(), 3);
    Find(1000)->SetCustomEvent(IE_SLIDE_INIT_PAGE, 0);
    // Checked with no tick in between: setting the page from code moves the slide at once and does
    // not run the settling motion.
    EXPECT_EQ(host.SlidePage(Find(1000)), 0);
    EXPECT_FLOAT_EQ(host.ScreenTransform(Find(100)).x, 0);
}

TEST_F(ActionTest, ChecksToggleTheirLooksAndTabsKeepExactlyOneOn) {
    Build([&](Element* root) {
        // Builds one face of a check, a button with an image under it. The ids 1 and 2 are
        // repeated for each check, which does no harm because these faces are not looked up.
        auto look = [&](int id, int frame) {
            Element* l = host.MakeDoClick(id, 0, 0);
            l->AppendUI(host.MakeImage(0, 0, "s", frame));
            return l;
        };
        root->AppendUI(host.MakeDoCheck(50, -300, 0, look(1, 0), look(2, 0)));
        Element* tabs = root->AppendUI(host.MakeTabControl(3));
        tabs->SetEventID(60);
        // The tabs are 150 apart and 100 wide, so their areas do not overlap and each tap reaches
        // just one of them.
        for (int i = 0; i < 3; ++i)
            tabs->AppendUI(host.MakeDoCheck(70 + i, 150.0f * i, 100, look(1, 0), look(2, 0)));
    });
    Element* check = Find(50);
    EXPECT_FALSE(check->check_on());
    // TapPoint gives no value for an element that cannot be touched, so this relies on the check
    // being visible and uncovered. The second tap below shows that a plain check also goes off
    // again.
    Tap(*host.TapPoint(check));
    EXPECT_TRUE(check->check_on());
    EXPECT_TRUE(Heard(1, UE_CHECK_UP, 50));
    Tap(*host.TapPoint(check));
    EXPECT_FALSE(check->check_on());
    EXPECT_FALSE(Heard(1, UE_TOUCH_UP, 1)); // the looks are the check's face, not buttons

    Find(60)->SetCustomEvent(IE_TABCTRL_INIT_LOCATE, 0);
    EXPECT_FALSE(Heard(1, UE_TABCONTROL_UP, 60)); // selecting from code raises nothing
    // Tapping 2 twice is deliberate: a tab that is already on must stay on, where a check on its
    // own would toggle off and leave no tab selected. The pick is the tab's position among the
    // children, which matches the ids 70 to 72.
    for (int pick : {2, 2, 1}) {
        Tap(*host.TapPoint(Find(70 + pick)));
        EXPECT_EQ(Find(60)->as<TabData>()->selected, pick);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Find(70 + i)->check_on(), i == pick);
    }
    EXPECT_TRUE(Heard(1, UE_TABCONTROL_UP, 60));
}

TEST_F(ActionTest, AnimationsDrawNothingUntilStartedAndReportEachPlay) {
    Build([&](Element* root) { root->AppendUI(host.MakeAnimation(0, 0, "a", 0))->SetEventID(9); });
    EXPECT_FALSE(host.IsShown(Find(9)));
    // A stopped animation has an empty drawn area and not merely a hidden flag, so whatever works
    // from drawn areas gets nothing from it.
    EXPECT_TRUE(host.DrawnArea(Find(9)).empty());
    Find(9)->SetCustomEvent(IE_START_ANIMATION);
    EXPECT_TRUE(host.IsShown(Find(9)));
    // One play takes 4 / 8 = 0.5 s. This leaves the animation short of that, and the 0.2 s further
    // down carries it past the end.
    TickFor(0.4f);
    EXPECT_FALSE(Heard(1, UE_END_ANIMATION, 9));
    TickFor(0.2f); // four frames at eight a second
    EXPECT_TRUE(Heard(1, UE_END_ANIMATION, 9));
}

TEST_F(ActionTest, NumberFontAlignmentZeroIsRightOfItsDigits) {
    Build([&](Element* root) {
        Element* n = root->AppendUI(host.MakeNumberFont(0, 123, 0, 0));
        n->SetEventID(1);
        n->SetCustomEvent(IE_NUMBERFONT_ALIGN, 0);
        root->AppendUI(host.MakeNumberFont(0, 123, 0, 0))->SetEventID(2);
    });
    EXPECT_EQ(Find(2)->as<NumberData>()->align, 2); // centred when not set
    Rect right = host.DrawnArea(Find(1));
    // With alignment 0 the right edge of the digits lies at the element's position, and a longer
    // number grows to the left. The second number was given no alignment and has its middle there.
    EXPECT_FLOAT_EQ(right.x1, 0);
    Rect centre = host.DrawnArea(Find(2));
    EXPECT_FLOAT_EQ(centre.cx(), 0);
}

TEST_F(ActionTest, AFreeListScrollsCoastsAndReportsItsLeadingRowAtRest) {
    Build([&](Element* root) {
        Element* list = root->AppendUI(host.MakeDoSlideEx(0, 100, SLIDE_VERTICAL, false));
        list->SetEventID(1000);
        for (int i = 0; i < 10; ++i) {
            Element* cell = list->AppendUI(host.MakeDoSlideChild(400, 100));
            cell->AppendUI(host.MakeDoClick(100 + i, 0, 0))->AppendUI(host.MakeImage(0, 0, "s", 0));
        }
        list->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 400, 300);
        // Sent after the cells and the view area are in place. The first cell is then at y 100, a
        // 100-point cell at the top of a 300-point view, and cell 3 is at -200, beyond the lower
        // edge at -150.
        list->SetCustomEvent(IE_SLIDE_UPDATE_SETTING, -1);
    });
    EXPECT_FLOAT_EQ(host.ScreenTransform(Find(103)).y, 100 - 300); // cells 100 apart downwards
    EXPECT_TRUE(host.TapPoint(Find(101)).has_value());
    EXPECT_FALSE(host.TapPoint(Find(103)).has_value()); // below the view area
    // A quick upward drag: the list follows, then coasts, and stops at its last row.
    host.Touch(TouchPhase::Down, {150, -100});
    // Five moves of 40 points at 16 ms each, released without a pause, which gives the list the
    // speed to coast on. The drag runs at x 150, beside the buttons, whose images end at x 50.
    for (int i = 1; i <= 5; ++i) {
        host.Tick(0.016f);
        host.Touch(TouchPhase::Move, {150, -100 + 40.0f * i});
    }
    host.Touch(TouchPhase::Up, {150, 100});
    float released = Find(1000)->as<SlideData>()->offset;
    EXPECT_TRUE(host.Busy());
    EXPECT_FALSE(Heard(1, UE_SLIDE_MOVE_PAGE, 1000)); // still coasting
    TickFor(3);
    float rest = Find(1000)->as<SlideData>()->offset;
    EXPECT_GT(rest, released);
    // Ten rows of 100 less the 300 in view leave 700 to scroll. Coasting has to stop there however
    // fast the flick was; the small margin is for float rounding.
    EXPECT_LE(rest, 10 * 100 - 300 + 0.01f); // the last row's bottom at the view's bottom, no further
    EXPECT_FALSE(host.Busy());
    // At rest, the list reports the row at its top edge as its page.
    ASSERT_FALSE(game.events.empty());
    EXPECT_EQ(game.events.back().evt.type, UE_SLIDE_MOVE_PAGE);
    EXPECT_EQ(game.events.back().evt.data, std::lround(rest / 100));
    EXPECT_EQ(host.SlidePage(Find(1000)), std::lround(rest / 100));

    // Slow drags come to rest where the finger leaves them: no snap, and a page only when the top row
    // changed.
    const struct {
        // Each drag starts where the one before came to rest. From the end of the list at 700, the
        // offsets would be about 310, 190, 170 and 190, so the top row is 3, then 2 and stays 2,
        // which gives two reports and then none.
        float dy;
        bool reported;
    } drags[] = {{-390, true}, {-120, true}, {-20, false}, {20, false}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.dy);
        game.events.clear();
        const int before = host.SlidePage(Find(1000));
        host.Touch(TouchPhase::Down, {150, 0});
        for (int i = 1; i <= 10; ++i) {
            host.Tick(0.016f);
            host.Touch(TouchPhase::Move, {150, d.dy * i / 10});
        }
        // Time without movement lets the speed of the drag die away. A release straight after the
        // last move could count as a flick, and the offset would go on changing.
        host.Tick(0.2f); // a quiet finger: no flick
        host.Touch(TouchPhase::Up, {150, d.dy});
        const float offset = Find(1000)->as<SlideData>()->offset;
        TickFor(1);
        EXPECT_FLOAT_EQ(Find(1000)->as<SlideData>()->offset, offset);
        const int page = static_cast<int>(std::lround(offset / 100));
        EXPECT_EQ(host.SlidePage(Find(1000)), page);
        // Checks the table itself: the row must really have changed, or not, in the way the case
        // says. The check after it then compares the game's event with that.
        EXPECT_EQ(page != before, d.reported);
        EXPECT_EQ(Heard(1, UE_SLIDE_MOVE_PAGE, 1000), d.reported);
        if (d.reported) {
            EXPECT_EQ(game.events.back().evt.data, page);
        }
    }
}

TEST_F(ActionTest, RingSlotsSitOnTheRingTurnWithADragFromOneAndTurnBack) {
    Build([&](Element* root) {
        // Radius 200 with 35 degrees between slots, the first at 180 degrees. The slots thus lie
        // at 180, 145 and 110 degrees, the first at (-200, 0) and the second at a height of 200 *
        // sin 145°, about 115.
        Element* ring = root->AppendUI(host.MakeDoRotate(1, 200, 35));
        ring->SetEventID(2000);
        for (int i = 0; i < 3; ++i) {
            Element* slot = ring->AppendUI(host.MakeDoRotateChild());
            slot->AppendUI(host.MakeDoClick(2100 + i, 0, 0))->AppendUI(host.MakeImage(0, 0, "s", 0));
        }
        ring->SetCustomEvent(IE_ROTATE_ANGLEINFO, 180, 220);
        ring->SetCustomEvent(IE_ROTATE_INIT);
    });
    Xform first = host.ScreenTransform(Find(2100));
    EXPECT_NEAR(first.x, -200, 0.01);
    EXPECT_NEAR(first.y, 0, 0.01);
    EXPECT_NEAR(host.ScreenTransform(Find(2101)).y, 200 * std::sin(145 * 3.14159265f / 180), 0.01);
    Tap(*host.TapPoint(Find(2101)));
    EXPECT_TRUE(Heard(1, UE_TOUCH_UP, 2101));
    // The ring takes no touch of its own: a drag that starts between its buttons turns nothing and reaches
    // what lies beneath, here the world.
    game.world.clear();
    // This point is at the bottom of the ring, far from the three slots. The world hears four
    // touches, the press, two moves and the release, so the whole drag passes through and not just
    // its press.
    host.Touch(TouchPhase::Down, {0, -200});
    host.Touch(TouchPhase::Move, {-141, -141});
    host.Touch(TouchPhase::Move, {-200, 0});
    host.Touch(TouchPhase::Up, {-200, 0});
    EXPECT_NEAR(Find(2000)->as<RotateData>()->angle, 0, 0.01);
    EXPECT_EQ(game.world.size(), 4u);
    // A drag a quarter turn round the ring, starting on its first button, turns it and taps nothing.
    game.events.clear();
    host.Touch(TouchPhase::Down, {-200, 0});
    host.Touch(TouchPhase::Move, {-141, 141});
    host.Touch(TouchPhase::Move, {0, 200});
    host.Touch(TouchPhase::Up, {0, 200});
    // The finger goes from 180 degrees over 135 to 90, so the ring turns by -90. The first button
    // travels along with it, and the release over that button must still not count as a tap.
    EXPECT_NEAR(Find(2000)->as<RotateData>()->angle, -90, 0.5);
    EXPECT_FALSE(Heard(1, UE_TOUCH_UP, 2100));
    Find(2000)->SetCustomEvent(IE_ROTATE_INIT);
    EXPECT_NEAR(host.ScreenTransform(Find(2100)).x, -200, 0.01);
}

TEST_F(ActionTest, ACameraFollowsTheWorldAndMayIgnoreItsZoom) {
    Build([&](Element* root) {
        Element* plain = root->AppendUI(host.MakeCamera(0, 0));
        plain->SetEventID(1);
        plain->AppendUI(host.MakeImage(0, 0, "s", 0))->SetEventID(11);
        Element* fixed = root->AppendUI(host.MakeCamera(0, 0));
        fixed->SetEventID(2);
        fixed->SetCustomEvent(IE_CAMERA_IGNORE_SCALE);
        fixed->AppendUI(host.MakeImage(0, 0, "s", 0))->SetEventID(12);
    });
    // The world position less the view's, times the zoom: (100 - 50) * 2 = 100 across and (50 - 0)
    // * 2 = 100 up. Ignoring the zoom affects the size of what is drawn, 100 wide and not 200,
    // while the position still follows it.
    for (int id : {1, 2}) Find(id)->SetWorldPosition(100, 50);
    host.SetWorldView(50, 0, 2);
    for (int id : {11, 12}) {
        Xform f = host.ScreenTransform(Find(id));
        EXPECT_FLOAT_EQ(f.x, 100);
        EXPECT_FLOAT_EQ(f.y, 100);
    }
    EXPECT_FLOAT_EQ(host.DrawnArea(Find(11)).w(), 200);
    EXPECT_FLOAT_EQ(host.DrawnArea(Find(12)).w(), 100);
}

TEST_F(ActionTest, ASlideGaugeFollowsTheFinger) {
    Build(
        [&](Element* root) { root->AppendUI(host.MakeImageSlideGage(0, 0, "s", 0, 100))->SetEventID(3000); });
    // The image spans x from -50 to 50, so the finger's place along it is the value: 0 at the
    // press, 50 at the move and 75 at the release. The release is at a new point and carries its
    // own value.
    host.Touch(TouchPhase::Down, {-50, 0});
    host.Touch(TouchPhase::Move, {0, 0});
    host.Touch(TouchPhase::Up, {25, 0});
    EXPECT_TRUE(Heard(1, UE_IMAGESLIDEGAGE_DOWN, 3000));
    EXPECT_TRUE(Heard(1, UE_IMAGESLIDEGAGE_MOVE, 3000));
    EXPECT_EQ(game.events.back().evt.type, UE_IMAGESLIDEGAGE_UP);
    EXPECT_EQ(game.events.back().evt.data, 75);
}

// A gauge with a slider inside is one control: a drag on its image, on its slider's area or on the knob
// raises the gauge's own events with its value, none of the slider's or the knob's, and the knob shows the
// value.
TEST_F(ActionTest, AGaugeWithASliderInsideTakesItsDragsAndItsKnobShowsItsValue) {
    Build([&](Element* root) {
        Element* gauge = root->AppendUI(host.MakeImageSlideGage(0, 0, "s", 0, 100)); // 100 x 50
        gauge->SetEventID(3000);
        // The knob is 40 wide on a 100-wide gauge, so its centre can travel 60, from -30 to 30. In
        // 100 steps over that length, one step is one point of the gauge's value.
        Element* track = gauge->AppendUI(host.MakeDoSlide(SLIDE_HORIZON, 0, 60, 100)); // 100 less the knob
        track->SetEventID(3001);
        track->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 120, 80);
        track->AppendUI(host.MakeDoClick(3002, 30, 0))->AppendUI(host.MakeImage(0, 0, "s", 2)); // 40 x 40
    });
    auto knob_x = [&] { return host.ScreenTransform(Find(3002)).x; };
    EXPECT_FLOAT_EQ(knob_x(), 30); // made full: the knob at the right end
    const struct {
        const char* from;
        Vec2 down, up;
        int value;
    } drags[] = {
        {"the knob", {30, 0}, {0, 0}, 50},
        {"the slider's area beside the image", {-10, 35}, {-30, 35}, 0},
        {"the image away from the knob", {40, 0}, {80, 0}, 100},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.from);
        game.events.clear();
        host.Touch(TouchPhase::Down, d.down);
        host.Touch(TouchPhase::Move, {(d.down.x + d.up.x) / 2, d.down.y});
        host.Touch(TouchPhase::Move, d.up);
        host.Touch(TouchPhase::Up, d.up);
        // Exactly four events, one for each touch. An event from the slider (3001) or the knob
        // (3002) would make the count wrong even if the gauge's own events were right.
        ASSERT_EQ(game.events.size(), 4u);
        const int types[] = {UE_IMAGESLIDEGAGE_DOWN, UE_IMAGESLIDEGAGE_MOVE, UE_IMAGESLIDEGAGE_MOVE,
                             UE_IMAGESLIDEGAGE_UP};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(game.events[i].evt.type, types[i]);
            EXPECT_EQ(game.events[i].evt.id, 3000);
        }
        EXPECT_EQ(game.events.back().evt.data, d.value);
        EXPECT_NEAR(knob_x(), std::clamp(d.up.x, -30.0f, 30.0f), 0.01); // under the finger, within its travel
        // Pages run against the value: full is page 0 and empty is page 100. Gauge and slider must
        // give the same page, as they are one control.
        EXPECT_EQ(host.SlidePage(Find(3000)), 100 - d.value);
        EXPECT_EQ(host.SlidePage(Find(3001)), 100 - d.value);
    }
    // The game's value moves the knob; page 0 brings the gauge back to full.
    Find(3000)->SetGauge(25);
    // A quarter of the 60-point travel from the left end: -30 + 15 = -15.
    EXPECT_NEAR(knob_x(), -15, 0.01);
    Find(3000)->SetCustomEvent(IE_SLIDE_INIT_PAGE, 0);
    EXPECT_EQ(Find(3000)->as<ImageData>()->gauge, 100);
    EXPECT_EQ(host.SlidePage(Find(3001)), 0);
    EXPECT_FLOAT_EQ(knob_x(), 30);
}

// --- Data files ----------------------------------------------------------------------------------

TEST(DataFiles, MalformedLinesAreReportedWithFileAndLine) {
    // The message starts with the name handed to Parse and a line number counted from 1, so a
    // fault in the second line of the text reads "en.tsv:2". The byte 0xff in the last string case
    // cannot occur in UTF-8.
    struct Case {
        const char* text;
        const char* message;
    } strings[] = {
        {"1\tOne\nx\tTwo\n", "en.tsv:2: bad id 'x'"},
        {"1\tOne\n2 Two\n", "en.tsv:2: expected id<TAB>text"},
        {"1\tOne\n1\tAgain\n", "en.tsv:2: id 1 defined twice"},
        {"1\tOne\t3\n", "en.tsv:1: more than two columns"},
        {"1\t\xff\n", "en.tsv:1: not UTF-8"},
    };
    for (const Case& c : strings) {
        std::string error;
        EXPECT_FALSE(StringTable::Parse(c.text, "en.tsv", &error));
        EXPECT_EQ(error, c.message);
    }
    // A frame repeated within one file is refused even when its numbers agree. After the colour, a
    // number in a frame line begins an atlas position, so "4 icon" is a bad position; an anim line
    // has no such place, so its "12" is read as a role and refused as one.
    Case sheets[] = {
        {"frame s 0 10 10 #ffffff\nframe s 0 10 10 #ffffff\n",
         "a.tsv:2: frame s/0 already defined at a.tsv:1"},
        {"frame s 0 -1 10 #ffffff\n", "a.tsv:1: bad size '-1 10'"},
        {"frame s 0 10 10 white\n", "a.tsv:1: bad colour 'white'"},
        {"anim a 0 8 10 10 #ffffff\n", "a.tsv:1: bad frame count '0'"},
        {"sprite s 0\n", "a.tsv:1: unknown entry 'sprite' (frame, anim or atlas)"},
        {"frame s 0 10 10 #ffffff\nframe s 1 10 10 #ffffff shiny\n",
         "a.tsv:2: unknown role 'shiny' (background, sea, panel, button, icon, gauge, badge, title, ring, "
         "bubble, art, dialog, card, plate or disabled)"},
        {"anim a 4 8 10 10 #ffffff 12\n",
         "a.tsv:1: unknown role '12' (background, sea, panel, button, icon, "
         "gauge, badge, title, ring, bubble, art, dialog, card, plate or disabled)"},
        {"frame s 0 10 10 #ffffff\nframe s 1 10 10 #ffffff dialog plate 0 1 2\n",
         "a.tsv:2: a dialog's words: plate takes X Y W H, a width and a height above 0"},
        {"frame s 0 10 10 #ffffff 4 icon\n", "a.tsv:1: bad atlas position '4 icon'"},
    };
    for (const Case& c : sheets) {
        // A new catalogue for each case, so that frame s/0 from one text does not turn up as
        // already defined in the next.
        SheetCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Parse(c.text, "a.tsv", &error));
        EXPECT_EQ(error, c.message);
    }
}

// A frame may say what it is and name a glyph; a line of the older form, with neither, stays valid.
TEST(DataFiles, AFrameMaySayItsRoleAndGlyph) {
    SheetCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.Parse("frame s 0 10 10 #ffffff\n"
                                "frame s 1 10 10 #ffffff icon \U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1\n"
                                "frame s 2 10 10 #ffffff 4 6 button \u2699\uFE0F\n"
                                "frame s 3\t10\t10\t#ffffff\ttitle\tReef Friends  \n"
                                "anim a 4 8 10 10 #ffffff badge\n",
                                "a.tsv", &error))
        << error;
    FrameInfo old = catalogue.Frame("s", 0);
    EXPECT_EQ(old.role, Role::None);
    EXPECT_EQ(old.glyph, "");
    FrameInfo joined = catalogue.Frame("s", 1);
    EXPECT_EQ(joined.role, Role::Icon);
    EXPECT_EQ(joined.glyph, "\U0001F9D1\u200D\U0001F91D\u200D\U0001F9D1"); // joiners kept
    // The two numbers after the colour are the place in the atlas, and the role and glyph follow
    // them. Frame 1 has no such numbers and its role comes straight after the colour.
    FrameInfo placed = catalogue.Frame("s", 2);
    EXPECT_EQ(placed.role, Role::Button);
    EXPECT_EQ(placed.sx, 4);
    EXPECT_EQ(placed.sy, 6);
    EXPECT_EQ(placed.glyph, "\u2699\uFE0F");                  // the variation selector kept
    EXPECT_EQ(catalogue.Frame("s", 3).glyph, "Reef Friends"); // the rest of the line, its end trimmed
    EXPECT_EQ(catalogue.Frame("a", 0).role, Role::Badge);
    // The old line is the one that says nothing of what it is.
    EXPECT_FALSE(catalogue.CheckRoles(&error));
    EXPECT_EQ(error, "a.tsv:1: s/0 has no role (background, sea, panel, button, icon, gauge, badge, title, "
                     "ring, bubble, art, dialog, card, plate or disabled)");
    // Turning each role into its name and back has to give the same role, so no two roles may
    // share a name and a role added to the enumeration needs a name that can be read.
    for (int r = 0; r < kRoleCount; ++r) EXPECT_EQ(RoleNamed(RoleName(Role(r))), Role(r));
}

// A dialog's words place its parts in any order, each once; the picture takes the rest of the words, and
// anything else is refused with what the words may say.
TEST(DataFiles, ADialogsWordsPlaceItsParts) {
    // The parts come in the order card, tail, plate to show that order is free, but the picture
    // has to be last: it takes the remaining words, spaces included.
    std::optional<DialogLayout> layout =
        ReadDialogLayout("card 0 -12.5 400 80 tail -160 29 plate 0 110 320 54 "
                         "picture \U0001F389 \U0001F41F");
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->plate.shown);
    EXPECT_EQ(layout->plate.y, 110);
    EXPECT_EQ(layout->plate.w, 320);
    EXPECT_EQ(layout->card.y, -12.5f);
    EXPECT_EQ(layout->card.h, 80);
    EXPECT_EQ(layout->tail_x, -160);
    EXPECT_EQ(layout->tail_h, 29);
    EXPECT_EQ(layout->picture, "\U0001F389 \U0001F41F");
    std::optional<DialogLayout> bare = ReadDialogLayout("");
    ASSERT_TRUE(bare);
    // Empty words are valid and give a layout with no parts, which is different from the missing
    // result that a refused text gives.
    EXPECT_FALSE(bare->plate.shown || bare->card.shown || bare->tail_h > 0 || !bare->picture.empty());

    // Beside missing numbers, the rows refuse a width of 0 and a height of "nan", which would pass
    // a check that merely asked whether the value is 0 or below. The unknown part is refused
    // although "title" is a role a frame may have.
    const std::pair<const char*, const char*> bad[] = {
        {"plate 0 110 320", "plate takes X Y W H, a width and a height above 0"},
        {"card 0 0 0 20", "card takes X Y W H, a width and a height above 0"},
        {"card 0 0 10 nan", "card takes X Y W H, a width and a height above 0"},
        {"tail -160", "tail takes X H, a height above 0"},
        {"plate 0 1 2 3 plate 0 1 2 3", "plate is given twice"},
        {"picture", "picture takes a glyph"},
        {"title 0 110", "unknown part 'title' (plate, card, tail or picture)"},
    };
    for (const auto& [words, problem] : bad) {
        std::string why;
        EXPECT_FALSE(ReadDialogLayout(words, &why)) << words;
        EXPECT_EQ(why, std::string("a dialog's words: ") + problem) << words;
    }
}

TEST(DataFiles, AFrameMayBeRepeatedInAnotherFileWithTheSameNumbers) {
    SheetCatalogue catalogue;
    std::string error;
    EXPECT_TRUE(catalogue.Parse("frame s 0 10 10 #ffffff\n", "a.tsv", &error));
    EXPECT_TRUE(catalogue.Parse("frame s 0 10 10 #ffffff\n", "b.tsv", &error));
    EXPECT_FALSE(catalogue.Parse("frame s 0 12 10 #ffffff\n", "c.tsv", &error));
    // The refusal names the file that defined the frame first, a.tsv, and not b.tsv, whose
    // matching repeat was accepted but does not count as the definition.
    EXPECT_EQ(error, "c.tsv:1: frame s/0 already defined at a.tsv:1");
}

TEST_F(HostTest, MissingStringsAnswerTheirId) {
    StringTable table;
    table.Set(1047, "Back");
    table.Set(70000, "Far");
    table.Set(-3, "Below");
    // Setting an id again in code replaces its text, unlike a repeated id in a strings file, which
    // Parse refuses. The table therefore ends with 3 entries.
    table.Set(1047, "Back again"); // a later text replaces the first
    host.SetStrings(table);
    EXPECT_EQ(host.GetString(1047), "Back again");
    EXPECT_EQ(host.GetString(70000), "Far");
    EXPECT_EQ(host.GetString(-3), "Below");
    EXPECT_EQ(host.GetString(5), "#5");
    EXPECT_EQ(host.GetString(70001), "#70001");
    EXPECT_EQ(host.GetString(1047), "Back again");
    // Ids with no text are recorded along with the others, so the list shows what the panels ask
    // for and not what the table holds. The second request for 1047 adds nothing.
    EXPECT_EQ(host.RequestedStrings(), (std::vector<int>{1047, 70000, -3, 5, 70001}));
    EXPECT_EQ(table.size(), 3u);
}

// Each id is recorded once, in the order first asked for, however often it is asked for, among many ids
// held or not.
TEST_F(HostTest, EveryStringIdAskedForIsRecordedOnce) {
    StringTable table;
    table.Set(1047, "Back");
    table.Set(-3, "Below");
    host.SetStrings(table);
    // Mixes ids with and without a text, negative ones and large ones on both sides of 65536, so a
    // record kept in a small array indexed by id would not be enough.
    const int ids[] = {1047, 70000, -3, 5, 70001, 65536, -70000};
    for (int round = 0; round < 2; ++round)
        for (int id : ids) host.GetString(id);
    // Adds 4000 ids that have no text. None of the seven above lies between 2000 and 5999, so the
    // total must be exactly 4007, and the first seven must keep their places while the record
    // grows.
    for (int id = 2000; id < 6000; ++id) host.GetString(id);
    const std::vector<int>& requested = host.RequestedStrings();
    EXPECT_EQ(std::vector<int>(requested.begin(), requested.begin() + 7), std::vector<int>(ids, ids + 7));
    EXPECT_EQ(requested.size(), 7u + 4000u);
}

} // namespace
} // namespace reef
