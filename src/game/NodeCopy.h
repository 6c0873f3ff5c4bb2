// Copies of template objects, the way pools make their objects: the node tree (names, active flags,
// transforms, tints, sorting), the box colliders and pictures, and every game behaviour that knows how to
// copy itself. Children are copied before the behaviours of their parent, so a copied behaviour can
// gather the copied children it refers to (a row gathers its four cells).
#pragma once

#include "engine/scene/Node.h"

namespace GameClient {

// Mixed into game behaviours that templates carry: adds a behaviour with the same settings to `target`.
class CopyableBehaviour {
  public:
    virtual void CopyTo(eng::Node& target) const = 0;

  protected:
    ~CopyableBehaviour() = default;
};

// A copy of `original` under `parent` (nullptr: a scene root), with the original's local transform.
eng::Node& Instantiate(const eng::Node& original, eng::Node* parent);

}  // namespace GameClient
