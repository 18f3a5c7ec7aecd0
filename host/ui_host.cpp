#include "host/ui_host.h"

#include "host/easing.h"
#include "host/host_codes.h"
#include "host/slide_measure.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace reef {

namespace {

constexpr size_t kChunk = 256;           // elements per storage chunk
constexpr int kSmallStringIds = 1 << 16; // string ids remembered in a bit vector
constexpr size_t kMaxEventsPerDrain = 100000;
using option_values::Val;

bool IsSlide(const Element* e) {
    return e->kind() == ElementKind::Slide || e->kind() == ElementKind::SlideEx;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and set-up

struct UIHost::ElementChunk {
    alignas(Element) std::byte bytes[sizeof(Element) * kChunk];
    Element* at(size_t i) { return reinterpret_cast<Element*>(bytes) + i; }
};

namespace {
std::atomic<uint64_t> g_host_serials{0};
}

UIHost::UIHost() : search_epoch_((++g_host_serials) << 40), null_(std::make_unique<Element>()) {
    null_->host_ = this;
    null_->visible_ = false;
    sheet_names_.push_back("");
    sheet_ids_.emplace("", 0);
    panel_by_tag_.assign(kSmallTags, nullptr);
}

// Elements hold nothing to release: what their kinds own lives in the side stores.
static_assert(std::is_trivially_destructible_v<Element>);
UIHost::~UIHost() = default;

void UIHost::SetDefinitions(std::span<const PanelDefinition> definitions) {
    definitions_.assign(definitions.begin(), definitions.end());
    definition_by_name_.clear();
    for (size_t i = 0; i < definitions_.size(); ++i)
        definition_by_name_[definitions_[i].name] = static_cast<int>(i); // a later one of a name wins
    // The same names by where they lie, each to the definition its name finds.
    size_t slots = 16;
    while (slots < 2 * definitions_.size()) slots *= 2;
    definition_slots_.assign(slots, DefinitionSlot{});
    for (const PanelDefinition& def : definitions_) {
        size_t i = DefinitionHome(def.name);
        while (definition_slots_[i].name && definition_slots_[i].name != def.name) i = (i + 1) & (slots - 1);
        definition_slots_[i] = {def.name, std::strlen(def.name), definition_by_name_.at(def.name)};
    }
    // The names bound so far, marked again on the new definitions.
    definition_bound_.assign(definitions_.size(), false);
    other_bound_.clear();
    for (const std::string& name : bound_) {
        if (auto found = definition_by_name_.find(name); found != definition_by_name_.end())
            definition_bound_[size_t(found->second)] = true;
        else
            other_bound_.insert(name);
    }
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
void UIHost::SetScreenSize(float width, float height) {
    if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0) {
        screen_w_ = width;
        screen_h_ = height;
    }
}
void UIHost::SetLanguage(int language) {
    language_ = language;
}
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
    EntryScope(UIHost& host, Panel* panel, int tag)
        : host_(host), outer_panel_(host.context_panel_), outer_tag_(host.context_tag_) {
        host_.context_panel_ = panel;
        host_.context_tag_ = tag;
        ++host_.context_depth_;
    }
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

Panel* UIHost::ContextPanel() {
    return context_panel_;
}

void UIHost::Drain() {
    if (draining_) return;
    draining_ = true;
    size_t dispatched = 0;
    while (queue_head_ < queue_.size()) {
        auto [tag, evt] = queue_[queue_head_++];
        if (++dispatched > kMaxEventsPerDrain) {
            Warn("more than " + std::to_string(kMaxEventsPerDrain) +
                 " events in one step; the rest are dropped");
            break;
        }
        Panel* panel = FindPanel(tag);
        if (panel && panel->routines.event) {
            EntryScope scope(*this, panel, tag);
            panel->routines.event(evt);
        }
        if (game_) game_->OnPanelEvent(tag, evt);
    }
    queue_.clear();
    queue_head_ = 0;
    draining_ = false;
}

void UIHost::RaiseEvent(int tag, UIEvent evt) {
    Queue(tag, evt);
}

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
    auto it = panel_by_large_tag_.find(tag);
    return it == panel_by_large_tag_.end() ? nullptr : it->second;
}

bool UIHost::IsStacked(int tag) const {
    const Panel* p = FindPanel(tag);
    return p && p->stacked;
}

const char* UIHost::DefinitionName(const Panel& panel) const {
    return panel.definition >= 0 ? definitions_[panel.definition].name : "";
}

int UIHost::NextHostTag() {
    while (FindPanel(next_host_tag_)) ++next_host_tag_;
    return next_host_tag_++;
}

int UIHost::TagOfDefinition(std::string_view name) const {
    for (const auto& panel : panels_)
        if (DefinitionName(*panel) == name) return panel->tag;
    return 0;
}

size_t UIHost::DefinitionHome(const char* name) const {
    return size_t((reinterpret_cast<uintptr_t>(name) * kFibonacciHash) >> 40) &
           (definition_slots_.size() - 1);
}

// The definition `name` finds, or -1. The game names its panels with the very literals its catalogue of
// definitions holds, so a name is first looked for by where it lies (the definition's own name there, at
// its full length, is that name); any other goes by its bytes.
int UIHost::FindDefinition(std::string_view name) const {
    if (!definition_slots_.empty()) {
        for (size_t i = DefinitionHome(name.data());; i = (i + 1) & (definition_slots_.size() - 1)) {
            const DefinitionSlot& slot = definition_slots_[i];
            if (!slot.name) break;
            if (slot.name == name.data() && slot.size == name.size()) return slot.definition;
        }
    }
    auto found = definition_by_name_.find(name);
    return found == definition_by_name_.end() ? -1 : found->second;
}

// A name of a compiled definition is marked on its definition, found by the one lookup that opening it
// makes anyway; only a name that no definition carries is kept in a set of its own.
void UIHost::BindUIFile(std::string_view name) {
    if (const int definition = FindDefinition(name); definition >= 0) {
        if (definition_bound_[size_t(definition)]) return;
        definition_bound_[size_t(definition)] = true;
    } else if (!other_bound_.emplace(name).second) {
        return;
    }
    if (bound_.empty()) bound_.reserve(definitions_.size());
    bound_.emplace_back(name);
}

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
    const int definition = FindDefinition(name);
    if (definition >= 0 ? !definition_bound_[size_t(definition)] : !other_bound_.contains(name)) {
        Warn("OpenUIPanel: no definition named '" + std::string(name) + "' is registered");
        return;
    }
    if (definition < 0) {
        Warn("OpenUIPanel: '" + std::string(name) + "' is registered but not compiled in");
        return;
    }
    Panel& panel = *panel_store_.Make();
    panel.tag = tag;
    panel.definition = definition;
    panel.routines = definitions_[size_t(definition)];
    if (panels_.empty()) panels_.reserve(definitions_.size());
    panels_.push_back(&panel);
    ++search_epoch_;
    if (tag < kSmallTags)
        panel_by_tag_[tag] = &panel;
    else
        panel_by_large_tag_[tag] = &panel;

    {
        EntryScope scope(*this, &panel, tag);
        panel.root = NewElement(ElementKind::Root, 0, 0);
        panel.root->id_ = -1;
        panel.root->indexed_ = true;
        RunStart(panel);
    }
    DrainWhenIdle();
}

void UIHost::RunStart(Panel& panel) {
    if (panel.routines.start) panel.routines.start();
}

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

Element* UIHost::GetLastPanel() {
    Panel* panel = ContextPanel();
    return panel && panel->root ? panel->root : null_.get();
}

void UIHost::PushPanel(int tag, bool init, Value value) {
    Panel* panel = FindPanel(tag);
    if (!panel) return;
    if (panel->stacked) {
        RaiseInStack(tag);
    } else {
        stack_.push_back(tag);
        stacked_popups_ += panel->popup;
    }
    panel->stacked = true;
    panel->marked = false;
    panel->pushed_by_view = change_depth_ > 0;
    if (init) RunPush(*panel, value);
}

void UIHost::Unstack(Panel& panel, size_t at) {
    // A few places at most above it: swapped up to the top (a copying loop would become a call to a block
    // move), then dropped.
    for (size_t i = at + 1; i < stack_.size(); ++i) std::swap(stack_[i - 1], stack_[i]);
    stack_.pop_back();
    stacked_popups_ -= panel.popup;
    panel.stacked = false;
    panel.marked = false;
    panel.pushed_by_view = false;
    panel.covers = false;
    StopRunning(panel);
    if (press_.active && press_.tag == panel.tag) press_ = Press{};
}

void UIHost::PopPanel(int tag) {
    Panel* panel = FindPanel(tag);
    if (!panel || !panel->stacked) return;
    Unstack(*panel, size_t(std::find(stack_.begin(), stack_.end(), tag) - stack_.begin()));
    RunPop(*panel);
}

// Moves a stacked tag to the top, the others keeping their order; most often it is there already.
void UIHost::RaiseInStack(int tag) {
    int* const top = stack_.data() + stack_.size() - 1;
    int* at = top;
    while (*at != tag) --at;
    for (; at != top; ++at) std::swap(at[0], at[1]); // a few places: no call to a block move
}

void UIHost::RaiseStacked(Panel& panel) {
    RaiseInStack(panel.tag);
    panel.marked = false;
}

void UIHost::ClearRefAllPanel() {
    for (int tag : stack_) {
        Panel* panel = FindPanel(tag);
        panel->marked = !panel->popup;
    }
}

void UIHost::ChangeUIState(int state, bool init, Value value) {
    if (has_current_) {
        previous_state_ = current_state_;
        previous_value_ = current_value_;
        has_previous_ = true;
    }
    current_state_ = state;
    current_value_ = value;
    has_current_ = true;

    ++change_depth_;
    if (hooks_.change_ui_state) hooks_.change_ui_state(state, init, value);
    --change_depth_;

    // The panels the view neither pushed nor raised leave, top first.
    for (size_t i = stack_.size(); i > 0;) {
        Panel* panel = FindPanel(stack_[--i]);
        if (!panel->marked) continue;
        Unstack(*panel, i);
        RunPop(*panel);
        i = std::min(i, stack_.size()); // the routine may have taken panels off the stack
    }
    // Host-opened popups stay above the view's panels, in their order.
    if (stacked_popups_ > 0) {
        popup_scratch_.clear();
        for (int tag : stack_)
            if (FindPanel(tag)->popup) popup_scratch_.push_back(tag);
        for (int tag : popup_scratch_) MoveToTopPanel(tag);
    }
    DrainWhenIdle();
}

void UIHost::ChangePreUIState(bool init) {
    if (!has_previous_) return;
    ChangeUIState(previous_state_, init, previous_value_);
}

void UIHost::ChangeListenerState(int state, bool init, Value value) {
    if (game_) game_->ChangeListenerState(state, init, value);
}

void UIHost::PlaySound(int cue) {
    if (game_) game_->PlaySound(cue);
}

std::string UIHost::GetString(int id) {
    return StringOf(id);
}

// The common case, a small id whose text the table holds, takes no call.
const std::string& UIHost::StringOf(int id) {
    if (uint32_t(id) >= requested_small_.size() * 64) [[unlikely]]
        return StringOfSlow(id);
    uint64_t& word = requested_small_[uint32_t(id) / 64];
    const uint64_t bit = uint64_t(1) << (uint32_t(id) % 64);
    if (!(word & bit)) NoteRequest(word, bit, id);
    if (const std::string* text = strings_.Find(id)) [[likely]]
        return *text;
    return StringOfSlow(id);
}

// The first request of a small id: out of line, so that the answer's own path saves no registers.
void UIHost::NoteRequest(uint64_t& word, uint64_t bit, int id) {
    word |= bit;
    requested_strings_.push_back(id);
}

// An id beyond the bits kept so far: they grow to hold it, or a set keeps it. An id the table does not
// hold answers "#<id>", kept so that the answer stays valid.
const std::string& UIHost::StringOfSlow(int id) {
    if (id >= 0 && id < kSmallStringIds && uint32_t(id) >= requested_small_.size() * 64) {
        // Grown by doubling, in blocks of 4096 ids.
        if (requested_small_.empty()) requested_strings_.reserve(256);
        requested_small_.resize((std::max(size_t(id) / 64, 2 * requested_small_.size()) | 63) + 1);
        return StringOf(id);
    }
    if ((id < 0 || id >= kSmallStringIds) && requested_set_.insert(id).second)
        requested_strings_.push_back(id);
    if (const std::string* text = strings_.Find(id)) return *text;
    auto [it, added] = missing_texts_.try_emplace(id);
    if (added) it->second = "#" + std::to_string(id);
    return it->second;
}

// ---------------------------------------------------------------------------------------------------
// Elements: storage, the id index

void UIHost::AddChunk() {
    chunks_.push_back(std::make_unique_for_overwrite<ElementChunk>());
    next_element_ = chunks_.back()->at(0);
    chunk_end_ = chunks_.back()->at(kChunk);
}

size_t UIHost::ElementCount() const {
    size_t n = 0;
    for (const auto& panel : panels_) n += panel->element_count;
    return n;
}

uint16_t UIHost::InternSheet(std::string_view sheet) {
    const int recent = RecentSheet(sheet);
    return recent >= 0 ? uint16_t(recent) : InternSheetSlow(sheet);
}

uint16_t UIHost::InternSheetSlow(std::string_view sheet) {
    uint16_t id;
    if (auto it = sheet_ids_.find(sheet); it != sheet_ids_.end()) {
        id = it->second;
    } else {
        if (sheet_names_.size() >= 65535) return 0;
        id = static_cast<uint16_t>(sheet_names_.size());
        sheet_names_.emplace_back(sheet);
        sheet_ids_.emplace(std::string(sheet), id);
    }
    const uintptr_t at = reinterpret_cast<uintptr_t>(sheet.data());
    sheet_slots_[SheetSlotOf(at)] = {at, sheet.size(), id};
    return id;
}

const char* UIHost::SheetName(uint16_t sheet) const {
    return sheet < sheet_names_.size() ? sheet_names_[sheet].c_str() : "";
}

// The first element in tree order (a parent before its children, earlier siblings first) carrying `id`.
// In tree order, with no recursion: down to the first child, else on to the next sibling of the nearest
// element below `top` that has one.
inline Element* UIHost::NextInTree(Element* e, const Element* top) {
    if (e->first_child_) return e->first_child_;
    while (e != top && !e->next_sibling_) e = e->parent_;
    return e == top ? nullptr : e->next_sibling_;
}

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
        if (e->id_ != 0) index_.Add(panel.tag, e->id_, e);
}

void UIHost::Link(Element* parent, Element* child) {
    child->parent_ = parent;
    child->prev_sibling_ = parent->last_child_;
    if (parent->last_child_)
        parent->last_child_->next_sibling_ = child;
    else
        parent->first_child_ = child;
    parent->last_child_ = child;
    if (!parent->indexed_) return;
    ++search_epoch_;
    Panel& panel = *parent->panel_;
    for (Element* e = child; e; e = NextInTree(e, child)) {
        e->indexed_ = true;
        if (panel.ids_indexed && e->id_ != 0) index_.Add(panel.tag, e->id_, e);
    }
}

Element* UIHost::SearchSlow(int tag, int id) {
    if (id == -1 || id == 0) {
        // The root, or the unset id 0, which nearly every element carries and which is not indexed: it is
        // looked for in the tree.
        Panel* panel = FindPanel(tag);
        if (!panel) return null_.get();
        if (id == -1) return panel->root;
        Element* e = FirstInTree(*panel, 0);
        return e ? e : null_.get();
    }
    bool held;
    if (Element* e = index_.Find(tag, id, &held)) return e;
    Panel* panel = FindPanel(tag);
    if (panel && !panel->ids_indexed) {
        IndexIds(*panel);
        if (Element* e = index_.Find(tag, id, &held)) return e;
    }
    if (!held || !panel) return null_.get();
    Element* e = FirstInTree(*panel, id);
    if (!e) return null_.get();
    index_.SetFirst(tag, id, e);
    return e;
}

// ---------------------------------------------------------------------------------------------------
// Factories

// The uncommon path of making an image, gauge or animation: a sheet not met lately, or a full chunk.
uint16_t UIHost::PrepareImage(std::string_view sheet) {
    if (next_element_ == chunk_end_) AddChunk();
    return InternSheet(sheet);
}

void UIHost::PrepareText() {
    if (next_element_ == chunk_end_) AddChunk();
    texts_.MakeRoom();
}

Element* UIHost::MakeNumberFont(int type, int number, float x, float y) {
    Element* e = NewElement(ElementKind::NumberFont, x, y);
    NumberData data;
    data.number = number;
    data.type = static_cast<uint8_t>(std::clamp(type, 0, 255));
    std::construct_at(&e->data_.number, data);
    return e;
}

Element* UIHost::MakeDoCheck(int id, float x, float y, Element* look1, Element* look2) {
    Element* e = NewElement(ElementKind::Check, x, y, id);
    std::construct_at(&e->data_.check);
    // The check adopts its looks as children, so they draw, and their contents are found, with it.
    Element* looks[2] = {look1, look2};
    for (int i = 0; i < 2; ++i) {
        if (!looks[i] || looks[i]->is_null() || looks[i]->parent_) continue;
        e->AppendUI(looks[i]);
        if (looks[i]->parent_ == e) e->Data<CheckData>()->look[i] = looks[i];
    }
    auto& check = *e->Data<CheckData>();
    if (check.look[0]) check.look[0]->visible_ = true;
    if (check.look[1]) check.look[1]->visible_ = false;
    return e;
}

Element* UIHost::MakeEventBox(float x, float y, float w, float h) {
    Element* e = NewElement(ElementKind::EventBox, x, y);
    std::construct_at(&e->data_.box, BoxData{std::isfinite(w) ? std::max(0.0f, w) : 0,
                                             std::isfinite(h) ? std::max(0.0f, h) : 0});
    return e;
}

Element* UIHost::MakeDoAction(int kind, float a, float b, float seconds, int fifth) {
    Element* e = NewElement(ElementKind::Action, 0, 0);
    ActionData data;
    data.kind = int16_t(std::clamp(kind, int(INT16_MIN), int(INT16_MAX)));
    data.a = std::isfinite(a) ? a : 0;
    data.b = std::isfinite(b) ? b : 0;
    data.seconds = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
    data.fifth = fifth;
    std::construct_at(&e->data_.action, data);
    return e;
}

Element* UIHost::MakeDoSlide(int direction, float x, float travel, int last_page) {
    Element* e = NewElement(ElementKind::Slide, x, 0);
    SlideData data;
    data.direction = direction == 1 ? 1 : 0;
    data.travel = std::isfinite(travel) ? travel : 0;
    data.last_page = std::max(0, last_page);
    data.spacing = data.last_page > 0 ? data.travel / float(data.last_page) : 0;
    data.paged = true;
    e->data_.slide = slides_.Make(data);
    return e;
}

Element* UIHost::MakeDoSlideEx(float x, float y, int direction, bool flag) {
    Element* e = NewElement(ElementKind::SlideEx, x, y);
    SlideData data;
    data.direction = direction == 1 ? 1 : 0;
    data.paged = flag;
    e->data_.slide = slides_.Make(data);
    return e;
}

Element* UIHost::MakeDoSlideChild(float width, float height) {
    Element* e = NewElement(ElementKind::SlideChild, 0, 0);
    std::construct_at(&e->data_.box, BoxData{std::isfinite(width) ? std::max(0.0f, width) : 0,
                                             std::isfinite(height) ? std::max(0.0f, height) : 0});
    return e;
}

Element* UIHost::MakeTabControl(int count) {
    Element* e = NewElement(ElementKind::TabControl, 0, 0);
    std::construct_at(&e->data_.tab, TabData{std::max(0, count), 0});
    return e;
}

Element* UIHost::MakeDoRotate(int flag, float radius, float step) {
    Element* e = NewElement(ElementKind::Rotate, 0, 0);
    RotateData data;
    data.flag = flag;
    data.radius = std::isfinite(radius) ? radius : 0;
    data.step = std::isfinite(step) ? step : 0;
    std::construct_at(&e->data_.rotate, data);
    return e;
}

Element* UIHost::MakeCamera(float x, float y) {
    Element* e = NewElement(ElementKind::Camera, x, y);
    std::construct_at(&e->data_.camera);
    return e;
}

// ---------------------------------------------------------------------------------------------------
// Options

// IE_TABCTRL_INIT_LOCATE: selects tab `index` of a tab control, showing each check's look for its state.
void UIHost::LocateTab(Element* e, int index) {
    auto* t = e->as<TabData>();
    if (!t) return;
    int i = 0;
    bool valid = false;
    for (Element* c = e->first_child_; c; c = c->next_sibling_)
        if (c->kind_ == ElementKind::Check) valid |= (i++ == index);
    if (!valid) return;
    t->selected = index;
    i = 0;
    for (Element* c = e->first_child_; c; c = c->next_sibling_) {
        if (c->kind_ != ElementKind::Check) continue;
        auto& check = *c->Data<CheckData>();
        check.on = (i++ == index);
        if (check.look[0]) check.look[0]->visible_ = !check.on;
        if (check.look[1]) check.look[1]->visible_ = check.on;
    }
}

// IE_SLIDE_UPDATE_SETTING: lays a scrolling list's cells one after another from the slide's position,
// rightwards or downwards, and keeps its page.
void UIHost::LayOutSlide(Element* e) {
    auto* s = e->as<SlideData>();
    if (!s || e->kind_ != ElementKind::SlideEx) return;
    float along = 0;
    for (Element* c = e->first_child_; c; c = c->next_sibling_) {
        if (c->kind_ != ElementKind::SlideChild) continue;
        const auto& box = *c->Data<BoxData>();
        float size = s->direction == 0 ? box.w : box.h;
        if (s->direction == 0)
            c->x_ = along, c->y_ = 0;
        else
            c->x_ = 0, c->y_ = -along;
        along += size;
    }
    s->content = along;
    SetSlidePage(e, s->page, false, false);
}

// Options that only set a field, and the ones a push applies (actions, tab and slide pages), are dispatched
// by the element itself; the root's options are handled here, in a function that saves no registers, the
// rest (slide set-up, animations) in a second function.
void UIHost::OnOption(Element* e, int option, std::span<const float> v) {
    switch (option) {
    case kOptEndRender:
        if (e->kind_ == ElementKind::Root && e->panel_) {
            int value = Val(v, 0) != 0 ? 1 : 0;
            e->end_render_ = static_cast<int8_t>(value);
            e->panel_->end_render = value;
            e->panel_->covers = value == 1 && e->panel_->stacked;
        }
        break;
    case kOptPopup:
        if (e->kind_ == ElementKind::Root && e->panel_ && !e->panel_->popup) {
            e->panel_->popup = true;
            stacked_popups_ += e->panel_->stacked;
        }
        break;
    case kOptModal:
        if (e->kind_ == ElementKind::Root && e->panel_) e->panel_->modal = true;
        break;
    default: OnOtherOption(e, option, v); break;
    }
}

void Element::HostStartAction() {
    if (!is_null()) host_->StartAction(this);
}
void Element::HostResetAction() {
    if (!is_null()) host_->ResetAction(this);
}
void Element::HostLocateTab(int index) {
    if (!is_null()) host_->LocateTab(this, index);
}
void Element::HostInitSlidePage(int page) {
    if (!is_null()) host_->InitSlidePage(this, page);
}

// IE_SLIDE_INIT_PAGE: a slide goes to the page at once; a slide gauge keeps it as its page.
void UIHost::InitSlidePage(Element* e, int page) {
    if (IsSlide(e))
        SetSlidePage(e, page, false, false);
    else if (auto* g = e->as<ImageData>())
        g->page = page;
}

void UIHost::OnOtherOption(Element* e, int option, std::span<const float> v) {
    switch (option) {
    case kOptSlideTouchRect:
        if (auto* s = e->as<SlideData>()) {
            if (v.size() >= 4) {
                s->rect_x = v[0], s->rect_y = v[1], s->rect_w = std::max(0.0f, v[2]),
                s->rect_h = std::max(0.0f, v[3]);
                s->has_rect = true;
            } else if (v.size() >= 2) {
                s->rect_x = 0, s->rect_y = 0, s->rect_w = std::max(0.0f, v[0]),
                s->rect_h = std::max(0.0f, v[1]);
                s->has_rect = true;
            }
        }
        break;
    case kOptSlideUpdate: LayOutSlide(e); break;
    case kOptStartAnimation: StartAnimation(e); break;
    case kOptEndAnimation:
        if (auto* a = e->as<ImageData>(); a && e->kind_ == ElementKind::Animation) {
            a->playing = false;
            SetRunning(e, false);
        }
        break;
    default: break; // options with no behaviour here are accepted and ignored
    }
}

// ---------------------------------------------------------------------------------------------------
// The clock: actions, animations, slides

void UIHost::ChangeRunning(Element* e, bool running) {
    e->running_ = running;
    if (e->panel_) e->panel_->running += running ? 1 : -1;
    if (running)
        running_.push_back(e);
    else
        running_.erase(std::find(running_.begin(), running_.end(), e));
}

void UIHost::StartAction(Element* e) {
    auto* a = e->as<ActionData>();
    if (!a || (a->seconds > 0 && e->panel_ && !e->panel_->stacked)) return; // a panel off the stack runs none
    a->time = 0;
    int tag = e->panel_ ? e->panel_->tag : 0;
    Queue(tag, {kActionStart, e->id_, 0});
    if (a->seconds <= 0) {
        a->state = ActionState::Ended;
        SetRunning(e, false);
        Queue(tag, {kActionEnd, e->id_, 0});
    } else {
        a->state = ActionState::Running;
        SetRunning(e, true);
    }
}

void UIHost::ResetAction(Element* e) {
    auto* a = e->as<ActionData>();
    if (!a) return;
    a->state = ActionState::Reset;
    a->time = 0;
    SetRunning(e, false);
}

void UIHost::StartAnimation(Element* e) {
    auto* a = e->as<ImageData>();
    if (!a || e->kind_ != ElementKind::Animation) return;
    a->playing = true;
    a->played = true;
    a->time = 0;
    SetRunning(e, true);
}

void UIHost::AdvanceAction(Element* e, float dt) {
    auto& a = *e->Data<ActionData>();
    a.time += dt;
    if (a.time >= a.seconds) {
        a.time = a.seconds;
        a.state = ActionState::Ended;
        SetRunning(e, false);
        Queue(e->panel_ ? e->panel_->tag : 0, {kActionEnd, e->id_, 0});
    }
}

void UIHost::AdvanceAnimation(Element* e, float dt) {
    auto& a = *e->Data<ImageData>();
    const SheetInfo* sheet = sheets_.Find(SheetName(a.sheet));
    float duration = sheet && sheet->fps > 0 ? sheet->frames / sheet->fps : 1.0f;
    a.time += dt;
    if (a.time >= duration) {
        a.time = duration;
        a.playing = false;
        SetRunning(e, false);
        Queue(e->panel_ ? e->panel_->tag : 0, {kEndAnimation, e->id_, 0});
    }
}

void UIHost::SetSlidePage(Element* slide, int page, bool animate, bool report) {
    auto& s = *slide->Data<SlideData>();
    if (!s.paged && slide->kind_ == ElementKind::SlideEx) {
        float cell = SlideSpacing(slide);
        s.offset = s.target = std::clamp(page * cell, 0.0f, SlideMaxOffset(slide));
        s.velocity = 0;
        s.page = std::max(0, page);
        return;
    }
    page = std::clamp(page, 0, SlideLastPage(slide));
    bool changed = page != s.page;
    s.page = page;
    s.target = page * SlideSpacing(slide);
    s.velocity = 0;
    // A page change is reported when the slide has settled on the new page.
    s.report = report && changed;
    if (animate && std::fabs(s.target - s.offset) > 0.5f) {
        s.moving = true;
        SetRunning(slide, true);
        return;
    }
    s.offset = s.target;
    s.moving = false;
    SetRunning(slide, false);
    if (s.report) {
        s.report = false;
        Queue(slide->panel_ ? slide->panel_->tag : 0, {kSlideMovePage, slide->id_, page});
    }
}

void UIHost::AdvanceSlide(Element* slide, float dt) {
    auto& s = *slide->Data<SlideData>();
    if (s.paged || slide->kind_ == ElementKind::Slide) {
        // An ease towards the page: most of the way in a quarter of a second.
        float k = 1 - std::exp(-12 * dt);
        s.offset += (s.target - s.offset) * k;
        if (std::fabs(s.target - s.offset) < 0.5f) {
            s.offset = s.target;
            s.moving = false;
            SetRunning(slide, false);
            if (s.report) {
                s.report = false;
                Queue(slide->panel_ ? slide->panel_->tag : 0, {kSlideMovePage, slide->id_, s.page});
            }
        }
        return;
    }
    // Inertia of a free list.
    s.offset += s.velocity * dt;
    s.velocity *= std::exp(-4 * dt);
    float max = SlideMaxOffset(slide);
    if (s.offset < 0 || s.offset > max) {
        s.offset = std::clamp(s.offset, 0.0f, max);
        s.velocity = 0;
    }
    if (std::fabs(s.velocity) < 5) {
        s.velocity = 0;
        s.moving = false;
        SetRunning(slide, false);
    }
}

void UIHost::StopRunning(Panel& panel) {
    if (panel.running == 0) return;
    for (size_t i = running_.size(); i-- > 0;) {
        if (i >= running_.size()) continue;
        Element* e = running_[i];
        if (e->panel_ != &panel) continue;
        if (auto* a = e->as<ActionData>()) {
            // Its effect comes off, with no end reported: pushed again without init, the panel shows at
            // its natural size and place rather than half closed.
            a->time = 0;
            a->state = ActionState::Reset;
        } else if (auto* s = e->as<SlideData>()) {
            s->offset = std::clamp(s->target, 0.0f, std::max(s->target, 0.0f));
            s->velocity = 0;
            s->moving = false;
        } else if (auto* an = e->as<ImageData>()) {
            an->playing = false;
        }
        SetRunning(e, false);
    }
}

void UIHost::Tick(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    ++hold_;
    clock_ += seconds;
    // What is advanced may finish and leave the list; walk a snapshot of it.
    tick_scratch_.assign(running_.begin(), running_.end());
    for (Element* e : tick_scratch_) {
        if (!e->running_) continue;
        switch (e->kind_) {
        case ElementKind::Action: AdvanceAction(e, seconds); break;
        case ElementKind::Animation: AdvanceAnimation(e, seconds); break;
        case ElementKind::Slide:
        case ElementKind::SlideEx: AdvanceSlide(e, seconds); break;
        default: SetRunning(e, false); break;
        }
    }
    --hold_;
    DrainWhenIdle();
    if (game_) game_->OnTick(seconds);
}

bool UIHost::Busy() const {
    return !running_.empty();
}

} // namespace reef
