// The shop and the bag: the goods slots the game adds to their item areas, buying, the inventory's top
// menu, and selling one good or a heap of materials.
#include "game/stand_in_game.h"
#include "game/texts.h"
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
constexpr int kGoodPictures = good::kPictures;

// What each shop category and tab lists: the good (its picture), its price, and for the currencies the
// amount their name tells ("1,000 coins"), or a name of their own.
struct Good {
    int picture = -1; // -1: none
    int price = 0;
    long amount = 0;
    int name = 0; // a string id other than the picture's
};
using namespace good;
const Good kShopGoods[6][4][3] = {
    {{{kClownfish, 400}, {kGoldfish, 250}, {kAngelfish, 900}}},
    {{{kCastle, 1200}, {kKelpFarm, 2500}, {kGymWheel, 3000}},
     {{kCastle, 1200}, {kCoralArch, 800}, {kTreasureChest, 1500}},
     {{kKelpFarm, 2500}, {kPearlBed, 4000}, {kShellPress, 3300}},
     {{kGymWheel, 3000}, {kBrainMaze, 4200}, {kCharmMirror, 3900}}},
    {{{kDeepBlue, 600}, {kWhiteSand, 450}, {kLagoon, 700}},
     {{kDeepBlue, 600}, {kLagoon, 700}, {kNightSea, 900}},
     {{kWhiteSand, 450}, {kPebbles, 300}, {kBlackSand, 550}}},
    {{{kPlankton, 50}, {kShrimp, 80}, {kTonic, 120}},
     {{kPlankton, 50}, {kShrimp, 80}, {kKrill, 90}},
     {{kTonic, 120}, {kBandage, 60}, {kVitamin, 150}}},
    {{{kTankExtension, 5000}, {kStarterPack, 2000}, {kDeluxePack, 8000}},
     {{kTankExtension, 5000}, {kSecondFloor, 9000}, {kWideGlass, 7000}},
     {{kStarterPack, 2000}, {kDeluxePack, 8000}, {kPartyPack, 6000}}},
    {{{kCoins, 10, 1000}, {kConch, 1000, 10}, {kEnergy, 500, 50}},
     {{kCoins, 10, 1000}, {kCoins, 45, 5000}, {kCoins, 170, 20000}},
     {{kConch, 1000, 10}, {kConch, 4800, 50}, {kConch, 11000, 120}},
     {{kEnergy, 500, 50}, {kEnergy, 900, 100}, {kEnergy, 1500, 0, text::kEnergyFull}}},
};
const int kInvenKinds[5] = {1, 32, 512, 2, 4}; // coin fish, decoration, background, item, special

// A good's name in the host's language.
std::string NameOf(const UIHost& host, const Good& good) {
    if (good.name) return Say(host, good.name);
    const int id = good.picture == kCoins    ? text::kCoins
                   : good.picture == kConch  ? text::kConch
                   : good.picture == kEnergy ? text::kEnergy
                                             : GoodName(good.picture);
    return Say(host, id, {{"amount", Money(good.amount)}});
}

// What the inventory holds, by category and slot: coin fish, decoration, background, materials, special;
// the pictures, and the names (string ids: the materials are what producers make).
constexpr int kOwnedPictures[5][3] = {{kClownfish, kGoldfish, kAngelfish},
                                      {kCastle, kTreasureChest, kCharmMirror},
                                      {kDeepBlue, kWhiteSand, kLagoon},
                                      {kPebbles, kPearlBed, kShellPress},
                                      {kStarterPack, kDeluxePack, kPartyPack}};
constexpr int kOwnedNames[5][3] = {
    {GoodName(kClownfish), GoodName(kGoldfish), GoodName(kAngelfish)},
    {GoodName(kCastle), GoodName(kTreasureChest), GoodName(kCharmMirror)},
    {GoodName(kDeepBlue), GoodName(kWhiteSand), GoodName(kLagoon)},
    {GoodName(kPebbles), text::kFirstProduce + 1, text::kFirstProduce + 2}, // pebbles, pearl, shell
    {GoodName(kStarterPack), GoodName(kDeluxePack), GoodName(kPartyPack)}};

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
                if (p == good::kSellFace) continue;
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
                sell->AppendUI(host_.MakeImage(0, 0, "goods", good::kSellFace));
                Element* label = sell->AppendUI(host_.MakeText(Say(host_, text::kSell), 0, 0));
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
            if (good.picture >= 0) {
                name = NameOf(host_, good);
                // The currencies' first good, coins, is bought with conch; everything else with coins.
                const bool conch = category == SHOP_TYPE_MONEY && k == 0;
                price = Say(host_, conch ? text::kConch : text::kCoins, {{"amount", Money(good.price)}});
                picture = good.picture;
            }
        } else if (!shop && category >= 0 && category <= INVEN_TYPE_END && k < 2 + category % 2) {
            name = Say(host_, kOwnedNames[category][k]);
            price = Say(host_, text::kOwned, {{"count", std::to_string(Owned(category, k))}});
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
            pending_ = {Pending::What::BuyGood, good.price, name, good.picture};
            ShowPopup("g_popup_yes_no", Say(host_, text::kBuyGood, {{"name", name}}),
                      Say(host_, text::kBuyFor, {{"price", Money(good.price)}}));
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
            ShowPopup("g_popup_sell_item_quantity", Say(host_, text::kSellGood, {{"name", name}}), "");
            ShowSellQuantity(popup_tag("g_popup_sell_item_quantity"));
        } else {
            host_.SearchUI(OpenPopup("g_popup_sell_item"), g_popup_sell_item::kPrice)->SetNumber(kSellConch);
            ShowPopup("g_popup_sell_item", Say(host_, text::kSellGood, {{"name", name}}),
                      Say(host_, text::kSellForConch, {{"price", std::to_string(kSellConch)}}));
        }
    }
}

void StandInGame::FillInventoryTopMenu(int kind) {
    using namespace g_inventory_topmenu;
    host_.SearchUI(TAG_INVENTORY_TOPMENU, kDescription)->SetText(Say(host_, text::kHandyThing));
    host_.SearchUI(TAG_INVENTORY_TOPMENU, kLifespan)
        ->SetText(Say(host_, text::kDays, {{"count", std::to_string(12 + kind % 7)}}));
    host_.SearchUI(TAG_INVENTORY_TOPMENU, kDays)->SetText(Say(host_, text::kDays, {{"count", "30"}}));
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
        ->SetText(Say(host_, text::kSellSome,
                      {{"count", std::to_string(sell_quantity_)},
                       {"most", std::to_string(sell_most_)},
                       {"price", Money(20L * sell_quantity_)}}));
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
        Label(canvas, area, 20, 0, Say(host_, text::kPerDay, {{"coins", "120"}}), 16, 0xffe066);
        water_capacity(202);
    }
    if (shown(kDecorationGroup) || shown(kProducerGroup) || shown(kMachineGroup)) water_capacity(202);
    if (shown(kBackgroundGroup)) Label(canvas, area, -20, 0, "+5", 16, 0xffffff);
}

void StandInGame::PaintBagSpace(Canvas& canvas, const Rect& area, int) const {
    Label(canvas, area, 0, 0, Say(host_, text::kBagSpace, {{"used", "14"}, {"size", "50"}}), 16, 0xffffff);
}

} // namespace reef::game
