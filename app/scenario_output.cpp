// The scenario commands that write what a run shows: shots, compared references, the layout check, dumps.
#include "app/layout.h"
#include "app/scenario_steps.h"
#include "render/render.h"

#include <filesystem>

namespace reef::app::steps {

namespace fs = std::filesystem;

namespace {

render::Image Render(ScenarioRun& run) {
    render::Image image;
    render::RenderScreen(run.host(), run.painter, image, 1);
    return image;
}

// Writes to a path that ShotPath or SourcePath answered; the file is replaced, never a link followed.
void WriteImage(ScenarioRun& run, const render::Image& image, const std::string& path, const char* command) {
    std::string error;
    if (!render::WritePng(image, path, &error)) run.Error(command, error);
}

// FILE.png -> FILE.err.png
std::string ErrorImagePath(const std::string& path) {
    fs::path p(path);
    return (p.parent_path() / (p.stem().string() + ".err.png")).string();
}

// The name of a picture a line writes: below its folder, ending in .png (so that no other file, the scenario
// itself among them, is written over).
std::string PictureName(const Args& a, const char* where) {
    const std::string name = NameBelow(a, 0, where);
    if (!name.ends_with(".png")) a.Fail(0, "FILE.png must end in .png");
    return name;
}

} // namespace

void AddOutput(CommandTable& table) {
    table.Add("shot", Passive([](const Args& a) -> Step {
                  const std::string name = PictureName(a, "the shots folder");
                  a.Done(1);
                  return [name](ScenarioRun& run) {
                      const render::Image image = Render(run);
                      WriteImage(run, image, run.ShotPath(name, "shot"), "shot");
                  };
              }));
    table.Add(
        "compare", Passive([](const Args& a) -> Step {
            const std::string name = PictureName(a, "the scenario's folder");
            const float percent = a.Has(1) ? a.Number(1, "TOLERANCE") : 1.0f;
            a.Done(2);
            if (percent < 0 || percent > 100) a.Fail(1, "TOLERANCE is a percentage of pixels, 0 to 100");
            return [name, percent](ScenarioRun& run) {
                const render::Image actual = Render(run);
                const std::string path = run.SourcePath(name, "compare");
                const std::string err_path = ErrorImagePath(path);
                std::error_code ec;
                if (run.references == References::Update) {
                    WriteImage(run, actual, path, "compare");
                    fs::remove(err_path, ec);
                    run.Note("updated the reference " + path + " from the screen");
                    return;
                }
                if (!fs::exists(path, ec)) {
                    if (run.references == References::Required)
                        return run.Fail(
                            "a reference " + path,
                            "none (a run in CI writes no reference: write it with reefui run --update)");
                    WriteImage(run, actual, path, "compare");
                    run.Note("no reference " + path + ": wrote the screen as the reference");
                    return;
                }
                render::Image expected;
                std::string error;
                if (!render::ReadPng(path, expected, &error)) run.Error(name, "the reference " + error);
                render::Image marked;
                const render::Comparison c = render::Compare(expected, actual, 16, &marked);
                const std::string want = name + " within " + FormatNumber(percent) + "% of pixels";
                if (!c.same_size) {
                    WriteImage(run, actual, err_path, "compare");
                    return run.Fail(want, "a screen of " + std::to_string(actual.width) + "x" +
                                              std::to_string(actual.height) + " against a reference of " +
                                              std::to_string(expected.width) + "x" +
                                              std::to_string(expected.height) + " (see " + err_path + ")");
                }
                const double share = c.total ? 100.0 * double(c.differing) / double(c.total) : 0;
                if (share > percent) {
                    WriteImage(run, marked, err_path, "compare");
                    return run.Fail(want, FormatNumber(float(share)) + "% (" + std::to_string(c.differing) +
                                              " of " + std::to_string(c.total) + ") differ, see " + err_path);
                }
                fs::remove(err_path, ec); // a stale mark-up from an earlier mismatch
            };
        }));
    table.Add("expect layout", Expectation([](const Args& a) -> Step {
                  if (a.Text(0, "clean") != "clean") a.Fail(0, "expected clean");
                  a.Done(1);
                  return [](ScenarioRun& run) {
                      LayoutData data;
                      std::string error;
                      if (!LoadLayoutData(DataDir(), data, &error)) run.Error("expect layout", error);
                      // Placeholders are findings only where a game fills the panels (`game demo`).
                      bool game_behind = run.painter != nullptr;
                      const auto found = FindLayout(run.host(), run.painter, data, game_behind);
                      if (found.empty()) return;
                      std::string all =
                          std::to_string(found.size()) + " finding" + (found.size() > 1 ? "s" : "");
                      for (const render::LayoutFinding& f : found)
                          all += "\n  " + DescribeFinding(run.host(), f);
                      run.Fail("layout clean", all);
                  };
              }));
    table.Add("dump", Passive([](const Args& a) -> Step {
                  const Value tag = a.OptInt(0, "TAG");
                  a.Done(1);
                  return [tag](ScenarioRun& run) {
                      if (tag)
                          DumpPanel(run.host(), *tag, run.out());
                      else
                          DumpStack(run.host(), run.out());
                  };
              }));
    table.Add("echo", Passive([](const Args& a) -> Step {
                  const std::string text = a.Rest(0);
                  return [text](ScenarioRun& run) { run.out() << text << "\n"; };
              }));
}

} // namespace reef::app::steps
