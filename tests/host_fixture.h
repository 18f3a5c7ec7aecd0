// A host with the registry's panels behind a recording game, driven as a person would: taps at the point an
// element visibly lies, drags, and the clock.
#pragma once

#include "app/recording_game.h"
#include "host/ui_host.h"
#include "ui/bind_ui_files.h"

#include <gtest/gtest.h>

#include <string>

namespace reef::test {

class HostFixture : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }

    // A fresh host with data loaded, registered; `boot` also opens the title and the game panels.
    void Reset(bool boot = true, float w = 960, float h = 640, int language = 1) {
        host = std::make_unique<UIHost>();
        game = app::RecordingGame{};
        sounds_seen = 0;
        host->SetScreenSize(w, h);
        host->SetLanguage(language);
        host->SetGame(&game);
        host->SetDefinitions(PanelCatalogue());
        host->SetRegistryHooks(RegistryHooksForHost());
        std::string error;
        if (auto strings = StringTable::Load(REEFUI_DATA_DIR "/strings/en.tsv", &error))
            host->SetStrings(*strings);
        SheetCatalogue sheets;
        if (sheets.Load(REEFUI_DATA_DIR "/sheets", &error)) host->SetSheets(std::move(sheets));
        RegistUIFiles(*host);
        if (boot) {
            OpenPanel_Title();
            OpenPanel_Game();
        }
        sounds_seen = game.sounds.size(); // the title's music is not the test's
    }

    Element* Find(int tag, int id) { return host->SearchUI(tag, id); }

    // Press and release where the element visibly lies; fails the test when it cannot be touched.
    void Tap(int tag, int id) {
        auto point = host->TapPoint(Find(tag, id));
        ASSERT_TRUE(point.has_value()) << "element " << id << " of panel " << tag << " cannot be touched";
        TouchAt(point->x, point->y);
    }
    void TouchAt(float x, float y) {
        host->Touch(TouchPhase::Down, {x, y});
        host->Touch(TouchPhase::Up, {x, y});
    }
    // Press at (x1, y1), move to (x2, y2) over `ms` in steps of at most 16 ms, release.
    void Drag(float x1, float y1, float x2, float y2, int ms = 200) {
        host->Touch(TouchPhase::Down, {x1, y1});
        int steps = std::max(1, (ms + 15) / 16);
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / steps;
            host->Tick(ms / 1000.0f / steps);
            host->Touch(TouchPhase::Move, {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
        }
        host->Touch(TouchPhase::Up, {x2, y2});
    }
    void TickMs(int ms) {
        while (ms > 0) {
            int step = std::min(ms, 16);
            host->Tick(step / 1000.0f);
            ms -= step;
        }
    }
    // Ticks until nothing runs, at most 10 seconds.
    void Settle() {
        for (int i = 0; i < 625 && host->Busy(); ++i) host->Tick(0.016f);
    }
    std::vector<int> Stack() const { return host->Stack(); }
    // The sounds played since the last call.
    std::vector<int> Sounds() {
        std::vector<int> out(game.sounds.begin() + sounds_seen, game.sounds.end());
        sounds_seen = game.sounds.size();
        return out;
    }
    bool Dispatched(int tag, int type, int id) const {
        for (const auto& d : game.events)
            if (d.tag == tag && d.evt.type == type && d.evt.id == id) return true;
        return false;
    }

    std::unique_ptr<UIHost> host;
    app::RecordingGame game;
    size_t sounds_seen = 0;
};

} // namespace reef::test
