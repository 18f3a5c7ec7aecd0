// The panel host: definitions, opened panels, the stack, view-state plumbing, the routine context, the event
// queue, touch routing and the clock.
//
// Ownership. The host owns every panel it opens and every element those panels build; both live until the
// host is destroyed. Nothing is freed while it is walked: panels are never closed, and elements are never
// removed from their trees.
//
// Run to completion. Events raised while an entry point runs (an action of 0 seconds that ends at once, a
// push inside a handler) are queued and dispatched after that entry point returns, in order. Host calls made
// by an entry point still nest: a handler's PushPanel runs the pushed panel's push entry point at once.
// After a panel's event entry point returns, the same event is handed to the game.
//
// View changes. A change is one step, whoever starts it (the top level, a panel's handler, the game on a
// world touch): the registry's steps push and raise, the panels due to leave come off and their pops run, the
// host's popups go back on top, and then the game is told (ChangeListenerState, called by the steps, is
// held until then). Nothing is dispatched while a change runs: what it raised waits until the outermost
// change has ended, and is then dispatched in the order raised.
//
// Leaving the stack. ClearRefAllPanel marks every stacked panel that the host did not open itself (IE_POPUP);
// a push or a raise unmarks it. When the steps of a view change end, the marked panels are taken off, top
// first, and their pop entry points run then. Panels with IE_POPUP stay and are raised back above the view's
// panels in their order. A panel taken off the stack, by a pop or by a view change, stops its running
// actions (they return to reset), animations and slides; no end is reported for them.
//
// Touch routing. Panels are tried from the top of the stack down; within a panel, later children first.
// Hidden subtrees, and parts of a slide's pages outside its view area, neither draw nor take touches.
// Click elements, checks, tab buttons, back frames, slides and slide gauges take touches; images, texts,
// number fonts, gauges, user-render areas and rings do not, and a touch passes through them.
// A check and a slide gauge are touched as a whole. A slide gauge that holds a slider (a slide among its
// children, the knob's track) takes every touch on its image, in the slider's drag area and on the knob, and
// raises its own UE_IMAGESLIDEGAGE_DOWN, _MOVE and _UP with its id and its value (0 to 100) as data: neither
// the slider nor the knob raises anything. The value is where the finger lies along the slider's travel,
// centred on the gauge (without a slider, along the gauge's image), and the slider shows the value: at 100
// its first page, at 0 its last, so the knob it carries stays under the finger and moves when the game
// writes the value. IE_SLIDE_INIT_PAGE on the gauge (or its slider) sets the value that shows that page.
// A ring's area is its buttons alone: a press on one of them that moves turns the ring (and taps nothing),
// and a touch anywhere else on or around the ring goes on to the panels and the world beneath, as for any
// panel that is not modal.
// The modal rule:
//   - a touch that no element of a modal panel (IE_MODAL) took goes no further down the stack;
//   - such a touch reaches the game world only if the current view state pushed that modal panel (the
//     main menu bar in the aquarium view, the floor menu, the object top menu);
//   - no touch reaches the world while a panel whose root carries IE_POPUP, or that covers, is stacked;
//   - otherwise a touch that no element took is handed to the game as a world touch. World touches wait in
//     the touch stack until the touch's events have been dispatched; ClearTouchStack drops them.
//
// Slides. A paged slide (MakeDoSlide, or MakeDoSlideEx with its flag true) settles on the nearest page after
// a drag, or the next one after a flick, and raises UE_SLIDE_MOVE_PAGE with that page once it is there, if
// the page changed. A scrolling list (MakeDoSlideEx with false) coasts and does not snap; when it comes to
// rest after a drag, the cell nearest its leading edge, counted from 0, is its page (the page that
// IE_SLIDE_INIT_PAGE would scroll to), raised the same way if it changed. A page set from code raises
// nothing.
//
// Covers. A panel whose root is given IE_END_RENDER 1 while it is stacked covers: from then until it leaves
// the stack, nothing beneath it (panels or world) is drawn or touched. A stay on the stack starts without a
// cover, whatever value the last stay left behind (a panel that leaves reports no end, so a 0 its own code
// would apply at the end of its closing may never come).
//
// Reading the host. A push: PushPanel -> RunPush -> EntryScope (the routine context) -> the definition's
// push -> DrainWhenIdle, which hands each event to the panel and then the game (ui_host.cpp). An append:
// Element::AppendUI states its rules (element.cpp), then UIHost::Link links and indexes. An option: one row
// of the table in ui_host_options.cpp. Where panels, elements and their data are kept is host_storage.h,
// which panels do not include.
//
// Bad calls are harmless: a push, pop or raise of a tag with no opened panel or not stacked, a search that
// finds nothing (the inert element is returned), an event that nobody handles, an unknown definition name.
#pragma once

#include "host/element.h"
#include "host/geometry.h"
#include "host/sheet_catalogue.h"
#include "host/string_table.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace reef {

using Value = std::optional<int>;

struct UIEvent {
    int type = 0; // UE_*
    int id = 0;
    int data = 0;
    int GetEventType() const { return type; }
    int GetEventID() const { return id; }
    int GetEventData() const { return data; }
};

// A compiled panel definition: its name and its four entry points.
struct PanelDefinition {
    const char* name = "";
    void (*start)() = nullptr;
    void (*push)(Value value) = nullptr;
    void (*pop)() = nullptr;
    void (*event)(const UIEvent& evt) = nullptr;
};

// The registry's entry points that the host runs.
struct RegistryHooks {
    void (*change_ui_state)(int state, bool init, Value value) = nullptr;
};

enum class TouchPhase { Down, Move, Up };

// The game behind the host. Every call has an empty default, so a game implements what it needs.
class GameListener {
  public:
    virtual ~GameListener() = default;
    virtual void ChangeListenerState(int /*state*/, bool /*init*/, Value /*value*/) {}
    // Every event, after the panel's own event entry point has returned.
    virtual void OnPanelEvent(int /*tag*/, const UIEvent& /*evt*/) {}
    // A touch that no element took and that the modal rule let through, at its point.
    virtual void OnWorldTouch(TouchPhase /*phase*/, Vec2 /*point*/) {}
    virtual void PlaySound(int /*cue*/) {}
    // The clock moved: after the host's own actions, animations and slides have advanced.
    virtual void OnTick(float /*seconds*/) {}
};

// One opened panel: its definition, tag and tree, and where it stands (stacked, due to leave, modal,
// covering). Its elements live in the host's one store and its ids in the host's one id index, under its
// tag (host_storage.h): the panel holds neither.
struct Panel {
    int tag = 0;
    int definition = -1;        // index into the host's definitions
    PanelDefinition routines{}; // that definition's entry points, kept here for the calls of every change
    Element* root = nullptr;
    bool stacked = false;
    bool marked = false;         // due to leave the stack at the end of the current view change
    bool pushed_by_view = false; // the current view state pushed it
    bool modal = false;          // IE_MODAL on the root
    bool popup = false;          // IE_POPUP on the root
    // Whether its ids are in the host's id index. A panel's ids are indexed at its first search, in one
    // walk of its tree, and kept there from then on as elements become reachable and change ids: a panel
    // that is never searched never pays for it, and the trees are built without touching the index.
    bool ids_indexed = false;
    int end_render = 0; // the IE_END_RENDER value last applied to the root
    // IE_END_RENDER 1 was applied to the root during its current stay on the stack: what lies beneath is
    // neither drawn nor touched. A stay starts with none, whatever the last stay left in end_render.
    bool covers = false;
    int running = 0; // its elements in the host's list of what runs on the clock

    size_t element_count = 0; // elements made while one of its routines ran
};

class UIHost {
  public:
    UIHost();
    ~UIHost();
    UIHost(const UIHost&) = delete;
    UIHost& operator=(const UIHost&) = delete;

    // --- Set-up by the application ----------------------------------------------------------------
    void SetDefinitions(std::span<const PanelDefinition> definitions); // the compiled catalogue
    void SetRegistryHooks(RegistryHooks hooks);
    void SetGame(GameListener* game); // not owned; nullptr: nobody listens
    void SetStrings(StringTable strings);
    void SetSheets(SheetCatalogue sheets);
    void SetScreenSize(float width, float height);
    void SetLanguage(int language);
    // Where the game world is looked at from: its point at the screen centre and its zoom.
    void SetWorldView(float x, float y, float zoom);

    // --- Stack and view states -------------------------------------------------------------------
    void BindUIFile(std::string_view name);
    void OpenUIPanel(std::string_view name, int tag);
    void PushPanel(int tag, bool init = false, Value value = std::nullopt);
    void PopPanel(int tag);
    void MoveToTopPanel(int tag); // a stacked panel goes to the top; any other tag does nothing
    void ClearRefAllPanel();
    void ClearTouchStack() { world_touches_.clear(); }
    void ChangeUIState(int state, bool init = false, Value value = std::nullopt);
    void ChangePreUIState(bool init);
    void ChangeListenerState(int state, bool init, Value value);
    Element* GetLastPanel();
    int GetMyTagID() const { return context_tag_; } // 0: outside all
    /// The first element of panel `tag`, in tree order, that carries `id` and is reachable from the root
    /// (-1 answers the root). The inert element when there is none.
    Element* SearchUI(int tag, int id);

    // --- Calls panels repeat on every push ----------------------------------------------------------
    /// Shows (`shown` true) or hides each element of panel `tag` that SearchUI finds for one of `ids`.
    void ShowUI(int tag, std::initializer_list<int> ids, bool shown);
    /// The action pair a panel opens and closes with, the opening holding the closing so that their effects
    /// add: both are reset (their effects come off), then the opening starts.
    void StartActionPair(int tag, int opening, int closing);
    /// Both actions of the pair reset, neither started.
    void ResetActionPair(int tag, int opening, int closing);

    // --- Services --------------------------------------------------------------------------------
    /// The string table's text for `id`, or "#<id>" when it holds none. Every id asked for is recorded.
    std::string GetString(int id);
    int GetLanguage() const { return language_; }
    float GetScreenWidth() const { return screen_w_; }
    float GetScreenHeight() const { return screen_h_; }
    void PlaySound(int cue);

    // --- Factories: the host keeps the element; it belongs to the panel whose routine is running -----
    Element* MakeTag(float x, float y);
    Element* MakeImage(float x, float y, std::string_view sheet, int frame, bool flag = true);
    Element* MakeText(std::string text, float x, float y);
    Element* MakeNumberFont(int type, int number, float x, float y);
    Element* MakeDoClick(int id, float x, float y);
    Element* MakeDoCheck(int id, float x, float y, Element* look1, Element* look2);
    Element* MakeEventBox(float x, float y, float w, float h);
    Element* MakeBackFrame(float x, float y);
    Element* MakeDoAction(int kind, float a, float b, float seconds, int fifth = 0);
    Element* MakeAnimation(float x, float y, std::string_view sheet, int frame);
    Element* MakeImageGage(float x, float y, std::string_view sheet, int frame, int value = 100);
    Element* MakeImageSlideGage(float x, float y, std::string_view sheet, int frame, int value = 100);
    Element* MakeUserRender(int id, float x, float y);
    Element* MakeDoSlide(int direction, float x, float travel, int last_page);
    Element* MakeDoSlideEx(float x, float y, int direction, bool flag);
    Element* MakeDoSlideChild(float width, float height);
    Element* MakeTabControl(int count);
    Element* MakeDoRotate(int flag, float radius, float step);
    Element* MakeDoRotateChild();
    Element* MakeCamera(float x, float y);

    // --- Routines the game calls on a panel ------------------------------------------------------
    /// Runs `routine` with GetMyTagID answering `tag`, then dispatches the events it raised.
    void RunInContext(int tag, const std::function<void()>& routine);
    /// A tag outside the registry's table for a panel the host opens itself (100, 101, ...).
    int NextHostTag();
    /// The tag of the first panel opened from the definition `name`, or 0.
    int TagOfDefinition(std::string_view name) const;

    // --- Input and time --------------------------------------------------------------------------
    void Touch(TouchPhase phase, Vec2 point);
    void Tick(float seconds);
    /// Raises an event in panel `tag` as if one of its elements had (the id need not exist).
    void RaiseEvent(int tag, UIEvent evt);
    bool Busy() const; // an action, animation or slide is running

    // --- Reading, for the renderer, the tools and the tests --------------------------------------
    const std::vector<int>& Stack() const { return stack_; }
    bool IsStacked(int tag) const;
    Panel* FindPanel(int tag) {
        return tag > 0 && tag < kSmallTags ? panel_by_tag_[size_t(tag)] : FindLargeTag(tag);
    }
    const Panel* FindPanel(int tag) const { return const_cast<UIHost*>(this)->FindPanel(tag); }
    const std::vector<Panel*>& Panels() const { return panels_; } // in the order opened
    std::span<const PanelDefinition> Definitions() const { return definitions_; }
    const std::vector<std::string>& Bound() const { return bound_; }
    const char* DefinitionName(const Panel& panel) const;
    const SheetCatalogue& Sheets() const { return sheets_; }
    const StringTable& Strings() const { return strings_; }
    const std::vector<int>& RequestedStrings() const { return requested_strings_; }
    int CurrentState() const { return current_state_; }
    Value CurrentValue() const { return current_value_; }
    Vec2 WorldOrigin() const { return {world_x_, world_y_}; }
    float WorldZoom() const { return world_zoom_; }
    const char* SheetName(uint16_t sheet) const; // the name an image's sheet number stands for
    size_t ElementCount() const;                 // every element made in a panel

    // Geometry. All rectangles are in screen points.
    /// Below this effective scale an element is a speck and is not shown: a closing popup at its end state
    /// draws nothing and cannot be tapped.
    static constexpr float kMinScale = 0.02f;
    Xform ScreenTransform(const Element* e) const; // the frame the element's own content is drawn in
    /// Incremental forms of ScreenTransform for walks from the root down: the frame of `e` given the frame
    /// its parent gives its children, and the frame `e` gives its own children (a slide adds its scroll).
    Xform FrameOf(const Element* e, const Xform& parent_children_frame) const;
    Xform ChildrenFrame(const Element* e, const Xform& own_frame) const;
    /// A slide's view area in screen points, given the frame its parent gives its children.
    Rect SlideView(const Element* slide, const Xform& parent_children_frame) const;
    Rect LocalBounds(const Element* e) const; // the element's own content, in its frame
    Rect DrawnArea(const Element* e) const;   // the union of the drawn content of the subtree
    Rect HitArea(const Element* e) const;     // where a touch takes the element (empty if none)
    Rect ClipArea(const Element* e) const;    // screen and every slide view area that holds it
    float EffectiveScale(const Element* e) const;
    Vec2 ActionOffset(const Element* e) const;
    bool IsShown(const Element* e) const;
    int DrawStart() const; // stack index of the lowest panel that is drawn
    bool WorldDrawn() const;
    int SlidePage(const Element* e) const;
    /// Where a person would press to touch `e`: the centre of the part of its hit area (or, for an element
    /// that takes no touch, its drawn area) that lies on the screen and inside every slide holding it.
    /// Nothing when the element is not shown or no part of that area is reachable.
    std::optional<Vec2> TapPoint(const Element* e) const;
    /// The element a touch at `p` would take now, by the rules of touch routing, with its panel's tag in
    /// `*tag`; nothing when no element would (the touch would go to the world, or nowhere). Changes nothing.
    const Element* ElementAt(Vec2 p, int* tag = nullptr) const;
    const Element* Pressed() const { return press_.active ? press_.element : nullptr; }

    // Messages about bad data or bad calls from the game, for the tools; panels never see them.
    std::function<void(const std::string&)> on_warning;

  private:
    friend class Element;
    class EntryScope;
    struct Storage; // host/host_storage.h: where panels, elements and their data live

    static constexpr int kSmallTags = 1024; // tags below this are found by index
    Panel* FindLargeTag(int tag);
    Panel* ContextPanel();
    int FindDefinition(std::string_view name) const; // -1: none

    // Elements (host_storage.h keeps them; ui_host.cpp makes them).
    Element* NewElement(ElementKind kind, float x, float y, int id = 0);
    Element* NewImage(ElementKind kind, float x, float y, std::string_view sheet, int frame, int gauge);
    uint16_t InternSheet(std::string_view sheet);
    void IndexIds(Panel& panel); // the panel's first search: its whole tree
    Element* FirstInTree(const Panel& panel, int id) const;
    static Element* NextInTree(Element* e, const Element* top); // within top's subtree, or nullptr
    /// The link under Element::AppendUI, which has checked its rules: `child` becomes the last child of
    /// `parent`, and when the parent is reachable from its panel's root the child's subtree becomes
    /// reachable too (and goes into the id index once the panel's ids are there). It checks nothing.
    void Link(Element* parent, Element* child);
    void Reindex(Element* e, int old_id); // a reachable element's id changed
    /// A check's state and the look that shows it: its first look while off, its second while on.
    static void SetCheckOn(CheckData& check, bool on);
    // Options (ui_host_options.cpp holds the table of what each code does): the longer of its routines.
    void LocateTab(Element* tabs, int index);
    void LayOutSlide(Element* slide);
    void InitSlidePage(Element* e, int page);

    // The event queue and the stack.
    void Queue(int tag, UIEvent evt) {
        queue_.emplace_back(tag, evt);
        DrainWhenIdle();
    }
    void Drain();
    void RaiseInStack(int tag);
    void RaiseStacked(Panel& panel); // moves a stacked panel to the top and keeps it for the view
    /// Dispatches the queued events once no routine runs, no view change runs and the clock is not
    /// advancing.
    void DrainWhenIdle() {
        if (!queue_.empty() && context_depth_ == 0 && change_depth_ == 0 && hold_ == 0)
            Drain(); // a drain empties the queue
    }
    void RunStart(Panel& panel);
    void RunPush(Panel& panel, Value value);
    void RunPop(Panel& panel);
    void Unstack(Panel& panel, size_t at); // `at`: its place in the stack
    void StopRunning(Panel& panel);
    void StartAction(Element* e);
    void ResetAction(Element* e);
    void StartAnimation(Element* e);
    void Warn(const std::string& message);

    // Touch routing.
    struct Hit {
        Element* element = nullptr;
        Panel* panel = nullptr;
    };
    /// The element a touch at `p` takes, and its panel; `world_ok` tells whether a touch that no element
    /// took may go on to the game world (the modal rule).
    Hit HitTest(Vec2 p, bool& world_ok);
    Element* HitInSubtree(Element* e, const Xform& parent_xf, Vec2 p, const Rect& clip);
    Rect DrawnAreaIn(const Element* e, const Xform& parent_xf) const;
    // Where an element takes a touch; the rules stand here alone, for hit testing, releases, HitArea and
    // TapPoint. Given the frame its parent gives its children and its own: its hit area (empty if it takes
    // none), and whether a touch at `p` takes it, which within that area may be less (a back frame only on
    // its pieces).
    Rect HitAreaIn(const Element* e, const Xform& parent_xf, const Xform& own) const;
    bool TakesTouchAt(const Element* e, const Xform& parent_xf, const Xform& own, Vec2 p) const;
    Xform ParentChildrenFrame(const Element* e) const;
    Vec2 ActionEffect(const Element* e, float* scale) const;
    void DragTo(Vec2 p);
    Element* SlideHolding(Element* e) const;
    void TouchDown(Vec2 p);
    void TouchMove(Vec2 p);
    void TouchUp(Vec2 p);
    void SettleSlide(Element* slide, float velocity);
    void SetSlidePage(Element* slide, int page, bool animate, bool report);
    void AdvanceSlide(Element* slide, float dt);
    void ReportLeadingCell(Element* slide);
    void AdvanceAction(Element* e, float dt);
    void AdvanceAnimation(Element* e, float dt);
    void SetRunning(Element* e, bool running); // puts an element on the clock's list or takes it off

    std::unique_ptr<Storage> storage_;
    std::vector<PanelDefinition> definitions_;
    std::unordered_map<std::string_view, int> definition_by_name_; // into definitions_, by their own names
    std::vector<std::string> bound_;                               // in the order bound
    RegistryHooks hooks_;
    GameListener* game_ = nullptr;
    StringTable strings_;
    SheetCatalogue sheets_;
    std::vector<int> requested_strings_;
    float screen_w_ = 960, screen_h_ = 640;
    int language_ = 1;
    float world_x_ = 0, world_y_ = 0, world_zoom_ = 1;

    std::vector<Panel*> panels_;       // in the order opened
    std::vector<Panel*> panel_by_tag_; // indexed by tag for small tags
    std::unordered_map<int, Panel*> panel_by_large_tag_;
    std::vector<int> stack_;
    int stacked_popups_ = 0; // panels on the stack that are popups
    int next_host_tag_ = 100;

    // View states.
    int current_state_ = 0;
    Value current_value_;
    bool has_current_ = false;
    int previous_state_ = 0;
    Value previous_value_;
    bool has_previous_ = false;
    int change_depth_ = 0; // view changes running, one inside another: events wait until the last ends
    int view_steps_ = 0;   // > 0 while the registry's steps of a change run: what they push is the view's
    struct Notice {
        int state;
        bool init;
        Value value;
    };
    std::vector<Notice> notices_; // ChangeListenerState calls of the steps, told once the leaving are off

    // Routine contexts and the event queue.
    // The routine that runs: its panel (nullptr: none or not open) and tag (0: outside all), and how many
    // routines are running one inside another.
    Panel* context_panel_ = nullptr;
    int context_tag_ = 0;
    int context_depth_ = 0;
    int hold_ = 0; // > 0 while the host routes a touch or advances the clock: events wait
    std::vector<Element*> tick_scratch_;
    std::vector<std::pair<int, UIEvent>> queue_; // dispatched from queue_head_ on; reused, never shrunk
    size_t queue_head_ = 0;
    std::vector<int> popup_scratch_;
    bool draining_ = false;
    std::unique_ptr<Element> null_; // the inert element

    // What runs on the clock.
    std::vector<Element*> running_;

    // Touches.
    struct Press {
        bool active = false;
        Element* element = nullptr; // the element the press landed on
        int tag = 0;
        Element* slide = nullptr; // the slide or ring that may take the drag
        bool dragging = false;
        bool world = false; // the press went to the game world
        Vec2 start, last;
        float start_value = 0; // the slide's offset or the ring's angle at the press
        float velocity = 0;    // of the slide, points per second along its scroll
        double last_time = 0;
    } press_;
    double clock_ = 0; // seconds ticked since the host was made
    std::vector<std::pair<TouchPhase, Vec2>> world_touches_;
};

} // namespace reef
