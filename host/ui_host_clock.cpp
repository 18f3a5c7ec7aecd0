// The host's clock: what runs on it (actions, animations, slides), advanced by Tick, and the events their
// ends and pages raise.
#include "host/easing.h"
#include "host/host_codes.h"
#include "host/host_storage.h"
#include "host/slide_measure.h"
#include "host/ui_host.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace reef {

void UIHost::SetRunning(Element* e, bool running) {
    if (e->running_ == running) return;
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
    if (std::fabs(s.velocity) < kRestSpeed) {
        s.velocity = 0;
        s.moving = false;
        SetRunning(slide, false);
        ReportLeadingCell(slide);
    }
}

// A scrolling list come to rest after a drag: the cell nearest its leading edge is its page (the page that
// IE_SLIDE_INIT_PAGE would scroll to), reported when it is another than before. The list does not snap.
void UIHost::ReportLeadingCell(Element* slide) {
    auto& s = *slide->Data<SlideData>();
    const float cell = SlideSpacing(slide);
    const int page =
        cell > 0 ? std::clamp(static_cast<int>(std::lround(s.offset / cell)), 0, SlideLastPage(slide)) : 0;
    if (page == s.page) return;
    s.page = page;
    Queue(slide->panel_ ? slide->panel_->tag : 0, {kSlideMovePage, slide->id_, page});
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
