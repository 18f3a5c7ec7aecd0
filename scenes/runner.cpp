#include "scenes/runner.h"

#include <cassert>
#include <new>
#include <utility>

namespace reef::scenes {

namespace {

// Scenes run on the game's one thread, so plain counters do.
FrameCounts frame_counts;

} // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    void* frame = ::operator new(size);
    ++frame_counts.allocated;
    ++frame_counts.live;
    return frame;
}

void Sequence::promise_type::operator delete(void* frame) noexcept {
    --frame_counts.live;
    ::operator delete(frame);
}

FrameCounts SceneFrames() {
    return frame_counts;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        Reset();
        frame_ = other.frame_;
        other.frame_ = {};
    }
    return *this;
}

void Sequence::Reset() {
    if (frame_) frame_.destroy();
    frame_ = {};
}

SceneObject::~SceneObject() {
    // Destroying a coroutine that is not suspended is undefined: an actor command may not destroy its own
    // scene object.
    assert(state_ != SceneState::Running);
}

void SceneObject::Step() {
    Sequence::Handle frame = sequence_.handle();
    state_ = SceneState::Running;
    resume_pending_ = false;
    frame.resume();
    // A resume kept after the sequence's last wait has nothing left to continue.
    resume_pending_ = false;

    if (std::exception_ptr failure = frame.promise().failure) {
        sequence_.Reset();
        state_ = SceneState::Idle;
        std::rethrow_exception(failure);
    }
    if (!frame.done()) {
        state_ = SceneState::Suspended;
        return;
    }
    sequence_.Reset();
    state_ = SceneState::Finished;
    // Last: End may start a new sequence on this object.
    End();
}

bool Wait::await_suspend(Sequence::Handle frame) const noexcept {
    SceneObject& obj = *frame.promise().owner;
    if (obj.resume_pending_) {
        obj.resume_pending_ = false;
        return false;
    }
    return true;
}

bool start(SceneObject& obj, SceneEntry entry) {
    if (entry == nullptr) return false;
    if (obj.state_ == SceneState::Running || obj.state_ == SceneState::Suspended) return false;
    Sequence sequence = entry(obj);
    if (!sequence) return false;
    // An entry point builds its sequence for the object it is given.
    assert(sequence.handle().promise().owner == &obj);
    obj.sequence_ = std::move(sequence);
    obj.Step();
    return true;
}

void resume(SceneObject& obj) {
    switch (obj.state_) {
    case SceneState::Idle: return;
    case SceneState::Running: obj.resume_pending_ = true; return;
    case SceneState::Suspended: obj.Step(); return;
    case SceneState::Finished: obj.End(); return;
    }
}

} // namespace reef::scenes
