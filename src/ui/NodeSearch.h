// Finding the nodes a screen binds to: by relative path ("Content/StartBtn") or, when no such path
// exists, as the first descendant with that name (depth first), so layouts may nest a bound node deeper.
#pragma once

#include <string_view>

#include "engine/scene/Node.h"

namespace KaloUI {

inline eng::Node* FindDescendantByName(const eng::Node& node, std::string_view name) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        eng::Node* child = node.Child(i);
        if (child->Name() == name) return child;
        if (eng::Node* found = FindDescendantByName(*child, name)) return found;
    }
    return nullptr;
}

inline eng::Node* FindDescendant(const eng::Node& node, std::string_view pathOrName) {
    if (pathOrName.empty()) return nullptr;
    if (eng::Node* found = node.Find(pathOrName)) return found;
    return FindDescendantByName(node, pathOrName);
}

}  // namespace KaloUI
