#include "scenes/scenes.h"

namespace reef::scenes::scene001 {

namespace {

struct Leg {
    double speed;
    double x, y;
};

// Each leg runs at the speed set just before it: the second is the slowest.
constexpr Leg kPath[] = {
    {50, 200, 0},
    {30, 200, 100},
    {100, -200, -100},
    {200, 200, 100},
};

} // namespace

Sequence scene(SceneObject& obj) {
    Actor& animal = obj.GetActor(0);

    for (const Leg& leg : kPath) {
        animal._set_speed(leg.speed);
        animal._move_to_pos(leg.x, leg.y);
        co_await wait();
    }
}

} // namespace reef::scenes::scene001
