// The start-up check of the string table against what the panels asked for; whether the installed fonts
// draw every character of a text is the text layout's to say (UnknownGlyphs, render/text_layout.h).
#pragma once

#include "host/ui_host.h"
#include "render/text_layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace reef::render {

/// The string ids that the panels asked for (UIHost::RequestedStrings) and that the host's string table
/// lacks, in ascending order, each once.
std::vector<int> MissingStrings(const UIHost& host);

/// Empty when every requested id is present; otherwise one line naming the table's lack, such as
/// "string table lacks 2 ids the panels use: 1060 1061".
std::string MissingStringsMessage(const UIHost& host);

/// "U+AC00 '가'": a character as a finding names it.
std::string CharacterName(std::string_view character);

} // namespace reef::render
