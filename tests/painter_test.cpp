// The Painter's calls as the recording keeps them (the reference a second backend matches), and the cairo
// backend drawing what they say.
#include "host/canvas.h"
#include "render/backend.h"
#include "render/cairo_painter.h"
#include "render/image_painter.h"
#include "render/look.h"
#include "render/recording_painter.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <optional>
#include <vector>

namespace reef::render {
namespace {

using K = PaintOp::Kind;

std::vector<K> Kinds(const RecordingPainter& r) {
    std::vector<K> kinds;
    for (const PaintOp& op : r.ops()) kinds.push_back(op.kind);
    return kinds;
}

TEST(Painter, ARoundedButtonAGradientAndAMirroredFrameMakeTheseCalls) {
    RecordingPainter rec;
    rec.Reset();
    {
        // The game's shorthand in screen points (y up) becomes a path in the painter's space (y down).
        Canvas canvas(rec);
        canvas.FillRect({-50, 10, 50, 40}, Rgba{255, 0, 0, 255}, 8);
    }
    rec.BeginPath();
    rec.Rect(0, 0, 100, 50);
    rec.Fill(Gradient::Linear(0, 0, 0, 50).Stop(0, Color{1, 1, 1, 1}).Stop(1, Color{0, 0, 0, 1}));
    rec.Save();
    rec.Translate(200, 100);
    rec.Scale(-1, 1);
    rec.Frame("fish", 3, 0, 0, 2);
    rec.Restore();

    EXPECT_EQ(Kinds(rec),
              (std::vector<K>{K::BeginPath, K::RoundRect, K::FillColor, K::BeginPath, K::Rect,
                              K::FillGradient, K::Save, K::Translate, K::Scale, K::Frame, K::Restore}));
    const std::vector<PaintOp>& ops = rec.ops();
    EXPECT_EQ(ops[1].v[0], -50);
    EXPECT_EQ(ops[1].v[1], -40) << "the top edge, y flipped";
    EXPECT_EQ(ops[1].v[2], 100);
    EXPECT_EQ(ops[1].v[3], 30);
    EXPECT_EQ(ops[1].v[4], 8);
    EXPECT_EQ(ops[2].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ops[8].v[0], -1);
    EXPECT_EQ(rec.TextOf(ops[9]), "fish");
    EXPECT_EQ(ops[9].frame, 3);
    for (const PaintOp& op : ops)
        EXPECT_EQ(op.paints, op.kind == K::FillColor || op.kind == K::FillGradient || op.kind == K::Frame);

    // Replayed onto another recording, the same calls come out, with the same digests.
    RecordingPainter again;
    again.Reset();
    for (size_t i = 0; i < ops.size(); ++i) rec.Replay(i, again);
    ASSERT_EQ(Kinds(again), Kinds(rec));
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(again.ops()[i].v, ops[i].v) << i;
        EXPECT_EQ(again.ops()[i].digest, ops[i].digest) << i;
    }
}

TEST(Painter, WhereACallCanPaintFollowsItsTransformAndClip) {
    RecordingPainter rec;
    rec.SetFrameSize(
        [](std::string_view, int, double* w, double* h) {
            *w = 40, *h = 20;
            return true;
        },
        0);
    rec.Reset(PixelBox{0, 0, 300, 200});
    rec.Save();
    rec.Translate(200, 100);
    rec.Scale(-1, 1); // a mirror leaves a frame's box where it was
    rec.Frame("fish", 0, 0, 0, 2);
    rec.Restore();
    rec.Save();
    rec.BeginPath();
    rec.Rect(0, 0, 50, 50);
    rec.Clip();
    rec.BeginPath();
    rec.Circle(60, 60, 30); // mostly outside the clip
    rec.Fill(Color{});
    rec.Restore();
    rec.BeginPath();
    rec.Circle(60, 60, 30);
    rec.Stroke(Color{}, StrokeStyle{4, LineJoin::Round});
    std::vector<PixelBox> reach;
    for (const PaintOp& op : rec.ops())
        if (op.paints) reach.push_back(op.reach);
    ASSERT_EQ(reach.size(), 3u);
    EXPECT_EQ(reach[0].x0, 200 - 40 - 2);
    EXPECT_EQ(reach[0].x1, 200 + 40 + 2);
    EXPECT_EQ(reach[0].y0, 100 - 20 - 2);
    EXPECT_EQ(reach[1].x0, 29);
    EXPECT_EQ(reach[1].x1, 51) << "held to the clip (grown by its edge's pixel)";
    EXPECT_EQ(reach[2].x0, 60 - 30 - 3);
    EXPECT_EQ(reach[2].x1, 60 + 30 + 3) << "half the line beyond the path";

    // The same calls with the circle moved: the fill's digest differs though the fill call is the same.
    RecordingPainter moved;
    moved.Reset(PixelBox{0, 0, 300, 200});
    moved.BeginPath();
    moved.Circle(61, 60, 30);
    moved.Stroke(Color{}, StrokeStyle{4, LineJoin::Round});
    EXPECT_NE(moved.ops().back().digest, rec.ops().back().digest);
}

// The cairo backend mirrors a frame about its centre: a frame that paints its left half paints the right
// half when mirrored.
TEST(Painter, AMirroredFrameFacesTheOtherWay) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20);
    cairo_t* cr = cairo_create(surface);
    std::vector<double> scales;
    CairoPainter painter(cr, [&](std::string_view, int, double cx, double cy, double px_per_pt) {
        scales.push_back(px_per_pt);
        cairo_rectangle(cr, cx - 10 * px_per_pt, cy - 5 * px_per_pt, 10 * px_per_pt, 10 * px_per_pt);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_fill(cr);
    });
    auto red = [&](int x, int y) {
        cairo_surface_flush(surface);
        const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] == 0xffff0000u;
    };
    painter.Save();
    painter.Translate(20, 10);
    painter.Frame("fish", 0, 0, 0, 1);
    painter.Restore();
    EXPECT_TRUE(red(12, 10));
    EXPECT_FALSE(red(25, 10));
    painter.Clear(Color{0, 0, 0, 0});
    painter.Save();
    painter.Translate(20, 10);
    painter.Scale(-2, 2);
    painter.Frame("fish", 0, 0, 0, 0.5);
    painter.Restore();
    EXPECT_FALSE(red(12, 10));
    EXPECT_TRUE(red(25, 10));
    EXPECT_EQ(scales, (std::vector<double>{1, 1})) << "the transform's scale times the frame's";
    EXPECT_EQ(painter.Depth(), 0);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The kept art's blit: at a pixel a unit a picture is copied as it is, and with damage only within the
// damage's rectangles, as its pixels come out the same either way; under a scale it is drawn whole.
TEST(Painter, APictureIsBlittedWithinTheDamageOnlyAtAPixelAUnit) {
    Picture art = Picture::Blank(10, 10, true);
    {
        CairoPainter pen(art, nullptr);
        pen.Clear(Color{1, 0, 0, 1});
    }
    Damage damage;
    damage.width = 40, damage.height = 20;
    damage.rects = {PixelRect{12, 2, 15, 6}};
    struct Case {
        double scale;
        const Damage* damage;
        std::vector<std::pair<int, int>> red, clear;
    };
    const Case cases[] = {
        {1, nullptr, {{10, 0}, {19, 9}}, {{9, 5}, {20, 5}, {15, 10}}},
        {1, &damage, {{12, 2}, {14, 5}}, {{11, 2}, {15, 3}, {13, 6}, {10, 0}}},
        {2, &damage, {{11, 1}, {28, 18}}, {{9, 5}, {31, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale + (c.damage ? 10 : 0));
        Image image;
        image.width = 40, image.height = 20;
        image.pixels.assign(size_t(image.width) * image.height, 0);
        {
            Picture target = Picture::Over(image);
            CairoPainter pen(target, nullptr);
            pen.Scale(c.scale, c.scale);
            pen.Blit(art, 10 / c.scale, 0, c.damage);
        }
        for (auto [x, y] : c.red) EXPECT_EQ(image.pixels[size_t(y * 40 + x)], 0xffff0000u) << x << "," << y;
        for (auto [x, y] : c.clear) EXPECT_EQ(image.pixels[size_t(y * 40 + x)], 0u) << x << "," << y;
    }
}

// A picture over an image draws in place only over a whole frame; an atlas's copy keeps its pixels.
TEST(Painter, PicturesHoldWholeFramesAndTheirCopiesKeepThePixels) {
    Image torn;
    torn.width = 4, torn.height = 4;
    torn.pixels.assign(15, 0);
    EXPECT_FALSE(Picture::Over(torn));
    EXPECT_FALSE(ImagePainter(torn));
    Image empty;
    EXPECT_FALSE(ImagePainter(empty));

    Image decoded;
    decoded.width = 3, decoded.height = 2;
    decoded.pixels = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0, 0xffd0e0f0, 0xff000000};
    std::string error;
    Picture atlas = Picture::CopyOf(decoded, &error);
    ASSERT_TRUE(atlas) << error;
    Image drawn;
    drawn.width = 3, drawn.height = 2;
    drawn.pixels.assign(6, 0xffffffff);
    {
        ImagePainter painter(drawn);
        ASSERT_TRUE(painter);
        painter.pen().Image(atlas.Ref(), 0, 0, 3, 2, 0, 0, 3, 2);
    }
    EXPECT_EQ(drawn.pixels, decoded.pixels);
}

// A text's halo is chosen from the face the look says lies beneath it, never from the pixels: the face it
// answers is the one the role paints there, and where the role leaves its box clear it answers none.
TEST(Painter, TheFaceALookAnswersIsTheOneItPaints) {
    struct Case {
        Role role;
        double fill, x, y; // the point, within the 200 x 100 box at (20, 20)
        bool face;
        const char* glyph = "";
    };
    // A dialog whose plate lies at y 25..55 of the box, its card at y 60..80 from x 40, its tail's tip at
    // (170, 120) below a body that ends at y 100.
    const char* dialog = "plate 0 30 100 30 card 0 0 160 20 tail 50 20";
    const Case cases[] = {
        {Role::Background, 1, 100, 30, true},
        {Role::Background, 1, 100, 110, true},
        {Role::Panel, 1, 60, 70, true},
        {Role::Button, 1, 120, 40, true}, // under the gloss
        {Role::Button, 1, 120, 95, true},
        {Role::Gauge, 0.5, 60, 70, true},  // the bar
        {Role::Gauge, 0.5, 180, 70, true}, // the track
        {Role::Bubble, 1, 60, 50, true},
        {Role::Bubble, 1, 180, 50, false}, // beside the body
        {Role::Badge, 1, 120, 70, false},
        {Role::Card, 1, 120, 90, true},
        {Role::Plate, 1, 120, 40, true},
        {Role::Plate, 1, 120, 90, true},
        {Role::Dialog, 1, 120, 45, true, dialog},  // the plate
        {Role::Dialog, 1, 60, 70, true, dialog},   // the card
        {Role::Dialog, 1, 35, 60, true, dialog},   // the face beside the card
        {Role::Dialog, 1, 23, 60, true, dialog},   // the rim
        {Role::Dialog, 1, 170, 110, true, dialog}, // the tail
        {Role::Dialog, 1, 60, 110, false, dialog}, // clear beside the tail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.role)) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        FrameInfo info;
        info.known = true, info.role = c.role, info.color = 0x3a7bd5, info.glyph = c.glyph;
        Image image;
        image.width = 240, image.height = 140;
        image.pixels.assign(size_t(image.width) * image.height, 0xff000000);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32, image.width,
            image.height, image.width * 4);
        cairo_t* cr = cairo_create(surface);
        {
            CairoPainter painter(cr, nullptr);
            look::DrawRole(painter, {20, 20, 200, 100}, info, c.fill, false, look::RoleSpace{},
                           [](const std::string&, bool, double, double) { return nullptr; });
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        std::optional<Rgba> face = look::FaceAt({20, 20, 200, 100}, info, c.fill, false, 1, c.x, c.y);
        ASSERT_EQ(face.has_value(), c.face);
        if (!face) continue;
        uint32_t v = image.pixels[size_t(c.y) * image.width + size_t(c.x)];
        // A gauge's track lets a little of what lies beneath through.
        const int near = c.role == Role::Gauge ? 10 : 6;
        EXPECT_NEAR(face->r, uint8_t(v >> 16), near);
        EXPECT_NEAR(face->g, uint8_t(v >> 8), near);
        EXPECT_NEAR(face->b, uint8_t(v), near);
    }
}

} // namespace
} // namespace reef::render
