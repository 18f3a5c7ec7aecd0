// Pieces shared by the sea-animal care panels: styled texts, the open/close action pair, and the card strip
// that slides up from the bottom edge (the total command view and the command strip).
#pragma once

#include "ui/bind_ui_files.h"

#include <functional>
#include <string>

namespace care {

inline constexpr reef::Rgba kWhite{255, 255, 255, 255};
inline constexpr reef::Rgba kBlack{0, 0, 0, 255};
inline constexpr reef::Rgba kDark{48, 40, 32, 255};     // dark glyphs on the light popup frames
inline constexpr reef::Rgba kLight{250, 244, 226, 255}; // light outline behind dark glyphs
inline constexpr reef::Rgba kGrey{150, 150, 150, 255};  // unselected tab titles
inline constexpr reef::Rgba kShade{70, 70, 70, 255};    // outline of unselected tab titles
inline constexpr reef::Rgba kNavy{20, 44, 86, 255};     // outline of popup titles

inline constexpr int kNoAlign = -1;

// How a text looks. Alignments left at kNoAlign are not applied, so the host's default (centred on the
// position) holds. A colour pair with a stroke draws the glyphs on an outline of the back colour.
struct TextStyle {
    float size = 20;
    int weight = FONT_NORMAL;
    reef::Rgba color = kWhite;
    reef::Rgba back = kBlack;
    float stroke = 0;     // 0: no outline option applied
    int pos_h = kNoAlign; // ALIGN_HORIZONTAL_*: which point of the box lies on the position
    int pos_v = ALIGN_VERTICAL_CENTER;
    int align = kNoAlign; // ALIGN_HORIZONTAL_* of the lines inside the box
    float box_w = 0, box_h = 0;
    bool refresh = true; // IE_TEXT_REFLASH after the other options
};

// Common looks.
inline constexpr TextStyle kTitle{.size = 32, .weight = FONT_EXTRABOLD, .back = kNavy, .stroke = 3};
inline constexpr TextStyle kUseLabel{.size = 20, .weight = FONT_BOLD, .align = ALIGN_HORIZONTAL_CENTER};

/// Makes a text under `parent` with `style`; `id` 0 leaves the element without an id.
reef::Element* Text(reef::Element* parent, std::string text, float x, float y, const TextStyle& style,
                    int id = 0);
/// The same for a string of the game's table.
reef::Element* StringText(reef::Element* parent, int string_id, float x, float y, const TextStyle& style,
                          int id = 0);
/// A text that starts at its position (left-aligned) or ends there (right-aligned).
TextStyle LeftAligned(TextStyle style);
TextStyle RightAligned(TextStyle style);

/// An image under `parent`.
reef::Element* Image(reef::Element* parent, float x, float y, const char* sheet, int frame);

/// The popup action pair.
inline constexpr int kOpening = 5000;
inline constexpr int kClosing = 5001;

/// The popup action pair under `parent`: opening kOpening (scale 0.1 to 1.0) holding closing kClosing (scale
/// 1.0 to 0.01). Answers 5001, under which the popup's content hangs.
reef::Element* ScalePair(reef::Element* parent, float open_seconds, float close_seconds);

/// Resets 5000 and 5001 of panel `tag` and starts 5000: the opening of every push.
void Reopen(int tag);
/// Starts action `id` of panel `tag`.
void Start(int tag, int id);

// The card strip: a bar 300 points below the bottom edge that slides up by 298 points on opening and down by
// 320 on closing, with the close button 9000 over the whole screen above it, its background, and the
// horizontal strip 3000 of cards 202 by 300 points apart. `card(cell, i)` fills cell i.
inline constexpr int kStripId = 3000;
inline constexpr float kCardPitch = 202;
inline constexpr float kCardHeight = 300;
inline constexpr float kUseButtonY = -80; // the use button of a card, below its picture

/// Builds the bar under the panel root and answers the closing action 5001, under which the panel adds its
/// frame, tabs and user-render area.
reef::Element* CardStrip(reef::Element* root, int cards,
                         const std::function<void(reef::Element*, int)>& card);
/// A card's use button: image "popup_info" 10 at the use-button spot; its labels are appended by the caller.
reef::Element* UseButton(reef::Element* parent, int id);

} // namespace care
