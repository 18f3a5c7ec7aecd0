// The actor scene runner: a scene is a short choreography that gives commands to the actors of a scene
// object, waits after each command until the game resumes it, and tells the scene object when it has run to
// its end.
//
// A scene is a coroutine written against this runner:
//
//     Sequence scene(SceneObject& obj) {
//         Actor& animal = obj.GetActor(0);
//         animal._move_to_pos(200, 0);
//         co_await wait();
//     }
//
// The game calls start (scene object, entry point) once, then resume each time the move that the scene last
// started has ended.
//
// Ownership. The scene object owns the sequence it runs. `start` allocates the coroutine frame once; waits
// and resumes allocate nothing. The frame is freed when the sequence runs to its end, when a command of the
// scene throws, or when the scene object is destroyed while the sequence is suspended. A scene keeps only
// plain references in its frame, so freeing a suspended frame touches neither the scene object nor its
// actors.
//
// One sequence at a time. `start` refuses (answers false and changes nothing) while the scene object's
// sequence is suspended or running: the scene in progress goes on with the next resume. Once the sequence
// has finished, `start` may run a new one on the same object.
//
// Re-entry. Everything runs on one thread. A resume that the game makes while the sequence is running (an
// actor whose move ends at once, resumed from inside `_move_to_actor`) cannot continue a coroutine that is
// not suspended; it is kept, and the sequence's next wait then continues at once instead of suspending. A
// scene object may not be destroyed while its sequence is running.
#pragma once

#include "compat/coroutine.h"

#include <cstddef>
#include <exception>

namespace reef::scenes {

// Position modes of actor positions: relative to the screen, or with the camera offset added. No scene
// selects one; an actor's positions follow the game's default.
inline constexpr int POS_MODE_SCREEN = 1;
inline constexpr int POS_MODE_CAMERA = 2;

// An actor of a scene (a sea animal, its food, a machine), implemented by the game. Moves start and return at
// once; the game resumes the scene when the move has ended.
class Actor {
  public:
    virtual ~Actor() = default;
    // Later moves run at this speed (a positive number; the scenes use 30 to 300).
    virtual void _set_speed(double speed) = 0;
    // Starts a move towards another actor.
    virtual void _move_to_actor(Actor& target) = 0;
    // Starts a move to a position.
    virtual void _move_to_pos(double x, double y) = 0;
    // With true, the camera follows this actor.
    virtual void _set_camfocus(bool on) = 0;
};

class SceneObject;

// The resumable sequence of one scene: the return type of every scene entry point. It owns its coroutine
// frame until the runner takes it over.
class Sequence {
  public:
    struct promise_type {
        explicit promise_type(SceneObject& owner) : owner(&owner) {}

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Created suspended: `start` runs it through the same step as `resume`.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Kept at its end so that the runner sees it done and frees it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        // The frame's allocation, counted so that tests can show that waits allocate nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame) noexcept;

        SceneObject* owner;
        std::exception_ptr failure;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : frame_(other.frame_) { other.frame_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(frame_); }
    Handle handle() const { return frame_; }
    // Frees the frame, if any.
    void Reset();

  private:
    explicit Sequence(Handle frame) : frame_(frame) {}
    Handle frame_;
};

// A scene's entry point, `scene` (scene object).
using SceneEntry = Sequence (*)(SceneObject&);

enum class SceneState {
    Idle,      // no sequence started yet (or the last one failed)
    Running,   // between start or resume and the next wait
    Suspended, // at a wait, until the next resume
    Finished,  // the entry point has returned and End has been called
};

// The game's handle for one running scene: hands out the scene's actors and is told when the scene ends.
// The game implements GetActor and End; the runner keeps the sequence in the base.
class SceneObject {
  public:
    SceneObject() = default;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    // Frees a suspended sequence; End is not called for it.
    virtual ~SceneObject();

    // Actor 0 is the sea animal that moves, actor 1 the object it moves to. For an index it has no actor
    // for, the game answers an actor that ignores every command, never a dangling one.
    virtual Actor& GetActor(int index) = 0;
    // The scene has finished; the game ends whatever it runs for this scene.
    virtual void End() = 0;

    SceneState State() const { return state_; }

  private:
    friend bool start(SceneObject& obj, SceneEntry entry);
    friend void resume(SceneObject& obj);
    friend class Wait;

    // Runs the sequence up to its next wait or its end; at the end frees it and calls End.
    void Step();

    Sequence sequence_;
    SceneState state_ = SceneState::Idle;
    bool resume_pending_ = false; // a resume made while the sequence was running
};

// What a scene awaits after a command: `co_await wait();` suspends the sequence and hands control back to
// the game until the next resume.
class Wait {
  public:
    bool await_ready() const noexcept { return false; }
    // Suspends, unless the game already resumed during the command just given.
    bool await_suspend(Sequence::Handle frame) const noexcept;
    void await_resume() const noexcept {}
};

// Creates the sequence of `entry` for `obj` and runs it at once, through the step that `resume` takes, up to
// its first wait or its end (calling End then). Answers false, and changes nothing, when `entry` is null or
// `obj` still runs a sequence. An exception thrown by a command of the scene frees the sequence, leaves the
// object idle without End, and propagates.
bool start(SceneObject& obj, SceneEntry entry);

// Suspends the running scene until the next resume.
inline Wait wait() {
    return {};
}

// Continues the sequence from its wait up to the next wait or its end; at the end calls End. After the end,
// only calls End again. Does nothing for a scene object that never started a sequence. Exceptions as start.
void resume(SceneObject& obj);

// Coroutine frames allocated so far, and those not yet freed, in this process.
struct FrameCounts {
    std::size_t allocated = 0;
    std::size_t live = 0;
};
FrameCounts SceneFrames();

} // namespace reef::scenes
