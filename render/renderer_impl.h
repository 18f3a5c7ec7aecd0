// What a Renderer holds, and the routines that draw a frame, in four rooms:
//   text_layout.cpp  texts laid out and fitted (TextLayouts)
//   place.cpp        each piece resolved and placed: images, texts, numbers, user-render areas
//   frame_shot.cpp   the frame's description for the damage (its shot) and the damage found from it
//   paint.cpp        the painting through the drawing backend (render/backend.h), whole or within the damage
// atlas.cpp loads the atlases (Atlases), and raster.cpp holds the frame's beginning and end and the public
// calls. Placing and the shot need no drawing library: they read only the sizes a layout answers and
// whether an atlas loaded.
//
// Points come in with the origin at the screen centre and y up; the renderer alone turns them into pixels
// (origin at the top left, y down). Every element is drawn in device space: its screen transform gives the
// pixel position of its origin and the pixels per local point, so texts are laid out at the size they are
// shown and never stretched.
#pragma once

#include "render/atlas.h"
#include "render/backend.h"
#include "render/damage.h"
#include "render/recording_painter.h"
#include "render/render.h"
#include "render/text_layout.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reef::render {

// A piece is drawn from what placing it answers (PlacedText, ImagePlace), and its shot for the damage is
// made from every field of the same values (frame_shot.cpp binds them all by name): a field added to one
// of them fails to build until the shot describes it, so a drawing reads nothing the damage misses.

// A text laid out and placed, ready to be shown: pixels, the layout's top-left corner.
struct PlacedText {
    TextRun run;
    double left = 0, top = 0;
    Rgba color, outline;
    double outline_px = 0;
    bool extra_bold = false;
    double size_px = 0;
    const CachedText* laid = nullptr; // its layout's sizes
    double box_w = 0, box_h = 0;      // its box in pixels: the render box, or the lines
    double halo_px = 0;               // without an outline of its own: the width of the halo it would get
};

// One frame of a sheet, resolved: its size in points, colour, and where its art lies in an atlas.
struct Piece {
    FrameInfo info;
    int frame = 0;
    ImageRef atlas; // no handle: the sheet has no atlas, or it failed to load
};

// An image, an animation or a gauge, resolved and placed; `drawn` false when it lies outside its clip.
struct ImagePlace {
    bool drawn = false;
    Piece piece;
    const char* sheet = "";
    Rect area; // screen points
    double px_per_pt = 1, fill = 1;
    bool gauge = false, pressed = false, knob = false;
};

struct PxRect {
    double x, y, w, h;
};

struct Renderer::Impl {
    Impl() {
        recording.SetMeasure([this](std::string_view text, float size) { return layouts.Width(text, size); });
    }
    // Pictures of our own art, each drawn once at the size it is shown and blitted since: the sea's still
    // layers, the creatures and the objects.
    struct KeptArt {
        std::string glyph;
        uint32_t color = 0; // the frame's: a picture may be drawn in it (a collection's piece)
        int w = 0, h = 0;
        Picture picture;
    };
    std::vector<KeptArt> kept_art;
    /// Draws a piece of art into the pixel box, from its kept picture.
    void BlitArt(const PxRect& r, const FrameInfo& info);
    TextLayouts layouts;
    bool labels_shown = false;
    Atlases atlases;
    DrawList list;
    std::function<void(const std::string&)>* on_warning = nullptr;

    // Per frame.
    CairoPainter* pen = nullptr;         // the frame's painter
    PaintObserver* game_notes = nullptr; // told what the game paints, while a trace is noted
    const UIHost* host = nullptr;
    float ppp = 1, half_w = 480, half_h = 320;
    std::optional<PixelSize> pixels; // of the frame begun

    // The layout check's trace (not owned), and where the game is painting: the panel and user-render area
    // (tag 0: the world) and its clip.
    DrawTrace* trace = nullptr;
    DrawTrace* noting = nullptr; // the trace of the frame being painted: `trace` for a whole frame, else none
    size_t noted = 0;
    int painting_tag = 0, painting_area = 0;
    Rect painting_clip;
    const Damage* painting_damage = nullptr;            // while a frame's changes are painted: the damage
    std::vector<std::pair<float, Rgba>> median_samples; // MedianUnder's, kept from call to call

    // The opaque pieces of the frame, in drawing order, each with the item it was drawn for: what a text's
    // halo is chosen by. Noted by the walk over every item that begins a frame (the shot, or a whole
    // painting), read by each text after them, so that a redraw of the damage chooses as the whole frame did.
    struct Cover {
        size_t item;
        Rect area; // screen points, within the piece's clip
        ImagePlace place;
    };
    std::vector<Cover> covers;
    Rgba frame_back; // what the frame is cleared to: beneath every piece

    // --- Coordinates (raster.cpp) ---------------------------------------------------------------
    double PxX(float x) const { return (x + half_w) * ppp; }
    double PxY(float y) const { return (half_h - y) * ppp; }
    PxRect Px(const Rect& r) const {
        return {PxX(r.x0), PxY(r.y1), r.w() * double(ppp), r.h() * double(ppp)};
    }
    // Whether a pixel box, grown by a margin for outlines, meets a clip given in points.
    bool Overlaps(double x, double y, double w, double h, const Rect& clip) const {
        PxRect c = Px(clip);
        double m = 8 * ppp;
        return x - m < c.x + c.w && x + w + m > c.x && y - m < c.y + c.h && y + h + m > c.y;
    }
    bool IsScreen(const Rect& r) const {
        return r.x0 <= -half_w && r.y0 <= -half_h && r.x1 >= half_w && r.y1 >= half_h;
    }
    // The game's painter space, screen points with y down, onto the frame's pixels.
    Affine PointsToPixels() const {
        return {ppp, 0, 0, ppp, double(half_w) * double(ppp), double(half_h) * double(ppp)};
    }
    Rect ToPoints(double x, double y, double w, double h) const {
        return {float(x / ppp - half_w), float(half_h - (y + h) / ppp), float((x + w) / ppp - half_w),
                float(half_h - y / ppp)};
    }

    // --- Frames (raster.cpp) --------------------------------------------------------------------
    bool Begin(const UIHost& h, float scale);
    void End();
    int PixelWidth() const { return pixels->width; }
    int PixelHeight() const { return pixels->height; }
    static Rgba Background(const DrawList& items);

    // --- Placing (place.cpp) --------------------------------------------------------------------
    Piece Resolve(std::string_view sheet, int frame_index, bool animated, const ImageData* anim);
    bool IsBackdrop(const FrameInfo& info) const;
    static bool Opaque(const Piece& p, bool gauge);
    bool HeldByTouch(const Element* e) const;
    ImagePlace PlaceImage(const DrawItem& item);
    static void Knob(const PxRect& r, double fill, double* x, double* y, double* radius);
    bool PlaceText(const DrawItem& item, size_t index, const TextData& t, PlacedText& out);
    Rect HaloSamples(const PlacedText& p) const;
    void BeginCovers(const DrawList& items);
    void NoteCover(size_t index, const ImagePlace& place, const Rect& clip);
    Rgba Beneath(size_t index, Vec2 at) const;
    bool PlaceNumber(const DrawItem& item, const NumberData& n, std::string_view digits, PlacedText& out);
    Rect UserArea(const DrawItem& item) const;

    // --- The frame's shot and its damage (frame_shot.cpp) -----------------------------------------
    // A frame kept from one call to the next is redrawn where its shot differs from the last one's. The
    // shot of a frame lists, in drawing order, every piece with what it is drawn from and the pixels it
    // can reach; what the game paints is recorded while the shot is made, and its operations are pieces
    // of the shot too, so a fish that swims or a number the game writes is damage like any other.

    // Where one item's pixels can fall (its own, and those of what the game paints in it), and for a
    // user-render area the game's operations in the recording.
    struct Trace {
        PixelRect reach;
        size_t ops_begin = 0, ops_end = 0;
    };
    FrameShot shots[2];
    int shown = 0;                     // shots[shown]: the frame in the kept image
    const void* kept_pixels = nullptr; // which image that is (never read through)
    FrameShot none;                    // before the first frame
    Image scratch;                     // where damage is drawn before it is copied into the kept frame
    Damage damage;
    RecordingPainter recording;
    std::vector<PixelRect> op_reach; // for each recorded operation; a clip's own: empty
    size_t world_ops = 0;            // the world's operations come first
    std::vector<Trace> traces;       // for each item, in the order drawn
    std::vector<PixelRect> clip_stack;

    PixelRect Screen() const { return {0, 0, PixelWidth(), PixelHeight()}; }
    static PixelRect Grown(const PxRect& r, double m) {
        return PixelRect::Covering(r.x - m, r.y - m, r.w + 2 * m, r.h + 2 * m);
    }
    PixelRect ClipPixels(const Rect& clip) const;
    void Shoot(const DrawList& items, const WorldPainter* painter, FrameShot& out);
    void ShootScrim(FrameShot& out);
    /// Dims what is drawn so far, over the whole screen or, with damage, over the damage alone.
    void PaintScrim(const Damage* damage);
    PixelRect ShootItem(const DrawItem& item, size_t index, const WorldPainter* painter, FrameShot& out);
    static PixelRect TextReach(const PlacedText& p, double stroke);
    PixelRect ShootOps(size_t begin, const PixelRect& clip, FrameShot& out);
    void Changes(const DrawList& items, const WorldPainter* painter, const Image& kept);

    // --- Painting (paint.cpp) ---------------------------------------------------------------------
    void ShowText(const PlacedText& p);
    std::vector<Rect> InkLines(const TextRun& run, double left, double top) const;
    Rgba MedianUnder(const Rect& area);
    void NoteText(const Element* e, int tag, int area_id, std::string_view text, const PlacedText& p,
                  Vec2 position, const Rect& clip);
    void NoteArea(const Element* e, int tag, const Rect& area, bool opaque, bool image);
    void OnText(const TextRun& run, double left, double top, Color color);
    void OnFill(double x, double y, double w, double h);
    void Placeholder(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet, double fill,
                     bool pressed);
    void PlainBox(const PxRect& r, double px_per_pt, const FrameInfo& info, double fill, double alpha);
    void Label(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet, double alpha);
    void DrawPiece(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet, double fill,
                   bool pressed = false);
    ImagePlace DrawImage(const DrawItem& item);
    void DrawText(const DrawItem& item, size_t index);
    void DrawNumber(const DrawItem& item);
    void DrawUserArea(const DrawItem& item, const WorldPainter* painter, CairoPainter& canvas);
    Picture Open(Image& out);
    struct Notes;
    void Paint(Picture& target, const DrawList& items, const WorldPainter* painter, const Damage* damage,
               DrawTrace* into);
    void Draw(const UIHost& h, const DrawList& items, const WorldPainter* painter, Image& out, float scale);
    void Replay(size_t begin, size_t end, const Damage& d, CairoPainter& canvas);
    void DrawChanges(const UIHost& h, const DrawList& items, const WorldPainter* painter, Image& kept,
                     float scale);
};

} // namespace reef::render
