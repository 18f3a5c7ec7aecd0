// A canvas that keeps what a game paints, to be drawn later: so that what the game paints outside the draw
// list (the world, the user-render areas and whatever it paints beyond them) can be compared from one frame
// to the next as any piece of the list is, and redrawn in part.
#pragma once

#include "host/canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace reef::render {

struct PaintOp {
    enum class Kind : uint8_t { FillRect, StrokeRect, FillEllipse, Text, Frame, PushClip, PopClip };
    Kind kind = Kind::FillRect;
    Rect r;                           // the rectangle, the ellipse's box or the clip
    Rgba color;                       //
    float a = 0;                      // corner radius, line width, text size or frame scale
    Vec2 at;                          // a text's or a frame's centre
    int frame = 0;                    // a sheet's frame
    uint32_t text = 0, text_size = 0; // a text or a sheet's name, in the recording's store
};

class RecordingCanvas final : public Canvas {
  public:
    void FillRect(const Rect& r, Rgba color, float corner_radius = 0) override;
    void StrokeRect(const Rect& r, Rgba color, float width) override;
    void FillEllipse(const Rect& r, Rgba color) override;
    void Text(Vec2 center, const std::string& text, float size, Rgba color) override;
    float TextWidth(const std::string& text, float size) override;
    void Frame(Vec2 center, std::string_view sheet, int frame, float scale = 1) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;

    /// Who measures texts for TextWidth: the renderer's text layouts.
    void SetMeasure(std::function<float(const std::string& text, float size)> measure) {
        measure_ = std::move(measure);
    }
    /// Forgets every operation, keeping the storage.
    void Clear() {
        ops_.clear();
        strings_.clear();
    }
    const std::vector<PaintOp>& ops() const { return ops_; }
    std::string_view TextOf(const PaintOp& op) const { return {strings_.data() + op.text, op.text_size}; }
    /// Paints operation `index` on `to` as it was painted here.
    void Replay(size_t index, Canvas& to);

  private:
    PaintOp& Add(PaintOp::Kind kind, std::string_view text = {});

    std::vector<PaintOp> ops_;
    std::string strings_;
    std::string scratch_;
    std::function<float(const std::string&, float)> measure_;
};

} // namespace reef::render
