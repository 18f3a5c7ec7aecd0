// The layout check as the tools use it: the rules and the table of kept looks from data/layout, findings
// described with the system's names. Used by `expect layout clean`, `reefui shot --check` and the tour.
#pragma once

#include "render/layout_check.h"

#include <string>
#include <vector>

namespace reef::app {

/// A look the panels' description fixes although the check finds fault with it, kept on purpose: a row of
/// data/layout/kept.tsv.
struct KeptLook {
    std::string screen; // a tour screen's name, or * for every screen (and every scenario)
    render::FindingKind kind = render::FindingKind::Overlap;
    std::string panel; // a TAG_ name, a tag number, or a definition name (for the host's popups)
    std::vector<int> ids;
    std::string reason;
    int line = 0;
};

struct LayoutData {
    std::vector<std::string> placeholders; // data/layout/placeholders.txt, one string a line
    std::vector<KeptLook> kept;
};

/// Reads data/layout under `data_dir`; false with an error naming the file and line when it is malformed.
bool LoadLayoutData(const std::string& data_dir, LayoutData& out, std::string* error);

/// The findings on the screen of `host` as drawn now, less the kept looks that apply to `screen` (empty:
/// only the rows for every screen). `game_behind`: a game fills the panels, so placeholders are findings.
std::vector<render::LayoutFinding> FindLayout(const UIHost& host, const WorldPainter* painter,
                                              const LayoutData& data, bool game_behind,
                                              const std::string& screen = "");
/// As FindLayout, on a screen already drawn with a trace.
std::vector<render::LayoutFinding> FindLayout(const UIHost& host, const render::DrawTrace& trace,
                                              const LayoutData& data, bool game_behind,
                                              const std::string& screen = "");

/// One line: the kind, each element as panel and id, the rectangles in points, and what is wrong, such as
/// `overlap TAG_SOCIAL_SEARCH 1004 (-120, 200)-(120, 230) and TAG_SOCIAL_SEARCH 1005 (...): "Add neighbour"
/// and "Neighbour list" print over each other`.
std::string DescribeFinding(const UIHost& host, const render::LayoutFinding& finding);

} // namespace reef::app
