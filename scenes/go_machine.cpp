/*
 * Sends actor 0 to actor 1, with speed and camera set before the move starts.
 */
#include "scenes/scenes.h"

namespace reef::scenes::go_machine {

Sequence scene(SceneObject& obj) {
    Actor& animal = obj.GetActor(0);
    Actor& machine = obj.GetActor(1);

    animal._set_speed(200);
    animal._set_camfocus(true);
    animal._move_to_actor(machine);
    co_await wait();
}

} // namespace reef::scenes::go_machine
