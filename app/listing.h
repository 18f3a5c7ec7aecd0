// Readable listings of the registry and the host's state, shared by `reefui panels`, `reefui dump` and the
// scenario language's `dump`.
#pragma once

#include "host/ui_host.h"
#include "ui/bind_ui_files.h" // TagWordOf, with the names it reads

#include <iosfwd>
#include <string>
#include <string_view>

namespace reef::app {

/// The name of the first constant with that prefix and value (ConstantName(4, "TAG_") is "TAG_SHOP"),
/// or the number itself when none has it.
std::string ConstantName(int value, std::string_view prefix);

/// A number as the tools print it: at most `decimals` decimals, no trailing zeros ("12.5", "-3", "0").
std::string FormatNumber(float value, int decimals = 2);

/// "TAG_SHOP (4)", or the number alone for a tag outside the registry's table.
std::string TagTitle(int tag);

/// What of a panel's tree a dump prints.
struct DumpFilter {
    bool shown_only = false; // only what is drawn: a hidden subtree, or one too small to see, is left out
    const Element* under = nullptr; // only this element's subtree (an element of the panel)
};

/// The panel opened under `tag`: a header line, then its element tree, one element a line, indented by
/// depth: kind, id, position, visibility, the options of note, and its drawn area on the screen.
void DumpPanel(const UIHost& host, int tag, std::ostream& out, const DumpFilter& filter = {});

/// Every registered definition in registration order, with the tag it is opened under and the hook that
/// opens it (or who does: the host, nobody, or nobody because it is for debugging); last a count line.
void ListPanels(std::ostream& out);

/// The stack, bottom to top, one panel a line, after a line with the current view state.
void DumpStack(const UIHost& host, std::ostream& out);

} // namespace reef::app
