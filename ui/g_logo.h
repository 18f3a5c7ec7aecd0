// The logo sequence's ids, for whoever opens it: the end of its last animation is the end of the logo.
#pragma once

namespace g_logo {
inline constexpr int kFirstAnimation = 1000;
inline constexpr int kSecondAnimation = 1001;
inline constexpr int kLastAnimation = 1002;
} // namespace g_logo
