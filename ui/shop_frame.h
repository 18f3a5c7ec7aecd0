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

#include "host/search_memo.h"
#include "ui/bind_ui_files.h"

#include <array>
#include <cstddef>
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

// What makes a panel the shop or the inventory. The categories are indexed by value, from `first` to
// `last` inclusive; the routines are the panel's own, so that every switch runs through them by name.
struct Frame {
    int own_tag;     // raised on push, above everything but the status bar
    int first, last; // SHOP_TYPE_START / _END, INVEN_TYPE_START / _END
    std::span<const Category> categories;
    int logo;                                    // "popup_info" frame of the logo button 200
    int switch_state;                            // view entered by 200, 201 and 202
    void (*build_corner)(reef::Element* parent); // the legends or the bag indicator, at the bottom left
    void (*closealltab)();
    void (*tab_visible)(int category, int tabindex, bool ison);
};

/// Builds the frame under the panel root (`GetLastPanel`); for the start entry point.
void Build(const Frame& frame);
/// The push with initialisation: first category, tab 0, pages 0, both actions reset and neither started.
/// Inline (below), so that each panel's push calls its own routines directly.
inline void Push(const Frame& frame);
/// The event entry point.
void Event(const Frame& frame, const UIEvent& evt);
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

/// The strip ids of the categories `First` to `Last`.
template <int First, int Last>
inline constexpr auto kStripIds = [] {
    std::array<int, Last - First + 1> ids{};
    for (int category = First; category <= Last; ++category)
        ids[size_t(category - First)] = StripBase(category);
    return ids;
}();

/// Shows or hides the strip of `category`; showing it also moves the pager to the category's page and the
/// strip's tab control to `tabindex`. Inline: hiding every strip runs it once a category on every push and
/// pop, so the strips of the frame's own categories `First` to `Last` are kept as SearchUI answers them
/// (until a tree or an id changes); any other category is searched.
template <int First, int Last> inline void TabVisible(int category, int tabindex, bool ison) {
    static reef::SearchMemo<Last - First + 1> strips;
    reef::UIHost& host = Host();
    const int tag = host.GetMyTagID();
    const int base = StripBase(category);
    reef::Element* strip = category >= First && category <= Last
                               ? strips.Find(host, tag, kStripIds<First, Last>)[size_t(category - First)]
                               : host.SearchUI(tag, base);
    strip->SetVisible(ison);
    if (!ison) return;
    host.SearchUI(tag, kPager)->SetCustomEvent(IE_SLIDE_INIT_PAGE, category);
    host.SearchUI(tag, base + 100)->SetCustomEvent(IE_TABCTRL_INIT_LOCATE, tabindex);
}

inline void Push(const Frame& frame) {
    reef::UIHost& host = Host();
    frame.closealltab();
    host.MoveToTopPanel(frame.own_tag);
    host.MoveToTopPanel(TAG_BASEMENU_UNDER);
    const int tag = host.GetMyTagID();
    host.SearchUI(tag, 5000)->SetCustomEvent(IE_ACTION_INIT);
    host.SearchUI(tag, 5001)->SetCustomEvent(IE_ACTION_INIT);
    host.SearchUI(tag, kPager)->SetCustomEvent(IE_SLIDE_INIT_PAGE, 0);
    host.SearchUI(tag, kItemArea)->SetCustomEvent(IE_SLIDE_INIT_PAGE, 0);
    frame.tab_visible(frame.first, 0, true);
}

} // namespace shop_frame
