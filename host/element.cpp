/*
 * Names element kinds, links elements into a panel's tree, and sets or reads the data that a kind
 * carries. A setter reaches that data through as<T>() and does nothing when the element's kind
 * carries another type, so callers need not check the kind. Changes that touch the id index or the
 * sibling links are passed to the host.
 */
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
    // Reached only by a value outside the enumerators, since the switch names each of them.
    return "?";
}

Element* Element::AppendUI(Element* child) {
    if (!child || child->is_null() || is_null()) return child;
    if (child->kind_ == ElementKind::Root) return child;
    if (child->parent_) return child;
    if (child->panel_ != panel_) return child;
    // A cycle: the child is this element, or an ancestor of it (which has children of its own).
    if (child == this) return child;
    // An ancestor of this element has at least one child, so a childless child cannot close a
    // cycle and the walk up the parents is skipped.
    if (child->first_child_)
        for (const Element* up = parent_; up; up = up->parent_)
            if (up == child) return child;
    host_->Link(this, child);
    return child;
}

void Element::SetEventID(int id) {
    // The comparison relies on Null and Root being the first two enumerators.
    if (kind_ <= ElementKind::Root || id == id_) return; // neither the inert element nor a root
    const int old = id_;
    id_ = id;
    // id_ already holds the new id here, so the old one is handed over for the index to drop.
    if (indexed_) host_->Reindex(this, old); // else indexed when its subtree is appended under the root
}

void Element::SetText(std::string text) {
    if (auto* t = as<TextData>()) t->text = std::move(text);
}

void Element::SetNumber(int number) {
    if (auto* n = as<NumberData>()) n->number = number;
}

void Element::SetGauge(int percent) {
    // Out-of-range values are pulled to the nearest end: 130 fills to 100 and -5 to 0.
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
