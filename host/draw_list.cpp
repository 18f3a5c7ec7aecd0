#include "host/draw_list.h"

#include "host/ui_host.h"

#include <algorithm>
#include <array>

namespace reef {

namespace {

// A pressed button with its bump on draws a little smaller, about its own position.
constexpr float kPressScale = 0.94f;

bool DrawsSomething(const Element& e) {
    switch (e.kind()) {
    case ElementKind::Image:
    case ElementKind::ImageGage:
    case ElementKind::ImageSlideGage:
    case ElementKind::NumberFont:
    case ElementKind::UserRender: return true;
    case ElementKind::Text: {
        const auto* text = e.as<TextData>();
        return text && !text->text.empty();
    }
    case ElementKind::Animation: {
        // An animation draws nothing until it is first played; once played it holds its last frame.
        const auto* image = e.as<ImageData>();
        return image && (image->playing || image->played);
    }
    default: return false;
    }
}

// One walk down a panel's tree. Frames and clips are carried down incrementally, so each element costs
// the same whatever its depth, and nothing is looked up by name: the walk allocates nothing. What lies
// outside its clip (a slide's pages out of view, a bar slid off the screen) is left to the rasteriser,
// which measures every piece anyway.
struct Walker {
    const UIHost& host;
    DrawList& out;
    const Element* pressed;
    Vec2 press_anchor;

    void Walk(const Element* e, int tag, const Xform& parent_frame, const Rect& clip, bool in_press) {
        if (!e->visible()) return;
        Xform frame = host.FrameOf(e, parent_frame);
        if (e == pressed) {
            in_press = true;
            press_anchor = {frame.x, frame.y};
        }
        if (DrawsSomething(*e)) Add(e, tag, frame, clip, in_press);
        if (!e->first_child()) return;
        Rect inner = clip;
        if (const auto* slide = e->as<SlideData>(); slide && slide->has_rect) {
            inner = clip.intersected(host.SlideView(e, parent_frame));
            if (inner.empty()) return;
        }
        Xform children = host.ChildrenFrame(e, frame);
        for (const Element* c = e->first_child(); c; c = c->next_sibling())
            Walk(c, tag, children, inner, in_press);
    }

    void Add(const Element* e, int tag, Xform xf, const Rect& clip, bool in_press) {
        if (in_press) {
            xf.x = press_anchor.x + kPressScale * (xf.x - press_anchor.x);
            xf.y = press_anchor.y + kPressScale * (xf.y - press_anchor.y);
            xf.s *= kPressScale;
        }
        if (!(xf.s > UIHost::kMinScale)) return;
        out.items.push_back(DrawItem{e, tag, xf, clip});
    }
};

// Whether a press on `e` shows the bump: buttons with their bump on, and checks whose shown look has it on.
bool Bumps(const Element* e) {
    if (!e || !e->bump()) return false;
    if (e->kind() == ElementKind::Click) return true;
    if (e->kind() != ElementKind::Check) return false;
    for (const Element* c = e->first_child(); c; c = c->next_sibling())
        if (c->visible() && c->kind() == ElementKind::Click && !c->bump()) return false;
    return true;
}

// Which images show a frame of the catalogue's background role: what a panel lies on. A list finds each
// sheet in the catalogue once, however many of its images it holds.
class Backgrounds {
  public:
    explicit Backgrounds(const UIHost& host) : host_(host) {}

    bool Shows(const Element& e) {
        if (e.kind() != ElementKind::Image) return false;
        const auto* data = e.as<ImageData>();
        const SheetInfo* sheet = data ? Sheet(data->sheet) : nullptr;
        if (!sheet || sheet->fps > 0) return false;
        auto it = sheet->frame.find(data->frame);
        return it != sheet->frame.end() && it->second.role == Role::Background;
    }

    // A panel's backgrounds are drawn before the rest of its items, in the order it built them: a panel
    // that builds its background after content (the shop's main background, after the pager) keeps that
    // content over it, and hides the panels beneath where its background lies. In place: nothing is
    // allocated.
    void First(std::vector<DrawItem>& items, size_t begin) {
        auto front = items.begin() + long(begin);
        for (auto it = front; it != items.end(); ++it)
            if (Shows(*it->element)) std::rotate(front++, it, it + 1);
    }

  private:
    const SheetInfo* Sheet(uint16_t index) {
        Slot& slot = slots_[index % slots_.size()];
        if (!slot.known || slot.index != index)
            slot = {index, true, host_.Sheets().Find(host_.SheetName(index))};
        return slot.info;
    }

    struct Slot {
        uint16_t index = 0;
        bool known = false;
        const SheetInfo* info = nullptr;
    };
    const UIHost& host_;
    std::array<Slot, 16> slots_{};
};

} // namespace

void BuildDrawList(const UIHost& host, DrawList& out) {
    out.clear();
    out.world = host.WorldDrawn();
    const Element* pressed = host.Pressed();
    if (!Bumps(pressed)) pressed = nullptr;
    Walker walker{host, out, pressed, {}};
    Backgrounds backgrounds(host);
    const Rect screen = Rect::Centered(0, 0, host.GetScreenWidth(), host.GetScreenHeight());

    const std::vector<int>& stack = host.Stack();
    int start = host.DrawStart();
    if (start < 0) start = 0;
    for (size_t i = static_cast<size_t>(start); i < stack.size(); ++i) {
        const Panel* panel = host.FindPanel(stack[i]);
        if (!panel || !panel->root) continue;
        const size_t begin = out.items.size();
        if (panel->popup && (begin > 0 || out.world)) out.scrims.push_back(Scrim{begin, panel->tag});
        walker.Walk(panel->root, panel->tag, Xform{}, screen, false);
        backgrounds.First(out.items, begin);
    }
}

} // namespace reef
