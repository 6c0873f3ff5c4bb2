// Tweens: values that move from where they are to a target over time. The manager makes them (moves in
// local or world space, of y alone, scales, fades of a node's alpha multiplier, z rotations, any float or
// vector through a getter and a setter, positional shakes) and sequences that chain them with intervals
// and callbacks. A tween starts playing at once: on its first step (after its delay) it reads its start
// value; one that targets a node stops silently, without its OnComplete, once the node is destroyed (a
// sequence stops when any of its tweens' nodes, or its link node, is gone). A completed tween is killed
// unless SetAutoKill(false) keeps it for Rewind/Restart. Kill(true) jumps to the end state and runs
// OnComplete (not the callbacks placed inside a sequence). Rewind puts every started value back to its
// start and pauses; Restart rewinds and plays again with the start values read the first time. Tweens
// run on scaled game time unless SetUpdate(true) puts them on real time.
//
// A Tween is a small handle; it tests inactive once the tween is killed or completed-and-killed, and
// every call on an inactive handle does nothing. Configure a tween before appending it to a sequence;
// a sequence cannot be changed once it has started playing.
//
// Shakes: `strength` per axis (x and y; z is not shaken); `vibrato` oscillations per second; the path
// swings to alternate sides along the strength's direction, each swing turned at random (through
// eng::Random) by up to `randomness` degrees, shrinking to nothing when `fadeOut` is on, and always ends
// exactly on the start position. `snapping` rounds the shaken position to whole units.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Vec.h"
#include "engine/tween/Ease.h"

namespace eng {

class TweenManager;
class Node;

enum class LoopType { Restart, Yoyo };

class Tween {
  public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // One play through, without delay or loops.
    float Duration() const;
    // Position in the tween's timeline (loops included, delay excluded).
    float Elapsed() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Number of plays; -1 for endless (treated as one inside a sequence). Sequences loop by restarting.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real (unscaled) time, unaffected by pausing the game's time.
    Tween& SetUpdate(bool realTime);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetAutoKill(bool autoKill);
    // The tween also stops silently when this node is destroyed (for getter/setter tweens and sequences).
    Tween& SetLink(Node& node);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    void Kill(bool complete = false);
    void Complete();
    void Rewind();
    void Restart();
    void Pause();
    void Play();

    friend bool operator==(const Tween& p, const Tween& q) = default;

  protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Sequence : public Tween {
  public:
    Sequence() = default;
    // Adds the tween after everything so far.
    Sequence& Append(Tween tween);
    // Adds the tween at the start time of the tween appended (or joined, inserted) last.
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

  private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace eng
