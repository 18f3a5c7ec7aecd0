// The main menu bar of the aquarium view: a bar in the top-right corner that slides open to the left to show
// five menu buttons, and a feed button at the right edge outside the bar.
//
// The slide is two nested moves whose displacements add up: opening runs 5000 to (-480, 0) with 5001 reset;
// closing runs 5001 to (+480, 0), so the sum returns to zero; when the close ends both are reset, which keeps
// the sum at zero and readies 5000 for the next opening. The close area 9000 is shown exactly while the menu
// is open or opening, beneath the bar's own controls, so a touch anywhere else shuts it.
#include "ui/g_basemenu.h"
#include "ui/panels.h"

#include "ui/hud_common.h"

namespace {

constexpr float kSlide = 480;

struct MenuButton {
    int icon;
    int label;
};
// Shop, bag, collection, relocation, options: ids 3000 + i.
constexpr MenuButton kMenuButtons[] = {{47, 165}, {48, 166}, {49, 167}, {53, 171}, {55, 173}};
constexpr float kFirstButtonX = 80;
constexpr float kButtonStep = 95;
constexpr float kLabelGap = 30;

// The arrows sit left of the menu label; the bar's background reaches from behind them to past the last
// button, so only the label and the arrow show in the corner while the menu is shut.
constexpr float kArrowX = -45;
constexpr float kBackgroundX = 225;

reef::Element* action(int id) {
    return Host().SearchUI(TAG_BASEMENU, id);
}

void g_basemenu_shut_controls() {
    Host().ShowUI(TAG_BASEMENU, {2000}, true);
    Host().ShowUI(TAG_BASEMENU, {2001, 9000}, false);
}

} // namespace

void g_basemenu_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* tag =
        root->AppendUI(host.MakeTag(host.GetScreenWidth() / 2 - 25, host.GetScreenHeight() / 2 - 43));

    reef::Element* scale = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.975, 0.975, 0, 0));
    scale->SetEventID(5003);
    reef::Element* open = scale->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, -kSlide, 0, 0.5, 0));
    open->SetEventID(5000);
    reef::Element* bar = open->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, kSlide, 0, 0.5, 0));
    bar->SetEventID(5001);

    reef::Element* close_area = bar->AppendUI(host.MakeDoClick(9000, 0, 0));
    close_area->AppendUI(host.MakeEventBox(0, 0, 2000, 2000));
    reef::Element* background = bar->AppendUI(host.MakeBackFrame(0, 0));
    background->AppendUI(host.MakeImage(kBackgroundX, 0, "total_ui", 2, true));
    bar->AppendUI(host.MakeImage(0, 0, "popup_info", 46, true));
    bar->AppendUI(host.MakeDoClick(2000, kArrowX, 0))->AppendUI(host.MakeImage(0, 0, "popup_info", 44, true));
    bar->AppendUI(host.MakeDoClick(2001, kArrowX, 0))->AppendUI(host.MakeImage(0, 0, "popup_info", 45, true));
    for (int i = 0; i < int(std::size(kMenuButtons)); ++i)
        hud_icon_button(bar, g_basemenu::kFirstMenuButton + i, kFirstButtonX + kButtonStep * i, 0,
                        kMenuButtons[i].icon, kMenuButtons[i].label, kLabelGap);

    root->AppendUI(host.MakeBackFrame(0, 0));
    hud_icon_button(root, 10000, 425, 80, 50, 168, kLabelGap);
}

void g_basemenu_push(Value) {
    Host().ResetActionPair(TAG_BASEMENU, 5000, 5001);
    action(5003)->SetCustomEvent(IE_ACTION_START);
    g_basemenu_shut_controls();
}

void g_basemenu_pop() {}

void g_basemenu_open_menubar() {
    action(5000)->SetCustomEvent(IE_ACTION_START);
    action(5001)->SetCustomEvent(IE_ACTION_INIT);
    Host().ShowUI(TAG_BASEMENU, {2000}, false);
    Host().ShowUI(TAG_BASEMENU, {2001, 9000}, true);
}

void g_basemenu_close_menubar() {
    action(5001)->SetCustomEvent(IE_ACTION_START);
    g_basemenu_shut_controls();
}

void g_basemenu_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_ACTION_END) {
        if (evt.GetEventID() == 5001) {
            host.ResetActionPair(TAG_BASEMENU, 5000, 5001);
        }
        return;
    }
    if (evt.GetEventType() != UE_TOUCH_UP) return;

    // Each change or push comes first, then its sound.
    switch (evt.GetEventID()) {
    case 2000:
        g_basemenu_open_menubar();
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    case 2001:
        g_basemenu_close_menubar();
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    case 9000: // the close area shuts the menu silently
        g_basemenu_close_menubar();
        break;
    case 3000:
        host.ChangeUIState(GS_VIEW_SHOP, true);
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    case 3001:
        host.ChangeUIState(GS_VIEW_INVEN, true);
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    case 3002:
        host.ChangeUIState(GS_VIEW_COLLECTION, true);
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    case 3003:
        g_basemenu_close_menubar();
        host.ChangeUIState(GS_VIEW_FLOOR_MENU, true);
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    case g_basemenu::kOptions:
        g_basemenu_close_menubar();
        host.PushPanel(TAG_OPTION_POPUP, true);
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    // 3005 to 3008, 4000 and 4010 are carried by no element of the bar: they act when the game raises them.
    case 3005:
        g_basemenu_close_menubar();
        host.PushPanel(TAG_OPTION_POPUP, true);
        host.PlaySound(SOUND__Y_BASE_POPUP);
        break;
    case 3006:
    case 3007:
    case 3008: host.PlaySound(SOUND__Y_BASE_BUTTON_01); break;
    case 4000:
    case 4010:
        host.ChangeUIState(GS_VIEW_MAILLIST, true);
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    case 10000:
        host.ChangeUIState(GS_VIEW_TOTAL_COMMAND, true, ENTITY_FOOD);
        host.PlaySound(SOUND__Y_BASE_BUTTON_01);
        break;
    default: break;
    }
}
