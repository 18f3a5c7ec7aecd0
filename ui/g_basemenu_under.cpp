// The status bar along the bottom edge: level, experience, water, capacity, coins, conch and energy, with the
// buttons to buy conch and energy. The game fills every value; a touch on the experience, water or capacity
// gauge opens the status popup for that value.
#include "ui/g_basemenu_under.h"
#include "ui/panels.h"

namespace {

// Every piece lies on one row along the edge, centred this far above the tag.
constexpr float kRowY = 34;

// One gauge that opens the status popup: a click element without the press effect holding the gauge.
void g_basemenu_under_gauge_button(reef::Element* tag, int id, float x, int gauge_id, int frame) {
    reef::UIHost& host = Host();
    reef::Element* button = tag->AppendUI(host.MakeDoClick(id, x, kRowY));
    button->SetCustomEvent(IE_SET_BUMPPING, 0);
    button->AppendUI(host.MakeImageGage(0, 0, "popup_info", frame, 100))->SetEventID(gauge_id);
}

void g_basemenu_under_icon(reef::Element* tag, float x, const char* sheet, int frame) {
    tag->AppendUI(Host().MakeImage(x, kRowY, sheet, frame, true));
}

} // namespace

void g_basemenu_under_start() {
    reef::UIHost& host = Host();
    reef::Element* tag = host.GetLastPanel()->AppendUI(host.MakeTag(0, -host.GetScreenHeight() / 2 - 1));
    tag->AppendUI(host.MakeBackFrame(0, 0))->AppendUI(host.MakeImage(0, kRowY, "total_ui", 0, true));

    constexpr float kLevelX = -448;
    g_basemenu_under_icon(tag, kLevelX, "popup_info", 260);
    g_basemenu_under_gauge_button(tag, 6000, -335, g_basemenu_under::kExpGauge, 40);
    g_basemenu_under_icon(tag, -238, "icons", 1);
    g_basemenu_under_gauge_button(tag, 6001, -160, g_basemenu_under::kWaterGauge, 36);
    g_basemenu_under_icon(tag, -83, "icons", 0);
    g_basemenu_under_gauge_button(tag, 6002, -5, g_basemenu_under::kCapacityGauge, 41);
    // The game draws the coin and conch amounts right of their icons.
    g_basemenu_under_icon(tag, 80, "icons", 4);
    g_basemenu_under_icon(tag, 190, "icons", 6);
    tag->AppendUI(host.MakeDoClick(g_basemenu_under::kBuyConch, 285, kRowY))
        ->AppendUI(host.MakeImage(0, 0, "popup_info", 34, true));
    g_basemenu_under_icon(tag, 325, "icons", 7);
    tag->AppendUI(host.MakeImageGage(395, kRowY, "popup_info", 42, 100))
        ->SetEventID(g_basemenu_under::kEnergyGauge);
    tag->AppendUI(host.MakeDoClick(g_basemenu_under::kEnergy, 460, kRowY))
        ->AppendUI(host.MakeImage(0, 0, "popup_info", 35, true));

    // Built after the buttons, so the level and the game's drawing lie above the rest.
    reef::Element* level = tag->AppendUI(host.MakeNumberFont(0, 99, kLevelX, kRowY));
    level->SetEventID(g_basemenu_under::kLevel);
    level->SetCustomEvent(IE_NUMBERFONT_ALIGN, 2);
    level->SetCustomEvent(IE_NUMBERFONT_SCALE, 100);
    level->SetCustomEvent(IE_NUMBERFONT_TYPE, 0);
    tag->AppendUI(host.MakeUserRender(g_basemenu_under::kCoins, 0, kRowY));
}

void g_basemenu_under_push(Value) {}

void g_basemenu_under_pop() {}

void g_basemenu_under_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP) {
        switch (evt.GetEventID()) {
        case 6000: host.PushPanel(TAG_BASEMENU_UNDER_POPUP, true, VIEW_EXP); break;
        case 6001: host.PushPanel(TAG_BASEMENU_UNDER_POPUP, true, VIEW_WATER); break;
        case 6002: host.PushPanel(TAG_BASEMENU_UNDER_POPUP, true, VIEW_CAPACITY); break;
        // The bar builds no 7000 nor 8000: an animation the game adds as 8000 starts on 7000 and loops.
        case 7000: host.SearchUI(TAG_BASEMENU_UNDER, 8000)->SetCustomEvent(IE_START_ANIMATION); break;
        default: break;
        }
    } else if (evt.GetEventType() == UE_END_ANIMATION && evt.GetEventID() == 8000) {
        host.SearchUI(TAG_BASEMENU_UNDER, 8000)->SetCustomEvent(IE_START_ANIMATION);
    }
}
