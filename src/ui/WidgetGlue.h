// The few things the UI stack and the shared screens ask of the engine's widgets: stretch a node over its
// parent, give a screen object its own canvas, read and set draw sorting through the canvas when there
// is one, set a label's text, listen to a button's clicks, and size and place rectangles. Kept in one
// place so that screens stay free of widget details.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Vec.h"
#include "engine/scene/Node.h"

namespace KaloUI {

// Anchors over the whole parent, pivot at the centre, zero offsets.
void StretchOverParent(eng::Node& node);
// Adds a canvas to the node when it has none (the UI system hit-tests every canvas, so that is all a
// screen object needs to be sorted and clicked on its own).
void EnsureOwnCanvas(eng::Node& node);
// The (layer, order) the node draws at: its canvas's when it has one, else the node's own sorting.
std::pair<int, int> SortingOf(const eng::Node& node);
// Sorts the node (through its canvas when it has one, which overrides the sorting above it).
void SetSortingOf(eng::Node& node, int layer, int order);
// The text of the node's text widget; false when the node has none.
bool SetText(eng::Node& node, std::string_view text);
std::string GetText(const eng::Node& node);
// Calls `onClick` on every click of the node's button; false when the node has no button.
bool AddClickListener(eng::Node& node, std::function<void()> onClick);
// The size and the anchored position (y up) of the node's rectangle; the setters add a rectangle
// when the node has none.
void SetRectSize(eng::Node& node, eng::Vec2 size);
eng::Vec2 RectSize(const eng::Node& node);
void SetRectPosition(eng::Node& node, eng::Vec2 position);
// The reference resolution of the node's root canvas (1080×1920 when there is none).
eng::Vec2 ReferenceResolutionOf(const eng::Node& node);

}  // namespace KaloUI
