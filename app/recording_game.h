// A game that acts on nothing and records everything the host tells or hands it: the passive game behind
// every scenario and most tests.
#pragma once

#include "host/ui_host.h"

#include <vector>

namespace reef::app {

class RecordingGame : public GameListener {
  public:
    struct Listened {
        int state;
        bool init;
        Value value;
    };
    struct Dispatched {
        int tag;
        UIEvent evt;
    };
    struct WorldTouch {
        TouchPhase phase;
        Vec2 point;
    };

    void ChangeListenerState(int state, bool init, Value value) override {
        listened.push_back({state, init, value});
    }
    void OnPanelEvent(int tag, const UIEvent& evt) override { events.push_back({tag, evt}); }
    void OnWorldTouch(TouchPhase phase, Vec2 point) override { world.push_back({phase, point}); }
    void PlaySound(int cue) override { sounds.push_back(cue); }

    std::vector<Listened> listened;
    std::vector<Dispatched> events;
    std::vector<WorldTouch> world;
    std::vector<int> sounds;
};

} // namespace reef::app
