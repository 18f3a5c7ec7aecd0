// The Painter's cairo backend: what the look, the rasteriser and the game draw, onto a cairo context.
#pragma once

#include "host/painter.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string_view>

typedef struct _PangoLanguage PangoLanguage;

namespace reef::render {

class Picture;
struct Damage;

/// Told what is drawn, for the layout check: each text just before it is shown (its layout's top-left
/// corner in pixels), each opaque fill of one rectangle or ellipse after it is made (what it surely
/// covers, in pixels).
class PaintObserver {
  public:
    virtual ~PaintObserver() = default;
    virtual void OnText(const TextRun& run, double left, double top, Color color) = 0;
    virtual void OnFill(double x, double y, double w, double h) = 0;
};

/// A rectangle with corners of radius `r` (held to half its shorter side) added to cairo's path: what
/// RoundRect draws.
void CairoRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

class CairoPainter final : public Painter {
  public:
    /// Draws a sheet frame centred on (cx, cy) pixels of the cairo context's current matrix, `px_per_pt`
    /// pixels a point; the rasteriser supplies it, so that frames look the same wherever they are drawn.
    using FrameDrawer =
        std::function<void(std::string_view sheet, int frame, double cx, double cy, double px_per_pt)>;

    /// `language`: the language (its code) Text lays texts out in.
    CairoPainter(cairo_t* cr, FrameDrawer frame, std::string_view language = "en");
    /// Draws on `target` (render/backend.h) with a context of its own, let go when the painter ends.
    CairoPainter(Picture& target, FrameDrawer frame, std::string_view language = "en");
    ~CairoPainter() override;
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    void Save() override;
    void Restore() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy) override;
    void Rotate(double radians) override;
    void Transform(const Affine& m) override;

    void BeginPath() override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
    void Arc(double cx, double cy, double r, double from, double to) override;
    void ClosePath() override;
    void Rect(double x, double y, double w, double h) override;
    void RoundRect(double x, double y, double w, double h, double r) override;
    void Ellipse(double cx, double cy, double rx, double ry) override;
    void Circle(double cx, double cy, double r) override;

    void Fill(Color c) override;
    void Fill(const Gradient& g) override;
    void Stroke(Color c, const StrokeStyle& style) override;
    void Clip() override;
    void Clear(Color c) override;

    void BeginGroup() override;
    void EndGroup(double alpha) override;

    void Image(const ImageRef& image, double sx, double sy, double sw, double sh, double dx, double dy,
               double dw, double dh) override;
    void Frame(std::string_view sheet, int frame, double cx, double cy, double scale) override;

    void ShowRun(const TextRun& run, double x, double y, Color c) override;
    void RunPath(const TextRun& run, double x, double y) override;
    void Text(std::string_view text, double x, double y, double size, Color c) override;
    double TextWidth(std::string_view text, double size) override;
    /// Who measures texts for TextWidth, so that a text measures the same drawn live and recorded: the
    /// renderer's text layouts.
    void SetMeasure(std::function<float(std::string_view text, float size)> measure) {
        measure_ = std::move(measure);
    }

    /// How deep the saves and groups are; RestoreTo ends those opened beyond `depth`.
    int Depth() const { return depth_ + refused_; }
    void RestoreTo(int depth);
    void SetObserver(PaintObserver* observer) { observer_ = observer; }
    PaintObserver* observer() const { return observer_; }
    cairo_t* cr() const { return cr_; }

    /// What is drawn so far, as the layout check reads it: the target's rows of 32-bit pixels (0xAARRGGBB,
    /// premultiplied). No pixels when the target holds none.
    struct Pixels {
        const unsigned char* data = nullptr;
        int width = 0, height = 0, stride = 0;
    };
    Pixels Drawn() const;

    /// Copies a picture of our own onto the target, its top-left corner at (x, y), a pixel of it a user
    /// unit. Under a transform that neither scales nor turns it is copied pixel for pixel, and then with
    /// `damage` (not whole) only within the damage's rectangles, as those pixels come out the same either
    /// way. Leaves no path.
    void Blit(const Picture& picture, double x, double y, const Damage* damage);

  private:
    // Where a text or a frame is drawn: its point in pixels, the pixels a user unit, and whether the
    // transform turns or mirrors (then the cairo matrix is set to do so about that point, and the point
    // becomes the origin).
    struct Upright {
        double x, y, scale;
    };
    Upright EnterDevice(double x, double y);
    bool Push(bool group);
    void Shape(double x, double y, double w, double h);

    cairo_t* cr_;
    bool owns_cr_ = false;
    FrameDrawer frame_;
    PangoLanguage* language_;
    std::function<float(std::string_view, float)> measure_;
    PaintObserver* observer_ = nullptr;
    int depth_ = 0, refused_ = 0;
    uint64_t groups_ = 0; // bit i: level i is a group
    // The path since BeginPath, when it is one rectangle or ellipse: what an opaque fill of it covers.
    int shapes_ = 0;
    bool other_path_ = false;
    double cover_[4] = {0, 0, 0, 0};
};

} // namespace reef::render
