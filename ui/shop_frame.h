// The frame that the shop and the inventory share: a vertical pager of goods categories in the left column,
// one tab strip per category along the top, an item area that the game fills, a back button, three buttons
// that switch to the twin panel, and a corner piece of the panel's own (the shop's legends, the inventory's
// bag indicator).
//
// Ids, for category c (its value, which is also its pager page) and tab i, with B = 10000 + 1000 * c:
//   1000 the pager, 500 + c its page labels, 6000 the item area, 100 back, 200 logo, 201 / 202 arrows,
//   B the strip, B + 100 its tab control, B + 200 + i the tab buttons, B + 300 + i and B + 310 + i the tab
//   labels in the unselected and the selected look, 5000 / 5001 the opening and closing actions.
//
// Every strip, tab button and both looks of every tab are built once, at start. Switching only shows, hides
// and positions existing elements. Which category and tab are current lives in the host's elements (which
// strip is visible, the pager's page, each tab control's position); the frame keeps no state of its own.
// Every lookup goes under the tag that GetMyTagID answers.
#pragma once

#include "ui/bind_ui_files.h"

#include <span>

namespace shop_frame {

// "popup_info" frames and the string of one tab.
struct Tab {
    int label;        // string id
    int icon_on;      // icon in the selected look
    int icon_off;     // icon in the unselected look
    bool all = false; // the All tab: its icons carry the letter "A"
};

struct Category {
    int label; // string id
    int icon;  // "popup_info" frame
    std::span<const Tab> tabs;
};

// What makes a panel the shop or the inventory: data only. The categories are indexed by value, from
// `first` to `last` inclusive.
struct Frame {
    int own_tag;     // raised on push, above everything but the status bar
    int first, last; // SHOP_TYPE_START / _END, INVEN_TYPE_START / _END
    std::span<const Category> categories;
    int logo;         // "popup_info" frame of the logo button 200
    int switch_state; // view entered by 200, 201 and 202
};

/// Builds the frame under the panel root (`GetLastPanel`), with the panel's own corner piece (the legends
/// or the bag indicator, at the bottom left) built by `build_corner`; for the start entry point.
void Build(const Frame& frame, void (*build_corner)(reef::Element* parent));
/// The push with initialisation: first category, tab 0, pages 0, both actions reset and neither started.
void Push(const Frame& frame);
/// The event entry point.
void Event(const Frame& frame, const UIEvent& evt);
/// Hides every strip of the frame's categories.
void CloseAllTabs(const Frame& frame);
/// Shows or hides the strip of `category`; showing it also moves the pager to the category's page and the
/// strip's tab control to `tabindex`.
void TabVisible(int category, int tabindex, bool ison);
/// Hides all strips, then shows `category` with `tab` selected.
void MoveCategory(const Frame& frame, int category, int tab);
/// The id base of a category's strip. The game may name any category: far outside the table, every one
/// names the same base, which no element has, with room for the offsets added to it.
constexpr int StripBase(int category) {
    return category < -1000 || category > 1000 ? -1000000 : 10000 + 1000 * category;
}

/// The category whose strip holds the tab control `id` (StripBase(category) + 100).
constexpr int CategoryOfTabControl(int id) {
    return (id - StripBase(0) - 100) / 1000;
}

// Ids of the frame.
inline constexpr int kPager = 1000;
inline constexpr int kItemArea = 6000;
inline constexpr int kBack = 100;
inline constexpr int kLogo = 200;
inline constexpr int kArrowLeft = 201;
inline constexpr int kArrowRight = 202;
inline constexpr int kOpening = 5000;
inline constexpr int kClosing = 5001;

} // namespace shop_frame
