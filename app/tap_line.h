// The scenario line that touches an element as a person did: what the window's recording writes for a press
// and release on one element, and what its inspector offers for the element under the pointer.
#pragma once

#include "host/ui_host.h"

#include <optional>
#include <string>

namespace reef::app {

/// `tap TAG ID` for the element `e` of the panel under `tag`, or with `by_text` `tap TAG "TEXT"` where a text
/// of its own names it alone; the tag by the word a scenario names it by (TagWordOf). Nothing unless the line
/// touches that very element now: `SearchUI` (or the text) gives back `e` and not another element of its
/// panel with the same id, and a touch at its tap point is taken by `e`, not by something lying over it.
std::optional<std::string> TapLine(UIHost& host, const Element* e, int tag, bool by_text);

/// The line for what a touch at `point` would reach: a tap by text or by id where TapLine gives one,
/// otherwise `touch X Y` at the point, in whole points.
std::string LineAt(UIHost& host, Vec2 point);

/// A panel as the inspector lists it: the word a scenario names it by, with its definition
/// (`TAG_SHOP g_shop`; `g_popup_yes_no (101)` for a tag the host handed out).
std::string InspectedPanel(const UIHost& host, int tag);

} // namespace reef::app
