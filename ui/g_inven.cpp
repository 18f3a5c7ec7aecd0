// The inventory: the shop's frame with five categories of owned goods, the inventory logo and the bag
// indicator.
#include "ui/g_inven.h"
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
constexpr Tab kItemTabs[] = {kAll, {42, 193, 194}, {54, 85, 86}, {55, 81, 180}};
constexpr Tab kSpecialTabs[] = {kAll, {61, 203, 204}};

// Indexed by INVEN_TYPE_* value.
constexpr Category kCategories[] = {
    {4, 74, kCoinfishTabs}, {38, 70, kObjectTabs},   {7, 71, kBackTabs},
    {9, 73, kItemTabs},     {11, 202, kSpecialTabs},
};
static_assert(std::size(kCategories) == INVEN_TYPE_END - INVEN_TYPE_START + 1);

// The bag indicator at the bottom left, above the status bar: its image with the game's area over it.
void BuildBag(reef::Element* parent) {
    reef::UIHost& host = Host();
    reef::Element* bag =
        parent->AppendUI(host.MakeTag(-host.GetScreenWidth() / 2 + 85, -host.GetScreenHeight() / 2 + 110));
    bag->AppendUI(host.MakeImage(0, 0, "popup_info", 92, true));
    bag->AppendUI(host.MakeUserRender(g_inven::kBag, 0, 0));
}

constexpr shop_frame::Frame kInven{
    .own_tag = TAG_INVEN,
    .first = INVEN_TYPE_START,
    .last = INVEN_TYPE_END,
    .categories = kCategories,
    .logo = 65,
    .switch_state = GS_VIEW_SHOP,
};

} // namespace

void g_inven_start() {
    shop_frame::Build(kInven, BuildBag);
}

// The pushed value is not read: the game picks a category with g_inven_move_category after the push.
void g_inven_push(Value) {
    shop_frame::Push(kInven);
}

void g_inven_pop() {
    shop_frame::CloseAllTabs(kInven);
}

void g_inven_event(const UIEvent& evt) {
    shop_frame::Event(kInven, evt);
}

void g_inven_move_category(int category, int tab) {
    shop_frame::MoveCategory(kInven, category, tab);
}

void g_inven_closealltab() {
    shop_frame::CloseAllTabs(kInven);
}

void g_inven_tabVisible(int category, int tabindex, bool ison) {
    shop_frame::TabVisible(category, tabindex, ison);
}
