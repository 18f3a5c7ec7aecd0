// reefui tour: the stand-in game played from the logo through every view and every popup the game raises,
// by touches alone, one PNG per screen, and a summary table; the pages it writes are app/tour_pages.cpp.
#include "app/tour.h"
#include "app/cli.h"
#include "app/commands.h"
#include "app/layout.h"
#include "app/listing.h"
#include "app/scenario.h"
#include "app/screen_steps.h"
#include "app/script_writer.h"
#include "app/session.h"
#include "app/signals.h"
#include "app/tour_pages.h"
#include "game/stand_in_game.h"
#include "game/texts.h"
#include "host/file_write.h"
#include "render/layout_check.h"
#include "render/render.h"
#include "render/string_check.h"
#include "ui/bind_ui_files.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

namespace reef::app {

namespace {

using game::StandInGame;
using game::Thing;

class Tour {
  public:
    Tour(std::string out_dir, bool write_files, bool labels, render::Renderer* renderer,
         const TourFrame& on_frame, const LanguageChoice* language, float pixels_per_point)
        : out_(std::move(out_dir)), write_(write_files), labels_(labels), ppp_(pixels_per_point),
          renderer_(renderer), game_(session_.host) {
        if (on_frame) frame_ = [this, &on_frame] { on_frame(session_.host, game_); };
        if (language) session_.SetLanguage(*language);
    }

    bool Start(std::string* error) {
        if (!session_.LoadData(error) || !LoadLayoutData(DataDir(), layout_, error)) return false;
        session_.host.SetGame(&game_);
        session_.Regist();
        script_.Line("game demo");
        // The script replays in the language the tour ran in.
        script_.Language({&session_.language(), session_.host.GetLanguage()});
        script_.Line("regist");
        if (write_) {
            std::error_code ec;
            std::filesystem::create_directories(out_, ec);
            if (ec) {
                *error = out_ + ": cannot be created";
                return false;
            }
            ClearEarlierMarks();
        }
        return true;
    }

    // The marked copies of an earlier run in the folder (its differences and its layout findings) would
    // stand beside this run's pictures as if they were its own.
    void ClearEarlierMarks() {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (fs::directory_iterator it(out_, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if ((name.ends_with(".diff.png") || name.ends_with(".layout.png")) && !it->is_directory(ec))
                fs::remove(it->path(), ec);
        }
    }

    // --- Acting as a person -------------------------------------------------------------------------
    // Every touch and every tick goes through Press, MoveTo, Release and Wait, which also write it into
    // the script, so that the script replays the tour exactly.
    void Tap(int tag, int id) {
        if (!ok_) return;
        auto point = session_.host.TapPoint(session_.host.SearchUI(tag, id));
        if (!point)
            return Fail("element " + std::to_string(id) + " of " + TagTitle(tag) + " cannot be touched");
        Did("tap " + TagWordOf(session_.host, tag) + " " + std::to_string(id));
        PressAndRelease(*point);
        Settle(); // a person waits for what the touch set moving
    }
    // Presses where a tap on the element would, records the screen while the touch holds it, and lets go.
    void Hold(int tag, int id, const std::string& name) {
        if (!ok_) return;
        auto point = session_.host.TapPoint(session_.host.SearchUI(tag, id));
        if (!point)
            return Fail("element " + std::to_string(id) + " of " + TagTitle(tag) + " cannot be touched");
        Did("press " + ExactNumber(point->x) + " " + ExactNumber(point->y) + " # " +
            TagWordOf(session_.host, tag) + " " + std::to_string(id) + ", held");
        Did("tick 50");
        Press(*point);
        Wait(50);
        Screen(name, Top(tag), false);
        Did("release");
        Release();
        Wait(50);
        Settle();
    }
    void TouchAt(float x, float y) {
        if (!ok_) return;
        Did("touch " + ExactNumber(x) + " " + ExactNumber(y));
        PressAndRelease({x, y});
    }
    void TouchThing(int index) {
        if (!ok_) return;
        if (index < 0) return Fail("no such thing in the aquarium");
        const game::Thing& thing = game_.things()[index];
        const Vec2 at = game_.ScreenOf(thing);
        Did("touch " + ExactNumber(at.x) + " " + ExactNumber(at.y) + " # the " +
            game::Say(session_.host, thing.name));
        PressAndRelease(at);
    }
    void Drag(float x1, float y1, float x2, float y2, int ms = 288) {
        if (!ok_) return;
        Did("drag " + ExactNumber(x1) + " " + ExactNumber(y1) + " " + ExactNumber(x2) + " " +
            ExactNumber(y2) + " " + std::to_string(ms));
        Press({x1, y1});
        MoveTo({x2, y2}, float(ms));
        Release();
    }
    // A drag that starts where a tap on the element would press.
    void DragFrom(int tag, int id, float dx, float dy) {
        if (!ok_) return;
        auto point = session_.host.TapPoint(session_.host.SearchUI(tag, id));
        if (!point)
            return Fail("element " + std::to_string(id) + " of " + TagTitle(tag) + " cannot be touched");
        Did("swipe " + TagWordOf(session_.host, tag) + " " + std::to_string(id) + " " + ExactNumber(dx) +
            " " + ExactNumber(dy) + " 288");
        Press(*point);
        MoveTo({point->x + dx, point->y + dy}, 288);
        Release();
        Settle();
    }
    void Wait(int ms) {
        script_.Tick(ms);
        TickFor(session_.host, float(ms), frame_);
        clock_ += ms / 1000.0;
    }
    // A wait that a person would notice, and so is told under the screen it leads to.
    void Pause(int ms) {
        Did("tick " + std::to_string(ms));
        Wait(ms);
    }
    void Settle() {
        for (int i = 0; i < 400 && (session_.host.Busy() || game_.SceneRunning()); ++i) Wait(16);
        Wait(100);
    }
    int Popup(const char* definition) const { return game_.popup_tag(definition); }
    int Thing(int kind, Thing::Prop prop = Thing::Prop::None) const { return game_.FindThing(kind, prop); }

    void Press(Vec2 p) {
        script_.Press(p);
        session_.host.Touch(TouchPhase::Down, p);
        touch_ = p;
    }
    void MoveTo(Vec2 p, float ms) {
        script_.Move(p, ms);
        MoveOver(session_.host, touch_, p, ms, frame_);
        touch_ = p;
        clock_ += ms / 1000.0;
    }
    void Release() {
        script_.Release();
        session_.host.Touch(TouchPhase::Up, touch_);
    }
    void PressAndRelease(Vec2 p) {
        Press(p);
        Wait(50);
        Release();
        Wait(50);
    }
    // What a person did, in words, for the screen it leads to.
    void Did(std::string step) { steps_.push_back(std::move(step)); }
    void Line(std::string line) { script_.Line(std::move(line)); }
    void FlushTicks() { script_.Flush(); }
    void StartLogo() {
        Line("game logo");
        game_.StartLogo();
    }
    const std::vector<std::string>& script() const { return script_.lines(); }

    // --- Screens -------------------------------------------------------------------------------------
    // Records the screen as it is now, after it has settled; `expect` answers what is wrong, or nothing.
    void Screen(const std::string& name, const std::function<std::string()>& expect, bool settle = true) {
        if (!ok_) return;
        if (settle) Settle();
        Shot shot;
        shot.name = name;
        shot.time = clock_;
        std::ostringstream stack;
        for (int tag : session_.host.Stack())
            stack << (stack.tellp() ? " " : "") << TagWordOf(session_.host, tag);
        shot.stack = stack.str();
        shot.view = game_.view();
        shot.problem = expect ? expect() : "";
        NoteRoles();
        char file[128];
        std::snprintf(file, sizeof file, "%02zu-%s.png", shots_.size() + 1, name.c_str());
        shot.file = file;
        shot.steps = std::move(steps_);
        steps_.clear();
        Line("# " + name);
        Line("shot " + shot.file);
        Line("expect stack " + shot.stack);
        Line("expect layout clean");
        // A screen drawn is checked: the layout check reads the trace the drawing leaves.
        if (write_ || renderer_) {
            render::Image image;
            render::DrawTrace trace;
            render::Renderer own;
            render::Renderer& renderer = renderer_ ? *renderer_ : own;
            renderer.SetTrace(&trace);
            if (!renderer_) own.SetLabels(labels_);
            renderer.Render(session_.host, &game_, image, ppp_);
            renderer.SetTrace(nullptr);
            for (const render::DrawnText& text : trace.texts) shot.texts.push_back(text.text);
            std::vector<render::LayoutFinding> found = FindLayout(session_.host, trace, layout_, true, name);
            for (const render::LayoutFinding& f : found)
                shot.findings.push_back(DescribeFinding(session_.host, f));
            std::string error;
            if (write_ && !render::WritePng(image, out_ + "/" + shot.file, &error)) shot.problem = error;
            if (write_ && !found.empty()) {
                render::MarkFindings(image, session_.host, found, ppp_);
                shot.marked = shot.file.substr(0, shot.file.size() - 4) + ".layout.png";
                if (!render::WritePng(image, out_ + "/" + shot.marked, &error)) shot.problem = error;
            }
            write_failed_ |= !shot.problem.empty();
        }
        shots_.push_back(shot);
        if (!shot.problem.empty()) {
            ok_ = false;
            failure_ = name + ": " + shot.problem;
        }
    }
    // What a step must reach, checked where no picture is taken.
    void Require(const std::function<std::string()>& expect) {
        if (!ok_) return;
        Settle();
        if (std::string problem = expect(); !problem.empty()) Fail(problem);
    }
    std::function<std::string()> Top(int tag) {
        return [this, tag] {
            const auto& stack = session_.host.Stack();
            if (!stack.empty() && stack.back() == tag) return std::string();
            return "expected " + TagTitle(tag) + " on top";
        };
    }
    // The popup opened from that definition is on top (looked up when the screen is checked).
    std::function<std::string()> TopPopup(const char* definition) {
        return [this, definition] {
            int tag = game_.popup_tag(definition);
            if (!tag) return std::string(definition) + " was never opened";
            return Top(tag)();
        };
    }
    std::function<std::string()> View(int state, int top) {
        return [this, state, top] {
            if (game_.view() != state)
                return "expected view " + ConstantName(state, "GS_VIEW_") + ", found " +
                       ConstantName(game_.view(), "GS_VIEW_");
            return Top(top)();
        };
    }
    std::function<std::string()> Has(int tag) {
        return [this, tag] {
            return session_.host.IsStacked(tag) ? std::string() : TagTitle(tag) + " is not on the stack";
        };
    }

    void Fail(const std::string& message) {
        if (!ok_) return;
        ok_ = false;
        failure_ = (shots_.empty() ? std::string("start") : "after " + shots_.back().name) + ": " + message;
    }

    // Which roles the frames drawn on the screen have.
    void NoteRoles() {
        BuildDrawList(session_.host, list_);
        const SheetCatalogue& sheets = session_.host.Sheets();
        for (const DrawItem& item : list_.items) {
            const char* sheet = item.element->sheet_name();
            const auto* data = item.element->as<ImageData>();
            if (sheet && data) roles_ |= 1u << unsigned(sheets.Frame(sheet, data->frame).role);
        }
    }

    bool ok() const { return ok_; }
    /// A picture could not be written: the tour failed to do its job, whatever it found.
    bool write_failed() const { return write_failed_; }
    uint32_t roles() const { return roles_; }
    const std::string& failure() const { return failure_; }
    const std::vector<TourShot>& shots() const { return shots_; }
    UIHost& host() { return session_.host; }
    StandInGame& game() { return game_; }

  private:
    using Shot = TourShot;
    Session session_;
    std::string out_;
    bool write_, labels_;
    float ppp_;                   // pixels a point of the pictures
    std::function<void()> frame_; // after every tick, when the caller watches the frames
    render::Renderer* renderer_;  // nullptr: a renderer of its own for each screen written
    DrawList list_;
    uint32_t roles_ = 0;
    StandInGame game_;
    LayoutData layout_;
    std::vector<Shot> shots_;
    ScriptWriter script_;
    std::vector<std::string> steps_; // what was done since the latest screen
    Vec2 touch_;                     // where the held touch is
    double clock_ = 0;
    bool ok_ = true, write_failed_ = false;
    std::string failure_;
};

// The walk through the game. Each screen names what it expects; the tour stops at the first that does not
// hold.
void Walk(Tour& t) {
    UIHost& host = t.host();

    t.StartLogo();
    t.Pause(300);
    int logo = host.Stack().empty() ? 0 : host.Stack().back();
    t.Screen("logo", t.Top(logo), false);
    int waited = 0;
    for (; waited < 600 * 16 && !host.IsStacked(TAG_MAINTITLE); waited += 16) t.Wait(16);
    t.Did("tick " + std::to_string(waited) + " # the logo ends");
    t.Screen("title", t.Top(TAG_LOGIN));

    t.Tap(TAG_LOGIN, 100);
    t.Screen("tutorial", t.TopPopup("g_tutorial"));
    for (int page = 1; page <= 5; ++page) {
        t.Drag(300, 60, -300, 60);
        t.Settle();
    }
    t.Screen("tutorial-last-page", t.TopPopup("g_tutorial"));
    t.Tap(t.Popup("g_tutorial"), 4000);
    t.Screen("aquarium", t.View(GS_VIEW_BASE, TAG_BASEMENU_UNDER));

    // The status popups: each closes on a touch outside it and lands on the aquarium.
    const struct {
        int gauge;
        const char* name;
    } gauges[] = {{6000, "status-experience"}, {6001, "status-water"}, {6002, "status-capacity"}};
    for (const auto& g : gauges) {
        t.Tap(TAG_BASEMENU_UNDER, g.gauge);
        t.Screen(g.name, t.Top(TAG_BASEMENU_UNDER_POPUP));
        t.TouchAt(-400, 250);
    }
    t.Require(t.View(GS_VIEW_BASE, TAG_BASEMENU_UNDER)); // closed again: the aquarium as at first

    t.Tap(TAG_BASEMENU, 2000);
    t.Screen("menu-open", t.Top(TAG_BASEMENU_UNDER));

    // The shop: a category by the pager, a tab, a purchase twice over (which levels the player up).
    t.Tap(TAG_BASEMENU, 3000);
    t.Screen("shop", t.View(GS_VIEW_SHOP, TAG_BASEMENU_UNDER));
    t.DragFrom(TAG_SHOP, 500, 0, 150);
    t.Tap(TAG_SHOP, 11201);
    t.Screen("shop-decoration-tab", t.View(GS_VIEW_SHOP, TAG_BASEMENU_UNDER));
    t.Tap(TAG_SHOP, 60000);
    t.Screen("shop-buy", t.TopPopup("g_popup_yes_no"));
    t.Tap(t.Popup("g_popup_yes_no"), 1000);
    t.Tap(TAG_SHOP, 60001);
    t.Tap(t.Popup("g_popup_yes_no"), 1000);
    t.Screen("level-up", t.TopPopup("g_levelup"));
    t.Tap(t.Popup("g_levelup"), 9000);

    // The inventory: a good's top menu, then its sale; an item's sale by quantity.
    t.Tap(TAG_SHOP, 200);
    t.Screen("inventory", t.View(GS_VIEW_INVEN, TAG_BASEMENU_UNDER));
    t.Tap(TAG_INVEN, 60000);
    t.Screen("inventory-top-menu", t.Top(TAG_INVENTORY_TOPMENU));
    t.Tap(TAG_INVENTORY_TOPMENU, 9000);
    t.Tap(TAG_INVEN, 63000);
    t.Screen("sell", t.TopPopup("g_popup_sell_item"));
    t.Tap(t.Popup("g_popup_sell_item"), 1000);
    for (int page = 0; page < 3; ++page) t.DragFrom(TAG_INVEN, 500 + page, 0, 150);
    t.Tap(TAG_INVEN, 13201);
    t.Tap(TAG_INVEN, 63000);
    for (int step = 0; step < 2; ++step) t.Tap(t.Popup("g_popup_sell_item_quantity"), 2000); // one more each
    t.Screen("sell-quantity", t.TopPopup("g_popup_sell_item_quantity"));
    t.Tap(t.Popup("g_popup_sell_item_quantity"), 1001);
    t.Tap(TAG_INVEN, 100);
    t.Screen("back-from-inventory", t.View(GS_VIEW_BASE, TAG_BASEMENU_UNDER));

    // The collection, with a reward taken.
    t.Tap(TAG_BASEMENU, 2000);
    t.Tap(TAG_BASEMENU, 3002);
    t.Tap(TAG_COLLECTION, 2100);
    t.Screen("collection", t.View(GS_VIEW_COLLECTION, TAG_BASEMENU_UNDER));
    t.Tap(TAG_COLLECTION, 100);

    // The floor menu.
    t.Tap(TAG_BASEMENU, 2000);
    t.Tap(TAG_BASEMENU, 3003);
    t.Screen("floor-menu", t.View(GS_VIEW_FLOOR_MENU, TAG_FLOOR_MENU));
    t.Tap(TAG_FLOOR_MENU, 1000);

    // Options, the notice of a data reset, help.
    t.Tap(TAG_BASEMENU, 2000);
    t.Tap(TAG_BASEMENU, 3004);
    t.Tap(TAG_OPTION_POPUP, 2001);
    t.Screen("options", t.Top(TAG_OPTION_POPUP));
    t.Tap(TAG_OPTION_POPUP, 2004);
    t.Screen("notice", t.TopPopup("g_popup_notice_state"));
    t.Tap(t.Popup("g_popup_notice_state"), 1001);
    t.Tap(TAG_OPTION_POPUP, 2003);
    t.Tap(TAG_HELP_POPUP, 1101);
    t.Screen("help", t.Top(TAG_HELP_POPUP));
    t.Tap(TAG_HELP_POPUP, 9000);
    t.Screen("aquarium-after-help", t.Top(TAG_GAME));

    // Feeding: the total command, the food placement, the sea animal swimming to the food.
    t.Tap(TAG_BASEMENU, 10000);
    t.Screen("total-command", t.View(GS_VIEW_TOTAL_COMMAND, TAG_TOTAL_COMMAND));
    t.Tap(TAG_TOTAL_COMMAND, 2000);
    t.Screen("put-feed", t.View(GS_VIEW_PUT_FEED, TAG_PUT_FEED));
    t.TouchAt(-60, 0); // in open water, where the fed sea animal and its ring stand clear of the rest
    t.Pause(400);
    t.Screen("feeding", t.Has(TAG_PUT_FEED), false);
    t.Settle();
    t.Screen("fed", t.View(GS_VIEW_BASE, TAG_BASEMENU_UNDER));

    // A sea animal: its top menu and ring, the skill ring, rebirth, revival, the detail and its stat help.
    t.TouchThing(t.Thing(ENTITY_SEANIMAL));
    t.Screen("sea-animal", t.View(GS_VIEW_TOPMENU, TAG_SEANIMAL_RINGCMD));
    t.Tap(TAG_SEANIMAL_RINGCMD, 2100);
    t.Screen("skill-ring", t.Top(TAG_SEANIMAL_RINGCMD));
    t.Tap(TAG_SEANIMAL_RINGCMD, 12001);
    t.Screen("rebirth", t.Top(TAG_SEANIMAL_REBIRTH));
    t.Tap(TAG_SEANIMAL_REBIRTH, 1000);
    t.Screen("revive", t.TopPopup("g_popup_revive_materials"));
    t.Tap(t.Popup("g_popup_revive_materials"), 1000);
    t.Tap(TAG_OBJECT_TOPMENU, 1000);
    t.Screen("sea-animal-detail", t.Top(TAG_BASEMENU_UNDER));
    t.Tap(TAG_DETAIL_SEANIMAL, 1030);
    t.Screen("stat-help", t.Top(TAG_SEANIMAL_STAT_HELP));
    t.Tap(TAG_SEANIMAL_STAT_HELP, 1000);
    t.Tap(TAG_DETAIL_SEANIMAL, 9000);
    t.Screen("back-to-sea-animal", t.View(GS_VIEW_TOPMENU, TAG_SEANIMAL_RINGCMD));
    t.TouchAt(400, 150); // open water, out of the ring's reach: back to the aquarium
    t.Require(t.View(GS_VIEW_BASE, TAG_BASEMENU_UNDER)); // the aquarium as it was: no picture of its own

    // The other kinds of objects.
    t.TouchThing(t.Thing(ENTITY_COINFISH));
    t.Screen("coin-fish", t.View(GS_VIEW_TOPMENU, TAG_BASEMENU_UNDER));
    t.Tap(TAG_OBJECT_TOPMENU, 1001);
    t.Screen("speed-up", t.TopPopup("g_popup_yes_no"));
    t.Tap(t.Popup("g_popup_yes_no"), 1001);
    t.Tap(TAG_OBJECT_TOPMENU, 9000);
    t.TouchThing(t.Thing(ENTITY_PET));
    t.Screen("pet", t.View(GS_VIEW_TOPMENU, TAG_BASEMENU_UNDER));
    t.Tap(TAG_OBJECT_TOPMENU, 1004);
    t.Screen("stored", t.TopPopup("g_popup_ok"));
    t.Tap(t.Popup("g_popup_ok"), 1000);
    t.Tap(TAG_OBJECT_TOPMENU, 9000);
    t.TouchThing(t.Thing(ENTITY_FLOOR_DECO));
    t.Screen("decoration", t.View(GS_VIEW_TOPMENU, TAG_BASEMENU_UNDER));
    t.Tap(TAG_OBJECT_TOPMENU, 9000);

    // A producer's commands: the strip, a card, its use, back to the strip, back to the aquarium.
    t.TouchThing(t.Thing(ENTITY_FLOOR_PRODUCER));
    t.Screen("producer", t.View(GS_VIEW_TOPMENU, TAG_BASEMENU_UNDER));
    t.Tap(TAG_OBJECT_TOPMENU, 1002);
    t.Screen("produce-commands", t.View(GS_VIEW_COMMAND, TAG_COMMAND));
    t.Tap(TAG_COMMAND, 2000);
    t.Screen("produce-card", t.View(GS_VIEW_COMMAND_INFO, TAG_COMMAND_INFO));
    t.Tap(TAG_COMMAND_INFO, 2100);
    t.Screen("back-to-strip", t.View(GS_VIEW_COMMAND, TAG_COMMAND));
    t.Tap(TAG_COMMAND, 9000);
    t.Screen("strip-closed", t.View(GS_VIEW_BASE, TAG_BASEMENU_UNDER));

    // A machine: its commands, and a sea animal swimming to it.
    t.TouchThing(t.Thing(ENTITY_FLOOR_MACHINE));
    t.Screen("machine", t.View(GS_VIEW_TOPMENU, TAG_BASEMENU_UNDER));
    t.Tap(TAG_OBJECT_TOPMENU, 1003);
    t.Screen("machine-commands", t.View(GS_VIEW_COMMAND, TAG_COMMAND));
    t.Tap(TAG_COMMAND, 2001);
    t.Screen("machine-card", t.View(GS_VIEW_COMMAND_INFO, TAG_COMMAND_INFO));
    t.Tap(TAG_COMMAND_INFO, 2100);
    t.Pause(500);
    t.Screen("to-the-machine", t.View(GS_VIEW_BASE, TAG_BASEMENU_UNDER), false); // on its way

    // The status bar's buy buttons.
    t.Tap(TAG_BASEMENU_UNDER, 1000);
    t.Screen("buy-conch", t.TopPopup("g_popup_yes_no"));
    t.Tap(t.Popup("g_popup_yes_no"), 1000);
    t.Tap(TAG_BASEMENU_UNDER, 1001);
    t.Screen("energy-materials", t.TopPopup("g_popup_request_materials"));
    t.Tap(t.Popup("g_popup_request_materials"), 1000);

    // Mail, neighbours and their search, the bottle's bubble.
    t.TouchThing(t.Thing(0, Thing::Prop::Mailbox));
    t.Tap(TAG_MAILLIST, 7101);
    t.Screen("mail", t.View(GS_VIEW_MAILLIST, TAG_BASEMENU_UNDER));
    t.Tap(TAG_MAILLIST, 9000);
    t.TouchThing(t.Thing(0, Thing::Prop::Signpost));
    t.Screen("neighbours", t.View(GS_VIEW_SOCIAL, TAG_BASEMENU_UNDER));
    t.Drag(300, 0, -300, 0);
    t.Screen("neighbours-page-2", t.View(GS_VIEW_SOCIAL, TAG_BASEMENU_UNDER));
    t.Tap(TAG_SOCIAL, 7100);
    t.Screen("neighbour-search", t.Top(TAG_SOCIAL_SEARCH));
    t.Tap(TAG_SOCIAL_SEARCH, 9000);
    t.Tap(TAG_SOCIAL, 9000);
    t.TouchThing(t.Thing(0, Thing::Prop::Bottle));
    t.Screen("bottle", t.Top(TAG_CROSS_BOTTLE_POPUP));
    t.TouchAt(-300, -100);
    t.Require(t.View(GS_VIEW_BASE, TAG_BASEMENU_UNDER));
    // A button held down looks pressed (here the status bar's conch button); let go, it asks to buy.
    t.Hold(TAG_BASEMENU_UNDER, 1000, "button-held");
}

} // namespace

TourResult RunTour(const std::string& out_dir, bool write_files, const std::string& against, bool labels,
                   render::Renderer* renderer, const TourFrame& on_frame, const LanguageChoice* language,
                   float pixels_per_point) {
    TourResult result;
    Tour tour(out_dir, write_files, labels, renderer, on_frame, language, pixels_per_point);
    std::string error;
    if (!tour.Start(&error)) {
        result.error = error;
        result.status = 2;
        return result;
    }
    Walk(tour);
    tour.FlushTicks();
    result.shots = tour.shots();
    result.script = tour.script();
    result.roles = tour.roles();
    if (!tour.ok()) {
        result.error = tour.failure();
        result.status = 1;
    }
    for (const TourShot& shot : result.shots) result.findings += shot.findings.size();
    // Every screen reads right, or the tour says where it does not.
    if (result.status == 0 && result.findings > 0) {
        result.status = 1;
        result.error = std::to_string(result.findings) + " layout finding" +
                       (result.findings > 1 ? "s" : "") + " (listed under their screens)";
    }
    if (write_files && !against.empty()) CompareWith(against, out_dir, result.shots);
    if (write_files && (!WriteContactSheet(out_dir, result.shots, !against.empty(), &error) ||
                        !WriteTexts(out_dir, result.shots, &error))) {
        result.error = error;
        result.status = 2;
    }
    if (tour.write_failed()) {
        result.error = tour.failure();
        result.status = 2;
    }
    return result;
}

namespace {

const cli::Usage kTourUsage{
    "tour",
    "[--out DIR] [--script FILE [--references DIR] [--update]] [--against DIR] [--labels] [--language "
    "N|CODE|all] [--scale S]",
    "play the stand-in game from the logo through every view by touches: one PNG per screen, a contact\n"
    "sheet (DIR/index.html, each picture with the steps that reached it) and a summary table; the\n"
    "layout check runs on every screen, its findings listed under the screen and marked on a copy of\n"
    "its picture; status 1 if a screen is not reached or the check finds anything",
    {
        {"--out", "DIR", "where the pictures and the contact sheet go (default out/tour)"},
        {"--script", "FILE",
         "also write the tour as a scenario that `reefui run` replays, each screen held by a `compare`"},
        {"--references", "DIR",
         "the folder of the script's references, relative to the script's and below it (default references)"},
        {"--update", "", "record every screen as the script's reference, and remove references of no screen"},
        {"--against", "DIR",
         "compare every screen with an earlier tour's in DIR and mark those that changed"},
        {"--labels", "", "write each placeholder's sheet and frame in its corner"},
        {"--scale", "S",
         "pixels per point of the pictures (default 1: 960 x 640 points give 960 x 640 pixels)"},
        {"--language", "N|CODE|all",
         "the language the game speaks (default en); all: one tour per language into DIR/CODE and an\n"
         "overview DIR/index.html with each screen in every language on a row (the stretched language xx\n"
         "reports its findings and fails nothing)"},
    },
    "example: reefui tour --out /tmp/before; (change something); reefui tour --against /tmp/before\n"
    "The shipped golden tour: reefui tour --script tests/tour/tour.scenario --update\n",
};

// The summary table of one tour, and its last line.
void PrintTour(const TourResult& result, const std::string& out, const std::string& against) {
    std::printf("%-24s %8s %8s  %s\n", "screen", "time", "findings", "stack");
    size_t changed = 0;
    for (const TourShot& shot : result.shots) {
        std::printf("%-24s %7.1fs %8zu  %s%s\n", shot.name.c_str(), shot.time, shot.findings.size(),
                    shot.stack.c_str(), shot.changed.empty() ? "" : "  (changed)");
        for (const std::string& f : shot.findings) std::printf("    %s\n", f.c_str());
        changed += !shot.changed.empty();
    }
    std::printf("%zu screens in %s (contact sheet: %s/index.html)\n", result.shots.size(), out.c_str(),
                out.c_str());
    if (!against.empty()) std::printf("%zu changed from %s\n", changed, against.c_str());
}

} // namespace

std::vector<std::string> TourScript(const TourResult& result, const std::string& references) {
    std::vector<std::string> lines = {
        "# The tour of reefui, written by reefui tour --script: reefui run replays it, each screen held by a",
        "# compare with its reference in " + references +
            "/ (reefui tour --script FILE --update records them).",
    };
    for (const std::string& line : result.script)
        lines.push_back(line.starts_with("shot ") ? "compare " + references + "/" + line.substr(5) : line);
    return lines;
}

int TourMain(int argc, char** argv) {
    EndOnStopSignals();
    const cli::Parsed args = cli::Parse(kTourUsage, argc, argv);
    if (args.help) return cli::Help(kTourUsage);
    if (!args.error.empty()) return cli::UsageError(kTourUsage, args.error);
    if (!args.positional.empty())
        return cli::UsageError(kTourUsage, "unexpected word '" + args.positional[0] + "'");
    const std::string out = args.Get("--out", "out/tour");
    const std::string script = args.Get("--script");
    const std::string against = args.Get("--against");
    const std::string references = args.Get("--references", "references");
    if ((args.Has("--references") || args.Has("--update")) && script.empty())
        return cli::UsageError(kTourUsage, "--references and --update go with --script");
    float scale = 1;
    if (args.Has("--scale")) {
        std::string problem;
        const std::optional<float> s = ReadScale(args.Get("--scale"), &problem);
        if (!s) return cli::UsageError(kTourUsage, problem);
        scale = *s;
        if (!script.empty())
            return cli::UsageError(kTourUsage,
                                   "--script's references are drawn at 1 pixel a point: not with --scale");
    }
    if (args.Has("--update") && args.Has("--labels"))
        return cli::UsageError(kTourUsage, "--update records what a replay draws, which has no --labels");
    {
        const std::filesystem::path name = std::filesystem::path(references).lexically_normal();
        bool below = !references.empty() && !name.has_root_path() && name != ".";
        for (const auto& part : name) below = below && part != "..";
        if (!below) return cli::UsageError(kTourUsage, "--references names a folder below the script's");
    }
    std::error_code ec;
    if (!against.empty() && !std::filesystem::is_directory(against, ec))
        return cli::UsageError(kTourUsage, "--against " + against + ": no such folder");
    if (!against.empty() && std::filesystem::equivalent(against, out, ec))
        return cli::UsageError(kTourUsage, "--against names the folder the tour writes into");
    const bool all = args.Get("--language") == "all";
    std::vector<LanguageChoice> languages;
    if (all) {
        for (const Language& language : Languages()) languages.push_back({&language, language.index});
        if (!script.empty())
            return cli::UsageError(kTourUsage, "--script writes one tour: not with --language all");
    } else if (args.Has("--language")) {
        std::string problem;
        const std::optional<LanguageChoice> language = LanguageOption(args.Get("--language"), &problem);
        if (!language) return cli::UsageError(kTourUsage, problem + " (or all)");
        languages.push_back(*language);
    } else {
        languages.push_back({&LanguageOfIndex(1), 1});
    }
    // An earlier tour of the other form (one language against every language, or the reverse) holds no
    // picture where this one looks: every screen would read as new.
    for (const LanguageChoice& language : languages) {
        if (against.empty()) break;
        const std::string code(language.table->code);
        const std::string earlier = all ? against + "/" + code : against;
        if (HoldsPictures(earlier)) continue;
        std::string where = "it";
        if (all)
            where = "its " + code + "/ (a tour --language all writes a folder a language)";
        else if (HoldsPictures(against + "/" + code))
            where = "it (a tour --language all's " + code + " tour is in its " + code + "/)";
        return cli::UsageError(kTourUsage,
                               "--against " + against + ": no earlier tour's pictures in " + where);
    }
    // Every string the panels ask for, the host's popups included, must be in the table.
    {
        Session probe;
        std::string error;
        if (probe.LoadData(&error)) {
            probe.Boot();
            for (const std::string& name : probe.host.Bound())
                if (!probe.host.TagOfDefinition(name)) probe.host.OpenUIPanel(name, probe.host.NextHostTag());
            if (std::string lack = render::MissingStringsMessage(probe.host); !lack.empty())
                std::fprintf(stderr, "reefui tour: %s\n", lack.c_str());
        }
    }
    std::vector<std::pair<std::string, TourResult>> tours;
    int status = 0;
    for (const LanguageChoice& language : languages) {
        const std::string code(language.table->code);
        const std::string dir = all ? out + "/" + code : out;
        const std::string earlier = all && !against.empty() ? against + "/" + code : against;
        if (all) std::printf("== %s: %s\n", code.c_str(), dir.c_str());
        TourResult result = RunTour(dir, true, earlier, args.Has("--labels"), nullptr, {}, &language, scale);
        if (result.status == 2) {
            std::fprintf(stderr, "reefui tour: %s\n", result.error.c_str());
            return 2;
        }
        PrintTour(result, dir, earlier);
        if (!script.empty()) {
            if (std::filesystem::path(script).has_parent_path())
                std::filesystem::create_directories(std::filesystem::path(script).parent_path(), ec);
            std::string text;
            for (const std::string& line : TourScript(result, references)) text += line + "\n";
            std::string error;
            if (!WriteWholeFile(script, text, &error)) {
                std::fprintf(stderr, "reefui tour: %s\n", error.c_str());
                return 2;
            }
            std::printf("script: %s (%zu lines)\n", script.c_str(), result.script.size());
            const std::filesystem::path folder = std::filesystem::path(script).parent_path() / references;
            if (args.Has("--update")) {
                if (std::string problem = RecordReferences(dir, folder, result.shots); !problem.empty()) {
                    std::fprintf(stderr, "reefui tour: %s\n", problem.c_str());
                    return 2;
                }
                std::printf("references: %s (%zu recorded)\n", folder.string().c_str(), result.shots.size());
            }
        }
        // The stretched language is there to find what breaks: it reports and fails nothing.
        const bool stretched = code == "xx";
        std::printf("%s%zu layout findings%s\n", all ? (code + ": ").c_str() : "", result.findings,
                    stretched && all ? " (reported only)" : "");
        if (result.status != 0 && !(stretched && all)) {
            std::fprintf(stderr, "reefui tour: %s%s\n", all ? (code + ": ").c_str() : "",
                         result.error.c_str());
            status = 1;
        }
        tours.emplace_back(code, std::move(result));
    }
    if (all) {
        std::string error;
        if (!WriteOverview(out, tours, &error)) {
            std::fprintf(stderr, "reefui tour: %s\n", error.c_str());
            return 2;
        }
        std::printf("overview: %s/index.html\n", out.c_str());
    }
    return status;
}

} // namespace reef::app
