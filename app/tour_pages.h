// The pages and pictures a tour writes beside its screens (app/tour_pages.cpp).
#pragma once

#include "app/tour.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reef::app {

/// `text` as it stands in HTML, in an element or a quoted attribute.
std::string Html(std::string_view text);

/// DIR/index.html: a summary, then every screen's picture with its steps, findings and, `against` an
/// earlier tour, whether it changed.
bool WriteContactSheet(const std::string& dir, const std::vector<TourShot>& shots, bool against,
                       std::string* error);

/// DIR/texts.tsv: every text each screen paints, a line each, `SCREEN<TAB>TEXT` (the screen as its picture
/// is named, less `.png`; a line break in the text written `\n`, a tab `\t`, a backslash `\\`), so that
/// another drawing of the same screens (the web page's) can be held to the same texts.
bool WriteTexts(const std::string& dir, const std::vector<TourShot>& shots, std::string* error);

/// Marks every screen that differs from the earlier tour's picture of the same name, writing the picture
/// with the differing pixels marked beside it (NAME.diff.png in `dir`).
void CompareWith(const std::string& earlier, const std::string& dir, std::vector<TourShot>& shots);

/// Whether a folder holds a picture a tour wrote.
bool HoldsPictures(const std::string& dir);

/// OUT/index.html for a tour in every language: a row a screen, the languages side by side.
bool WriteOverview(const std::string& out, const std::vector<std::pair<std::string, TourResult>>& tours,
                   std::string* error);

/// Records the screens as the script's references in `folder`; what went wrong, or nothing.
std::string RecordReferences(const std::string& out, const std::filesystem::path& folder,
                             const std::vector<TourShot>& shots);

} // namespace reef::app
