// Damage: which pixels of a frame can differ from the frame before it.
//
// A frame is described, piece by piece in drawing order, by the values each piece is drawn from and the
// pixel box that its drawing can touch (a `FrameShot`); the rasteriser makes it, since only it knows what
// a piece's drawing reads. Two such descriptions are compared value by value, never by what points where:
// the elements a draw list points at change or go between frames. A pixel is left alone only when the
// pieces whose boxes hold it are the same pieces, in the same order, in both frames; its value then
// follows from the same drawing. The damage is the rest, as a few whole-pixel rectangles.
//
// A piece that reads pixels drawn before it (a text's halo follows the lightness beneath it) names the box
// it reads. Whenever the damage reaches such a piece, the box it reads and the box it draws join the
// damage, so that a redraw of the damage alone reads exactly what a whole render reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reef::render {

/// Whole pixels, x0 and y0 included, x1 and y1 not; origin at the top left of the image.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool contains(const PixelRect& o) const {
        return o.empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;

    /// The whole pixels a box of fractional pixels touches.
    static PixelRect Covering(double x, double y, double w, double h);
};

/// One piece of a frame as drawn.
struct Shot {
    PixelRect bounds;                  // every pixel its drawing can change: outlines, halos, shadows
    PixelRect reads;                   // pixels it reads before drawing; empty: none
    std::array<uint32_t, 32> values{}; // what it is drawn from (floats by their bits), unused ones 0
    uint32_t text = 0, text_size = 0;  // its strings (a text, a sheet's name, a glyph) in the frame's store
    uint64_t hash = 0;                 // of all of the above, so that most differing shots differ here
};

/// A frame as drawn: its size and the pieces in drawing order.
struct FrameShot {
    int width = 0, height = 0; // 0: no frame yet
    float scale = 0;           // pixels per point
    uint32_t background = 0;   // what the frame is cleared to
    std::vector<Shot> shots;
    std::string strings;

    /// Empties it, keeping its storage.
    void Clear();
    /// A new piece at the end with its string; fill in its fields and call Seal.
    Shot& Add(std::string_view text = {});
    /// Adds to the string of `shot`, the last piece added.
    void AddText(Shot& shot, std::string_view text);
    /// Computes the piece's hash once its fields are in.
    void Seal(Shot& shot) const;
    std::string_view TextOf(const Shot& shot) const { return {strings.data() + shot.text, shot.text_size}; }
};

struct Damage {
    bool whole = false;           // everything is drawn anew (the first frame, a resize, a scale change)
    std::vector<PixelRect> rects; // what to redraw, never overlapping (the frame itself when whole); none:
                                  // nothing changed
    int width = 0, height = 0;    // of the frame they lie in

    void Clear() {
        whole = false;
        rects.clear();
    }
    bool empty() const { return !whole && rects.empty(); }
    /// Whether a piece's pixels meet the damage.
    bool Touches(const PixelRect& r) const;
    /// Adds a rectangle (clipped to the frame), merging it with those it overlaps or lies close to.
    void Add(PixelRect r);
    /// Damages the whole frame.
    void AddWhole();
    long Area() const;

  private:
    void MergeFrom(size_t index);
};

/// The damage from `before` to `after`. Keeps `out`'s storage: a warm Damage allocates nothing.
void FindDamage(const FrameShot& before, const FrameShot& after, Damage& out);

} // namespace reef::render
