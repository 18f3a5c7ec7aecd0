// The page's producer of paint buffers: draws the host's draw list, and what the game paints into the world
// and its user-render areas, as painter calls into a PaintBuffer. It stands in for the look's own painter
// until that exists: the placeholder art of each role drawn the way render/look.cpp draws it, with the
// browser's text in place of pango's.
//
// Each piece is recorded on its own, from the same state, and compared with the frame before through the
// renderer's damage comparison (render/damage.h): a frame whose damage is empty gives no buffer at all,
// and any other is clipped to its damage.
#pragma once

#include "host/canvas.h"
#include "host/draw_list.h"
#include "host/ui_host.h"
#include "render/damage.h"
#include "web/paint_buffer.h"

#include <vector>

namespace reef::web {

class FrameRecorder {
  public:
    /// The frame of `host` at `pixels_per_point`, its top left corner at canvas pixel (`left`, `top`), with
    /// `painter` (may be null) drawing the world and the user-render areas; nullptr when nothing differs from
    /// the frame recorded last. `labels` writes each placeholder's sheet and frame in its corner.
    const std::vector<uint32_t>* Record(const UIHost& host, const WorldPainter* painter,
                                        float pixels_per_point, float left, float top, bool labels);
    /// The damage of the last frame recorded.
    const render::Damage& damage() const { return damage_; }
    /// Makes the next frame whole (the canvas was resized or lost).
    void Forget() { before_.Clear(); }

  private:
    DrawList list_;
    PaintBuffer pieces_, out_;
    render::FrameShot before_, after_;
    render::Damage damage_;
};

} // namespace reef::web
