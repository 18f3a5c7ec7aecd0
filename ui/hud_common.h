// Pieces shared by the aquarium HUD panels.
#pragma once

#include "host/search_memo.h"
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

/// Shows or hides each element of panel `tag` named in `Ids`. The pushes run it on every view change with
/// fixed lists: each list's elements are found with SearchUI once and again only after a tree or an id
/// changed, so that showing and hiding them touches the elements alone.
template <int... Ids> void hud_set_visible(int tag, bool shown) {
    static_assert(((Ids != 0) && ...), "the unset id names no element of its own");
    static reef::SearchMemo<sizeof...(Ids)> memo;
    for (reef::Element* e : memo.Find(Host(), tag, {Ids...})) e->SetVisible(shown);
}
