// The mail list's ids: the tabs, the remove buttons and the write button are the game's.
#pragma once

namespace g_maillist {
inline constexpr int kTabs = 3;
inline constexpr int kMails = 5;
inline constexpr int kFirstRemove = 2000; // + mail
inline constexpr int kFirstMail = 4000;   // + mail: its user-render area
inline constexpr int kWrite = 6100;
inline constexpr int kFirstSelectedTab = 7000; // + tab: the selected face
inline constexpr int kFirstOtherTab = 7100;    // + tab: the face of a tab not selected
inline constexpr int kFirstInactiveTab = 7200; // + tab: the face before any choice
} // namespace g_maillist
