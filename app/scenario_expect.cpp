// The scenario language's expectations: the stack, the elements, and what the game was told.
#include "app/scenario_steps.h"

#include <algorithm>
#include <cmath>

namespace reef::app::steps {

namespace {

// What an element is, when an expectation meets the wrong kind.
std::string KindOf(const Element& e) {
    return std::string(KindName(e.kind())) + " element";
}

// The bound is inclusive, so a difference equal to `tolerance` still passes. A NaN on either side
// compares false and so counts as not near.
bool Near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// "expect action" compares these names as strings with the word from the scenario, so a name
// changed here must change in that command's own check and list of choices too.
const char* ActionStateName(ActionState state) {
    switch (state) {
    case ActionState::Reset: return "reset";
    case ActionState::Running: return "running";
    case ActionState::Ended: return "ended";
    }
    // Reached by a state that has no case above. "?" is not a word "expect action" accepts, so a
    // step that meets such a state fails and shows it.
    return "?";
}

// At least half of the element's drawn area lies inside the screen and every slide's view area that holds
// it. An element that draws nothing of its own counts by its position.
bool OnScreen(const UIHost& host, const Element* e) {
    const Rect clip = host.ClipArea(e);
    const Rect drawn = host.DrawnArea(e);
    // Empty areas are settled first, by where the element's local origin lands on screen. With
    // zero area on both sides the comparison below would read 0 >= 0 and hold wherever the element
    // was.
    if (drawn.empty()) return clip.contains(host.ScreenTransform(e).apply(Vec2{}));
    // A drawn area of 100 by 40 is 4000, so 2000 must remain after clipping: a strip 50 wide
    // passes exactly, one 49 wide gives 1960 and fails.
    return drawn.intersected(clip).area() >= 0.5f * drawn.area();
}

// Element expectations whose value is one boolean: TAG ID BOOL.
// With `shown_only`, the flag is one that only a shown element has, so no element saying a text answers
// false (`expect shown TAG "Buy" false` holds once nothing says "Buy").
void AddFlag(CommandTable& table, const char* name, std::function<bool(ScenarioRun&, Element&)> read,
             bool shown_only = false) {
    // The outer lambda reads the arguments and returns the step, and the step does the check
    // against a run. `name` is kept as a bare pointer, so it must outlive the table; the callers
    // here pass string literals.
    table.Add(std::string("expect ") + name, Expectation([name, read, shown_only](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const bool want = a.Bool(2, "BOOL");
                  a.Done(3);
                  const std::string expected = t.Name() + " " + name + " " + BoolName(want);
                  return [t, want, read, shown_only, expected](ScenarioRun& run) {
                      // The captured target is const inside the step, so Resolve gets a copy to
                      // work on and the step starts from the same target each time it runs.
                      Target bound = t;
                      bool none = false;
                      // Only a `shown_only` flag hands over `none`. For the other flags it stays
                      // false, so a null element always ends the step at the next line.
                      Element* e = Resolve(run, bound, expected, true, shown_only ? &none : nullptr);
                      if (!e && !none) return;
                      // With `none` set there is no element to read, so the null test must come
                      // before `read`. The answer is then false, which satisfies a wanted false
                      // and fails a wanted true.
                      const bool got = e && read(run, *e);
                      if (got != want) run.Fail(expected, BoolName(got));
                  };
              }));
}

// Used for both the wanted event and the seen ones, so the two sides of a failure message can be
// compared word for word. It prints only tag, type and id, the three values "expect event" matches
// on.
std::string EventName(const RecordingGame::Dispatched& d) {
    return TagName(d.tag) + " " + ConstantName(d.evt.type, "UE_") + " " + std::to_string(d.evt.id);
}

} // namespace

void AddStackExpectations(CommandTable& table) {
    table.Add("expect stack", Expectation([](const Args& a) -> Step {
                  std::vector<TagWord> words;
                  // Tags are kept as words here and bound to numbers only when the step runs,
                  // because TagOf needs the run. With no arguments the list stays empty and the
                  // step expects an empty stack.
                  for (size_t i = 0; i < a.size(); ++i) words.push_back(a.Tag(i));
                  return [words](ScenarioRun& run) {
                      std::vector<int> tags;
                      for (const TagWord& word : words) {
                          const std::optional<int> tag = run.TagOf(word, true);
                          // One word that does not bind ends the step before the comparison, so a
                          // partly filled list is never held against the stack.
                          if (!tag) return;
                          tags.push_back(*tag);
                      }
                      const std::vector<int>& stack = run.host().Stack();
                      // The whole stack must match in length and order, with the top last, as
                      // "expect top" reads it from the back. For a stack of A B, neither "B A" nor
                      // "A" passes.
                      if (stack != tags)
                          run.Fail("stack " + Join(tags, "TAG_", "(empty)"), Join(stack, "TAG_", "(empty)"));
                  };
              }));
    table.Add("expect top", Expectation([](const Args& a) -> Step {
                  const TagWord word = a.Tag(0);
                  a.Done(1);
                  return [word](ScenarioRun& run) {
                      const std::optional<int> bound = run.TagOf(word, true);
                      if (!bound) return;
                      const int tag = *bound;
                      const std::vector<int>& stack = run.host().Stack();
                      // The empty test comes first because back() on an empty vector is undefined.
                      // An empty stack fails whatever tag was wanted.
                      if (stack.empty() || stack.back() != tag)
                          run.Fail("top " + TagName(tag),
                                   stack.empty() ? "an empty stack" : TagName(stack.back()));
                  };
              }));
    // One body serves both commands. `want` is captured by value because the loop variable is gone
    // by the time a step runs.
    for (bool want : {true, false}) {
        table.Add(want ? "expect opened" : "expect unopened", Expectation([want](const Args& a) -> Step {
                      // Here the tag is a named constant read straight to its number, so unlike
                      // "expect top" the step has nothing to bind when it runs.
                      const int tag = a.Named(0, "TAG", Family::Tag);
                      a.Done(1);
                      return [tag, want](ScenarioRun& run) {
                          const bool opened = run.host().FindPanel(tag) != nullptr;
                          if (opened != want)
                              run.Fail(std::string(want ? "a panel" : "no panel") + " open under " +
                                           TagName(tag),
                                       opened ? "one" : "none");
                      };
                  }));
    }
    table.Add("expect endrender", Expectation([](const Args& a) -> Step {
                  const TagWord word = a.Tag(0);
                  const int want = a.Int(1, "0 or 1");
                  a.Done(2);
                  // Checked while the arguments are read, so a value such as 2 is reported against
                  // its own argument. The step below would otherwise treat it as 1.
                  if (want != 0 && want != 1) a.Fail(1, "endrender takes 0 or 1");
                  return [word, want](ScenarioRun& run) {
                      const std::optional<int> bound = run.TagOf(word, true);
                      if (!bound) return;
                      const int tag = *bound;
                      const Panel* panel = run.host().FindPanel(tag);
                      const std::string expected = "endrender " + TagName(tag) + " " + std::to_string(want);
                      // A missing panel fails for a wanted 0 as well as a wanted 1, so "endrender
                      // TAG 0" also demands that the panel is there.
                      if (!panel)
                          run.Fail(expected, "no panel open under " + TagName(tag));
                      else if ((panel->end_render != 0) != (want != 0))
                          run.Fail(expected, std::to_string(panel->end_render));
                  };
              }));
}

void AddElementExpectations(CommandTable& table) {
    AddFlag(table, "visible", [](ScenarioRun&, Element& e) { return e.visible(); });
    AddFlag(
        table, "shown", [](ScenarioRun& run, Element& e) { return run.host().IsShown(&e); }, true);
    AddFlag(
        table, "onscreen",
        [](ScenarioRun& run, Element& e) { return run.host().IsShown(&e) && OnScreen(run.host(), &e); },
        true);
    AddFlag(table, "check", [](ScenarioRun&, Element& e) { return e.check_on(); });

    // This one does its own lookup instead of using OnElement, because an absent element is a
    // valid answer here and not a failure in itself.
    table.Add("expect found", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const bool want = a.Bool(2, "BOOL");
                  a.Done(3);
                  return [t, want](ScenarioRun& run) {
                      const std::optional<int> tag = run.TagOf(t.panel, true);
                      if (!tag) return;
                      bool found = false;
                      if (t.text) {
                          const std::vector<Element*> saying = ElementsSaying(run.host(), *tag, *t.text);
                          // Several elements saying the text is neither true nor false, so the
                          // step ends with no comparison. Resolve is called only for its report,
                          // and its result is dropped.
                          if (saying.size() > 1) {
                              Target bound = t;
                              Resolve(run, bound, t.Name() + " found " + BoolName(want)); // lists them
                              return;
                          }
                          found = !saying.empty();
                      } else {
                          Element* e = run.host().SearchUI(*tag, t.id);
                          // The search can give a null pointer or an element that is itself null,
                          // and both count as not found. The pointer has to be tested first.
                          found = e && !e->is_null();
                      }
                      if (found != want) run.Fail(t.Name() + " found " + BoolName(want), BoolName(found));
                  };
              }));
    table.Add("expect scale", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const float want = a.Number(2, "S");
                  a.Done(3);
                  return OnElement(t, "scale " + FormatNumber(want, 4),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       const float got = run.host().EffectiveScale(&e);
                                       // For a wanted 0.5, a scale of 0.5004 passes and 0.502
                                       // fails.
                                       if (!Near(got, want, 0.001f)) run.Fail(expected, FormatNumber(got, 4));
                                   });
              }));
    table.Add("expect offset", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const Vec2 want{a.Number(2, "DX"), a.Number(3, "DY")};
                  a.Done(4);
                  return OnElement(t, "offset " + FormatNumber(want.x) + " " + FormatNumber(want.y),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       const Vec2 got = run.host().ActionOffset(&e);
                                       // Each axis has its own tolerance of half a unit. For a
                                       // wanted 10 0, an offset of 10.4 -0.3 passes, while 10.6 0
                                       // fails on x alone.
                                       if (!Near(got.x, want.x, 0.5f) || !Near(got.y, want.y, 0.5f))
                                           run.Fail(expected,
                                                    FormatNumber(got.x) + " " + FormatNumber(got.y));
                                   });
              }));
    table.Add("expect action", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const std::string want = a.Text(2, "reset, running or ended");
                  a.Done(3);
                  // A misspelt word would never equal a state name and the step could only fail
                  // when run, so it is turned down while the arguments are read.
                  if (want != "reset" && want != "running" && want != "ended")
                      a.FailChoice(2, "action takes reset, running or ended", {"reset", "running", "ended"});
                  return OnElement(t, "action " + want,
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       // The kind is tested before the state is read, so a target
                                       // of another kind fails with its kind named instead of a
                                       // state that means nothing for it.
                                       if (e.kind() != ElementKind::Action)
                                           run.Fail(expected, KindOf(e));
                                       else if (ActionStateName(e.action_state()) != want)
                                           run.Fail(expected, ActionStateName(e.action_state()));
                                   });
              }));
    table.Add("expect page", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const int want = a.Int(2, "N");
                  a.Done(3);
                  return OnElement(t, "page " + std::to_string(want),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       const int got = run.host().SlidePage(&e);
                                       if (got != want) run.Fail(expected, std::to_string(got));
                                   });
              }));
    table.Add("expect tab", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const int want = a.Int(2, "N");
                  a.Done(3);
                  return OnElement(t, "tab " + std::to_string(want),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       // The cast gives null for an element that holds no tab
                                       // data, and the step then fails with the element's kind.
                                       // "expect text" and "expect number" follow the same
                                       // pattern.
                                       if (const TabData* tabs = e.as<TabData>()) {
                                           if (tabs->selected != want)
                                               run.Fail(expected, std::to_string(tabs->selected));
                                       } else {
                                           run.Fail(expected, KindOf(e));
                                       }
                                   });
              }));
    table.Add("expect text", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  // The text is the last argument, so there is no Done call after it as in the
                  // other commands.
                  const std::string want = a.LastText(2, "TEXT");
                  return OnElement(t, "text \"" + want + "\"",
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       if (const TextData* text = e.as<TextData>()) {
                                           // The match is exact, including case and spaces. The
                                           // quotes in both messages make an empty text or a
                                           // trailing space visible.
                                           if (text->text != want)
                                               run.Fail(expected, "\"" + text->text + "\"");
                                       } else {
                                           run.Fail(expected, KindOf(e));
                                       }
                                   });
              }));
    table.Add("expect number", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const int want = a.Int(2, "N");
                  a.Done(3);
                  return OnElement(t, "number " + std::to_string(want),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       if (const NumberData* number = e.as<NumberData>()) {
                                           if (number->number != want)
                                               run.Fail(expected, std::to_string(number->number));
                                       } else {
                                           run.Fail(expected, KindOf(e));
                                       }
                                   });
              }));
}

void AddGameExpectations(CommandTable& table) {
    table.Add("expect sounds", Expectation([](const Args& a) -> Step {
                  const std::vector<int> cues = a.NamedFrom(0, "CUE", Family::Sound);
                  return [cues](ScenarioRun& run) {
                      const std::vector<int>& sounds = run.recording().sounds;
                      // Only cues played since the last "expect sounds" are compared: with 5
                      // recorded and 3 seen, the last two. The min keeps the start inside the list
                      // if it is now shorter than the mark, which leaves nothing to compare.
                      const std::vector<int> since(
                          sounds.begin() + long(std::min(run.sounds_seen, sounds.size())), sounds.end());
                      // The mark moves before the comparison, so a failed step uses up its sounds
                      // too and the next "expect sounds" starts after them.
                      run.sounds_seen = sounds.size();
                      // Order and repeats count: a cue played twice must be named twice. With no
                      // cues named, the step expects that nothing new was played.
                      if (since != cues)
                          run.Fail("sounds " + Join(cues, "SOUND__Y_"), Join(since, "SOUND__Y_"));
                  };
              }));
    table.Add("expect listener", Expectation([](const Args& a) -> Step {
                  const int state = a.Named(0, "STATE", Family::View);
                  const bool init = a.Bool(1, "INIT");
                  const Value value = a.OptInt(2, "VALUE");
                  a.Done(3);
                  return [=](ScenarioRun& run) {
                      const std::string expected = "listener " + ConstantName(state, "GS_VIEW_") + " " +
                                                   BoolName(init) + " " + ValueName(value);
                      const auto& listened = run.recording().listened;
                      // Tested before back() is called below, which needs at least one entry.
                      if (listened.empty()) return run.Fail(expected, "no call");
                      // Only the latest call is checked. An earlier call that matched does not
                      // help once another has followed it.
                      const RecordingGame::Listened& last = listened.back();
                      if (last.state != state || last.init != init || last.value != value)
                          run.Fail(expected, ConstantName(last.state, "GS_VIEW_") + " " +
                                                 BoolName(last.init) + " " + ValueName(last.value));
                  };
              }));
    table.Add("expect listened", Expectation([](const Args& a) -> Step {
                  const int want = a.Int(0, "N");
                  a.Done(1);
                  return [want](ScenarioRun& run) {
                      // This counts the whole recorded list and moves no mark, unlike "expect
                      // sounds", so a later "expect listened" must give the running total and not
                      // the calls since the last check.
                      const size_t got = run.recording().listened.size();
                      if (got != size_t(want))
                          run.Fail(std::to_string(want) + " ChangeListenerState calls", std::to_string(got));
                  };
              }));
    table.Add("expect event", Expectation([](const Args& a) -> Step {
                  const TagWord word = a.Tag(0);
                  const int type = a.Named(1, "TYPE", Family::Event);
                  const int id = a.Int(2, "ID");
                  a.Done(3);
                  return [=](ScenarioRun& run) {
                      const std::optional<int> bound = run.TagOf(word, true);
                      if (!bound) return;
                      const int tag = *bound;
                      const auto& events = run.recording().events;
                      std::string seen;
                      // The window includes `events_begin` and excludes `events_end`: 2 and 5 look
                      // at entries 2, 3 and 4. The size test keeps the index valid if the list is
                      // shorter than the window.
                      for (size_t i = run.events_begin; i < run.events_end && i < events.size(); ++i) {
                          const auto& d = events[i];
                          // One match anywhere in the window is enough, and other events around it
                          // are allowed. The names gathered below serve only the failure message.
                          if (d.tag == tag && d.evt.type == type && d.evt.id == id) return;
                          seen += (seen.empty() ? "" : ", ") + EventName(d);
                      }
                      // The 0 merely fills the event's last field, which is neither matched nor
                      // printed.
                      run.Fail("event " + EventName({tag, {type, id, 0}}), seen.empty() ? "no events" : seen);
                  };
              }));
    table.Add("expect world", Expectation([](const Args& a) -> Step {
                  const bool want = a.Bool(0, "BOOL");
                  a.Done(1);
                  return [want](ScenarioRun& run) {
                      // The touch reached the world if its range holds at least one entry: 4 to 5
                      // is a hit, 4 to 4 is a miss.
                      const bool reached = run.world_end > run.world_begin;
                      if (reached != want)
                          run.Fail(std::string("the latest touch ") + (want ? "to reach" : "to miss") +
                                       " the world",
                                   reached ? "it reached the world" : "it did not");
                  };
              }));
}

} // namespace reef::app::steps
