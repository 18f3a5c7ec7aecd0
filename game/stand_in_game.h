// The stand-in game: the least game that makes every view of the screen layer reachable by touch and gives
// every element the panels leave to the game a value. A real game team replaces it; nothing in host/ or
// ui/ depends on it.
//
// It keeps a small player model and an aquarium of objects at world positions (game/model.h), draws the
// world under the panels and into their user-render areas, fills the elements that carry game data, and
// acts on the touches the panels leave to it: it opens the host's popups, runs the actor scenes, buys and
// sells. One file per area of panels holds that area's handlers, fills and painters: world.cpp (the
// aquarium, its touches, scenes and painting), hud.cpp, shop_bag.cpp, care.cpp (care and commands),
// social.cpp (social and mail) and dialogs.cpp (popups and options); stand_in_game.cpp routes events,
// view changes and user-render areas to them.
#pragma once

#include "game/model.h"
#include "host/canvas.h"
#include "host/ui_host.h"
#include "scenes/runner.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace reef::game {

class StandInGame : public GameListener, public WorldPainter {
  public:
    explicit StandInGame(UIHost& host);
    ~StandInGame() override;

    /// The logo phase: opens g_logo under a host tag and pushes it; the end of its last animation pops it
    /// and opens the title.
    void StartLogo();

    // GameListener
    void ChangeListenerState(int state, bool init, Value value) override;
    void OnPanelEvent(int tag, const UIEvent& evt) override;
    void OnWorldTouch(TouchPhase phase, Vec2 point) override;
    void PlaySound(int cue) override { sounds.push_back(cue); }
    void OnTick(float seconds) override;

    // WorldPainter
    void DrawWorld(Canvas& canvas, const UIHost& host) const override;
    void DrawUserArea(Canvas& canvas, const UIHost& host, int tag, const Element& area,
                      const Rect& screen) const override;
    void DrawThings(Canvas& canvas, float zoom) const;

    // For the tour and the tests.
    const Player& player() const { return player_; }
    const std::vector<Thing>& things() const { return things_; }
    int water() const { return water_; }
    int sand() const { return sand_; }
    Vec2 ScreenOf(const Thing& thing) const;
    /// The index of the first thing of that kind (or prop), or -1.
    int FindThing(int kind, Thing::Prop prop = Thing::Prop::None) const;
    int view() const { return view_; }
    bool SceneRunning() const;
    int popup_tag(const char* definition) const;

    /// The language index the player chose in the options popup (OK, once its closing has ended), taken
    /// once: the application then builds the panels anew in that language behind a game that carries this
    /// one's model over (CarryOver) and enters the aquarium view again.
    std::optional<int> TakeLanguageRequest();
    /// Takes the player and the aquarium of `from`, as a change of language leaves them.
    void CarryOver(const StandInGame& from);
    /// The options popup lists the languages as Korean, English, Japanese, simplified and traditional
    /// Chinese, while the language index (the title's order) puts traditional Chinese at 3 and simplified
    /// at 4: the place of an index in the list, and the index at a place of the list (the same swap).
    static int ListPlaceOfLanguage(int index);
    std::vector<int> sounds;

  private:
    class Scene;
    struct Pending {
        enum class What { None, BuyGood, BuyConch, SpeedUp, Energy, Revive, Sell } what = What::None;
        int amount = 0;
        std::string name;
        int good = -1; // a good bought: its "goods" frame
    };

    // The painters of the user-render areas, each found by (tag, id) in DrawUserArea's table: `area` is the
    // area's rectangle on screen, `id` its id.
    using AreaPainter = void (StandInGame::*)(Canvas& canvas, const Rect& area, int id) const;
    void PaintCoins(Canvas& canvas, const Rect& area, int id) const;
    void PaintExperience(Canvas& canvas, const Rect& area, int id) const;
    void PaintItemFigures(Canvas& canvas, const Rect& area, int id) const;
    void PaintBagSpace(Canvas& canvas, const Rect& area, int id) const;
    void PaintFood(Canvas& canvas, const Rect& area, int id) const;
    void PaintAnimalDetail(Canvas& canvas, const Rect& area, int id) const;
    void PaintRebirth(Canvas& canvas, const Rect& area, int id) const;
    void PaintCardTime(Canvas& canvas, const Rect& area, int id) const;
    void PaintCommandCard(Canvas& canvas, const Rect& area, int id) const;
    void PaintCollectionSet(Canvas& canvas, const Rect& area, int id) const;
    /// Writes `text` at (dx, dy) from the centre of a user-render area.
    static void Label(Canvas& canvas, const Rect& area, float dx, float dy, const std::string& text,
                      float size, uint32_t rgb);
    /// The sea animal the detail and the rebirth show: the selected one, or the aquarium's first.
    const Thing& ShownAnimal() const;

    // What the game does on each panel's events.
    void OnLogo(int tag, const UIEvent& evt);
    void OnLogin(int tag, const UIEvent& evt);
    void OnYesNo(int tag, const UIEvent& evt);
    void OnRequestMaterials(int tag, const UIEvent& evt);
    void OnReviveMaterials(int tag, const UIEvent& evt);
    void OnNoticeState(int tag, const UIEvent& evt);
    void OnSellItem(int tag, const UIEvent& evt);
    void OnSellItemQuantity(int tag, const UIEvent& evt);
    void OnTutorial(int tag, const UIEvent& evt);
    void OnBaseMenu(int tag, const UIEvent& evt);
    void OnStatusBar(int tag, const UIEvent& evt);
    void OnObjectTopMenu(int tag, const UIEvent& evt);
    void OnRingCommand(int tag, const UIEvent& evt);
    void OnRebirth(int tag, const UIEvent& evt);
    void OnCommand(int tag, const UIEvent& evt);
    void OnCommandInfo(int tag, const UIEvent& evt);
    void OnTotalCommand(int tag, const UIEvent& evt);
    void OnGoods(int tag, const UIEvent& evt); // the shop and the inventory
    void OnOptions(int tag, const UIEvent& evt);
    void OnHelp(int tag, const UIEvent& evt);
    void OnSocial(int tag, const UIEvent& evt);
    void OnSocialSearch(int tag, const UIEvent& evt);
    void OnMailList(int tag, const UIEvent& evt);
    void OnCollection(int tag, const UIEvent& evt);

    /// The string a text of panel `tag` shows, or "" when `id` names no text there.
    std::string TextOf(int tag, int id);
    int OpenPopup(const char* definition); // opened once under a host tag, then reused
    // The popups whose wording is their picture's: the stand-in's placeholder pictures carry none, so the
    // game lays the words over them, as the art would show them.
    void WordPicture(int tag, const std::string& definition);
    void ShowPopup(const char* definition, const std::string& title, const std::string& body);
    void FillStatusBar();
    void FillTopMenu(Value kind);
    void FillDetail();
    void FillCards(int tag, int count, int tab);
    void FillCommandCard(); // the enlarged card of the command chosen on the strip
    // Rows of people: the neighbour list's and the search's slots, and the mail rows.
    void FillPeople(int tag, int slots, int filled, bool neighbours);
    void FillMail();
    void ShowSellQuantity(int tag); // the quantity chosen, in the popup's body and on its gauge
    void FillInventoryTopMenu(int kind);
    void BuildGoods(int tag);
    void BuildCardPictures(int tag, int count);
    void FillGoods(int tag);
    void GainExp(int amount);
    void OpenLanguageChoice();
    void ShowLanguage();
    void ShowHelpTopic(int topic);
    void ShowTutorialDot(int page);
    void ShowDetail();
    void RunScene(const char* name, int animal, int target);
    void SceneEnded();
    Thing* Selected();
    /// The things' indices in the order they are drawn, back to front.
    const std::vector<int>& DepthOrder() const;
    /// Puts what a good bought brings into the tank: a creature, an object, a water or a sand.
    void Furnish(int good);
    Vec2 OpenWater() const;
    Vec2 OpenSand(float w, float h) const;

    UIHost& host_;
    Player player_;
    std::vector<Thing> things_;
    int view_ = 0;
    Value view_value_;
    int selected_ = -1;
    int logo_tag_ = 0;
    bool game_opened_ = false;
    std::vector<std::pair<std::string, int>> popups_;
    Pending pending_;
    int inventory_selected_ = -1;
    int command_mode_ = 0;
    int command_card_ = 0;                  // the card chosen on the command strip
    int sell_quantity_ = 1, sell_most_ = 1; // the quantity popup's choice, and how many are owned
    int shop_category_ = 0, shop_tab_ = 0, inven_category_ = 0, inven_tab_ = 0, total_tab_ = 0;
    int help_topic_ = 0;
    int food_kind_ = 0;
    std::unique_ptr<Scene> scene_;
    bool scene_done_ = false;
    float clock_ = 0;
    int bottle_message_ = 0; // which of the bottle's messages the next touch shows
    int focus_ = -1;         // the thing the camera follows
    bool revive_next_ = false;
    bool apply_language_ = false; // OK was touched: the closing's end applies the stepped choice
    std::optional<int> language_request_;
    // A word bubble over a thing for a while (the fed sea animal's), drawn in the world.
    int cheer_ = -1;
    float cheer_until_ = 0;
    std::string cheer_text_;
    bool feed_held_ = false; // a touch held to put feed, at feed_at_ (screen points)
    Vec2 feed_at_;
    int water_ = 0, sand_ = 0;       // the tank's water and sand: indices in kWaterGoods and kSandGoods
    mutable std::vector<int> order_; // DepthOrder's, kept so that a frame allocates nothing
};

} // namespace reef::game
