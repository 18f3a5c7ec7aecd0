// Rasterising the host's draw list through the drawing backend and the text layout, PNG files and their
// comparison.
#pragma once

#include "host/canvas.h"
#include "host/draw_list.h"
#include "host/ui_host.h"
#include "render/damage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reef::render {

struct DrawTrace;

// Pixels, 8-bit ARGB premultiplied, row-major, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

/// The largest image a renderer makes: this many pixels a side (8192 x 8192 pixels take 256 MB).
inline constexpr int kMaxImageSide = 8192;

struct PixelSize {
    int width = 0, height = 0;
};
/// The image of a screen of `w` x `h` points at `pixels_per_point`, each side rounded and at least one
/// pixel; nothing when a side is not finite, negative or beyond kMaxImageSide before rounding.
std::optional<PixelSize> ImageSize(float w, float h, float pixels_per_point);

/// Draws the current screen of `host` at `pixels_per_point` (1: 960 x 640 points -> 960 x 640 pixels).
/// `painter` draws the world and the user-render areas; with none, the world is a plain sea-blue
/// background and each user-render area a faint outline. A screen whose image ImageSize refuses is not
/// drawn: `out` is left empty (0 x 0), which WritePng refuses. `labels` writes each placeholder's sheet and
/// frame in its corner.
void RenderScreen(const UIHost& host, const WorldPainter* painter, Image& out, float pixels_per_point = 1,
                  bool labels = false);

/// A rasteriser that keeps what one frame can hand to the next: the draw list's storage, laid-out texts
/// and loaded atlases. Drawing one frame after another with the same Renderer allocates little. One
/// thread at a time; it holds no pointer into a host between calls that it dereferences.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// As RenderScreen. `out` keeps its storage when its size is already right.
    void Render(const UIHost& host, const WorldPainter* painter, Image& out, float pixels_per_point = 1);
    /// Draws a list already built from `host` (BuildDrawList).
    void Render(const UIHost& host, const DrawList& list, const WorldPainter* painter, Image& out,
                float pixels_per_point = 1);

    /// Draws the current screen into `kept`, redrawing only what can differ from the frame that this call
    /// drew into the same image last: the damage, which it answers (valid until the next call). The first
    /// frame, another image, a resize or a scale change are drawn whole; a screen that Render refuses
    /// leaves `kept` empty. What `kept` holds afterwards is what Render would draw, pixel for pixel; nothing
    /// else may draw into it in between.
    const Damage& RenderChanges(const UIHost& host, const WorldPainter* painter, Image& kept,
                                float pixels_per_point = 1);
    const Damage& RenderChanges(const UIHost& host, const DrawList& list, const WorldPainter* painter,
                                Image& kept, float pixels_per_point = 1);
    /// The damage RenderChanges would redraw now, found without drawing or keeping anything.
    const Damage& FindChanges(const UIHost& host, const DrawList& list, const WorldPainter* painter,
                              const Image& kept, float pixels_per_point = 1);

    /// Whether each placeholder's sheet and frame are written in its corner (off until asked for).
    void SetLabels(bool shown);

    /// Told once per atlas that cannot be loaded (its frames are then drawn as placeholder art), and for
    /// every frame not drawn because its image would be too large.
    std::function<void(const std::string&)> on_warning;

    /// While set (not owned), each frame drawn is noted in `trace` for the layout check: every text painted
    /// with its inked lines and what lies behind it, and every area filled (render/layout_check.h).
    void SetTrace(DrawTrace* trace);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// An element whose own area holds a screen point: what the window's inspector outlines.
struct Inspected {
    const Element* element = nullptr;
    int tag = 0;
    Rect area; // screen points
};
/// Every shown element of the drawn panels whose own area (its hit area, or for an element that takes no
/// touch its drawn content) holds `point`, bottom to top.
void ElementsAt(const UIHost& host, Vec2 point, std::vector<Inspected>& out);
/// What the inspector's box says beyond the elements' kinds, ids and areas, from whoever knows the names.
struct InspectorText {
    std::string line;                          // first, on a line of its own (the window: a scenario line)
    std::function<std::string(int tag)> panel; // how a panel is named; without it, "tag N definition"
};
/// Outlines those elements on `image` (drawn from `host` at `pixels_per_point`) with their ids, and lists
/// them with their panels in a box at the top left.
void DrawInspector(const UIHost& host, Vec2 point, Image& image, float pixels_per_point = 1,
                   const InspectorText& text = {});

/// What keeps the bytes of a PNG file from decoding to an image, or nothing: the atlas check of the data.
std::string PngDecodeProblem(std::string_view png);

/// The damage of the last few frames, for the inspector to flash: each frame's rectangles fade out over
/// the frames after it, so that a person sees what is redrawn. Keeps its storage from frame to frame.
class DamageFlash {
  public:
    /// One frame drawn, with what it redrew.
    void Add(const Damage& damage);
    /// Flashes the rectangles on `image`: a copy of the kept frame, never the kept frame itself.
    void Draw(Image& image) const;

  private:
    static constexpr int kFrames = 12; // how long a rectangle shows, in frames
    std::array<std::vector<PixelRect>, kFrames> recent_;
    int next_ = 0; // where the next frame goes; the one before it is the newest
};

/// Writes the image as a PNG file, whole or not at all, where a plain file may stand (see FileWriter).
bool WritePng(const Image& image, const std::string& path, std::string* error);
/// Reads a PNG file: a plain file of at most kMaxAtlasFile bytes, at most kMaxAtlasSide pixels a side (read
/// from its header before any pixel is decoded). Errors read "PATH: cannot be read (why)".
bool ReadPng(const std::string& path, Image& out, std::string* error);
/// Decodes a PNG file's bytes with the checks of ReadPng; `error` says why not ("it is cut short").
bool DecodePng(std::string_view png, Image& out, std::string* error);

/// The most a channel of a pixel may differ, in levels of 255, and the pixel still count as the same: what
/// a `compare` without a tolerance allows. Two renders of one build are byte-identical; this absorbs only
/// the rounding of other library versions.
inline constexpr int kCompareLevels = 2;

struct Comparison {
    long differing = 0; // pixels differing by more than the level threshold in some channel
    long total = 0;
    bool same_size = true;
    PixelRect box; // the smallest rectangle that holds every differing pixel; empty when none differ
};
/// Compares two images; `marked` (if given) receives the difference picture: `actual` faded toward white,
/// with the differing pixels opaque magenta. Of images of other sizes every pixel outside the common part
/// differs, and `marked` keeps the size of `actual`, so that a huge reference makes no huge picture.
Comparison Compare(const Image& expected, const Image& actual, int level_threshold, Image* marked);

/// What the pictures depend on beyond this build: the versions of the drawing backend, the text layout,
/// pixman and fontconfig, and of each font file the renderer draws with, one "name version" a line, in a
/// fixed order.
std::string LibraryVersions();

} // namespace reef::render
