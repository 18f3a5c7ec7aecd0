/*
 * Runs the renderer's layout check on a screen and removes the findings that a table of accepted
 * looks covers. LoadLayoutData fills a LayoutData from two text files, and FindLayout uses its
 * placeholders as rules for the check and its kept rows as a filter on the result. Rows are
 * validated in full while they are read, and the matching code relies on that when it converts tag
 * numbers. DescribeFinding then turns what is left into one line each, with panels named by
 * constant or definition where possible.
 */
#include "app/layout.h"

#include "app/cli.h"
#include "app/listing.h"
#include "app/session.h"
#include "host/text_file.h"
#include "ui/bind_ui_files.h"

#include <algorithm>

#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>

namespace reef::app {

namespace fs = std::filesystem;

namespace {

// Compares with FindingName, so the file spells a kind just as the findings print it. A new kind
// must be added to this list before a row can name it.
std::optional<render::FindingKind> KindNamed(std::string_view word) {
    using render::FindingKind;
    for (FindingKind kind : {FindingKind::Overlap, FindingKind::Overflow, FindingKind::Cut,
                             FindingKind::Contrast, FindingKind::Placeholder, FindingKind::Glyph})
        if (word == render::FindingName(kind)) return kind;
    return std::nullopt;
}

// Empty cells are kept: "a", two tabs and "b" give three cells, and an empty line gives one. The
// caller's count of cells depends on this.
std::vector<std::string_view> Split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    for (;;) {
        size_t end = line.find(sep, pos);
        out.push_back(line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) return out;
        pos = end + 1;
    }
}

// Calls `line(text, fail)` for each line of the file that is not blank or a comment; `fail(what)` reports
// the line as malformed and stops. A missing file holds nothing.
template <class F> bool ReadRows(const fs::path& path, std::string* error, F&& line) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    auto text = ReadWholeFile(path.string(), error);
    if (!text) return false;
    bool ok = true;
    ForEachLine(*text, [&](size_t number, std::string_view row) {
        auto fail = [&](const std::string& what) {
            *error = path.string() + ":" + std::to_string(number) + ": " + what;
            // The value of the assignment is also the callback's answer, so one statement marks
            // the file as failed and ends the reading.
            return ok = false;
        };
        // Checked before comments are skipped, so a comment line with a problem fails the file as
        // well.
        if (std::string problem = LineProblem(row); !problem.empty()) return fail(problem);
        if (row.empty() || row[0] == '#') return true;
        return line(row, int(number), fail);
    });
    return ok;
}

bool ReadPlaceholders(const fs::path& path, LayoutData& out, std::string* error) {
    return ReadRows(path, error, [&](std::string_view line, int, auto&&) {
        // The line is taken as it stands, spaces included. One that begins with '#' is skipped as
        // a comment and cannot be a placeholder.
        out.placeholders.emplace_back(line);
        return true;
    });
}

bool ReadKept(const fs::path& path, LayoutData& out, std::string* error) {
    return ReadRows(path, error, [&](std::string_view line, int number, auto&& fail) {
        std::vector<std::string_view> cells = Split(line, '\t');
        // Exactly four tabs are needed, so an empty IDS cell still needs its tabs and the reason
        // cannot contain one.
        if (cells.size() != 5) return fail("expected SCREEN, KIND, PANEL, IDS and REASON separated by tabs");
        KeptLook row;
        row.line = number;
        row.screen = std::string(cells[0]);
        auto kind = KindNamed(cells[1]);
        if (!kind) return fail("'" + std::string(cells[1]) + "' is not a finding kind");
        row.kind = *kind;
        row.panel = std::string(cells[2]);
        // Numbers are read whole and within an int here, so that matching a finding never has to.
        auto whole = [](std::string_view word) -> std::optional<int> {
            int v = 0;
            auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
            if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
            return v;
        };
        // A panel of digits alone must fit an int: "99999999999" is refused here. PanelIs calls
        // std::stoi on such a cell, which would throw on it.
        if (!row.panel.empty() && row.panel.find_first_not_of("0123456789") == std::string::npos &&
            !whole(row.panel))
            return fail("'" + row.panel + "' is not a tag number");
        if (row.panel.starts_with("TAG_") && !LookupConstant(row.panel))
            return fail("'" + row.panel + "' is not a tag" + SuggestConstant(row.panel));
        // What is neither a TAG_ name nor all digits must be a definition in the catalogue. An
        // empty panel passes these three tests and is caught by the check for empty cells below.
        if (!row.panel.empty() && !row.panel.starts_with("TAG_") &&
            row.panel.find_first_not_of("0123456789") != std::string::npos) {
            std::vector<std::string_view> names;
            for (const PanelDefinition& d : PanelCatalogue()) names.emplace_back(d.name);
            if (std::find(names.begin(), names.end(), row.panel) == names.end())
                return fail("'" + row.panel + "' is no TAG_ name, tag number or definition name" +
                            cli::DidYouMean(row.panel, names));
        }
        std::istringstream ids{std::string(cells[3])};
        for (std::string id; ids >> id;) {
            const std::optional<int> v = whole(id);
            if (!v) return fail("'" + id + "' is not an element id");
            row.ids.push_back(*v);
        }
        row.reason = std::string(cells[4]);
        // IDS is not among these because an empty list has a meaning: the row then applies
        // whatever elements are involved.
        if (row.screen.empty() || row.panel.empty() || row.reason.empty()) return fail("an empty cell");
        out.kept.push_back(std::move(row));
        return true;
    });
}

// Tries the cell as a constant, then as a number, then as a definition name. The last works only
// while a panel is open under the tag, since the name is read from that panel.
bool PanelIs(const UIHost& host, int tag, const std::string& panel) {
    if (auto c = LookupConstant(panel)) return *c == tag;
    if (!panel.empty() && panel.find_first_not_of("0123456789") == std::string::npos)
        return std::stoi(panel) == tag;
    const Panel* p = host.FindPanel(tag);
    const char* name = p ? host.DefinitionName(*p) : nullptr;
    return name && panel == name;
}

bool Kept(const UIHost& host, const render::LayoutFinding& f, const LayoutData& data,
          const std::string& screen) {
    for (const KeptLook& row : data.kept) {
        // Rows never have an empty screen, so a caller that passes "" gets only the rows marked
        // "*".
        if (row.screen != "*" && row.screen != screen) continue;
        if (row.kind != f.kind || !PanelIs(host, f.tag, row.panel)) continue;
        // The ids must be equal in order as well as in value: a row with "1004 1005" does not
        // cover a finding listing 1005 first.
        if (row.ids.empty() || row.ids == f.ids) return true;
    }
    return false;
}

// Gives a TAG_ name if there is one, else "Definition (123)" for an open panel, else the bare
// number. Tag 0 stands for the world and not for a panel.
std::string PanelName(const UIHost& host, int tag) {
    if (tag == 0) return "world";
    std::string name = ConstantName(tag, "TAG_");
    if (name.rfind("TAG_", 0) == 0) return name;
    const Panel* p = host.FindPanel(tag);
    const char* definition = p ? host.DefinitionName(*p) : nullptr;
    return definition ? std::string(definition) + " (" + name + ")" : name;
}

std::string Points(const Rect& r) {
    return "(" + FormatNumber(r.x0, 0) + ", " + FormatNumber(r.y0, 0) + ")-(" + FormatNumber(r.x1, 0) + ", " +
           FormatNumber(r.y1, 0) + ")";
}

} // namespace

// `out` is cleared first, so nothing from an earlier load remains. If the placeholders fail, the
// kept looks are not read; after a failure `out` may hold the rows read up to then.
bool LoadLayoutData(const std::string& data_dir, LayoutData& out, std::string* error) {
    out = {};
    const fs::path dir = fs::path(data_dir) / "layout";
    return ReadPlaceholders(dir / "placeholders.txt", out, error) && ReadKept(dir / "kept.tsv", out, error);
}

std::vector<render::LayoutFinding> FindLayout(const UIHost& host, const render::DrawTrace& trace,
                                              const LayoutData& data, bool game_behind,
                                              const std::string& screen) {
    render::LayoutRules rules;
    // With no game behind the panels, placeholder texts are expected, so the rule list stays empty
    // and none is looked for.
    if (game_behind) rules.placeholders = data.placeholders;
    rules.looks_shown = !game_behind;
    std::vector<render::LayoutFinding> found = render::CheckLayout(host, trace, rules);
    std::erase_if(found, [&](const render::LayoutFinding& f) { return Kept(host, f, data, screen); });
    return found;
}

std::vector<render::LayoutFinding> FindLayout(const UIHost& host, const WorldPainter* painter,
                                              const LayoutData& data, bool game_behind,
                                              const std::string& screen) {
    render::Renderer renderer;
    render::DrawTrace trace;
    // The trace must be set before Render, which fills it while drawing. The image is only needed
    // for the call and is thrown away.
    renderer.SetTrace(&trace);
    render::Image image;
    renderer.Render(host, painter, image, 1);
    return FindLayout(host, trace, data, game_behind, screen);
}

std::string DescribeFinding(const UIHost& host, const render::LayoutFinding& f) {
    std::string line = render::FindingName(f.kind);
    for (size_t i = 0; i < f.ids.size(); ++i) {
        // A finding may span panels, so each id uses its own tag where one is given and the
        // finding's main tag otherwise. Rectangles are optional in the same way, and a finding
        // without ids reads just "kind: detail".
        int tag = i < f.tags.size() ? f.tags[i] : f.tag;
        line += (i ? " and " : " ") + PanelName(host, tag) + " " + std::to_string(f.ids[i]);
        if (i < f.rects.size()) line += " " + Points(f.rects[i]);
    }
    return line + ": " + f.detail;
}

} // namespace reef::app
