// The page's glyph atlas: the list reefui_web_assets writes, read as the page reads it, and the scale a
// glyph is drawn from.
#include "host/languages.h"
#include "host/sheet_catalogue.h"
#include "render/look.h"
#include "render/recording_painter.h"
#include "render/render.h"
#include "tests/test_files.h"
#include "web/glyph_atlas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace reef {
namespace {

namespace fs = std::filesystem;
using web::AtlasGlyph;
using web::GlyphAtlas;

// A glyph at scale s: ink 10 s pixels square, at (1, 1) of a 12 s square.
std::string Line(int s, const std::string& text) {
    return std::to_string(s) + "\t0\t0\t" + std::to_string(12 * s) + "\t" + std::to_string(12 * s) +
           "\t1\t1\t" + std::to_string(10 * s) + "\t" + std::to_string(10 * s) + "\t" + text + "\n";
}

TEST(GlyphAtlas, MalformedLinesAreNamedAndChangeNothing) {
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {Line(1, "🐠") + "1\t0\t0\t12\t12\t1\t1\t10\t10\n", "atlas.tsv:2: not 10 fields"},
        {Line(1, "🐠") + "1\t0\t0\t12\t12\t1\t1\t10\t10\t\n", "atlas.tsv:2: no glyph"},
        {"4\t0\t0\t12\t12\t1\t1\t10\t10\t🐠\n", "atlas.tsv:1: scale 4 is not 1 to 3"},
        {"1.5\t0\t0\t12\t12\t1\t1\t10\t10\t🐠\n", "atlas.tsv:1: scale 1.5 is not 1 to 3"},
        {"1\t0\t0\t12\tx\t1\t1\t10\t10\t🐠\n", "atlas.tsv:1: 'x' is not a number of 0 or more"},
        {"1\t0\t-3\t12\t12\t1\t1\t10\t10\t🐠\n", "atlas.tsv:1: '-3' is not a number of 0 or more"},
        {"1\t0\t0\t12\t12\t1\t1\t0\t10\t🐠\n", "atlas.tsv:1: a glyph of no pixels"},
        {Line(2, "🐠") + "\n" + Line(2, "🐠"), "atlas.tsv:3: '🐠' at scale 2 twice"},
    };
    for (const Case& c : cases) {
        GlyphAtlas atlas;
        ASSERT_TRUE(atlas.Parse(Line(1, "🐚"), "atlas.tsv", nullptr));
        std::string error;
        EXPECT_FALSE(atlas.Parse(c.text, "atlas.tsv", &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_NE(atlas.Find("🐚", 10, 10, 7), nullptr) << "a failed read kept what was read before";
    }
}

TEST(GlyphAtlas, DrawsFromTheSmallestLoadedScaleThatNeedsNoEnlarging) {
    GlyphAtlas atlas;
    ASSERT_TRUE(atlas.Parse(Line(1, "🐠") + Line(2, "🐠") + Line(3, "🐠") + Line(2, "🐚 Shop"), "a", nullptr));
    struct Case {
        float w, h;
        unsigned loaded;
        int scale; // 0: none
    };
    const Case cases[] = {
        {10, 10, 7, 1}, {10.05f, 10, 7, 1}, // a hundredth over is rounding
        {15, 40, 7, 2},                     // the narrower side decides
        {31, 31, 7, 3}, {300, 300, 7, 3},   // none large enough: the largest
        {15, 15, 1, 1}, {25, 25, 5, 3},     // only what is loaded
        {10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        const AtlasGlyph* g = atlas.Find("🐠", c.w, c.h, c.loaded);
        EXPECT_EQ(g ? g->scale : 0, c.scale) << c.w << " x " << c.h << " loaded " << c.loaded;
    }
    EXPECT_EQ(atlas.Find("🐚", 10, 10, 7), nullptr) << "found by a part of its text";
    EXPECT_EQ(atlas.Find("🐚 Shop", 10, 10, 1), nullptr) << "a scale it lacks";
    // Its ink fills the box's narrower side, centred in the box.
    const AtlasGlyph& g = *atlas.Find("🐠", 40, 20, 1);
    const web::Placement p = web::Place(g, 100, 200, 40, 20);
    const float fit = 20 / g.ink_h; // 2: the 1x glyph enlarged
    EXPECT_FLOAT_EQ(p.w, g.w * fit);
    EXPECT_FLOAT_EQ(p.h, g.h * fit);
    EXPECT_FLOAT_EQ(p.x + (g.ink_x + g.ink_w / 2) * fit, 120);
    EXPECT_FLOAT_EQ(p.y + (g.ink_y + g.ink_h / 2) * fit, 210);
}

// The tool's own list, read as the page reads it: every emoji glyph the look asks for when it draws a frame
// of the catalogue (an icon's, a dialog's picture), in every language's words, at every scale, lying
// inside its atlas.
TEST(GlyphAtlas, HoldsEveryEmojiGlyphTheLookDraws) {
    const fs::path out = fs::path(testing::TempDir()) / "reefui_web_assets_test";
    fs::remove_all(out);
    const std::string command =
        std::string(REEFUI_WEB_ASSETS_BIN) + " " + REEFUI_DATA_DIR + " " + out.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    GlyphAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Parse(tests::ReadFile(out / "glyphs.tsv"), "glyphs.tsv", &error)) << error;
    render::Image images[web::kAtlasScales];
    for (int s = 1; s <= web::kAtlasScales; ++s)
        ASSERT_TRUE(render::ReadPng((out / ("glyphs@" + std::to_string(s) + "x.png")).string(), images[s - 1],
                                    &error))
            << error;
    SheetCatalogue sheets;
    sheets.SetDataFolder(REEFUI_DATA_DIR);
    ASSERT_TRUE(sheets.Load(std::string(REEFUI_DATA_DIR) + "/sheets", &error)) << error;
    int emoji = 0;
    for (const Language& language : Languages()) {
        auto strings = LoadLanguageTable(REEFUI_DATA_DIR, language, &error);
        ASSERT_TRUE(strings) << error;
        for (const auto& [name, sheet] : sheets.sheets())
            for (const auto& [index, info] : sheet.frame) {
                if (info.glyph.empty()) continue;
                render::RecordingPainter sink;
                render::look::DrawRole(
                    sink, {0, 0, info.w, info.h}, info, 1, false, {},
                    [&](const std::string& glyph, bool title, double, double) -> const TextRun* {
                        const std::string text = GlyphText(glyph, *strings);
                        if (title || !render::look::HasEmoji(text)) return nullptr;
                        ++emoji;
                        for (int s = 1; s <= web::kAtlasScales; ++s) {
                            const AtlasGlyph* g = atlas.Find(text, 1, 1, 1u << (s - 1));
                            EXPECT_NE(g, nullptr)
                                << name << ":" << index << " '" << text << "' at " << s << "x";
                            if (!g) continue;
                            EXPECT_EQ(g->scale, s);
                            EXPECT_LE(g->x + g->w, images[s - 1].width) << text;
                            EXPECT_LE(g->y + g->h, images[s - 1].height) << text;
                            EXPECT_LE(g->ink_x + g->ink_w, g->w + 0.01f) << text;
                        }
                        return nullptr;
                    });
            }
    }
    EXPECT_GT(emoji, 0);
    // A language's characters, for its fonts: its table's words.
    EXPECT_NE(tests::ReadFile(out / "texts" / "ko.txt").find("상점"), std::string::npos);
    fs::remove_all(out);
}

} // namespace
} // namespace reef
