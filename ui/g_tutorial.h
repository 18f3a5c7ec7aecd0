// The tutorial overlay's ids. The arrows, the dots and the page events are the game's: it turns the pages
// and lights the dot of the page shown.
#pragma once

namespace g_tutorial {
inline constexpr int kPages = 6;
inline constexpr int kSlide = 1000; // the paged slide; UE_SLIDE_MOVE_PAGE carries the page
inline constexpr int kPreviousArrow = 100;
inline constexpr int kNextArrow = 101;
inline constexpr int kFirstDot = 2000;    // + page: the dot that turns to that page
inline constexpr int kFirstLitDot = 2100; // + page: the lit look over that dot
inline constexpr int kStart = 4000;       // on the last page: ends the tutorial
} // namespace g_tutorial
