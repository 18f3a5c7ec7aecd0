// reefui play without a window: its set-up leaves the panels on the window's own host, whichever way the
// window starts. (The window itself is checked under a virtual display: tests/CMakeLists.txt.)
#include "app/play.h"
#include "ui/bind_ui_files.h"

#include <gtest/gtest.h>

namespace reef::app {
namespace {

TEST(Play, TheSetUpLeavesThePanelsOnTheWindowsOwnHost) {
    const struct {
        const char* name;
        std::optional<int> view;
        int stacked; // a panel stacked once the clock has run
    } starts[] = {{"from the logo", std::nullopt, TAG_MAINTITLE}, {"into the shop", GS_VIEW_SHOP, TAG_SHOP}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        WindowSession window;
        std::string error, warning;
        ASSERT_TRUE(SetUpWindow(window, start.view, &error, &warning)) << error;
        EXPECT_EQ(warning, "");
        EXPECT_EQ(&Host(), &window.host());
        // Long enough for the logo to end and the title to open, on the host the panels reach.
        for (int frame = 0; frame < 1500; ++frame) window.host().Tick(1.0f / 60);
        EXPECT_TRUE(window.host().IsStacked(start.stacked));
    }
}

} // namespace
} // namespace reef::app
