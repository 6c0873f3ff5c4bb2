// What a widget hears from the pointer (the first touch). The UI system finds, for a press, the nearest
// behaviour at or above the node under the pointer that handles presses, and likewise for drags, the way
// events bubble up to a button from its label. A click is a press and a release over the same handler;
// a drag that starts on a scroll area takes the press away from the button inside it (no click then).
// The mouse wheel goes the same way to the nearest behaviour that takes it (a scroll area round a cell).
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Node.h"

namespace eng {

struct PointerEvent {
    Vec2 position;       // window pixels, now
    Vec2 pressPosition;  // window pixels, where the press began
    Vec2 delta;          // window pixels moved since the previous event of this press
    NodeRef hit;         // the node under the pointer now (nullptr over nothing)
};

// Mixed into behaviours that take pointer events.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    virtual bool HandlesPress() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

    // The mouse wheel turned over this behaviour's node or one below it (notches, positive: show what
    // lies above or to the left).
    virtual bool HandlesWheel() const { return false; }
    virtual void OnWheel(Vec2) {}
};

}  // namespace eng
