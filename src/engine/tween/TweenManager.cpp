/*
 * Runs tweens kept in reusable slots, which handles name by index and generation. Step passes each
 * playing top-level slot to Advance, which uses up the delay, has Startup read the start value
 * once, and has Goto turn a position into a loop, an eased fraction and a value for Apply to
 * write. A sequence is a slot whose entries point at child slots; GotoSequence gives those their
 * positions. Killing changes the generation at once, while the contents wait for steps and
 * callbacks to end, so code that calls out looks its slot up again before going on.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/World.h"

namespace eng {
namespace {
// Infinity lets Advance clamp and compare as usual: the clamp has no effect and position >= total
// does not hold, so an endless tween doesn't finish.
constexpr float kEndless = std::numeric_limits<float>::infinity();
}

TweenManager::TweenManager(World& world) : world_(&world) {
    world.SetService<TweenManager>(this);
}

TweenManager::~TweenManager() {
    if (world_->Service<TweenManager>() == this) world_->SetService<TweenManager>(nullptr);
}

TweenManager* TweenManager::Of(const World& world) {
    return world.Service<TweenManager>();
}

// ---- making ----

uint32_t TweenManager::Make(Kind kind, Node* target, Vec3 to, float duration) {
    uint32_t index;
    // A reused slot keeps the generation KillSlot raised, so handles to its former tween don't
    // match. Release has emptied its callbacks, entries and shake points, which is why they aren't
    // reset here.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        slots_.emplace_back();
        index = static_cast<uint32_t>(slots_.size() - 1);
    }
    Slot& s = slots_[index];
    s.alive = true;
    s.kind = kind;
    s.parent = -1;
    s.target = target;
    // Remembered apart from the reference so that TargetsGone can tell a destroyed node from a
    // tween that had none.
    s.hasTarget = target != nullptr;
    s.link.Reset();
    s.hasLink = false;
    s.from = {};
    s.to = to;
    s.relative = false;
    s.lastAt = 0;
    s.duration = std::max(0.0f, duration);
    s.delay = s.delayElapsed = s.position = 0;
    s.loops = 1;
    s.loopType = LoopType::Restart;
    s.ease = (kind == Kind::Shake || kind == Kind::Sequence) ? Ease::Linear : Ease::OutQuad;
    s.realTime = false;
    s.autoKill = true;
    s.playing = true;
    s.started = s.complete = false;
    active_.push_back({index, s.generation});
    return index;
}

Tween TweenManager::Move(Node& node, Vec3 to, float duration) {
    return HandleOf(Make(Kind::Move, &node, to, duration));
}
Tween TweenManager::MoveWorld(Node& node, Vec3 to, float duration) {
    return HandleOf(Make(Kind::MoveWorld, &node, to, duration));
}
Tween TweenManager::MoveY(Node& node, float y, float duration) {
    return HandleOf(Make(Kind::MoveY, &node, {0, y, 0}, duration));
}
Tween TweenManager::MoveWorldY(Node& node, float y, float duration) {
    return HandleOf(Make(Kind::MoveWorldY, &node, {0, y, 0}, duration));
}
Tween TweenManager::Scale(Node& node, Vec3 to, float duration) {
    return HandleOf(Make(Kind::Scale, &node, to, duration));
}
Tween TweenManager::Fade(Node& node, float alpha, float duration) {
    return HandleOf(Make(Kind::Fade, &node, {alpha, 0, 0}, duration));
}
Tween TweenManager::RotateZ(Node& node, float degrees, float duration) {
    return HandleOf(Make(Kind::RotateZ, &node, {degrees, 0, 0}, duration));
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
    uint32_t index = Make(Kind::Float, nullptr, {to, 0, 0}, duration);
    slots_[index].getFloat = std::move(getter);
    slots_[index].setFloat = std::move(setter);
    return HandleOf(index);
}

Tween TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                       float duration) {
    uint32_t index = Make(Kind::Vector, nullptr, to, duration);
    slots_[index].getVector = std::move(getter);
    slots_[index].setVector = std::move(setter);
    return HandleOf(index);
}

Tween TweenManager::ShakePosition(Node& node, float duration, Vec3 strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut) {
    uint32_t index = Make(Kind::Shake, &node, {}, duration);
    Slot& s = slots_[index];
    s.strength = strength;
    s.vibrato = std::max(1, vibrato);
    s.randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.snapping = snapping;
    s.fadeOut = fadeOut;
    return HandleOf(index);
}

// The sequence counts as playing from the start, with no length. It has to be filled before the
// Step that starts it, which locks it and, if it is empty, completes it.
Sequence TweenManager::NewSequence() {
    uint32_t index = Make(Kind::Sequence, nullptr, {}, 0);
    return Sequence(this, index, slots_[index].generation);
}

// ---- lookup and killing ----

TweenManager::Slot* TweenManager::Find(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.alive && s.generation == generation ? &s : nullptr;
}

const TweenManager::Slot* TweenManager::Find(uint32_t index, uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

// Raising the generation makes handles to the tween inactive right here, even while its own
// callback runs; the contents are released now only if no step or callback is under way.
void TweenManager::KillSlot(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.alive) return;
    s.alive = false;
    ++s.generation;
    graveyard_.push_back(index);
    if (stepping_ == 0 && callbackDepth_ == 0) DrainGraveyard();
}

// A killed slot keeps its callbacks until no callback runs any more (one may be killing itself).
void TweenManager::DrainGraveyard() {
    ++callbackDepth_;  // Release kills children; they join the graveyard instead of draining again
    // Release adds a sequence's children to the list being walked, so the size is read anew each
    // turn and nested sequences are emptied in the same pass.
    for (size_t i = 0; i < graveyard_.size(); ++i) Release(graveyard_[i]);
    graveyard_.clear();
    --callbackDepth_;
}

void TweenManager::Release(uint32_t index) {
    Slot& s = slots_[index];
    // A sequence owns its children. They are killed here, together with it; the calls that kill by
    // handle or node pass them over.
    for (Entry& entry : s.entries)
        if (!entry.callback) KillSlot(entry.child);
    s.entries.clear();
    s.shakePoints.clear();
    s.target.Reset();
    s.link.Reset();
    s.getFloat = nullptr;
    s.setFloat = nullptr;
    s.getVector = nullptr;
    s.setVector = nullptr;
    s.onComplete = nullptr;
    s.onUpdate = nullptr;
    free_.push_back(index);
}

// Matches a tween's own target only: children are left to their sequence, and a node set by
// SetLink isn't looked at.
int TweenManager::Kill(Node& node, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        ActiveRef ref = active_[i];
        Slot* s = Find(ref.index, ref.generation);
        if (!s || s->parent >= 0 || !s->hasTarget || s->target.Get() != &node) continue;
        if (complete) CompleteSlot(ref.index, false);
        KillSlot(ref.index);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        ActiveRef ref = active_[i];
        Slot* s = Find(ref.index, ref.generation);
        if (!s || s->parent >= 0) continue;
        if (complete) CompleteSlot(ref.index, false);
        KillSlot(ref.index);
        ++killed;
    }
    return killed;
}

size_t TweenManager::ActiveCount() const {
    size_t count = 0;
    for (const ActiveRef& ref : active_)
        if (const Slot* s = Find(ref.index, ref.generation); s && s->parent < 0) ++count;
    return count;
}

bool TweenManager::TargetsGone(const Slot& s) const {
    if ((s.hasTarget && !s.target) || (s.hasLink && !s.link)) return true;
    for (const Entry& entry : s.entries)
        if (!entry.callback && TargetsGone(slots_[entry.child])) return true;
    return false;
}

// ---- stepping ----

void TweenManager::Step() {
    const Clock& clock = world_->GetClock();
    Step(clock.DeltaTime(), clock.UnscaledDeltaTime());
}

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    ++stepping_;
    const size_t count = active_.size();  // tweens made during the step start next frame
    for (size_t i = 0; i < count; ++i) {
        ActiveRef ref = active_[i];
        Slot* s = Find(ref.index, ref.generation);
        if (!s || s->parent >= 0 || !s->playing) continue;
        if (TargetsGone(*s)) {
            KillSlot(ref.index);
            continue;
        }
        // Invoke and InvokeEntry catch what callbacks throw. An exception that arrives here, such
        // as one from a getter or setter, ends this tween while the others go on.
        try {
            Advance(ref.index, s->realTime ? unscaledDelta : scaledDelta);
        } catch (const std::exception& e) {
            Log::Exception("Tween", e);
            KillSlot(ref.index);
        }
    }
    --stepping_;
    std::erase_if(active_, [this](const ActiveRef& ref) {
        const Slot* s = Find(ref.index, ref.generation);
        return !s || s->parent >= 0;
    });
    DrainGraveyard();
    world_->FlushDestroyed();
}

float TweenManager::TotalDuration(const Slot& s) const {
    // A zero-length endless tween gets total 0 and so finishes at once, as its length can't be
    // divided into loops. Otherwise 0.5 s played 3 times gives 1.5.
    if (s.loops < 0) return s.duration > 0 ? kEndless : 0;
    return s.duration * static_cast<float>(std::max(1, s.loops));
}

void TweenManager::Advance(uint32_t index, float dt) {
    Slot& s = slots_[index];
    const uint32_t generation = s.generation;
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        // Time past the delay isn't lost: with a delay of 0.5, 0.45 already waited and a frame of
        // 0.1, the tween starts 0.05 in.
        dt = s.delayElapsed - s.delay;
        s.delayElapsed = s.delay;
    }
    if (!s.started) Startup(index);
    const float total = TotalDuration(s);
    const float position = std::min(s.position + dt, total);
    Goto(index, position, true);
    if (!Find(index, generation)) return;
    // Runs before OnComplete in the last frame too. Children of a sequence don't pass through
    // here, so their own onUpdate isn't run.
    if (s.onUpdate) Invoke(index, &Slot::onUpdate);
    if (!Find(index, generation)) return;
    if (position >= total) Finish(index);
}

// Reads the start value a single time: `started` survives a rewind, so a replay reuses `from`, the
// resolved `to` and the same shake path.
void TweenManager::Startup(uint32_t index) {
    Slot& s = slots_[index];
    Node* node = s.target.Get();
    s.started = true;
    switch (s.kind) {
        case Kind::Move:
        case Kind::MoveY:
        case Kind::Shake:
            if (node) s.from = node->LocalPosition();
            break;
        case Kind::MoveWorld:
        case Kind::MoveWorldY:
            if (node) s.from = node->WorldPosition();
            break;
        case Kind::Scale:
            if (node) s.from = node->LocalScale();
            break;
        case Kind::Fade:
            if (node) s.from = {node->Alpha(), 0, 0};
            break;
        case Kind::RotateZ:
            if (node) s.from = {node->RotationZ(), 0, 0};
            break;
        case Kind::Float:
            s.from = {s.getFloat ? s.getFloat() : 0, 0, 0};
            break;
        case Kind::Vector:
            if (s.getVector) s.from = s.getVector();
            break;
        case Kind::Sequence:
            return;
    }
    if (s.kind == Kind::Shake) {
        MakeShakePath(s);
        return;
    }
    if (s.relative) s.to = s.from + s.to;
}

void TweenManager::Goto(uint32_t index, float position, bool withCallbacks) {
    Slot& s = slots_[index];
    const float previous = s.position;
    s.position = position;
    int loopNow = 0;
    float local = s.duration;
    if (s.duration > 0) {
        const float total = TotalDuration(s);
        if (position >= total) {
            // The exact end belongs to the last loop. With duration 2 and 3 loops, position 6
            // gives loop 2 and local 2, where dividing would give loop 3 at 0; position 5 gives
            // loop 2 and local 1.
            loopNow = std::max(1, s.loops) - 1;
        } else {
            loopNow = static_cast<int>(std::floor(position / s.duration));
            local = position - static_cast<float>(loopNow) * s.duration;
        }
    }
    if (s.kind != Kind::Sequence) {
        float t = s.duration > 0 ? local / s.duration : 1;
        // Mirrored before easing, so the way back retraces the same curve; two Yoyo loops end on
        // the start value.
        if (s.loopType == LoopType::Yoyo && loopNow % 2 == 1) t = 1 - t;
        Apply(s, Evaluate(s.ease, t));
        return;
    }
    // Sequences loop by restarting: finish the loop that was running, rewind, and play into the new one.
    const uint32_t generation = s.generation;
    // Loops are crossed one by one, so a long frame skips no callback: with duration 1, going from
    // 0.9 to 2.3 ends loops 0 and 1, rewinding after each, then plays 0.3 of loop 2.
    int loopBefore = s.duration > 0 ? static_cast<int>(std::floor(previous / s.duration)) : 0;
    for (; loopBefore < loopNow; ++loopBefore) {
        GotoSequence(index, 0, s.duration, withCallbacks);
        if (!Find(index, generation)) return;
        // Backwards, so that when several children set the same property, the one added first
        // writes last and its start value stands.
        for (size_t i = s.entries.size(); i-- > 0;) {
            Entry& entry = s.entries[i];
            if (entry.callback)
                entry.fired = false;
            else
                RewindSlot(entry.child);
        }
    }
    GotoSequence(index, 0, local, withCallbacks);
}

// Brings each part up to `local`, a time within one loop. Parts already fired or complete are
// passed over until a rewind clears them.
void TweenManager::GotoSequence(uint32_t index, float /*previous*/, float local, bool withCallbacks) {
    Slot& seq = slots_[index];
    const uint32_t generation = seq.generation;
    // At its end a sequence puts every part at its end, whatever rounding left of the sums of times.
    const bool atEnd = local >= seq.duration;
    // The ease bends the sequence's time as a whole, before the children apply their own. A
    // zero-length sequence counts as at its end, which avoids a division by zero.
    const float t = atEnd ? seq.duration : Evaluate(seq.ease, local / seq.duration) * seq.duration;
    for (size_t i = 0; i < seq.entries.size(); ++i) {
        Entry& entry = seq.entries[i];
        if (entry.at > t && !atEnd) continue;
        if (entry.callback) {
            if (entry.fired) continue;
            // Set before the call, and even when callbacks are withheld, so a jump to the end uses
            // the callback up without running it.
            entry.fired = true;
            if (withCallbacks) InvokeEntry(index, i);
            if (!Find(index, generation)) return;
            continue;
        }
        Slot& child = slots_[entry.child];
        if (child.complete) continue;
        // The child's delay is taken out of the sequence's time, not counted in delayElapsed:
        // placed at 1 with a delay of 0.5, a child is at position 0.5 when t is 2.
        const float into = t - entry.at;
        if (into < child.delay && !atEnd) continue;
        if (!child.started) Startup(entry.child);
        const float childTotal = TotalDuration(child);
        const float childPosition = atEnd ? childTotal : std::min(into - child.delay, childTotal);
        Goto(entry.child, childPosition, withCallbacks);
        if (!Find(index, generation)) return;
        if (childPosition >= childTotal) {
            // Children are marked here and not through Finish, whose auto-kill would leave nothing
            // to rewind for the next loop.
            child.complete = true;
            if (withCallbacks && child.onComplete) Invoke(entry.child, &Slot::onComplete);
            if (!Find(index, generation)) return;
        }
    }
}

void TweenManager::Apply(Slot& s, float e) {
    if (s.kind == Kind::Float) {
        if (s.setFloat) s.setFloat(Lerp(s.from.x, s.to.x, e));
        return;
    }
    if (s.kind == Kind::Vector) {
        if (s.setVector) s.setVector(Lerp(s.from, s.to, e));
        return;
    }
    Node* node = s.target.Get();
    if (!node) return;
    switch (s.kind) {
        case Kind::Move:
            node->SetLocalPosition(Lerp(s.from, s.to, e));
            break;
        case Kind::MoveWorld:
            node->SetWorldPosition(Lerp(s.from, s.to, e));
            break;
        case Kind::MoveY: {
            // Only y is replaced, on the position as it is now, so another tween may move x at the
            // same time.
            Vec3 p = node->LocalPosition();
            p.y = Lerp(s.from.y, s.to.y, e);
            node->SetLocalPosition(p);
            break;
        }
        case Kind::MoveWorldY: {
            Vec3 p = node->WorldPosition();
            p.y = Lerp(s.from.y, s.to.y, e);
            node->SetWorldPosition(p);
            break;
        }
        case Kind::Scale:
            node->SetLocalScale(Lerp(s.from, s.to, e));
            break;
        case Kind::Fade:
            node->SetAlpha(Lerp(s.from.x, s.to.x, e));
            break;
        case Kind::RotateZ:
            node->SetRotationZ(Lerp(s.from.x, s.to.x, e));
            break;
        case Kind::Shake: {
            // Added to the start position, not the current one, so offsets don't pile up from
            // frame to frame.
            Vec3 p = s.from + ShakeOffset(s, e);
            if (s.snapping && e < 1) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
            node->SetLocalPosition(e < 1 ? p : s.from);
            break;
        }
        default:
            break;
    }
}

// Builds the corner points of the path, with zero offsets first and last. Vibrato 10 over 0.5 s
// gives 5 swings: six points, the four inner ones scaled by 0.8, 0.6, 0.4 and 0.2 when fadeOut is
// on.
void TweenManager::MakeShakePath(Slot& s) {
    const int swings = std::max(2, static_cast<int>(std::lround(s.vibrato * s.duration)));
    // Swing to alternate sides along the strength's own direction (in axis-scaled space).
    const float base =
        s.strength.x == 0 && s.strength.y == 0
            ? 0
            : std::atan2(s.strength.y != 0 ? 1.0f : 0.0f, s.strength.x != 0 ? 1.0f : 0.0f) * 57.2957795f;
    s.shakePoints.clear();
    s.shakePoints.push_back({});
    for (int i = 1; i < swings; ++i) {
        float decay = s.fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
        // Strength in x alone gives base 0, y alone 90, both 45; strength (10, 5) at 45 degrees
        // points along (7.1, 3.5). The half turn added per swing changes the side.
        float angle = base + 180.0f * static_cast<float>(i - 1) + Random::Range(-s.randomness, s.randomness);
        s.shakePoints.push_back(
            {s.strength.x * CosDeg(angle) * decay, s.strength.y * SinDeg(angle) * decay, 0});
    }
    s.shakePoints.push_back({});
}

Vec3 TweenManager::ShakeOffset(const Slot& s, float e) const {
    if (s.shakePoints.size() < 2) return {};
    const int segments = static_cast<int>(s.shakePoints.size()) - 1;
    const float f = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    // At e = 1 the index would be one past the last segment; held back, the blend lands on that
    // segment's end. With 5 segments, e = 0.5 lies halfway between points 2 and 3.
    const int segment = std::min(static_cast<int>(f), segments - 1);
    return Lerp(s.shakePoints[segment], s.shakePoints[segment + 1], f - static_cast<float>(segment));
}

// ---- control ----

void TweenManager::RewindSlot(uint32_t index) {
    Slot& s = slots_[index];
    if (s.kind == Kind::Sequence) {
        for (size_t i = s.entries.size(); i-- > 0;) {
            Entry& entry = s.entries[i];
            if (entry.callback)
                entry.fired = false;
            else
                RewindSlot(entry.child);
        }
    } else if (s.started) {
        // A tween that hasn't started has read no start value, and applying its zero `from` would
        // move the node.
        Apply(s, Evaluate(s.ease, 0));
    }
    s.position = 0;
    s.delayElapsed = 0;
    s.complete = false;
    s.playing = false;
}

void TweenManager::CompleteSlot(uint32_t index, bool withCallbacks) {
    Slot& s = slots_[index];
    // An endless tween has no end to jump to, so Complete leaves it running and Kill(true) just
    // stops it where it is. The `complete` test keeps OnComplete from running a second time.
    if (s.loops < 0 || s.complete) return;
    const uint32_t generation = s.generation;
    if (!s.started) Startup(index);
    s.delayElapsed = s.delay;
    Goto(index, TotalDuration(s), withCallbacks);
    if (Find(index, generation)) Finish(index);
}

void TweenManager::Finish(uint32_t index) {
    Slot& s = slots_[index];
    const uint32_t generation = s.generation;
    s.complete = true;
    s.playing = false;
    // The state is set first, so the callback sees the tween as complete. autoKill is read
    // afterwards, so the callback can still turn it off; a Restart made in it lasts only if
    // autoKill is off.
    if (s.onComplete) Invoke(index, &Slot::onComplete);
    if (Find(index, generation) && s.autoKill) KillSlot(index);
}

void TweenManager::Invoke(uint32_t index, std::function<void()> Slot::*callback) {
    // The raised depth keeps KillSlot from destroying the function while it runs, even if it kills
    // its own tween. An exception is logged and the tween carries on.
    ++callbackDepth_;
    try {
        (slots_[index].*callback)();
    } catch (const std::exception& e) {
        Log::Exception("Tween callback", e);
    }
    --callbackDepth_;
    if (callbackDepth_ == 0 && stepping_ == 0) DrainGraveyard();
}

void TweenManager::InvokeEntry(uint32_t sequence, size_t entry) {
    ++callbackDepth_;
    try {
        slots_[sequence].entries[entry].callback();
    } catch (const std::exception& e) {
        Log::Exception("Sequence callback", e);
    }
    --callbackDepth_;
    if (callbackDepth_ == 0 && stepping_ == 0) DrainGraveyard();
}

bool TweenManager::AddToSequence(uint32_t sequence, uint32_t child, float at, const char* what) {
    Slot& seq = slots_[sequence];
    Slot& c = slots_[child];
    // A tween has at most one parent, and a placed sequence takes no more tweens, so a sequence
    // cannot end up inside itself by a detour.
    if (seq.started || seq.parent >= 0 || child == sequence || c.parent >= 0 || c.started) {
        Log::Warning(std::string("Tween not added to the sequence (") + what +
                     "): the sequence has started or the tween is already playing or placed");
        return false;
    }
    c.parent = static_cast<int32_t>(sequence);
    if (c.loops < 0) c.loops = 1;
    seq.entries.push_back({std::max(0.0f, at), child, nullptr, false});
    // With length 2, a child at 1 with delay 0.5 and two plays of 1 ends at 3.5, the new length.
    // SetDelay and SetLoops ignore a placed tween, which keeps this sum true.
    seq.duration = std::max(seq.duration, std::max(0.0f, at) + c.delay + TotalDuration(c));
    seq.lastAt = std::max(0.0f, at);
    return true;
}

// ---- handles ----

bool Tween::IsActive() const {
    return manager_ && manager_->Find(index_, generation_);
}

bool Tween::IsPlaying() const {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    return s && s->playing && !s->complete;
}

bool Tween::IsComplete() const {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    return s && s->complete;
}

float Tween::Duration() const {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    return s ? s->duration : 0;
}

float Tween::Elapsed() const {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    return s ? s->position : 0;
}

// The body runs only if the handle still finds its slot; the return lets calls be chained on a
// dead handle as well.
#define ENG_TWEEN_SET(body)                                                   \
    if (auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr) { \
        body;                                                                 \
    }                                                                         \
    return *this

Tween& Tween::SetEase(Ease ease) {
    ENG_TWEEN_SET(s->ease = ease);
}
Tween& Tween::SetDelay(float seconds) {
    ENG_TWEEN_SET(if (s->parent < 0) s->delay = std::max(0.0f, seconds));
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    ENG_TWEEN_SET(if (s->parent < 0) {
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    });
}
Tween& Tween::SetUpdate(bool realTime) {
    ENG_TWEEN_SET(s->realTime = realTime);
}
Tween& Tween::SetRelative(bool relative) {
    ENG_TWEEN_SET(if (!s->started) s->relative = relative);
}
Tween& Tween::SetAutoKill(bool autoKill) {
    ENG_TWEEN_SET(s->autoKill = autoKill);
}
Tween& Tween::SetLink(Node& node) {
    ENG_TWEEN_SET(s->link = &node; s->hasLink = true);
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    ENG_TWEEN_SET(s->onComplete = std::move(callback));
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    ENG_TWEEN_SET(s->onUpdate = std::move(callback));
}
#undef ENG_TWEEN_SET

void Tween::Kill(bool complete) {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (!s || s->parent >= 0) return;
    if (complete) manager_->CompleteSlot(index_, false);
    // Completing may have killed the tween already, through auto-kill or in its OnComplete, so the
    // handle is checked again.
    if (manager_->Find(index_, generation_)) manager_->KillSlot(index_);
}

void Tween::Complete() {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (s && s->parent < 0) manager_->CompleteSlot(index_, false);
}

void Tween::Rewind() {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (s && s->parent < 0) manager_->RewindSlot(index_);
}

void Tween::Restart() {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (!s || s->parent >= 0) return;
    manager_->RewindSlot(index_);
    s->playing = true;
}

void Tween::Pause() {
    if (auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr) s->playing = false;
}

// A completed tween that was kept must be rewound first; Play alone leaves it at its end.
void Tween::Play() {
    if (auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr; s && !s->complete)
        s->playing = true;
}

Sequence& Sequence::Append(Tween tween) {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (s && tween.manager_ == manager_ && manager_->Find(tween.index_, tween.generation_))
        manager_->AddToSequence(index_, tween.index_, s->duration, "Append");
    return *this;
}

// Intervals and callbacks don't change lastAt: after Append, AppendInterval and Join, the joined
// tween starts together with the appended one.
Sequence& Sequence::Join(Tween tween) {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (s && tween.manager_ == manager_ && manager_->Find(tween.index_, tween.generation_))
        manager_->AddToSequence(index_, tween.index_, s->lastAt, "Join");
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (s && tween.manager_ == manager_ && manager_->Find(tween.index_, tween.generation_))
        manager_->AddToSequence(index_, tween.index_, at, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (s && !s->started) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    // Adds no length. A tween appended next gets the same time but a later place in the list, so
    // the callback runs first.
    if (s && !s->started) s->entries.push_back({s->duration, 0, std::move(callback), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    auto* s = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (s && !s->started) {
        at = std::max(0.0f, at);
        s->entries.push_back({at, 0, std::move(callback), false});
        // Without this a callback past the last part would fire early, at the old end. Length 1
        // and `at` 3 give length 3.
        s->duration = std::max(s->duration, at);
    }
    return *this;
}

}  // namespace eng
