// What the benchmarks start from: the system's data loaded once, hosts set up as the application sets them
// up, a game that does nothing, and the shop view settled.
//
// The game behind these hosts hears everything and does nothing, so the figures are the screen layer's
// own: the stand-in game and the recording game both allocate as they act, and a real game's costs are
// its own.
#pragma once

#include "host/draw_list.h"
#include "host/ui_host.h"

#include <memory>
#include <vector>

namespace reef::bench {

/// The string table and the sheet catalogue, loaded from the data folder at the first call.
const StringTable& Strings();
const SheetCatalogue& Sheets();

/// A game that hears everything and does nothing.
inline GameListener& QuietGame() {
    static GameListener game;
    return game;
}

/// A fresh host with the data, the catalogue of definitions, the registry hooks and the quiet game; nothing
/// registered or opened.
std::unique_ptr<UIHost> FreshHost();

/// A host after RegistUIFiles, OpenPanel_Title and OpenPanel_Game, in `state` (GS_VIEW_SHOP by default),
/// its actions, animations and slides run to rest.
std::unique_ptr<UIHost> BootedHost(int state);
std::unique_ptr<UIHost> ShopHost();

/// Ticks of 16 ms until nothing runs (at most ten seconds of them).
void Settle(UIHost& host);

/// What the shop view shows, by the kind of widget another toolkit would draw it with.
struct VisibleCounts {
    int buttons = 0; // click elements and checks (a check's looks are its face, not buttons of their own)
    int images = 0;  // images and animations
    int texts = 0;   // texts and number fonts
    int gauges = 0;  // image gauges and slide gauges
};
/// Counts the pieces of `list` that lie at least partly inside their clip, and the shown buttons of the
/// panels it draws.
VisibleCounts CountVisible(const UIHost& host, const DrawList& list);

} // namespace reef::bench
