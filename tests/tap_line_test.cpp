// The line that touches what lies under a point: the window's inspector prints it, and its recording writes
// a press and release as it. A line names an element only when it touches that very element.
#include "app/tap_line.h"
#include "tests/host_fixture.h"

#include <cmath>

namespace reef::app {
namespace {

class TapLineTest : public test::HostFixture {};

TEST_F(TapLineTest, ALineTouchesThatVeryElementOrTheInspectorFallsBackToThePoint) {
    host->ChangeUIState(GS_VIEW_TOTAL_COMMAND, true);
    Settle();
    const int popup = host->NextHostTag();
    host->OpenUIPanel("g_popup_yes_no", popup);
    // The total command's card strip: every card holds a "Use" button 2200 at one place, the later card's
    // over the earlier's, so SearchUI finds the one beneath, and a tap at its centre reaches the one on top.
    const Element* first_use = Find(TAG_TOTAL_COMMAND, 2200);
    const auto use_at = host->TapPoint(first_use);
    ASSERT_TRUE(use_at);
    int tag = 0;
    const Element* use_on_top = host->ElementAt(*use_at, &tag);
    ASSERT_NE(use_on_top, first_use);
    ASSERT_EQ(use_on_top->id(), 2200);
    EXPECT_EQ(TapLine(*host, first_use, TAG_TOTAL_COMMAND, false), std::nullopt) << "its tap reaches another";
    EXPECT_EQ(TapLine(*host, use_on_top, TAG_TOTAL_COMMAND, false), std::nullopt) << "SearchUI finds another";
    EXPECT_EQ(LineAt(*host, *use_at), "touch " + std::to_string(std::lround(use_at->x)) + " " +
                                          std::to_string(std::lround(use_at->y)))
        << "\"Use\" names both, so neither";

    host->PushPanel(TAG_OPTION_POPUP, true);
    host->PushPanel(popup, true);
    Settle();
    const struct {
        int tag, id;
        const char* line;
    } cases[] = {
        {popup, 1000, "tap g_popup_yes_no \"OK\""}, // a host's popup by its definition, a button by its label
        {popup, 1001, "tap g_popup_yes_no 1001"},   // "Cancel" is its title's and its body's too
    };
    for (const auto& c : cases) {
        const auto at = host->TapPoint(Find(c.tag, c.id));
        ASSERT_TRUE(at) << c.line;
        EXPECT_EQ(LineAt(*host, *at), c.line);
    }
    EXPECT_EQ(TapLine(*host, Find(popup, 1000), popup, false), "tap g_popup_yes_no 1000") << "a recording's";
    // Beneath the modal popup nothing is reached: the point it is.
    const auto ok = host->TapPoint(Find(TAG_OPTION_POPUP, 2002));
    ASSERT_TRUE(ok);
    EXPECT_EQ(LineAt(*host, *ok), "touch 150 -185");

    host->PopPanel(popup);
    Settle();
    EXPECT_EQ(LineAt(*host, *ok), "tap TAG_OPTION_POPUP \"OK\"");
    const auto check = host->TapPoint(Find(TAG_OPTION_POPUP, 1000));
    ASSERT_TRUE(check);
    EXPECT_EQ(LineAt(*host, *check), "tap TAG_OPTION_POPUP 1000") << "a check, its label a face's";
    EXPECT_EQ(InspectedPanel(*host, TAG_OPTION_POPUP), "TAG_OPTION_POPUP g_optionpopup");
    EXPECT_EQ(InspectedPanel(*host, popup), "g_popup_yes_no (" + std::to_string(popup) + ")");
}

} // namespace
} // namespace reef::app
