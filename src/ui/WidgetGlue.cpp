/*
 * Wraps engine widget calls in free functions that look up the needed component on the node each
 * time. The functions that place or size a rectangle add one when it is missing, while the readers
 * and the text and click helpers add nothing and fall back to the node's own value, a default or
 * false.
 */
#include "ui/WidgetGlue.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"

namespace KaloUI {

void StretchOverParent(eng::Node& node) {
    eng::RectTransform::Ensure(node).Stretch();
}

void EnsureOwnCanvas(eng::Node& node) {
    // Checked first so that a repeated call, as for a pooled object shown again, keeps the one
    // canvas it has.
    if (!node.GetBehaviour<eng::Canvas>()) node.AddBehaviour<eng::Canvas>();
}

std::pair<int, int> SortingOf(const eng::Node& node) {
    if (const auto* canvas = node.GetBehaviour<eng::Canvas>())
        return {canvas->SortLayer(), canvas->SortOrder()};
    return {node.SortLayer(), node.SortOrder()};
}

// Picks the canvas or the node by the same test as SortingOf, so both work on the same sorting.
void SetSortingOf(eng::Node& node, int layer, int order) {
    if (auto* canvas = node.GetBehaviour<eng::Canvas>())
        canvas->SetSorting(layer, order);
    else
        node.SetSorting(layer, order);
}

bool SetText(eng::Node& node, std::string_view text) {
    auto* label = node.GetBehaviour<eng::UIText>();
    if (!label) return false;
    label->SetText(text);
    return true;
}

std::string GetText(const eng::Node& node) {
    const auto* label = node.GetBehaviour<eng::UIText>();
    return label ? label->Text() : std::string();
}

bool AddClickListener(eng::Node& node, std::function<void()> onClick) {
    auto* button = node.GetBehaviour<eng::UIButton>();
    if (!button) return false;
    button->onClick.Add(std::move(onClick));
    return true;
}

void SetRectSize(eng::Node& node, eng::Vec2 size) {
    eng::RectTransform::Ensure(node).SetSize(size);
}

eng::Vec2 RectSize(const eng::Node& node) {
    const auto* rect = eng::RectTransform::Of(node);
    return rect ? rect->Size() : eng::Vec2{};
}

void SetRectPosition(eng::Node& node, eng::Vec2 position) {
    eng::RectTransform::Ensure(node).SetAnchoredPosition(position);
}

eng::Vec2 ReferenceResolutionOf(const eng::Node& node) {
    const eng::Canvas* canvas = eng::Canvas::RootOf(node);
    return canvas ? canvas->ReferenceResolution() : eng::Canvas::kDefaultReference;
}

}  // namespace KaloUI
