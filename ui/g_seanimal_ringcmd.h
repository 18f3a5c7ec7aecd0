// The ring command's ids. The main ring's buttons and the skill ring's are the game's: it opens the skill
// ring in the main ring's place, the detail, and the rebirth.
#pragma once

namespace g_seanimal_ringcmd {
inline constexpr int kCamera = 1000;   // placed at the sea animal in the world
inline constexpr int kMainRing = 2000; // the turnable main ring, and its first button (skills)
inline constexpr int kSkills = 2000;
inline constexpr int kCostume = 2001;
inline constexpr int kGrowth = 2002;
inline constexpr int kMainOpening = 5000;
inline constexpr int kMainClosing = 5001;
inline constexpr int kSkillRing = 11000;
inline constexpr int kFirstSkillButton = 12000; // closes the skill ring
inline constexpr int kRebirth = 12001;
inline constexpr int kSkillOpening = 15000;
inline constexpr int kSkillClosing = 15001;
} // namespace g_seanimal_ringcmd
