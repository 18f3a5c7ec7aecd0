// A scene object that stands in for the game's: two actors that record the commands they are given, and a
// record of End. Tests and the scenario language drive scenes on it and compare the record word for word.
//
// The record is one word per command, actors named by their index:
//   speed:A:S      actor A set to speed S
//   to_actor:A:B   actor A moves to actor B
//   to_pos:A:X,Y   actor A moves to X, Y
//   camfocus:A     the camera follows actor A (camfocus_off:A when turned off)
//   end            End on the scene object
// Numbers are written the shortest way that reads back exactly: 300, 0.5, -50.
#pragma once

#include "scenes/runner.h"

#include <string>
#include <string_view>
#include <vector>

namespace reef::scenes {

class RecordingScene : public SceneObject {
  public:
    static constexpr int kActors = 2;

    RecordingScene();

    // Actors 0 and 1; any other index answers an actor that ignores every command and records nothing.
    Actor& GetActor(int index) override;
    void End() override;

    // start of the scene with that name ("go_feed", "go_machine", "scene001"); false when no scene has that
    // name, or when this object's sequence is still running or suspended.
    bool Start(std::string_view name);
    void Resume() { resume(*this); }

    const std::vector<std::string>& Commands() const { return commands_; }
    // The record as one line, words separated by spaces.
    std::string CommandsText() const;
    bool Ended() const { return ends_ > 0; }
    int EndCount() const { return ends_; }

  private:
    class RecordingActor : public Actor {
      public:
        RecordingActor(RecordingScene& owner, int index) : owner_(owner), index_(index) {}
        void _set_speed(double speed) override;
        void _move_to_actor(Actor& target) override;
        void _move_to_pos(double x, double y) override;
        void _set_camfocus(bool on) override;

      private:
        RecordingScene& owner_;
        int index_;
    };
    class InertActor : public Actor {
      public:
        void _set_speed(double) override {}
        void _move_to_actor(Actor&) override {}
        void _move_to_pos(double, double) override {}
        void _set_camfocus(bool) override {}
    };

    // The index of one of this scene's actors, or "?" for any other actor.
    std::string NameOf(const Actor& actor) const;

    RecordingActor actors_[kActors];
    InertActor inert_;
    std::vector<std::string> commands_;
    int ends_ = 0;
};

// A number as the record writes it.
std::string FormatNumber(double value);

} // namespace reef::scenes
