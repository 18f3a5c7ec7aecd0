// The draw list: what one frame shows, bottom to top, each piece with its screen transform.
#pragma once

#include "host/canvas.h" // still reached through here by a few callers that draw a list
#include "host/element.h"
#include "host/geometry.h"

#include <vector>

namespace reef {

class UIHost;

struct DrawItem {
    const Element* element = nullptr; // an image, text, number font, gauge, animation or user-render area
    int tag = 0;                      // the panel it belongs to
    Xform xf;                         // the element's own frame: screen = xf.apply(local)
    Rect clip;                        // screen area it may cover (the screen, narrowed by slides)
};

/// A dimming of everything drawn before it, over the whole screen: the host lays one beneath each panel it
/// opened itself (its root carries IE_POPUP), so that a popup reads over a dimmed screen and stacked
/// popups read as stacked.
struct Scrim {
    size_t before = 0; // drawn just before items[before] (after the last item when it is items.size())
    int tag = 0;       // the popup it lies beneath
};

struct DrawList {
    bool world = false; // the game world is drawn beneath the items
    std::vector<DrawItem> items;
    std::vector<Scrim> scrims; // in drawing order
    void clear() {
        world = false;
        items.clear();
        scrims.clear();
    }
};

/// Walks the stack from the topmost panel that covers (IE_END_RENDER 1 applied during its stay; or from the
/// world and the bottom panel when none does) to the top, through visible subtrees only. Within a panel,
/// its backgrounds (images of the catalogue's background role) come first, in the order it built them,
/// then the rest in the order built: what hides what is decided here alone. A popup's panel has a scrim
/// beneath it. Reuses `out`'s storage, so a
/// warm list allocates nothing.
void BuildDrawList(const UIHost& host, DrawList& out);

} // namespace reef
