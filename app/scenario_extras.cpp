// The scenario commands of the actor scenes and of the stand-in game, and the reloads of the data that the
// window does with it.
#include "app/renew.h"
#include "app/scenario.h"
#include "game/stand_in_game.h"
#include "scenes/recording.h"
#include "scenes/scenes.h"

#include <memory>

namespace reef::app {

namespace {

// Holds the scene that the three scene commands share. The pointer is null until a `scene start`
// step has run, so the steps that read it test it first.
struct SceneSlot {
    std::unique_ptr<scenes::RecordingScene> scene;
};

// Joins words with single spaces for failure messages: {"a", "b"} gives "a b". An empty list gives
// "none", so a message still shows something where no commands were expected or found.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text.empty() ? "none" : text;
}

// Each command is a lambda that reads its words and returns a Step. Wrong words are reported while
// reading, and the scene itself is touched only when the Step runs. The Steps share one slot
// through a shared_ptr, which is how `scene resume` and `expect scene` reach the scene that `scene
// start` made.
void InstallScenes(CommandTable& table, ScenarioRun& run) {
    auto slot = std::make_shared<SceneSlot>();
    run.Keep(slot);
    table.Add(
        "scene start",
        {[slot](const Args& a) -> Step {
             std::string name = a.Text(0, "scene name");
             a.Done(1);
             if (!scenes::FindScene(name))
                 a.FailChoice(0, "no scene named '" + name + "'", {"go_feed", "go_machine", "scene001"});
             return [slot, name](ScenarioRun&) {
                 // A second `scene start` replaces the earlier scene, so its recorded commands go
                 // with it.
                 slot->scene = std::make_unique<scenes::RecordingScene>();
                 slot->scene->Start(name);
             };
         },
         true});
    table.Add("scene resume", {[slot](const Args& a) -> Step {
                                   a.Done(0);
                                   return [slot](ScenarioRun& run) {
                                       if (!slot->scene) run.Error("scene resume", "no scene was started");
                                       slot->scene->Resume();
                                   };
                               },
                               true});
    table.Add(
        "expect scene",
        {[slot](const Args& a) -> Step {
             std::string what = a.Text(0, "ended, suspended or commands");
             if (what == "ended" || what == "suspended") {
                 a.Done(1);
                 bool ended = what == "ended";
                 return [slot, ended, what](ScenarioRun& run) {
                     // Without a scene this is false, which counts as suspended in the comparison
                     // below.
                     bool is = slot->scene && slot->scene->Ended();
                     if (is != ended) run.Fail("scene " + what, is ? "ended" : "suspended");
                 };
             }
             if (what != "commands")
                 a.FailChoice(0, "expected ended, suspended or commands", {"ended", "suspended", "commands"});
             std::vector<std::string> words;
             // Word 0 is "commands" itself, so the expected list begins at 1 and takes all the
             // rest. `expect scene commands` with nothing after it expects an empty list.
             for (size_t i = 1; i < a.size(); ++i) words.push_back(a.Text(i, "command"));
             return [slot, words](ScenarioRun& run) {
                 std::vector<std::string> found;
                 if (slot->scene) found = slot->scene->Commands();
                 // The lists must agree in length, order and text; a matching beginning is not
                 // enough.
                 if (found != words) run.Fail("scene commands " + Joined(words), Joined(found));
             };
         },
         false});
}

// Lets `game logo` reach the game that `game demo` made. Null means that no `game demo` step has
// got as far as making one.
struct GameSlot {
    game::StandInGame* game = nullptr; // kept alive by the run
};

// Puts a fresh stand-in game behind the run's host.
void PutGameBehind(ScenarioRun& run, GameSlot& slot) {
    auto game = std::make_shared<game::StandInGame>(run.host());
    run.Keep(game);
    run.SetGame(game.get());
    run.painter = game.get();
    slot.game = game.get();
}

// The run's session set up anew as the window sets its own (SetUpAnew): a fresh host that was told `told`
// before, behind a fresh stand-in game when `demo` (which takes `model`'s player and aquarium when given)
// or the passive game alone. Answers what the old session was told.
RecordingGame RenewRun(ScenarioRun& run, GameSlot& slot, RecordingGame told, Anew anew, bool demo,
                       const game::StandInGame* model = nullptr) {
    RecordingGame old = run.Renew(std::move(told));
    slot.game = nullptr;
    if (demo) PutGameBehind(run, slot);
    run.registered = anew.start;
    SetUpAnew(run.session(), slot.game, std::move(anew), model);
    return old;
}

// The start of a session set up anew, as a step of the input a later reload replays: in `view` with
// `value`, behind a fresh stand-in game when one stood behind the old one, which takes `model`'s player
// and aquarium when given (a game the run keeps, its host gone, so they stay as they were).
Step StartAnew(std::shared_ptr<GameSlot> slot, bool demo, std::optional<int> view, Value value,
               const game::StandInGame* model = nullptr) {
    return [slot, demo, view, value, model](ScenarioRun& run) {
        if (demo) PutGameBehind(run, *slot);
        if (slot->game && model) slot->game->CarryOver(*model);
        StartSession(run.session(), slot->game, view, value);
        run.registered = true;
    };
}

// `reload strings` and `reload sheets`: the data read again as the window's hot reload reads them, and for
// new strings the session set up anew as the window does it (app/renew.h): the acting lines since it was
// set up replayed onto a fresh one, or, when that does not reach the same screen, the view entered again.
Command Reload(std::shared_ptr<GameSlot> slot, bool strings) {
    const std::string name = strings ? "reload strings" : "reload sheets";
    return {[slot, strings, name](const Args& a) -> Step {
                a.Done(0);
                return [slot, strings, name](ScenarioRun& run) {
                    if (!run.registered) run.Error(name, name + " needs regist (or boot) before it");
                    run.unlogged = true; // a replay runs on the data of the latest reload already
                    const LanguageChoice language{&run.session().language(), run.host().GetLanguage()};
                    DataAgain data;
                    std::string error;
                    if (!ReadDataAgain(*language.table, strings, true, data, &error)) run.Error(name, error);
                    if (!strings) return run.host().SetSheets(std::move(*data.sheets));
                    const Where before = WhereIs(run.host());
                    const bool demo = slot->game != nullptr;
                    RecordingGame told =
                        RenewRun(run, *slot, run.told_before, {language, data, {}, {}, false}, false);
                    if (run.Replay(run.input) && WhereIs(run.host()) == before) return;
                    run.told_before = told;
                    RenewRun(run, *slot, std::move(told),
                             {language, std::move(data), before.view, before.value}, demo);
                    run.input = {StartAnew(slot, demo, before.view, before.value)};
                    run.Note(RenewedMessage(false, before));
                };
            },
            true};
}

// The language chosen in the options popup (OK, once its closing has ended), taken as the window takes it:
// the panels built anew in it behind a game that keeps its model, the aquarium entered again.
void ChangeLanguageIfAsked(ScenarioRun& run, const std::shared_ptr<GameSlot>& slot) {
    if (!slot->game) return;
    const std::optional<int> index = slot->game->TakeLanguageRequest();
    if (!index) return;
    Anew anew;
    std::string error;
    if (!ReadLanguageChange(*index, anew, &error)) run.Error("language", error);
    // A reload replays from here, as the window's does: the aquarium entered again behind a fresh game that
    // takes the same model.
    run.told_before = run.recording();
    run.input = {StartAnew(slot, true, anew.view, anew.value, slot->game)};
    run.unlogged = true; // the line it arose in began before it
    RenewRun(run, *slot, run.told_before, std::move(anew), true, slot->game);
}

void InstallGame(CommandTable& table, ScenarioRun& run) {
    auto slot = std::make_shared<GameSlot>();
    run.Keep(slot);
    run.after_step = [slot](ScenarioRun& run) { ChangeLanguageIfAsked(run, slot); };
    table.Add("game demo", {[slot](const Args& a) -> Step {
                                a.Done(0);
                                return [slot](ScenarioRun& run) {
                                    if (run.registered)
                                        run.Error("game demo", "game demo must come before regist");
                                    if (slot->game)
                                        run.Error("game demo",
                                                  "the stand-in game is behind the host already");
                                    PutGameBehind(run, *slot);
                                };
                            },
                            true});
    // The logo phase as the application runs it: g_logo pushed, then the title when its animation ends.
    table.Add("game logo", {[slot](const Args& a) -> Step {
                                a.Done(0);
                                return [slot](ScenarioRun& run) {
                                    if (!slot->game)
                                        run.Error("game logo", "game logo needs game demo before it");
                                    if (!run.registered)
                                        run.Error("game logo", "game logo needs regist before it");
                                    slot->game->StartLogo();
                                };
                            },
                            true});
    table.Add("reload strings", Reload(slot, true));
    table.Add("reload sheets", Reload(slot, false));
}

} // namespace

// The slots are created inside the installers, so every call of an installer starts with no scene
// and no game of its own.
void AddExtraCommands(ScenarioRunner& runner) {
    runner.AddCommands(InstallScenes);
    runner.AddCommands(InstallGame);
}

} // namespace reef::app
