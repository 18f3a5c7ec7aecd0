// The shop: the shared frame with six goods categories, the shop logo and two legend lines.
#include "ui/g_shop.h"
#include "ui/panels.h"
#include "ui/shop_frame.h"

#include <iterator>

namespace {

using shop_frame::Category;
using shop_frame::Tab;

constexpr Tab kAll{81, 89, 184, true};
constexpr Tab kCoinfishTabs[] = {kAll};
constexpr Tab kObjectTabs[] = {kAll, {38, 79, 177}, {39, 80, 178}, {40, 78, 179}};
constexpr Tab kBackTabs[] = {kAll, {7, 76, 175}, {8, 77, 176}};
constexpr Tab kFeedDrugTabs[] = {kAll, {52, 185, 186}, {53, 187, 188}};
constexpr Tab kSpecialTabs[] = {kAll, {60, 189, 190}, {61, 203, 204}};
constexpr Tab kMoneyTabs[] = {kAll, {17, 195, 196}, {18, 197, 198}, {16, 199, 200}};

// Indexed by SHOP_TYPE_* value.
constexpr Category kCategories[] = {
    {4, 74, kCoinfishTabs},   {38, 70, kObjectTabs},   {7, 71, kBackTabs},
    {105, 72, kFeedDrugTabs}, {11, 202, kSpecialTabs}, {79, 201, kMoneyTabs},
};
static_assert(std::size(kCategories) == SHOP_TYPE_END - SHOP_TYPE_START + 1);

// One legend line: its mark, with the text to its right.
void Legend(reef::Element* parent, float x, float y, int id, int frame, int text) {
    reef::UIHost& host = Host();
    reef::Element* mark = parent->AppendUI(host.MakeImage(x, y, "popup_info", frame, true));
    mark->SetEventID(id);
    reef::Element* label = mark->AppendUI(host.MakeText(host.GetString(text), 24, 0));
    label->SetCustomEvent(IE_TEXT_FONT_SIZE, 16);
    label->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    label->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    label->SetCustomEvent(IE_TEXT_REFLASH);
}

// The information and animation legends, one above the other at the bottom left, above the status bar.
void BuildLegends(reef::Element* parent) {
    reef::UIHost& host = Host();
    const float x = -host.GetScreenWidth() / 2 + 25;
    const float y = -host.GetScreenHeight() / 2 + 112;
    Legend(parent, x, y, 100000, 27, 130);
    Legend(parent, x, y - 30, 100001, 261, 131);
}

constexpr shop_frame::Frame kShop{
    .own_tag = TAG_SHOP,
    .first = SHOP_TYPE_START,
    .last = SHOP_TYPE_END,
    .categories = kCategories,
    .logo = 64,
    .switch_state = GS_VIEW_INVEN,
};

} // namespace

void g_shop_start() {
    shop_frame::Build(kShop, BuildLegends);
}

// The pushed value is not read: the game picks a category with g_shop_move_category after the push.
void g_shop_push(Value) {
    shop_frame::Push(kShop);
}

void g_shop_pop() {
    shop_frame::CloseAllTabs(kShop);
}

void g_shop_event(const UIEvent& evt) {
    shop_frame::Event(kShop, evt);
}

void g_shop_move_category(int category, int tab) {
    shop_frame::MoveCategory(kShop, category, tab);
}

void g_shop_closealltab() {
    shop_frame::CloseAllTabs(kShop);
}

void g_shop_tabVisible(int category, int tabindex, bool ison) {
    shop_frame::TabVisible(category, tabindex, ison);
}
