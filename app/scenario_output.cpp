// The scenario commands that write what a run shows: shots, compared references, the layout check, dumps.
#include "app/layout.h"
#include "app/read_word.h"
#include "app/scenario_steps.h"
#include "host/file_write.h"
#include "host/text_file.h"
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

// Writes to a path that ShotPath, SourcePath or ArtifactPath answered; the file is replaced, never a link
// followed.
void WriteImage(ScenarioRun& run, const render::Image& image, const std::string& path, const char* command) {
    std::string error;
    if (!render::WritePng(image, path, &error)) run.Error(command, error);
}

// What a `compare` allows: a number of differing pixels, or a share of them in percent.
struct Tolerance {
    bool share = false;
    double amount = 0; // pixels, or percent

    std::string Text() const {
        if (share) return "at most " + FormatNumber(float(amount)) + "% of pixels differing";
        if (amount == 0) return "no pixel differing";
        return "at most " + FormatNumber(float(amount), 0) + " pixel" + (amount == 1 ? "" : "s") +
               " differing";
    }
    bool Holds(long differing, long total) const {
        if (!share) return double(differing) <= amount;
        return total == 0 || 100.0 * double(differing) / double(total) <= amount;
    }
};

// TOLERANCE: Npx, N%, or a bare number (a share in percent, as the language first had it).
Tolerance ReadTolerance(const Args& a, size_t i) {
    Tolerance t;
    if (!a.Has(i)) return t;
    const Word& w = a.At(i, "TOLERANCE");
    std::string text = w.text;
    if (!w.quoted && text.ends_with("px")) {
        const std::optional<int> n = ReadInt(text.substr(0, text.size() - 2), "TOLERANCE", nullptr);
        if (!n || *n < 0) a.Fail(i, "TOLERANCE in pixels is a whole number of them, 0 or more: Npx");
        t.amount = *n;
        return t;
    }
    if (!w.quoted && text.ends_with("%")) text.pop_back();
    const std::optional<float> percent = w.quoted ? std::nullopt : ReadNumber(text, "TOLERANCE", nullptr);
    if (!percent || *percent < 0 || *percent > 100)
        a.Fail(i, "TOLERANCE is Npx (pixels), N% or a bare N (a share of the pixels, 0 to 100)");
    t.share = true;
    t.amount = *percent;
    return t;
}

// Beside the references: what drew them. A picture that fails on a machine whose libraries or fonts
// differ says so, since the threshold allows only rounding.
constexpr const char* kVersionsFile = "render-versions.txt";

std::string VersionsPath(const std::string& reference) {
    return (fs::path(reference).parent_path() / kVersionsFile).string();
}

// Writes the versions beside a reference just written, when none are there or, on --update, when they
// differ; whole or not at all, as runs side by side may write it at once.
void WriteVersions(ScenarioRun& run, const std::string& reference, bool replace) {
    const std::string path = VersionsPath(reference), now = render::LibraryVersions();
    std::error_code ec;
    if (fs::exists(path, ec) && !replace) return;
    if (const auto old = ReadWholeFile(path, nullptr); old && *old == now) return;
    std::string error;
    if (!WriteWholeFile(path, now, &error)) run.Error("compare", error);
}

// When the references were drawn with other versions than this machine has: which, in words.
std::string VersionsDiffer(const std::string& reference) {
    const auto recorded = ReadWholeFile(VersionsPath(reference), nullptr);
    if (!recorded) return {};
    const std::string now = render::LibraryVersions();
    if (*recorded == now) return {};
    std::string there, here;
    ForEachLine(*recorded, [&](size_t, std::string_view line) {
        if (now.find(std::string(line) + "\n") == std::string::npos) there += "\n    " + std::string(line);
        return true;
    });
    ForEachLine(now, [&](size_t, std::string_view line) {
        if (recorded->find(std::string(line) + "\n") == std::string::npos)
            here += "\n    " + std::string(line);
        return true;
    });
    return "\n  the references were drawn with other versions than this machine has (" +
           VersionsPath(reference) + "):" + (there.empty() ? "" : "\n  recorded:" + there) +
           (here.empty() ? "" : "\n  here:" + here);
}

// FILE.png -> FILE.<kind>.png
std::string ArtifactName(const std::string& name, const char* kind) {
    const fs::path p(name);
    return (p.parent_path() / (p.stem().string() + "." + kind + ".png")).string();
}

void Compare(ScenarioRun& run, const std::string& name, const Tolerance& tolerance) {
    const render::Image actual = Render(run);
    const std::string path = run.SourcePath(name, "compare");
    if (run.references == References::Update) {
        WriteImage(run, actual, path, "compare");
        WriteVersions(run, path, true);
        run.Note("updated the reference " + path + " from the screen");
        return;
    }
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (run.references == References::Required)
            return run.Fail("a reference " + path,
                            "none (a run in CI writes no reference: write it with reefui run --update)");
        WriteImage(run, actual, path, "compare");
        WriteVersions(run, path, false);
        run.Note("no reference " + path + ": wrote the screen as the reference");
        return;
    }
    render::Image expected;
    std::string error;
    if (!render::ReadPng(path, expected, &error)) run.Error(name, "the reference " + error);
    render::Image diff;
    const render::Comparison c = render::Compare(expected, actual, render::kCompareLevels, &diff);
    const char* kinds[] = {"actual", "expected", "diff"};
    if (c.same_size && tolerance.Holds(c.differing, c.total)) {
        for (const char* kind : kinds) fs::remove(run.ArtifactPath(ArtifactName(name, kind), "compare"), ec);
        return;
    }
    std::string found;
    if (!c.same_size)
        found = "a screen of " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
                " against a reference of " + std::to_string(expected.width) + "x" +
                std::to_string(expected.height);
    else
        found = std::to_string(c.differing) + " of " + std::to_string(c.total) + " pixels differing (" +
                FormatNumber(float(100.0 * double(c.differing) / double(c.total)), 3) + "%) within x " +
                std::to_string(c.box.x0) + ".." + std::to_string(c.box.x1 - 1) + ", y " +
                std::to_string(c.box.y0) + ".." + std::to_string(c.box.y1 - 1) + " (" +
                std::to_string(c.box.w()) + "x" + std::to_string(c.box.h()) + " pixels)";
    const render::Image* pictures[] = {&actual, &expected, &diff};
    for (int k = 0; k < 3; ++k) {
        const std::string artifact = run.ArtifactPath(ArtifactName(name, kinds[k]), "compare");
        WriteImage(run, *pictures[k], artifact, "compare");
        found += std::string("\n  ") + kinds[k] + ": " + artifact;
    }
    run.Fail(name + " with " + tolerance.Text() + " (beyond " + std::to_string(render::kCompareLevels) +
                 " levels in a channel)",
             found + VersionsDiffer(path));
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
    table.Add("compare", Passive([](const Args& a) -> Step {
                  const std::string name = PictureName(a, "the scenario's folder");
                  const Tolerance tolerance = ReadTolerance(a, 1);
                  a.Done(2);
                  return [name, tolerance](ScenarioRun& run) { Compare(run, name, tolerance); };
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
                  const std::optional<TagWord> word = a.Has(0) ? std::optional(a.Tag(0)) : std::nullopt;
                  a.Done(1);
                  return [word](ScenarioRun& run) {
                      if (!word) return DumpStack(run.host(), run.out());
                      const std::optional<int> tag = run.TagOf(*word, true);
                      if (!tag) return;
                      if (!run.host().FindPanel(*tag))
                          return run.Fail("a panel open under " + word->Name() + " to dump", "none");
                      DumpPanel(run.host(), *tag, run.out());
                  };
              }));
    table.Add("echo", Passive([](const Args& a) -> Step {
                  const std::string text = a.Rest(0);
                  return [text](ScenarioRun& run) { run.out() << text << "\n"; };
              }));
}

} // namespace reef::app::steps
