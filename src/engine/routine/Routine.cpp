/*
 * Runs coroutines across frames. Launch binds a coroutine to a task record and resumes it at once;
 * a wait then calls Park, which stores the suspended frame and what it waits for. Step and
 * StepEndOfFrame go over the tasks, end those whose owner is gone and resume the due ones. An
 * ended task loses its frames at once, or at its next suspension if it is running, but its record
 * stays in active_ until no pass is under way and is then reused.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <array>
#include <new>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace eng {
namespace {
// Coroutine frames in 64-byte size classes up to 1 KiB, recycled through free lists (main thread only).
constexpr std::size_t kFrameQuantum = 64;
constexpr std::size_t kFrameClasses = 16;
// The link is written into the freed frame itself, so the lists need no memory of their own.
struct FreeFrame {
    FreeFrame* next;
};
std::array<FreeFrame*, kFrameClasses + 1>& FrameLists() {
    static std::array<FreeFrame*, kFrameClasses + 1> lists{};
    return lists;
}
// Rounds up to whole quanta: 64 bytes give class 1, 65 give class 2, and 1024 give class 16, the
// largest pooled one.
std::size_t FrameClass(std::size_t size) {
    return (size + kFrameQuantum - 1) / kFrameQuantum;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t sizeClass = FrameClass(size);
    if (sizeClass > kFrameClasses) return ::operator new(size);
    FreeFrame*& list = FrameLists()[sizeClass];
    // The block gets the full class size, not the requested one, because a larger frame of the
    // same class may reuse it. A 100-byte frame is class 2 and takes 128 bytes.
    if (!list) return ::operator new(sizeClass* kFrameQuantum);
    FreeFrame* frame = list;
    list = frame->next;
    return frame;
}

// The size must give the same class as it did in operator new, or a block would land in a list for
// frames it cannot hold. Pooled blocks stay in their list and do not return to the heap.
void Routine::promise_type::operator delete(void* frame, std::size_t size) {
    std::size_t sizeClass = FrameClass(size);
    if (sizeClass > kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = FrameLists()[sizeClass];
    FrameLists()[sizeClass] = freed;
}

// A finished child transfers control straight to the routine awaiting it, after making that one
// the task's current frame. A root has no continuation, so the no-op handle returns control to
// Resume. The finished frame stays suspended, which keeps done() and the stored error readable.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> done) noexcept {
    promise_type& promise = done.promise();
    if (promise.continuation) {
        if (promise.task) promise.task->current = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The child inherits the parent's task, so a wait inside it parks the whole chain. Returning its
// handle starts it immediately.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    child.promise().task = parent.promise().task;
    child.promise().continuation = parent;
    if (child.promise().task) child.promise().task->current = child;
    return child;
}

void Routine::Awaiter::await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

// `h` is the frame that awaited, perhaps a nested child. Park records it so that the task resumes
// there and not at the root.
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& task = *h.promise().task;
    task.scheduler->Park(task, h, RoutineWait::NextFrame, 0);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& task = *h.promise().task;
    task.scheduler->Park(task, h, RoutineWait::EndOfFrame, 0);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& task = *h.promise().task;
    task.scheduler->Park(task, h, RoutineWait::GameTime, seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineTask& task = *h.promise().task;
    task.scheduler->Park(task, h, RoutineWait::RealTime, seconds);
}

void Until::await_suspend(Routine::Handle h) noexcept {
    RoutineTask& task = *h.promise().task;
    // The predicate moves into the task because Ready calls it later, from outside the coroutine.
    task.condition = std::move(condition);
    task.scheduler->Park(task, h, RoutineWait::Until, 0);
}

Routines::Routines(World& world) : Routines(world, world.GetClock()) {}

Routines::Routines(World& world, Clock& clock) : world_(&world), clock_(&clock) {
    world.SetService<Routines>(this);
}

Routines::~Routines() {
    for (RoutineTask* task : active_) End(*task);
    // Unregisters only while this scheduler is still the registered one, so a scheduler set later
    // keeps its place.
    if (world_->Service<Routines>() == this) world_->SetService<Routines>(nullptr);
}

RoutineId Routines::Start(Node& owner, Routine routine) {
    return Launch(NodeRef(owner), {}, std::move(routine));
}

RoutineId Routines::Start(Behaviour& owner, Routine routine) {
    return Launch(NodeRef(owner.GetNode()), Handle<Behaviour>(owner), std::move(routine));
}

RoutineId Routines::Launch(NodeRef node, Handle<Behaviour> behaviour, Routine routine) {
    if (!routine.Valid()) return 0;
    if (!node || !node->ActiveInHierarchy() || node->IsDestroying() ||
        (behaviour && behaviour->IsDestroying())) {
        Log::Warning("Routine not started: \"" + (node ? node->Name() : std::string("?")) +
                     "\" is inactive or destroyed");
        return 0;
    }
    RoutineTask* task;
    if (free_.empty()) {
        storage_.push_back(std::make_unique<RoutineTask>());
        task = storage_.back().get();
    } else {
        task = free_.back();
        free_.pop_back();
    }
    *task = RoutineTask{};
    task->scheduler = this;
    task->id = nextId_++;
    // Ownership of the frame passes to the task here, and End destroys it. On the early returns
    // above, the parameter still owns the frame and discards it.
    task->root = routine.Release();
    task->current = task->root;
    task->root.promise().task = task;
    task->ownedByBehaviour = static_cast<bool>(behaviour);
    task->ownerBehaviour = std::move(behaviour);
    // Saved so that OwnerAlive notices an owner switched off and on again between two passes,
    // which looks active when checked.
    task->ownerDeactivations = node->DeactivationCount();
    task->ownerNode = std::move(node);
    // Listed before the first resume, so a StopAll called from the routine's own opening stretch
    // finds it.
    active_.push_back(task);
    RoutineId id = task->id;
    Resume(*task);
    return id;
}

void Routines::Park(RoutineTask& task, Routine::Handle current, RoutineWait wait, double seconds) {
    task.current = current;
    task.wait = wait;
    task.waitFrame = clock_->FrameCount();
    task.endOfFrameEpoch = endOfFrameEpoch_;
    // The deadline is absolute: Seconds{0.5} awaited at time 10 sets wakeAt to 10.5.
    if (wait == RoutineWait::GameTime) task.wakeAt = clock_->Time() + seconds;
    if (wait == RoutineWait::RealTime) task.wakeAt = clock_->RealTime() + seconds;
}

bool Routines::OwnerAlive(const RoutineTask& task) const {
    const Node* node = task.ownerNode.Get();
    if (!node || node->IsDestroying() || !node->ActiveInHierarchy()) return false;
    if (node->DeactivationCount() != task.ownerDeactivations) return false;
    // The flag tells a node-owned task, whose behaviour handle is empty by design, from one whose
    // behaviour has gone.
    if (task.ownedByBehaviour && (!task.ownerBehaviour || task.ownerBehaviour->IsDestroying())) return false;
    return true;
}

bool Routines::Ready(const RoutineTask& task) const {
    // The frame must be strictly later than the one that parked, so even Seconds{0} waits for
    // another frame.
    bool nextFrame = clock_->FrameCount() > task.waitFrame;
    switch (task.wait) {
        case RoutineWait::NextFrame:
            return nextFrame;
        case RoutineWait::GameTime:
            return nextFrame && clock_->Time() >= task.wakeAt;
        case RoutineWait::RealTime:
            return nextFrame && clock_->RealTime() >= task.wakeAt;
        case RoutineWait::Until:
            return nextFrame && task.condition();
        case RoutineWait::EndOfFrame:
        case RoutineWait::None:
            return false;
    }
    return false;
}

void Routines::Resume(RoutineTask& task) {
    // Cleared before resuming, because the coroutine may park again and write new values before
    // resume() returns.
    task.wait = RoutineWait::None;
    task.condition = nullptr;
    task.running = true;
    task.current.resume();
    task.running = false;
    if (task.root.done()) {
        if (auto error = task.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Exception("Routine of " + (task.ownerNode ? task.ownerNode->Name() : std::string("?")),
                               e);
            } catch (...) {
                Log::Error("Routine ended by an unknown exception");
            }
        }
        End(task);
    } else if (task.stopped) {
        End(task);
    }
}

void Routines::End(RoutineTask& task) {
    if (task.done) return;
    // A coroutine must not be destroyed while it executes. The request is only noted, and Resume
    // completes it once control comes back.
    if (task.running) {
        task.stopped = true;
        return;
    }
    // Marked done and detached before the frame is destroyed, because destructors of its locals
    // may call back into the scheduler. Destroying the root also destroys awaited children whose
    // Routine objects live in its frame.
    task.done = true;
    Routine::Handle root = std::exchange(task.root, {});
    task.current = {};
    task.condition = nullptr;
    task.ownerNode.Reset();
    task.ownerBehaviour.Reset();
    if (root) root.destroy();
}

template <class Due>
void Routines::StepTasks(Due due) {
    ++stepping_;
    // The count is fixed here, so routines started during the pass are left for a later one.
    // Access is by index because such a start can reallocate active_; the records themselves are
    // separate heap objects and do not move.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *active_[i];
        if (task.done) continue;
        if (!OwnerAlive(task)) {
            End(task);
            continue;
        }
        if (due(task)) Resume(task);
    }
    --stepping_;
    RemoveEnded();
    world_->FlushDestroyed();
}

void Routines::Step() {
    StepTasks([this](RoutineTask& task) {
        try {
            return Ready(task);
        } catch (const std::exception& e) {
            Log::Exception("Routine wait condition", e);
            // A predicate that throws a std::exception ends its own routine and leaves the pass
            // running. Returning false then keeps Resume away from the cleared handle.
            End(task);
            return false;
        }
    });
}

void Routines::StepEndOfFrame() {
    // Raised before the pass so that a repeated wait cannot loop within it. A task parked at epoch
    // 4 is due when the counter becomes 5; if it parks again during this pass it stores 5 and
    // waits for 6.
    ++endOfFrameEpoch_;
    StepTasks([this](const RoutineTask& task) {
        return task.wait == RoutineWait::EndOfFrame && task.endOfFrameEpoch < endOfFrameEpoch_;
    });
}

void Routines::RemoveEnded() {
    // Compacting during a pass would shift the entries an outer loop is indexing. Only the
    // outermost pass removes, and the remaining tasks keep their start order.
    if (stepping_ > 0) return;
    size_t kept = 0;
    for (RoutineTask* task : active_) {
        if (task->done)
            free_.push_back(task);
        else
            active_[kept++] = task;
    }
    active_.resize(kept);
}

RoutineTask* Routines::FindTask(RoutineId id) const {
    // Ended records can linger in the list, so the id alone is not enough.
    for (RoutineTask* task : active_)
        if (task->id == id && !task->done) return task;
    return nullptr;
}

void Routines::Stop(RoutineId id) {
    if (RoutineTask* task = FindTask(id)) End(*task);
}

// Also ends routines owned by behaviours on this node, since Launch records the node for both
// kinds.
void Routines::StopAll(Node& owner) {
    for (size_t i = 0; i < active_.size(); ++i)
        if (active_[i]->ownerNode.Get() == &owner) End(*active_[i]);
}

void Routines::StopAll(Behaviour& owner) {
    for (size_t i = 0; i < active_.size(); ++i)
        if (active_[i]->ownedByBehaviour && active_[i]->ownerBehaviour.Get() == &owner) End(*active_[i]);
}

bool Routines::IsRunning(RoutineId id) const {
    return FindTask(id) != nullptr;
}

size_t Routines::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(active_.begin(), active_.end(), [](auto* t) { return !t->done; }));
}

namespace {
Routines* SchedulerOf(World& world) {
    Routines* routines = world.Service<Routines>();
    if (!routines) Log::Error("No routine scheduler in this world");
    return routines;
}
}  // namespace

RoutineId StartRoutine(Node& owner, Routine routine) {
    Routines* routines = SchedulerOf(owner.GetWorld());
    // Without a scheduler the parameter destroys the coroutine before any of its body has run.
    return routines ? routines->Start(owner, std::move(routine)) : 0;
}

RoutineId StartRoutine(Behaviour& owner, Routine routine) {
    Routines* routines = SchedulerOf(owner.GetWorld());
    return routines ? routines->Start(owner, std::move(routine)) : 0;
}

void StopRoutine(World& world, RoutineId id) {
    // A missing scheduler is not logged here, unlike on start, as there is nothing to stop.
    if (Routines* routines = world.Service<Routines>()) routines->Stop(id);
}

void StopAllRoutines(Node& owner) {
    if (Routines* routines = owner.GetWorld().Service<Routines>()) routines->StopAll(owner);
}

void StopAllRoutines(Behaviour& owner) {
    if (Routines* routines = owner.GetWorld().Service<Routines>()) routines->StopAll(owner);
}

}  // namespace eng
