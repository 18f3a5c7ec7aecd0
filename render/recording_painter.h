// A painter that keeps what is painted through it, to be drawn later: so that what the game paints outside
// the draw list (the world, the user-render areas and whatever it paints beyond them) can be compared from
// one frame to the next as any piece of the list is, and redrawn in part. Each call is kept with where its
// pixels can fall on the surface and a digest of all it is drawn from (its path, transform and clip).
#pragma once

#include "host/painter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace reef::render {

/// A box of surface pixels, x0 and y0 included; empty when x1 <= x0 or y1 <= y0.
struct PixelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0) || !(y1 > y0); }
};

struct PaintOp {
    enum class Kind : uint8_t {
        Save,
        Restore,
        Translate,
        Scale,
        Rotate,
        Transform,
        BeginPath,
        MoveTo,
        LineTo,
        CurveTo,
        Arc,
        ClosePath,
        Rect,
        RoundRect,
        Ellipse,
        Circle,
        FillColor,
        FillGradient,
        Stroke,
        Clip,
        Clear,
        BeginGroup,
        EndGroup,
        Image,
        Frame,
        ShowRun,
        RunPath,
        Text
    };
    Kind kind = Kind::Save;
    std::array<double, 8> v{}; // its numbers, in the order the call takes them
    int frame = 0;
    Color color;
    StrokeStyle stroke;
    uint32_t gradient = 0;            // a fill's, in the recording's gradients
    const void* handle = nullptr;     // an image's, a run's layout
    uint32_t text = 0, text_size = 0; // a text, a sheet's or an image's name, in the recording's store
    // For what paints: the pixels it can change (within its clip) and a digest of all it is drawn from.
    bool paints = false;
    PixelBox reach;
    uint64_t digest = 0;
};

class RecordingPainter final : public Painter {
  public:
    /// The size in points of a sheet's frame, for where a frame can fall; false when unknown (it can then
    /// fall anywhere within its clip).
    using FrameSize = std::function<bool(std::string_view sheet, int frame, double* w, double* h)>;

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

    /// Forgets every operation, keeping the storage; what follows is drawn within `clip` pixels.
    void Reset(const PixelBox& clip = PixelBox{-1e9, -1e9, 1e9, 1e9});
    void SetFrameSize(FrameSize size, double margin_points) {
        frame_size_ = std::move(size);
        frame_margin_ = margin_points;
    }
    /// How deep the saves and groups are, as the painter it is replayed on counts them; RestoreTo ends
    /// those opened beyond `depth`.
    int Depth() const { return int(states_.size()) - 1 + refused_; }
    void RestoreTo(int depth);

    const std::vector<PaintOp>& ops() const { return ops_; }
    std::string_view TextOf(const PaintOp& op) const { return {strings_.data() + op.text, op.text_size}; }
    /// Paints operation `index` on `to` as it was painted here.
    void Replay(size_t index, Painter& to) const;

  private:
    struct State {
        Affine ctm;
        PixelBox clip;
        uint64_t clip_digest = 0;
        bool group = false;
        PixelBox group_reach; // a group's: what its operations reach
    };
    PaintOp& Add(PaintOp::Kind kind, std::initializer_list<double> v = {}, std::string_view text = {});
    PaintOp& Paint(PaintOp& op, PixelBox reach);
    void Include(double x, double y);
    void IncludeBox(double x, double y, double w, double h);
    PixelBox DeviceBox(double x, double y, double w, double h) const;
    bool Push(bool group);

    std::vector<PaintOp> ops_;
    std::vector<Gradient> gradients_;
    std::string strings_;
    std::vector<State> states_;
    int refused_ = 0;
    // The path since BeginPath: its box on the surface, its digest, whether it is rectangles alone.
    PixelBox path_;
    bool path_empty_ = true, path_rects_ = true;
    uint64_t path_digest_ = 0;
    FrameSize frame_size_;
    std::function<float(std::string_view, float)> measure_;
    double frame_margin_ = 0;
};

} // namespace reef::render
