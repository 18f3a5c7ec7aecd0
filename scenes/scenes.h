// The actor scenes: each is a namespace with its entry point `scene`, started with `start`.
#pragma once

#include "scenes/runner.h"

#include <string_view>

namespace reef::scenes {

// The sea animal (actor 0) goes to its food (actor 1) at speed 300, then the scene ends.
namespace go_feed {
Sequence scene(SceneObject& obj);
}

// The sea animal (actor 0) goes to a machine (actor 1) at speed 200 with the camera following it, then the
// scene ends.
namespace go_machine {
Sequence scene(SceneObject& obj);
}

// The sea animal (actor 0) swims a fixed path of four legs, each at its own speed, then the scene ends.
namespace scene001 {
Sequence scene(SceneObject& obj);
}

// The entry point of the scene named "go_feed", "go_machine" or "scene001"; null for any other name.
SceneEntry FindScene(std::string_view name);

} // namespace reef::scenes
