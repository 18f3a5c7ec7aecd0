// Pieces the social and mail screens share: the corner controls of a full-screen frame, labelled buttons,
// the player's picture with the friend number, and the neighbour-style slot grids.
#pragma once

#include "ui/bind_ui_files.h"

#include <span>
#include <string>

// Half the area the frame's corner pieces are laid out in: the screen, but never larger than the
// 960 x 640 frame art, so the corner controls stay both on the screen and inside the frame.
struct SocialFrame {
    float half_w;
    float half_h;
};
SocialFrame social_frame();

// The y of the row of controls along the bottom of a frame, clear of the status bar beneath it.
float social_bottom_row_y();

/// A text of `size` points; `h_align` (ALIGN_HORIZONTAL_*) picks which end lies on (x, y).
reef::Element* social_text(reef::Element* parent, std::string text, float x, float y, int size,
                           int h_align = ALIGN_HORIZONTAL_CENTER);

/// A click element `id` showing "popup_info" `frame`, with the label string `label` of `label_size` on it.
reef::Element* social_button(reef::Element* parent, int id, float x, float y, int frame, int label,
                             int label_size);

/// The back button 9000 at the top left, labelled Back.
void social_back_button(reef::Element* parent);

/// The screen's title, string `title`, at the top right, ending at the frame's right edge.
void social_title(reef::Element* parent, int title);

/// The player's picture at the bottom left and, beside it, the friend number 6000 that the game sets.
void social_friend_count(reef::Element* parent);

// The ids of slot n of a grid (each + n): the plain face and, over it, the face with a person, each with a
// user-render area; the person's holds the name and level texts, the state icons (icon i at kFirstIcon +
// kIconStep x i) and the energy icon. The plain face's area and the first icon share an id.
namespace social_slot_ids {
inline constexpr int kFirstPersonFace = 1100;
inline constexpr int kFirstPlainFace = 1200;
inline constexpr int kFirstPersonArea = 4100;
inline constexpr int kFirstPlainArea = 4200;
inline constexpr int kFirstIcon = 4200;
inline constexpr int kIconStep = 100;
inline constexpr int kFirstEnergy = 4600;
} // namespace social_slot_ids

// The look of a grid of player slots. Slot n on page p, row r and column c (n = per_page * p + 2 * r + c)
// stands at x = -225 + 450 * c, y = top - row_step * r within its page. Its state icons lie at one spot.
struct SocialSlotGrid {
    int per_page;
    float top;
    float row_step;
    std::span<const int> icon_frames; // "popup_info" frames of the state icons
    bool energy;                      // a neighbour slot also shows the energy icon
};

/// Builds the slide's `pages` pages, each a 960-wide cell, with their slots.
void social_slot_pages(reef::Element* slide, int pages, const SocialSlotGrid& grid);
