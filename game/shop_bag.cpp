// The shop and the bag: the goods slots the game adds to their item areas, buying, the inventory's top
// menu, and selling one good or a heap of materials.
#include "game/stand_in_game.h"
#include "ui/bind_ui_files.h"
#include "ui/g_inven.h"
#include "ui/g_inventory_topmenu.h"
#include "ui/g_popup_sell_item.h"
#include "ui/g_popup_sell_item_quantity.h"
#include "ui/g_shop.h"
#include "ui/sell_popup.h"
#include "ui/shop_frame.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace reef::game {

namespace {

constexpr int kGoods = 8;        // goods slots the game adds to an item area
constexpr int kGoodBase = 60000; // ids of those slots: click 60000 + k, name 61000 + k, price 62000 + k
constexpr int kGoodNameBase = kGoodBase + 1000;
constexpr int kGoodPriceBase = kGoodBase + 2000;
constexpr int kSellBase = 63000; // the inventory's sell buttons, one per slot
// Each slot holds one picture of every good ("goods" frames), all but the good's own hidden: ids 64000 +
// 100 x slot + picture.
constexpr int kGoodPictureBase = 64000;
constexpr int kGoodPictures = 34;

// What each shop and inventory category and tab lists: names, and the kind of good for the top menu.
struct Good {
    const char* name;
    int price;
};
const Good kShopGoods[6][4][3] = {
    {{{"Clownfish", 400}, {"Goldfish", 250}, {"Angelfish", 900}}},
    {{{"Castle", 1200}, {"Kelp farm", 2500}, {"Gym wheel", 3000}},
     {{"Castle", 1200}, {"Coral arch", 800}, {"Treasure chest", 1500}},
     {{"Kelp farm", 2500}, {"Pearl bed", 4000}, {"Shell press", 3300}},
     {{"Gym wheel", 3000}, {"Brain maze", 4200}, {"Charm mirror", 3900}}},
    {{{"Deep blue", 600}, {"White sand", 450}, {"Lagoon", 700}},
     {{"Deep blue", 600}, {"Lagoon", 700}, {"Night sea", 900}},
     {{"White sand", 450}, {"Pebbles", 300}, {"Black sand", 550}}},
    {{{"Plankton", 50}, {"Shrimp", 80}, {"Tonic", 120}},
     {{"Plankton", 50}, {"Shrimp", 80}, {"Krill", 90}},
     {{"Tonic", 120}, {"Bandage", 60}, {"Vitamin", 150}}},
    {{{"Tank extension", 5000}, {"Starter pack", 2000}, {"Deluxe pack", 8000}},
     {{"Tank extension", 5000}, {"Second floor", 9000}, {"Wide glass", 7000}},
     {{"Starter pack", 2000}, {"Deluxe pack", 8000}, {"Party pack", 6000}}},
    {{{"1,000 coins", 10}, {"10 conch", 1000}, {"Energy 50", 500}},
     {{"1,000 coins", 10}, {"5,000 coins", 45}, {"20,000 coins", 170}},
     {{"10 conch", 1000}, {"50 conch", 4800}, {"120 conch", 11000}},
     {{"Energy 50", 500}, {"Energy 100", 900}, {"Energy full", 1500}}},
};
const int kInvenKinds[5] = {1, 32, 512, 2, 4}; // coin fish, decoration, background, item, special

// The picture of a good in the shop, by its name: its "goods" frame.
int GoodPicture(std::string_view name) {
    static constexpr std::pair<std::string_view, int> kPictures[] = {
        {"Clownfish", 0},       {"Goldfish", 1},      {"Angelfish", 2},    {"Coral arch", 3},
        {"Castle", 5},          {"Kelp farm", 6},     {"Gym wheel", 7},    {"Treasure chest", 8},
        {"Pearl bed", 9},       {"Shell press", 10},  {"Brain maze", 11},  {"Charm mirror", 12},
        {"Deep blue", 13},      {"White sand", 14},   {"Lagoon", 15},      {"Night sea", 16},
        {"Pebbles", 17},        {"Black sand", 18},   {"Plankton", 19},    {"Shrimp", 20},
        {"Tonic", 21},          {"Krill", 22},        {"Bandage", 23},     {"Vitamin", 24},
        {"Tank extension", 25}, {"Starter pack", 26}, {"Deluxe pack", 27}, {"Second floor", 28},
        {"Wide glass", 29},     {"Party pack", 30}};
    for (const auto& [good, picture] : kPictures)
        if (name == good) return picture;
    if (name.find("coins") != std::string_view::npos) return 31;
    if (name.find("conch") != std::string_view::npos) return 32;
    return 33; // energy
}
// The pictures of what the inventory holds, by category and slot: coin fish, decoration, background,
// materials, special.
constexpr int kOwnedPictures[5][3] = {{0, 1, 2}, {5, 8, 12}, {13, 14, 15}, {17, 9, 10}, {26, 27, 30}};
const char* const kOwnedNames[5][3] = {{"Clownfish", "Goldfish", "Angelfish"},
                                       {"Castle", "Treasure chest", "Charm mirror"},
                                       {"Deep blue", "White sand", "Lagoon"},
                                       {"Pebbles", "Pearl", "Shell"},
                                       {"Starter pack", "Deluxe pack", "Party pack"}};

// How many of the good in slot k of an inventory category the player owns: materials come in heaps.
int Owned(int category, int k) {
    return category == INVEN_TYPE_ITEM ? 5 + 3 * k : 1 + 2 * k;
}

} // namespace

// The goods slots: built once into the item area of the shop and of the inventory, in the panel's own
// storage, then refilled whenever the category or the tab changes.
void StandInGame::BuildGoods(int tag) {
    host_.RunInContext(tag, [&] {
        Element* area = host_.SearchUI(tag, shop_frame::kItemArea);
        for (int k = 0; k < kGoods; ++k) {
            float x = -210 + 140.0f * (k % 4), y = 95 - 200.0f * (k / 4);
            Element* slot = area->AppendUI(host_.MakeDoClick(kGoodBase + k, x, y));
            for (int p = 0; p < kGoodPictures; ++p) {
                if (p == 4) continue; // the sell button's face
                Element* picture = slot->AppendUI(host_.MakeImage(0, 0, "goods", p));
                picture->SetEventID(kGoodPictureBase + 100 * k + p);
                picture->SetVisible(p == k % 4);
            }
            Element* name = slot->AppendUI(host_.MakeText("", 0, -74));
            name->SetEventID(kGoodNameBase + k);
            name->SetCustomEvent(IE_TEXT_FONT_SIZE, 17);
            name->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
            name->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 20, 30, 60, 255);
            name->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 2);
            name->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
            name->SetCustomEvent(IE_TEXT_REFLASH);
            Element* price = slot->AppendUI(host_.MakeText("", 0, -96));
            price->SetEventID(kGoodPriceBase + k);
            price->SetCustomEvent(IE_TEXT_FONT_SIZE, 16);
            price->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 214, 102, 255);
            price->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
            price->SetCustomEvent(IE_TEXT_REFLASH);
            if (tag == TAG_INVEN) {
                // Owned goods carry a sell button of their own.
                Element* sell = slot->AppendUI(host_.MakeDoClick(kSellBase + k, 38, 44));
                sell->AppendUI(host_.MakeImage(0, 0, "goods", 4));
                Element* label = sell->AppendUI(host_.MakeText("Sell", 0, 0));
                label->SetCustomEvent(IE_TEXT_FONT_SIZE, 14);
                label->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
                label->SetCustomEvent(IE_TEXT_REFLASH);
            }
        }
    });
}

void StandInGame::FillGoods(int tag) {
    bool shop = tag == TAG_SHOP;
    int category = shop ? shop_category_ : inven_category_;
    int tab = shop ? shop_tab_ : inven_tab_;
    for (int k = 0; k < kGoods; ++k) {
        std::string name, price;
        int picture = -1;
        if (shop && category >= 0 && category <= SHOP_TYPE_END && k < 3) {
            const Good& good = kShopGoods[category][std::clamp(tab, 0, 3)][k];
            if (good.name) {
                name = good.name;
                price = Money(good.price) + (category == SHOP_TYPE_MONEY && k > 0 ? " coins"
                                             : category == SHOP_TYPE_MONEY        ? " conch"
                                                                                  : " coins");
                picture = GoodPicture(good.name);
            }
        } else if (!shop && category >= 0 && category <= INVEN_TYPE_END && k < 2 + category % 2) {
            name = kOwnedNames[category][k];
            price = "x" + std::to_string(Owned(category, k));
            picture = kOwnedPictures[category][k];
        }
        for (int p = 0; p < kGoodPictures; ++p)
            if (Element* e = host_.SearchUI(tag, kGoodPictureBase + 100 * k + p)) e->SetVisible(p == picture);
        host_.SearchUI(tag, kGoodBase + k)->SetVisible(!name.empty());
        host_.SearchUI(tag, kGoodNameBase + k)->SetText(name);
        host_.SearchUI(tag, kGoodPriceBase + k)->SetText(price);
    }
}

// The shop and the inventory: the pager and the tab strips pick what the item area lists; a goods slot buys
// in the shop and opens the top menu in the inventory, whose slots also sell.
void StandInGame::OnGoods(int tag, const UIEvent& evt) {
    const bool shop = tag == TAG_SHOP;
    int& category = shop ? shop_category_ : inven_category_;
    int& tab = shop ? shop_tab_ : inven_tab_;
    if (evt.type == UE_SLIDE_MOVE_PAGE && evt.id == shop_frame::kPager) {
        category = evt.data;
        tab = 0;
        FillGoods(tag);
    } else if (evt.type == UE_TABCONTROL_UP) {
        category = shop_frame::CategoryOfTabControl(evt.id);
        tab = evt.data;
        FillGoods(tag);
    } else if (evt.type == UE_TOUCH_UP && evt.id >= kGoodBase && evt.id < kGoodBase + kGoods) {
        const int k = evt.id - kGoodBase;
        const std::string name = TextOf(tag, kGoodNameBase + k);
        if (shop) {
            const Good& good = kShopGoods[std::clamp(category, 0, 5)][std::clamp(tab, 0, 3)][std::min(k, 2)];
            pending_ = {Pending::What::BuyGood, good.price, name};
            ShowPopup("g_popup_yes_no", "Buy " + name, "Buy it for " + Money(good.price) + " coins?");
        } else {
            inventory_selected_ = k;
            const int kind = kInvenKinds[std::clamp(category, 0, 4)];
            host_.PushPanel(TAG_INVENTORY_TOPMENU, true, kind);
            FillInventoryTopMenu(kind);
        }
    } else if (evt.type == UE_TOUCH_UP && !shop && evt.id >= kSellBase && evt.id < kSellBase + kGoods) {
        const std::string name = TextOf(tag, kGoodNameBase + evt.id - kSellBase);
        // A good sells for conch, the currency the sale popup's icon shows; materials for coins, by the
        // number sold.
        constexpr int kSellConch = 3;
        pending_ = {Pending::What::Sell, kSellConch, name};
        if (category == INVEN_TYPE_ITEM) {
            // As many as the slot holds ("x3"), one to begin with.
            sell_most_ = Owned(category, evt.id - kSellBase);
            sell_quantity_ = 1;
            ShowPopup("g_popup_sell_item_quantity", "Sell " + name, "");
            ShowSellQuantity(popup_tag("g_popup_sell_item_quantity"));
        } else {
            host_.SearchUI(OpenPopup("g_popup_sell_item"), g_popup_sell_item::kPrice)->SetNumber(kSellConch);
            ShowPopup("g_popup_sell_item", "Sell " + name,
                      "Sell it for " + std::to_string(kSellConch) + " conch?");
        }
    }
}

void StandInGame::FillInventoryTopMenu(int kind) {
    using namespace g_inventory_topmenu;
    host_.SearchUI(TAG_INVENTORY_TOPMENU, kDescription)->SetText("A handy thing to keep in the bag.");
    host_.SearchUI(TAG_INVENTORY_TOPMENU, kLifespan)->SetText(std::to_string(12 + kind % 7) + " days");
    host_.SearchUI(TAG_INVENTORY_TOPMENU, kDays)->SetText("30 days");
}

void StandInGame::OnSellItem(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != sell_popup::kOk) return;
    player_.conch += pending_.amount;
    pending_ = {};
    FillStatusBar();
}

void StandInGame::ShowSellQuantity(int tag) {
    host_.SearchUI(tag, g_popup_sell_item_quantity::kQuantity)
        ->SetGauge(100 * sell_quantity_ / std::max(1, sell_most_));
    host_.SearchUI(tag, sell_popup::kBody)
        ->SetText("Sell " + std::to_string(sell_quantity_) + " of " + std::to_string(sell_most_) + " for " +
                  Money(20L * sell_quantity_) + " coins");
}

// The slider chooses from one to all that are owned; an arrow (both carry one id) steps round them.
void StandInGame::OnSellItemQuantity(int tag, const UIEvent& evt) {
    using namespace g_popup_sell_item_quantity;
    const bool slid =
        evt.id == kQuantity && (evt.type == UE_IMAGESLIDEGAGE_DOWN || evt.type == UE_IMAGESLIDEGAGE_MOVE ||
                                evt.type == UE_IMAGESLIDEGAGE_UP);
    if (slid || (evt.type == UE_TOUCH_UP && evt.id == kArrow)) {
        sell_quantity_ = slid ? std::clamp((evt.data * sell_most_ + 50) / 100, 1, sell_most_)
                              : sell_quantity_ % sell_most_ + 1;
        ShowSellQuantity(tag);
        return;
    }
    if (evt.type != UE_TOUCH_UP || evt.id != sell_popup::kOk) return;
    player_.coins += 20L * sell_quantity_;
    host_.SearchUI(tag, sell_popup::kClosing)->SetCustomEvent(IE_ACTION_START);
    FillStatusBar();
}

// The bar gives the coin, water and capacity icons no text: their figures go beside them, in the cells 202
// points apart.
void StandInGame::PaintItemFigures(Canvas& canvas, const Rect& area, int) const {
    using namespace g_inventory_topmenu;
    auto shown = [&](int group) { return host_.SearchUI(TAG_INVENTORY_TOPMENU, group)->visible(); };
    auto water_capacity = [&](float cell) {
        Label(canvas, area, cell - 30, 0, "-2", 16, 0xffffff);
        Label(canvas, area, cell + 50, 0, "+1", 16, 0xffffff);
    };
    if (shown(kCoinFishGroup)) {
        Label(canvas, area, 20, 0, "+120 a day", 16, 0xffe066);
        water_capacity(202);
    }
    if (shown(kDecorationGroup) || shown(kProducerGroup) || shown(kMachineGroup)) water_capacity(202);
    if (shown(kBackgroundGroup)) Label(canvas, area, -20, 0, "+5", 16, 0xffffff);
}

void StandInGame::PaintBagSpace(Canvas& canvas, const Rect& area, int) const {
    Label(canvas, area, 0, 0, "Bag 14 / 50", 16, 0xffffff);
}

} // namespace reef::game
