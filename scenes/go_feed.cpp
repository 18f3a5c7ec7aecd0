/*
 * Sends actor 0 to actor 1; the speed is set before the move.
 */
#include "scenes/scenes.h"

namespace reef::scenes::go_feed {

Sequence scene(SceneObject& obj) {
    Actor& animal = obj.GetActor(0);
    Actor& food = obj.GetActor(1);

    animal._set_speed(300);
    animal._move_to_actor(food);
    co_await wait();
}

} // namespace reef::scenes::go_feed
