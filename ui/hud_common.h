// Pieces shared by the aquarium HUD panels.
#pragma once

#include "ui/bind_ui_files.h"

#include <initializer_list>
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

/// Shows or hides each element of panel `tag` named in `ids`. Inline: the pushes call it with fixed lists.
inline void hud_set_visible(int tag, std::initializer_list<int> ids, bool shown) {
    reef::UIHost& host = Host();
#pragma GCC unroll 16
    for (int id : ids) host.SearchUI(tag, id)->SetVisible(shown);
}
