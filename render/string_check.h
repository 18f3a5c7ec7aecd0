// The start-up check of the string table against what the panels asked for, and whether the installed
// fonts draw every character of a text.
#pragma once

#include "host/ui_host.h"

#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace reef::render {

/// The string ids that the panels asked for (UIHost::RequestedStrings) and that the host's string table
/// lacks, in ascending order, each once.
std::vector<int> MissingStrings(const UIHost& host);

/// Empty when every requested id is present; otherwise one line naming the table's lack, such as
/// "string table lacks 2 ids the panels use: 1060 1061".
std::string MissingStringsMessage(const UIHost& host);

/// The characters of `text` that no installed font draws (pango's unknown-glyph boxes), each once in the
/// order met, laid out as the renderer lays texts in `layout_language` ("ko", "zh-tw", ...).
std::vector<std::string> UnknownGlyphs(std::string_view text, std::string_view layout_language);
/// The same of a text already laid out: the characters its layout draws as boxes.
std::vector<std::string> UnknownGlyphsOf(PangoLayout* layout);

/// "U+AC00 '가'": a character as a finding names it.
std::string CharacterName(std::string_view character);

} // namespace reef::render
