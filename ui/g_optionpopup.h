// The options popup's ids that the game acts on: the two sound checks, the language arrows and names, help
// and the reset.
#pragma once

namespace g_optionpopup {
inline constexpr int kLanguages = 5;
inline constexpr int kMusic = 1000;
inline constexpr int kEffects = 1001;
inline constexpr int kLanguageLeft = 2000;
inline constexpr int kLanguageRight = 2001;
inline constexpr int kOk = 2002;
inline constexpr int kHelp = 2003;
inline constexpr int kReset = 2004;
inline constexpr int kFirstLanguageName = 4000; // + language
} // namespace g_optionpopup
