// The game's drawing interface: the canvas the renderer hands it, and the painter the renderer asks for the
// world beneath the panels and for the user-render areas. The game needs nothing else of the frame.
#pragma once

#include "host/element.h"
#include "host/geometry.h"
#include "host/painter.h"

#include <string>
#include <string_view>

namespace reef {

class UIHost;

/// What the game draws the world and its user-render areas with: a view of the frame's Painter. The
/// painter's user space is the screen's points with the origin at the screen centre and y down, as on a
/// browser's canvas; the shorthands below take screen points with y up, as the host's geometry does, and
/// draw through the same painter, under whatever transform the game has set on it.
class Canvas {
  public:
    explicit Canvas(Painter& painter) : painter_(painter) {}
    ~Canvas() { Reset(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Painter& painter() const { return painter_; }
    /// A screen point (y up) in the painter's user space (y down).
    static double X(float x) { return x; }
    static double Y(float y) { return -double(y); }

    void FillRect(const Rect& r, Rgba color, float corner_radius = 0) {
        if (r.empty()) return;
        painter_.BeginPath();
        painter_.RoundRect(X(r.x0), Y(r.y1), r.w(), r.h(), corner_radius);
        painter_.Fill(Color::Of(color));
    }
    void StrokeRect(const Rect& r, Rgba color, float width) {
        if (r.empty() || !(width > 0)) return;
        painter_.BeginPath();
        painter_.Rect(X(r.x0), Y(r.y1), r.w(), r.h());
        painter_.Stroke(Color::Of(color), StrokeStyle{width});
    }
    void FillEllipse(const Rect& r, Rgba color) {
        if (r.empty()) return;
        painter_.BeginPath();
        painter_.Ellipse(X(r.cx()), Y(r.cy()), r.w() / 2, r.h() / 2);
        painter_.Fill(Color::Of(color));
    }
    void Text(Vec2 center, const std::string& text, float size, Rgba color) {
        if (text.empty() || !(size > 0)) return;
        painter_.Text(text, X(center.x), Y(center.y), size, Color::Of(color));
    }
    /// How wide `text` is at `size`, in points, laid out as Text lays it out (in the host's language).
    float TextWidth(const std::string& text, float size) {
        return text.empty() || !(size > 0) ? 0 : float(painter_.TextWidth(text, size));
    }
    /// A frame of a catalogue sheet, centred on `center` at `scale`.
    void Frame(Vec2 center, std::string_view sheet, int frame, float scale = 1) {
        if (scale > 0) painter_.Frame(sheet, frame, X(center.x), Y(center.y), scale);
    }
    void PushClip(const Rect& r) {
        painter_.Save();
        ++clips_;
        painter_.BeginPath();
        painter_.Rect(X(r.x0), Y(r.y1), r.empty() ? 0 : r.w(), r.empty() ? 0 : r.h());
        painter_.Clip();
        painter_.BeginPath();
    }
    /// Pops the last clip pushed here; with none, nothing.
    void PopClip() {
        if (clips_ == 0) return;
        --clips_;
        painter_.Restore();
    }
    /// Pops every clip still pushed.
    void Reset() {
        while (clips_ > 0) PopClip();
    }

  private:
    Painter& painter_;
    int clips_ = 0;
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
