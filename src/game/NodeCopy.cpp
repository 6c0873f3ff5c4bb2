/*
 * Clones a node tree by recursion. Each node gets its own settings first, then its children, then
 * its behaviours in their original order, and its active flag last. A behaviour is copied only
 * when it is a box collider, a BoardVisual or a CopyableBehaviour.
 */
#include "game/NodeCopy.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/World.h"
#include "game/BoardVisual.h"

namespace GameClient {
namespace {

void CopyCollider(const eng::BoxCollider2D& from, eng::Node& to) {
    auto& copy = to.AddBehaviour<eng::BoxCollider2D>(from.Size(), from.Offset());
    copy.SetTrigger(from.IsTrigger());
    copy.SetBody(from.HasBody());
    copy.SetLayer(from.Layer());
    copy.SetContactMask(from.ContactMask());
    copy.SetEnabled(from.IsEnabled());
}

void CopyVisual(const BoardVisual& from, eng::Node& to) {
    // The constructor takes picture and size; the rest is set by hand, so a new BoardVisual
    // setting has to be added here to reach the copies.
    auto& copy = to.AddBehaviour<BoardVisual>(from.atlas, from.sprite, from.size);
    copy.tint = from.tint;
    copy.pattern = from.pattern;
    copy.progress = from.progress;
}

eng::Node& CopyTree(const eng::Node& original, eng::Node* parent) {
    eng::Node& copy = parent ? parent->GetWorld().CreateNode(original.Name(), parent)
                             : original.GetWorld().CreateNode(original.Name(), nullptr);
    // Built inactive, so no copied behaviour is enabled before its siblings and children exist.
    copy.SetActive(false);
    copy.SetLocalPosition(original.LocalPosition());
    copy.SetLocalScale(original.LocalScale());
    copy.SetRotationZ(original.RotationZ());
    copy.SetRotationY(original.RotationY());
    copy.SetTint(original.Tint());
    copy.SetAlpha(original.Alpha());
    if (original.HasSorting()) copy.SetSorting(original.SortLayer(), original.SortOrder());
    for (size_t i = 0; i < original.ChildCount(); ++i) CopyTree(*original.Child(i), &copy);
    for (size_t i = 0; i < original.BehaviourCount(); ++i) {
        const eng::Behaviour* behaviour = original.BehaviourAt(i);
        // A behaviour already being destroyed is not part of the template any more.
        if (behaviour->IsDestroying()) continue;
        // The first matching kind wins and an unmatched behaviour is dropped without a message, so
        // a new template behaviour must implement CopyableBehaviour to survive the copy.
        if (auto* collider = dynamic_cast<const eng::BoxCollider2D*>(behaviour))
            CopyCollider(*collider, copy);
        else if (auto* visual = dynamic_cast<const BoardVisual*>(behaviour))
            CopyVisual(*visual, copy);
        else if (auto* copyable = dynamic_cast<const CopyableBehaviour*>(behaviour))
            copyable->CopyTo(copy);
    }
    // Set last, once the children and behaviours are all in place.
    copy.SetActive(original.ActiveSelf());
    return copy;
}

}  // namespace

eng::Node& Instantiate(const eng::Node& original, eng::Node* parent) {
    return CopyTree(original, parent);
}

}  // namespace GameClient
