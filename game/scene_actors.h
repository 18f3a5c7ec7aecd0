// The stand-in game's actor scenes: the actors are things of the aquarium; a move ends when the thing
// arrives, and the game resumes the scene then. Private to game/.
#pragma once

#include "game/stand_in_game.h"

#include <algorithm>

namespace reef::game {

// Joins a scene to two things of the aquarium, numbered 0 and 1 for the scene. The actors' orders
// write a speed, a goal or the camera's focus into the game and return at once; the travelling is
// not done here.
class StandInGame::Scene : public scenes::SceneObject {
  public:
    class ThingActor : public scenes::Actor {
      public:
        ThingActor(StandInGame& game, int index) : game_(game), index_(index) {}
        void _set_speed(double speed) override {
            // Speeds of 0 or less become 1, so a moving thing keeps a pace above zero.
            if (Thing* t = get()) t->speed = static_cast<float>(std::clamp(speed, 1.0, 2000.0));
        }
        void _move_to_actor(scenes::Actor& target) override {
            auto* other = dynamic_cast<ThingActor*>(&target);
            Thing* t = get();
            // A target that is not a thing, such as still_, or one whose index is out of range
            // leaves the order without effect.
            if (!t || !other || !other->get()) return;
            t->follow = other->index_;
            t->moving = true;
        }
        void _move_to_pos(double x, double y) override {
            if (Thing* t = get()) {
                // Ends any earlier following, so that the fixed place is the one goal.
                t->follow = -1;
                t->tx = static_cast<float>(x);
                t->ty = static_cast<float>(y);
                t->moving = true;
            }
        }
        void _set_camfocus(bool on) override { game_.focus_ = on ? index_ : -1; }
        int index() const { return index_; }

      private:
        // Looked up for each order, because a kept pointer would dangle once things_ grows.
        Thing* get() {
            return index_ >= 0 && index_ < static_cast<int>(game_.things_.size()) ? &game_.things_[index_]
                                                                                  : nullptr;
        }
        StandInGame& game_;
        int index_;
    };
    // Answers for any index other than 0 and 1, so a scene naming further actors runs on with
    // orders that do nothing.
    class Still : public scenes::Actor {
        void _set_speed(double) override {}
        void _move_to_actor(scenes::Actor&) override {}
        void _move_to_pos(double, double) override {}
        void _set_camfocus(bool) override {}
    };

    Scene(StandInGame& game, int animal, int target) : game_(game), actors_{{game, animal}, {game, target}} {}
    scenes::Actor& GetActor(int index) override {
        if (index == 0 || index == 1) return actors_[index];
        return still_;
    }
    // Raises a flag and leaves the Scene object alive, as this call is still running inside it.
    void End() override { game_.scene_done_ = true; }
    int animal() const { return actors_[0].index(); }
    int target() const { return actors_[1].index(); }

  private:
    StandInGame& game_;
    ThingActor actors_[2];
    Still still_;
};

} // namespace reef::game
