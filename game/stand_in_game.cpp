// The stand-in game's switchboard: the view changes, each panel's events to its handler, each user-render
// area to its painter. The handlers, fills and painters live in the file of their area.
#include "game/stand_in_game.h"

#include "game/scene_actors.h"
#include "ui/bind_ui_files.h"
#include "ui/g_basemenu_under.h"
#include "ui/g_basemenu_under_popup.h"
#include "ui/g_collection.h"
#include "ui/g_command.h"
#include "ui/g_command_info.h"
#include "ui/g_detail_seanimal.h"
#include "ui/g_inven.h"
#include "ui/g_inventory_topmenu.h"
#include "ui/g_put_feed.h"
#include "ui/g_seanimal_rebirth.h"
#include "ui/g_social.h"
#include "ui/g_total_command.h"
#include "ui/shop_frame.h"

namespace reef::game {

StandInGame::StandInGame(UIHost& host) : host_(host), things_(StartingAquarium()) {}

StandInGame::~StandInGame() = default;

void StandInGame::ChangeListenerState(int state, bool init, Value value) {
    // The goods slots join the item areas once the game's panels exist, however they were opened.
    if (!game_opened_ && host_.FindPanel(TAG_SHOP) && host_.FindPanel(TAG_INVEN)) {
        game_opened_ = true;
        BuildGoods(TAG_SHOP);
        BuildGoods(TAG_INVEN);
        BuildCardPictures(TAG_TOTAL_COMMAND, g_total_command::kCards);
        BuildCardPictures(TAG_COMMAND, g_command::kCards);
    }
    view_ = state;
    view_value_ = value;
    // Rearranging the floor looks at the aquarium from a little further away.
    if (state != GS_VIEW_NONE) {
        Vec2 origin = host_.WorldOrigin();
        host_.SetWorldView(origin.x, origin.y, state == GS_VIEW_FLOOR_MENU ? 0.8f : 1.0f);
    }
    if (state == GS_VIEW_TOPMENU) FillTopMenu(value);
    if (state == GS_VIEW_SHOP || state == GS_VIEW_INVEN) {
        int tag = state == GS_VIEW_SHOP ? TAG_SHOP : TAG_INVEN;
        (tag == TAG_SHOP ? shop_category_ : inven_category_) = 0;
        (tag == TAG_SHOP ? shop_tab_ : inven_tab_) = 0;
        FillGoods(tag);
        // The game plays the frame's opening: when it ends the panel stops the drawing of the aquarium
        // beneath it, which a full-screen view should.
        if (init) host_.SearchUI(tag, shop_frame::kOpening)->SetCustomEvent(IE_ACTION_START);
    }
    if (state == GS_VIEW_TOTAL_COMMAND) {
        total_tab_ = 0;
        FillCards(TAG_TOTAL_COMMAND, g_total_command::kCards, 0);
    }
    if (state == GS_VIEW_SOCIAL) {
        host_.SearchUI(TAG_SOCIAL, g_social::kFriends)->SetNumber(kNeighbours);
        FillPeople(TAG_SOCIAL, 24, kNeighbours, true);
    }
    if (state == GS_VIEW_MAILLIST) FillMail();
    if (state == GS_VIEW_OPTION) OpenLanguageChoice();
    if (state == GS_VIEW_COLLECTION)
        for (int k = 0; k < g_collection::kEntries; ++k) {
            host_.SearchUI(TAG_COLLECTION, g_collection::kFirstReward + k)->SetVisible(k < 6);
            host_.SearchUI(TAG_COLLECTION, g_collection::kFirstStamp + k)->SetVisible(false);
        }
    FillStatusBar();
}

// One handler per panel. The panels the registry opens are known by their tags; the popups the game opens
// itself under host tags are known by their definitions.
void StandInGame::OnPanelEvent(int tag, const UIEvent& evt) {
    using Handler = void (StandInGame::*)(int tag, const UIEvent& evt);
    struct ByTag {
        int tag;
        Handler handle;
    };
    // Searched from the top when the tag is neither the logo's nor a popup's. A tag without an
    // entry is ignored.
    static constexpr ByTag kByTag[] = {
        {TAG_LOGIN, &StandInGame::OnLogin},
        {TAG_BASEMENU, &StandInGame::OnBaseMenu},
        {TAG_BASEMENU_UNDER, &StandInGame::OnStatusBar},
        {TAG_OBJECT_TOPMENU, &StandInGame::OnObjectTopMenu},
        {TAG_SEANIMAL_RINGCMD, &StandInGame::OnRingCommand},
        {TAG_SEANIMAL_REBIRTH, &StandInGame::OnRebirth},
        {TAG_COMMAND, &StandInGame::OnCommand},
        {TAG_COMMAND_INFO, &StandInGame::OnCommandInfo},
        {TAG_TOTAL_COMMAND, &StandInGame::OnTotalCommand},
        {TAG_SHOP, &StandInGame::OnGoods},
        {TAG_INVEN, &StandInGame::OnGoods},
        {TAG_OPTION_POPUP, &StandInGame::OnOptions},
        {TAG_HELP_POPUP, &StandInGame::OnHelp},
        {TAG_SOCIAL, &StandInGame::OnSocial},
        {TAG_SOCIAL_SEARCH, &StandInGame::OnSocialSearch},
        {TAG_MAILLIST, &StandInGame::OnMailList},
        {TAG_COLLECTION, &StandInGame::OnCollection},
    };
    struct ByDefinition {
        const char* definition;
        Handler handle;
    };
    // Popups that only inform, such as g_popup_ok and g_levelup, have no entry, and their events
    // end without a handler.
    static constexpr ByDefinition kByDefinition[] = {
        {"g_popup_yes_no", &StandInGame::OnYesNo},
        {"g_popup_request_materials", &StandInGame::OnRequestMaterials},
        {"g_popup_revive_materials", &StandInGame::OnReviveMaterials},
        {"g_popup_notice_state", &StandInGame::OnNoticeState},
        {"g_popup_sell_item", &StandInGame::OnSellItem},
        {"g_popup_sell_item_quantity", &StandInGame::OnSellItemQuantity},
        {"g_tutorial", &StandInGame::OnTutorial},
    };

    if (tag == 0) return;
    if (tag == logo_tag_) return OnLogo(tag, evt);
    for (const auto& [definition, popup] : popups_) {
        if (popup != tag) continue;
        // Returning right after the handler is needed: a handler may open another popup, which
        // adds to popups_ while the outer loop is walking it. A popup with no entry returns too,
        // so its tag is not looked up among the registry's.
        for (const ByDefinition& entry : kByDefinition)
            if (definition == entry.definition) return (this->*entry.handle)(tag, evt);
        return;
    }
    for (const ByTag& entry : kByTag)
        if (entry.tag == tag) return (this->*entry.handle)(tag, evt);
}

// Answers an empty string when the element found holds no text.
std::string StandInGame::TextOf(int tag, int id) {
    const TextData* text = host_.SearchUI(tag, id)->as<TextData>();
    return text ? text->text : std::string();
}

// Each user-render area the game paints, by its panel's tag and its id (or a run of `count` ids).
void StandInGame::DrawUserArea(Canvas& canvas, const UIHost&, int tag, const Element& area,
                               const Rect& screen) const {
    struct ByArea {
        int tag, first, count;
        AreaPainter paint;
    };
    static constexpr ByArea kByArea[] = {
        {TAG_BASEMENU_UNDER, g_basemenu_under::kCoins, 1, &StandInGame::PaintCoins},
        {TAG_BASEMENU_UNDER_POPUP, g_basemenu_under_popup::kArea, 1, &StandInGame::PaintExperience},
        {TAG_INVENTORY_TOPMENU, g_inventory_topmenu::kFigures, 1, &StandInGame::PaintItemFigures},
        {TAG_INVEN, g_inven::kBag, 1, &StandInGame::PaintBagSpace},
        {TAG_PUT_FEED, g_put_feed::kFood, 1, &StandInGame::PaintFood},
        {TAG_DETAIL_SEANIMAL, g_detail_seanimal::kPicture, 1, &StandInGame::PaintAnimalDetail},
        {TAG_SEANIMAL_REBIRTH, g_seanimal_rebirth::kPicture, 1, &StandInGame::PaintRebirth},
        {TAG_COMMAND, g_command::kFirstCardArea, g_command::kCards, &StandInGame::PaintCardTime},
        {TAG_COMMAND_INFO, g_command_info::kPicture, 1, &StandInGame::PaintCommandCard},
        {TAG_COLLECTION, g_collection::kFirstSet, g_collection::kEntries, &StandInGame::PaintCollectionSet},
    };
    const int id = area.id();
    for (const ByArea& entry : kByArea)
        if (entry.tag == tag && id >= entry.first && id < entry.first + entry.count)
            return (this->*entry.paint)(canvas, screen, id);
}

void StandInGame::Label(Canvas& canvas, const Rect& area, float dx, float dy, const std::string& text,
                        float size, uint32_t rgb) {
    canvas.Text({area.cx() + dx, area.cy() + dy}, text, size, Colour(rgb));
}

} // namespace reef::game
