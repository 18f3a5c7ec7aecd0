// What a game, a person and the engine can throw at the host, as plain records of random numbers, and the
// invariants that must hold after each of them. Shared by the random walk test and the host fuzz driver.
//
// An operation is drawn without looking at the host: its numbers are resolved against the host's state
// only when it runs (which stacked panel, which of its elements, which opened tag). So a sequence of
// operations replays exactly on a fresh host, and any part of it can be tried on its own.
#pragma once

#include "app/recording_game.h"
#include "app/scenario.h"
#include "app/session.h"
#include "game/stand_in_game.h"
#include "host/ui_host.h"
#include "ui/bind_ui_files.h"
#include "ui/g_inven.h"
#include "ui/g_shop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace reef::reliability {

enum class OpKind : uint8_t {
    Tap,       // press and release where an element of a stacked panel visibly lies (or a long press)
    Touch,     // press and release at a point
    Drag,      // press, move over some milliseconds, release
    Stray,     // a lone down, move or up, as an engine may send after a lost touch
    Tick,      // the clock, in steps of at most 16 ms, or one long step
    State,     // ChangeUIState with any state, init and value
    PreState,  // ChangePreUIState
    Push,      // PushPanel of any tag
    Pop,       // PopPanel of any tag
    Raise,     // MoveToTopPanel of any tag
    Open,      // OpenUIPanel of a host-opened definition under a fresh tag (or a bad name or used tag)
    Event,     // RaiseEvent of any type and id
    ShopMove,  // g_shop_move_category in the shop's context
    InvenMove, // g_inven_move_category in the inventory's context
    Count,
};

// splitmix64: the same numbers from the same seed on every platform, for walks of operations.
struct Generator {
    uint64_t state;
    uint32_t operator()() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 16);
    }
};

struct Op {
    OpKind kind = OpKind::Tick;
    uint32_t r[5] = {};
};

/// An operation from any source of 32-bit words: the random walk's generator or a fuzzer's bytes.
template <class Next> Op MakeOp(Next&& next) {
    // Weights: touches and time most, then view changes and stack calls, then the rest.
    static constexpr uint8_t kWeights[] = {18, 8, 7, 2, 14, 8, 2, 6, 5, 4, 2, 10, 3, 3};
    static_assert(sizeof kWeights == size_t(OpKind::Count));
    uint32_t total = 0;
    for (uint8_t w : kWeights) total += w;
    uint32_t pick = next() % total;
    Op op;
    for (size_t k = 0; k < sizeof kWeights; ++k) {
        if (pick < kWeights[k]) {
            op.kind = OpKind(k);
            break;
        }
        pick -= kWeights[k];
    }
    for (uint32_t& r : op.r) r = next();
    return op;
}

/// A broken invariant: which one (stable, for telling failures apart) and what was seen.
struct Breach {
    std::string invariant;
    std::string detail;
};

// The string table and the sheet catalogue, read once per process.
struct Data {
    StringTable strings;
    SheetCatalogue sheets;
    std::string error;
    static const Data& Get() {
        static const Data data = [] {
            Data d;
            std::string dir = REEFUI_DATA_DIR;
            if (auto table = StringTable::Load(dir + "/strings/en.tsv", &d.error)) d.strings = *table;
            d.sheets.Load(dir + "/sheets", &d.error);
            return d;
        }();
        return data;
    }
};

// Hears everything the host tells the game, keeps count of the events, and passes all on to the game.
class Listener : public GameListener {
  public:
    void ChangeListenerState(int state, bool init, Value value) override {
        if (next) next->ChangeListenerState(state, init, value);
    }
    void OnPanelEvent(int tag, const UIEvent& evt) override {
        ++events;
        last_tag = tag;
        last = evt;
        if (next) next->OnPanelEvent(tag, evt);
    }
    void OnWorldTouch(TouchPhase phase, Vec2 point) override {
        if (next) next->OnWorldTouch(phase, point);
    }
    void PlaySound(int cue) override {
        if (next) next->PlaySound(cue);
    }
    void OnTick(float seconds) override {
        if (next) next->OnTick(seconds);
    }
    GameListener* next = nullptr;
    size_t events = 0;
    int last_tag = 0;
    UIEvent last;
};

// Names that open nothing new: registered but empty, registered debug, unknown, empty.
inline constexpr const char* kOddNames[] = {"g_feed", "test", "no_such_panel", ""};
// Registry tags under which nothing is opened, and tags outside every table.
inline constexpr int kUnopenedTags[] = {TAG_NONE,
                                        TAG_DETAIL_COINFISH,
                                        TAG_DETAIL_FLOOR_DECO,
                                        TAG_DETAIL_PET,
                                        TAG_DETAIL_DRUG,
                                        TAG_FEED,
                                        TAG_FEED_INFO,
                                        34};
inline constexpr int kOddTags[] = {-1, -100, 37, 99, 1023, 1024, 1025, 65536, INT_MAX, INT_MIN};
// Ids the panels act on, tried as event ids beside the panels' own and random ones.
inline constexpr int kCommonIds[] = {-1,   0,    1,    2,    100,  200,  500,  1000,
                                     1001, 1002, 2000, 3000, 4000, 5000, 5001, 9000};
inline constexpr int kValues[] = {ENTITY_COINFISH,
                                  ENTITY_ITEM,
                                  ENTITY_FLOOR_PRODUCER,
                                  ENTITY_FLOOR_MACHINE,
                                  ENTITY_FLOOR_DECO,
                                  ENTITY_FOOD,
                                  ENTITY_DRUG,
                                  ENTITY_PET,
                                  ENTITY_SEANIMAL,
                                  VIEW_DEATIL_IN_SHOP,
                                  VIEW_EXP,
                                  VIEW_WATER,
                                  VIEW_CAPACITY,
                                  VIEW_PRODUCE_COMMAND_INFO,
                                  VIEW_MACHINE_COMMAND_INFO,
                                  0,
                                  -1};

// The most host-opened panels a run opens; beyond it, opens name tags already in use.
inline constexpr int kMaxHostPanels = 48;

class HostDriver {
  public:
    /// A host with the system's data and panels, booted, in the aquarium view; behind it the passive
    /// recording game, or the stand-in game.
    explicit HostDriver(bool stand_in) {
        const Data& data = Data::Get();
        session_ = std::make_unique<app::Session>();
        UIHost& host = session_->host;
        host.SetStrings(data.strings);
        host.SetSheets(data.sheets);
        if (stand_in) game_ = std::make_unique<game::StandInGame>(host);
        listener_.next = game_ ? static_cast<GameListener*>(game_.get()) : &session_->recording;
        host.SetGame(&listener_);
        session_->Boot();
        host.ChangeUIState(GS_VIEW_BASE, true);
        Forget();
    }
    HostDriver(const HostDriver&) = delete;
    HostDriver& operator=(const HostDriver&) = delete;

    UIHost& host() { return session_->host; }
    bool stand_in() const { return game_ != nullptr; }
    /// The stand-in game, or null behind the recording game.
    const game::StandInGame* game() const { return game_.get(); }

    /// Carries out the operation; answers it as a line of the scenario language where the language has
    /// one (a `#` line where it has not), so a failing run can be read and replayed.
    std::string Run(const Op& op) {
        UIHost& h = host();
        const uint32_t* r = op.r;
        switch (op.kind) {
        case OpKind::Tap: {
            const auto& stack = h.Stack();
            if (stack.empty()) return "# tap: nothing stacked";
            int tag = stack[r[0] % stack.size()];
            const auto& all = Elements(tag);
            if (all.empty()) return "# tap: empty panel";
            Element* e = all[r[1] % all.size()];
            auto p = h.TapPoint(e);
            if (!p)
                return "# tap: element " + std::to_string(e->id()) + " of " + Name(tag) + " not touchable";
            if (r[2] % 5 == 0) {
                float ms = float(r[3] % 900);
                Drag(*p, *p, ms);
                return "drag " + Point(*p) + " " + Point(*p) + " " + Num(ms) + " # long press on " +
                       std::to_string(e->id()) + " of " + Name(tag);
            }
            h.Touch(TouchPhase::Down, *p);
            h.Touch(TouchPhase::Up, *p);
            return "touch " + Point(*p) + " # tap " + std::to_string(e->id()) + " of " + Name(tag);
        }
        case OpKind::Touch: {
            Vec2 p = RandomPoint(r[0], r[1]);
            h.Touch(TouchPhase::Down, p);
            h.Touch(TouchPhase::Up, p);
            return "touch " + Point(p);
        }
        case OpKind::Drag: {
            Vec2 a = RandomPoint(r[0], r[1]);
            // Half of the drags start on an element, as a swipe of a list or a pager would.
            if (r[4] % 2 == 0 && !h.Stack().empty()) {
                const auto& all = Elements(h.Stack()[r[4] / 2 % h.Stack().size()]);
                if (!all.empty())
                    if (auto p = h.TapPoint(all[r[0] % all.size()])) a = *p;
            }
            Vec2 b{a.x + float(int(r[2] % 1201) - 600), a.y + float(int(r[3] % 801) - 400)};
            float ms = float((r[2] >> 16) % 800);
            Drag(a, b, ms);
            return "drag " + Point(a) + " " + Point(b) + " " + Num(ms);
        }
        case OpKind::Stray: {
            Vec2 p = RandomPoint(r[0], r[1]);
            TouchPhase phase = TouchPhase(r[2] % 3);
            h.Touch(phase, p);
            static const char* kPhase[] = {"down", "move", "up"};
            return std::string("# touch ") + kPhase[r[2] % 3] + " alone at " + Point(p);
        }
        case OpKind::Tick: {
            switch (r[0] % 8) {
            case 0: { // one long step, as after the game was paused
                float s = float(r[1] % 5000) / 1000.0f + 0.001f;
                h.Tick(s);
                return "# one tick of " + Num(s * 1000) + " ms";
            }
            case 1: { // nothing, or less than nothing
                float s = (r[1] % 2) ? 0.0f : -0.5f;
                h.Tick(s);
                return "# a tick of " + Num(s * 1000) + " ms";
            }
            case 2: { // long enough for every action and slide to end
                Ticks(1000 + float(r[1] % 1500));
                return "tick " + Num(1000 + float(r[1] % 1500));
            }
            default: {
                float ms = float(r[1] % 400);
                Ticks(ms);
                return "tick " + Num(ms);
            }
            }
        }
        case OpKind::State: {
            static constexpr int kOddStates[] = {-1, -1000, 22, 23, 100, INT_MAX, INT_MIN};
            int state = r[0] % 4 ? int(r[0] % 22) : kOddStates[r[0] / 4 % std::size(kOddStates)];
            bool init = r[1] % 2;
            Value value = PickValue(r[2]);
            h.ChangeUIState(state, init, value);
            return "state " + std::to_string(state) + " " + Bool(init) + ValueWord(value);
        }
        case OpKind::PreState: {
            bool init = r[0] % 2;
            h.ChangePreUIState(init);
            return "prestate " + Bool(init);
        }
        case OpKind::Push: {
            int tag = PickTag(r[0]);
            bool init = r[1] % 2;
            Value value = PickValue(r[2]);
            h.PushPanel(tag, init, value);
            return "push " + std::to_string(tag) + " " + Bool(init) + ValueWord(value);
        }
        case OpKind::Pop: {
            int tag = PickTag(r[0]);
            h.PopPanel(tag);
            return "pop " + std::to_string(tag);
        }
        case OpKind::Raise: {
            int tag = PickTag(r[0]);
            h.MoveToTopPanel(tag);
            return "raise " + std::to_string(tag);
        }
        case OpKind::Open: {
            const std::span<const std::string_view> host_opened = HostOpenedDefinitions();
            std::string name(r[0] % 8 ? host_opened[r[0] / 8 % host_opened.size()]
                                      : kOddNames[r[0] / 8 % std::size(kOddNames)]);
            int tag;
            if (host_panels_ < kMaxHostPanels && r[1] % 6) {
                tag = h.NextHostTag();
                ++host_panels_;
            } else {
                tag = PickTag(r[2]);
            }
            h.OpenUIPanel(name, tag);
            return "open \"" + name + "\" " + std::to_string(tag);
        }
        case OpKind::Event: {
            int tag = PickTag(r[0]);
            UIEvent evt;
            evt.type = r[1] % 8 ? int(r[1] % 20) : (r[1] % 16 == 0 ? -1 : 20 + int(r[1] % 1000));
            switch (r[2] % 4) {
            case 0:
            case 1: { // an id the panel has
                const auto& all = Elements(tag);
                evt.id = all.empty() ? 0 : all[r[3] % all.size()]->id();
                break;
            }
            case 2: evt.id = kCommonIds[r[3] % std::size(kCommonIds)]; break;
            default: evt.id = int(r[3]); break;
            }
            evt.data = r[4] % 4 ? int(r[4] % 12) - 2 : int(r[4]);
            h.RaiseEvent(tag, evt);
            return "event " + std::to_string(tag) + " " + std::to_string(evt.type) + " " +
                   std::to_string(evt.id) + " " + std::to_string(evt.data);
        }
        case OpKind::ShopMove:
        case OpKind::InvenMove: {
            bool shop = op.kind == OpKind::ShopMove;
            int category = PickArgument(r[0], 8);
            int tab = PickArgument(r[1], 10);
            int tag = h.TagOfDefinition(shop ? "g_shop" : "g_inven");
            h.RunInContext(tag, [shop, category, tab] {
                if (shop)
                    g_shop_move_category(category, tab);
                else
                    g_inven_move_category(category, tab);
            });
            return std::string("call ") + (shop ? "g_shop_move_category " : "g_inven_move_category ") +
                   std::to_string(category) + " " + std::to_string(tab);
        }
        case OpKind::Count: break;
        }
        return "# nothing";
    }

    /// The invariants, after an operation has returned. `r` picks which elements are searched.
    std::optional<Breach> Check(uint32_t r) {
        UIHost& h = host();
        const std::vector<int>& stack = h.Stack();
        // No tag twice on the stack; every stacked tag is open, and knows it is stacked.
        for (size_t i = 0; i < stack.size(); ++i) {
            for (size_t j = i + 1; j < stack.size(); ++j)
                if (stack[i] == stack[j]) return Breach{"tag twice on the stack", StackText()};
            const Panel* panel = h.FindPanel(stack[i]);
            if (!panel) return Breach{"stacked tag not open", Name(stack[i]) + " in " + StackText()};
            if (!panel->stacked) return Breach{"stacked panel not marked stacked", Name(stack[i])};
        }
        for (const auto& panel : h.Panels())
            if (panel->stacked && std::find(stack.begin(), stack.end(), panel->tag) == stack.end())
                return Breach{"panel marked stacked but not on the stack", Name(panel->tag)};
        // Outside every entry point there is no routine context.
        if (int tag = h.GetMyTagID(); tag != 0)
            return Breach{"GetMyTagID outside an entry point", "answers " + std::to_string(tag)};
        // No event is left queued: a probe raised now must be the only event dispatched.
        const size_t before = listener_.events;
        h.RaiseEvent(kProbeTag, UIEvent{kProbeType, kProbeId, 0});
        if (listener_.events != before + 1 || listener_.last_tag != kProbeTag ||
            listener_.last.id != kProbeId)
            return Breach{"events left queued after a step",
                          std::to_string(listener_.events - before) + " dispatched with the probe"};
        // No action of a panel off the stack is running.
        for (const auto& panel : h.Panels()) {
            if (panel->stacked) continue;
            for (Element* action : Actions(panel->tag))
                if (action->action_state() == ActionState::Running)
                    return Breach{"action of an unstacked panel running",
                                  "action " + std::to_string(action->id()) + " of " + Name(panel->tag)};
        }
        // Searches answer the first element with the id, in tree order, of the panel searched, and the
        // inert element when nothing has the id.
        for (size_t i = 0; i <= stack.size(); ++i) {
            int tag = i < stack.size() ? stack[i] : PickTag(r);
            if (auto breach = CheckSearch(tag, r + uint32_t(i) * 2654435761u)) return breach;
        }
        Element* none = h.SearchUI(kProbeTag, 1);
        if (!none->is_null() || none->first_child() || none->parent() || none->id() != 0 || none->visible())
            return Breach{"the inert element is no longer inert", "id " + std::to_string(none->id())};
        return std::nullopt;
    }

    /// Forgets what the passive game recorded, so a long run holds no more than a step's worth.
    void Forget() {
        app::RecordingGame& rec = session_->recording;
        rec.listened.clear();
        rec.events.clear();
        rec.world.clear();
        rec.sounds.clear();
        if (game_) game_->sounds.clear();
    }

  private:
    static constexpr int kProbeTag = 987654;
    static constexpr int kProbeType = 4242;
    static constexpr int kProbeId = 424242;

    struct Tree {
        size_t count = size_t(-1); // the panel's element count when the lists were made
        std::vector<Element*> all; // every element reachable from the root, in tree order
        std::vector<Element*> actions;
    };

    Tree& TreeOf(int tag, bool fresh = false) {
        Tree& tree = trees_[tag];
        const Panel* panel = host().FindPanel(tag);
        size_t count = panel ? panel->element_count : 0;
        if (!fresh && tree.count == count) return tree;
        tree.count = count;
        tree.all.clear();
        tree.actions.clear();
        if (panel && panel->root) Collect(panel->root, tree);
        return tree;
    }
    static void Collect(Element* e, Tree& tree) {
        tree.all.push_back(e);
        if (e->kind() == ElementKind::Action) tree.actions.push_back(e);
        for (Element* c = e->first_child(); c; c = c->next_sibling()) Collect(c, tree);
    }
    const std::vector<Element*>& Elements(int tag) { return TreeOf(tag).all; }
    const std::vector<Element*>& Actions(int tag) { return TreeOf(tag).actions; }

    std::optional<Breach> CheckSearch(int tag, uint32_t r) {
        UIHost& h = host();
        const Panel* panel = h.FindPanel(tag);
        Element* root = h.SearchUI(tag, -1);
        if (!panel) {
            if (!root->is_null()) return Breach{"search of an unopened tag found something", Name(tag)};
            return std::nullopt;
        }
        if (root != panel->root) return Breach{"search of id -1 is not the root", Name(tag)};
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Tree& tree = TreeOf(tag, attempt == 1);
            if (tree.all.empty()) return std::nullopt;
            int id = tree.all[r % tree.all.size()]->id();
            int absent = int(r | 0x40000000u); // an id no panel builds
            Element* first = nullptr;
            bool absent_used = false;
            for (Element* e : tree.all) {
                if (!first && e->id() == id) first = e;
                absent_used |= e->id() == absent;
            }
            Element* found = h.SearchUI(tag, id);
            Element* nothing = h.SearchUI(tag, absent);
            bool ok = (id == -1 ? found == panel->root : found == first) && found->panel() == panel &&
                      (absent_used || nothing->is_null());
            if (ok) return std::nullopt;
            if (attempt == 1) {
                std::string what = found->is_null()          ? "nothing"
                                   : found->panel() != panel ? "an element of another panel"
                                                             : "element " + std::to_string(found->id()) +
                                                                   " (not the first in tree order)";
                return Breach{"search answered the wrong element",
                              "SearchUI(" + Name(tag) + ", " + std::to_string(id) + ") found " + what};
            }
        }
        return std::nullopt;
    }

    // Touches and time as the scenario language's `drag` and `tick` make them.
    void Drag(Vec2 a, Vec2 b, float ms) { app::DragBetween(host(), a, b, ms); }
    void Ticks(float ms) {
        while (ms > 0) {
            const float step = std::min(ms, 16.0f);
            host().Tick(step / 1000.0f);
            ms -= step;
        }
    }

    // Mostly on the screen, sometimes just off it, rarely far away.
    Vec2 RandomPoint(uint32_t a, uint32_t b) {
        float w = host().GetScreenWidth(), hgt = host().GetScreenHeight();
        if (a % 32 == 0) return {float(int(a) / 64), float(int(b) / 64)};
        float x = (float(a % 10001) / 10000.0f - 0.5f) * (w + 80);
        float y = (float(b % 10001) / 10000.0f - 0.5f) * (hgt + 80);
        return {std::round(x), std::round(y)};
    }

    // Mostly stacked tags, then opened ones, then tags with nothing open or outside every table.
    int PickTag(uint32_t r) {
        UIHost& h = host();
        uint32_t k = r % 20, rest = r / 20;
        const auto& stack = h.Stack();
        if (k < 10 && !stack.empty()) return stack[rest % stack.size()];
        const auto& panels = h.Panels();
        if (k < 16 && !panels.empty()) return panels[rest % panels.size()]->tag;
        if (k < 18) return kUnopenedTags[rest % std::size(kUnopenedTags)];
        return kOddTags[rest % std::size(kOddTags)];
    }
    static Value PickValue(uint32_t r) {
        switch (r % 4) {
        case 0: return std::nullopt;
        case 1:
        case 2: return kValues[r / 4 % std::size(kValues)];
        default: return r % 64 == 3 ? (r & 128 ? INT_MAX : INT_MIN) : int(r / 4 % 20000) - 10000;
        }
    }
    // Around the valid range 0..span, with the extremes now and then.
    static int PickArgument(uint32_t r, int span) {
        if (r % 16 == 0) return r & 16 ? INT_MAX : INT_MIN;
        return int(r / 16 % uint32_t(span + 7)) - 3;
    }

    std::string Name(int tag) const {
        for (const NamedConstant& c : AllConstants())
            if (c.value == tag && std::string_view(c.name).starts_with("TAG_")) return std::string(c.name);
        if (const Panel* p = session_->host.FindPanel(tag))
            return std::string(session_->host.DefinitionName(*p)) + "@" + std::to_string(tag);
        return std::to_string(tag);
    }
    std::string StackText() const {
        std::string text;
        for (int tag : session_->host.Stack()) text += (text.empty() ? "" : " ") + Name(tag);
        return "[" + text + "]";
    }
    static std::string Num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", double(v));
        return buf;
    }
    static std::string Point(Vec2 p) { return Num(p.x) + " " + Num(p.y); }
    static std::string Bool(bool b) { return b ? "true" : "false"; }
    static std::string ValueWord(Value v) { return v ? " " + std::to_string(*v) : ""; }

    std::unique_ptr<app::Session> session_;
    std::unique_ptr<game::StandInGame> game_;
    Listener listener_;
    std::unordered_map<int, Tree> trees_;
    int host_panels_ = 0;
};

} // namespace reef::reliability
