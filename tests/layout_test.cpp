// The layout check on small screens built for it: each kind of finding where it should be and not where it
// should not, texts the game paints, a translucent veil, and the kept looks of the tools' table.
#include "app/layout.h"
#include "app/scenario.h"
#include "render/layout_check.h"
#include "render/render.h"
#include "test_files.h"
#include "ui/setting_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace reef {
namespace {

using render::FindingKind;
using render::LayoutFinding;
using tests::ReadFile;

UIHost* g_layout_host = nullptr;
std::function<void(UIHost&, Element*)> g_layout_build;

void layout_probe_start() {
    if (g_layout_build) g_layout_build(*g_layout_host, g_layout_host->GetLastPanel());
}
void layout_probe_push(Value) {}
void layout_probe_pop() {}
void layout_probe_event(const UIEvent&) {}
const PanelDefinition kLayoutProbe[] = {
    {"probe", layout_probe_start, layout_probe_push, layout_probe_pop, layout_probe_event}};

constexpr const char* kSheets = "frame face 0 120 40 #303848\n"  // a dark button face
                                "frame icon 0 30 30 #e0e0e0\n"   // a light icon
                                "frame back 0 400 200 #202830\n" // a backdrop as large as the screen
                                "frame pale 0 120 40 #d0d8e0\n"; // a light face

// Paints what a test asks into the user-render areas, as a game does.
struct Painter : WorldPainter {
    std::function<void(Canvas&, const Rect&)> area;
    void DrawUserArea(Canvas& canvas, const UIHost&, int, const Element&, const Rect& screen) const override {
        if (area) area(canvas, screen);
    }
};

class LayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<UIHost>();
        g_layout_host = host.get();
        host->SetScreenSize(400, 200);
        host->SetDefinitions(kLayoutProbe);
        host->BindUIFile("probe");
        SheetCatalogue catalogue;
        std::string error;
        ASSERT_TRUE(catalogue.Parse(kSheets, "test.tsv", &error)) << error;
        host->SetSheets(std::move(catalogue));
    }

    void Open(int tag, std::function<void(UIHost&, Element*)> build) {
        g_layout_build = std::move(build);
        host->OpenUIPanel("probe", tag);
        g_layout_build = nullptr;
        host->PushPanel(tag);
    }

    std::vector<LayoutFinding> Check(std::vector<std::string> placeholders = {}) {
        render::LayoutRules rules;
        rules.placeholders = std::move(placeholders);
        return render::CheckLayout(*host, &painter, rules);
    }
    static std::vector<FindingKind> Kinds(const std::vector<LayoutFinding>& found) {
        std::vector<FindingKind> kinds;
        for (const LayoutFinding& f : found) kinds.push_back(f.kind);
        return kinds;
    }

    std::unique_ptr<UIHost> host;
    Painter painter;
};

Element* Label(UIHost& h, Element* parent, const char* text, float x, float y, float size = 16) {
    Element* t = parent->AppendUI(h.MakeText(text, x, y));
    t->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    t->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    return t;
}

TEST_F(LayoutTest, TextsPrintingOverEachOtherOverlapWhereverTheyAreSeen) {
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "Add neighbour", 0, 60)->SetEventID(11);
        Label(h, root, "Neighbour list", 10, 62)->SetEventID(12);
        Label(h, root, "Far away", 0, -60)->SetEventID(13);
        // Built twice at one place, as a shadow: one text on the screen.
        Label(h, root, "Shadowed", -120, 0);
        Label(h, root, "Shadowed", -119, -1);
        // An outline is part of its own text.
        Element* outlined = Label(h, root, "Outlined", 120, 0);
        outlined->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 0, 0, 0, 255);
        outlined->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
    });
    auto found = Check();
    ASSERT_EQ(Kinds(found), std::vector<FindingKind>{FindingKind::Overlap});
    EXPECT_EQ(found[0].ids, (std::vector<int>{11, 12}));
    EXPECT_EQ(found[0].tag, 1);
    ASSERT_EQ(found[0].rects.size(), 2u);
    EXPECT_GT(found[0].rects[0].w(), 50); // the inked area, in points
    EXPECT_LT(found[0].rects[0].h(), 20);

    // Two looks of one control at one place: behind the passive game both show, and that is expected.
    SetUp();
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "English", 0, 0)->SetEventID(4001);
        Label(h, root, "Japanese", 0, 0)->SetEventID(4002);
    });
    render::LayoutRules rules;
    EXPECT_EQ(Kinds(render::CheckLayout(*host, &painter, rules)),
              std::vector<FindingKind>{FindingKind::Overlap});
    rules.looks_shown = true;
    EXPECT_TRUE(render::CheckLayout(*host, &painter, rules).empty());
}

// A panel the host opens itself is drawn over a scrim: what lies beneath it is its background, so a text
// beneath no longer competes with the popup's; without the mark the two print over each other. The scrim
// dims what it covers and leaves the popup's own colours alone.
TEST_F(LayoutTest, APopupsScrimMakesWhatLiesBeneathItsBackground) {
    for (bool popup : {false, true}) {
        SCOPED_TRACE(popup ? "popup" : "plain panel");
        SetUp();
        Open(1, [](UIHost& h, Element* root) {
            root->AppendUI(h.MakeImage(-140, 0, "icon", 0));
            Label(h, root, "Beneath", 0, 60)->SetEventID(11);
        });
        Open(2, [&](UIHost& h, Element* root) {
            if (popup) root->SetCustomEvent(IE_MODAL), root->SetCustomEvent(IE_POPUP);
            root->AppendUI(h.MakeImage(140, 0, "icon", 0));
            Label(h, root, "On top", 5, 62)->SetEventID(21);
        });
        EXPECT_EQ(Kinds(Check()),
                  popup ? std::vector<FindingKind>{} : std::vector<FindingKind>{FindingKind::Overlap});
        render::Renderer renderer;
        render::Image image;
        renderer.Render(*host, nullptr, image, 1);
        auto at = [&](int x, int y) {
            return image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 0xff;
        };
        const uint32_t beneath = at(200 - 140, 100), above = at(200 + 140, 100);
        if (popup)
            EXPECT_LT(beneath + 40, above); // the icon beneath dimmed, the popup's own as drawn
        else
            EXPECT_EQ(beneath, above);
    }
}

TEST_F(LayoutTest, AKeptLookIsLeftOutWhereItsRowApplies) {
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "Add neighbour", 0, 60)->SetEventID(11);
        Label(h, root, "Neighbour list", 10, 62)->SetEventID(12);
    });
    auto found = Check();
    ASSERT_EQ(found.size(), 1u);
    // A kept look leaves its finding out, on every screen or on the one it names.
    app::LayoutData data;
    data.kept.push_back({"shop", FindingKind::Overlap, "1", {11, 12}, "placed so", 1});
    EXPECT_EQ(app::FindLayout(*host, &painter, data, false, "shop").size(), 0u);
    EXPECT_EQ(app::FindLayout(*host, &painter, data, false, "inventory").size(), 1u);
    data.kept[0].screen = "*";
    EXPECT_EQ(app::FindLayout(*host, &painter, data, false).size(), 0u);
    EXPECT_NE(app::DescribeFinding(*host, found[0]).find("overlap TAG_MAINTITLE 11 (-"), std::string::npos)
        << app::DescribeFinding(*host, found[0]);
}

TEST_F(LayoutTest, WhatIsDrawnCountsAnOpaqueAreaHidesATranslucentVeilDoesNot) {
    // Two overlapping texts, then a face drawn over both: nothing of them is seen.
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "Under", 0, 0)->SetEventID(1);
        Label(h, root, "Under too", 4, 2)->SetEventID(2);
        root->AppendUI(h.MakeImage(0, 0, "face", 0));
    });
    EXPECT_TRUE(Check().empty());

    // The same texts under a translucent veil the game lays over them are still seen.
    SetUp();
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "Under", 0, 0)->SetEventID(1);
        Label(h, root, "Under too", 4, 2)->SetEventID(2);
        root->AppendUI(h.MakeUserRender(3000, 0, 0));
    });
    painter.area = [](Canvas& canvas, const Rect&) {
        canvas.FillRect(Rect::Centered(0, 0, 300, 100), Rgba{0, 0, 0, 120});
    };
    EXPECT_EQ(Kinds(Check()), std::vector<FindingKind>{FindingKind::Overlap});
}

TEST_F(LayoutTest, ATextTheGamePaintsIsCheckedAsThePanelsTextsAre) {
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "Name", 0, 40)->SetEventID(7);
        root->AppendUI(h.MakeUserRender(4100, 0, 0));
    });
    painter.area = [](Canvas& canvas, const Rect&) {
        canvas.Text({4, 42}, "Player 200", 16, Rgba{255, 255, 255, 255});
    };
    auto found = Check();
    ASSERT_EQ(Kinds(found), std::vector<FindingKind>{FindingKind::Overlap});
    EXPECT_EQ(found[0].ids, (std::vector<int>{7, 4100})); // the game's text by its user-render area
    EXPECT_NE(found[0].detail.find("painted by the game"), std::string::npos);

    // Dark on dark, with no outline: too little contrast.
    painter.area = [](Canvas& canvas, const Rect&) {
        canvas.FillRect(Rect::Centered(0, -40, 200, 40), Rgba{30, 40, 70, 255});
        canvas.Text({0, -40}, "complete", 16, Rgba{29, 53, 87, 255});
    };
    found = Check();
    ASSERT_EQ(Kinds(found), std::vector<FindingKind>{FindingKind::Contrast});
    EXPECT_EQ(found[0].ids, std::vector<int>{4100});

    // A marker glyph alone is looked at, not read: no contrast to keep.
    painter.area = [](Canvas& canvas, const Rect&) {
        canvas.FillRect(Rect::Centered(0, -40, 200, 40), Rgba{30, 40, 70, 255});
        canvas.Text({0, -40}, "\u25BC", 16, Rgba{29, 53, 87, 255});
    };
    EXPECT_TRUE(Check().empty());
}

TEST_F(LayoutTest, ATextRunningOutOfThePictureItSitsOnOverflowsALabelBesideItsIconDoesNot) {
    Open(1, [](UIHost& h, Element* root) {
        Element* button = root->AppendUI(h.MakeDoClick(100, -100, 40));
        button->AppendUI(h.MakeImage(0, 0, "face", 0));
        Label(h, button, "Fits", 0, 0)->SetEventID(101);
        Element* wide = root->AppendUI(h.MakeDoClick(200, 100, 40));
        wide->AppendUI(h.MakeImage(0, 0, "face", 0));
        Label(h, wide, "Far too long a label", 0, 0)->SetEventID(201);
        // A label placed beside its icon, its position off the icon.
        root->AppendUI(h.MakeImage(-150, -50, "icon", 0));
        Element* beside = Label(h, root, "Decoration label", -130, -50);
        beside->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    });
    auto found = Check();
    ASSERT_EQ(Kinds(found), std::vector<FindingKind>{FindingKind::Overflow});
    EXPECT_EQ(found[0].ids, (std::vector<int>{201, 0}));
    EXPECT_FLOAT_EQ(found[0].rects[1].w(), 120); // the face it runs out of
}

TEST_F(LayoutTest, OffTheScreenATextOverflowsAButtonIsCutUnlessASlideHoldsIt) {
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "A message that runs off the right edge", 150, 80)->SetEventID(5);
        Element* button = root->AppendUI(h.MakeDoClick(9, -190, -70));
        button->AppendUI(h.MakeImage(0, 0, "icon", 0));
        // A catcher of touches over the whole screen and beyond draws nothing: no finding.
        Element* catcher = root->AppendUI(h.MakeDoClick(9000, 0, 0));
        catcher->AppendUI(h.MakeEventBox(0, 0, 2000, 2000));
        // A slide's pages scroll out of its view: what lies off the screen inside it is no finding.
        Element* slide = root->AppendUI(h.MakeDoSlide(SLIDE_HORIZON, 0, 400, 1));
        slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 400, 40);
        Element* page = slide->AppendUI(h.MakeTag(0, 0));
        Element* row = page->AppendUI(h.MakeDoClick(30, 190, 0));
        row->AppendUI(h.MakeImage(0, 0, "icon", 0));
    });
    auto found = Check();
    ASSERT_EQ(Kinds(found), (std::vector<FindingKind>{FindingKind::Overflow, FindingKind::Cut}));
    EXPECT_EQ(found[0].ids, std::vector<int>{5});
    EXPECT_EQ(found[1].ids, std::vector<int>{9});
}

TEST_F(LayoutTest, ContrastIsMeasuredAgainstTheOutlineWhereOneIsDrawn) {
    Open(1, [](UIHost& h, Element* root) {
        root->AppendUI(h.MakeImage(-100, 0, "pale", 0));
        // White on a light outline: the outline is what lies behind the glyphs.
        Element* washed = Label(h, root, "A", -100, 0, 20);
        washed->SetEventID(1);
        washed->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 135, 206, 250, 255);
        washed->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
        // White on the same light face with a dark outline reads.
        root->AppendUI(h.MakeImage(100, 0, "pale", 0));
        Element* sharp = Label(h, root, "A", 100, 0, 20);
        sharp->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 20, 30, 60, 255);
        sharp->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
        // A plain white text on the light face: the renderer gives it a halo, and it reads.
        Label(h, root, "Halo", 100, 60);
        root->AppendUI(h.MakeImage(100, 60, "pale", 0));
    });
    auto found = Check();
    ASSERT_EQ(Kinds(found), std::vector<FindingKind>{FindingKind::Contrast});
    EXPECT_EQ(found[0].ids, std::vector<int>{1});
    EXPECT_NE(found[0].detail.find("its outline"), std::string::npos);
    EXPECT_NEAR(render::ContrastRatio({255, 255, 255, 255}, {0, 0, 0, 255}), 21, 0.01);
}

// A character no installed font has is drawn as a box: a finding of its own, naming each such character
// once (a line break is no box), for the panels' texts and the game's alike; the scripts the fonts cover
// are none.
TEST_F(LayoutTest, ABoxForACharacterNoFontDrawsIsAGlyphFinding) {
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "\uE000", -150, 60)->SetEventID(21);
        Label(h, root, "한국어 \uE001\n\uE001", 0, 60)->SetEventID(22);
        Label(h, root, "日本語 简体 繁體 Ćöîñ", 0, 0)->SetEventID(23);
        root->AppendUI(h.MakeUserRender(3000, 0, -60));
    });
    painter.area = [](Canvas& canvas, const Rect&) {
        canvas.Text({0, -60}, "coins \uF8FF", 16, Rgba{255, 255, 255, 255});
    };
    auto found = Check();
    ASSERT_EQ(Kinds(found), (std::vector<FindingKind>(3, FindingKind::Glyph)));
    std::vector<int> ids;
    for (const LayoutFinding& f : found) ids.push_back(f.ids.at(0));
    EXPECT_EQ(ids, (std::vector<int>{21, 22, 3000})); // the game's text by its user-render area
    EXPECT_NE(found[0].detail.find("U+E000"), std::string::npos) << found[0].detail;
    EXPECT_NE(found[1].detail.find("U+E001"), std::string::npos) << found[1].detail;
    EXPECT_EQ(found[1].detail.find("U+E001", found[1].detail.find("U+E001") + 1), std::string::npos)
        << "each character once: " << found[1].detail;
    EXPECT_EQ(found[1].detail.find("U+000A"), std::string::npos) << found[1].detail;
    EXPECT_NE(found[2].detail.find("U+F8FF"), std::string::npos) << found[2].detail;
}

TEST_F(LayoutTest, PlaceholdersAreFindingsOnlyWhenTheRulesNameThem) {
    Open(1, [](UIHost& h, Element* root) {
        Label(h, root, "Lv. ??", -100, 0)->SetEventID(3);
        Label(h, root, "Lv. 12", 100, 0);
        Element* number = root->AppendUI(h.MakeNumberFont(0, 999, 0, -60));
        number->SetEventID(4);
    });
    EXPECT_TRUE(Check().empty()); // behind the passive game placeholders are expected
    auto found = Check({"Lv. ??", "999"});
    ASSERT_EQ(Kinds(found), (std::vector<FindingKind>{FindingKind::Placeholder, FindingKind::Placeholder}));
    EXPECT_EQ(found[0].ids, std::vector<int>{3});
    EXPECT_EQ(found[1].ids, std::vector<int>{4});
}

TEST_F(LayoutTest, ABackdropCoversThePanelsBeneathAndStaysUnderItsOwnContent) {
    Open(1, [](UIHost& h, Element* root) { Label(h, root, "Beneath", 0, 0)->SetEventID(1); });
    Open(2, [](UIHost& h, Element* root) {
        Label(h, root, "Title", 3, 2)->SetEventID(2);
        root->AppendUI(h.MakeImage(0, 0, "back", 0)); // built after the title it covers
        // Over the placeholder art's sheet-and-frame label ("back 0", at its top left), a debug mark.
        Label(h, root, "Corner", -180, 92, 10);
    });
    // The title is drawn over its backdrop, the text of the panel beneath is hidden: no overlap.
    EXPECT_TRUE(Check().empty());
    render::Image image;
    render::Renderer renderer;
    renderer.Render(*host, nullptr, image);
    EXPECT_EQ(image.pixels[size_t(100) * 400 + 10] & 0xFFFFFF, 0x202830u); // the backdrop, opaque
}

TEST(LayoutData, KeptLooksLeaveTheirFindingsOutAndABadRowIsNamed) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("reefui-layout-" + std::to_string(::getpid()));
    fs::create_directories(dir / "layout");
    auto write = [&](const char* kept) {
        std::ofstream(dir / "layout" / "kept.tsv") << kept;
        std::ofstream(dir / "layout" / "placeholders.txt") << "# a comment\nName\n";
    };
    app::LayoutData data;
    std::string error;
    write("# comment\n*\toverlap\tTAG_SHOP\t1 2\tthe description places them so\n");
    ASSERT_TRUE(app::LoadLayoutData(dir.string(), data, &error)) << error;
    EXPECT_EQ(data.placeholders, std::vector<std::string>{"Name"});
    ASSERT_EQ(data.kept.size(), 1u);
    EXPECT_EQ(data.kept[0].ids, (std::vector<int>{1, 2}));

    write("*\toverlaps\tTAG_SHOP\t1\treason\n");
    EXPECT_FALSE(app::LoadLayoutData(dir.string(), data, &error));
    EXPECT_NE(error.find("kept.tsv:1: 'overlaps' is not a finding kind"), std::string::npos) << error;
    write("*\toverlap\tTAG_SHOP\n");
    EXPECT_FALSE(app::LoadLayoutData(dir.string(), data, &error));
    EXPECT_NE(error.find("kept.tsv:1:"), std::string::npos) << error;
    fs::remove_all(dir);
}

// The tour's script as far as the screen `name` and its layout check, without the compares (the string
// table is not the one the references were recorded with) and the other screens' checks.
std::string TourUpTo(const std::string& name) {
    std::istringstream in(ReadFile(std::filesystem::path(REEFUI_TEST_DIR) / "tour" / "tour.scenario"));
    std::string text;
    bool at = false;
    for (std::string line; std::getline(in, line);) {
        at = at || line == "# " + name;
        if (line.starts_with("compare ") || (!at && line == "expect layout clean")) continue;
        text += line + "\n";
        if (at && line == "expect layout clean") return text;
    }
    return text + "echo no screen " + name + "\n";
}

// A translator's longer string 38 ("Decoration"): under the sale popup the bag's category label shows only
// its first letters, which overlap nothing; the shop's tab cannot hold it even at its least size and cuts
// it short with an ellipsis, an overflow.
TEST(LayoutOfTheTour, ALengthenedStringOverlapsOnlyWhereSeenAndOverflowsWhereCutShort) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("reefui_long_string_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::copy(REEFUI_DATA_DIR, data, fs::copy_options::recursive);
    const std::string label = "Decorations, ornaments and other lovely things";
    std::string strings = ReadFile(data / "strings" / "en.tsv");
    const std::string shipped = "\n38\tDecoration\n";
    const size_t at = strings.find(shipped);
    ASSERT_NE(at, std::string::npos);
    strings.replace(at, shipped.size(), "\n38\t" + label + "\n");
    std::ofstream(data / "strings" / "en.tsv", std::ios::binary) << strings;
    ::setenv("REEFUI_DATA", data.c_str(), 1);

    std::ostringstream out, err;
    app::ScenarioRunner runner(out, err);
    app::AddExtraCommands(runner);
    const auto sell =
        runner.RunText(TourUpTo("sell") + "expect text TAG_INVEN 501 \"" + label + "\"\n", "sell.scenario");
    EXPECT_EQ(sell.status, 0) << err.str();
    err.str("");
    const auto shop = runner.RunText(TourUpTo("shop-decoration-tab"), "shop.scenario");
    EXPECT_EQ(shop.status, 1) << err.str();
    EXPECT_NE(err.str().find("overflow TAG_SHOP 11311"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("is cut short"), std::string::npos) << err.str();

    ::unsetenv("REEFUI_DATA");
    fs::remove_all(data);
}

} // namespace
} // namespace reef
