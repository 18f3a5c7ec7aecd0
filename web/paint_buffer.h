// A frame's painting as a recording of painter calls, in the one buffer that web/player.js plays onto a
// <canvas> with one call a frame. The wasm fills it; the page reads it straight out of the wasm's memory.
//
// The buffer is 32-bit little-endian words:
//
//   word 0   kMagic
//   word 1   the number of operation words that follow the header
//   then     the operations, each a head word `code | (argument words << 8)` and its arguments
//
// Arguments are 32-bit floats unless the list below says otherwise: a colour is a word 0xRRGGBBAA, flags
// and counts are words, and a text or an image file ends the arguments as its byte length (a word) and its
// bytes (UTF-8, or the file's), padded to whole words. Every operation holds all it needs, so the words of a
// piece's operations are what two frames are compared by. Coordinates
// are the canvas's own pixels, origin at the top left, y down. A player skips an operation it does not know
// by its argument count, so later operations can be added without breaking an older page.
//
// The state is the canvas's: SAVE and RESTORE nest the transform, the clip, the alpha and both styles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace reef::web {

enum class Op : uint32_t {
    Save = 1,
    Restore = 2,
    Transform = 3, // a b c d e f: multiplies the current transform, as canvas transform()
    Alpha = 4,     // a: multiplies the current alpha
    BeginPath = 5,
    MoveTo = 6,          // x y
    LineTo = 7,          // x y
    CurveTo = 8,         // c1x c1y c2x c2y x y: a cubic Bezier
    ClosePath = 9,       //
    Rect = 10,           // x y w h: a closed subpath
    RoundRect = 11,      // x y w h r
    Ellipse = 12,        // cx cy rx ry: a closed subpath
    FillColor = 13,      // colour: the fill style
    StrokeColor = 14,    // colour: the stroke style
    LinearGradient = 15, // x0 y0 x1 y1 n, then n stops (offset, colour): the fill style
    RadialGradient = 16, // x0 y0 r0 x1 y1 r1 n, then n stops: the fill style
    Fill = 17,           // the current path, non-zero winding
    Stroke = 18,         // width: the current path, round joins
    Clip = 19,           // intersects the clip with the current path
    Image = 20,          // image sx sy sw sh dx dy dw dh: a part of a defined image, scaled
    DefineImage = 21,    // image (word) file (text): a PNG, decoded once by the player and kept by number
    Text = 22,           // x y size flags wrap text: fills a run of text in the fill style (flags below)
    StrokeText = 23,     // x y size flags wrap width text: its outline in the stroke style
    Glyph = 24,          // x y w h flags text: a glyph as large as its ink fits the box, centred in it
    Clear = 25,          // colour: the clip's whole area set to it, whatever the transform and alpha
    Arc = 26,            // cx cy r from to: an arc, clockwise on the screen, joined to the current point
    Picture = 27,        // w h n flags (words): the n words that follow draw a kept picture (below)
};

// A kept picture: the operations of its body draw a piece of art whose pixels they alone decide, within
// w x h pixels from the origin. A player may draw them once into a picture of its own, keyed by the body's
// words, and blit that picture where the same body comes again, skipping the body; one that does not keep
// pictures plays the body as any other operations. The body draws no text, leaves the state as it found
// it, and may only be kept where the transform is a whole-pixel translation and the alpha 1. With
// kPictureOpaque, the body covers every one of its w x h pixels with opaque paint: a player may keep it
// without an alpha channel, and draw it by copying.
inline constexpr uint32_t kPictureOpaque = 1;

/// A text run's flags: its font, and where (x, y) lies on the run. With a wrap width the run is broken
/// into lines at spaces no wider than it ('\n' always breaks), and set smaller, down to 60 %, while a line is
/// still wider. A painter that lays its texts out itself sends runs of one line with no wrap width.
namespace text {
inline constexpr uint32_t kBold = 1;          // else regular
inline constexpr uint32_t kEmoji = 2;         // the colour emoji font first, else the sans serif
inline constexpr uint32_t kAlignCentre = 4;   // x is the lines' centre (else their left)
inline constexpr uint32_t kAlignRight = 8;    // x is their right
inline constexpr uint32_t kAnchorTop = 16;    // y is the block's top (else its middle)
inline constexpr uint32_t kAnchorBottom = 32; // y is its bottom
inline constexpr uint32_t kOutline = 64;      // a glyph: outlined in the stroke style beneath its fill
inline constexpr uint32_t kHeavy = 128;       // heavier than bold: shown twice, side by side
} // namespace text

inline constexpr uint32_t kMagic = 0x31464552; // "REF1"
inline constexpr uint32_t kHeaderWords = 2;

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    uint32_t word() const { return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a; }
};
struct Stop {
    float at;
    Color color;
};

/// Records operations; Finish lays the buffer out. Keeps its storage from frame to frame.
class PaintBuffer {
  public:
    void Clear() { ops_.clear(); }
    /// Words recorded so far: where the next operation begins.
    size_t size() const { return ops_.size(); }
    /// Forgets the operations from `to` on.
    void Truncate(size_t to) { ops_.resize(std::min(to, ops_.size())); }

    void Save() { Head(Op::Save, 0); }
    void Restore() { Head(Op::Restore, 0); }
    void Transform(float a, float b, float c, float d, float e, float f) {
        Floats(Op::Transform, {a, b, c, d, e, f});
    }
    void Alpha(float a) { Floats(Op::Alpha, {a}); }
    void BeginPath() { Head(Op::BeginPath, 0); }
    void MoveTo(float x, float y) { Floats(Op::MoveTo, {x, y}); }
    void LineTo(float x, float y) { Floats(Op::LineTo, {x, y}); }
    void CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
        Floats(Op::CurveTo, {c1x, c1y, c2x, c2y, x, y});
    }
    void ClosePath() { Head(Op::ClosePath, 0); }
    void Rect(float x, float y, float w, float h) { Floats(Op::Rect, {x, y, w, h}); }
    void RoundRect(float x, float y, float w, float h, float r) { Floats(Op::RoundRect, {x, y, w, h, r}); }
    void Ellipse(float cx, float cy, float rx, float ry) { Floats(Op::Ellipse, {cx, cy, rx, ry}); }
    void FillColor(Color c) { Words(Op::FillColor, {c.word()}); }
    void StrokeColor(Color c) { Words(Op::StrokeColor, {c.word()}); }
    void LinearGradient(float x0, float y0, float x1, float y1, std::span<const Stop> stops) {
        Head(Op::LinearGradient, 5 + 2 * uint32_t(stops.size()));
        Put({x0, y0, x1, y1});
        Gradient(stops);
    }
    void LinearGradient(float x0, float y0, float x1, float y1, std::initializer_list<Stop> stops) {
        LinearGradient(x0, y0, x1, y1, std::span<const Stop>(stops.begin(), stops.size()));
    }
    void RadialGradient(float x0, float y0, float r0, float x1, float y1, float r1,
                        std::span<const Stop> stops) {
        Head(Op::RadialGradient, 7 + 2 * uint32_t(stops.size()));
        Put({x0, y0, r0, x1, y1, r1});
        Gradient(stops);
    }
    void RadialGradient(float x0, float y0, float r0, float x1, float y1, float r1,
                        std::initializer_list<Stop> stops) {
        RadialGradient(x0, y0, r0, x1, y1, r1, std::span<const Stop>(stops.begin(), stops.size()));
    }
    void Arc(float cx, float cy, float r, float from, float to) { Floats(Op::Arc, {cx, cy, r, from, to}); }
    /// An Alpha operation put in at word `at` (a position size() gave), before what was recorded from there.
    void InsertAlpha(size_t at, float a) {
        uint32_t w;
        std::memcpy(&w, &a, sizeof w);
        at = std::min(at, ops_.size());
        ops_.insert(ops_.begin() + long(at), {uint32_t(Op::Alpha) | 1u << 8, w});
    }
    void Fill() { Head(Op::Fill, 0); }
    void Stroke(float width) { Floats(Op::Stroke, {width}); }
    void ClipPath() { Head(Op::Clip, 0); }
    void Image(uint32_t image, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
               float dh) {
        Head(Op::Image, 9);
        ops_.push_back(image);
        Put({sx, sy, sw, sh, dx, dy, dw, dh});
    }
    void DefineImage(uint32_t image, std::string_view png) {
        Head(Op::DefineImage, 1 + Padded(png));
        ops_.push_back(image);
        Bytes(png);
    }
    void Text(float x, float y, float size, uint32_t flags, float wrap, std::string_view run) {
        Head(Op::Text, 5 + Padded(run));
        Put({x, y, size});
        ops_.push_back(flags);
        Put({wrap});
        Bytes(run);
    }
    void StrokeText(float x, float y, float size, uint32_t flags, float wrap, float width,
                    std::string_view run) {
        Head(Op::StrokeText, 6 + Padded(run));
        Put({x, y, size});
        ops_.push_back(flags);
        Put({wrap, width});
        Bytes(run);
    }
    void Glyph(float x, float y, float w, float h, uint32_t flags, std::string_view glyph) {
        Head(Op::Glyph, 5 + Padded(glyph));
        Put({x, y, w, h});
        ops_.push_back(flags);
        Bytes(glyph);
    }
    void ClearTo(Color c) { Words(Op::Clear, {c.word()}); }
    /// Begins a picture of w x h pixels (`flags`: kPictureOpaque or 0); answers where its body begins, for
    /// EndPicture.
    size_t BeginPicture(uint32_t w, uint32_t h, uint32_t flags) {
        Words(Op::Picture, {w, h, 0, flags});
        return ops_.size();
    }
    /// Ends the picture whose body began at `body`: what was recorded since is its body.
    void EndPicture(size_t body) { ops_[body - 2] = uint32_t(ops_.size() - body); }

    /// The operation words from `from` to `to` (positions given by size()), as bytes.
    std::string_view WordsOf(size_t from, size_t to) const {
        return {reinterpret_cast<const char*>(ops_.data() + from), (to - from) * sizeof(uint32_t)};
    }
    /// Appends words from another recording.
    void Append(const PaintBuffer& other, size_t from, size_t to) {
        ops_.insert(ops_.end(), other.ops_.begin() + long(from), other.ops_.begin() + long(to));
    }
    /// Lays out the header before the operations: the buffer the player plays, valid until the next change.
    const std::vector<uint32_t>& Finish() {
        out_.assign({kMagic, uint32_t(ops_.size())});
        out_.insert(out_.end(), ops_.begin(), ops_.end());
        return out_;
    }

  private:
    void Head(Op op, uint32_t args) { ops_.push_back(uint32_t(op) | args << 8); }
    void Put(std::initializer_list<float> values) {
        for (float v : values) {
            uint32_t w;
            std::memcpy(&w, &v, sizeof w);
            ops_.push_back(w);
        }
    }
    void Floats(Op op, std::initializer_list<float> values) {
        Head(op, uint32_t(values.size()));
        Put(values);
    }
    void Words(Op op, std::initializer_list<uint32_t> words) {
        Head(op, uint32_t(words.size()));
        ops_.insert(ops_.end(), words);
    }
    void Gradient(std::span<const Stop> stops) {
        ops_.push_back(uint32_t(stops.size()));
        for (const Stop& s : stops) {
            Put({s.at});
            ops_.push_back(s.color.word());
        }
    }
    // The words of a byte string: its length and its bytes padded.
    static uint32_t Padded(std::string_view b) { return 1 + uint32_t((b.size() + 3) / 4); }
    void Bytes(std::string_view b) {
        ops_.push_back(uint32_t(b.size()));
        size_t at = ops_.size();
        ops_.resize(at + (b.size() + 3) / 4, 0);
        if (!b.empty()) std::memcpy(ops_.data() + at, b.data(), b.size());
    }

    std::vector<uint32_t> ops_;
    std::vector<uint32_t> out_;
};

} // namespace reef::web
