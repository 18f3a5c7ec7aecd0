// The help popup's ids: the game shows one topic at a time.
#pragma once

namespace g_help {
inline constexpr int kTopics = 4;
inline constexpr int kFirstTopicButton = 1000; // + topic: the menu face of the topic shown
inline constexpr int kFirstOtherButton = 1100; // + topic: the menu face of a topic not shown
inline constexpr int kFirstTitle = 4000;       // + topic
inline constexpr int kFirstText = 4100;        // + topic
} // namespace g_help
