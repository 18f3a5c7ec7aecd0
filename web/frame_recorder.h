// The page's producer of paint buffers: draws the host's draw list, and what the game paints into the world
// and its user-render areas, as painter calls into a PaintBuffer. The placeholder art of each role is the
// look's own (render/look.h), drawn through a Painter that records into the buffer, with the browser's text
// in place of pango's.
//
// Each piece is recorded on its own, from the same state, and compared with the frame before through the
// renderer's damage comparison (render/damage.h): a frame whose damage is empty gives no buffer at all,
// and any other is clipped to its damage.
#pragma once

#include "host/canvas.h"
#include "host/draw_list.h"
#include "host/ui_host.h"
#include "render/damage.h"
#include "web/glyph_atlas.h"
#include "web/paint_buffer.h"

#include <vector>

namespace reef::web {

class FrameRecorder {
  public:
    /// The frame of `host` at `pixels_per_point`, its top left corner at canvas pixel (`left`, `top`) of a
    /// canvas `canvas_w` x `canvas_h` pixels, with `painter` (may be null) drawing the world and the
    /// user-render areas; nullptr when nothing differs from the frame recorded last. `labels` writes each
    /// placeholder's sheet and frame in its corner.
    const std::vector<uint32_t>* Record(const UIHost& host, const WorldPainter* painter,
                                        float pixels_per_point, float left, float top, int canvas_w,
                                        int canvas_h, bool labels);
    /// The damage of the last frame recorded.
    const render::Damage& damage() const { return damage_; }
    /// Makes the next frame whole (the canvas was resized or lost).
    void Forget() { before_.Clear(); }
    /// The glyph atlases the page has decoded (bit s - 1 for scale s), played as images 1 to 3: an emoji
    /// glyph is drawn from the best of them, and as a text of the page's fonts while none is loaded.
    void SetAtlasScales(unsigned loaded);

  private:
    DrawList list_;
    PaintBuffer pieces_, out_;
    render::FrameShot before_, after_;
    render::Damage damage_;
    GlyphAtlas atlas_; // read from /assets/glyphs.tsv when the first atlas is loaded
    unsigned atlas_loaded_ = 0;
};

} // namespace reef::web
