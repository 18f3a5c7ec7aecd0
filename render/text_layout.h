// Texts laid out with pango and fitted to their boxes, kept from frame to frame. Pango stays behind this
// file and the painting that shows its layouts; what places a text reads only the sizes it answers.
#pragma once

#include "host/element.h"
#include "host/painter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutIter PangoLayoutIter;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace reef::render {

class CairoPainter;

// How far a text in a render box may shrink, stated once for every text laid out:
/// A label that wraps in its box but would fit on one line at this share of its size or more is set
/// on one line, that much smaller: two lines of a label run into the rows beside it.
inline constexpr float kOneLineShrink = 0.75f;
/// Any other boxed text shrinks to fit its box's width and height down to this share of its size and
/// no further; what still does not fit its height ends in an ellipsis.
inline constexpr float kLeastShrink = 0.6f;
/// Lines shrunk to fit their box give way to one line (kLeastShrink of the size or more) that is at least
/// this share of their size.
inline constexpr float kOneLineAlike = 0.9f;
/// The system font has no face heavier than bold: an extra-bold text (a number too) is shown twice, the
/// second time this many pixels to the right of the first at `size_px`. Its stems grow heavier while its
/// gaps stay as open as bold draws them: the row between an i's dot and its stem, an e's eye, a counter's
/// height. (A stroke of the glyphs' own colour grows them every way, and at 1 pixel a point those gaps,
/// one pixel high, close.)
inline double HeavyShift(double size_px) {
    return std::max(0.5, size_px * 0.045);
}

// What a laid-out text depends on; a layout is made again only when one of these changes.
template <class Str> struct BasicTextKey {
    Str text;
    float size_px = 0;
    float box_px = 0, box_h_px = 0; // the render box; 0: none
    uint8_t weight = 0, align = 0;
    uint32_t serial = 0;
};
using TextKey = BasicTextKey<std::string>;
using TextKeyView = BasicTextKey<std::string_view>;

struct CachedText {
    TextKey key;
    PangoLayout* layout = nullptr;
    float w = 0, h = 0;                               // logical size in pixels
    float ink_x = 0, ink_y = 0, ink_w = 0, ink_h = 0; // where its glyphs' ink lies, from its origin
    bool one_line = false;   // a boxed text set on one line without wrapping: its box aligns it
    bool ellipsized = false; // its box could not hold it even at its least size: it ends in an ellipsis
    uint32_t used = 0;
    /// As the painter shows it: the text asked for, and the sizes laid out.
    TextRun Run() const { return {layout, key.text, w, h, ink_x, ink_y, ink_w, ink_h}; }
};

struct LabelKey {
    size_t sheet_hash;
    int frame;
    int size_q; // font size in quarter pixels
    bool operator==(const LabelKey&) const = default;
};
struct LabelKeyHash {
    size_t operator()(const LabelKey& k) const {
        return k.sheet_hash ^ (size_t(k.frame) * 0x9E3779B97F4A7C15ull) ^ (size_t(k.size_q) << 20);
    }
};
struct CachedLabel : CachedText {
    std::string sheet;
    TextRun run;                 // a glyph's, as the painter shows it
    double fit_w = 0, fit_h = 0; // a glyph's: the pixels it was laid out to fit
};

/// The laid-out texts of the frames drawn: an element's text, the placeholders' labels and glyphs. A text
/// not used for a while is let go; glyphs and labels, only when many are held.
class TextLayouts {
  public:
    TextLayouts();
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;

    /// A frame begins: what it lays out is kept as used by it, in `language` ("ko", "zh-tw", ...). Every
    /// layout carries the language, so that a script gets its own forms (the same Han character is drawn
    /// differently in Japanese and in either Chinese); a change of language lays every text out anew.
    void NextFrame(std::string_view language);
    /// A frame ends: now and then, the texts no recent frame used are let go (and the glyphs and labels,
    /// when many are held).
    void EndFrame();
    /// Brings pango's context up to date from the first painter's context drawn on.
    void Prepare(const CairoPainter& on);

    /// The text of element `e`, laid out as `key` asks.
    CachedText& TextFor(const Element* e, const TextKeyView& key);
    /// A placeholder's sheet-and-frame label at `size_px`.
    CachedText& LabelFor(std::string_view sheet, int frame_index, float size_px);
    /// How wide `text` is at `size`, in the same unit, on one line in the frame's language: what the game
    /// measures its name tags and bubbles by.
    float Width(std::string_view text, float size);
    /// A glyph laid out to fit w x h pixels, kept while it is drawn.
    const TextRun* GlyphFor(const std::string& glyph, bool title, double w, double h);

  private:
    void Lay(PangoLayout* layout, std::string_view text, float size_px, const TextKeyView& key, float* w,
             float* h);
    void Fill(CachedText& t, const TextKeyView& key);
    template <class Map> void Sweep(Map& map);

    PangoFontMap* font_map_ = nullptr;
    PangoContext* context_ = nullptr;
    bool context_ready_ = false;     // pango's context has been updated from a cairo context
    std::string language_;           // the context's language
    PangoLayout* measure_ = nullptr; // the layout Width lays texts out in
    uint32_t frame_ = 0;
    std::unordered_map<const Element*, CachedText> texts_;
    std::unordered_map<LabelKey, CachedLabel, LabelKeyHash> labels_;
    std::unordered_map<LabelKey, CachedLabel, LabelKeyHash> glyphs_; // laid-out glyphs; frame: width
};

} // namespace reef::render

namespace reef::render {
/// A layout as the painter shows it: its text, its logical size and its ink, in pixels.
TextRun RunOf(PangoLayout* layout);
/// One line's ink, in pixels from its layout's origin; false when the iteration is over.
struct InkLineIter {
    explicit InkLineIter(const TextRun& run);
    ~InkLineIter();
    InkLineIter(const InkLineIter&) = delete;
    InkLineIter& operator=(const InkLineIter&) = delete;
    bool Next(double* x, double* y, double* w, double* h);

  private:
    PangoLayoutIter* it_ = nullptr;
    bool done_ = false;
};
/// The ink of each line of a layout that inks anything (blank lines are left out), in pixels from its
/// origin, handed to `line` as x, y, w, h.
template <class Line> void ForEachInkLine(const TextRun& run, Line&& line) {
    InkLineIter it(run);
    double x, y, w, h;
    while (it.Next(&x, &y, &w, &h))
        if (w > 0 && h > 0) line(x, y, w, h);
}

/// A pango context of `font_map` with the font options every text is drawn with (grey antialiasing, slight
/// hinting, unhinted metrics), so that a text measures and shows alike wherever it is laid out.
PangoContext* NewTextContext(PangoFontMap* font_map);

/// The characters of a run that no installed font draws (pango's unknown-glyph boxes), each once in the
/// order met, as its layout laid them out.
std::vector<std::string> UnknownGlyphsOf(const TextRun& run);
/// The same of `text`, laid out as the renderer lays texts in `layout_language` ("ko", "zh-tw", ...).
std::vector<std::string> UnknownGlyphs(std::string_view text, std::string_view layout_language);

/// The words of the marks drawn over a finished frame (the inspector's, the layout findings'), laid out
/// for the painter that shows them: monospace at 11 points, bold when asked.
class MarkWords {
  public:
    explicit MarkWords(const CairoPainter& on) : on_(on) {}
    ~MarkWords();
    MarkWords(const MarkWords&) = delete;
    MarkWords& operator=(const MarkWords&) = delete;
    /// `text` laid out at `pixels_per_point` pixels a point; the run holds until the next call.
    TextRun Lay(std::string_view text, double pixels_per_point, bool bold);

  private:
    const CairoPainter& on_;
    PangoLayout* layout_ = nullptr;
};

/// The text layout and its version ("pango 1.52.1"), as the pictures' versions name it.
std::string TextLayoutVersion();
} // namespace reef::render

namespace reef::render::look {
/// Lays a glyph out as large as fits `w` x `h` pixels: an emoji (`title` false) or a name (`title` true).
/// The caller owns the layout.
PangoLayout* LayGlyph(PangoContext* context, std::string_view glyph, bool title, double w, double h);
} // namespace reef::render::look
