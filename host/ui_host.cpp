/*
 * Opens panels from compiled definitions, keeps them on a stack, switches view states, dispatches
 * events and makes the elements that panels are built from. Panel routines run inside an
 * EntryScope, whose context NewElement and GetLastPanel read, so a factory called in a routine
 * makes an element of that routine's panel. Events raised meanwhile gather in one queue, which
 * Drain empties once no routine or view change is running. A name must be bound and defined before
 * OpenUIPanel accepts it, and a tag must be open before PushPanel acts on it. The stacked flag,
 * the tag's place in stack_ and stacked_popups_ change together in PushPanel and Unstack. Id
 * searches use an index filled at a panel's first search and kept up by Link and Reindex.
 */
#include "host/ui_host.h"

#include "host/easing.h"
#include "host/host_codes.h"
#include "host/host_storage.h"
#include "host/slide_measure.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace reef {

namespace {

// Bounds one drain, so that handlers which keep answering an event with another cannot hold the
// host in the loop for ever.
constexpr size_t kMaxEventsPerDrain = 100000;

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and set-up

UIHost::UIHost() : storage_(std::make_unique<Storage>()), null_(std::make_unique<Element>()) {
    // Failed lookups return this element instead of nullptr, so callers can chain calls on the
    // result without a test.
    null_->host_ = this;
    null_->visible_ = false;
    // FindPanel indexes this table without a bounds check for tags 1 to 1023, so it must have its
    // full size before the first lookup.
    panel_by_tag_.assign(kSmallTags, nullptr);
}

UIHost::~UIHost() = default;

// The map's keys are views of the names the definitions point to, so those characters must outlive
// the map. Opened panels keep an index into this list, along with their own copy of the routines.
void UIHost::SetDefinitions(std::span<const PanelDefinition> definitions) {
    definitions_.assign(definitions.begin(), definitions.end());
    definition_by_name_.clear();
    for (size_t i = 0; i < definitions_.size(); ++i)
        definition_by_name_[definitions_[i].name] = static_cast<int>(i); // a later one of a name wins
}
void UIHost::SetRegistryHooks(RegistryHooks hooks) {
    hooks_ = hooks;
}
void UIHost::SetGame(GameListener* game) {
    game_ = game;
}
void UIHost::SetStrings(StringTable strings) {
    strings_ = std::move(strings);
}
void UIHost::SetSheets(SheetCatalogue sheets) {
    sheets_ = std::move(sheets);
}
// A size that is not finite or not above zero is ignored as a whole: with a good width and a bad
// height, both former values stay.
void UIHost::SetScreenSize(float width, float height) {
    if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0) {
        screen_w_ = width;
        screen_h_ = height;
    }
}
void UIHost::SetLanguage(int language) {
    language_ = language;
}
// All three values are taken or none, so the zoom stays finite and above zero for those who divide
// by it.
void UIHost::SetWorldView(float x, float y, float zoom) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(zoom) || zoom <= 0) return;
    world_x_ = x;
    world_y_ = y;
    world_zoom_ = zoom;
}

void UIHost::Warn(const std::string& message) {
    if (on_warning) on_warning(message);
}

// ---------------------------------------------------------------------------------------------------
// Contexts and the event queue

// The context of a routine: the enclosing one is kept on the C++ stack and comes back when it ends.
class UIHost::EntryScope {
  public:
    // The panel may be nullptr while the tag is not 0: RunInContext accepts a tag with no opened
    // panel. The raised depth is what makes DrainWhenIdle hold back events raised inside the
    // scope.
    EntryScope(UIHost& host, Panel* panel, int tag)
        : host_(host), outer_panel_(host.context_panel_), outer_tag_(host.context_tag_) {
        host_.context_panel_ = panel;
        host_.context_tag_ = tag;
        ++host_.context_depth_;
    }
    // Leaving a scope dispatches nothing by itself. The callers close the scope's block first and
    // call DrainWhenIdle after it, when the depth is already back down.
    ~EntryScope() {
        host_.context_panel_ = outer_panel_;
        host_.context_tag_ = outer_tag_;
        --host_.context_depth_;
    }

  private:
    UIHost& host_;
    Panel* outer_panel_;
    int outer_tag_;
};

// The panel of the innermost running routine, or nullptr outside all routines or under a tag that
// is not open.
Panel* UIHost::ContextPanel() {
    return context_panel_;
}

// Handlers may raise events while this loop runs. They land at the end of queue_ and the same loop
// reaches them, so a nested call returns at once and the order of raising is kept.
void UIHost::Drain() {
    if (draining_) return;
    draining_ = true;
    size_t dispatched = 0;
    while (queue_head_ < queue_.size()) {
        // The event is copied out, since a handler that raises another may make queue_ reallocate.
        // The head moves on before dispatch, so the event is not met twice.
        auto [tag, evt] = queue_[queue_head_++];
        // The 100001st event is already off the queue when the limit is seen. It is dropped
        // undispatched, together with those behind it.
        if (++dispatched > kMaxEventsPerDrain) {
            Warn("more than " + std::to_string(kMaxEventsPerDrain) +
                 " events in one step; the rest are dropped");
            break;
        }
        // The tag is resolved at dispatch, not when the event was raised. A tag with no panel
        // still goes to the game below.
        Panel* panel = FindPanel(tag);
        if (panel && panel->routines.event) {
            EntryScope scope(*this, panel, tag);
            panel->routines.event(evt);
        }
        // The panel's scope has closed by now, so the game's call runs outside that panel's
        // context, and elements made here would not belong to it.
        if (game_) game_->OnPanelEvent(tag, evt);
    }
    // Clearing keeps the vector's capacity for the next drain. It also discards what the limit
    // left over.
    queue_.clear();
    queue_head_ = 0;
    draining_ = false;
}

void UIHost::RaiseEvent(int tag, UIEvent evt) {
    Queue(tag, evt);
}

// With a tag that is not open, the routine still runs and GetMyTagID answers that tag, but
// elements it makes belong to no panel. When this is called from within another routine, the
// events wait for the outer one.
void UIHost::RunInContext(int tag, const std::function<void()>& routine) {
    if (!routine) return;
    {
        EntryScope scope(*this, FindPanel(tag), tag);
        routine();
    }
    DrainWhenIdle();
}

// ---------------------------------------------------------------------------------------------------
// Panels and the stack

Panel* UIHost::FindLargeTag(int tag) {
    // FindPanel sends tags of 0 and below here too. OpenUIPanel refuses them, so they are never in
    // the map and the answer is nullptr.
    auto it = panel_by_large_tag_.find(tag);
    return it == panel_by_large_tag_.end() ? nullptr : it->second;
}

bool UIHost::IsStacked(int tag) const {
    const Panel* p = FindPanel(tag);
    return p && p->stacked;
}

// A panel without a definition (-1) has the empty name.
const char* UIHost::DefinitionName(const Panel& panel) const {
    return panel.definition >= 0 ? definitions_[panel.definition].name : "";
}

int UIHost::NextHostTag() {
    while (FindPanel(next_host_tag_)) ++next_host_tag_;
    // The counter moves past the tag it hands out, so two calls in a row differ even if nothing
    // was opened between them. With 100 and 101 open, the calls give 102, then 103.
    return next_host_tag_++;
}

// panels_ is in the order opened, so the earliest panel wins when one definition is open under
// several tags. 0 can mean none because opened tags start at 1.
int UIHost::TagOfDefinition(std::string_view name) const {
    for (const auto& panel : panels_)
        if (DefinitionName(*panel) == name) return panel->tag;
    return 0;
}

int UIHost::FindDefinition(std::string_view name) const {
    auto found = definition_by_name_.find(name);
    return found == definition_by_name_.end() ? -1 : found->second;
}

void UIHost::BindUIFile(std::string_view name) {
    // A name bound again is not inserted again, so bound_ lists each name once, at its first
    // place.
    if (storage_->bound.emplace(name).second) bound_.emplace_back(name);
}

// Each refused call warns and returns before anything is made, so a failed open leaves no
// half-built panel. One definition may be opened several times under different tags.
void UIHost::OpenUIPanel(std::string_view name, int tag) {
    if (tag <= 0) {
        Warn("OpenUIPanel(" + std::string(name) + ", " + std::to_string(tag) + "): tags start at 1");
        return;
    }
    if (FindPanel(tag)) {
        Warn("OpenUIPanel(" + std::string(name) + ", " + std::to_string(tag) +
             "): a panel is already open under that tag");
        return;
    }
    // Being bound and being compiled in are separate conditions, tested apart so that the warning
    // tells which one failed.
    if (!storage_->bound.contains(name)) {
        Warn("OpenUIPanel: no definition named '" + std::string(name) + "' is registered");
        return;
    }
    const int definition = FindDefinition(name);
    if (definition < 0) {
        Warn("OpenUIPanel: '" + std::string(name) + "' is registered but not compiled in");
        return;
    }
    Panel& panel = *storage_->panels.Make();
    panel.tag = tag;
    panel.definition = definition;
    // A copy, so running an entry point later needs no lookup in definitions_.
    panel.routines = definitions_[size_t(definition)];
    if (panels_.empty()) panels_.reserve(definitions_.size());
    panels_.push_back(&panel);
    // The panel is entered in the tag tables before its start routine runs, so that routine can
    // already search its own tag.
    if (tag < kSmallTags)
        panel_by_tag_[tag] = &panel;
    else
        panel_by_large_tag_[tag] = &panel;

    {
        EntryScope scope(*this, &panel, tag);
        // The root is made inside the scope because NewElement takes the owning panel from the
        // context. It is therefore included in element_count.
        panel.root = NewElement(ElementKind::Root, 0, 0);
        panel.root->id_ = -1;
        // Reachability starts here: Link passes this flag on to whatever is attached beneath an
        // element that has it. Without it no element of the panel would enter the id index.
        panel.root->indexed_ = true;
        RunStart(panel);
    }
    DrainWhenIdle();
}

// Opens no scope of its own. OpenUIPanel calls it inside the one that also made the root.
void UIHost::RunStart(Panel& panel) {
    if (panel.routines.start) panel.routines.start();
}

// When a handler pushes a panel, this runs at once inside the handler's scope. The events it
// raises stay queued, because the outer depth is still above 0.
void UIHost::RunPush(Panel& panel, Value value) {
    if (!panel.routines.push) return;
    {
        EntryScope scope(*this, &panel, panel.tag);
        panel.routines.push(value);
    }
    DrainWhenIdle();
}

void UIHost::RunPop(Panel& panel) {
    if (!panel.routines.pop) return;
    {
        EntryScope scope(*this, &panel, panel.tag);
        panel.routines.pop();
    }
    DrainWhenIdle();
}

// The root of the panel whose routine is running, which need not be the panel opened last. Outside
// a routine it is the inert element.
Element* UIHost::GetLastPanel() {
    Panel* panel = ContextPanel();
    return panel && panel->root ? panel->root : null_.get();
}

// With init false the panel takes its place on the stack but its push routine does not run. An
// unopened tag does nothing.
void UIHost::PushPanel(int tag, bool init, Value value) {
    Panel* panel = FindPanel(tag);
    if (!panel) return;
    // A stacked panel is raised rather than added again, which keeps each tag once in stack_ and
    // the popup count right.
    if (panel->stacked) {
        RaiseInStack(tag);
    } else {
        stack_.push_back(tag);
        // Adds 1 for a popup and 0 otherwise. Unstack subtracts the same flag, so code that
        // changes the popup flag of a stacked panel must adjust this count too.
        stacked_popups_ += panel->popup;
    }
    // The flags are set before the push routine runs, so that a routine which asks for its own
    // state, or pops itself, finds the panel stacked.
    panel->stacked = true;
    panel->marked = false;
    // Written at each push: a later push from outside the registry's steps clears it, and the
    // modal rule then no longer lets the panel pass touches to the world.
    panel->pushed_by_view = view_steps_ > 0;
    if (init) RunPush(*panel, value);
}

// Takes the panel off without running its pop routine. Both callers run that afterwards, so the
// routine sees a panel that has already left and may push it again.
void UIHost::Unstack(Panel& panel, size_t at) {
    stack_.erase(stack_.begin() + ptrdiff_t(at));
    stacked_popups_ -= panel.popup;
    panel.stacked = false;
    panel.marked = false;
    panel.pushed_by_view = false;
    panel.covers = false;
    StopRunning(panel);
    // A press that began on this panel is forgotten, so press_ does not go on naming an element of
    // a panel off the stack.
    if (press_.active && press_.tag == panel.tag) press_ = Press{};
}

void UIHost::PopPanel(int tag) {
    Panel* panel = FindPanel(tag);
    if (!panel || !panel->stacked) return;
    // The search cannot fail, because a panel with stacked set has its tag in stack_.
    Unstack(*panel, size_t(std::find(stack_.begin(), stack_.end(), tag) - stack_.begin()));
    RunPop(*panel);
}

// Moves a stacked tag to the top, the others keeping their order; most often it is there already.
void UIHost::RaiseInStack(int tag) {
    auto at = std::find(stack_.begin(), stack_.end(), tag);
    // With the stack 3, 7, 9, raising 7 gives 3, 9, 7. The tag must be on the stack, since at + 1
    // is not valid for the end iterator. Callers check stacked first.
    std::rotate(at, at + 1, stack_.end());
}

void UIHost::MoveToTopPanel(int tag) {
    if (Panel* panel = FindPanel(tag); panel && panel->stacked) RaiseStacked(*panel);
}

// Unmarking keeps the panel through the end of the current view change. pushed_by_view is left as
// the last push set it.
void UIHost::RaiseStacked(Panel& panel) {
    RaiseInStack(panel.tag);
    panel.marked = false;
}

// Marks alone remove nothing: ChangeUIState takes the marked panels off after the registry's
// steps. For popups the assignment also clears any mark.
void UIHost::ClearRefAllPanel() {
    for (int tag : stack_) {
        Panel* panel = FindPanel(tag);
        panel->marked = !panel->popup;
    }
}

void UIHost::ChangeUIState(int state, bool init, Value value) {
    // The first change has nothing to record, so ChangePreUIState does nothing until a second
    // change has begun.
    if (has_current_) {
        previous_state_ = current_state_;
        previous_value_ = current_value_;
        has_previous_ = true;
    }
    current_state_ = state;
    current_value_ = value;
    has_current_ = true;

    // One step, whoever starts it: the registry's pushes and raises, the leaving panels off, the popups
    // back on top, then the game told; what all of it raised waits until the outermost change has ended.
    ++change_depth_;
    // notices_ serves nested changes like a stack. Each change remembers where its own notices
    // start, tells those and cuts the vector back to that point.
    const size_t first_notice = notices_.size();
    // Raised around the hook alone, so that pushes made later by pop routines or by the game do
    // not count as this view's.
    ++view_steps_;
    if (hooks_.change_ui_state) hooks_.change_ui_state(state, init, value);
    --view_steps_;

    // The panels the view neither pushed nor raised leave, top first.
    for (size_t i = stack_.size(); i > 0;) {
        // Walks down by index, because pop routines may alter the stack. With 1, 5, 8 stacked and
        // 5 and 8 marked, 8 leaves first, then 5, and 1 stays.
        Panel* panel = FindPanel(stack_[--i]);
        if (!panel->marked) continue;
        Unstack(*panel, i);
        RunPop(*panel);
        // If the pop of 8 in that example also popped 5, the stack holds one panel while i is 2.
        // The clamp to 1 makes the next step read index 0, within bounds.
        i = std::min(i, stack_.size()); // the routine may have taken panels off the stack
    }
    // Host-opened popups stay above the view's panels, in their order.
    if (stacked_popups_ > 0) {
        // The popups are listed first because raising them reorders stack_, which must not happen
        // while it is being iterated.
        popup_scratch_.clear();
        for (int tag : stack_)
            if (FindPanel(tag)->popup) popup_scratch_.push_back(tag);
        // Raising from the lowest up keeps their order. With popups 100 and 101 in the stack 100,
        // 1, 101, 2, the first raise gives 1, 101, 2, 100 and the second 1, 2, 100, 101.
        for (int tag : popup_scratch_) MoveToTopPanel(tag);
    }
    // The game hears the new view once the stack is the view's. A change it starts then records and tells
    // its own notices after these, and leaves these as they were.
    for (size_t i = first_notice; i < notices_.size(); ++i) {
        // Copied, because the game may start a change here whose own notices make the vector
        // reallocate.
        const Notice n = notices_[i];
        if (game_) game_->ChangeListenerState(n.state, n.init, n.value);
    }
    notices_.resize(first_notice);
    // Must come before the drain, which does nothing while the depth is above 0. In a nested
    // change the outer one drains.
    --change_depth_;
    DrainWhenIdle();
}

// SearchUI yields one element for an id, so when several carry the same id the first in tree order
// alone is changed.
void UIHost::ShowUI(int tag, std::initializer_list<int> ids, bool shown) {
    for (int id : ids) SearchUI(tag, id)->SetVisible(shown);
}

void UIHost::StartActionPair(int tag, int opening, int closing) {
    // The reset has to come before the start, or it would undo the action just begun.
    ResetActionPair(tag, opening, closing);
    StartAction(SearchUI(tag, opening));
}

void UIHost::ResetActionPair(int tag, int opening, int closing) {
    ResetAction(SearchUI(tag, opening));
    ResetAction(SearchUI(tag, closing));
}

void UIHost::ChangePreUIState(bool init) {
    if (!has_previous_) return;
    // The arguments go by value, which matters as ChangeUIState overwrites the previous state at
    // once. One step of history is kept: after states 4 and then 6, repeated calls go to 4, 6, 4.
    ChangeUIState(previous_state_, init, previous_value_);
}

void UIHost::ChangeListenerState(int state, bool init, Value value) {
    // Called by the registry's steps while panels are still moving, so the call is stored and the
    // game hears it once the stack is settled. Outside those steps it is told directly.
    if (view_steps_ > 0) {
        notices_.push_back({state, init, value}); // told when the change's leaving panels are off
        return;
    }
    if (game_) game_->ChangeListenerState(state, init, value);
}

void UIHost::PlaySound(int cue) {
    if (game_) game_->PlaySound(cue);
}

std::string UIHost::GetString(int id) {
    Storage& s = *storage_;
    const bool small = id >= 0 && size_t(id) < s.requested_small.size();
    // Ids within the flag table are checked by index, while negative and larger ones go through a
    // set, whose insert tells whether the id is new. Either way an id enters requested_strings_
    // once, in order of first request.
    const bool first = small ? !s.requested_small[size_t(id)] : s.requested_other.insert(id).second;
    if (first) {
        if (small) s.requested_small[size_t(id)] = true;
        requested_strings_.push_back(id);
    }
    if (const std::string* text = strings_.Find(id)) return *text;
    // A missing text shows its number, so id 70 reads as #70.
    return "#" + std::to_string(id);
}

// ---------------------------------------------------------------------------------------------------
// Elements: storage, the id index

Element* UIHost::NewElement(ElementKind kind, float x, float y, int id) {
    // Outside a routine, or under a tag that is not open, the element has no panel and enters no
    // panel's count. A coordinate that is not finite becomes 0, so it cannot spoil later geometry.
    Panel* panel = context_panel_;
    if (panel) ++panel->element_count;
    return storage_->elements.Make(kind, id, std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0, panel, this);
}

// Counts elements when made, not when attached, so those never linked into a tree are included.
// Elements made without a panel are not.
size_t UIHost::ElementCount() const {
    size_t n = 0;
    for (const auto& panel : panels_) n += panel->element_count;
    return n;
}

// A sheet's number, given to its name the first time the name is met; past 65535 names, every new one is 0,
// no sheet.
uint16_t UIHost::InternSheet(std::string_view sheet) {
    Storage& s = *storage_;
    // Consecutive images often share a sheet, and this comparison then saves the map lookup. It
    // needs sheet_names never to be empty, even before the first name is interned.
    if (s.sheet_names[s.last_sheet] == sheet) return s.last_sheet;
    if (auto it = s.sheet_ids.find(sheet); it != s.sheet_ids.end()) return s.last_sheet = it->second;
    if (s.sheet_names.size() >= 65535) return 0;
    // The number is the name's index in sheet_names, so it must be taken before the name is
    // appended: with 3 entries held, the new name gets 3.
    s.last_sheet = static_cast<uint16_t>(s.sheet_names.size());
    s.sheet_names.emplace_back(sheet);
    s.sheet_ids.emplace(std::string(sheet), s.last_sheet);
    return s.last_sheet;
}

// An unknown number gives an empty name. The pointer leads into the stored string, so use it
// before another new sheet is interned, which may move the strings.
const char* UIHost::SheetName(uint16_t sheet) const {
    const std::vector<std::string>& names = storage_->sheet_names;
    return sheet < names.size() ? names[sheet].c_str() : "";
}

// The first element in tree order (a parent before its children, earlier siblings first) carrying `id`.
// In tree order, with no recursion: down to the first child, else on to the next sibling of the nearest
// element below `top` that has one.
Element* UIHost::NextInTree(Element* e, const Element* top) {
    // For a root holding A (with a1 and a2) and then B, the order is root, A, a1, a2, B: from a2
    // the walk climbs to A and takes its sibling.
    if (e->first_child_) return e->first_child_;
    while (e != top && !e->next_sibling_) e = e->parent_;
    // Stopping at top, not at its siblings, lets Link walk just the subtree it attached. The
    // starting element must lie within that subtree, or the climb would run past the last parent.
    return e == top ? nullptr : e->next_sibling_;
}

// Reads the tree itself, so its cost grows with the panel. SearchUI turns to it when the index has
// no ready answer.
Element* UIHost::FirstInTree(const Panel& panel, int id) const {
    for (Element* e = panel.root; e; e = NextInTree(e, panel.root))
        if (e->id_ == id) return e;
    return nullptr;
}

// Every element below the root is reachable already, so the walk only reads the tree; the root's own id
// (-1) is not indexed.
void UIHost::IndexIds(Panel& panel) {
    panel.ids_indexed = true;
    for (Element* e = NextInTree(panel.root, panel.root); e; e = NextInTree(e, panel.root))
        if (e->id_ != 0) storage_->index.Add(panel.tag, e->id_, e);
}

// The child must come without a parent or siblings, as its next_sibling_ is not reset here.
void UIHost::Link(Element* parent, Element* child) {
    child->parent_ = parent;
    child->prev_sibling_ = parent->last_child_;
    if (parent->last_child_)
        parent->last_child_->next_sibling_ = child;
    else
        parent->first_child_ = child;
    parent->last_child_ = child;
    // Below a detached parent only the links are set. The whole subtree becomes reachable later,
    // when its topmost element is linked under a reachable one.
    if (!parent->indexed_) return;
    Panel& panel = *parent->panel_;
    // The walk takes in the child's descendants too, since their own links stopped at the test
    // above while the subtree was detached.
    for (Element* e = child; e; e = NextInTree(e, child)) {
        e->indexed_ = true;
        if (panel.ids_indexed && e->id_ != 0) storage_->index.Add(panel.tag, e->id_, e);
    }
}

// Call this after id_ has its new value: the old id is passed in so that its entry can be removed.
// Id 0 is never in the index, so it is neither removed nor added.
void UIHost::Reindex(Element* e, int old_id) {
    Panel& panel = *e->panel_;
    if (!panel.ids_indexed) return; // indexed with the rest of its panel at the first search
    if (old_id != 0) storage_->index.Remove(panel.tag, old_id, e);
    if (e->id_ != 0) storage_->index.Add(panel.tag, e->id_, e);
}

// The index answers a key whose first element is known, in one probe. The root, the unset id 0 (which nearly
// every element carries), an id not held, a first yet to be found and the first search of a panel (which
// indexes its ids) take the longer way.
Element* UIHost::SearchUI(int tag, int id) {
    if (id == -1 || id == 0) {
        // The root, or the unset id 0, which is not indexed: it is looked for in the tree.
        Panel* panel = FindPanel(tag);
        if (!panel) return null_.get();
        // The root is answered straight from the panel, because IndexIds leaves it out.
        if (id == -1) return panel->root;
        Element* e = FirstInTree(*panel, 0);
        return e ? e : null_.get();
    }
    IdIndex& index = storage_->index;
    IdIndex::Found found = index.Find(tag, id);
    if (found.first) return found.first;
    Panel* panel = FindPanel(tag);
    // The first search that misses pays for indexing the whole panel, then asks again. Later
    // misses skip this step.
    if (panel && !panel->ids_indexed) {
        IndexIds(*panel);
        found = index.Find(tag, id);
        if (found.first) return found.first;
    }
    // Not held means that no reachable element has the id, so the tree walk is skipped.
    if (!found.held || !panel) return null_.get();
    Element* e = FirstInTree(*panel, id);
    if (!e) return null_.get();
    // Remembering the result lets the next search for this id end at the first probe.
    index.SetFirst(tag, id, e);
    return e;
}

// ---------------------------------------------------------------------------------------------------
// Factories

Element* UIHost::NewImage(ElementKind kind, float x, float y, std::string_view sheet, int frame, int gauge) {
    Element* e = NewElement(kind, x, y);
    e->data_ = ImageData{.sheet = InternSheet(sheet), .frame = frame, .gauge = gauge};
    return e;
}

// The kinds with no data of their own.
Element* UIHost::MakeTag(float x, float y) {
    return NewElement(ElementKind::Tag, x, y);
}
Element* UIHost::MakeDoClick(int id, float x, float y) {
    return NewElement(ElementKind::Click, x, y, id);
}
Element* UIHost::MakeBackFrame(float x, float y) {
    return NewElement(ElementKind::BackFrame, x, y);
}
Element* UIHost::MakeUserRender(int id, float x, float y) {
    return NewElement(ElementKind::UserRender, x, y, id);
}
Element* UIHost::MakeDoRotateChild() {
    return NewElement(ElementKind::RotateChild, 0, 0);
}

Element* UIHost::MakeImage(float x, float y, std::string_view sheet, int frame, bool) {
    // Images and animations have no value of their own and carry a full gauge of 100.
    return NewImage(ElementKind::Image, x, y, sheet, frame, 100);
}
Element* UIHost::MakeAnimation(float x, float y, std::string_view sheet, int frame) {
    return NewImage(ElementKind::Animation, x, y, sheet, frame, 100);
}
Element* UIHost::MakeImageGage(float x, float y, std::string_view sheet, int frame, int value) {
    // The value is kept within 0 to 100: 130 becomes 100 and -5 becomes 0.
    return NewImage(ElementKind::ImageGage, x, y, sheet, frame, std::clamp(value, 0, 100));
}
Element* UIHost::MakeImageSlideGage(float x, float y, std::string_view sheet, int frame, int value) {
    return NewImage(ElementKind::ImageSlideGage, x, y, sheet, frame, std::clamp(value, 0, 100));
}

Element* UIHost::MakeText(std::string text, float x, float y) {
    Element* e = NewElement(ElementKind::Text, x, y);
    e->data_ = TextData{.text = std::move(text)};
    return e;
}

Element* UIHost::MakeNumberFont(int type, int number, float x, float y) {
    Element* e = NewElement(ElementKind::NumberFont, x, y);
    NumberData data;
    data.number = number;
    // Clamped before narrowing: a type of 300 becomes 255, where the bare cast would wrap it to
    // 44.
    data.type = static_cast<uint8_t>(std::clamp(type, 0, 255));
    e->data_ = data;
    return e;
}

Element* UIHost::MakeDoCheck(int id, float x, float y, Element* look1, Element* look2) {
    Element* e = NewElement(ElementKind::Check, x, y, id);
    e->data_ = CheckData{};
    // The check adopts its looks as children, so they draw, and their contents are found, with it.
    Element* looks[2] = {look1, look2};
    for (int i = 0; i < 2; ++i) {
        // A look that is missing, inert or already attached elsewhere is skipped. Passing the same
        // element twice fills the first slot alone, since by the second pass it has a parent.
        if (!looks[i] || looks[i]->is_null() || looks[i]->parent_) continue;
        e->AppendUI(looks[i]);
        // AppendUI may refuse the look, so the slot is filled only if the look did become a child
        // of this check.
        if (looks[i]->parent_ == e) e->Data<CheckData>()->look[i] = looks[i];
    }
    // Sets the starting visibility as well as the state: the first look shown, the second hidden.
    SetCheckOn(*e->Data<CheckData>(), false);
    return e;
}

// A missing look is passed over, so a check with only its first look shows neither while on.
void UIHost::SetCheckOn(CheckData& check, bool on) {
    check.on = on;
    if (check.look[0]) check.look[0]->visible_ = !on;
    if (check.look[1]) check.look[1]->visible_ = on;
}

Element* UIHost::MakeEventBox(float x, float y, float w, float h) {
    Element* e = NewElement(ElementKind::EventBox, x, y);
    // A negative or non-finite side becomes 0, so the box never has a negative extent.
    e->data_ = BoxData{std::isfinite(w) ? std::max(0.0f, w) : 0, std::isfinite(h) ? std::max(0.0f, h) : 0};
    return e;
}

Element* UIHost::MakeDoAction(int kind, float a, float b, float seconds, int fifth) {
    Element* e = NewElement(ElementKind::Action, 0, 0);
    ActionData data;
    data.kind = kind;
    data.a = std::isfinite(a) ? a : 0;
    data.b = std::isfinite(b) ? b : 0;
    // A negative or non-finite duration becomes 0, which makes an action that ends at once.
    data.seconds = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
    data.fifth = fifth;
    e->data_ = data;
    return e;
}

Element* UIHost::MakeDoSlide(int direction, float x, float travel, int last_page) {
    Element* e = NewElement(ElementKind::Slide, x, 0);
    SlideData data;
    // Any direction other than 1 is stored as 0.
    data.direction = direction == 1 ? 1 : 0;
    data.travel = std::isfinite(travel) ? travel : 0;
    data.last_page = std::max(0, last_page);
    // Pages count from 0, so a last page of 3 means four pages: a travel of 600 puts them 200
    // apart. With a single page the spacing is 0, which avoids dividing by zero.
    data.spacing = data.last_page > 0 ? data.travel / float(data.last_page) : 0;
    data.paged = true;
    e->data_ = data;
    return e;
}

Element* UIHost::MakeDoSlideEx(float x, float y, int direction, bool flag) {
    Element* e = NewElement(ElementKind::SlideEx, x, y);
    SlideData data;
    data.direction = direction == 1 ? 1 : 0;
    // The flag decides whether the slide settles on pages or coasts. Travel, last page and spacing
    // keep their defaults here, as this call is given none of them.
    data.paged = flag;
    e->data_ = data;
    return e;
}

Element* UIHost::MakeDoSlideChild(float width, float height) {
    Element* e = NewElement(ElementKind::SlideChild, 0, 0);
    // The width and height are kept the way an event box keeps its sides, with bad values becoming
    // 0.
    e->data_ = BoxData{std::isfinite(width) ? std::max(0.0f, width) : 0,
                       std::isfinite(height) ? std::max(0.0f, height) : 0};
    return e;
}

Element* UIHost::MakeTabControl(int count) {
    Element* e = NewElement(ElementKind::TabControl, 0, 0);
    // A negative count is stored as 0.
    e->data_ = TabData{std::max(0, count), 0};
    return e;
}

Element* UIHost::MakeDoRotate(int flag, float radius, float step) {
    Element* e = NewElement(ElementKind::Rotate, 0, 0);
    RotateData data;
    data.flag = flag;
    // Radius and step may be negative, but a non-finite value becomes 0.
    data.radius = std::isfinite(radius) ? radius : 0;
    data.step = std::isfinite(step) ? step : 0;
    e->data_ = data;
    return e;
}

Element* UIHost::MakeCamera(float x, float y) {
    Element* e = NewElement(ElementKind::Camera, x, y);
    e->data_ = CameraData{};
    return e;
}

} // namespace reef
