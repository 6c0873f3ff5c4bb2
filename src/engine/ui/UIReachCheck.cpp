#include "engine/ui/UIReachCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

// A graphic this faint is not seen: a layer of it over a control hides nothing from the player.
constexpr float kInvisibleAlpha = 0.02f;

std::string KindOf(const Behaviour& control) {
    if (dynamic_cast<const UIToggle*>(&control)) return "toggle";
    if (dynamic_cast<const UIButton*>(&control)) return "button";
    if (dynamic_cast<const UIInputField*>(&control)) return "input field";
    return "control";
}

bool TakesPresses(Behaviour& behaviour) {
    auto* handler = dynamic_cast<PointerHandler*>(&behaviour);
    return handler && handler->HandlesPress() && behaviour.IsActiveAndEnabled();
}

// "Root/Child/Node": up to the first of `roots` met on the way, else up to the scene root.
std::string PathOf(const Node* node, std::span<Node* const> roots) {
    if (!node) return {};
    std::string path = node->Name();
    for (const Node* n = node; n->Parent(); n = n->Parent()) {
        if (std::find(roots.begin(), roots.end(), n) != roots.end()) break;
        path = n->Parent()->Name() + "/" + path;
    }
    return path;
}

// The drawn bounds of a rectangle, window pixels.
struct Bounds {
    Vec2 min, max;
    explicit Bounds(const RectTransform& rect) {
        const auto corners = rect.WorldCorners();
        min = max = corners[0];
        for (const Vec2& c : corners) {
            min = {std::min(min.x, c.x), std::min(min.y, c.y)};
            max = {std::max(max.x, c.x), std::max(max.y, c.y)};
        }
    }
    Vec2 Middle() const { return (min + max) * 0.5f; }
    bool Contains(const Bounds& other) const {
        return min.x <= other.min.x && min.y <= other.min.y && max.x >= other.max.x && max.y >= other.max.y;
    }
};

struct Search {
    UISystem& ui;
    std::span<Node* const> roots;
    std::span<const DrawItem> drawList;
    ReachReport report;

    bool OnScreen(Vec2 p) const {
        const Screen& screen = ui.GetScreen();
        return p.x >= 0 && p.y >= 0 && p.x < screen.Width() && p.y < screen.Height();
    }

    // The first of the roots that holds `node`, or null.
    const Node* RootOf(const Node& node) const {
        for (Node* root : roots)
            if (root && (&node == root || node.IsChildOf(*root))) return root;
        return nullptr;
    }

    // Where `node` (and, with `subtree`, anything under it) is drawn last; -1 when it is not drawn.
    std::ptrdiff_t DrawnAt(const Node& node, bool subtree) const {
        for (std::ptrdiff_t i = std::ssize(drawList) - 1; i >= 0; --i) {
            const Node* n = drawList[i].node;
            if (n == &node || (subtree && n->IsChildOf(node))) return i;
        }
        return -1;
    }

    // A control lies under something drawn over it on purpose when that is another screen (an advert card
    // over a dialog), or a visible part of its own screen that hides the whole control (a pause backdrop
    // over the play bar). Anything else that takes the tap first is a fault: a picture that only overlaps
    // the control, or a layer nobody sees.
    bool CoveredOnPurpose(const Node& control, const Node& cover) const {
        const std::ptrdiff_t coverAt = DrawnAt(cover, false);
        if (coverAt <= DrawnAt(control, true)) return false;  // the tap fell through to what lies behind
        if (RootOf(cover) != RootOf(control)) return true;
        const auto* graphic = cover.GetBehaviour<UIGraphic>();
        const RectTransform* coverRect = RectTransform::Of(cover);
        const RectTransform* controlRect = RectTransform::Of(control);
        const bool visible = graphic && graphic->Color().a * drawList[coverAt].color.a > kInvisibleAlpha;
        return visible && coverRect && controlRect && Bounds(*coverRect).Contains(Bounds(*controlRect));
    }

    void Check(Node& node, Behaviour& control) {
        const RectTransform* rect = RectTransform::Of(node);
        if (!rect) return;
        const Vec2 middle = Bounds(*rect).Middle();
        if (!OnScreen(middle) || !UIRectMask::PointVisible(node, middle) ||
            !UICanvasGroup::BlocksRaycastsAt(node))
            return;
        Behaviour* pressed = ui.ControlAt(middle);
        Node* reached = ui.Raycast(middle);
        if (pressed != &control && reached && CoveredOnPurpose(node, *reached)) return;
        ++report.shown;
        if (pressed == &control) return;
        report.unreachable.push_back({PathOf(&node, roots), KindOf(control), middle, PathOf(reached, roots),
                                      pressed ? PathOf(&pressed->GetNode(), roots) : std::string()});
    }

    void Walk(Node& node) {
        if (!node.ActiveInHierarchy()) return;
        for (size_t i = 0; i < node.BehaviourCount(); ++i)
            if (Behaviour* b = node.BehaviourAt(i); TakesPresses(*b)) Check(node, *b);
        for (size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i));
    }
};

std::string Pixel(float v) {
    return std::to_string(static_cast<long>(std::lround(v)));
}

}  // namespace

std::string UnreachableControl::Describe() const {
    std::string line = control + " (" + kind + ") at (" + Pixel(tapAt.x) + ", " + Pixel(tapAt.y) + "): ";
    if (reached.empty()) return line + "the tap reaches nothing";
    if (reachedControl.empty()) return line + "the tap reaches " + reached + ", which is no control";
    if (reachedControl == reached) return line + "the tap presses " + reachedControl + " instead";
    return line + "the tap reaches " + reached + " and presses " + reachedControl + " instead";
}

ReachReport CheckControlsReachable(UISystem& ui, std::span<Node* const> roots) {
    ui.RefreshLayout();
    // Raycast collects the draw list again into the same storage: keep a copy.
    const auto list = ui.GetWorld().CollectDrawList();
    const std::vector<DrawItem> drawList(list.begin(), list.end());
    Search search{ui, roots, drawList, {}};
    for (Node* root : roots)
        if (root) search.Walk(*root);
    return std::move(search.report);
}

}  // namespace eng
