// The HUD: the status bar and its popup, the menu bar, the level-up.
#include "game/stand_in_game.h"
#include "game/texts.h"
#include "ui/bind_ui_files.h"
#include "ui/g_basemenu.h"
#include "ui/g_basemenu_under.h"
#include "ui/g_basemenu_under_popup.h"
#include "ui/g_levelup.h"
#include "ui/g_popup_request_materials.h"

#include <algorithm>

namespace reef::game {

void StandInGame::FillStatusBar() {
    using namespace g_basemenu_under;
    host_.SearchUI(TAG_BASEMENU_UNDER, kLevel)->SetNumber(player_.level);
    host_.SearchUI(TAG_BASEMENU_UNDER, kExpGauge)
        ->SetGauge(player_.exp * 100 / std::max(1, player_.exp_next));
    host_.SearchUI(TAG_BASEMENU_UNDER, kWaterGauge)->SetGauge(player_.water);
    host_.SearchUI(TAG_BASEMENU_UNDER, kCapacityGauge)->SetGauge(player_.capacity);
    host_.SearchUI(TAG_BASEMENU_UNDER, kEnergyGauge)->SetGauge(player_.energy);
    // The status popup's value rows: the water quality goes into its own value text beside the top row's
    // colon, the other rows' values into their colon texts (cleanliness, oxygen, temperature, next cleaning).
    namespace popup = g_basemenu_under_popup;
    const std::string water[popup::kWaterRows] = {
        Say(host_, text::kWaterClear), Say(host_, text::kFilters, {{"count", "3"}}),
        Say(host_, text::kDegrees, {{"degrees", "24"}}), Say(host_, text::kInDays, {{"count", "2"}})};
    auto value = [&](const std::string& v) { return Say(host_, text::kValue, {{"value", v}}); };
    host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, popup::kWaterValue)
        ->SetText(Say(host_, text::kPercent, {{"percent", std::to_string(player_.water)}}));
    for (int i = 0; i < popup::kWaterRows; ++i)
        host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, popup::kFirstWaterRow + i)->SetText(value(water[i]));
    host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, popup::kFirstCapacityRow)->SetText(value("2 / 10"));
    host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, popup::kFirstCapacityRow + 1)
        ->SetText(value(std::to_string(player_.capacity) + " / 100"));
}

void StandInGame::OnStatusBar(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP) return;
    if (evt.id == g_basemenu_under::kBuyConch) {
        pending_ = {Pending::What::BuyConch, 1000, ""};
        ShowPopup("g_popup_yes_no", Say(host_, text::kBuyConch),
                  Say(host_, text::kConchForCoins, {{"conch", "10"}, {"coins", Money(1000)}}));
    } else if (evt.id == g_basemenu_under::kEnergy) {
        const int popup = OpenPopup("g_popup_request_materials");
        host_.SearchUI(popup, g_popup_request_materials::kCost)->SetNumber(300);
        host_.PushPanel(popup, true);
    }
}

void StandInGame::OnRequestMaterials(int, const UIEvent& evt) {
    if (evt.type != UE_TOUCH_UP || evt.id != g_popup_request_materials::kConfirm) return;
    player_.coins = std::max(0L, player_.coins - 300);
    player_.energy = 100;
    FillStatusBar();
}

void StandInGame::GainExp(int amount) {
    player_.exp += amount;
    while (player_.exp >= player_.exp_next) {
        player_.exp -= player_.exp_next;
        ++player_.level;
        player_.exp_next += 20;
        long coins = 500L * player_.level;
        int conch = 2 + player_.level / 5;
        player_.coins += coins;
        player_.conch += conch;
        int tag = OpenPopup("g_levelup");
        // Each figure says what it is: the new level, and the two rewards with their currencies.
        host_.SearchUI(tag, g_levelup::kLevel)
            ->SetText(Say(host_, text::kLevel, {{"level", std::to_string(player_.level)}}));
        host_.SearchUI(tag, g_levelup::kCoins)
            ->SetText(Say(host_, text::kPlusCoins, {{"coins", Money(coins)}}));
        host_.SearchUI(tag, g_levelup::kConch)
            ->SetText(Say(host_, text::kPlusConch, {{"conch", std::to_string(conch)}}));
        host_.PushPanel(tag, true);
    }
    FillStatusBar();
}

void StandInGame::OnBaseMenu(int, const UIEvent& evt) {
    if (evt.type == UE_TOUCH_UP && evt.id == g_basemenu::kOptions) OpenLanguageChoice();
}

// The bar has icons but no numbers for coins and conch: the amounts go beside their icons.
void StandInGame::PaintCoins(Canvas& canvas, const Rect& area, int) const {
    Label(canvas, area, 135, 0, Money(player_.coins), 16, 0xffe066);
    Label(canvas, area, 237, 0, std::to_string(player_.conch), 16, 0xffffff);
}

// The experience popup has no text of its own: the level and what the next one takes, centred on its card
// (the image stands 20 points above the area).
void StandInGame::PaintExperience(Canvas& canvas, const Rect& area, int) const {
    if (!host_.SearchUI(TAG_BASEMENU_UNDER_POPUP, g_basemenu_under_popup::kExperience)->visible()) return;
    Label(canvas, area, 0, 75, Say(host_, text::kExperience), 24, 0x302820);
    Label(canvas, area, 0, 30,
          Say(host_, text::kLevelProgress,
              {{"level", std::to_string(player_.level)},
               {"exp", std::to_string(player_.exp)},
               {"next", std::to_string(player_.exp_next)}}),
          20, 0x302820);
    Label(canvas, area, 0, -10,
          Say(host_, text::kToNextLevel,
              {{"count", std::to_string(player_.exp_next - player_.exp)},
               {"level", std::to_string(player_.level + 1)}}),
          18, 0x5a4a3a);
}

} // namespace reef::game
