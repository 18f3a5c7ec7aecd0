// The pages and pictures of a tour: its contact sheet, the overview of a tour in every language, the
// marks against an earlier tour, and the references a tour records for its script.
#include "app/tour_pages.h"
#include "app/listing.h"
#include "host/file_write.h"
#include "render/render.h"
#include "ui/bind_ui_files.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace reef::app {

std::string Html(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// The web page (scripts/web) from the contact sheet in `dir`, relative so that the two can move together;
// nothing when it has not been built.
std::string WebPageLink(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path page = fs::absolute("out/web/reefui.html", ec);
    if (ec || !fs::is_regular_file(page, ec)) return {};
    const fs::path from = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec) return {};
    const fs::path link = fs::weakly_canonical(page, ec).lexically_relative(from);
    return ec ? std::string() : link.generic_string();
}

bool WriteContactSheet(const std::string& dir, const std::vector<TourShot>& shots, bool against,
                       std::string* error) {
    const std::string page = WebPageLink(dir);
    std::ostringstream html;
    html << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>reefui tour</title>\n"
            "<style>body{font:14px sans-serif;background:#123;color:#eee;margin:20px}"
            "figure{display:inline-block;margin:8px;vertical-align:top;width:480px}"
            "img{width:480px;border:1px solid #456}figcaption{padding:4px 0}"
            "b{color:#ffd166}small{color:#9ab}ol{margin:4px 0;padding-left:20px;color:#cde}"
            "ol.findings{font:12px monospace;color:#fbb}"
            ".changed img{border:3px solid #ff5c5c}.changed b.mark{color:#ff5c5c}"
            "a{color:#7cc4ff}a:visited{color:#c3a6ff}a:hover{color:#fff}"
            "p.summary{font-size:16px}p.summary b{margin-right:4px}</style>\n<h1>reefui tour</h1>\n";
    size_t changed = 0, findings = 0;
    for (const TourShot& shot : shots) {
        changed += !shot.changed.empty();
        findings += shot.findings.size();
    }
    html << "<p class=\"summary\"><b>" << shots.size() << "</b> screens, <b>" << findings
         << "</b> layout finding" << (findings == 1 ? "" : "s") << ", ";
    if (against)
        html << "<b>" << changed << "</b> changed from the earlier tour";
    else
        html << "no earlier tour compared";
    html << ".</p>\n";
    if (!page.empty()) html << "<p><a href=\"" << Html(page) << "\">play it in the browser</a></p>\n";
    for (const TourShot& shot : shots) {
        html << "<figure" << (shot.changed.empty() ? "" : " class=\"changed\"") << "><a href=\""
             << Html(shot.file) << "\"><img src=\"" << Html(shot.file) << "\" alt=\"" << Html(shot.name)
             << "\"></a><figcaption><b>" << Html(shot.name)
             << "</b> <small>t = " << FormatNumber(static_cast<float>(shot.time), 1)
             << " s</small><br><small>" << Html(shot.stack) << "</small>";
        // The page opens straight in the screen's view state, where the game had one.
        if (!page.empty() && shot.view != GS_VIEW_NONE)
            html << " <a href=\"" << Html(page + "?view=" + ConstantName(shot.view, "GS_VIEW_"))
                 << "\">in the browser</a>";
        if (!shot.changed.empty()) {
            html << "<br><b class=\"mark\">changed</b> ";
            if (shot.changed == "new")
                html << "<small>(not in the earlier tour)</small>";
            else if (shot.changed == "unreadable")
                html << "<small>(the earlier picture could not be read)</small>";
            else
                html << "<a href=\"" << Html(shot.changed) << "\">the difference</a>";
        }
        if (!shot.steps.empty()) {
            html << "<ol>";
            for (const std::string& step : shot.steps) html << "<li>" << Html(step) << "</li>";
            html << "</ol>";
        }
        if (!shot.problem.empty()) html << "<br><b>" << Html(shot.problem) << "</b>";
        if (!shot.findings.empty()) {
            // The findings, numbered as on the marked copy of the picture.
            html << "<br><a href=\"" << Html(shot.marked) << "\"><img src=\"" << Html(shot.marked)
                 << "\" alt=\"" << Html(shot.name)
                 << " with its layout findings marked\"></a><ol class=\"findings\">";
            for (const std::string& f : shot.findings) html << "<li>" << Html(f) << "</li>";
            html << "</ol>";
        }
        html << "</figcaption></figure>\n";
    }
    return WriteWholeFile(dir + "/index.html", html.str(), error);
}

bool WriteTexts(const std::string& dir, const std::vector<TourShot>& shots, std::string* error) {
    std::string out;
    for (const TourShot& shot : shots)
        for (const std::string& text : shot.texts) {
            out += std::filesystem::path(shot.file).stem().string() + "\t";
            for (char c : text) {
                if (c == '\n' || c == '\t' || c == '\\') out += '\\';
                out += c == '\n' ? 'n' : c == '\t' ? 't' : c;
            }
            out += '\n';
        }
    return WriteWholeFile(dir + "/texts.tsv", out, error);
}

// Marks every screen that differs from the earlier tour's picture of the same name, writing the picture
// with the differing pixels marked beside it.
void CompareWith(const std::string& earlier, const std::string& dir, std::vector<TourShot>& shots) {
    namespace fs = std::filesystem;
    for (TourShot& shot : shots) {
        render::Image before, now, marked;
        std::string error;
        const fs::path old_file = fs::path(earlier) / shot.file;
        const fs::path diff = fs::path(shot.file).stem().string() + ".diff.png";
        std::error_code ec;
        fs::remove(fs::path(dir) / diff, ec);
        if (!fs::exists(fs::symlink_status(old_file, ec))) {
            shot.changed = "new";
            continue;
        }
        if (!render::ReadPng(old_file.string(), before, &error)) {
            shot.changed = "unreadable";
            std::fprintf(stderr, "reefui tour: %s\n", error.c_str());
            continue;
        }
        if (!render::ReadPng((fs::path(dir) / shot.file).string(), now, &error)) continue;
        const render::Comparison c = render::Compare(before, now, 16, &marked);
        if (c.same_size && c.differing == 0) continue;
        if (!c.same_size) marked = now;
        shot.changed = diff.string();
        if (!render::WritePng(marked, (fs::path(dir) / diff).string(), &error)) shot.changed = "new";
    }
}

// Whether a folder holds a picture a tour wrote.
bool HoldsPictures(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".png" && entry.is_regular_file(ec)) return true;
    return false;
}

// The overview of a tour in every language: one row per screen, the languages side by side, each picture
// a link to its tour's contact sheet; a screen's findings count under its picture.
bool WriteOverview(const std::string& out, const std::vector<std::pair<std::string, TourResult>>& tours,
                   std::string* error) {
    std::string html =
        "<!doctype html>\n<meta charset=\"utf-8\">\n<title>reefui tour in every language</title>\n"
        "<style>body{font-family:sans-serif;background:#102030;color:#eee}td{vertical-align:top;"
        "padding:4px}img{width:240px}a{color:#9cf}.bad{color:#f88}</style>\n<table>\n<tr><th>screen";
    for (const auto& [code, result] : tours)
        html += "<th><a href=\"" + code + "/index.html\">" + code + "</a> (" +
                std::to_string(result.findings) + " findings)";
    html += "\n";
    const std::vector<TourShot>& rows = tours.front().second.shots;
    for (size_t i = 0; i < rows.size(); ++i) {
        html += "<tr><td>" + Html(rows[i].name);
        for (const auto& [code, result] : tours) {
            html += "<td>";
            if (i >= result.shots.size()) continue;
            const TourShot& shot = result.shots[i];
            html += "<a href=\"" + code + "/" + Html(shot.file) + "\"><img src=\"" + code + "/" +
                    Html(shot.file) + "\"></a>";
            if (!shot.findings.empty())
                html += "<br><span class=bad>" + std::to_string(shot.findings.size()) + " findings</span>";
        }
        html += "\n";
    }
    html += "</table>\n";
    return WriteWholeFile(out + "/index.html", html, error);
}

// Records the screens as the script's references: each picture copied into the folder, what drew them
// beside them, and pictures of screens the tour no longer has taken away.
std::string RecordReferences(const std::string& out, const std::filesystem::path& folder,
                             const std::vector<TourShot>& shots) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return folder.string() + ": cannot be created";
    std::set<std::string> kept;
    for (const TourShot& shot : shots) {
        kept.insert(shot.file);
        fs::copy_file(fs::path(out) / shot.file, folder / shot.file, fs::copy_options::overwrite_existing,
                      ec);
        if (ec) return (folder / shot.file).string() + ": " + ec.message();
    }
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".png" && !kept.contains(entry.path().filename().string()))
            fs::remove(entry.path(), ec);
    std::string error;
    WriteWholeFile((folder / "render-versions.txt").string(), render::LibraryVersions(), &error);
    return error;
}

} // namespace reef::app
