// Routines: work that spans frames, written as C++20 coroutines returning eng::Routine.
//
//     eng::Routine Blink(eng::NodeRef lamp) {
//         for (;;) { lamp->SetActive(!lamp->ActiveSelf()); co_await eng::Seconds{0.5}; }
//     }
//     eng::StartRoutine(behaviour, Blink(node));
//
// Inside a routine: `co_await NextFrame{}` (resumes in the next frame's routine step), `co_await
// EndOfFrame{}` (resumes in this frame's end-of-frame step, after drawing), `co_await Seconds{t}` (game
// time: stands still while the time scale is 0), `co_await RealSeconds{t}`, `co_await Until{pred}` (goes on
// at once when pred already holds, else checks it once per frame from the next frame on), and
// `co_await Other(...)`, which runs another routine to its end
// in place (it starts at once). A started routine runs at once up to its first wait. It belongs to a node
// or behaviour and ends, its frames destroyed at a safe moment, when the owner is destroyed, when the
// owner node leaves the active hierarchy (disabling a behaviour alone does not stop it), or on Stop.
// Parameters are copied into the coroutine; a routine must not keep references to temporaries or to a
// lambda's captures. An exception that escapes a routine is logged and ends it (an awaited routine's
// exception reaches the awaiting routine first). Frames come from a free-list pool, so starting routines
// in steady play does not touch the heap.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/time/Clock.h"

namespace eng {

class World;
class Routines;
struct RoutineTask;

class Routine {
  public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it to its end inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  private:
    friend class Routines;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// Waits (see the header comment).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct RealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct Until {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started routine; 0 is "none".
using RoutineId = uint64_t;

enum class RoutineWait { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };

// The scheduler's record of one started routine (its root frame and the innermost frame waiting).
struct RoutineTask {
    Routines* scheduler = nullptr;
    RoutineId id = 0;
    Routine::Handle root;
    Routine::Handle current;
    NodeRef ownerNode;
    Handle<Behaviour> ownerBehaviour;
    bool ownedByBehaviour = false;
    uint32_t ownerDeactivations = 0;
    RoutineWait wait = RoutineWait::None;
    uint64_t waitFrame = 0;
    double wakeAt = 0;
    uint64_t endOfFrameEpoch = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// The routine scheduler of one world. The frame loop calls Step() after the behaviours' Update and
// StepEndOfFrame() after drawing; both end at a world safe point.
class Routines {
  public:
    explicit Routines(World& world);
    Routines(World& world, Clock& clock);
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Starts `routine` owned by the node (or behaviour) and runs it up to its first wait. Returns 0, and
    // discards the routine, when the owner is inactive or being destroyed.
    RoutineId Start(Node& owner, Routine routine);
    RoutineId Start(Behaviour& owner, Routine routine);
    // Ends the routine; a routine may stop itself (it ends at its next wait).
    void Stop(RoutineId id);
    void StopAll(Node& owner);
    void StopAll(Behaviour& owner);
    bool IsRunning(RoutineId id) const;
    size_t RunningCount() const;

    void Step();
    void StepEndOfFrame();

    // Used by the waits.
    void Park(RoutineTask& task, Routine::Handle current, RoutineWait wait, double seconds);

  private:
    RoutineId Launch(NodeRef node, Handle<Behaviour> behaviour, Routine routine);
    bool OwnerAlive(const RoutineTask& task) const;
    bool Ready(const RoutineTask& task) const;
    void Resume(RoutineTask& task);
    void End(RoutineTask& task);
    void RemoveEnded();
    // One pass over the tasks alive when it starts: tasks whose owner is gone end, the others resume when
    // `due(task)` says so; then ended tasks are freed and the world reaches a safe point.
    template <class Due>
    void StepTasks(Due due);
    RoutineTask* FindTask(RoutineId id) const;

    World* world_;
    Clock* clock_;
    std::vector<RoutineTask*> active_;  // in start order
    std::vector<std::unique_ptr<RoutineTask>> storage_;
    std::vector<RoutineTask*> free_;
    RoutineId nextId_ = 1;
    uint64_t endOfFrameEpoch_ = 0;
    int stepping_ = 0;
};

// Through the owner's world (its Routines service); 0 and a log line when the world has none.
RoutineId StartRoutine(Node& owner, Routine routine);
RoutineId StartRoutine(Behaviour& owner, Routine routine);
void StopRoutine(World& world, RoutineId id);
void StopAllRoutines(Node& owner);
void StopAllRoutines(Behaviour& owner);

}  // namespace eng
