// The host's element storage and id index at the sizes and shapes the panels reach: ids shared between
// panels, the unset id 0, more ids than the index first holds, elements over many storage chunks, tags
// beyond the small range, and many sheet names in turn.
#include "host/ui_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace reef {
namespace {

UIHost* g_host = nullptr;
std::function<void(UIHost&, Element*)> g_build;

void BuildStart() {
    if (g_build) g_build(*g_host, g_host->GetLastPanel());
}
const PanelDefinition kBuild[] = {{"build", BuildStart, nullptr, nullptr, nullptr}};

class HostStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_host = &host;
        host.SetDefinitions(kBuild);
        host.BindUIFile("build");
    }
    void TearDown() override { g_build = nullptr; }

    void Open(int tag, std::function<void(UIHost&, Element*)> build) {
        g_build = std::move(build);
        host.OpenUIPanel("build", tag);
        g_build = nullptr;
    }

    UIHost host;
};

TEST_F(HostStorageTest, TheSameIdInTwoPanelsAndTagsBeyondTheSmallRangeAreKeptApart) {
    Element *a = nullptr, *b = nullptr;
    Open(3, [&](UIHost& h, Element* root) { a = root->AppendUI(h.MakeDoClick(100, 0, 0)); });
    Open(5000, [&](UIHost& h, Element* root) { b = root->AppendUI(h.MakeDoClick(100, 0, 0)); });
    EXPECT_EQ(host.SearchUI(3, 100), a);
    EXPECT_EQ(host.SearchUI(5000, 100), b);
    EXPECT_EQ(host.SearchUI(5000, -1), host.FindPanel(5000)->root);
    EXPECT_TRUE(host.SearchUI(4, 100)->is_null());
    EXPECT_TRUE(host.SearchUI(4999, 100)->is_null());
    // A rename in one panel leaves the other's id alone.
    a->SetEventID(101);
    EXPECT_TRUE(host.SearchUI(3, 100)->is_null());
    EXPECT_EQ(host.SearchUI(3, 101), a);
    EXPECT_EQ(host.SearchUI(5000, 100), b);
}

TEST_F(HostStorageTest, TheUnsetIdZeroIsFoundInTreeOrder) {
    Element *first = nullptr, *later = nullptr;
    Open(1, [&](UIHost& h, Element* root) {
        Element* holder = root->AppendUI(h.MakeTag(0, 0));
        holder->SetEventID(7);
        first = holder->AppendUI(h.MakeTag(0, 0));
        later = root->AppendUI(h.MakeTag(0, 0));
    });
    EXPECT_EQ(host.SearchUI(1, 0), first);
    first->SetEventID(8);
    EXPECT_EQ(host.SearchUI(1, 0), later);
    later->SetEventID(9);
    EXPECT_TRUE(host.SearchUI(1, 0)->is_null());
    Open(2, [](UIHost&, Element*) {});
    EXPECT_TRUE(host.SearchUI(2, 0)->is_null()); // the root carries -1, not 0
}

// A panel's ids are indexed at its first search, which may come while its tree is still being built:
// what was built before and what changes after are both found, and a panel not yet searched is left out
// until its own first search.
TEST_F(HostStorageTest, IdsAreFoundWhetherBuiltBeforeOrAfterTheFirstSearchOfTheirPanel) {
    Element *early = nullptr, *dup = nullptr, *moved = nullptr, *sub = nullptr, *earlier = nullptr;
    Open(1, [&](UIHost& h, Element* root) {
        early = root->AppendUI(h.MakeTag(0, 0));
        dup = root->AppendUI(h.MakeImage(0, 0, "s", 0));
        dup->SetEventID(5);
        moved = root->AppendUI(h.MakeTag(0, 0));
        moved->SetEventID(6);
        EXPECT_EQ(h.SearchUI(1, 5), dup); // the first search, half-way through the build
        Element* tree = h.MakeTag(0, 0);
        sub = tree->AppendUI(h.MakeTag(0, 0));
        sub->SetEventID(7);
        root->AppendUI(tree);
        earlier = early->AppendUI(h.MakeTag(0, 0));
        earlier->SetEventID(5); // before dup in tree order
        moved->SetEventID(8);
    });
    Element *other = nullptr, *renamed = nullptr;
    Open(2, [&](UIHost& h, Element* root) {
        other = root->AppendUI(h.MakeTag(0, 0));
        other->SetEventID(5);
        renamed = root->AppendUI(h.MakeTag(0, 0));
        renamed->SetEventID(6);
        renamed->SetEventID(9);
    });
    EXPECT_EQ(host.SearchUI(1, 5), earlier);
    EXPECT_EQ(host.SearchUI(1, 7), sub);
    EXPECT_EQ(host.SearchUI(1, 8), moved);
    EXPECT_TRUE(host.SearchUI(1, 6)->is_null());
    EXPECT_TRUE(host.SearchUI(1, 9)->is_null()); // only in panel 2
    EXPECT_TRUE(host.SearchUI(2, 6)->is_null()); // panel 2's first search, for an id it no longer has
    EXPECT_EQ(host.SearchUI(2, 9), renamed);
    EXPECT_EQ(host.SearchUI(2, 5), other);
    earlier->SetEventID(0);
    EXPECT_EQ(host.SearchUI(1, 5), dup);
}

TEST_F(HostStorageTest, ManyIdsOverManyChunksStayFoundAndInPlace) {
    // More ids than the index first has room for, over several panels, with every id twice in a panel:
    // the first in tree order is found before and after the index grows.
    constexpr int kPanels = 6, kIds = 400;
    std::vector<std::vector<Element*>> firsts(kPanels);
    for (int p = 0; p < kPanels; ++p)
        Open(p + 1, [&](UIHost& h, Element* root) {
            Element* early = root->AppendUI(h.MakeTag(0, 0));
            Element* late = root->AppendUI(h.MakeTag(0, 0));
            for (int i = 0; i < kIds; ++i) {
                // The later copy is made and appended first; the earlier one is found all the same.
                late->AppendUI(h.MakeImage(0, 0, "s", 0))->SetEventID(1000 + i);
                Element* e = early->AppendUI(h.MakeImage(0, 0, "s", 0));
                e->SetEventID(1000 + i);
                firsts[p].push_back(e);
            }
        });
    EXPECT_EQ(host.ElementCount(), size_t(kPanels) * (2 * kIds + 3));
    for (int p = 0; p < kPanels; ++p)
        for (int i = 0; i < kIds; i += 37)
            EXPECT_EQ(host.SearchUI(p + 1, 1000 + i), firsts[p][i]) << p << " " << i;
    // Elements made long ago are where they were made, and still readable.
    EXPECT_EQ(firsts[0][0]->id(), 1000);
    EXPECT_EQ(firsts[0][0]->parent()->parent(), host.FindPanel(1)->root);
}

TEST_F(HostStorageTest, APositionThatIsNotANumberOrInfiniteIsHeldAtZero) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y, want_x, want_y;
    };
    const Case cases[] = {
        {kNan, 5, 0, 5}, {5, kInf, 5, 0}, {-kInf, kNan, 0, 0}, {3e38f, -3e38f, 3e38f, -3e38f}, {-2, 7, -2, 7},
    };
    Open(1, [&](UIHost& h, Element*) {
        for (const Case& c : cases) {
            const Element* made[] = {h.MakeTag(c.x, c.y), h.MakeImage(c.x, c.y, "s", 0),
                                     h.MakeText("t", c.x, c.y), h.MakeDoClick(4, c.x, c.y)};
            for (const Element* e : made) {
                EXPECT_EQ(e->x(), c.want_x) << c.x << ", " << c.y << " " << KindName(e->kind());
                EXPECT_EQ(e->y(), c.want_y) << c.x << ", " << c.y << " " << KindName(e->kind());
            }
        }
    });
}

TEST_F(HostStorageTest, SheetNamesInTurnKeepTheirNames) {
    const std::vector<std::string> sheets = {"one",  "two",  "three",
                                             "four", "five", "a_rather_long_sheet_name"};
    std::vector<Element*> images;
    Open(1, [&](UIHost& h, Element* root) {
        for (int round = 0; round < 3; ++round)
            for (const std::string& sheet : sheets) {
                std::string copy = sheet; // a name whose storage the host may not keep
                images.push_back(root->AppendUI(h.MakeImage(0, 0, copy, 0)));
            }
    });
    for (size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i]->sheet_name(), sheets[i % sheets.size()]);
}

// Each factory's element carries its own kind's data and answers no other: a row per kind, with what each
// of the ten kinds of data reads on it.
TEST_F(HostStorageTest, EachKindReadsItsOwnDataAndNoOther) {
    struct Row {
        const char* kind;
        std::function<Element*(UIHost&)> make;
        const char* data; // the one kind of data it answers, or "" for none
    };
    const std::vector<Row> rows = {
        {"tag", [](UIHost& h) { return h.MakeTag(0, 0); }, ""},
        {"image", [](UIHost& h) { return h.MakeImage(0, 0, "s", 1); }, "image"},
        {"animation", [](UIHost& h) { return h.MakeAnimation(0, 0, "s", 1); }, "image"},
        {"gauge", [](UIHost& h) { return h.MakeImageGage(0, 0, "s", 1, 40); }, "image"},
        {"text", [](UIHost& h) { return h.MakeText("hello", 0, 0); }, "text"},
        {"number", [](UIHost& h) { return h.MakeNumberFont(0, 7, 0, 0); }, "number"},
        {"click", [](UIHost& h) { return h.MakeDoClick(1, 0, 0); }, ""},
        {"check", [](UIHost& h) { return h.MakeDoCheck(1, 0, 0, nullptr, nullptr); }, "check"},
        {"event box", [](UIHost& h) { return h.MakeEventBox(0, 0, 10, 10); }, "box"},
        {"action", [](UIHost& h) { return h.MakeDoAction(0, 1, 1, 0.5f); }, "action"},
        {"slide", [](UIHost& h) { return h.MakeDoSlide(0, 0, 100, 2); }, "slide"},
        {"list", [](UIHost& h) { return h.MakeDoSlideEx(0, 0, 0, false); }, "slide"},
        {"slide child", [](UIHost& h) { return h.MakeDoSlideChild(10, 10); }, "box"},
        {"tabs", [](UIHost& h) { return h.MakeTabControl(3); }, "tab"},
        {"ring", [](UIHost& h) { return h.MakeDoRotate(1, 100, 30); }, "rotate"},
        {"camera", [](UIHost& h) { return h.MakeCamera(0, 0); }, "camera"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Element* e = nullptr;
        Open(int(&row - rows.data()) + 1, [&](UIHost& h, Element*) { e = row.make(h); });
        const std::string data = row.data;
        EXPECT_EQ(e->as<ImageData>() != nullptr, data == "image");
        EXPECT_EQ(e->as<TextData>() != nullptr, data == "text");
        EXPECT_EQ(e->as<NumberData>() != nullptr, data == "number");
        EXPECT_EQ(e->as<CheckData>() != nullptr, data == "check");
        EXPECT_EQ(e->as<BoxData>() != nullptr, data == "box");
        EXPECT_EQ(e->as<ActionData>() != nullptr, data == "action");
        EXPECT_EQ(e->as<SlideData>() != nullptr, data == "slide");
        EXPECT_EQ(e->as<TabData>() != nullptr, data == "tab");
        EXPECT_EQ(e->as<RotateData>() != nullptr, data == "rotate");
        EXPECT_EQ(e->as<CameraData>() != nullptr, data == "camera");
    }
    // What the game writes goes only where the kind carries it.
    Element* text = nullptr;
    Element* gauge = nullptr;
    Open(100, [&](UIHost& h, Element*) {
        text = h.MakeText("before", 0, 0);
        gauge = h.MakeImageGage(0, 0, "s", 1, 40);
    });
    text->SetGauge(90);
    gauge->SetText("never");
    EXPECT_EQ(text->as<TextData>()->text, "before");
    EXPECT_EQ(gauge->as<ImageData>()->gauge, 40);
}

} // namespace
} // namespace reef
