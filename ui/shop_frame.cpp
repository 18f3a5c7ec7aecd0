#include "ui/shop_frame.h"

#include <string>
#include <utility>

namespace shop_frame {
namespace {

// Pager geometry: pages 150 apart downwards, dragged in a 350 x 500 area.
constexpr float kPageSpacing = 150;
constexpr float kPagerW = 350, kPagerH = 500;
// Tab buttons: 150 apart to the right of the first.
constexpr float kTabSpacing = 150;

// Places on the screen, from its half sizes. The buttons line the top edge and everything hangs from
// there: the category column along the left edge, the tab strips under the buttons right of the column, the
// item frame between the column and the right edge. The status bar lies along the bottom edge in these
// views, so only the corner piece comes near it, and nothing is placed in its last 66 points.
struct Layout {
    float hw, hh;
    float column_x() const { return -hw + 180; }
    float column_y() const { return hh - 285; }
    float header_y() const { return hh - 40; } // the row of buttons
    float divider_x() const { return -hw + 360; }
    float divider_y() const { return hh - 325; }
    float items_x() const { return (divider_x() + hw) / 2; }
    float items_y() const { return hh - 365; }
    float strip_x() const { return -hw + 435; }
    float strip_y() const { return hh - 115; }
};

Layout ScreenLayout() {
    reef::UIHost& host = Host();
    return {host.GetScreenWidth() / 2, host.GetScreenHeight() / 2};
}

reef::Element* Image(reef::Element* parent, float x, float y, int frame) {
    return parent->AppendUI(Host().MakeImage(x, y, "popup_info", frame, true));
}

reef::Element* Text(reef::Element* parent, std::string text, float x, float y, float size, reef::Rgba color) {
    reef::Element* t = parent->AppendUI(Host().MakeText(std::move(text), x, y));
    t->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    t->SetCustomEvent(IE_TEXT_FONT_COLOR, color.r, color.g, color.b, color.a);
    return t;
}

// A click element holding one image.
void Button(reef::Element* parent, int id, float x, float y, int frame) {
    reef::Element* button = parent->AppendUI(Host().MakeDoClick(id, x, y));
    Image(button, 0, 0, frame);
}

// One page of the pager: the category icon with its label to the right.
void CategoryPage(reef::Element* pager, int value, const Category& category) {
    reef::Element* page = pager->AppendUI(Host().MakeTag(0, -kPageSpacing * value));
    Image(page, -115, 0, category.icon);
    reef::Element* label = Text(page, Host().GetString(category.label), -55, 0, 25, {255, 255, 255, 255});
    label->SetEventID(500 + value);
    label->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_EXTRABOLD);
    label->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    label->SetCustomEvent(IE_TEXT_REFLASH);
}

// A tab's label lies between its icon (40 points wide at -44) and the right edge of its 136-point background.
constexpr float kTabLabelX = 21, kTabLabelWidth = 82, kTabLabelHeight = 44;

// One look of a tab button: background, label and icon; the All tab's icon carries the letter "A".
reef::Element* TabLook(int look_id, int background, const Tab& tab, int label_id, int icon, bool selected) {
    reef::UIHost& host = Host();
    reef::Element* look = host.MakeDoClick(look_id, 0, 0);
    look->SetCustomEvent(IE_SET_BUMPPING, 0);
    Image(look, 0, 0, background);
    // The label fills the tab right of its icon, in a box it is fitted to (smaller, or on two lines).
    reef::Element* label = Text(look, host.GetString(tab.label), kTabLabelX, 0, selected ? 18 : 17,
                                selected ? reef::Rgba{0, 0, 0, 255} : reef::Rgba{128, 128, 128, 255});
    label->SetEventID(label_id);
    label->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
    label->SetCustomEvent(IE_TEXT_RENDERSIZE, kTabLabelWidth, kTabLabelHeight);
    label->SetCustomEvent(IE_TEXT_REFLASH);
    reef::Element* mark = Image(look, -44, 0, icon);
    if (tab.all) {
        reef::Element* letter = selected ? Text(mark, "A", 0, 0, 21, {255, 255, 255, 255})
                                         : Text(mark, "A", 0, 0, 20, {128, 128, 128, 255});
        if (selected) {
            letter->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 135, 206, 250, 255);
            letter->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
        }
        letter->SetCustomEvent(IE_TEXT_REFLASH);
    }
    return look;
}

// The tab strip of one category: a tag holding the tab control and its tab buttons, both looks each.
void TabStrip(reef::Element* parent, const Layout& at, int value, const Category& category) {
    reef::UIHost& host = Host();
    const int base = StripBase(value);
    reef::Element* strip = parent->AppendUI(host.MakeTag(at.strip_x(), at.strip_y()));
    strip->SetEventID(base);
    reef::Element* control = strip->AppendUI(host.MakeTabControl(int(category.tabs.size())));
    control->SetEventID(base + 100);
    for (int i = 0; i < int(category.tabs.size()); ++i) {
        const Tab& tab = category.tabs[i];
        reef::Element* off = TabLook(1, 91, tab, base + 300 + i, tab.icon_off, false);
        reef::Element* on = TabLook(2, 90, tab, base + 310 + i, tab.icon_on, true);
        control->AppendUI(host.MakeDoCheck(base + 200 + i, kTabSpacing * i, 0, off, on));
    }
}

reef::Element* Find(int id) {
    return Host().SearchUI(Host().GetMyTagID(), id);
}

} // namespace

void Build(const Frame& frame, void (*build_corner)(reef::Element* parent)) {
    reef::UIHost& host = Host();
    const Layout at = ScreenLayout();
    reef::Element* root = host.GetLastPanel();
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));
    reef::Element* open = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, 0.3, 0));
    open->SetEventID(kOpening);
    reef::Element* content = open->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.3, 0));
    content->SetEventID(kClosing);

    // Backdrops of the category column and of the item frame.
    Image(content, at.column_x(), at.column_y() - 10, 62);
    Image(content, at.items_x(), at.items_y(), 88);

    // The category pager; its holder only places it in the column, the view area is centred on it.
    reef::Element* column = content->AppendUI(host.MakeTag(at.column_x(), at.column_y()));
    const float travel = kPageSpacing * frame.last;
    reef::Element* pager = column->AppendUI(host.MakeDoSlide(SLIDE_VERTICAL, 0, travel, frame.last));
    pager->SetEventID(kPager);
    pager->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, kPagerW, kPagerH);
    for (int c = frame.first; c <= frame.last; ++c) CategoryPage(pager, c, frame.categories[c - frame.first]);

    reef::Element* items = content->AppendUI(host.MakeTag(at.items_x(), at.items_y()));
    items->SetEventID(kItemArea);

    // The main background and the main frame (the rule between column and items), drawn over the pager and
    // the item area.
    Image(content, 0, 0, 103);
    Image(content, at.divider_x(), at.divider_y(), 56);

    Button(content, kBack, at.hw - 45, at.header_y(), 63);
    Button(content, kLogo, -at.hw + 135, at.header_y(), frame.logo);
    Button(content, kArrowLeft, -at.hw + 35, at.header_y(), 124);
    Button(content, kArrowRight, -at.hw + 235, at.header_y(), 125);

    build_corner(content);

    for (int c = frame.first; c <= frame.last; ++c)
        TabStrip(content, at, c, frame.categories[c - frame.first]);
}

void Event(const Frame& frame, const UIEvent& evt) {
    reef::UIHost& host = Host();
    const int id = evt.GetEventID();
    switch (evt.GetEventType()) {
    case UE_TOUCH_UP:
        if (id == kBack) {
            Find(kClosing)->SetCustomEvent(IE_ACTION_START);
            host.ChangeUIState(GS_VIEW_BASE, true);
            host.PlaySound(SOUND__Y_BASE_BUTTON_02);
        } else if (id == kLogo || id == kArrowLeft || id == kArrowRight) {
            host.ChangeUIState(frame.switch_state, true);
            host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        }
        break;
    case UE_SLIDE_MOVE_PAGE:
        if (id == kPager) MoveCategory(frame, evt.GetEventData(), 0);
        break;
    case UE_ACTION_END:
        if (id == kOpening) {
            Find(-1)->SetCustomEvent(IE_END_RENDER, 1);
        } else if (id == kClosing) {
            host.ChangePreUIState(false);
            Find(-1)->SetCustomEvent(IE_END_RENDER, 0);
        }
        break;
    default: break;
    }
}

void Push(const Frame& frame) {
    reef::UIHost& host = Host();
    CloseAllTabs(frame);
    host.MoveToTopPanel(frame.own_tag);
    host.MoveToTopPanel(TAG_BASEMENU_UNDER);
    const int tag = host.GetMyTagID();
    host.ResetActionPair(tag, kOpening, kClosing);
    host.SearchUI(tag, kPager)->SetCustomEvent(IE_SLIDE_INIT_PAGE, 0);
    host.SearchUI(tag, kItemArea)->SetCustomEvent(IE_SLIDE_INIT_PAGE, 0);
    TabVisible(frame.first, 0, true);
}

void CloseAllTabs(const Frame& frame) {
    for (int category = frame.first; category <= frame.last; ++category) TabVisible(category, 0, false);
}

void TabVisible(int category, int tabindex, bool ison) {
    reef::UIHost& host = Host();
    const int tag = host.GetMyTagID();
    const int base = StripBase(category);
    host.SearchUI(tag, base)->SetVisible(ison);
    if (!ison) return;
    host.SearchUI(tag, kPager)->SetCustomEvent(IE_SLIDE_INIT_PAGE, category);
    host.SearchUI(tag, base + 100)->SetCustomEvent(IE_TABCTRL_INIT_LOCATE, tabindex);
}

void MoveCategory(const Frame& frame, int category, int tab) {
    CloseAllTabs(frame);
    TabVisible(category, tab, true);
}

} // namespace shop_frame
