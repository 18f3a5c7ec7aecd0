// Drawing only what changed: the damage between two frames, and frames redrawn in part compared with whole
// renders of the same screen, pixel for pixel, through the tour and a random walk.
#include "app/tour.h"
#include "fuzz/host_ops.h"
#include "game/stand_in_game.h"
#include "render/damage.h"
#include "render/render.h"
#include "ui/shop_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#ifndef REEFUI_DAMAGE_EVERY
// Can be set from the build. It divides the tick count, so it must be at least 1, which checks
// every tick.
#define REEFUI_DAMAGE_EVERY 2 // tour ticks between two frames checked
#endif
#ifndef REEFUI_DAMAGE_STEPS
// With 240 the walk at scale 1.5 takes 80 steps.
#define REEFUI_DAMAGE_STEPS 240 // steps of the random walk at scale 1 (a third of them at 1.5)
#endif

namespace reef::render {
namespace {

// Gives the top left corner and the size, not the far corner: {10, 10, 32, 20} reads "[10,10
// 22x10]".
std::string Describe(const PixelRect& r) {
    std::ostringstream out;
    out << "[" << r.x0 << "," << r.y0 << " " << r.w() << "x" << r.h() << "]";
    return out.str();
}

// Draws frame after frame with damage tracking, and checks each kept frame against a whole render of the
// same screen by a renderer of its own. The first difference is kept as the failure.
class FrameCheck {
  public:
    explicit FrameCheck(float scale = 1) : scale_(scale) {}

    // The kept picture passes from call to call, and a partial redraw changes only the damaged
    // places in it. An area missed in one frame therefore stays stale and is found by the
    // comparison. Host and painter must not change between the two renders, as both have to draw
    // the same state.
    const Damage& Frame(const UIHost& host, const WorldPainter* painter, const std::string& where) {
        const Damage& damage = tracked_.RenderChanges(host, painter, kept_, scale_);
        ++frames_;
        if (damage.whole)
            ++whole_;
        else if (damage.rects.empty())
            ++unchanged_;
        else
            ++partial_;
        whole_renderer_.Render(host, painter, full_, scale_);
        // After a first failure the frames are still drawn and counted but no longer compared, so
        // the message keeps naming the frame where things first went wrong.
        if (failure_.empty()) Compare(damage, where);
        return damage;
    }

    const std::string& failure() const { return failure_; }
    long frames() const { return frames_; }
    long whole() const { return whole_; }
    long partial() const { return partial_; }
    long unchanged() const { return unchanged_; }
    const Image& kept() const { return kept_; }

  private:
    void Compare(const Damage& damage, const std::string& where) {
        std::ostringstream out;
        // Sizes come first: the comparisons below walk both pictures by the same index and need
        // equal lengths.
        if (kept_.width != full_.width || kept_.height != full_.height) {
            out << "frame " << frames_ << " (" << where << "): kept " << kept_.width << "x" << kept_.height
                << ", whole " << full_.width << "x" << full_.height;
            failure_ = out.str();
            return;
        }
        // The quick way out for equal frames, at four bytes a pixel. The slow search below runs
        // only when there is something to report.
        if (std::memcmp(kept_.pixels.data(), full_.pixels.data(), kept_.pixels.size() * 4) == 0) return;
        size_t at = 0;
        long differing = 0;
        PixelRect spread;
        for (size_t i = 0; i < kept_.pixels.size(); ++i) {
            if (kept_.pixels[i] == full_.pixels[i]) continue;
            // The old count is tested before it goes up, so only the first differing index is
            // kept.
            if (differing++ == 0) at = i;
            // Pixels lie row by row: at width 960, index 1925 is x 5 in row 2.
            int px = int(i % size_t(kept_.width)), py = int(i / size_t(kept_.width));
            spread = spread.united({px, py, px + 1, py + 1});
        }
        int x = int(at % size_t(kept_.width)), y = int(at / size_t(kept_.width));
        out << "frame " << frames_ << " (" << where << "): " << differing << " pixels differ within "
            << Describe(spread) << ", the first at (" << x << ", " << y << ") kept " << std::hex
            << kept_.pixels[at] << " whole " << full_.pixels[at] << std::dec;
        // Tells two kinds of failure apart. A difference inside the damage means that the redraw
        // came out differently; one outside means that a change was not reported as damage.
        const PixelRect* in = nullptr;
        for (const PixelRect& r : damage.rects)
            if (r.contains({x, y, x + 1, y + 1})) in = &r;
        if (in) {
            out << ", inside the damage rectangle " << Describe(*in);
        } else {
            out << ", outside the damage:";
            for (const PixelRect& r : damage.rects) out << " " << Describe(r);
            if (damage.rects.empty()) out << " none";
        }
        failure_ = out.str();
        // REEFUI_DAMAGE_SHOTS=<folder> keeps both pictures of the first difference.
        if (const char* dir = std::getenv("REEFUI_DAMAGE_SHOTS")) {
            // A failed write is not reported, since the pictures are only an aid and the text of
            // the failure is already set.
            std::string error;
            WritePng(kept_, std::string(dir) + "/kept.png", &error);
            WritePng(full_, std::string(dir) + "/whole.png", &error);
        }
    }

    float scale_;
    // Two renderers, so that what the tracked one remembers of earlier frames cannot influence the
    // picture it is measured against.
    Renderer tracked_, whole_renderer_;
    // The kept picture must not be touched between frames, since the next partial redraw builds on
    // it.
    Image kept_, full_;
    long frames_ = 0, whole_ = 0, partial_ = 0, unchanged_ = 0;
    std::string failure_;
};

// Used in failure messages, to show which panels were up in the frame that differed.
std::string StackOf(const UIHost& host) {
    std::string out = "stack";
    for (int tag : host.Stack()) out += " " + std::to_string(tag);
    return out;
}

// --- The damage of two shots --------------------------------------------------------------------------

// A frame of 100 x 100 pixels with a piece per box, each piece named by its first value.
FrameShot Frame(std::initializer_list<std::pair<uint32_t, PixelRect>> pieces, uint32_t background = 1) {
    FrameShot f;
    f.width = f.height = 100;
    f.scale = 1;
    f.background = background;
    for (const auto& [value, box] : pieces) {
        Shot& s = f.Add();
        s.values[0] = value;
        s.bounds = box;
        // Sealed only once the value and the bounds are set. A test that edits a shot afterwards
        // has to seal it again.
        f.Seal(s);
    }
    return f;
}

// Order counts as well as content: two pieces swapped in the same box damage that box, because the
// later one is drawn on top. A piece with empty bounds can change without any damage.
TEST(Damage, FromOneShotToTheNext) {
    // The three boxes stand far apart so that they are never joined. In the last case the gap is
    // only 2 pixels, and one box of 220 pixels replaces two of 100 each.
    const PixelRect a{10, 10, 20, 20}, b{60, 60, 70, 70}, c{80, 10, 90, 20};
    const struct {
        const char* what;
        FrameShot before, after;
        std::vector<PixelRect> expected; // in any order; {{0,0,100,100}} with whole
        bool whole = false;
    } cases[] = {
        {"nothing changed", Frame({{1, a}, {2, b}}), Frame({{1, a}, {2, b}}), {}},
        {"a piece moved: where it was and where it is",
         Frame({{1, a}, {2, b}}),
         Frame({{1, a}, {2, c}}),
         {b, c}},
        {"a piece recoloured in place", Frame({{1, a}, {2, b}}), Frame({{1, a}, {3, b}}), {b}},
        {"a piece added between others", Frame({{1, a}, {2, b}}), Frame({{1, a}, {4, c}, {2, b}}), {c}},
        {"a piece removed", Frame({{1, a}, {4, c}, {2, b}}), Frame({{1, a}, {2, b}}), {c}},
        {"two pieces swapped in order", Frame({{1, a}, {2, a}}), Frame({{2, a}, {1, a}}), {a}},
        {"a piece that draws nothing changed", Frame({{1, a}, {2, {}}}), Frame({{1, a}, {3, {}}}), {}},
        {"the background changed", Frame({{1, a}}), Frame({{1, a}}, 2), {{0, 0, 100, 100}}, true},
        {"no frame before", FrameShot{}, Frame({{1, a}}), {{0, 0, 100, 100}}, true},
        {"close pieces merge",
         Frame({}),
         Frame({{1, {10, 10, 20, 20}}, {2, {22, 10, 32, 20}}}),
         {{10, 10, 32, 20}}},
    };
    for (const auto& c : cases) {
        Damage d;
        FindDamage(c.before, c.after, d);
        EXPECT_EQ(d.whole, c.whole) << c.what;
        std::vector<PixelRect> got = d.rects, want = c.expected;
        // Comparing the top left corners is enough, as no two expected rectangles of a case share
        // one. The moved piece, for example, gives corners (60, 60) and (80, 10).
        auto order = [](const PixelRect& p, const PixelRect& q) {
            return std::tie(p.x0, p.y0) < std::tie(q.x0, q.y0);
        };
        std::sort(got.begin(), got.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(got, want) << c.what;
    }
}

// The old picture cannot be reused when the width or the scale differs, even if every piece is the
// same.
TEST(Damage, SizeAndScaleChangesDamageEverything) {
    FrameShot before = Frame({{1, {0, 0, 5, 5}}}), wider = before, finer = before;
    wider.width = 120;
    finer.scale = 2;
    Damage d;
    FindDamage(before, wider, d);
    EXPECT_TRUE(d.whole);
    ASSERT_EQ(d.rects.size(), 1u);
    // The damage takes the size of the new frame, 120 wide, not that of the old one.
    EXPECT_EQ(d.rects[0], (PixelRect{0, 0, 120, 100}));
    FindDamage(before, finer, d);
    EXPECT_TRUE(d.whole);
}

TEST(Damage, ManySmallRectanglesBecomeAFewThatNeverOverlap) {
    Damage d;
    // Set by hand, since no pair of frames supplies it here; the rectangles added below must be
    // kept within this size.
    d.width = d.height = 1000;
    // A grid of specks far apart, more than are kept as they are, and some overlapping pairs.
    for (int i = 0; i < 40; ++i) d.Add({(i % 8) * 120, (i / 8) * 190, (i % 8) * 120 + 4, (i / 8) * 190 + 4});
    // Only the part from 0 to 3 lies on the frame, and that overlaps the first speck at 0 to 4.
    d.Add({-50, -50, 3, 3}); // partly off the frame
    // 41 rectangles go in and at most 12 may remain, so many have to be joined.
    EXPECT_LE(d.rects.size(), 12u);
    long covered = 0;
    for (size_t i = 0; i < d.rects.size(); ++i) {
        EXPECT_TRUE(PixelRect({0, 0, 1000, 1000}).contains(d.rects[i])) << Describe(d.rects[i]);
        covered += d.rects[i].area();
        // Starting at i + 1 checks each pair once and never a rectangle against itself.
        for (size_t j = i + 1; j < d.rects.size(); ++j)
            EXPECT_FALSE(d.rects[i].intersects(d.rects[j])) << Describe(d.rects[i]) << Describe(d.rects[j]);
    }
    // The areas add up to the total only because no pixel is counted twice.
    EXPECT_EQ(covered, d.Area());
    for (int i = 0; i < 40; ++i) // every speck is still damaged
        EXPECT_TRUE(d.Touches({(i % 8) * 120, (i / 8) * 190, (i % 8) * 120 + 4, (i / 8) * 190 + 4})) << i;
}

TEST(Damage, APieceThatReadsWhatLiesBeneathIsRedrawnWholeWhenReached) {
    // A text at 40..60 reads 30..70 beneath it; a change under one corner of what it reads brings all of
    // it in, and with it a piece reached through the text's box in turn.
    FrameShot before = Frame({{1, {30, 30, 35, 35}}, {2, {40, 40, 60, 60}}});
    // The changed piece at 30..35 lies within what the text reads but outside its box at 40..60.
    // Going by the boxes alone, the text would not be redrawn.
    before.shots[1].reads = {30, 30, 70, 70};
    before.Seal(before.shots[1]);
    FrameShot after = before;
    // Only the small piece changes, yet the single rectangle must cover the whole 30..70.
    after.shots[0].values[0] = 9;
    after.Seal(after.shots[0]);
    Damage d;
    FindDamage(before, after, d);
    ASSERT_EQ(d.rects.size(), 1u);
    EXPECT_TRUE(d.rects[0].contains({30, 30, 70, 70})) << Describe(d.rects[0]);
}

// --- Frames drawn in part, against whole renders ---------------------------------------------------------

// A game that paints a fish in the world and the coins in a user-render area, beyond the area's bounds.
struct TestPainter : WorldPainter {
    // The test changes these fields between frames, as a running game would; the drawing calls are
    // const and only read them.
    Vec2 fish{0, 0};
    std::string coins = "12,500";
    void DrawWorld(Canvas& canvas, const UIHost& host) const override {
        // Fills the whole screen first, so every pixel of the world has a defined colour before
        // the fish is drawn.
        canvas.FillRect(Rect::Centered(0, 0, host.GetScreenWidth(), host.GetScreenHeight()),
                        {11, 61, 92, 255});
        canvas.FillEllipse(Rect::Centered(fish.x, fish.y, 90, 50), {255, 140, 66, 255});
        canvas.Text({fish.x, fish.y - 40}, "Coral", 15, {255, 255, 255, 255});
    }
    void DrawUserArea(Canvas& canvas, const UIHost&, int, const Element&, const Rect& r) const override {
        // The clip leaves the middle half of the area's height. It is removed before the text,
        // which would otherwise be cut away.
        canvas.PushClip(r.intersected(Rect::Centered(r.cx(), r.cy(), r.w(), r.h() / 2)));
        canvas.FillRect(r, {40, 40, 40, 255}, 4);
        canvas.PopClip();
        // Anchored 60 points to the right of the area, so damage taken from the area's bounds
        // alone would miss a change of the coins.
        canvas.Text({r.x1 + 60, r.cy()}, coins, 16, {255, 224, 102, 255}); // beyond its own bounds
    }
};

TEST(Damage, OnlyWhatChangedIsRedrawnAndTheFrameStaysWhole) {
    reliability::HostDriver driver(false);
    UIHost& host = driver.host();
    TestPainter painter;
    FrameCheck check;
    const long screen = 960L * 640;
    // Draws and checks one frame and returns the number of pixels damaged, so each step below can
    // limit how much may be redrawn.
    auto frame = [&](const char* what) {
        const Damage& d = check.Frame(host, &painter, what);
        EXPECT_EQ(check.failure(), "");
        return d.Area();
    };
    EXPECT_EQ(frame("first"), screen);
    EXPECT_EQ(frame("nothing changed"), 0);
    painter.fish.x += 6;
    long fish = frame("the fish swam");
    EXPECT_GT(fish, 0);
    // A twentieth of the screen is 30,720 pixels. The fish is 90 x 50 and moves by 6, so its old
    // and new places together span only 96 x 50, plus its label.
    EXPECT_LT(fish, screen / 20);
    painter.coins = "12,650";
    long coins = frame("the coins changed");
    EXPECT_GT(coins, 0);
    EXPECT_LT(coins, screen / 20);

    host.ChangeUIState(GS_VIEW_SHOP, true);
    // Lets the opening finish, so that later frames show only the change made by the test. The
    // limit of 300 ticks ends the loop even if the host stays busy.
    for (int i = 0; i < 300 && host.Busy(); ++i) host.Tick(0.016f);
    frame("the shop");
    DrawList list;
    // The text is picked from what is really drawn; a change to a hidden one would cause no damage
    // and prove nothing.
    BuildDrawList(host, list);
    const Element* text = nullptr;
    for (const DrawItem& item : list.items)
        if (item.element->kind() == ElementKind::Text && !text) text = item.element;
    ASSERT_NE(text, nullptr);
    // As the game writes into a panel's text.
    const_cast<Element*>(text)->SetText("Changed");
    long texted = frame("a text changed");
    EXPECT_GT(texted, 0);
    EXPECT_LT(texted, screen / 10);
    EXPECT_EQ(frame("nothing changed again"), 0);

    const Element* button = host.SearchUI(TAG_SHOP, shop_frame::kBack);
    auto point = host.TapPoint(button);
    ASSERT_TRUE(point);
    host.Touch(TouchPhase::Down, *point);
    long pressed = frame("a button pressed");
    EXPECT_GT(pressed, 0);
    EXPECT_LT(pressed, screen / 10);
    // The finger leaves the button before it is lifted, so the pressed look is also checked on its
    // way back.
    host.Touch(TouchPhase::Move, {point->x + 300, point->y - 300});
    frame("the press moved off");
    host.Touch(TouchPhase::Up, {point->x + 300, point->y - 300});
    frame("released");

    host.SetScreenSize(800, 600);
    EXPECT_EQ(frame("resized"), 800L * 600);
    // Just the first frame and the resized one. Even the change to the shop must not have been a
    // whole redraw.
    EXPECT_EQ(check.whole(), 2);
    EXPECT_GT(check.partial(), 4);
}

TEST(Damage, TheFlashDrawsOnACopyWithinTheDamage) {
    reliability::HostDriver driver(false);
    UIHost& host = driver.host();
    host.ChangeUIState(GS_VIEW_SHOP, true);
    for (int i = 0; i < 300 && host.Busy(); ++i) host.Tick(0.016f);
    Renderer renderer;
    Image kept;
    // This first frame fills the kept picture, so the next damage comes from the press alone.
    renderer.RenderChanges(host, nullptr, kept);
    auto point = host.TapPoint(host.SearchUI(TAG_SHOP, shop_frame::kBack));
    ASSERT_TRUE(point);
    host.Touch(TouchPhase::Down, *point);
    const Damage& damage = renderer.RenderChanges(host, nullptr, kept);
    ASSERT_FALSE(damage.rects.empty());
    DamageFlash flash;
    flash.Add(damage);
    // The tint goes onto a copy. In the kept picture it would remain, since later frames redraw
    // only their own damage.
    Image shown = kept;
    flash.Draw(shown);
    long inside = 0;
    for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x) {
            const size_t i = size_t(y) * size_t(kept.width) + size_t(x);
            // Outside the damage not one pixel may differ; inside, the changed ones are counted
            // and compared with the area afterwards.
            if (damage.Touches({x, y, x + 1, y + 1}))
                inside += shown.pixels[i] != kept.pixels[i];
            else
                ASSERT_EQ(shown.pixels[i], kept.pixels[i]) << "(" << x << ", " << y << ") outside the damage";
        }
    EXPECT_EQ(inside, damage.Area()); // every pixel redrawn is tinted
    if (const char* dir = std::getenv("REEFUI_DAMAGE_SHOTS")) {
        std::string error;
        WritePng(shown, std::string(dir) + "/flash.png", &error);
    }
}

TEST(Damage, KeptFramesMatchWholeRendersThroughTheTour) {
    FrameCheck check;
    long tick = 0;
    app::TourResult result =
        app::RunTour("", false, {}, false, nullptr, [&](const UIHost& host, const game::StandInGame& game) {
            // With a setting of 2, ticks 0, 2, 4 and so on are checked. The count has already gone
            // up when the message is built, so the first reads "tour tick 1". After a failure the
            // rest of the tour runs without rendering.
            if (tick++ % REEFUI_DAMAGE_EVERY != 0 || !check.failure().empty()) return;
            check.Frame(host, &game, "tour tick " + std::to_string(tick) + ", " + StackOf(host));
        });
    // A tour that did not finish would have checked too few frames for the results below to mean
    // much.
    ASSERT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(check.failure(), "");
    std::printf("tour: %ld frames checked, %ld whole, %ld in part, %ld unchanged\n", check.frames(),
                check.whole(), check.partial(), check.unchanged());
    // A renderer that redrew everything each time would match perfectly, so partial frames have to
    // be the larger share.
    EXPECT_GT(check.partial(), check.whole());
}

TEST(Damage, KeptFramesMatchWholeRendersThroughARandomWalk) {
    for (float scale : {1.0f, 1.5f}) {
        reliability::HostDriver driver(true);
        FrameCheck check(scale);
        // The seed is fixed and set anew for each scale, so a failing step can be reached again by
        // running the test once more.
        reliability::Generator next{20261224};
        const long steps = scale == 1 ? REEFUI_DAMAGE_STEPS : REEFUI_DAMAGE_STEPS / 3;
        // Ends at the first difference, as later frames would no longer be compared.
        for (long step = 0; step < steps && check.failure().empty(); ++step) {
            // The returned line describes the step and goes into the failure message.
            std::string line = driver.Run(reliability::MakeOp(next));
            driver.Forget();
            check.Frame(driver.host(), driver.game(), "step " + std::to_string(step) + ": " + line);
        }
        EXPECT_EQ(check.failure(), "") << "at scale " << scale;
        std::printf("random walk at scale %.1f: %ld frames, %ld whole, %ld in part, %ld unchanged\n", scale,
                    check.frames(), check.whole(), check.partial(), check.unchanged());
    }
}

} // namespace
} // namespace reef::render
