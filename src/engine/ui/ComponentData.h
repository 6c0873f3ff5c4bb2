// The settings of one component in a layout template, as given to the behaviour made from it: typed
// reads with defaults (a value of the wrong type is logged and the default used), colours, vectors, and
// child nodes named by path for binding fields ("coinText": "Top/Coin/Label").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Vec.h"
#include "engine/scene/Node.h"

namespace eng {

struct TemplateMember;

// A JSON value of a template.
struct TemplateValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<TemplateValue> items;
    std::vector<TemplateMember> members;

    const TemplateValue* Get(std::string_view key) const;
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
};

struct TemplateMember {
    std::string name;
    TemplateValue value;
};

inline const TemplateValue* TemplateValue::Get(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

class ComponentData {
  public:
    ComponentData(std::string_view type, const TemplateValue& props, Node& node, Node& templateRoot,
                  std::string_view templateName)
        : type_(type), props_(props), node_(node), root_(templateRoot), templateName_(templateName) {}

    std::string_view Type() const { return type_; }
    const TemplateValue& Props() const { return props_; }
    Node& GetNode() const { return node_; }
    Node& TemplateRoot() const { return root_; }
    std::string_view TemplateName() const { return templateName_; }

    bool Has(std::string_view key) const { return props_.Get(key) != nullptr; }
    std::string String(std::string_view key, std::string_view fallback = "") const;
    double Number(std::string_view key, double fallback) const;
    float Float(std::string_view key, float fallback) const {
        return static_cast<float>(Number(key, fallback));
    }
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    // [x, y].
    Vec2 Vector(std::string_view key, Vec2 fallback) const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    ColorF Color(std::string_view key, ColorF fallback) const;
    // One of `names` (case-insensitive), as its index; the fallback for anything else (logged).
    int Choice(std::string_view key, std::initializer_list<std::string_view> names, int fallback) const;

    // The node named by the path in `key`: relative to this component's node ("" is the node itself),
    // or to the template's root with a leading "/". nullptr, logged, when the key or the node is missing.
    Node* FindNode(std::string_view key) const;
    // The T on the node named by `key`; nullptr, logged, when either is missing.
    template <class T>
    T* Find(std::string_view key) const {
        Node* node = FindNode(key);
        if (!node) return nullptr;
        T* found = node->GetBehaviour<T>();
        if (!found)
            Problem(std::string(key), "names node \"" + node->Name() + "\" without the component needed");
        return found;
    }

    // Logs "layout <template>: <node> <type>.<key> <what>".
    void Problem(const std::string& key, const std::string& what) const;

  private:
    const TemplateValue* Typed(std::string_view key, TemplateValue::Kind kind, const char* expected) const;

    std::string_view type_;
    const TemplateValue& props_;
    Node& node_;
    Node& root_;
    std::string_view templateName_;
};

bool ParseColor(const TemplateValue& value, ColorF& out);

}  // namespace eng
