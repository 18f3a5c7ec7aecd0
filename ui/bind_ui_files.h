// The panel registry: the host reference, the constant families every panel shares (panel tags, entity
// kinds, detail view modes, view states), the start-up hooks and the view-state change.
#pragma once

#include "host/ui_host.h"
#include "ui/setting_ui.h"

#include <span>
#include <string>
#include <string_view>

using reef::UIEvent;
using reef::Value;

// Panel tags. 34 is not used; the host gives the panels it opens itself tags from 100 up.
inline constexpr int TAG_NONE = 0;
inline constexpr int TAG_MAINTITLE = 1;
inline constexpr int TAG_LOGIN = 2;
inline constexpr int TAG_BASEMENU = 3;
inline constexpr int TAG_SHOP = 4;
inline constexpr int TAG_FLOOR_MENU = 5;
inline constexpr int TAG_BASEMENU_UNDER = 6;
inline constexpr int TAG_OBJECT_TOPMENU = 7;
inline constexpr int TAG_INVEN = 8;
inline constexpr int TAG_DETAIL_COINFISH = 9;
inline constexpr int TAG_DETAIL_FLOOR_DECO = 10;
inline constexpr int TAG_DETAIL_FLOOR_PRODUCER = 11;
inline constexpr int TAG_DETAIL_FLOOR_MACHINE = 12;
inline constexpr int TAG_DETAIL_SEANIMAL = 13;
inline constexpr int TAG_DETAIL_PET = 14;
inline constexpr int TAG_DETAIL_FOOD = 15;
inline constexpr int TAG_DETAIL_DRUG = 16;
inline constexpr int TAG_OPTION_POPUP = 17;
inline constexpr int TAG_COMMAND = 18;
inline constexpr int TAG_COMMAND_INFO = 19;
inline constexpr int TAG_FEED = 20;
inline constexpr int TAG_GAME = 21;
inline constexpr int TAG_PUT_FEED = 22;
inline constexpr int TAG_COLLECTION = 23;
inline constexpr int TAG_SEANIMAL_RINGCMD = 24;
inline constexpr int TAG_BASEMENU_UNDER_POPUP = 25;
inline constexpr int TAG_FEED_INFO = 26;
inline constexpr int TAG_MAILLIST = 27;
inline constexpr int TAG_TOTAL_COMMAND = 28;
inline constexpr int TAG_SOCIAL = 29;
inline constexpr int TAG_SOCIAL_SEARCH = 30;
inline constexpr int TAG_INVENTORY_TOPMENU = 31;
inline constexpr int TAG_SEANIMAL_STAT_HELP = 32;
inline constexpr int TAG_HELP_POPUP = 33;
inline constexpr int TAG_SEANIMAL_REBIRTH = 35;
inline constexpr int TAG_CROSS_BOTTLE_POPUP = 36;

// Entity kinds: single bits, compared for equality, never combined.
inline constexpr int ENTITY_COINFISH = 1;
inline constexpr int ENTITY_ITEM = 2;
inline constexpr int ENTITY_COSTUME = 4;
inline constexpr int ENTITY_FLOOR_PRODUCER = 8;
inline constexpr int ENTITY_FLOOR_MACHINE = 16;
inline constexpr int ENTITY_FLOOR_DECO = 32;
inline constexpr int ENTITY_FOOD = 64;
inline constexpr int ENTITY_DRUG = 128;
inline constexpr int ENTITY_PET = 256;
inline constexpr int ENTITY_BACK_TOP = 512;
inline constexpr int ENTITY_BACK_BOTTOM = 1024;
inline constexpr int ENTITY_SEANIMAL = 2048;
inline constexpr int ENTITY_EFFECT_ENTITY = 4096;
inline constexpr int ENTIYY_COINFISH_ITEM = 8192;

// Detail view modes, pushed as a value to choose a panel's variant.
inline constexpr int VIEW_DEATIL_IN_AQUARIUM = 0;
inline constexpr int VIEW_DEATIL_IN_INVENTORY = 1;
inline constexpr int VIEW_DEATIL_IN_SHOP = 2;
inline constexpr int VIEW_PRODUCE_COMMAND_INFO = 3;
inline constexpr int VIEW_FEED_INFO = 4;
inline constexpr int VIEW_EXP = 5;
inline constexpr int VIEW_WATER = 6;
inline constexpr int VIEW_CAPACITY = 7;
inline constexpr int VIEW_SHOP_COIN = 8;
inline constexpr int VIEW_SHOP_CASH = 9;
inline constexpr int VIEW_SHOP_ENERGY = 10;
inline constexpr int VIEW_MACHINE_COMMAND_INFO = 11;

// View states.
inline constexpr int GS_VIEW_NONE = 0;
inline constexpr int GS_VIEW_BASE = 1;
inline constexpr int GS_VIEW_TOPMENU = 2;
inline constexpr int GS_VIEW_FEED = 3;
inline constexpr int GS_VIEW_DRUG = 4;
inline constexpr int GS_VIEW_SHOP = 5;
inline constexpr int GS_VIEW_INVEN = 6;
inline constexpr int GS_VIEW_INVEN_ENTITY_INFO = 7;
inline constexpr int GS_VIEW_TOPMENU_ENTITY_INFO = 8;
inline constexpr int GS_VIEW_COMMAND = 9;
inline constexpr int GS_VIEW_COMMAND_INFO = 10;
inline constexpr int GS_VIEW_FLOOR_MENU = 11;
inline constexpr int GS_VIEW_PUT_FEED = 12;
inline constexpr int GS_VIEW_SHOP_ENTITY_INFO = 13;
inline constexpr int GS_VIEW_COLLECTION = 14;
inline constexpr int GS_VIEW_FEED_INFO = 15;
inline constexpr int GS_VIEW_MAILLIST = 16;
inline constexpr int GS_VIEW_TOTAL_COMMAND = 17;
inline constexpr int GS_VIEW_SOCIAL = 18;
inline constexpr int GS_VIEW_OPTION = 19;
inline constexpr int GS_VIEW_HELP = 20;
inline constexpr int GS_VIEW_TUTORIAL = 21;
// The inventory top menu's view: the table has its row but gives it no number, and no panel enters it;
// it takes the next free value so the game can.
inline constexpr int GS_VIEW_INVENTORY_TOPMENU = 22;

namespace registry_detail {
inline reef::UIHost* host = nullptr; // set by RegistUIFiles
} // namespace registry_detail

/// The host that RegistUIFiles stored; every panel reaches the host through it, on every build call and
/// search, so the way there is one load.
inline reef::UIHost& Host() {
    return *registry_detail::host;
}

void RegistUIFiles(reef::UIHost& host);
void OpenPanel_Logo();
void OpenPanel_Title();
void OpenPanel_Game();
void ChangeUIState(int state, bool init, Value value);

/// The compiled definitions, in registration order, for the host's catalogue.
std::span<const reef::PanelDefinition> PanelCatalogue();
/// The definitions that the host (and the game behind it) opens under tags of its own; no registry hook
/// opens them, and each marks its root with IE_POPUP.
std::span<const std::string_view> HostOpenedDefinitions();
/// Hooks the host runs: the view-state change.
reef::RegistryHooks RegistryHooksForHost();

struct NamedConstant {
    std::string_view name;
    int value;
};
/// Every constant of the system by name, for the scenario language and the tools.
std::span<const NamedConstant> AllConstants();
/// The word a scenario names the panel under `tag` by: its TAG_ name; for a tag the host handed out, the
/// name of its definition while it is the one opened panel of it (g_popup_yes_no); else the number. The
/// tools and the web page name the stack by it.
std::string TagWordOf(const reef::UIHost& host, int tag);
