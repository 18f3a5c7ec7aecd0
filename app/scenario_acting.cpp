// The scenario commands that act as the engine and the game would: setting up, acting on the panels,
// touch and time.
#include "app/cli.h"
#include "app/scenario_steps.h"
#include "render/render.h"
#include "ui/bind_ui_files.h"
#include "ui/g_inven.h"
#include "ui/g_shop.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace reef::app {

// The press goes down before the clock moves, and each later step advances the clock and then
// moves, so the host sees each position at the time it is reached. The release uses b itself, not
// the interpolated point, so rounding cannot shift where the touch ends.
void DragBetween(UIHost& host, Vec2 a, Vec2 b, float ms) {
    host.Touch(TouchPhase::Down, a);
    // Rounding up keeps a step at 16 ms or less: 200 ms gives 12.5, so 13 steps of about 15.4 ms.
    // With ms 0 there is still one step, so the host gets a move to b between the press and the
    // release.
    const int steps = std::max(1, int(std::ceil(ms / 16.0f)));
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        host.Tick(ms / 1000.0f / float(steps));
        host.Touch(TouchPhase::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    host.Touch(TouchPhase::Up, b);
}

// Full 16 ms steps come first and the remainder last: 40 ms runs as 16, 16 and 8. With ms zero or
// negative the clock does not move and after_tick is not called.
void TickFor(UIHost& host, float ms, const std::function<void()>& after_tick) {
    while (ms > 0) {
        const float step = std::min(ms, 16.0f);
        host.Tick(step / 1000.0f);
        if (after_tick) after_tick();
        // The last step equals what is left, so ms lands on exactly zero and no sliver of rounding
        // causes an extra tick.
        ms -= step;
    }
}

// Sends only moves: the caller must already hold the touch down at `from`, and lifts it itself.
// This lets several moves follow one press, which DragBetween does not allow.
void MoveOver(UIHost& host, Vec2 from, Vec2 to, float ms, const std::function<void()>& after_tick) {
    // Without this the loop below would not run at all and the touch would stay at `from`. The
    // clock stands still here and after_tick is not called.
    if (ms <= 0) {
        host.Touch(TouchPhase::Move, to);
        return;
    }
    // For 40 ms, gone takes the values 16, 32 and 40, which puts the touch at 0.4 and 0.8 of the
    // way and then at the end.
    for (float gone = 0; gone < ms;) {
        const float step = std::min(ms - gone, 16.0f);
        host.Tick(step / 1000.0f);
        if (after_tick) after_tick();
        gone += step;
        const float t = gone / ms;
        // The last step sends `to` as given, since from + (to - from) * 1 can differ from it by a
        // rounding error.
        host.Touch(TouchPhase::Move,
                   gone >= ms ? to : Vec2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
}

std::string ExactNumber(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the string is built from the range it filled. The
    // other branch is only for a number that does not fit the buffer, and would keep just six
    // decimals.
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

namespace steps {

// Gives the element as a line would write it, for messages: the panel's name, then the number, or
// the text in quotes when the target has one.
std::string Target::Name() const {
    return panel.Name() + " " + (text ? "\"" + *text + "\"" : std::to_string(id));
}

// Takes two words, i and i + 1, so a command's own arguments begin at i + 2. Only reads the line:
// whether the panel or the element exists is settled by Resolve when the step runs.
Target ReadTarget(const Args& a, size_t i) {
    Target t;
    t.panel = a.Tag(i);
    const Word& w = a.At(i + 1, "ID");
    // The quotes decide, not the content: 3002 is an element's number, while "3002" is a text to
    // look for on the panel.
    if (w.quoted) {
        if (w.text.empty())
            a.Fail(i + 1, "an element is named by a number or by a text it says, not by \"\"");
        t.text = w.text;
    } else {
        t.id = a.Int(i + 1, "ID");
    }
    // Provisional: when the panel is named by its definition the tag is not known yet, and Resolve
    // fills it in at run time.
    t.tag = t.panel.tag;
    return t;
}

namespace {

// Walks the tree depth first, parents before children, and appends to out. A text must equal the
// wanted one entirely, not just contain it, and be shown.
void CollectSaying(const UIHost& host, Element* e, const std::string& text, std::vector<Element*>& out) {
    if (const TextData* data = e->as<TextData>(); data && data->text == text && host.IsShown(e)) {
        Element* parent = e->parent();
        // A label is usually the child of the thing that reacts to touch, so a parent with a hit
        // area stands for its text: a text 0 inside click 3002 answers click 3002. Otherwise the
        // text element itself is the answer.
        Element* named = parent && !host.HitArea(parent).empty() ? parent : e;
        // Two equal labels under one touchable parent count as one candidate; listed twice, they
        // would make Resolve call the text ambiguous.
        if (std::find(out.begin(), out.end(), named) == out.end()) out.push_back(named);
    }
    // The search goes on below every element, matching or not, so that all candidates are found
    // and an ambiguous text can be noticed.
    for (Element* child = e->first_child(); child; child = child->next_sibling())
        CollectSaying(host, child, text, out);
}

// "click 3002, text 0": the candidates of a text, as messages list them.
std::string ListElements(const std::vector<Element*>& elements) {
    std::string list;
    for (const Element* e : elements)
        list += (list.empty() ? "" : ", ") + std::string(KindName(e->kind())) + " " + std::to_string(e->id());
    return list;
}

} // namespace

// Empty both when the panel is not open and when nothing on it says the text; a caller that must
// tell these apart asks FindPanel itself, as Resolve does.
std::vector<Element*> ElementsSaying(const UIHost& host, int tag, const std::string& text) {
    std::vector<Element*> found;
    if (const Panel* panel = host.FindPanel(tag); panel && panel->root)
        CollectSaying(host, panel->root, text, found);
    return found;
}

// Turns a target into its element at the moment the line runs. On nullptr the problem has already
// been reported or handed over through `none`, so the caller just stops. It writes the tag it
// found into t, which is why steps pass a copy of the target they captured.
Element* Resolve(ScenarioRun& run, Target& t, const std::string& expected, bool expectation, bool* none) {
    // A panel named by its definition may have no single opened panel. For an expectation that
    // gives no tag and is already reported; for an acting line TagOf stops the file.
    const std::optional<int> tag = run.TagOf(t.panel, expectation);
    if (!tag) return nullptr;
    t.tag = *tag;
    UIHost& host = run.host();
    const std::string panel = TagName(t.tag);
    const bool opened = host.FindPanel(t.tag) != nullptr;
    if (!t.text) {
        Element* e = host.SearchUI(t.tag, t.id);
        // SearchUI can answer a null element as well as nullptr, and both mean that the id is not
        // there.
        if (e && !e->is_null()) return e;
        // A missing number is a failed expectation for acting lines too, so the run goes on after
        // it, whereas a text that does not name one element stops an acting line's file.
        run.Fail(expected, opened ? "no element " + std::to_string(t.id) + " in " + panel
                                  : "no panel open under " + panel);
        return nullptr;
    }
    const std::vector<Element*> saying = ElementsSaying(host, t.tag, *t.text);
    // A text is accepted only when it names exactly one element. With two or more, picking the
    // first would tie the scenario to the order of the tree, so the candidates are listed instead.
    if (saying.size() == 1) return saying[0];
    const std::string said = " saying \"" + *t.text + "\"";
    const std::string found = !opened ? "no panel open under " + panel
                              : saying.empty()
                                  ? "no shown element of " + panel + said
                                  : std::to_string(saying.size()) + said + ": " + ListElements(saying);
    // Error does not return, so everything below is for expectations only.
    if (!expectation)
        run.Error(*t.text, "expected one shown element of " + panel + said + ", found " + found);
    // With `none` given, finding nothing is left for the caller to judge and no failure is
    // counted; this includes a panel that is not open. Several matches are still a failure, as
    // they answer neither yes nor no.
    if (saying.empty() && none)
        *none = true;
    else
        run.Fail(expected, found);
    return nullptr;
}

namespace {

// A duration in milliseconds: not negative, and at most an hour of the host's clock, so that a typo cannot
// keep the run ticking for days.
float ReadMs(const Args& a, size_t i, float absent) {
    // The absent mark `-` counts as absent too, so it picks the default just as leaving the word
    // out does. Zero is allowed.
    if (!a.Has(i)) return absent;
    const float ms = a.Number(i, "MS");
    if (ms < 0) a.Fail(i, "MS must not be negative");
    if (ms > 3600000) a.Fail(i, "MS must be at most 3600000 (an hour)");
    return ms;
}

// The routines the game calls on a panel, run in that panel's context.
struct Routine {
    std::string_view name;
    std::string_view definition;
    int tag; // the registry's tag, used when the definition is not open
    void (*run)(int, int);
};
// `call` matches these names exactly. It spells them out again in its error message and its list
// of choices, so a routine added here must be added there as well.
constexpr Routine kRoutines[] = {
    {"g_shop_move_category", "g_shop", TAG_SHOP, g_shop_move_category},
    {"g_inven_move_category", "g_inven", TAG_INVEN, g_inven_move_category},
};

// Where `tap` presses; a failed expectation when the element cannot be touched.
std::optional<Vec2> TapPointOf(ScenarioRun& run, Target t, const char* command) {
    // Kept for both failures, Resolve's and the one below, so that they read alike, such as:
    // g_shop 3002 to tap.
    const std::string expected = t.Name() + " to " + command;
    Element* e = Resolve(run, t, expected, false);
    if (!e) return std::nullopt;
    UIHost& host = run.host();
    if (auto point = host.TapPoint(e)) return point;
    // TapPoint gives nothing in two cases that call for different repairs of a scenario: an
    // element that is shown but lies off the screen, and one that is hidden.
    run.Fail(expected, host.IsShown(e) ? "no part of it on the screen" : "it is not shown");
    return std::nullopt;
}

// Runs a touch and notes which world touches it caused, for `expect world`.
template <class F> void Touching(ScenarioRun& run, F&& touch) {
    // The range is half open: with 3 world touches recorded before and 5 after, it covers entries
    // 3 and 4. It is set even when the touch did not happen, leaving an empty range, so `expect
    // world` does not match what an earlier touch caused.
    run.world_begin = run.recording().world.size();
    touch();
    run.world_end = run.recording().world.size();
}

} // namespace

// --- Setting up ------------------------------------------------------------------------------------------

void AddSetUp(CommandTable& table) {
    table.Add("screen", Acting([](const Args& a) -> Step {
                  const float w = a.Number(0, "W"), h = a.Number(1, "H");
                  a.Done(2);
                  // Sizes are checked while the line is read, so a bad one stops the file before
                  // any step runs.
                  if (w <= 0) a.Fail(0, "W must be above 0");
                  if (h <= 0) a.Fail(1, "H must be above 0");
                  // Shots draw a point as a pixel, so the screen must fit in the largest image.
                  const std::string most = std::to_string(render::kMaxImageSide);
                  if (w > render::kMaxImageSide)
                      a.Fail(0, "W must be at most " + most + " (pixels in a shot)");
                  if (h > render::kMaxImageSide)
                      a.Fail(1, "H must be at most " + most + " (pixels in a shot)");
                  return [w, h](ScenarioRun& run) {
                      // `regist` and `boot` both set this flag, so either of them closes the time
                      // for choosing a screen size.
                      if (run.registered) run.Error("screen", "screen comes before regist");
                      run.host().SetScreenSize(w, h);
                  };
              }));
    table.Add("language", Acting([](const Args& a) -> Step {
                  // A language's name, or any index: one with no table of its own reads the English one.
                  const std::string word = a.Text(0, "N");
                  const std::optional<LanguageChoice> choice = ReadLanguage(word);
                  if (!choice)
                      a.Fail(0,
                             "language takes " + LanguageWanted() + cli::DidYouMean(word, LanguageCodes()));
                  a.Done(1);
                  return [choice = *choice](ScenarioRun& run) {
                      // This looks at the opened panels rather than at the registered flag, so the
                      // language may still change after `regist` as long as nothing is open.
                      if (!run.host().Panels().empty())
                          run.Error("language", "language comes before any panel is opened");
                      // LoadStrings is not told a language, so the choice must be in the session
                      // before it loads. A failed load stops the file.
                      run.session().SetLanguage(choice);
                      std::string error;
                      if (!run.session().LoadStrings(&error)) run.Error("language", error);
                  };
              }));
    table.Add("regist", Acting([](const Args& a) -> Step {
                  a.Done(0);
                  return [](ScenarioRun& run) {
                      run.session().Regist();
                      // Closes `screen` and lets the commands that call NeedRegist run.
                      run.registered = true;
                  };
              }));
    table.Add("hook", Acting([](const Args& a) -> Step {
                  const std::string which = a.Text(0, "logo, title or game");
                  a.Done(1);
                  // The name becomes a function pointer while the line is read, so a wrong name is
                  // found before the run and the step has nothing left to look up.
                  void (*hook)() = which == "logo"    ? OpenPanel_Logo
                                   : which == "title" ? OpenPanel_Title
                                   : which == "game"  ? OpenPanel_Game
                                                      : nullptr;
                  if (!hook) a.FailChoice(0, "hook takes logo, title or game", {"logo", "title", "game"});
                  return [hook](ScenarioRun& run) {
                      NeedRegist(run, "hook");
                      hook();
                  };
              }));
    table.Add("boot", Acting([](const Args& a) -> Step {
                  a.Done(0);
                  return [](ScenarioRun& run) {
                      run.session().Boot();
                      // Booting counts as registering, so a file that starts with `boot` needs no
                      // `regist` line.
                      run.registered = true;
                  };
              }));
}

// --- Acting as the host and the game ---------------------------------------------------------------------

void AddActing(CommandTable& table) {
    table.Add("open", Acting([](const Args& a) -> Step {
                  const std::string name = a.Text(0, "NAME");
                  // Only a number or a TAG_ name will do here: a definition's name stands for a
                  // panel that is already open, and this line is the one that opens it.
                  const int tag = a.Named(1, "TAG", Family::Tag);
                  a.Done(2);
                  return [name, tag](ScenarioRun& run) {
                      NeedRegist(run, "open");
                      run.host().OpenUIPanel(name, tag);
                  };
              }));
    table.Add("push", Acting([](const Args& a) -> Step {
                  const TagWord tag = a.Tag(0);
                  const bool init = a.OptBool(1, "INIT", false);
                  // An absent VALUE stays absent instead of becoming 0, so the host can tell the
                  // two apart.
                  const Value value = a.OptInt(2, "VALUE");
                  a.Done(3);
                  // The tag is looked up when the step runs, so panels opened by earlier lines
                  // count. Reading the answer without a check is sound because TagOf, when not
                  // asked for an expectation, stops the file rather than answering nothing.
                  return [=](ScenarioRun& run) { run.host().PushPanel(*run.TagOf(tag, false), init, value); };
              }));
    table.Add("pop", Acting([](const Args& a) -> Step {
                  const TagWord tag = a.Tag(0);
                  a.Done(1);
                  return [tag](ScenarioRun& run) { run.host().PopPanel(*run.TagOf(tag, false)); };
              }));
    table.Add("raise", Acting([](const Args& a) -> Step {
                  const TagWord tag = a.Tag(0);
                  a.Done(1);
                  return [tag](ScenarioRun& run) { run.host().MoveToTopPanel(*run.TagOf(tag, false)); };
              }));
    table.Add("state", Acting([](const Args& a) -> Step {
                  // A name from another family is refused even if its value would fit, so a TAG_
                  // name here is an error and not a wrong state.
                  const int state = a.Named(0, "STATE", Family::View);
                  const bool init = a.Bool(1, "INIT");
                  const Value value = a.OptInt(2, "VALUE");
                  a.Done(3);
                  return [=](ScenarioRun& run) {
                      NeedRegist(run, "state");
                      run.host().ChangeUIState(state, init, value);
                  };
              }));
    table.Add("prestate", Acting([](const Args& a) -> Step {
                  const bool init = a.Bool(0, "INIT");
                  a.Done(1);
                  return [init](ScenarioRun& run) {
                      NeedRegist(run, "prestate");
                      run.host().ChangePreUIState(init);
                  };
              }));
    table.Add("call", Acting([](const Args& a) -> Step {
                  const std::string name = a.Text(0, "ROUTINE");
                  // Points into the constant table, which outlives every step, so the step can
                  // keep the pointer.
                  const Routine* routine = nullptr;
                  for (const Routine& r : kRoutines)
                      if (r.name == name) routine = &r;
                  if (!routine)
                      a.FailChoice(0, "unknown routine (g_shop_move_category or g_inven_move_category)",
                                   {"g_shop_move_category", "g_inven_move_category"});
                  const int c = a.Int(1, "C"), t = a.Int(2, "T");
                  a.Done(3);
                  return [routine, c, t](ScenarioRun& run) {
                      NeedRegist(run, "call");
                      UIHost& host = run.host();
                      // The tag under which the definition is open now comes first. A 0 means that
                      // it is not open, and then the routine runs under the registry's tag.
                      int tag = host.TagOfDefinition(routine->definition);
                      if (!tag) tag = routine->tag;
                      host.RunInContext(tag, [routine, c, t] { routine->run(c, t); });
                  };
              }));
    table.Add("event", Acting([](const Args& a) -> Step {
                  const TagWord tag = a.Tag(0);
                  UIEvent evt;
                  evt.type = a.Named(1, "TYPE", Family::Event);
                  evt.id = a.Int(2, "ID");
                  // An event always carries a number, so a missing DATA is sent as 0.
                  evt.data = a.OptInt(3, "DATA").value_or(0);
                  a.Done(4);
                  return [tag, evt](ScenarioRun& run) { run.host().RaiseEvent(*run.TagOf(tag, false), evt); };
              }));
    table.Add("set", Acting([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const std::string what = a.Text(2, "visible, text or number");
                  // Called only for its check, ahead of Done: in `set TAG 5 text Buy now` it
                  // reports a forgotten quote, where Done would only complain of a word too many.
                  if (what == "text") a.LastText(3, "TEXT");
                  a.Done(4);
                  // The game writes through the agreed id; a write that finds no element is a mistake in
                  // the scenario, so it fails rather than vanishing.
                  auto write = [t](std::function<void(Element&)> apply) -> Step {
                      return [t, apply](ScenarioRun& run) {
                          // A fresh copy for each run of the step, because Resolve writes the tag
                          // into it and a step can run again in a replay, when the panel may have
                          // to be looked up anew.
                          Target bound = t;
                          if (Element* e = Resolve(run, bound, t.Name() + " to write into", false)) apply(*e);
                      };
                  };
                  if (what == "visible") {
                      const bool visible = a.Bool(3, "BOOL");
                      return write([visible](Element& e) { e.SetVisible(visible); });
                  }
                  if (what == "text") {
                      std::string text = a.Text(3, "TEXT");
                      return write([text](Element& e) { e.SetText(text); });
                  }
                  if (what == "number") {
                      const int number = a.Int(3, "N");
                      return write([number](Element& e) { e.SetNumber(number); });
                  }
                  // Reached only when no kind matched. FailChoice does not return, so no Step is
                  // needed after it.
                  a.FailChoice(2, "set takes visible, text or number", {"visible", "text", "number"});
              }));
}

// --- Touch and time --------------------------------------------------------------------------------------

void AddTouch(CommandTable& table) {
    table.Add("tap", Acting([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  a.Done(2);
                  return [t](ScenarioRun& run) {
                      Touching(run, [&] {
                          // The point is found once, before the press, so the release lands on the
                          // same spot even if pressing moves or hides the element. No time passes
                          // between the two.
                          if (auto p = TapPointOf(run, t, "tap")) {
                              run.host().Touch(TouchPhase::Down, *p);
                              run.host().Touch(TouchPhase::Up, *p);
                          }
                      });
                  };
              }));
    // Goes to the point given, whatever is there, so it can reach the world behind the panels;
    // `tap` needs an element that can be touched.
    table.Add("touch", Acting([](const Args& a) -> Step {
                  const Vec2 p{a.Number(0, "X"), a.Number(1, "Y")};
                  a.Done(2);
                  return [p](ScenarioRun& run) {
                      Touching(run, [&] {
                          run.host().Touch(TouchPhase::Down, p);
                          run.host().Touch(TouchPhase::Up, p);
                      });
                  };
              }));
    table.Add("swipe", Acting([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  // Relative to the point where `tap` would press: from 500, 300 with -200 0 the
                  // touch ends at 300, 300. The end is not held within the screen.
                  const Vec2 d{a.Number(2, "DX"), a.Number(3, "DY")};
                  const float ms = ReadMs(a, 4, 200);
                  a.Done(5);
                  return [t, d, ms](ScenarioRun& run) {
                      Touching(run, [&] {
                          if (auto p = TapPointOf(run, t, "swipe"))
                              DragBetween(run.host(), *p, {p->x + d.x, p->y + d.y}, ms);
                      });
                  };
              }));
    table.Add("drag", Acting([](const Args& a) -> Step {
                  const Vec2 p1{a.Number(0, "X1"), a.Number(1, "Y1")};
                  const Vec2 p2{a.Number(2, "X2"), a.Number(3, "Y2")};
                  const float ms = ReadMs(a, 4, 200);
                  a.Done(5);
                  return [p1, p2, ms](ScenarioRun& run) {
                      Touching(run, [&] { DragBetween(run.host(), p1, p2, ms); });
                  };
              }));
    table.Add("press", Acting([](const Args& a) -> Step {
                  const Vec2 p{a.Number(0, "X"), a.Number(1, "Y")};
                  a.Done(2);
                  return [p](ScenarioRun& run) {
                      if (run.pressed) run.Error("press", "a press is held already: release it first");
                      // The state is set only after the touch went down; `move` and `release` rely
                      // on both pressed and touch_at. Each of the three commands notes its own
                      // range of world touches, so `expect world` after a `release` does not see
                      // those of the press.
                      Touching(run, [&] { run.host().Touch(TouchPhase::Down, p); });
                      run.pressed = true;
                      run.touch_at = p;
                  };
              }));
    table.Add("move", Acting([](const Args& a) -> Step {
                  const Vec2 p{a.Number(0, "X"), a.Number(1, "Y")};
                  // Without MS the touch jumps to the point and the clock stands still.
                  const float ms = ReadMs(a, 2, 0);
                  a.Done(3);
                  return [p, ms](ScenarioRun& run) {
                      if (!run.pressed) run.Error("move", "move needs a press held");
                      // The move starts from touch_at, so that is updated only afterwards. No
                      // after_tick is passed, so after_step does not run between the steps and the
                      // host reference held by MoveOver stays good throughout.
                      Touching(run, [&] { MoveOver(run.host(), run.touch_at, p, ms); });
                      run.touch_at = p;
                  };
              }));
    table.Add("release", Acting([](const Args& a) -> Step {
                  a.Done(0);
                  return [](ScenarioRun& run) {
                      if (!run.pressed) run.Error("release", "no press is held");
                      // Lifts where the last `press` or `move` left the touch, which is why the
                      // command takes no point.
                      Touching(run, [&] { run.host().Touch(TouchPhase::Up, run.touch_at); });
                      run.pressed = false;
                  };
              }));
    table.Add("tick", Acting([](const Args& a) -> Step {
                  // Makes MS required: ReadMs alone would take a missing word as 0 and the line
                  // would quietly do nothing.
                  a.At(0, "MS");
                  const float ms = ReadMs(a, 0, 0);
                  a.Done(1);
                  return [ms](ScenarioRun& run) {
                      // Step by step on the run, whose host a change of language may replace.
                      for (float left = ms; left > 0; left -= 16.0f)
                          run.Tick(std::min(left, 16.0f) / 1000.0f);
                  };
              }));
    table.Add("settle", Acting([](const Args& a) -> Step {
                  a.Done(0);
                  return [](ScenarioRun& run) {
                      // Busy is asked before each tick and of the run's current host, since
                      // after_step may have replaced it. A host at rest is not ticked at all, and
                      // one still busy after 625 ticks of 16 ms is left so without a failure.
                      for (int i = 0; i < 625 && run.host().Busy(); ++i) run.Tick(0.016f); // at most 10 s
                  };
              }));
}

} // namespace steps
} // namespace reef::app
