// Elements of a panel's tree.
//
// Ownership: every element lives in the storage of the panel that was running when the element was made
// (or in the host's own storage when no panel was), for as long as that panel exists. Everything else,
// panels, the game and the host's own walks, holds plain non-owning pointers. Elements are never removed
// from a tree once appended, so a pointer obtained from a factory or from SearchUI stays valid for the
// panel's life.
//
// Panels never test results: a search that finds nothing answers the host's inert element, on which every
// operation does nothing. So `host.SearchUI(tag, 5000)->SetCustomEvent(IE_ACTION_START)` is always safe.
#pragma once

#include "host/host_codes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

namespace reef {

class UIHost;
struct Panel;

enum class ElementKind : uint8_t {
    Null, // the inert element answered when nothing is found
    Root,
    Tag,
    Image,
    Text,
    NumberFont,
    Click,
    Check,
    EventBox,
    BackFrame,
    Action,
    Animation,
    ImageGage,
    ImageSlideGage,
    UserRender,
    Slide,
    SlideEx,
    SlideChild,
    TabControl,
    Rotate,
    RotateChild,
    Camera,
};

const char* KindName(ElementKind kind);

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// An image or an animation: a frame of a sheet of the catalogue.
struct ImageData {
    uint16_t sheet = 0; // index into the host's sheet names
    int frame = 0;
    int gauge = 100;      // gauges: fill from 0 to 100
    bool playing = false; // animations: drawn only once started
    bool played = false;  // animations: have been started at least once
    float time = 0;       // animations: seconds into the current play
    int page = 0;         // slide gauges: the page IE_SLIDE_INIT_PAGE last set
};

struct TextData {
    std::string text;
    float size = 20;
    Rgba color{255, 255, 255, 255};
    Rgba back{0, 0, 0, 0};      // outline colour
    float stroke = 0;           // outline width
    uint8_t weight = 0;         // FONT_*
    uint8_t pos_h = 1;          // ALIGN_HORIZONTAL_*: which point of the box lies on the position
    uint8_t pos_v = 0;          // ALIGN_VERTICAL_*
    uint8_t align = 0;          // ALIGN_HORIZONTAL_* of the lines inside the box
    float box_w = 0, box_h = 0; // render box; 0: sized to the text
    uint32_t layout_serial = 0; // bumped by IE_TEXT_REFLASH so a renderer re-lays the text
};

struct NumberData {
    int number = 0;
    uint8_t align = 2; // 0 right, 1 left, 2 centre
    uint8_t type = 0;
    int scale = 100; // percent
};

enum class ActionState : uint8_t { Reset, Running, Ended };

// 24 bytes, no more than any other kind's data, so that an element stays at 104.
struct ActionData {
    float a = 0, b = 0, seconds = 0;
    int fifth = 0;
    float time = 0;
    int16_t kind = 0; // AC_*; a kind beyond int16_t (none is known) is held at its ends
    ActionState state = ActionState::Reset;
};

// A paged slide (MakeDoSlide) and a scrolling list (MakeDoSlideEx) share their motion state.
struct SlideData {
    int direction = 0; // SLIDE_*
    float travel = 0;
    int last_page = 0;
    float spacing = 0; // a paged slide's distance between pages, travel / last page, fixed when it is made
    bool paged = true; // MakeDoSlide, or MakeDoSlideEx with its flag true: settles on pages
    float rect_x = 0, rect_y = 0, rect_w = 0, rect_h = 0; // view area, relative to the slide's position
    bool has_rect = false;
    float offset = 0;   // current scroll along the direction, in points; page p shows at p * spacing
    float target = 0;   // where a settle or fling is heading
    float velocity = 0; // inertia of a scrolling list, points per second
    float content = 0;  // scrolling lists: extent of the cells, laid out by IE_SLIDE_UPDATE_SETTING
    bool moving = false;
    bool dragging = false;
    bool report = false; // UE_SLIDE_MOVE_PAGE is due when the settle arrives
    int page = 0;
};

struct CheckData {
    class Element* look[2] = {nullptr, nullptr};
    bool on = false;
};

struct TabData {
    int count = 0;
    int selected = 0;
};

struct RotateData {
    int flag = 0;
    float radius = 200;
    float step = 35;            // degrees between slots
    float base = 90, range = 0; // IE_ROTATE_ANGLEINFO
    float angle = 0;            // current turn, degrees
};

struct CameraData {
    float world_x = 0, world_y = 0;
    bool ignore_scale = false;
};

struct BoxData {
    float w = 0, h = 0; // event boxes and slide children
};

// Which kinds carry each kind of data.
constexpr uint32_t KindBit(ElementKind kind) {
    return uint32_t(1) << unsigned(kind);
}
template <class T> inline constexpr uint32_t kKindsWith = 0;
template <>
inline constexpr uint32_t kKindsWith<ImageData> = KindBit(ElementKind::Image) |
                                                  KindBit(ElementKind::Animation) |
                                                  KindBit(ElementKind::ImageGage) |
                                                  KindBit(ElementKind::ImageSlideGage);
template <> inline constexpr uint32_t kKindsWith<TextData> = KindBit(ElementKind::Text);
template <> inline constexpr uint32_t kKindsWith<NumberData> = KindBit(ElementKind::NumberFont);
template <> inline constexpr uint32_t kKindsWith<ActionData> = KindBit(ElementKind::Action);
template <>
inline constexpr uint32_t kKindsWith<SlideData> = KindBit(ElementKind::Slide) | KindBit(ElementKind::SlideEx);
template <> inline constexpr uint32_t kKindsWith<CheckData> = KindBit(ElementKind::Check);
template <> inline constexpr uint32_t kKindsWith<TabData> = KindBit(ElementKind::TabControl);
template <> inline constexpr uint32_t kKindsWith<RotateData> = KindBit(ElementKind::Rotate);
template <> inline constexpr uint32_t kKindsWith<CameraData> = KindBit(ElementKind::Camera);
template <>
inline constexpr uint32_t kKindsWith<BoxData> = KindBit(ElementKind::EventBox) |
                                                KindBit(ElementKind::SlideChild);

class Element {
  public:
    Element() = default; // the inert element; the host makes all others

    // --- Operations the panels use ------------------------------------------------------------
    /// Appends `child` as the last child and returns it. The append is refused, and nothing changes (the
    /// child is still returned), when
    ///   - the child is null or the inert element, or this is the inert element;
    ///   - the child is a panel's root;
    ///   - the child already has a parent (elements never move);
    ///   - the child belongs to another panel (each element lives in its own panel's storage);
    ///   - the child is this element or one of its ancestors (a cycle).
    /// Otherwise the child is linked; once this element is reachable from its panel's root, the child's
    /// subtree is too, and SearchUI finds its ids.
    Element* AppendUI(Element* child);
    void SetEventID(int id);
    void SetVisible(bool visible) {
        if (!is_null()) visible_ = visible;
    }
    /// Applies an option code (IE_*) with its values. Unknown codes and missing values are harmless.
    /// An option that only sets a field, named by a constant (as panels name them), is applied right
    /// here; the others go through ApplyOption.
    template <class... V> [[gnu::always_inline]] void SetCustomEvent(int option, V... values) {
        const float list[] = {static_cast<float>(values)..., 0.0f};
        const std::span<const float> v(list, sizeof...(V));
        if (__builtin_constant_p(option) && (SetField(option, v) || RunHostOption(option, v))) return;
        ApplyOption(option, v);
    }
    void ApplyOption(int option, std::span<const float> values);

    // --- Operations the game uses to fill elements -----------------------------------------------
    void SetText(std::string text);
    void SetNumber(int number);
    void SetGauge(int percent);
    /// Cameras: the world position their subtree is placed at.
    void SetWorldPosition(float x, float y);

    // --- Reading ---------------------------------------------------------------------------------
    ElementKind kind() const { return kind_; }
    bool is_null() const { return kind_ == ElementKind::Null; }
    int id() const { return id_; }
    bool visible() const { return visible_; }
    float x() const { return x_; }
    float y() const { return y_; }
    bool bump() const { return bump_; }
    Element* parent() const { return parent_; }
    Element* first_child() const { return first_child_; }
    Element* next_sibling() const { return next_sibling_; }
    Panel* panel() const { return panel_; }
    UIHost* host() const { return host_; }
    /// The data of this element's kind (the last options applied to it, by code), or nullptr when its
    /// kind carries no T.
    template <class T> T* as() { return (kKindsWith<T> >> unsigned(kind_)) & 1 ? Data<T>() : nullptr; }
    template <class T> const T* as() const { return const_cast<Element*>(this)->as<T>(); }

    const char* sheet_name() const;   // images, gauges, animations
    ActionState action_state() const; // Reset for anything but an action
    bool check_on() const;            // checks
    int end_render() const { return end_render_; }

  private:
    friend class UIHost;
    /// Applies `option` when it only sets a field of this element (doing nothing on the inert element or
    /// an element of another kind) and answers true; answers false for every other option.
    [[gnu::always_inline]] bool SetField(int option, std::span<const float> v);
    /// Hands `option` straight to the host's handler when it is one that pushes apply (actions, tab and
    /// slide pages) and answers true; answers false for every other option.
    [[gnu::always_inline]] bool RunHostOption(int option, std::span<const float> v);
    // The host's handlers of those options, for this element; nothing on the inert element.
    void HostStartAction();
    void HostResetAction();
    void HostLocateTab(int index);
    void HostInitSlidePage(int page);

    friend struct Panel;

    Element(ElementKind kind, int id, float x, float y, Panel* panel, UIHost* host)
        : kind_(kind), id_(id), x_(x), y_(y), panel_(panel), host_(host) {}
    // The data of the element's kind, which must carry a T.
    template <class T> T* Data() {
        if constexpr (std::is_same_v<T, ImageData>) return &data_.image;
        if constexpr (std::is_same_v<T, NumberData>) return &data_.number;
        if constexpr (std::is_same_v<T, CheckData>) return &data_.check;
        if constexpr (std::is_same_v<T, TabData>) return &data_.tab;
        if constexpr (std::is_same_v<T, RotateData>) return &data_.rotate;
        if constexpr (std::is_same_v<T, CameraData>) return &data_.camera;
        if constexpr (std::is_same_v<T, BoxData>) return &data_.box;
        if constexpr (std::is_same_v<T, TextData>) return data_.text;
        if constexpr (std::is_same_v<T, SlideData>) return data_.slide;
        if constexpr (std::is_same_v<T, ActionData>) return &data_.action;
    }
    template <class T> const T* Data() const { return const_cast<Element*>(this)->Data<T>(); }

    ElementKind kind_ = ElementKind::Null;
    bool visible_ = true;
    bool bump_ = true;
    bool indexed_ = false; // reachable from its panel's root (and in the id index once the panel's ids are)
    bool running_ = false; // in the host's list of what runs on the clock
    int8_t end_render_ = 0;
    int id_ = 0;
    float x_ = 0, y_ = 0;
    Element* parent_ = nullptr;
    Element* first_child_ = nullptr;
    Element* last_child_ = nullptr;
    Element* next_sibling_ = nullptr;
    Element* prev_sibling_ = nullptr;
    Panel* panel_ = nullptr;
    UIHost* host_ = nullptr;
    // The data of the element's kind. Small data lies here; texts and slides, which few elements are, keep
    // theirs in the host's stores beside the elements, and the element holds where. Which member is in use
    // follows from kind_; a kind with no data uses none.
    union KindData {
        KindData() {}
        ImageData image;
        NumberData number;
        CheckData check;
        TabData tab;
        RotateData rotate;
        CameraData camera;
        BoxData box;
        ActionData action;
        TextData* text;
        SlideData* slide;
    } data_;
};

namespace option_values {

inline float Val(std::span<const float> v, size_t i, float fallback = 0) {
    return i < v.size() ? v[i] : fallback;
}

// A whole-number option value; values beyond int (which the game may pass) are held at its ends.
inline int IntVal(std::span<const float> v, size_t i) {
    const float f = Val(v, i);
    if (!(f > -2147483648.0f)) return f < 0 ? INT_MIN : 0; // also NaN
    return f >= 2147483648.0f ? INT_MAX : static_cast<int>(f);
}

inline uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

} // namespace option_values

inline bool Element::SetField(int option, std::span<const float> v) {
    using namespace option_values;
    Element* e = this;
    switch (option) {
    case kOptSetBump:
        if (!is_null()) e->bump_ = Val(v, 0) != 0;
        return true;
    case kOptFontSize:
        if (auto* t = e->as<TextData>(); t && Val(v, 0) > 0) t->size = std::min(Val(v, 0), 500.0f);
        return true;
    case kOptFontColor:
        if (auto* t = e->as<TextData>())
            t->color = {Byte(Val(v, 0)), Byte(Val(v, 1)), Byte(Val(v, 2)), Byte(Val(v, 3, 255))};
        return true;
    case kOptFontBackColor:
        if (auto* t = e->as<TextData>())
            t->back = {Byte(Val(v, 0)), Byte(Val(v, 1)), Byte(Val(v, 2)), Byte(Val(v, 3, 255))};
        return true;
    case kOptFontName:
        if (auto* t = e->as<TextData>()) t->weight = static_cast<uint8_t>(std::clamp(Val(v, 0), 0.0f, 2.0f));
        return true;
    case kOptTextPosAlign:
        if (auto* t = e->as<TextData>()) {
            t->pos_h = static_cast<uint8_t>(std::clamp(Val(v, 0, 1), 0.0f, 2.0f));
            t->pos_v = static_cast<uint8_t>(std::clamp(Val(v, 1, 0), 0.0f, 2.0f));
        }
        return true;
    case kOptTextAlign:
        if (auto* t = e->as<TextData>()) t->align = static_cast<uint8_t>(std::clamp(Val(v, 0), 0.0f, 2.0f));
        return true;
    case kOptStrokeWidth:
        if (auto* t = e->as<TextData>()) t->stroke = std::clamp(Val(v, 0), 0.0f, 50.0f);
        return true;
    case kOptRenderSize:
        if (auto* t = e->as<TextData>()) {
            t->box_w = std::clamp(Val(v, 0), 0.0f, 10000.0f);
            t->box_h = std::clamp(Val(v, 1), 0.0f, 10000.0f);
        }
        return true;
    case kOptTextRefresh:
        if (auto* t = e->as<TextData>()) ++t->layout_serial;
        return true;
    case kOptNumber:
        if (auto* n = e->as<NumberData>(); n && !v.empty()) n->number = IntVal(v, 0);
        return true;
    case kOptNumberAlign:
        if (auto* n = e->as<NumberData>())
            n->align = static_cast<uint8_t>(std::clamp(Val(v, 0, 2), 0.0f, 2.0f));
        return true;
    case kOptNumberScale:
        if (auto* n = e->as<NumberData>())
            n->scale = static_cast<int>(std::clamp(Val(v, 0, 100), 1.0f, 1000.0f));
        return true;
    case kOptNumberType:
        if (auto* n = e->as<NumberData>())
            n->type = static_cast<uint8_t>(std::clamp(Val(v, 0), 0.0f, 255.0f));
        return true;
    case kOptRotateAngleInfo:
        if (auto* r = e->as<RotateData>()) {
            r->base = Val(v, 0, 90);
            r->range = std::max(0.0f, Val(v, 1));
        }
        return true;
    case kOptRotateInit:
        if (auto* r = e->as<RotateData>()) r->angle = 0;
        return true;
    case kOptCameraIgnoreScale:
        if (auto* c = e->as<CameraData>()) c->ignore_scale = true;
        return true;
    default: return false;
    }
}

inline bool Element::RunHostOption(int option, std::span<const float> v) {
    switch (option) {
    case kOptActionStart: HostStartAction(); return true;
    case kOptActionInit: HostResetAction(); return true;
    case kOptTabInitLocate: HostLocateTab(option_values::IntVal(v, 0)); return true;
    case kOptSlideInitPage: HostInitSlidePage(option_values::IntVal(v, 0)); return true;
    default: return false;
    }
}

} // namespace reef
