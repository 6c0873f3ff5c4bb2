// Screen layouts: a JSON file (assets/Resources/UI/<Name>.json, per-language copies under
// Resources/<lang>/UI/) describing a node tree, parsed once into a template and instantiated as often as
// needed (the UI pool reuses instances; each instance is an independent tree).
//
// A node is an object with (all optional except that a root should be an object):
//   "name"       string, default "Node"
//   "active"     bool, default true
//   "rect"       {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "pos": [x, y], "size": [w, h]}
//                canvas units, y up (see RectTransform.h); "stretch": true is anchors 0..1 with zero size
//                delta; defaults: centre anchors and pivot, pos (0, 0), size (100, 100)
//   "scale"      [x, y] of the node, "rotation" degrees about z
//   "sorting"    {"layer": n, "order": n}: the node and its subtree draw at that key
//   "components" array of {"type": T, ...settings}
//   "children"   array of nodes, drawn after (above) their parent, in order
// Built-in component types and their settings:
//   Image       sprite "Atlas/Sprite", color, imageType "Simple"|"Sliced"|"Filled", fillAmount,
//               fillOrigin "Left"|"Right", preserveAspect, raycastTarget (default true)
//   Text        text (literal) or key (localization key), fontSize, color, align "Left"|"Center"|"Right",
//               valign "Top"|"Middle"|"Bottom", wrap, bold, bestFit (bool) with minSize,
//               outline {"size", "color"}, shadow {"offset", "color"}, raycastTarget (default false)
//   Button      interactable, pressedScale, target (path of the graphic to tint)
//   Toggle      isOn, interactable, graphic (path of the node shown while on)
//   InputField  text, characterLimit, content "Standard"|"Password"|"Integer"|"Alphanumeric",
//               textComponent, placeholder (paths of Text nodes)
//   ScrollRect  horizontal, vertical, inertia, decelerationRate, content, viewport (paths)
//   GridLayout  cellSize, spacing, padding [l, r, t, b], constraint "Flexible"|"FixedColumnCount"|
//               "FixedRowCount", constraintCount, fitContent
//   CanvasGroup alpha, interactable, blocksRaycasts
//   RectMask    (no settings) clips the subtree to the node's rectangle
//   Canvas      sortingLayer, sortingOrder, referenceResolution [w, h] (a root canvas)
// Any other type is looked up in BehaviourRegistry; one that is not registered is logged and skipped.
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1; paths are relative to the component's node
// ("Viewport/Content"), or to the template root with a leading "/".
//
// Worked example, a small dialog (UI/QuitDialog.json):
//   {"name": "QuitDialog", "rect": {"stretch": true},
//    "components": [{"type": "QuitDialog", "yes": "Panel/Yes", "title": "Panel/Title"}],
//    "children": [
//      {"name": "Panel", "rect": {"size": [820, 560]},
//       "components": [{"type": "Image", "sprite": "UI/dialog_frame", "imageType": "Sliced"}],
//       "children": [
//         {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
//                                   "pos": [0, -40], "size": [-80, 90]},
//          "components": [{"type": "Text", "key": "UI_QUIT_TITLE", "fontSize": 56, "bestFit": true,
//                          "minSize": 30, "color": "#5A3B1E"}]},
//         {"name": "Yes", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pos": [0, 120],
//                                 "size": [360, 130]},
//          "components": [{"type": "Image", "sprite": "UI/btn_green", "imageType": "Sliced"},
//                         {"type": "Button"}],
//          "children": [{"name": "Label", "rect": {"stretch": true},
//                        "components": [{"type": "Text", "key": "UI_YES", "fontSize": 48,
//                                        "outline": {"size": 3, "color": "#2E6B1F"}}]}]}]}]}
// "QuitDialog" is a behaviour the game registered; its Bind finds the button with data.Find<UIButton>("yes").
//
// Outside input: a file that does not parse, or whose root is not an object, gives a template that logs
// "layout <name>: <problem>" once and instantiates as a visible fallback (a magenta panel over the parent
// with the problem written on it, taking no hits); wrong values inside a good file are logged with the
// node's path and their defaults used; nesting deeper than 64 nodes is cut off (logged).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/ComponentData.h"

namespace eng {

class LayoutTemplate {
  public:
    // Never fails; see Ok() and Error().
    static std::shared_ptr<const LayoutTemplate> Parse(std::string_view json, std::string_view name);
    // Reads Resources/<path>.json through the resource loader (downloaded replacement first); a missing
    // file gives the fallback template.
    static std::shared_ptr<const LayoutTemplate> Load(std::string_view path);

    const std::string& Name() const { return name_; }
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Problems found in a file that parsed (bad values, deep nesting), one line each.
    const std::vector<std::string>& Warnings() const { return warnings_; }

    // A new instance of the tree under `parent` (nullptr: a scene root), laid out against the parent.
    Node& Instantiate(World& world, Node* parent) const;

    struct RectSpec {
        Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos{0, 0}, size{100, 100};
    };
    struct ComponentSpec {
        std::string type;
        TemplateValue props;
    };
    struct NodeSpec {
        std::string name = "Node";
        bool active = true;
        RectSpec rect;
        Vec2 scale{1, 1};
        float rotation = 0;
        std::optional<std::pair<int, int>> sorting;
        std::vector<ComponentSpec> components;
        std::vector<NodeSpec> children;
    };
    const NodeSpec& Root() const { return root_; }

  private:
    LayoutTemplate() = default;
    static std::shared_ptr<const LayoutTemplate> Fallback(std::string name, std::string error);

    std::string name_;
    std::string error_;
    std::vector<std::string> warnings_;
    NodeSpec root_;
    mutable std::vector<std::string> reportedTypes_;  // unknown component types already logged
};

}  // namespace eng
