// Elements of a panel's tree.
//
// Ownership: every element lives in the host's one store of elements (host/host_storage.h) until the host
// ends. It belongs to the panel whose routine was running when it was made (to none when no routine was):
// that panel is the only one whose tree it may join. Everything else, panels, the game and the host's own
// walks, holds plain non-owning pointers. Elements are never removed from a tree once appended, so a
// pointer obtained from a factory or from SearchUI stays valid for the host's life.
//
// Panels never test results: a search that finds nothing answers the host's inert element, on which every
// operation does nothing. So `host.SearchUI(tag, 5000)->SetCustomEvent(IE_ACTION_START)` is always safe.
#pragma once

#include "host/host_codes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>

namespace reef {

class UIHost;
template <class T, size_t kChunk> class SideStore;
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

struct ActionData {
    int kind = 0; // AC_*
    float a = 0, b = 0, seconds = 0;
    int fifth = 0;
    float time = 0;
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

// The data of an element's kind: one alternative for each kind of data, none for the kinds that carry none
// (tags, clicks, back frames, user-render areas, ring slots, roots and the inert element). The factories
// choose the alternative with the kind; everything else reads it through Element::as<T>(), which answers
// nullptr for any other, so data can never be read as another kind's.
//   ImageData   images, animations, gauges, slide gauges      TextData    texts
//   NumberData  number fonts                                  CheckData   checks
//   TabData     tab controls                                  RotateData  rings
//   CameraData  cameras                                       BoxData     event boxes, slide children
//   ActionData  actions                                       SlideData   paged slides, scrolling lists
using KindData = std::variant<std::monostate, ImageData, TextData, NumberData, CheckData, TabData, RotateData,
                              CameraData, BoxData, ActionData, SlideData>;

class Element {
  public:
    Element() = default; // the inert element; the host makes all others

    // --- Operations the panels use ------------------------------------------------------------
    /// Appends `child` as the last child and returns it. The append is refused, and nothing changes (the
    /// child is still returned), when
    ///   - the child is null or the inert element, or this is the inert element;
    ///   - the child is a panel's root;
    ///   - the child already has a parent (elements never move);
    ///   - the child belongs to another panel (an element joins only the tree of the panel that made it);
    ///   - the child is this element or one of its ancestors (a cycle).
    /// Otherwise the child is linked; once this element is reachable from its panel's root, the child's
    /// subtree is too, and SearchUI finds its ids.
    Element* AppendUI(Element* child);
    void SetEventID(int id);
    void SetVisible(bool visible) {
        if (!is_null()) visible_ = visible;
    }
    /// Applies an option code (IE_*) with its values, as host/ui_host_options.cpp says for this element's
    /// kind. Unknown codes, other kinds and missing values are harmless.
    template <class... V> void SetCustomEvent(int option, V... values) {
        const float list[] = {static_cast<float>(values)..., 0.0f};
        ApplyOption(option, std::span<const float>(list, sizeof...(V)));
    }
    void ApplyOption(int option, std::span<const float> values); // the table: host/ui_host_options.cpp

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
    template <class T> T* as() { return std::get_if<T>(&data_); }
    template <class T> const T* as() const { return std::get_if<T>(&data_); }

    const char* sheet_name() const;   // images, gauges, animations
    ActionState action_state() const; // Reset for anything but an action
    bool check_on() const;            // checks
    int end_render() const { return end_render_; }

  private:
    friend class UIHost;
    template <class T, size_t kChunk> friend class SideStore; // where the host makes elements

    Element(ElementKind kind, int id, float x, float y, Panel* panel, UIHost* host)
        : kind_(kind), id_(id), x_(x), y_(y), panel_(panel), host_(host) {}
    // The data of the element's kind, which must carry a T (std::bad_variant_access otherwise).
    template <class T> T* Data() { return &std::get<T>(data_); }
    template <class T> const T* Data() const { return &std::get<T>(data_); }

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
    KindData data_;
};

} // namespace reef
