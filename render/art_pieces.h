// The collection's pieces among the project's own pictures (render/art.h): a shell, a coral, a pearl, a sea
// star and an old coin, each in its frame's colour, drawn square and centred as every picture is.
#pragma once

#include "host/painter.h"

#include <string_view>

namespace reef::render::art {

/// Whether `key` names a collection piece ("shell", "coral", "pearl", "star", "coin").
bool IsPiece(std::string_view key);
/// Draws the piece `key` into a box of `w` x `h` in the colour `base`; false for a key that names none.
bool DrawPiece(Painter& p, std::string_view key, double w, double h, Rgba base);

} // namespace reef::render::art
