// The game's drawing interface: the canvas the renderer hands it, and the painter the renderer asks for the
// world beneath the panels and for the user-render areas. The game needs nothing else of the frame.
#pragma once

#include "host/element.h"
#include "host/geometry.h"

#include <string>
#include <string_view>

namespace reef {

class UIHost;

/// A surface the game draws the world and its user-render areas on, in screen points (origin at the
/// screen centre, y up). The renderer implements it.
class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void FillRect(const Rect& r, Rgba color, float corner_radius = 0) = 0;
    virtual void StrokeRect(const Rect& r, Rgba color, float width) = 0;
    virtual void FillEllipse(const Rect& r, Rgba color) = 0;
    virtual void Text(Vec2 center, const std::string& text, float size, Rgba color) = 0;
    /// How wide `text` is at `size`, in points, laid out as Text lays it out (in the host's language).
    virtual float TextWidth(const std::string& text, float size) = 0;
    /// A frame of a catalogue sheet, centred on `center` at `scale`.
    virtual void Frame(Vec2 center, std::string_view sheet, int frame, float scale = 1) = 0;
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;
};

/// Who draws what the panels leave to the game: the world beneath the panels, and the user-render areas.
class WorldPainter {
  public:
    virtual ~WorldPainter() = default;
    virtual void DrawWorld(Canvas& /*canvas*/, const UIHost& /*host*/) const {}
    virtual void DrawUserArea(Canvas& /*canvas*/, const UIHost& /*host*/, int /*tag*/,
                              const Element& /*area*/, const Rect& /*screen*/) const {}
};

} // namespace reef
