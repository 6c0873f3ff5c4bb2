// Makes and runs the tweens of one world (see Tween.h for what a tween does). The frame loop calls
// Step() once per frame after the routines; it advances every playing tween by the frame's scaled or
// unscaled delta and ends at a world safe point. Tween records live in a pool that is reused, so making
// tweens in steady play allocates only what their callbacks capture.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

class World;

class TweenManager {
  public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager registered with the world, or nullptr.
    static TweenManager* Of(const World& world);

    Tween Move(Node& node, Vec3 to, float duration);
    Tween MoveWorld(Node& node, Vec3 to, float duration);
    Tween MoveY(Node& node, float y, float duration);
    Tween MoveWorldY(Node& node, float y, float duration);
    Tween Scale(Node& node, Vec3 to, float duration);
    Tween Scale(Node& node, float uniform, float duration) {
        return Scale(node, {uniform, uniform, uniform}, duration);
    }
    Tween Fade(Node& node, float alpha, float duration);
    Tween RotateZ(Node& node, float degrees, float duration);
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
    Tween ShakePosition(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                        bool snapping = false, bool fadeOut = true);
    Sequence NewSequence();

    // Kills the top-level tweens that target `node`; returns how many.
    int Kill(Node& node, bool complete = false);
    int KillAll(bool complete = false);
    size_t ActiveCount() const;

    // Advances by the world clock's scaled and unscaled deltas.
    void Step();
    void Step(float scaledDelta, float unscaledDelta);

  private:
    friend class Tween;
    friend class Sequence;

    enum class Kind : uint8_t {
        Move,
        MoveWorld,
        MoveY,
        MoveWorldY,
        Scale,
        Fade,
        RotateZ,
        Float,
        Vector,
        Shake,
        Sequence
    };
    struct Entry {
        float at = 0;
        uint32_t child = 0;  // slot of the tween, when there is no callback
        std::function<void()> callback;
        bool fired = false;
    };
    struct Slot {
        uint32_t generation = 1;
        bool alive = false;
        Kind kind = Kind::Move;
        int32_t parent = -1;
        NodeRef target;
        bool hasTarget = false;
        NodeRef link;
        bool hasLink = false;
        Vec3 from, to;
        bool relative = false;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Vec3()> getVector;
        std::function<void(Vec3)> setVector;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        Vec3 strength;
        int vibrato = 10;
        float randomness = 90;
        bool snapping = false;
        bool fadeOut = true;
        std::vector<Vec3> shakePoints;
        std::vector<Entry> entries;
        float lastAt = 0;
        float duration = 0;
        float delay = 0;
        float delayElapsed = 0;
        float position = 0;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        bool realTime = false;
        bool autoKill = true;
        bool playing = true;
        bool started = false;
        bool complete = false;
    };
    struct ActiveRef {
        uint32_t index;
        uint32_t generation;
    };

    Slot* Find(uint32_t index, uint32_t generation);
    const Slot* Find(uint32_t index, uint32_t generation) const;
    uint32_t Make(Kind kind, Node* target, Vec3 to, float duration);
    Tween HandleOf(uint32_t index) { return Tween(this, index, slots_[index].generation); }

    void Advance(uint32_t index, float dt);
    float TotalDuration(const Slot& slot) const;
    void Startup(uint32_t index);
    void Goto(uint32_t index, float position, bool withCallbacks);
    void GotoSequence(uint32_t index, float previous, float position, bool withCallbacks);
    void Apply(Slot& slot, float eased);
    Vec3 ShakeOffset(const Slot& slot, float eased) const;
    void MakeShakePath(Slot& slot);
    void RewindSlot(uint32_t index);
    void CompleteSlot(uint32_t index, bool withCallbacks);
    void Finish(uint32_t index);
    bool TargetsGone(const Slot& slot) const;
    void KillSlot(uint32_t index);
    void Release(uint32_t index);
    void DrainGraveyard();
    void Invoke(uint32_t index, std::function<void()> Slot::*callback);
    void InvokeEntry(uint32_t sequence, size_t entry);
    bool AddToSequence(uint32_t sequence, uint32_t child, float at, const char* what);

    World* world_;
    std::deque<Slot> slots_;  // a deque keeps references stable while callbacks make new tweens
    std::vector<uint32_t> free_;
    std::vector<ActiveRef> active_;
    std::vector<uint32_t> graveyard_;
    int stepping_ = 0;
    int callbackDepth_ = 0;
};

}  // namespace eng
