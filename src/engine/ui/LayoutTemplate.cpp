/*
 * Turns layout JSON into a node tree in two stages. Parse has Reader copy the document into specs,
 * collecting warnings and keeping defaults where values are unusable; Instantiate then builds live
 * nodes from those specs and can do so repeatedly. Load fetches the text and hands it to Parse.
 * When the text is missing, malformed or not an object, the caller gets a template that shows the
 * error on screen instead of a null pointer. Instantiate works in passes over one list of pending
 * components, and the order of those passes is what lets components refer to each other.
 */
#include "engine/ui/LayoutTemplate.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/log/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/ui/BehaviourRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"

namespace eng {
namespace {

// Bounds the recursion of Reader::Node and, through the specs it produces, that of Instantiate.
// The root counts as depth 1.
constexpr int kMaxNodeDepth = 64;
// Bounds the recursion of Reader::Value; the component object itself is depth 1.
constexpr int kMaxValueDepth = 32;

using Json = rapidjson::Value;

// Copies everything it needs out of the RapidJSON tree, so the specs hold no pointers into the
// document, which dies when Parse returns. `warnings` refers to the template's own list.
struct Reader {
    std::string templateName;
    std::vector<std::string>& warnings;

    void Warn(const std::string& where, const std::string& what) { warnings.push_back(where + ": " + what); }

    TemplateValue Value(const Json& v, int depth, const std::string& where) {
        TemplateValue out;
        // The value becomes Null but is still added to its array or object by the caller, so the
        // positions of later array items do not shift.
        if (depth > kMaxValueDepth) {
            Warn(where, "value nested too deeply; ignored");
            return out;
        }
        if (v.IsBool()) {
            out.kind = TemplateValue::Kind::Bool;
            out.boolean = v.GetBool();
        } else if (v.IsNumber()) {
            out.kind = TemplateValue::Kind::Number;
            out.number = v.GetDouble();
        } else if (v.IsString()) {
            out.kind = TemplateValue::Kind::String;
            // The explicit length keeps text whole when it contains a NUL character.
            out.text.assign(v.GetString(), v.GetStringLength());
        } else if (v.IsArray()) {
            out.kind = TemplateValue::Kind::Array;
            for (const auto& item : v.GetArray()) out.items.push_back(Value(item, depth + 1, where));
        } else if (v.IsObject()) {
            out.kind = TemplateValue::Kind::Object;
            // Members keep their document order, duplicates included; TemplateValue::Get returns
            // the first match.
            for (const auto& m : v.GetObject())
                out.members.push_back({std::string(m.name.GetString(), m.name.GetStringLength()),
                                       Value(m.value, depth + 1, where)});
        }
        // JSON null matches none of the branches and leaves here with the default kind, Null.
        return out;
    }

    // Returns false both for an absent key, silently, and for a bad value, with a warning. In
    // either case `out` is untouched, so it must already hold the default.
    bool Vector(const Json& object, const char* key, Vec2& out, const std::string& where) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        const Json& v = it->value;
        if (v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber() &&
            std::isfinite(v[0].GetDouble()) && std::isfinite(v[1].GetDouble())) {
            out = {static_cast<float>(v[0].GetDouble()), static_cast<float>(v[1].GetDouble())};
            return true;
        }
        Warn(where, std::string("\"") + key + "\" should be [x, y]");
        return false;
    }

    void Rect(const Json& v, LayoutTemplate::RectSpec& rect, const std::string& where) {
        if (!v.IsObject()) {
            Warn(where, "\"rect\" should be an object");
            return;
        }
        auto stretch = v.FindMember("stretch");
        // Applied before the explicit keys so that those can override parts of it: "stretch": true
        // with "size": [-80, -80] keeps the anchors at 0 and 1 but takes the given size. A
        // "stretch" that is false or not a boolean changes nothing.
        if (stretch != v.MemberEnd() && stretch->value.IsBool() && stretch->value.GetBool()) {
            rect.anchorMin = {0, 0};
            rect.anchorMax = {1, 1};
            rect.size = {0, 0};
        }
        Vector(v, "anchorMin", rect.anchorMin, where);
        Vector(v, "anchorMax", rect.anchorMax, where);
        Vector(v, "pivot", rect.pivot, where);
        Vector(v, "pos", rect.pos, where);
        Vector(v, "size", rect.size, where);
    }

    // Fills `node` from one JSON object and recurses into its children. The name is read first
    // because it becomes part of `where`, the path that the later warnings carry: a child "Top" of
    // root "Menu" reports as "Menu/Top". Problems with the name itself are reported under the
    // parent's path.
    void Node(const Json& v, LayoutTemplate::NodeSpec& node, int depth, const std::string& parentPath) {
        if (auto it = v.FindMember("name"); it != v.MemberEnd()) {
            if (it->value.IsString())
                node.name.assign(it->value.GetString(), it->value.GetStringLength());
            else
                Warn(parentPath, "a node's \"name\" should be a string");
        }
        const std::string where = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        if (auto it = v.FindMember("active"); it != v.MemberEnd()) {
            if (it->value.IsBool())
                node.active = it->value.GetBool();
            else
                Warn(where, "\"active\" should be true or false");
        }
        if (auto it = v.FindMember("rect"); it != v.MemberEnd()) Rect(it->value, node.rect, where);
        Vector(v, "scale", node.scale, where);
        if (auto it = v.FindMember("rotation"); it != v.MemberEnd()) {
            if (it->value.IsNumber() && std::isfinite(it->value.GetDouble()))
                node.rotation = static_cast<float>(it->value.GetDouble());
            else
                Warn(where, "\"rotation\" should be a number");
        }
        if (auto it = v.FindMember("sorting"); it != v.MemberEnd()) {
            const Json& s = it->value;
            if (s.IsObject()) {
                auto layer = s.FindMember("layer"), order = s.FindMember("order");
                // A missing or non-integer layer or order counts as 0, without a warning.
                int l = layer != s.MemberEnd() && layer->value.IsInt() ? layer->value.GetInt() : 0;
                int o = order != s.MemberEnd() && order->value.IsInt() ? order->value.GetInt() : 0;
                // An empty object still sets (0, 0), which is not the same as leaving "sorting"
                // out: Instantiate calls SetSorting whenever a pair is present.
                node.sorting = std::make_pair(l, o);
            } else {
                Warn(where, "\"sorting\" should be {\"layer\": n, \"order\": n}");
            }
        }
        if (auto it = v.FindMember("components"); it != v.MemberEnd()) {
            if (!it->value.IsArray()) {
                Warn(where, "\"components\" should be an array");
            } else {
                for (const auto& c : it->value.GetArray()) {
                    // The order of these tests matters, since RapidJSON's operator[] requires the
                    // member to exist.
                    if (!c.IsObject() || !c.HasMember("type") || !c["type"].IsString()) {
                        Warn(where, "a component needs a \"type\" string; skipped");
                        continue;
                    }
                    LayoutTemplate::ComponentSpec spec;
                    spec.type.assign(c["type"].GetString(), c["type"].GetStringLength());
                    // The whole object is copied, so "type" is visible among the props beside the
                    // component's own settings.
                    spec.props = Value(c, 1, where);
                    node.components.push_back(std::move(spec));
                }
            }
        }
        if (auto it = v.FindMember("children"); it != v.MemberEnd()) {
            if (!it->value.IsArray()) {
                Warn(where, "\"children\" should be an array");
                return;
            }
            // A node at depth 64 is kept and loses its children; its siblings and the rest of the
            // tree are read as usual.
            if (depth + 1 > kMaxNodeDepth) {
                Warn(where,
                     "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + "; children left out");
                return;
            }
            for (const auto& child : it->value.GetArray()) {
                if (!child.IsObject()) {
                    Warn(where, "a child should be an object; skipped");
                    continue;
                }
                // The new spec is filled in place. The reference stays valid during the recursion
                // because deeper calls add to the child's own list, not to this one.
                node.children.emplace_back();
                Node(child, node.children.back(), depth + 1, where);
            }
        }
    }
};

// --- built-in widgets: made in a first pass, bound once every node and behaviour exists ---

using Make = std::function<void(eng::Node&, const ComponentData&)>;
using Bind = std::function<void(eng::Node&, const ComponentData&)>;
// `make` adds the widget and sets its plain values from the component's own settings. `bind`
// resolves references to other nodes and is empty for widgets that have none, so it is tested
// before the call.
struct BuiltIn {
    Make make;
    Bind bind;
};

HAlign ReadHAlign(const ComponentData& d) {
    // The index is cast straight to the enum, so the names must stand in the order of its
    // enumerators. The fallback 1 is "Center".
    return static_cast<HAlign>(d.Choice("align", {"Left", "Center", "Right"}, 1));
}
VAlign ReadVAlign(const ComponentData& d) {
    // Same rule for the order of the names; the fallback 1 is "Middle".
    return static_cast<VAlign>(d.Choice("valign", {"Top", "Middle", "Bottom"}, 1));
}

// Built on first use and unchanged afterwards, so the pointers to its entries that Instantiate
// keeps stay valid. A new widget needs its name here and in kBuiltIn in BehaviourRegistry.cpp:
// without the latter, the game could register a type that this table would hide.
const std::map<std::string, BuiltIn, std::less<>>& BuiltIns() {
    static const std::map<std::string, BuiltIn, std::less<>> table = {
        {"Image",
         {[](eng::Node& n, const ComponentData& d) {
              auto& image = n.AddBehaviour<UIImage>();
              image.SetSprite(d.String("sprite"));
              image.SetColor(d.Color("color", {}));
              int type = d.Choice("imageType", {"Simple", "Sliced", "Filled"}, 0);
              image.SetType(static_cast<ImageType>(type));
              image.SetFillAmount(d.Float("fillAmount", 1));
              image.SetFillOrigin(d.Choice("fillOrigin", {"Left", "Right"}, 0) == 1 ? FillOrigin::Right
                                                                                    : FillOrigin::Left);
              image.SetPreserveAspect(d.Bool("preserveAspect", false));
              image.SetRaycastTarget(d.Bool("raycastTarget", true));
          },
          {}}},
        {"Text",
         {[](eng::Node& n, const ComponentData& d) {
              auto& text = n.AddBehaviour<UIText>();
              // "key" wins when both are given; "text" is then not read.
              if (d.Has("key"))
                  text.SetKey(d.String("key"));
              else
                  text.SetText(d.String("text"));
              text.SetFontSize(d.Int("fontSize", 40));
              text.SetColor(d.Color("color", {}));
              text.SetAlignment(ReadHAlign(d), ReadVAlign(d));
              text.SetWrap(d.Bool("wrap", false));
              text.SetBold(d.Bool("bold", false));
              // "minSize" has an effect only together with "bestFit".
              if (d.Bool("bestFit", false)) text.SetBestFit(d.Int("minSize", 12));
              // Nested settings bypass the typed readers, so a wrong kind in here is skipped
              // without a log line. ParseColor leaves the outline's default colour in place when
              // it fails.
              if (const TemplateValue* o = d.Props().Get("outline");
                  o && o->kind == TemplateValue::Kind::Object) {
                  TextOutline outline;
                  if (const TemplateValue* size = o->Get("size"); size && size->IsNumber())
                      outline.size = static_cast<int>(size->number);
                  if (const TemplateValue* c = o->Get("color")) ParseColor(*c, outline.color);
                  text.SetOutline(outline);
              }
              if (const TemplateValue* s = d.Props().Get("shadow");
                  s && s->kind == TemplateValue::Kind::Object) {
                  TextShadow shadow;
                  if (const TemplateValue* off = s->Get("offset");
                      off && off->kind == TemplateValue::Kind::Array && off->items.size() == 2)
                      shadow.offset = {static_cast<float>(off->items[0].number),
                                       static_cast<float>(off->items[1].number)};
                  if (const TemplateValue* c = s->Get("color")) ParseColor(*c, shadow.color);
                  text.SetShadow(shadow);
              }
              text.SetRaycastTarget(d.Bool("raycastTarget", false));
          },
          {}}},
        {"Button",
         {[](eng::Node& n, const ComponentData& d) {
              auto& button = n.AddBehaviour<UIButton>();
              button.SetInteractable(d.Bool("interactable", true));
              // The fallback is the button's own initial value, so the default lives in one place,
              // the widget class.
              button.pressedScale = d.Float("pressedScale", button.pressedScale);
          },
          [](eng::Node& n, const ComponentData& d) {
              // The target is optional. Without this test, Find would log a missing key for each
              // button that does not name one.
              if (!d.Has("target")) return;
              if (auto* graphic = d.Find<UIGraphic>("target"))
                  n.GetBehaviour<UIButton>()->SetTargetGraphic(graphic);
          }}},
        {"Toggle",
         {[](eng::Node& n, const ComponentData& d) {
              auto& toggle = n.AddBehaviour<UIToggle>();
              toggle.SetIsOn(d.Bool("isOn", true), true);
              toggle.SetInteractable(d.Bool("interactable", true));
          },
          [](eng::Node& n, const ComponentData& d) {
              if (d.Has("graphic")) n.GetBehaviour<UIToggle>()->SetGraphic(d.FindNode("graphic"));
          }}},
        {"InputField",
         {[](eng::Node& n, const ComponentData& d) {
              auto& field = n.AddBehaviour<UIInputField>();
              field.SetCharacterLimit(d.Int("characterLimit", 0));
              field.SetContent(static_cast<InputContent>(
                  d.Choice("content", {"Standard", "Password", "Integer", "Alphanumeric"}, 0)));
              field.SetText(d.String("text"));
          },
          [](eng::Node& n, const ComponentData& d) {
              auto* field = n.GetBehaviour<UIInputField>();
              // When the key is present but the lookup fails, the setter receives nullptr; the
              // Button binder above skips its setter in that case.
              if (d.Has("textComponent")) field->SetTextComponent(d.Find<UIText>("textComponent"));
              if (d.Has("placeholder")) field->SetPlaceholder(d.Find<UIText>("placeholder"));
          }}},
        {"ScrollRect",
         {[](eng::Node& n, const ComponentData& d) {
              auto& scroll = n.AddBehaviour<UIScrollRect>();
              scroll.horizontal = d.Bool("horizontal", false);
              scroll.vertical = d.Bool("vertical", true);
              scroll.inertia = d.Bool("inertia", true);
              // Keeps the rate within 0..1 whatever the template says.
              scroll.decelerationRate = std::clamp(d.Float("decelerationRate", 0.135f), 0.f, 1.f);
          },
          [](eng::Node& n, const ComponentData& d) {
              auto* scroll = n.GetBehaviour<UIScrollRect>();
              // Each node built from a spec has a RectTransform, so for those this lookup fails
              // only when the path names no node.
              if (d.Has("content")) scroll->SetContent(d.Find<RectTransform>("content"));
              if (d.Has("viewport")) scroll->SetViewport(d.Find<RectTransform>("viewport"));
          }}},
        {"GridLayout",
         {[](eng::Node& n, const ComponentData& d) {
              auto& grid = n.AddBehaviour<UIGridLayout>();
              grid.cellSize = d.Vector("cellSize", grid.cellSize);
              grid.spacing = d.Vector("spacing", grid.spacing);
              // The order is left, right, top, bottom: [10, 20, 30, 40] puts 10 on the left and 40
              // at the bottom. An array of another length leaves the grid's own padding.
              if (const TemplateValue* p = d.Props().Get("padding");
                  p && p->kind == TemplateValue::Kind::Array && p->items.size() == 4) {
                  grid.paddingLeft = static_cast<float>(p->items[0].number);
                  grid.paddingRight = static_cast<float>(p->items[1].number);
                  grid.paddingTop = static_cast<float>(p->items[2].number);
                  grid.paddingBottom = static_cast<float>(p->items[3].number);
              }
              grid.constraint = static_cast<GridConstraint>(
                  d.Choice("constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, 0));
              // Zero and negative counts become 1, so the grid has at least one column or row to
              // work with.
              grid.constraintCount = std::max(1, d.Int("constraintCount", 2));
              grid.fitContent = d.Bool("fitContent", false);
          },
          {}}},
        {"CanvasGroup",
         {[](eng::Node& n, const ComponentData& d) {
              auto& group = n.AddBehaviour<UICanvasGroup>();
              group.SetAlpha(d.Float("alpha", 1));
              group.interactable = d.Bool("interactable", true);
              group.blocksRaycasts = d.Bool("blocksRaycasts", true);
          },
          {}}},
        {"RectMask", {[](eng::Node& n, const ComponentData&) { n.AddBehaviour<UIRectMask>(); }, {}}},
        {"Canvas",
         {[](eng::Node& n, const ComponentData& d) {
              auto& canvas = n.AddBehaviour<Canvas>();
              if (d.Has("referenceResolution"))
                  canvas.SetReferenceResolution(d.Vector("referenceResolution", Canvas::kDefaultReference));
              // Either key alone turns on the sorting override, with the other value taken as 0.
              // With neither, the canvas keeps its initial, non-overriding state.
              if (d.Has("sortingOrder") || d.Has("sortingLayer"))
                  canvas.SetSorting(d.Int("sortingLayer", 0), d.Int("sortingOrder", 0));
          },
          {}}},
    };
    return table;
}

// One component waiting to be made and bound. `spec` points into the template and `custom` into
// the registry, so a type must stay registered until binding is over. `made` is used for
// registered behaviours alone; binding skips them when it is empty.
struct Pending {
    eng::Node* node;
    const LayoutTemplate::ComponentSpec* spec;
    const BuiltIn* builtIn;
    const BehaviourRegistry::Entry* custom;
    Handle<Behaviour> made;
};

}  // namespace

// Builds the error display out of ordinary specs, a coloured panel with a text child, so
// Instantiate needs no special case for it. The cause also stays in error_.
std::shared_ptr<const LayoutTemplate> LayoutTemplate::Fallback(std::string name, std::string error) {
    Log::Error("layout " + name + ": " + error);
    auto t = std::shared_ptr<LayoutTemplate>(new LayoutTemplate());
    t->name_ = std::move(name);
    t->error_ = std::move(error);
    NodeSpec& root = t->root_;
    // Keeps the last part of the path: "ui/MainBoard" gives "MainBoard". Without a slash,
    // find_last_of returns npos, adding 1 wraps to 0, and the whole name is used.
    root.name = t->name_.substr(t->name_.find_last_of('/') + 1);
    root.rect.anchorMin = {0, 0};
    root.rect.anchorMax = {1, 1};
    root.rect.size = {0, 0};
    ComponentSpec panel{"Image", {}};
    panel.props.kind = TemplateValue::Kind::Object;
    TemplateValue colour;
    colour.kind = TemplateValue::Kind::String;
    colour.text = "#B0209ED0";
    TemplateValue no;
    no.kind = TemplateValue::Kind::Bool;
    // `no` never sets its boolean, which starts as false, so the panel is not a raycast target.
    panel.props.members = {{"color", colour}, {"raycastTarget", no}};
    root.components.push_back(panel);
    NodeSpec label;
    label.name = "Problem";
    // Takes over the root's full-stretch anchors; the next line then changes the size alone.
    label.rect = root.rect;
    label.rect.size = {-80, -80};
    ComponentSpec text{"Text", {}};
    text.props.kind = TemplateValue::Kind::Object;
    TemplateValue message;
    message.kind = TemplateValue::Kind::String;
    message.text = "layout " + t->name_ + ":\n" + t->error_;
    TemplateValue yes;
    yes.kind = TemplateValue::Kind::Bool;
    yes.boolean = true;
    text.props.members = {{"text", message}, {"wrap", yes}, {"bestFit", yes}};
    label.components.push_back(text);
    // The label is copied here, so it must be complete by this point.
    root.children.push_back(label);
    return t;
}

std::shared_ptr<const LayoutTemplate> LayoutTemplate::Parse(std::string_view json, std::string_view name) {
    rapidjson::Document doc;
    // The iterative flag keeps deeply nested input from exhausting the stack, as the depth limits
    // above apply only once parsing is done. The stop flag ignores whatever follows the root
    // value. The size is passed because a string_view need not end in NUL.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(json.data(), json.size());
    if (doc.HasParseError())
        return Fallback(std::string(name), std::string("malformed JSON: ") +
                                               rapidjson::GetParseError_En(doc.GetParseError()) +
                                               " at offset " + std::to_string(doc.GetErrorOffset()));
    // Reader::Node calls FindMember straight away, which RapidJSON allows on objects only.
    if (!doc.IsObject()) return Fallback(std::string(name), "the root is not an object");
    auto t = std::shared_ptr<LayoutTemplate>(new LayoutTemplate());
    t->name_ = name;
    // The reader writes its warnings directly into the template, where they remain after being
    // logged below.
    Reader reader{t->name_, t->warnings_};
    reader.Node(doc, t->root_, 1, "");
    for (const std::string& w : t->warnings_) Log::Warning("layout " + t->name_ + ": " + w);
    return t;
}

// The path doubles as the template's name, so log lines and the error panel show which file was
// meant.
std::shared_ptr<const LayoutTemplate> LayoutTemplate::Load(std::string_view path) {
    std::optional<std::string> text = resources::LoadTextAsset(path);
    if (!text) return Fallback(std::string(path), "no such layout file");
    return Parse(*text, path);
}

// Builds one instance under `parent` and returns its root. The template itself is not consumed. An
// exception derived from std::exception in one component is logged and the remaining components
// are still processed.
Node& LayoutTemplate::Instantiate(World& world, Node* parent) const {
    std::vector<Pending> pending;
    bool first = true;
    // A std::function rather than a plain lambda because it has to call itself for the children.
    std::function<eng::Node&(const NodeSpec&, eng::Node*)> build = [&](const NodeSpec& spec,
                                                                       eng::Node* under) -> eng::Node& {
        eng::Node& node = world.CreateNode(spec.name, under);
        // Everything starts inactive; activation at the end sends OnEnable once all is bound.
        if (first || !spec.active) node.SetActive(false);
        // Clears the flag before the children are built, so the root alone is forced inactive.
        // Descendants go by their own "active" setting and wait on the root.
        first = false;
        // Added ahead of the components, so widgets and behaviours find the rectangle already set
        // up when they are made.
        RectTransform& rect = node.AddBehaviour<RectTransform>();
        rect.SetAnchors(spec.rect.anchorMin, spec.rect.anchorMax);
        rect.SetPivot(spec.rect.pivot);
        rect.SetSizeDelta(spec.rect.size);
        rect.SetAnchoredPosition(spec.rect.pos);
        if (!(spec.scale == Vec2{1, 1})) node.SetLocalScale({spec.scale.x, spec.scale.y, 1});
        if (spec.rotation != 0) node.SetRotationZ(spec.rotation);
        if (spec.sorting) node.SetSorting(spec.sorting->first, spec.sorting->second);
        for (const ComponentSpec& component : spec.components) {
            // Types missing from the table are queued with a null builtIn, and the second pass
            // looks them up in the registry. Queuing happens before the children are built, so a
            // parent's components precede those of its descendants.
            auto builtIn = BuiltIns().find(component.type);
            pending.push_back(
                {&node, &component, builtIn != BuiltIns().end() ? &builtIn->second : nullptr, nullptr, {}});
        }
        for (const NodeSpec& child : spec.children) build(child, &node);
        return node;
    };
    eng::Node& root = build(root_, parent);

    // Makes a short-lived view for a single call. It refers to the spec and to this template's
    // name, so a factory or binder must copy whatever it wants to keep.
    auto data = [&](const Pending& p) {
        return ComponentData(p.spec->type, p.spec->props, *p.node, root, name_);
    };
    for (Pending& p : pending) {
        if (!p.builtIn) continue;
        try {
            p.builtIn->make(*p.node, data(p));
        } catch (const std::exception& e) {
            Log::Exception("layout " + name_ + ": " + p.spec->type, e);
        }
    }
    for (Pending& p : pending) {
        if (p.builtIn) continue;
        // Looked up at each instantiation, not at parse time, so a type registered after the
        // template was loaded is still found.
        p.custom = BehaviourRegistry::Find(p.spec->type);
        if (!p.custom) {
            // Each unknown type is reported once per template, however many nodes or instances use
            // it. Instantiate is const yet writes this list, so one template should be
            // instantiated by one thread at a time.
            if (std::find(reportedTypes_.begin(), reportedTypes_.end(), p.spec->type) ==
                reportedTypes_.end()) {
                reportedTypes_.push_back(p.spec->type);
                Log::Warning("layout " + name_ + ": unknown component type \"" + p.spec->type + "\" on " +
                             p.node->Name() + "; skipped");
            }
            // `custom` stays null, which makes the binding pass skip this component too.
            continue;
        }
        try {
            p.made = Handle<Behaviour>(p.custom->factory(*p.node, data(p)));
        } catch (const std::exception& e) {
            Log::Exception("layout " + name_ + ": " + p.spec->type, e);
        }
        // Reached after a factory that returned nullptr and after one that threw; the second case
        // therefore logs two lines.
        if (!p.made)
            Log::Warning("layout " + name_ + ": \"" + p.spec->type + "\" was not made on " + p.node->Name());
    }
    // Built-in widgets and registered behaviours bind in one sequence, parents before children and
    // in listing order on a node. A binder can rely on the others having been made, but not on
    // those later in the list having been bound.
    for (Pending& p : pending) {
        try {
            if (p.builtIn && p.builtIn->bind) p.builtIn->bind(*p.node, data(p));
            if (p.custom && p.custom->bind && p.made) p.custom->bind(*p.made, data(p));
        } catch (const std::exception& e) {
            Log::Exception("layout " + name_ + ": binding " + p.spec->type, e);
        }
    }
    // Runs before activation so that OnEnable handlers see rectangles already laid out. The root's
    // RectTransform was added in `build`.
    RectTransform::Of(root)->ApplyLayout();
    // A template whose root has "active": false comes back inactive, and activating it is left to
    // the caller.
    if (root_.active) root.SetActive(true);
    return root;
}

}  // namespace eng
