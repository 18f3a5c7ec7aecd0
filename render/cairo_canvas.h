// The surface handed to a WorldPainter: screen points in, cairo pixels out.
#pragma once

#include "host/canvas.h"
#include "host/ui_host.h"

#include <cairo.h>
#include <pango/pango-layout.h>

#include <functional>
#include <string_view>

namespace reef::render {

/// Told what a painter draws, for the layout check: each text just before it is shown (in pixels, the
/// layout's top-left corner), each opaque fill after it is made.
class CanvasObserver {
  public:
    virtual ~CanvasObserver() = default;
    virtual void OnText(PangoLayout* layout, double left, double top, Rgba color) = 0;
    virtual void OnFill(const Rect& area) = 0; // screen points
};

class CairoCanvas final : public Canvas {
  public:
    /// Draws a sheet frame centred on a point at a scale; the rasteriser supplies it so that frames look
    /// the same wherever they are drawn.
    using FrameDrawer = std::function<void(std::string_view sheet, int frame, Vec2 center, float scale)>;

    CairoCanvas(cairo_t* cr, const UIHost& host, float pixels_per_point, FrameDrawer frame);

    void FillRect(const Rect& r, Rgba color, float corner_radius = 0) override;
    void StrokeRect(const Rect& r, Rgba color, float width) override;
    void FillEllipse(const Rect& r, Rgba color) override;
    void Text(Vec2 center, const std::string& text, float size, Rgba color) override;
    float TextWidth(const std::string& text, float size) override;
    void Frame(Vec2 center, std::string_view sheet, int frame, float scale = 1) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;

    /// Drops every clip a painter left pushed.
    void Reset();
    void SetObserver(CanvasObserver* observer) { observer_ = observer; }
    /// Who measures texts for TextWidth, so that a text measures the same drawn live and recorded: the
    /// renderer's text layouts. Without one, the canvas lays the text out itself.
    void SetMeasure(std::function<float(const std::string& text, float size)> measure) {
        measure_ = std::move(measure);
    }

  private:
    /// The text laid out at `size` points, in the host's language; the caller lets it go.
    PangoLayout* Lay(const std::string& text, float size);
    double X(float x) const { return (x + half_w_) * ppp_; }
    double Y(float y) const { return (half_h_ - y) * ppp_; }

    cairo_t* cr_;
    float ppp_, half_w_, half_h_;
    FrameDrawer frame_;
    int clips_ = 0;
    CanvasObserver* observer_ = nullptr;
    PangoLanguage* language_;
    std::function<float(const std::string&, float)> measure_;
};

} // namespace reef::render
