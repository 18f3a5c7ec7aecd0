/*
 * Ties each panel's name to its start, push, pop and event functions and hands the table out for
 * registration. PanelCatalogue returns the definitions in table order, and HostOpenedDefinitions
 * returns the names of those the host opens itself. The two tables are linked only by the spelling
 * of the names, so a renamed panel must change in both. Start and pop have the same signature, so
 * the compiler does not notice if the two are swapped in a row.
 */
#include "ui/panels.h"

namespace {

// In registration order.
const reef::PanelDefinition kDefinitions[] = {
    {"maintitle", maintitle_start, maintitle_push, maintitle_pop, maintitle_event},
    {"join_login", join_login_start, join_login_push, join_login_pop, join_login_event},
    {"g_basemenu", g_basemenu_start, g_basemenu_push, g_basemenu_pop, g_basemenu_event},
    {"g_shop", g_shop_start, g_shop_push, g_shop_pop, g_shop_event},
    {"g_floormenu", g_floormenu_start, g_floormenu_push, g_floormenu_pop, g_floormenu_event},
    {"g_basemenu_under", g_basemenu_under_start, g_basemenu_under_push, g_basemenu_under_pop,
     g_basemenu_under_event},
    {"g_object_topmenu", g_object_topmenu_start, g_object_topmenu_push, g_object_topmenu_pop,
     g_object_topmenu_event},
    {"g_inven", g_inven_start, g_inven_push, g_inven_pop, g_inven_event},
    {"g_detail_seanimal", g_detail_seanimal_start, g_detail_seanimal_push, g_detail_seanimal_pop,
     g_detail_seanimal_event},
    {"g_optionpopup", g_optionpopup_start, g_optionpopup_push, g_optionpopup_pop, g_optionpopup_event},
    {"g_command", g_command_start, g_command_push, g_command_pop, g_command_event},
    {"g_command_info", g_command_info_start, g_command_info_push, g_command_info_pop, g_command_info_event},
    {"g_feed", g_feed_start, g_feed_push, g_feed_pop, g_feed_event},
    {"test", test_start, test_push, test_pop, test_event},
    {"g_game", g_game_start, g_game_push, g_game_pop, g_game_event},
    {"g_put_feed", g_put_feed_start, g_put_feed_push, g_put_feed_pop, g_put_feed_event},
    {"g_collection", g_collection_start, g_collection_push, g_collection_pop, g_collection_event},
    {"g_seanimal_ringcmd", g_seanimal_ringcmd_start, g_seanimal_ringcmd_push, g_seanimal_ringcmd_pop,
     g_seanimal_ringcmd_event},
    {"g_basemenu_under_popup", g_basemenu_under_popup_start, g_basemenu_under_popup_push,
     g_basemenu_under_popup_pop, g_basemenu_under_popup_event},
    {"g_feed_info", g_feed_info_start, g_feed_info_push, g_feed_info_pop, g_feed_info_event},
    {"g_maillist", g_maillist_start, g_maillist_push, g_maillist_pop, g_maillist_event},
    {"g_total_command", g_total_command_start, g_total_command_push, g_total_command_pop,
     g_total_command_event},
    {"g_social", g_social_start, g_social_push, g_social_pop, g_social_event},
    {"g_social_search", g_social_search_start, g_social_search_push, g_social_search_pop,
     g_social_search_event},
    {"g_inventory_topmenu", g_inventory_topmenu_start, g_inventory_topmenu_push, g_inventory_topmenu_pop,
     g_inventory_topmenu_event},
    {"g_seanimal_stat_help", g_seanimal_stat_help_start, g_seanimal_stat_help_push, g_seanimal_stat_help_pop,
     g_seanimal_stat_help_event},
    {"g_help", g_help_start, g_help_push, g_help_pop, g_help_event},
    {"g_seanimal_rebirth", g_seanimal_rebirth_start, g_seanimal_rebirth_push, g_seanimal_rebirth_pop,
     g_seanimal_rebirth_event},
    {"g_cross_bottle_popup", g_cross_bottle_popup_start, g_cross_bottle_popup_push, g_cross_bottle_popup_pop,
     g_cross_bottle_popup_event},
    {"g_popup_sell_item", g_popup_sell_item_start, g_popup_sell_item_push, g_popup_sell_item_pop,
     g_popup_sell_item_event},
    {"g_popup_request_materials", g_popup_request_materials_start, g_popup_request_materials_push,
     g_popup_request_materials_pop, g_popup_request_materials_event},
    {"g_popup_revive_materials", g_popup_revive_materials_start, g_popup_revive_materials_push,
     g_popup_revive_materials_pop, g_popup_revive_materials_event},
    {"g_popup_notice_state", g_popup_notice_state_start, g_popup_notice_state_push, g_popup_notice_state_pop,
     g_popup_notice_state_event},
    {"g_popup_yes_no", g_popup_yes_no_start, g_popup_yes_no_push, g_popup_yes_no_pop, g_popup_yes_no_event},
    {"g_popup_sell_item_quantity", g_popup_sell_item_quantity_start, g_popup_sell_item_quantity_push,
     g_popup_sell_item_quantity_pop, g_popup_sell_item_quantity_event},
    {"g_popup_ok", g_popup_ok_start, g_popup_ok_push, g_popup_ok_pop, g_popup_ok_event},
    {"g_logo", g_logo_start, g_logo_push, g_logo_pop, g_logo_event},
    {"g_tutorial", g_tutorial_start, g_tutorial_push, g_tutorial_pop, g_tutorial_event},
    {"g_levelup", g_levelup_start, g_levelup_push, g_levelup_pop, g_levelup_event},
};

// These are the last ten rows of kDefinitions, in the same order. A name here adds no definition:
// it must also have its row above with the four functions. Membership cannot be read off the word
// popup: g_optionpopup, g_basemenu_under_popup and g_cross_bottle_popup are not listed, while
// g_logo, g_tutorial and g_levelup are.
constexpr std::string_view kHostOpened[] = {
    "g_popup_sell_item",
    "g_popup_request_materials",
    "g_popup_revive_materials",
    "g_popup_notice_state",
    "g_popup_yes_no",
    "g_popup_sell_item_quantity",
    "g_popup_ok",
    "g_logo",
    "g_tutorial",
    "g_levelup",
};

} // namespace

// The span points into the static table and copies nothing, so it can be used after the call for
// as long as the program's statics live. Its size comes from the array, so a new row needs no
// count changed.
std::span<const reef::PanelDefinition> PanelCatalogue() {
    return kDefinitions;
}

// Gives names only; a caller that wants the functions has to look the name up in PanelCatalogue.
// The views refer to string literals, so they may be kept.
std::span<const std::string_view> HostOpenedDefinitions() {
    return kHostOpened;
}
