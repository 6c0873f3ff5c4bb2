// The few things the UI stack and the shared screens ask of the engine's widgets: stretch a node over its
// parent, give a screen object its own canvas and hit test, set a label's text, listen to a button's
// clicks and size a rectangle. Kept in one place so that screens stay free of widget details.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Vec.h"
#include "engine/scene/Node.h"

namespace KaloUI {

// Anchors over the whole parent, pivot at the centre, zero offsets.
void StretchOverParent(eng::Node& node);
// Adds a canvas (overriding sorting) and a hit test to the node, each only when it has none.
void EnsureOwnCanvas(eng::Node& node);
// The text of the node's text widget; false when the node has none.
bool SetText(eng::Node& node, std::string_view text);
std::string GetText(const eng::Node& node);
// Calls `onClick` on every click of the node's button; false when the node has no button.
bool AddClickListener(eng::Node& node, std::function<void()> onClick);
// The size of the node's rectangle in layout units; false when it has none.
bool SetRectSize(eng::Node& node, eng::Vec2 size);
eng::Vec2 RectSize(const eng::Node& node);

}  // namespace KaloUI
