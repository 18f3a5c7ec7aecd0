/*
 * Finds a scene's entry point by a linear search of a constant table; a name must match exactly,
 * including its case.
 */
#include "scenes/scenes.h"

namespace reef::scenes {

namespace {

struct NamedScene {
    std::string_view name;
    SceneEntry entry;
};

constexpr NamedScene kScenes[] = {
    {"go_feed", go_feed::scene},
    {"go_machine", go_machine::scene},
    {"scene001", scene001::scene},
};

} // namespace

SceneEntry FindScene(std::string_view name) {
    for (const NamedScene& named : kScenes)
        if (named.name == name) return named.entry;
    return nullptr;
}

} // namespace reef::scenes
