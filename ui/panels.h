// The entry points of every panel definition, for the registry's catalogue.
#pragma once

#include "ui/bind_ui_files.h"

// The title screen does all its work in start, which also picks the title image by language, so a
// language changed later does not alter a title already built. Its push, pop and event are empty.
void maintitle_start();
void maintitle_push(Value value);
void maintitle_pop();
void maintitle_event(const UIEvent& evt);

// Start has to run before push: it creates the scaling action 5000 with the button under it, and
// push finds that action by id under TAG_LOGIN, resets it and plays it. A push under another tag
// would not reach this panel's action.
void join_login_start();
void join_login_push(Value value);
void join_login_pop();
void join_login_event(const UIEvent& evt);

void g_basemenu_start();
void g_basemenu_push(Value value);
void g_basemenu_pop();
void g_basemenu_event(const UIEvent& evt);

void g_shop_start();
void g_shop_push(Value value);
void g_shop_pop();
void g_shop_event(const UIEvent& evt);

void g_floormenu_start();
void g_floormenu_push(Value value);
void g_floormenu_pop();
void g_floormenu_event(const UIEvent& evt);

void g_basemenu_under_start();
void g_basemenu_under_push(Value value);
void g_basemenu_under_pop();
void g_basemenu_under_event(const UIEvent& evt);

void g_object_topmenu_start();
void g_object_topmenu_push(Value value);
void g_object_topmenu_pop();
void g_object_topmenu_event(const UIEvent& evt);

void g_inven_start();
void g_inven_push(Value value);
void g_inven_pop();
void g_inven_event(const UIEvent& evt);

void g_detail_seanimal_start();
void g_detail_seanimal_push(Value value);
void g_detail_seanimal_pop();
void g_detail_seanimal_event(const UIEvent& evt);

void g_optionpopup_start();
void g_optionpopup_push(Value value);
void g_optionpopup_pop();
void g_optionpopup_event(const UIEvent& evt);

void g_command_start();
void g_command_push(Value value);
void g_command_pop();
void g_command_event(const UIEvent& evt);

void g_command_info_start();
void g_command_info_push(Value value);
void g_command_info_pop();
void g_command_info_event(const UIEvent& evt);

void g_feed_start();
void g_feed_push(Value value);
void g_feed_pop();
void g_feed_event(const UIEvent& evt);

// Registered in the catalogue like the other panels. These are plain global functions, so another
// global function with the same name and parameters would clash at link time.
void test_start();
void test_push(Value value);
void test_pop();
void test_event(const UIEvent& evt);

void g_game_start();
void g_game_push(Value value);
void g_game_pop();
void g_game_event(const UIEvent& evt);

void g_put_feed_start();
void g_put_feed_push(Value value);
void g_put_feed_pop();
void g_put_feed_event(const UIEvent& evt);

void g_collection_start();
void g_collection_push(Value value);
void g_collection_pop();
void g_collection_event(const UIEvent& evt);

void g_seanimal_ringcmd_start();
void g_seanimal_ringcmd_push(Value value);
void g_seanimal_ringcmd_pop();
void g_seanimal_ringcmd_event(const UIEvent& evt);

void g_basemenu_under_popup_start();
void g_basemenu_under_popup_push(Value value);
void g_basemenu_under_popup_pop();
void g_basemenu_under_popup_event(const UIEvent& evt);

void g_feed_info_start();
void g_feed_info_push(Value value);
void g_feed_info_pop();
void g_feed_info_event(const UIEvent& evt);

void g_maillist_start();
void g_maillist_push(Value value);
void g_maillist_pop();
void g_maillist_event(const UIEvent& evt);

// Leaving takes two events: the touch-up on 9000 only starts action 5001, and the end of that
// action changes the state to GS_VIEW_BASE. Push sets the tab control back to tab 0, so a tab
// chosen earlier is not kept.
void g_total_command_start();
void g_total_command_push(Value value);
void g_total_command_pop();
void g_total_command_event(const UIEvent& evt);

void g_social_start();
void g_social_push(Value value);
void g_social_pop();
void g_social_event(const UIEvent& evt);

// The touch-up on 9000 pops the panel at once, with no closing action to wait for. Id 7100 is the
// Add button here but Find in the neighbour list, so an id has meaning only together with its
// panel's tag.
void g_social_search_start();
void g_social_search_push(Value value);
void g_social_search_pop();
void g_social_search_event(const UIEvent& evt);

void g_inventory_topmenu_start();
void g_inventory_topmenu_push(Value value);
void g_inventory_topmenu_pop();
void g_inventory_topmenu_event(const UIEvent& evt);

void g_seanimal_stat_help_start();
void g_seanimal_stat_help_push(Value value);
void g_seanimal_stat_help_pop();
void g_seanimal_stat_help_event(const UIEvent& evt);

void g_help_start();
void g_help_push(Value value);
void g_help_pop();
void g_help_event(const UIEvent& evt);

void g_seanimal_rebirth_start();
void g_seanimal_rebirth_push(Value value);
void g_seanimal_rebirth_pop();
void g_seanimal_rebirth_event(const UIEvent& evt);

void g_cross_bottle_popup_start();
void g_cross_bottle_popup_push(Value value);
void g_cross_bottle_popup_pop();
void g_cross_bottle_popup_event(const UIEvent& evt);

// From here to g_levelup the panels are also named in kHostOpened. One added to this group needs
// its four declarations, a row in kDefinitions and its name in that list.
void g_popup_sell_item_start();
void g_popup_sell_item_push(Value value);
void g_popup_sell_item_pop();
void g_popup_sell_item_event(const UIEvent& evt);

void g_popup_request_materials_start();
void g_popup_request_materials_push(Value value);
void g_popup_request_materials_pop();
void g_popup_request_materials_event(const UIEvent& evt);

void g_popup_revive_materials_start();
void g_popup_revive_materials_push(Value value);
void g_popup_revive_materials_pop();
void g_popup_revive_materials_event(const UIEvent& evt);

void g_popup_notice_state_start();
void g_popup_notice_state_push(Value value);
void g_popup_notice_state_pop();
void g_popup_notice_state_event(const UIEvent& evt);

void g_popup_yes_no_start();
void g_popup_yes_no_push(Value value);
void g_popup_yes_no_pop();
void g_popup_yes_no_event(const UIEvent& evt);

// A definition of its own beside g_popup_sell_item, with separate functions and a separate name in
// both tables; a change to one does not carry over to the other.
void g_popup_sell_item_quantity_start();
void g_popup_sell_item_quantity_push(Value value);
void g_popup_sell_item_quantity_pop();
void g_popup_sell_item_quantity_event(const UIEvent& evt);

void g_popup_ok_start();
void g_popup_ok_push(Value value);
void g_popup_ok_pop();
void g_popup_ok_event(const UIEvent& evt);

void g_logo_start();
void g_logo_push(Value value);
void g_logo_pop();
void g_logo_event(const UIEvent& evt);

// Start builds all six pages at once, the last at 880 x 5 = 4400 points, which is also the slide's
// range; push and pop do nothing. The event pops GetMyTagID() and not a fixed tag, since the host
// opens this panel.
void g_tutorial_start();
void g_tutorial_push(Value value);
void g_tutorial_pop();
void g_tutorial_event(const UIEvent& evt);

void g_levelup_start();
void g_levelup_push(Value value);
void g_levelup_pop();
void g_levelup_event(const UIEvent& evt);
