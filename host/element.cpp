#include "host/element.h"

#include "host/ui_host.h"

#include <algorithm>

namespace reef {

const char* KindName(ElementKind kind) {
    switch (kind) {
    case ElementKind::Null: return "null";
    case ElementKind::Root: return "root";
    case ElementKind::Tag: return "tag";
    case ElementKind::Image: return "image";
    case ElementKind::Text: return "text";
    case ElementKind::NumberFont: return "number";
    case ElementKind::Click: return "click";
    case ElementKind::Check: return "check";
    case ElementKind::EventBox: return "eventbox";
    case ElementKind::BackFrame: return "backframe";
    case ElementKind::Action: return "action";
    case ElementKind::Animation: return "animation";
    case ElementKind::ImageGage: return "gauge";
    case ElementKind::ImageSlideGage: return "slidegauge";
    case ElementKind::UserRender: return "userrender";
    case ElementKind::Slide: return "slide";
    case ElementKind::SlideEx: return "slidex";
    case ElementKind::SlideChild: return "slidechild";
    case ElementKind::TabControl: return "tabcontrol";
    case ElementKind::Rotate: return "rotate";
    case ElementKind::RotateChild: return "rotatechild";
    case ElementKind::Camera: return "camera";
    }
    return "?";
}

Element* Element::AppendUI(Element* child) {
    if (is_null() || !child || child->is_null() || child->parent_ || child == this ||
        child->panel_ != panel_ || child->kind_ == ElementKind::Root)
        return child;
    // Appending an ancestor would make a cycle. An element reachable from its panel's root has only
    // ancestors with parents up to that root, so a child without a parent cannot be one of them.
    if (!indexed_)
        for (const Element* up = this; up; up = up->parent_)
            if (up == child) return child;
    child->parent_ = this;
    child->prev_sibling_ = last_child_;
    if (last_child_)
        last_child_->next_sibling_ = child;
    else
        first_child_ = child;
    last_child_ = child;
    if (indexed_) {
        // Now reachable from the root. The common case, a leaf without an id, has nothing to index.
        if (!child->first_child_ && child->id_ == 0)
            child->indexed_ = true;
        else
            host_->OnAppend(this, child);
    }
    return child;
}

void Element::SetEventID(int id) {
    if (is_null() || kind_ == ElementKind::Root || id == id_) return;
    int old = id_;
    id_ = id;
    host_->OnSetId(this, old);
}

void Element::ApplyOption(int option, std::span<const float> values) {
    if (!is_null() && !SetField(option, values)) host_->OnOption(this, option, values);
}

void Element::SetText(std::string text) {
    if (auto* t = as<TextData>()) t->text = std::move(text);
}

void Element::SetNumber(int number) {
    if (auto* n = as<NumberData>()) n->number = number;
}

void Element::SetGauge(int percent) {
    if (auto* g = as<ImageData>()) g->gauge = std::clamp(percent, 0, 100);
}

void Element::SetWorldPosition(float x, float y) {
    if (auto* c = as<CameraData>()) {
        c->world_x = x;
        c->world_y = y;
    }
}

const char* Element::sheet_name() const {
    const auto* image = as<ImageData>();
    return image && host_ ? host_->SheetName(image->sheet) : "";
}

ActionState Element::action_state() const {
    const auto* action = as<ActionData>();
    return action ? action->state : ActionState::Reset;
}

bool Element::check_on() const {
    const auto* check = as<CheckData>();
    return check && check->on;
}

} // namespace reef
