// Pieces shared by the aquarium HUD panels.
#pragma once

#include "ui/bind_ui_files.h"

#include <string>

/// A menu button: a click element `id` at (x, y) under `parent`, showing the icon frame of sheet
/// "popup_info" with its label frame `label_gap` points below it. Returns the click element.
reef::Element* hud_icon_button(reef::Element* parent, int id, float x, float y, int icon_frame,
                               int label_frame, float label_gap);

/// A text under `parent` at (x, y) in the given size, colour and weight, whose box lies on its position by
/// `align_h` (ALIGN_HORIZONTAL_*), vertically centred. With `refresh` it is rendered at once; without, it
/// shows once the game writes it.
reef::Element* hud_text(reef::Element* parent, std::string text, float x, float y, int size, reef::Rgba color,
                        int weight, int align_h, bool refresh = true);
