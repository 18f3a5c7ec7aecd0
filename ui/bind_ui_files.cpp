/*
 * Connects the host with the compiled panel definitions and decides which panels each view state
 * puts on the stack. RegistUIFiles has to run first, because the other functions here that touch
 * the host reach it through the pointer stored there. The OpenPanel functions then give panels
 * their tags, and ChangeUIState works with those tags alone. The host calls ChangeUIState through
 * the hook handed out at the end.
 */
#include "ui/bind_ui_files.h"

#include "ui/panels.h"

void RegistUIFiles(reef::UIHost& host) {
    // Only the address is kept and Host() dereferences it unchecked, so the host must outlive
    // every later call.
    registry_detail::host = &host;
    for (const reef::PanelDefinition& definition : PanelCatalogue()) host.BindUIFile(definition.name);
}

void OpenPanel_Logo() {}

void OpenPanel_Title() {
    Host().OpenUIPanel("maintitle", TAG_MAINTITLE);
    Host().OpenUIPanel("join_login", TAG_LOGIN);
    // Both panels are opened before either is pushed. The login goes on first without init, the
    // title after it with init.
    Host().PushPanel(TAG_LOGIN, false);
    Host().PushPanel(TAG_MAINTITLE, true);
}

void OpenPanel_Game() {
    struct Opening {
        const char* name;
        int tag;
    };
    static constexpr Opening kGamePanels[] = {
        {"g_basemenu", TAG_BASEMENU},
        {"g_shop", TAG_SHOP},
        {"g_floormenu", TAG_FLOOR_MENU},
        {"g_basemenu_under", TAG_BASEMENU_UNDER},
        {"g_object_topmenu", TAG_OBJECT_TOPMENU},
        {"g_inven", TAG_INVEN},
        {"g_detail_seanimal", TAG_DETAIL_SEANIMAL},
        {"g_optionpopup", TAG_OPTION_POPUP},
        {"g_command", TAG_COMMAND},
        {"g_command_info", TAG_COMMAND_INFO},
        {"g_game", TAG_GAME},
        {"g_put_feed", TAG_PUT_FEED},
        {"g_collection", TAG_COLLECTION},
        {"g_seanimal_ringcmd", TAG_SEANIMAL_RINGCMD},
        {"g_basemenu_under_popup", TAG_BASEMENU_UNDER_POPUP},
        {"g_maillist", TAG_MAILLIST},
        {"g_total_command", TAG_TOTAL_COMMAND},
        {"g_social", TAG_SOCIAL},
        {"g_social_search", TAG_SOCIAL_SEARCH},
        {"g_inventory_topmenu", TAG_INVENTORY_TOPMENU},
        {"g_seanimal_stat_help", TAG_SEANIMAL_STAT_HELP},
        {"g_help", TAG_HELP_POPUP},
        {"g_seanimal_rebirth", TAG_SEANIMAL_REBIRTH},
        {"g_cross_bottle_popup", TAG_CROSS_BOTTLE_POPUP},
    };
    // Opening ties a name to its tag but pushes nothing here; the panels reach the stack through
    // later pushes by tag.
    for (const Opening& opening : kGamePanels) Host().OpenUIPanel(opening.name, opening.tag);
}

// The view-state change. Each row pushes the view's panels in order, with the change's init and value
// unless the row fixes them, and raises the panels it names; a raise leaves alone a panel not on the stack.
void ChangeUIState(int state, bool init, Value value) {
    reef::UIHost& host = Host();
    // Together these calls take the old view's panels off, so each row below starts from an empty
    // stack. They also run for a state without a row, such as GS_VIEW_TUTORIAL, which then gets no
    // panels.
    host.ClearRefAllPanel();
    host.ClearTouchStack();
    auto push = [&](int tag) { host.PushPanel(tag, init, value); };
    // A change made with init true still reaches these panels as false, while the value is passed
    // on unchanged.
    auto push_kept = [&](int tag) { host.PushPanel(tag, false, value); };
    auto raise = [&](int tag) { host.MoveToTopPanel(tag); };

    if (state == GS_VIEW_BASE) {
        push(TAG_GAME);
        push(TAG_BASEMENU);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_TOPMENU) {
        push(TAG_OBJECT_TOPMENU);
        push_kept(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
        // Compared for equality, not as a bit test: 2048 adds the ring, 256 (a pet) does not. The
        // ring gets init true whatever the change carries, and no value.
        if (value == ENTITY_SEANIMAL) host.PushPanel(TAG_SEANIMAL_RINGCMD, true);
    } else if (state == GS_VIEW_FEED) {
        push(TAG_FEED);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
        // The order of raises decides what ends on top: the pushes leave feed, status bar; the
        // popup, if stacked, goes above them, and this last raise puts the feed over both.
        raise(TAG_FEED);
    } else if (state == GS_VIEW_DRUG) {
        push(TAG_FEED);
        // The one difference from the feed row: the status bar is pushed without init.
        push_kept(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
        raise(TAG_FEED);
    } else if (state == GS_VIEW_INVEN) {
        push(TAG_INVEN);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_INVEN_ENTITY_INFO) {
        push_kept(TAG_INVEN);
        push_kept(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_TOPMENU_ENTITY_INFO) {
        push_kept(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_COMMAND) {
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
        raise(TAG_COMMAND);
    } else if (state == GS_VIEW_COMMAND_INFO) {
        push_kept(TAG_COMMAND);
        push(TAG_COMMAND_INFO);
        raise(TAG_BASEMENU_UNDER_POPUP);
        // Must follow the popup's raise, or a stacked popup would cover the info panel.
        raise(TAG_COMMAND_INFO);
    } else if (state == GS_VIEW_FLOOR_MENU) {
        push(TAG_GAME);
        push(TAG_FLOOR_MENU);
    } else if (state == GS_VIEW_PUT_FEED) {
        push(TAG_PUT_FEED);
    } else if (state == GS_VIEW_SHOP) {
        push(TAG_SHOP);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_SHOP_ENTITY_INFO) {
        push_kept(TAG_SHOP);
        push_kept(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_COLLECTION) {
        push(TAG_COLLECTION);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_FEED_INFO) {
        push_kept(TAG_FEED);
        push(TAG_FEED_INFO);
        raise(TAG_FEED_INFO);
    } else if (state == GS_VIEW_MAILLIST) {
        push(TAG_MAILLIST);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_TOTAL_COMMAND) {
        push(TAG_TOTAL_COMMAND);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
        raise(TAG_TOTAL_COMMAND);
    } else if (state == GS_VIEW_SOCIAL) {
        push(TAG_SOCIAL);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_INVENTORY_TOPMENU) {
        push(TAG_INVENTORY_TOPMENU);
        raise(TAG_INVENTORY_TOPMENU);
    } else if (state == GS_VIEW_OPTION) {
        push(TAG_OPTION_POPUP);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    } else if (state == GS_VIEW_HELP) {
        push(TAG_HELP_POPUP);
        push(TAG_BASEMENU_UNDER);
        raise(TAG_BASEMENU_UNDER_POPUP);
    }
    // Told last, when the new stack stands, and with the caller's own init and value even where a
    // row pushed with others. A state without a row is reported too.
    host.ChangeListenerState(state, init, value);
}

reef::RegistryHooks RegistryHooksForHost() {
    return {&ChangeUIState};
}
