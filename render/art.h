// The project's own pictures, drawn in vectors through the Painter: the creatures, the objects and the
// props of the tank, and the layers of its sea. A frame of role `art` names its picture by its glyph
// ("clownfish", "clownfish tail", "castle", "water 2", ...); the panels show it as an image and the world
// draws it through the same painter, so a species looks the same wherever it is shown.
//
// Every picture is drawn facing right, centred on the origin of the painter's user space (y down), into a
// box of `w` x `h` user units; a mirror in the painter's transform turns it.
#pragma once

#include "host/painter.h"

#include <string_view>

namespace reef::render::art {

/// Whether `key` names a picture of ours.
bool Known(std::string_view key);

/// Draws the picture `key` into the box; `base` is its frame's colour, for pictures that take one. An
/// unknown key draws nothing.
void Draw(Painter& p, std::string_view key, double w, double h, Rgba base);

/// The picture's own width over its height; 0 for one that takes the shape of its frame (a layer of the
/// sea, a swatch).
double Aspect(std::string_view key);

/// Whether the picture is one of the sea's still layers (a water, a sand, the back layer): the renderer
/// draws those once at the screen's scale and blits them.
bool Still(std::string_view key);

} // namespace reef::render::art
