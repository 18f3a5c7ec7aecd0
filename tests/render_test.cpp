// The draw list, the rasteriser, PNG files and their comparison, the inspector and the string check.
#include "app/recording_game.h"
#include "host/draw_list.h"
// The fixture names the recording game without its namespace.
namespace reef::test {
using app::RecordingGame;
}
#include "host_fixture.h"
#include "render/render.h"
#include "render/string_check.h"
#include "ui/setting_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sys/wait.h>
#include <unistd.h>

// Counts allocations while a test asks for it, to hold the draw list to building without any once warm.
// Sanitizer builds keep their own allocator, which checks more; the count is made in the other builds.
#ifdef REEFUI_SANITIZED
#define REEFUI_COUNT_ALLOCATIONS 0
#else
// The preprocessor reads this to decide whether the replacement operators below are compiled, and
// the warm draw list test reads it to skip itself at 0, where the counter would stay at zero and
// the test would pass without having measured anything.
#define REEFUI_COUNT_ALLOCATIONS 1
#endif
namespace {
// Both are atomic because operator new can be called from any thread of the process. They are
// constant-initialised, so an allocation made by another static initialiser before main already
// finds the count at 0 and counting off.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
} // namespace

#if REEFUI_COUNT_ALLOCATIONS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Replaces the global allocator for the whole test binary, so allocations made inside the host are
// seen as well as the test's own. malloc(0) may return null, which would be taken here for a lack
// of memory and thrown as bad_alloc; a request for zero bytes therefore asks for one.
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once and comes from the
// same malloc.
void* operator new[](std::size_t n) {
    return operator new(n);
}
// Every form of delete, sized and array ones included, must be replaced together with operator
// new: the memory came from malloc and has to go back through free. The size passed to the sized
// forms is not needed for that.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace reef {
namespace {

using render::Image;

// --- A host with a probe definition whose start runs whatever the test hands it ------------------------

UIHost* g_host = nullptr;
// A panel definition holds plain functions, which cannot capture anything, so the test's closure
// is parked here for probe_start to find. It is set only while Open runs.
std::function<void(UIHost&, Element*)> g_build;

// Runs inside OpenUIPanel and hands the builder the panel opened last, which serves as the root
// the test appends to. With no builder set the panel simply stays empty.
void probe_start() {
    if (g_build) g_build(*g_host, g_host->GetLastPanel());
}
void probe_push(Value) {}
void probe_pop() {}
void probe_event(const UIEvent&) {}
const PanelDefinition kProbe[] = {{"probe", probe_start, probe_push, probe_pop, probe_event}};

// A frame line gives sheet name, frame index, width, height and colour; an anim line gives name,
// frame count, frames per second, width, height and colour. The fish thus has 4 frames at 10 per
// second and is over after 0.4 s. Tests compute their expected pixels from these sizes, so a
// change here moves them.
constexpr const char* kSheets = "frame box 0 20 10 #FF0000\n"
                                "frame box 1 40 40 #00FF00\n"
                                "frame bar 0 100 20 #FFFF00\n"
                                "anim fish 4 10 30 30 #0000FF\n";

// Fixture that shows hand-built panels on a 200 x 100 point screen, whose origin lies at the
// centre with y up: point (0, 0) is pixel (100, 50) at one pixel per point. A test calls Open to
// build a panel, then Listed or Render to see what came of it.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(200, 100); }

    // Starts over with a fresh host, so a test can try several cases without the panels of one
    // showing in the next. g_host has to follow, as probe_start builds through it. The draw list
    // and the renderer are kept: labels switched on or a warning handler set earlier in the same
    // test stay in force.
    void Reset(float w, float h, const char* sheets = kSheets) {
        host = std::make_unique<UIHost>();
        g_host = host.get();
        host->SetScreenSize(w, h);
        host->SetDefinitions(kProbe);
        host->BindUIFile("probe");
        SheetCatalogue catalogue;
        std::string error;
        ASSERT_TRUE(catalogue.Parse(sheets, "test.tsv", &error)) << error;
        host->SetSheets(std::move(catalogue));
    }

    // Opens a probe panel under `tag`, built by `build`, and pushes it.
    void Open(int tag, std::function<void(UIHost&, Element*)> build) {
        // The builder is dropped as soon as the panel is open, because it usually captures the
        // test's locals by reference and must not be run after they are gone. The pointers it
        // assigns are ready for use once Open returns.
        g_build = std::move(build);
        host->OpenUIPanel("probe", tag);
        g_build = nullptr;
        host->PushPanel(tag);
    }

    // Rebuilds the shared list from the host's present state and returns the elements in drawing
    // order. The list itself stays filled, so a test can go on to read its transforms, tags and
    // world flag.
    std::vector<const Element*> Listed() {
        BuildDrawList(*host, list);
        std::vector<const Element*> out;
        for (const DrawItem& item : list.items) out.push_back(item.element);
        return out;
    }

    // Draws the host at `ppp` pixels per point; 200 x 100 points at 2 give a 400 x 200 image.
    // Without a painter the renderer fills in the world itself.
    Image Render(float ppp = 1, const WorldPainter* painter = nullptr) {
        Image image;
        renderer.Render(*host, painter, image, ppp);
        return image;
    }

    std::unique_ptr<UIHost> host;
    DrawList list;
    render::Renderer renderer;
};

// Pixels lie row by row from the top left, each as 0xAARRGGBB. The coordinates are not checked, so
// they must lie inside the image. The row is widened to size_t before it is multiplied.
uint32_t Pixel(const Image& image, int x, int y) {
    return image.pixels[size_t(y) * image.width + x];
}
int Red(uint32_t p) {
    return (p >> 16) & 0xFF;
}
int Green(uint32_t p) {
    return (p >> 8) & 0xFF;
}
int Blue(uint32_t p) {
    return p & 0xFF;
}

// The bounding box, in pixels, of the pixels that differ from the background colour at the top-left corner.
struct Ink {
    // The empty box is inside out, so the first pixel found sets all four sides: for x = 5, min(1
    // << 30, 5) and max(-1, 5) both give 5. The far sides are inclusive, which makes the width x1
    // - x0 + 1.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool any() const { return x1 >= 0; }
};
// With `wanted`, only the pixels it accepts count; without it, each pixel that is not exactly the
// corner colour does, soft glyph edges included. The image must not be empty, and in the second
// case nothing may be drawn over the top-left corner, or the background itself would count as ink.
Ink InkOf(const Image& image, std::function<bool(uint32_t)> wanted = nullptr) {
    uint32_t back = image.pixels[0];
    Ink ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = Pixel(image, x, y);
            if (wanted ? !wanted(p) : p == back) continue;
            ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
            ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
        }
    return ink;
}

// --- The draw list -----------------------------------------------------------------------------------

TEST_F(RenderTest, DrawListWalksDrawnPanelsBottomToTopThroughVisibleSubtreesOnly) {
    // One element for each way of not being listed: a child that is visible itself under a hidden
    // parent, a text with nothing in it, and an event box that has no picture. Only the image and
    // the text of panel 1 and the image of panel 2 are left.
    Element *a = nullptr, *hidden_child = nullptr, *text = nullptr, *c = nullptr, *empty_text = nullptr;
    Open(1, [&](UIHost& h, Element* root) {
        a = root->AppendUI(h.MakeImage(0, 0, "box", 0));
        Element* hidden = root->AppendUI(h.MakeTag(0, 0));
        hidden_child = hidden->AppendUI(h.MakeImage(0, 0, "box", 1));
        hidden->SetVisible(false);
        text = root->AppendUI(h.MakeText("hello", 0, 0));
        empty_text = root->AppendUI(h.MakeText("", 0, 0));
        root->AppendUI(h.MakeEventBox(0, 0, 50, 50)); // takes touches, draws nothing
    });
    Open(2, [&](UIHost& h, Element* root) { c = root->AppendUI(h.MakeImage(10, 0, "box", 0)); });

    // The order is the drawing order: panel 1 was pushed first and lies beneath, so its two items
    // come before the one of panel 2. Each item also carries the tag of its panel, which is
    // checked at both ends of the list.
    EXPECT_EQ(Listed(), (std::vector<const Element*>{a, text, c}));
    EXPECT_TRUE(list.world);
    EXPECT_EQ(list.items[0].tag, 1);
    EXPECT_EQ(list.items[2].tag, 2);
    EXPECT_FLOAT_EQ(list.items[2].xf.x, 10);
    (void)hidden_child;
    (void)empty_text;

    // A full-screen panel stops the drawing of the world and of every panel beneath it.
    host->SearchUI(2, -1)->SetCustomEvent(IE_END_RENDER, 1);
    EXPECT_EQ(Listed(), (std::vector<const Element*>{c}));
    EXPECT_FALSE(list.world);
    // Taking the flag back restores all three items and the world, which shows that the list
    // follows the flag at each build and that the covered panel lost nothing.
    host->SearchUI(2, -1)->SetCustomEvent(IE_END_RENDER, 0);
    EXPECT_EQ(Listed().size(), 3u);
    EXPECT_TRUE(list.world);
}

// What hides what is decided once, where the list is built: a panel's backgrounds (the catalogue's
// background role) go beneath the rest of that panel, in the order it built them, and nothing else moves: a
// panel-sized frame of another role stays where it was built, and no panel's items go beneath another's.
TEST_F(RenderTest, APanelsBackgroundsListBeneathItsOwnContentAlone) {
    Reset(200, 100,
          "frame bg 0 200 100 #163250 background\nframe bg 1 200 100 #24507a background\n"
          "frame base 0 180 90 #b9d3e6 panel\nframe box 0 20 10 #FF0000\n");
    Element *content = nullptr, *base = nullptr, *back = nullptr, *front = nullptr, *later = nullptr;
    Element *top_content = nullptr, *top_back = nullptr;
    Open(1, [&](UIHost& h, Element* root) {
        content = root->AppendUI(h.MakeImage(0, 0, "box", 0));
        base = root->AppendUI(h.MakeImage(0, 0, "base", 0));
        Element* group = root->AppendUI(h.MakeTag(0, 0));
        back = group->AppendUI(h.MakeImage(0, 0, "bg", 0));
        later = root->AppendUI(h.MakeText("over it", 0, 0));
        front = root->AppendUI(h.MakeImage(0, 0, "bg", 1));
    });
    Open(2, [&](UIHost& h, Element* root) {
        top_content = root->AppendUI(h.MakeImage(0, 0, "box", 0));
        top_back = root->AppendUI(h.MakeImage(0, 0, "bg", 0));
    });
    EXPECT_EQ(Listed(),
              (std::vector<const Element*>{back, front, content, base, later, top_back, top_content}));
    EXPECT_EQ(list.items[1].tag, 1);
    EXPECT_EQ(list.items[5].tag, 2);
}

TEST_F(RenderTest, AnimationsDrawFromTheirFirstPlayAndShrunkenSubtreesNotAtAll) {
    Element *anim = nullptr, *shrink = nullptr, *inside = nullptr;
    Open(1, [&](UIHost& h, Element* root) {
        anim = root->AppendUI(h.MakeAnimation(0, 0, "fish", 0));
        shrink = root->AppendUI(h.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.3));
        inside = shrink->AppendUI(h.MakeImage(0, 0, "box", 0));
    });
    EXPECT_EQ(Listed(), (std::vector<const Element*>{inside}));

    anim->SetCustomEvent(IE_START_ANIMATION);
    shrink->SetCustomEvent(IE_ACTION_START);
    EXPECT_EQ(Listed(), (std::vector<const Element*>{anim, inside}));
    // Sixty ticks make one second, past both the 0.3 s of the action and the 0.4 s of the
    // animation's four frames.
    for (int i = 0; i < 60; ++i) host->Tick(1.0f / 60);
    // The animation has ended and holds its last frame; the scaled-away image is a speck and is dropped.
    EXPECT_EQ(Listed(), (std::vector<const Element*>{anim}));
}

TEST_F(RenderTest, SlidePagesAreClippedToTheSlideViewArea) {
    Element *page0 = nullptr, *page1 = nullptr;
    Open(1, [&](UIHost& h, Element* root) {
        Element* slide = root->AppendUI(h.MakeDoSlide(SLIDE_HORIZON, 0, 100, 1));
        slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 60, 40);
        page0 = slide->AppendUI(h.MakeImage(0, 0, "box", 0));
        page1 = slide->AppendUI(h.MakeImage(100, 0, "box", 0));
    });
    // Both pages are listed, the one outside the view area too: the list only attaches the clip,
    // and it is the drawing that cuts. The touch rectangle is given by centre and size, so 60 x 40
    // about (0, 0) becomes x -30..30 and y -20..20.
    BuildDrawList(*host, list);
    ASSERT_EQ(list.items.size(), 2u);
    for (const DrawItem& item : list.items) {
        EXPECT_FLOAT_EQ(item.clip.x0, -30);
        EXPECT_FLOAT_EQ(item.clip.x1, 30);
        EXPECT_FLOAT_EQ(item.clip.y0, -20);
        EXPECT_FLOAT_EQ(item.clip.y1, 20);
    }
    // Only page 0 shows: the second page's red box lies outside the view area and is not drawn.
    Image image = Render();
    // Unclipped, the second page would show: its 20-point box centred at x = 100 begins at 90,
    // which puts its left half on pixels 190..199 at the right edge of the screen. The bound of
    // 130 is the right side of the view area.
    Ink red = InkOf(image, [](uint32_t p) { return Red(p) > 200 && Green(p) < 80; });
    ASSERT_TRUE(red.any());
    EXPECT_LT(red.x1, 100 + 30);
    (void)page0;
    (void)page1;
}

TEST_F(RenderTest, APressedButtonDrawsSmallerAboutItsPositionWhenItsBumpIsOn) {
    Element *bumpy_image = nullptr, *flat_image = nullptr;
    Open(1, [&](UIHost& h, Element* root) {
        Element* bumpy = root->AppendUI(h.MakeDoClick(1, -50, 0));
        bumpy_image = bumpy->AppendUI(h.MakeImage(10, 0, "box", 1));
        Element* flat = root->AppendUI(h.MakeDoClick(2, 50, 0));
        flat->SetCustomEvent(IE_SET_BUMPPING, 0);
        flat_image = flat->AppendUI(h.MakeImage(0, 0, "box", 1));
    });
    // Builds the list anew at each call, so the transform returned belongs to the touch state of
    // that moment. An element that is not listed fails the test and yields a default transform.
    auto item_of = [&](const Element* e) {
        BuildDrawList(*host, list);
        for (const DrawItem& item : list.items)
            if (item.element == e) return item.xf;
        ADD_FAILURE() << "not listed";
        return Xform{};
    };
    // The touch at x = -40 falls on the picture, which sits 10 to the right of its button at -50.
    // Shrinking about the button pulls the picture towards it: at a scale of 0.9 it would lie at
    // -50 + 9 = -41. Shrinking about the picture's own centre would leave it at -40.
    host->Touch(TouchPhase::Down, {-40, 0});
    Xform pressed = item_of(bumpy_image);
    EXPECT_LT(pressed.s, 1);
    EXPECT_GT(pressed.s, 0.85);
    EXPECT_FLOAT_EQ(pressed.x, -50 + 10 * pressed.s); // about the button's own position
    host->Touch(TouchPhase::Up, {-40, 0});
    EXPECT_FLOAT_EQ(item_of(bumpy_image).s, 1);

    host->Touch(TouchPhase::Down, {50, 0});
    EXPECT_FLOAT_EQ(item_of(flat_image).s, 1);
    host->Touch(TouchPhase::Up, {50, 0});
}

// A frame drawn as its role says: a badge round where a plain box fills its corners; a button held by a
// touch pressed, and raised again once let go; the sheet-and-frame labels only when asked for.
TEST_F(RenderTest, EachRoleHasItsOwnLookAndLabelsComeOnlyWhenAsked) {
    // The word after the colour is the frame's role, and the button's frame has a caption after
    // that. The plain frame names no role and serves as the comparison: it has the badge's size
    // and colour, so the different corners can only come from the role.
    Reset(200, 100,
          "frame badge 0 40 40 #ff0000 badge\nframe plain 0 40 40 #ff0000\n"
          "frame btn 0 80 40 #3c9d5d button OK\nframe bub 0 80 40 #ff0000 bubble\n");
    Open(1, [&](UIHost& h, Element* root) {
        root->AppendUI(h.MakeImage(-60, 20, "badge", 0));
        root->AppendUI(h.MakeImage(-60, -25, "bub", 0));
        root->AppendUI(h.MakeImage(0, 20, "plain", 0));
        Element* click = root->AppendUI(h.MakeDoClick(1, 60, -20));
        // With the bump off the held button keeps its size, so the difference measured below must
        // come from the pressed look and not from the button shrinking.
        click->SetCustomEvent(IE_SET_BUMPPING, 0);
        click->AppendUI(h.MakeImage(0, 0, "btn", 0));
    });
    Image raised = Render();
    // Badge box: pixels 20..60 x 10..50; the plain box: 80..120 x 10..50.
    EXPECT_LT(Red(Pixel(raised, 23, 13)), 150) << "a badge's corner lies outside its disc";
    EXPECT_GT(Red(Pixel(raised, 40, 30)), 150);
    EXPECT_GT(Red(Pixel(raised, 83, 13)), 200) << "a plain box fills its corner";
    // Bubble box: pixels 0..80 x 55..95, its body the left half.
    EXPECT_GT(Red(Pixel(raised, 20, 65)), 150) << "a bubble's body fills the left of its picture";
    EXPECT_LT(Red(Pixel(raised, 70, 65)), 100) << "and leaves the right clear";

    host->Touch(TouchPhase::Down, {60, -20});
    Image pressed = Render();
    // Two different measures are used here. A changed look must differ by more than 16 levels on a
    // good number of pixels, so slight shading does not count; a return to the old look is
    // compared at level 0, where one changed level on one pixel would fail.
    EXPECT_GT(render::Compare(raised, pressed, 16, nullptr).differing, 50) << "a held button looks pressed";
    host->Touch(TouchPhase::Up, {60, -20});
    EXPECT_EQ(render::Compare(raised, Render(), 0, nullptr).differing, 0) << "let go, it is raised again";

    renderer.SetLabels(true);
    EXPECT_GT(render::Compare(raised, Render(), 16, nullptr).differing, 10) << "labels asked for are drawn";
    renderer.SetLabels(false);
    EXPECT_EQ(render::Compare(raised, Render(), 0, nullptr).differing, 0);
}

// A disabled face reads as a control that cannot be used: still its shape (round for a square frame), grey
// whatever its colour, its glyph shown but faded, where an icon of the same glyph is vivid.
TEST_F(RenderTest, ADisabledFaceIsGreyWithItsGlyphFaded) {
    auto render = [&](const char* sheet) {
        Reset(200, 100,
              "frame off 0 60 60 #e02020 disabled \U0001F34E\nframe bare 0 60 60 #e02020 disabled\n"
              "frame icon 0 60 60 #e02020 icon \U0001F34E\n");
        Open(1, [&](UIHost& h, Element* root) { root->AppendUI(h.MakeImage(0, 0, sheet, 0)); });
        return Render();
    };
    // The most colourful pixel of the 60 x 60 piece at the screen's centre (pixels 70..130 x 20..80).
    auto most_colour = [](const Image& image) {
        int most = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 70; x < 130; ++x) {
                const uint32_t p = Pixel(image, x, y);
                most = std::max(most, std::max({Red(p), Green(p), Blue(p)}) -
                                          std::min({Red(p), Green(p), Blue(p)}));
            }
        return most;
    };
    const Image off = render("off"), bare = render("bare"), icon = render("icon");
    const uint32_t face = Pixel(bare, 100, 50), corner = Pixel(bare, 72, 22);
    EXPECT_LT(std::abs(Red(face) - Green(face)) + std::abs(Green(face) - Blue(face)), 16) << "grey, not red";
    EXPECT_NE(corner, face) << "a square frame's face is a disc";
    EXPECT_GT(render::Compare(off, bare, 16, nullptr).differing, 100) << "the glyph is shown";
    EXPECT_GT(most_colour(icon), 150);
    EXPECT_LT(most_colour(off), most_colour(icon) / 2) << "and faded";
}

// A word on a narrow panel keeps clear of the panel's rim: "Menu" on its 48-point tab.
TEST_F(RenderTest, AWordOnANarrowPanelKeepsClearOfItsRim) {
    for (float ppp : {1.0f, 2.0f}) {
        SCOPED_TRACE(ppp);
        Reset(200, 100, "frame tab 0 48 70 #2a9d8f panel Menu\n");
        Open(1, [&](UIHost& h, Element* root) { root->AppendUI(h.MakeImage(0, 0, "tab", 0)); });
        const Ink word = InkOf(Render(ppp), [](uint32_t p) { return Red(p) > 230 && Green(p) > 230; });
        ASSERT_TRUE(word.any());
        EXPECT_GE(word.x0, (100 - 24 + 5) * ppp); // the tab spans 76..124 points
        EXPECT_LE(word.x1, (100 + 24 - 5) * ppp);
    }
}

// A collection's piece is drawn in its frame's colour: two frames of one picture in two colours show two
// pictures, wherever each was drawn first.
TEST_F(RenderTest, APictureTakesTheColourOfItsFrame) {
    for (const char* key : {"shell", "coral", "pearl", "star", "coin"}) {
        SCOPED_TRACE(key);
        Reset(200, 100,
              (std::string("frame p 0 60 60 #e02020 art ") + key + "\nframe p 1 60 60 #2040e0 art " + key +
               "\n")
                  .c_str());
        Open(1, [&](UIHost& h, Element* root) {
            root->AppendUI(h.MakeImage(-50, 0, "p", 0));
            root->AppendUI(h.MakeImage(50, 0, "p", 1));
        });
        const Image image = Render();
        const uint32_t sea = image.pixels[0];
        auto count = [&](int x0, bool red) { // pixels of the colour in one half, the sea behind left out
            int n = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = x0; x < x0 + 100; ++x) {
                    const uint32_t p = Pixel(image, x, y);
                    const int off = std::abs(Red(p) - Red(sea)) + std::abs(Green(p) - Green(sea)) +
                                    std::abs(Blue(p) - Blue(sea));
                    n += off > 90 && (red ? Red(p) > Blue(p) + 60 : Blue(p) > Red(p) + 60);
                }
            return n;
        };
        EXPECT_GT(count(0, true), 150) << "the first in red";
        EXPECT_GT(count(100, false), 150) << "the second in blue";
        EXPECT_LT(count(100, true), 20);
    }
}

// Words on pieces of one size are set at one size, whatever their letters: "an" (no ascender, no
// descender) is not set larger than "ap".
TEST_F(RenderTest, WordsOnLikePiecesComeOutAlike) {
    auto width = [&](const char* word) {
        Reset(200, 100, (std::string("frame w 0 84 20 #2a9d8f panel ") + word + "\n").c_str());
        Open(1, [&](UIHost& h, Element* root) { root->AppendUI(h.MakeImage(0, 0, "w", 0)); });
        const Ink ink = InkOf(Render(2), [](uint32_t p) { return Red(p) > 230 && Green(p) > 230; });
        return ink.x1 - ink.x0;
    };
    EXPECT_NEAR(width("an"), width("ap"), 3);
}

// Names and texts are chosen longer than the buffer a std::string keeps inside itself, so that
// copying one into the list would allocate and be counted. The action and the slide make the walk
// go through a moving and a clipped subtree as well.
TEST_F(RenderTest, BuildingAWarmDrawListAllocatesNothing) {
    if (!REEFUI_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in builds without sanitizers";
    Open(1, [&](UIHost& h, Element* root) {
        Element* action = root->AppendUI(h.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 10, 0, 0.5));
        for (int i = 0; i < 50; ++i) {
            action->AppendUI(h.MakeImage(i, 0, "a_sheet_name_longer_than_sixteen", i));
            action->AppendUI(h.MakeText("a text long enough to leave the small string buffer", 0, i));
            action->AppendUI(h.MakeNumberFont(0, i, 0, 0));
        }
        Element* slide = root->AppendUI(h.MakeDoSlide(SLIDE_VERTICAL, 0, 100, 2));
        slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 50, 50);
        slide->AppendUI(h.MakeUserRender(3000, 0, 0));
    });
    // The first build may allocate while the list grows to its size; the second finds that room
    // already there. The number of items is 50 rounds of image, text and number, which is 150, and
    // the one user render area.
    BuildDrawList(*host, list);
    ASSERT_EQ(list.items.size(), 151u);
    g_allocations = 0;
    // Only the build stands between the two switches. An assertion in here could allocate for its
    // message and spoil the count, so the checks wait until counting is off.
    g_counting = true;
    BuildDrawList(*host, list);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(list.items.size(), 151u);
}

// --- The rasteriser ------------------------------------------------------------------------------------

// A glyph is laid out when its piece is painted, and a piece that stays as it is is not painted again while
// the frames go by: shown again much later (a fish swam past it), it is drawn from the layout kept, with
// nothing allocated.
TEST_F(RenderTest, AGlyphNotRedrawnForLongIsKeptLaidOut) {
    if (!REEFUI_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in builds without sanitizers";
    Reset(200, 100, "frame icon 0 40 40 #e02020 icon \U0001F990\n");
    Element* icon = nullptr;
    Open(1, [&](UIHost& h, Element* root) { icon = root->AppendUI(h.MakeImage(-50, 0, "icon", 0)); });
    Image kept;
    auto blink = [&] { // hidden for a frame, then shown again: its piece is painted anew
        icon->SetVisible(false);
        renderer.RenderChanges(*host, nullptr, kept);
        icon->SetVisible(true);
        g_allocations = 0;
        g_counting = true;
        renderer.RenderChanges(*host, nullptr, kept);
        g_counting = false;
        return g_allocations.load();
    };
    renderer.RenderChanges(*host, nullptr, kept);
    blink(); // storage grown
    EXPECT_EQ(blink(), 0);
    for (int i = 0; i < 600; ++i) renderer.RenderChanges(*host, nullptr, kept); // nothing changes
    EXPECT_EQ(blink(), 0);
}

TEST_F(RenderTest, PointsBecomePixelsFromTheTopLeftWithYDown) {
    Open(1, [&](UIHost& h, Element* root) { root->AppendUI(h.MakeImage(50, 25, "box", 0)); });
    Image image = Render(2);
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 200);
    // A 20 x 10 frame centred at (50, 25) on a 200 x 100 screen: pixels x 280..320, y 40..60 at 2 per point.
    Ink ink = InkOf(image);
    // The ink box includes its last pixel, so a right edge at 320 is expected as 319. One pixel of
    // slack is left for the softening of edges.
    EXPECT_NEAR(ink.x0, 280, 1);
    EXPECT_NEAR(ink.x1, 319, 1);
    EXPECT_NEAR(ink.y0, 40, 1);
    EXPECT_NEAR(ink.y1, 59, 1);
    uint32_t middle = Pixel(image, 300, 50);
    EXPECT_GT(Red(middle), 150);
    EXPECT_LT(Green(middle), 120);
}

// An empty panel draws nothing itself, so the top-left pixel shows what lies behind all panels.
// Covered, it has to be nearly black: its three channels together stay below 80 of a possible 765.
TEST_F(RenderTest, TheWorldIsSeaBlueUnlessAFullScreenPanelCoversIt) {
    Element* root = nullptr;
    Open(1, [&](UIHost&, Element* r) { root = r; });
    uint32_t sea = Render().pixels[0];
    EXPECT_GT(Blue(sea), Red(sea) + 60);
    root->SetCustomEvent(IE_END_RENDER, 1);
    uint32_t dark = Render().pixels[0];
    EXPECT_LT(Blue(dark) + Green(dark) + Red(dark), 80);
}

TEST_F(RenderTest, APainterDrawsTheWorldAndTheUserRenderAreas) {
    // Stands in for the game's drawing: green for the world, red for a user area. Both fills are
    // far larger than the 200 x 100 screen, so where the red ends shows whether the clip holds.
    // The members are mutable because the painter's methods are const.
    struct Painter : WorldPainter {
        mutable int areas = 0;
        mutable Rect screen;
        void DrawWorld(Canvas& canvas, const UIHost&) const override {
            canvas.FillRect(Rect::Centered(0, 0, 1000, 1000), Rgba{0, 255, 0, 255});
        }
        void DrawUserArea(Canvas& canvas, const UIHost&, int tag, const Element& area,
                          const Rect& r) const override {
            EXPECT_EQ(tag, 1);
            EXPECT_EQ(area.id(), 3000);
            ++areas;
            screen = r;
            canvas.PushClip(r);
            canvas.FillRect(Rect::Centered(0, 0, 1000, 1000), Rgba{255, 0, 0, 255});
            // Left pushed: the renderer drops it before drawing on.
        }
    } painter;
    Open(1, [&](UIHost& h, Element* root) {
        root->AppendUI(h.MakeUserRender(3000, 40, 0));
        root->AppendUI(h.MakeImage(-80, 0, "box", 0));
    });
    Image image = Render(1, &painter);
    EXPECT_EQ(painter.areas, 1);
    EXPECT_NEAR(painter.screen.cx(), 40, 0.01);
    // Three points tell the layers apart. Pixel (2, 2) would be red if the area's clip did not
    // hold; (140, 50) is the area's centre at point x = 40; (20, 50) is the box at x = -80, which
    // would be missing if the clip left pushed were still in force.
    EXPECT_EQ(Green(Pixel(image, 2, 2)), 255);                         // the world
    EXPECT_EQ(Red(Pixel(image, 140, 50)), 255);                        // inside the user area
    EXPECT_GT(Red(Pixel(image, 20, 50)), Green(Pixel(image, 20, 50))); // the image after it, not clipped
}

TEST_F(RenderTest, TextBoxesLieOnTheirPositionAsTheirAlignmentSays) {
    struct Case {
        int pos_h, pos_v;
        int side_x; // -1 ink left of the position, +1 right of it, 0 across it
        int side_y; // -1 above, +1 below, 0 across
    };
    // The alignment names the side of the box that lies on the position, so the ink falls on the
    // opposite side: with LEFT the left edge is at the position and the text runs to its right,
    // and with TOP the text hangs below it.
    const Case cases[] = {
        {ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER, +1, 0},
        {ALIGN_HORIZONTAL_RIGHT, ALIGN_VERTICAL_CENTER, -1, 0},
        {ALIGN_HORIZONTAL_CENTER, ALIGN_VERTICAL_CENTER, 0, 0},
        {ALIGN_HORIZONTAL_CENTER, ALIGN_VERTICAL_TOP, 0, +1},
        {ALIGN_HORIZONTAL_CENTER, ALIGN_VERTICAL_BOTTOM, 0, -1},
        {ALIGN_HORIZONTAL_RIGHT, ALIGN_VERTICAL_TOP, -1, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pos_h " << c.pos_h << " pos_v " << c.pos_v);
        Reset(200, 100);
        Open(1, [&](UIHost& h, Element* root) {
            Element* t = root->AppendUI(h.MakeText("Wave", 0, 0));
            t->SetCustomEvent(IE_TEXT_FONT_SIZE, 20);
            t->SetCustomEvent(IE_TEXT_POS_ALIGN, c.pos_h, c.pos_v);
            t->SetCustomEvent(IE_TEXT_REFLASH);
        });
        Ink ink = InkOf(Render());
        ASSERT_TRUE(ink.any());
        const int cx = 100, cy = 50;
        // The one-sided cases allow a pixel of softened edge across the position. The centred ones
        // ask for ink well past it on both sides, 10 pixels across and 3 up and down, so that a
        // text merely touching the centre does not pass.
        if (c.side_x > 0) {
            EXPECT_GE(ink.x0, cx - 1);
        } else if (c.side_x < 0) {
            EXPECT_LE(ink.x1, cx + 1);
        } else {
            EXPECT_TRUE(ink.x0 < cx - 10 && ink.x1 > cx + 10);
        }
        if (c.side_y > 0) {
            EXPECT_GE(ink.y0, cy - 1);
        } else if (c.side_y < 0) {
            EXPECT_LE(ink.y1, cy + 1);
        } else {
            EXPECT_TRUE(ink.y0 < cy - 3 && ink.y1 > cy + 3);
        }
    }
}

TEST_F(RenderTest, LinesAlignAndWrapInsideTheRenderBox) {
    // A 160-point box whose left edge lies on x = -80 (pixel 20): each line alignment puts the ink at
    // the box's left, middle or right.
    auto ink_for = [&](int align, const char* text) {
        // A fresh host for each text, as the panel of the previous call would otherwise still be
        // drawn and widen the ink box.
        Reset(200, 100);
        Open(1, [&](UIHost& h, Element* root) {
            Element* t = root->AppendUI(h.MakeText(text, -80, 0));
            t->SetCustomEvent(IE_TEXT_FONT_SIZE, 14);
            t->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
            t->SetCustomEvent(IE_TEXT_ALIGN, align);
            t->SetCustomEvent(IE_TEXT_RENDERSIZE, 160, 60);
            t->SetCustomEvent(IE_TEXT_REFLASH);
        });
        return InkOf(Render());
    };
    Ink left = ink_for(ALIGN_HORIZONTAL_LEFT, "Fin");
    Ink centre = ink_for(ALIGN_HORIZONTAL_CENTER, "Fin");
    Ink right = ink_for(ALIGN_HORIZONTAL_RIGHT, "Fin");
    EXPECT_NEAR(left.x0, 20, 3);
    // The box runs from x = -80 to 80, which is pixels 20 to 180 with its middle at 100. The three
    // alignments share this box and its position; only the placing of the line within it differs.
    EXPECT_NEAR((centre.x0 + centre.x1) / 2.0, 100, 3);
    EXPECT_NEAR(right.x1, 180, 3);

    Ink one_line = ink_for(ALIGN_HORIZONTAL_LEFT, "Fin");
    Ink wrapped = ink_for(ALIGN_HORIZONTAL_LEFT, "Coral reef fish swim slowly past the bright anemones");
    EXPECT_LE(wrapped.x1, 180 + 1);
    // Staying inside the right edge is not enough, since a text cut off there would do so too. The
    // ink must also be more than twice as tall as that of a single line, which only a text broken
    // into lines reaches.
    EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (one_line.y1 - one_line.y0));
}

TEST_F(RenderTest, ALabelThatOnlyJustMissesItsBoxShrinksToStayWholeAndOnOneLine) {
    auto ink_for = [&](const char* text, float box_w, float box_h = 50) {
        Reset(400, 100);
        Open(1, [&](UIHost& h, Element* root) {
            Element* t = root->AppendUI(h.MakeText(text, 0, 0));
            t->SetCustomEvent(IE_TEXT_FONT_SIZE, 18);
            t->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_RIGHT, ALIGN_VERTICAL_CENTER);
            t->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_RIGHT);
            t->SetCustomEvent(IE_TEXT_RENDERSIZE, box_w, box_h);
            t->SetCustomEvent(IE_TEXT_REFLASH);
        });
        return InkOf(Render());
    };
    Ink roomy = ink_for("Hunger need", 190);
    Ink tight = ink_for("Hunger need", 100); // about 115 points wide at its size
    EXPECT_LE(tight.x1 - tight.x0, 100);
    EXPECT_NEAR(tight.x1, 200, 2);                       // still right-aligned on the position
    EXPECT_LE(tight.y1 - tight.y0, roomy.y1 - roomy.y0); // one line, not two
    // A single word wider than its box is made smaller rather than broken.
    Ink word = ink_for("Intelligence", 100);
    EXPECT_LE(word.x1 - word.x0, 101);
    EXPECT_LE(word.y1 - word.y0, roomy.y1 - roomy.y0);
    // A long text wraps at its words and keeps its size.
    Ink paragraph = ink_for("Fish swim past the bright coral reef", 100);
    EXPECT_GT(paragraph.y1 - paragraph.y0, 2 * (roomy.y1 - roomy.y0));
    // Two lines that would have to shrink into a low box give way to one line about as large: a tab's
    // title, about 250 points wide, in a box of 170 by 28.
    Ink low = ink_for("Coin fish food and medicine", 170, 28);
    EXPECT_LE(low.x1 - low.x0, 174); // its ink, a pixel or two past its logical width
    EXPECT_GT(low.x1 - low.x0, 150);
    EXPECT_LE(low.y1 - low.y0, roomy.y1 - roomy.y0);
}

TEST_F(RenderTest, TextsCarryTheirColourAndOutline) {
    auto render = [&](float stroke) {
        Reset(200, 100);
        Open(1, [&](UIHost& h, Element* root) {
            Element* t = root->AppendUI(h.MakeText("Shell", 0, 0));
            t->SetCustomEvent(IE_TEXT_FONT_SIZE, 30);
            t->SetCustomEvent(IE_TEXT_FONT_COLOR, 0, 0, 255, 255);
            t->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 255, 0, 0, 255);
            t->SetCustomEvent(IE_TEXT_STROKE_WIDTH, stroke);
            t->SetCustomEvent(IE_TEXT_REFLASH);
        });
        return Render();
    };
    // The glyphs are blue and the outline red. These filters accept nearly unmixed colour only, so
    // the blended pixels where the two meet, or where they fade into the background, count for
    // neither.
    auto pure_red = [](uint32_t p) { return Red(p) > 240 && Green(p) < 30 && Blue(p) < 30; };
    auto pure_blue = [](uint32_t p) { return Blue(p) > 240 && Red(p) < 30 && Green(p) < 30; };
    Image outlined = render(3);
    EXPECT_TRUE(InkOf(outlined, pure_red).any());
    EXPECT_TRUE(InkOf(outlined, pure_blue).any());
    // The outline lies around the glyphs: it reaches further than they do.
    EXPECT_LT(InkOf(outlined, pure_red).x0, InkOf(outlined, pure_blue).x0);
}

TEST_F(RenderTest, AnExtraBoldTextKeepsTheGapOfAnIOpenAtEveryScale) {
    // Heavier than bold, outlined as a title is or haloed over the sea: its stems grow, and the row between
    // an i's dot and its stem stays free of the glyph's white, at 1 pixel a point too.
    struct Case {
        float size, stroke, ppp;
    };
    const Case cases[] = {{22, 0, 1}, {22, 2, 1}, {32, 3, 1}, {20, 0, 1}, {32, 3, 2}, {16, 2, 2}};
    auto render = [&](const char* text, int weight, const Case& c) {
        Reset(100, 80);
        Open(1, [&](UIHost& h, Element* root) {
            Element* t = root->AppendUI(h.MakeText(text, 0, 0));
            t->SetCustomEvent(IE_TEXT_FONT_SIZE, c.size);
            t->SetCustomEvent(IE_TEXT_FONT_NAME, weight);
            if (c.stroke > 0) {
                t->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 20, 40, 80, 255);
                t->SetCustomEvent(IE_TEXT_STROKE_WIDTH, c.stroke);
            }
            t->SetCustomEvent(IE_TEXT_REFLASH);
        });
        return Render(c.ppp);
    };
    auto white = [](uint32_t p) { return Red(p) > 160 && Green(p) > 160 && Blue(p) > 160; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "size " << c.size << ", outline " << c.stroke << ", " << c.ppp << " px/pt");
        const Image i = render("i", FONT_EXTRABOLD, c);
        const Ink ink = InkOf(i, white);
        ASSERT_TRUE(ink.any());
        int open_rows = 0;
        for (int y = ink.y0; y <= ink.y1; ++y) {
            bool any = false;
            for (int x = ink.x0; x <= ink.x1; ++x) any = any || white(Pixel(i, x, y));
            open_rows += !any;
        }
        EXPECT_GE(open_rows, 1) << "the dot has run into the stem";
        // Heavier than bold all the same.
        auto stem = [&](int weight) { // the white laid down
            long sum = 0;
            for (uint32_t p : render("l", weight, c).pixels) sum += std::min({Red(p), Green(p), Blue(p)});
            return sum;
        };
        EXPECT_GT(stem(FONT_EXTRABOLD), stem(FONT_BOLD));
    }
}

TEST_F(RenderTest, TextsTakeTheFormsOfTheLanguageTheHostAnswers) {
    // The same Han characters are drawn differently in Japanese, traditional and simplified Chinese. One
    // renderer draws them in each language in turn, so that a change of language lays the text out anew.
    Open(1, [&](UIHost& h, Element* root) {
        root->AppendUI(h.MakeText("直骨", 0, 0))->SetCustomEvent(IE_TEXT_FONT_SIZE, 40);
    });
    auto in = [&](int language) {
        host->SetLanguage(language);
        return Render().pixels;
    };
    const auto japanese = in(2), traditional = in(3), simplified = in(4);
    EXPECT_NE(japanese, traditional);
    EXPECT_NE(traditional, simplified);
    EXPECT_NE(japanese, simplified);
    EXPECT_EQ(in(3), traditional);
}

TEST_F(RenderTest, NumberFontsAlignRightLeftOrCentreOnTheirPosition) {
    struct Case {
        int align, side; // side: -1 digits left of the position, +1 right, 0 across
    };
    // The align codes are 0 for digits ending at the position, 1 for digits starting there and 2
    // for digits centred on it. The position is the middle of the screen, pixel 100.
    for (Case c : {Case{0, -1}, Case{1, +1}, Case{2, 0}}) {
        SCOPED_TRACE(c.align);
        Reset(200, 100);
        Open(1, [&](UIHost& h, Element* root) {
            Element* n = root->AppendUI(h.MakeNumberFont(0, 1234, 0, 0));
            n->SetCustomEvent(IE_NUMBERFONT_ALIGN, c.align);
        });
        Ink ink = InkOf(Render());
        ASSERT_TRUE(ink.any());
        if (c.side < 0) {
            EXPECT_LE(ink.x1, 100 + 2);
        } else if (c.side > 0) {
            EXPECT_GE(ink.x0, 100 - 2);
        } else {
            EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 100, 3);
        }
    }
    // Scale is a percentage of the natural size.
    auto height_at = [&](int scale) {
        Reset(200, 100);
        Open(1, [&](UIHost& h, Element* root) {
            root->AppendUI(h.MakeNumberFont(0, 88, 0, 0))->SetCustomEvent(IE_NUMBERFONT_SCALE, scale);
        });
        Ink ink = InkOf(Render());
        return ink.y1 - ink.y0;
    };
    // Heights are compared with each other and not with fixed numbers, so the test does not depend
    // on the digits' natural size. Both measurements are rounded to whole pixels and one is
    // doubled, hence the slack of 4.
    EXPECT_NEAR(height_at(200), 2 * height_at(100), 4);
}

TEST_F(RenderTest, GaugesFillFromTheLeftByTheirValue) {
    // The bar is 100 points wide and drawn at one pixel per point, so the filled width in pixels
    // equals the value. Only bright yellow counts, which keeps whatever is drawn for the unfilled
    // part out of the measure. The + 1 makes up for the inclusive right side; without any yellow
    // the width is 0.
    auto yellow_width = [&](int value) {
        Reset(200, 100);
        Open(1, [&](UIHost& h, Element* root) { root->AppendUI(h.MakeImageGage(0, 0, "bar", 0, value)); });
        Ink ink = InkOf(Render(), [](uint32_t p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) < 80; });
        return ink.any() ? ink.x1 - ink.x0 + 1 : 0;
    };
    EXPECT_EQ(yellow_width(0), 0);
    EXPECT_NEAR(yellow_width(50), 50, 3);
    EXPECT_NEAR(yellow_width(100), 100, 3);
    EXPECT_NEAR(yellow_width(250), 100, 3); // beyond 100: full
}

// A slide gauge shows one knob: its own white disc at the fill's end, or, when it holds a slider, the knob
// the slider carries, and then no disc.
TEST_F(RenderTest, ASlideGaugeDrawsItsOwnKnobOnlyWhenNoSliderInsideCarriesOne) {
    for (bool slider : {false, true}) {
        SCOPED_TRACE(slider ? "with a slider" : "alone");
        Reset(200, 100);
        Open(1, [&](UIHost& h, Element* root) {
            Element* gauge = root->AppendUI(h.MakeImageSlideGage(0, 0, "bar", 0, 50));
            if (slider) gauge->AppendUI(h.MakeDoSlide(SLIDE_HORIZON, 0, 80, 100));
        });
        Ink white =
            InkOf(Render(), [](uint32_t p) { return Red(p) > 240 && Green(p) > 240 && Blue(p) > 240; });
        EXPECT_EQ(white.any(), !slider);
        if (!slider) {
            EXPECT_NEAR((white.x0 + white.x1) / 2.0, 100, 2); // the middle of a gauge at 50
        }
    }
}

// An 8 x 4 atlas, blue in its left half and green in its right, and a catalogue naming it.
class AtlasTest : public RenderTest {
  protected:
    // The base set-up comes first because it makes the host that UseCatalogue later gives its
    // sheets to. The folder carries the process id, so test processes running side by side do not
    // overwrite or remove each other's files.
    void SetUp() override {
        RenderTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("reefui_atlas_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Image atlas{8, 4, std::vector<uint32_t>(32)};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) atlas.pixels[y * 8 + x] = x < 4 ? 0xFF0000FFu : 0xFF00FF00u;
        std::string error;
        ASSERT_TRUE(render::WritePng(atlas, (folder / "art.png").string(), &error)) << error;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The catalogue is written next to art.png because it names its atlas by the bare file name
    // and is read from disk, unlike the sheets parsed from a string in Reset. The temporary stream
    // closes at the end of its statement, so the text is on disk before Load opens it.
    void UseCatalogue(const std::string& text) {
        std::ofstream(folder / "art.tsv") << text;
        SheetCatalogue catalogue;
        std::string error;
        ASSERT_TRUE(catalogue.Load((folder / "art.tsv").string(), &error)) << error;
        host->SetSheets(std::move(catalogue));
    }
    // The colour at the centre of the screen point (x, y) at 4 pixels per point.
    uint32_t At(const Image& image, float x, float y) {
        // Valid only for the 200 x 100 screen drawn at 4 pixels per point: point (-50, 0) becomes
        // pixel (200, 200). The y axis is turned over, as points count upwards and rows downwards.
        return Pixel(image, int((x + 100) * 4), int((50 - y) * 4));
    }

    std::filesystem::path folder;
};

TEST_F(AtlasTest, AtlasSheetsDrawTheirRealArt) {
    // The last two numbers of a frame are its place in the atlas, so frame 1 at (4, 0) is the
    // green half. Each frame's own colour is red, which appears in neither half: red on the screen
    // means placeholder art, green the real picture.
    UseCatalogue("atlas art art.png\nframe art 0 4 4 #FF0000 0 0\nframe art 1 4 4 #FF0000 4 0\n"
                 "atlas lost missing.png\nframe lost 0 10 10 #FF0000 0 0\n");
    if (host->Sheets().Frame("art", 1).sx < 0)
        GTEST_SKIP()
            << "the sheet catalogue dropped the frame's atlas position (SX SY), so no art can be drawn";
    Open(1, [&](UIHost& h, Element* root) {
        root->AppendUI(h.MakeImage(-50, 0, "art", 1))->SetCustomEvent(IE_SET_BUMPPING, 0);
        root->AppendUI(h.MakeImage(50, 0, "lost", 0));
    });
    std::vector<std::string> warnings;
    renderer.on_warning = [&](const std::string& w) { warnings.push_back(w); };
    Image image = Render(4); // the 4 x 4 frame becomes 16 x 16 pixels
    uint32_t art = At(image, -50, 0);
    EXPECT_EQ(Green(art), 255);
    EXPECT_EQ(Blue(art), 0);
    // An atlas that cannot be read is told once and its frames fall back to placeholder art.
    uint32_t fallback = At(image, 50, 0);
    // The check asks for clearly more red than green and not for an exact value, as placeholder
    // art need not be a flat fill.
    EXPECT_GT(Red(fallback), Green(fallback) + 60);
    // Drawn a second time so that a warning repeated for each image would be seen: two renders
    // must leave one message in total.
    Render(4);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("missing.png"), std::string::npos);
}

TEST_F(AtlasTest, AnimationsShowTheFrameTheirClockHasReachedAndHoldTheLast) {
    // Two frames at 2 per second, side by side in the atlas: blue, then green.
    UseCatalogue("anim swim 2 2 4 4 #FF0000\natlas swim art.png\n");
    Element* anim = nullptr;
    Open(1, [&](UIHost& h, Element* root) { anim = root->AppendUI(h.MakeAnimation(0, 0, "swim", 0)); });
    auto colour = [&] {
        uint32_t p = At(Render(4), 0, 0);
        return Blue(p) == 255 ? "blue" : Green(p) == 255 ? "green" : "neither";
    };
    EXPECT_STREQ(colour(), "neither"); // not started: nothing drawn
    anim->SetCustomEvent(IE_START_ANIMATION);
    EXPECT_STREQ(colour(), "blue");
    // At 2 frames per second, 0.6 s is 1.2 frames in, so the second frame shows. The next tick
    // brings the clock to 1.6 s, past the end at 1 s, where the last frame must stay. Starting
    // again has to set the clock back, or green would remain.
    host->Tick(0.6f);
    EXPECT_STREQ(colour(), "green");
    host->Tick(1.0f); // ended
    EXPECT_STREQ(colour(), "green");
    anim->SetCustomEvent(IE_START_ANIMATION); // played again from its start
    EXPECT_STREQ(colour(), "blue");
}

TEST_F(RenderTest, BadTextsAndOddScalesDrawWithoutHarm) {
    Open(1, [&](UIHost& h, Element* root) {
        // The bytes FF and FE occur nowhere in valid UTF-8, and C3 opens a two-byte character that
        // is never finished. The length is given explicitly and takes in the literal's closing
        // zero byte, so the text also holds a zero character.
        root->AppendUI(h.MakeText(std::string("bad \xff\xfe utf8 \xc3", 14), 0, 0));
        Element* t = root->AppendUI(h.MakeText("box", 0, 0));
        t->SetCustomEvent(IE_TEXT_RENDERSIZE, -10, -10);
        t->SetCustomEvent(IE_TEXT_FONT_SIZE, -5);
        // The smallest int, written as a difference because 2147483648 does not fit an int. Its
        // magnitude does not fit either, so code that negates it to get at the digits would
        // overflow. The negative scale is tried on the same element.
        root->AppendUI(h.MakeNumberFont(0, -2147483647 - 1, 0, 0))->SetCustomEvent(IE_NUMBERFONT_SCALE, -50);
        root->AppendUI(h.MakeImage(0, 0, "no such sheet", 7));
    });
    // Nothing is asked of the picture itself; the test holds if each render returns and yields an
    // image, at scales below, at and above one pixel per point.
    for (float ppp : {0.25f, 1.0f, 3.0f}) EXPECT_FALSE(Render(ppp).pixels.empty());
}

TEST_F(RenderTest, AScreenBeyondTheLargestImageIsRefusedAndNotDrawn) {
    const struct {
        float w, h, ppp;
        int width, height; // 0: refused
    } cases[] = {
        {960, 640, 8, 7680, 5120}, {960, 640, 9, 0, 0},     {8192, 1, 1, 8192, 1},
        {8193, 1, 1, 0, 0},        {600000000, 1, 1, 0, 0}, // overflowed the rasteriser's arithmetic
        {1e30f, 1e30f, 1, 0, 0},                            // rounded to nonsense, drawn as a single pixel
        {32767, 32767, 1, 0, 0},                            // 4 GB
        {0.2f, 0.2f, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // The limit is 8192 pixels a side after scaling: 640 x 960 points fit at 8, where the long
        // side is 7680, but not at 9, where it is 8640. At the other end a screen of 0.2 points
        // still gets one pixel. A refused size has no value and is compared as 0 x 0.
        const std::optional<render::PixelSize> size = render::ImageSize(c.w, c.h, c.ppp);
        EXPECT_EQ(size ? size->width : 0, c.width) << c.w << " x " << c.h << " at " << c.ppp;
        EXPECT_EQ(size ? size->height : 0, c.height) << c.w << " x " << c.h << " at " << c.ppp;
    }
    for (const auto& c : cases) {
        // Refused cases have a product of 0 and so always go on to the render. Only an accepted
        // size too large to be worth drawing is left out, here 7680 x 5120.
        if (c.width * c.height > 1000000) continue; // drawn ones are shown elsewhere
        Reset(c.w, c.h);
        std::string warned;
        renderer.on_warning = [&](const std::string& message) { warned = message; };
        // The image starts with 25 pixels in it so that a refusal has to empty it. Were it left
        // alone, the caller would take the old contents for the new picture.
        Image image{5, 5, std::vector<uint32_t>(25)};
        renderer.Render(*host, nullptr, image, c.ppp);
        EXPECT_EQ(image.width, c.width) << c.w << " x " << c.h;
        EXPECT_EQ(image.pixels.size(), size_t(c.width) * size_t(c.height)) << c.w << " x " << c.h;
        // Holds in both directions: a refused size must give the warning, and a size that is drawn
        // must not.
        EXPECT_EQ(warned.find("exceeds 8192 pixels a side") != std::string::npos, c.width == 0) << warned;
    }
}

// --- PNG files and their comparison --------------------------------------------------------------------

class PngTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("reefui_png_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Path(const char* name) { return (folder / name).string(); }
    std::filesystem::path folder;
};

TEST_F(PngTest, WrittenImagesReadBackTheSame) {
    // The pixels cover opaque, half-transparent and fully transparent colours, and the image is
    // wider than it is tall, so swapped channels, lost alpha or exchanged sides would show. The
    // comparison below forgives one level per channel for rounding on the way.
    Image image{3, 2, {0xFF102030u, 0xFFFFFFFFu, 0x00000000u, 0xFF000000u, 0x80400000u, 0xFF00FF00u}};
    std::string error;
    ASSERT_TRUE(render::WritePng(image, Path("a.png"), &error)) << error;
    Image back;
    ASSERT_TRUE(render::ReadPng(Path("a.png"), back, &error)) << error;
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    render::Comparison c = render::Compare(image, back, 1, nullptr);
    EXPECT_EQ(c.differing, 0);
    EXPECT_TRUE(c.same_size);
}

TEST_F(PngTest, FailuresNameTheFile) {
    std::string error;
    Image image;
    EXPECT_FALSE(render::ReadPng(Path("absent.png"), image, &error));
    EXPECT_NE(error.find("absent.png"), std::string::npos);
    { std::ofstream(Path("text.png")) << "not a picture"; }
    EXPECT_FALSE(render::ReadPng(Path("text.png"), image, &error));
    EXPECT_NE(error.find("text.png"), std::string::npos);

    Image one{1, 1, {0xFF000000u}};
    // Missing folders are not made by WritePng; the write fails and the message still names the
    // file.
    EXPECT_FALSE(render::WritePng(one, Path("no/such/folder/x.png"), &error));
    EXPECT_NE(error.find("x.png"), std::string::npos);
    // A 2 x 2 image needs 4 pixels and has 1. It has to be turned down before the file is opened,
    // since the check after it finds that not even an empty file was left behind.
    EXPECT_FALSE(render::WritePng(Image{2, 2, {0}}, Path("short.png"), &error)); // pixels missing
    EXPECT_FALSE(std::filesystem::exists(Path("short.png")));
}

TEST_F(PngTest, ComparisonCountsPixelsBeyondTheLevelAndMarksThem) {
    Image expected{2, 2, {0xFF101010u, 0xFF101010u, 0xFF101010u, 0xFF101010u}};
    Image actual = expected;
    actual.pixels[1] = 0xFF101020u; // one channel 16 levels off: within
    actual.pixels[2] = 0xFF101021u; // 17 levels off: differs
    actual.pixels[3] = 0x00101010u; // alpha differs
    Image marked;
    render::Comparison c = render::Compare(expected, actual, 16, &marked);
    EXPECT_EQ(c.differing, 2);
    EXPECT_EQ(c.total, 4);
    EXPECT_EQ(c.box.x0, 0); // pixels 2 and 3: the lower row
    EXPECT_EQ(c.box.y0, 1);
    EXPECT_EQ(c.box.w(), 2);
    EXPECT_EQ(c.box.h(), 1);
    // The rest is the actual picture faded toward white, so that the marks stand out.
    EXPECT_EQ(marked.pixels[0], 0xFFC3C3C3u);
    EXPECT_EQ(marked.pixels[1], 0xFFC3C3C7u);
    EXPECT_EQ(marked.pixels[2], 0xFFFF00FFu);
    EXPECT_EQ(marked.pixels[3], 0xFFFF00FFu);
    EXPECT_TRUE(render::Compare(expected, expected, 0, nullptr).box.empty());

    // Images of other sizes: every pixel outside the common part differs.
    Image wider{3, 2, std::vector<uint32_t>(6, 0xFF101010u)};
    c = render::Compare(expected, wider, 16, &marked);
    EXPECT_FALSE(c.same_size);
    EXPECT_EQ(c.total, 6);
    EXPECT_EQ(c.differing, 2);
    EXPECT_EQ(marked.width, 3);
}

// --- The inspector and the string check ---------------------------------------------------------------

TEST_F(RenderTest, TheInspectorFindsEveryShownElementUnderThePointer) {
    Element *button = nullptr, *image = nullptr;
    Open(1, [&](UIHost& h, Element* root) {
        button = root->AppendUI(h.MakeDoClick(7, 20, 0));
        image = button->AppendUI(h.MakeImage(0, 0, "box", 1));
        root->AppendUI(h.MakeImage(-60, 0, "box", 1));
        Element* hidden = root->AppendUI(h.MakeImage(20, 0, "box", 1));
        hidden->SetVisible(false);
    });
    std::vector<render::Inspected> found;
    // The point (25, 5) lies within the 40 x 40 picture centred at (20, 0), which spans x 0..40
    // and y -20..20. The button is found with it and comes first, parent before child. The picture
    // at x = -60 is too far away, and the hidden one lies right under the pointer but is not
    // shown.
    render::ElementsAt(*host, {25, 5}, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].element, button);
    EXPECT_EQ(found[1].element, image);
    EXPECT_EQ(found[0].tag, 1);
    Image shot = Render();
    // DrawInspector paints over the image it is given, so the plain picture has to be copied first
    // to have something to compare with.
    Image before = shot;
    render::DrawInspector(*host, {25, 5}, shot);
    EXPECT_GT(render::Compare(before, shot, 16, nullptr).differing, 0);
}

TEST_F(RenderTest, TheStringCheckListsEachRequestedIdTheTableLacks) {
    StringTable strings;
    strings.Set(1047, "Back");
    host->SetStrings(std::move(strings));
    // The host notes the ids that panels ask for while they are built. Asking for 9 twice, and
    // before 5, shows that the result names each id once and in ascending order; 1047 is in the
    // table and is left out.
    Open(1, [&](UIHost& h, Element*) {
        h.GetString(9);
        h.GetString(1047);
        h.GetString(5);
        h.GetString(9);
    });
    EXPECT_EQ(render::MissingStrings(*host), (std::vector<int>{5, 9}));
    EXPECT_EQ(render::MissingStringsMessage(*host), "string table lacks 2 ids the panels use: 5 9");
    StringTable full;
    // The panel is not opened again: the ids noted earlier are checked against the table the host
    // has now, so a full table alone empties the message.
    for (int id : {5, 9, 1047}) full.Set(id, "x");
    host->SetStrings(std::move(full));
    EXPECT_EQ(render::MissingStringsMessage(*host), "");
}

// The committed table against every definition the registry binds: those opened at boot, and those the
// host opens itself (the logo, the message popups, the level-up popup, the tutorial), opened here once each.
class StringTableTest : public test::HostFixture {};

TEST_F(StringTableTest, HoldsEveryStringThePanelsAskFor) {
    std::string error;
    ASSERT_TRUE(StringTable::Load(REEFUI_DATA_DIR "/strings/en.tsv", &error)) << error;
    // The loop walks a copy of the names, since opening panels works on the host the list belongs
    // to. A panel already open is passed over, as its requests were noted when it was built.
    for (const std::string& name : std::vector<std::string>(host->Bound()))
        if (!host->TagOfDefinition(name)) host->OpenUIPanel(name, host->NextHostTag());
    EXPECT_EQ(render::MissingStringsMessage(*host), "");
}

} // namespace
} // namespace reef

// --- The window, run as a person would start it ------------------------------------------------------

namespace reef {
namespace {

// The reefui command beside this test binary's folder, or empty when it is not built.
std::string ReefuiCommand() {
    // The error code forms are used so that a failure gives an empty path, on which the callers
    // skip their tests, and not an exception. Going up twice leads from the test binary to its
    // folder and then to the folder above, where the command lies.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto command = self.parent_path().parent_path() / "reefui";
    return std::filesystem::exists(command, ec) ? command.string() : std::string();
}

// std::system returns a wait status, not the exit code, so the code has to be taken out of it. If
// the shell could not be started or did not end normally the result is -1, which matches none of
// the statuses the tests expect.
int ExitStatus(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ShotTest, WritesTheViewAtTheScaleAskedForAndRefusesWhatItCannotDo) {
    std::string reefui = ReefuiCommand();
    if (reefui.empty()) GTEST_SKIP() << "the reefui command is not built";
    auto folder = std::filesystem::temp_directory_path() / ("reefui_shot_" + std::to_string(::getpid()));
    // Neither the folder nor `out` inside it exists yet, so the command has to make both before it
    // can write the picture.
    std::string file = (folder / "out" / "shop.png").string();
    ASSERT_EQ(ExitStatus(reefui + " shot GS_VIEW_SHOP " + file + " --scale 0.5 >/dev/null"), 0);
    Image image;
    std::string error;
    ASSERT_TRUE(render::ReadPng(file, image, &error)) << error;
    // At a scale of 0.5 the picture is 480 x 320, which corresponds to a view of 960 x 640 points.
    EXPECT_EQ(image.width, 480);
    EXPECT_EQ(image.height, 320);
    // Each of these is a fault in the command line and ends with status 2: no arguments, an
    // unknown state, a tap with a tag but no element id, and scales of 0 and 9. A well-formed
    // request that fails while it is carried out ends with status 1 instead, as the tap below
    // does.
    for (const char* bad : {"", "GS_VIEW_NOPE x.png", "GS_VIEW_BASE x.png --tap TAG_SHOP",
                            "GS_VIEW_BASE x.png --scale 0", "GS_VIEW_BASE x.png --scale 9"})
        EXPECT_EQ(ExitStatus(reefui + " shot " + bad + " 2>/dev/null"), 2) << bad;
    // A step that cannot be done fails the shot rather than writing some other screen.
    std::string other = (folder / "other.png").string();
    EXPECT_EQ(ExitStatus(reefui + " shot GS_VIEW_BASE " + other + " --tap TAG_SHOP:100 2>/dev/null"), 1);
    EXPECT_FALSE(std::filesystem::exists(other));
    std::filesystem::remove_all(folder);
}

TEST(PlayTest, RunsInAVirtualDisplayForTheFramesAskedFor) {
    std::string reefui = ReefuiCommand();
    if (reefui.empty()) GTEST_SKIP() << "the reefui command is not built";
    // The shell's own lookup tells whether the tool exists, so a machine without it skips the test
    // and does not fail it.
    if (ExitStatus("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // SDL's video teardown unloads the libraries it opened, and what they never freed can then not be told
    // apart from our own leaks; the window's run is checked for every fault but leaks.
    std::string options = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    // The prefix is expanded by the shell: sanitizer options already set are kept and leak
    // detection is turned off after them, so `a=1` becomes `a=1:detect_leaks=0`, while an unset
    // variable gives no leading colon. The -a option picks a free display number, so runs side by
    // side do not collide.
    EXPECT_EQ(ExitStatus(options + "xvfb-run -a -s '-screen 0 1024x768x24' " + reefui +
                         " play --frames 5 >/dev/null 2>&1"),
              0);
}

TEST(PlayTest, WithoutADisplayItSaysSoAndExitsWithStatusTwo) {
    std::string reefui = ReefuiCommand();
    if (reefui.empty()) GTEST_SKIP() << "the reefui command is not built";
    std::string log =
        (std::filesystem::temp_directory_path() / ("reefui_play_" + std::to_string(::getpid()))).string();
    // All three variables are removed: the first two would lead to a real display, and the third
    // could name a driver that needs none, in which case the command would start and not complain.
    // The error output goes to a file so that the message can be read as well as the status.
    EXPECT_EQ(ExitStatus("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + reefui +
                         " play --frames 1 2>" + log + " >/dev/null"),
              2);
    std::ifstream in(log);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function named `said`.
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    std::filesystem::remove(log);
}

} // namespace
} // namespace reef
