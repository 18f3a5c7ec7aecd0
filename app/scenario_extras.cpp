// The scenario commands of the actor scenes and of the stand-in game.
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

// The commands have a fixed order in a scenario: `game demo`, `regist`, `game logo`. The Steps
// check it when they run, against the slot and `run.registered`.
void InstallGame(CommandTable& table, ScenarioRun& run) {
    auto slot = std::make_shared<GameSlot>();
    run.Keep(slot);
    table.Add("game demo", {[slot](const Args& a) -> Step {
                                a.Done(0);
                                return [slot](ScenarioRun& run) {
                                    if (run.registered)
                                        run.Error("game demo", "game demo must come before regist");
                                    if (slot->game)
                                        run.Error("game demo",
                                                  "the stand-in game is behind the host already");
                                    auto game = std::make_shared<game::StandInGame>(run.host());
                                    // The local shared_ptr ends with this step. The run's own hold
                                    // on the game is what keeps the raw pointers set below valid
                                    // for later steps.
                                    run.Keep(game);
                                    run.SetGame(game.get());
                                    run.painter = game.get();
                                    slot->game = game.get();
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
}

} // namespace

// The slots are created inside the installers, so every call of an installer starts with no scene
// and no game of its own.
void AddExtraCommands(ScenarioRunner& runner) {
    runner.AddCommands(InstallScenes);
    runner.AddCommands(InstallGame);
}

} // namespace reef::app
