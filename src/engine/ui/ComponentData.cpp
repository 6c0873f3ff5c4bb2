/*
 * Reads the settings of one component from its parsed JSON value and supplies a default for what
 * is absent or unusable. In the value readers a missing key falls back silently, while a value of
 * the wrong shape is logged through Problem with the node's path. Typed does that check for
 * strings, numbers and booleans; vectors, colours and choices test their own shapes. FindNode has
 * no default, so it logs a missing key too.
 */
#include "engine/ui/ComponentData.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace eng {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative char values, which
               // non-ASCII bytes can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Climbs from the node and stops at the template's root, so nodes above the instance stay out of
// the message. For the root itself the result is just its name.
std::string PathOf(const Node& node, const Node& root) {
    std::string path = node.Name();
    for (const Node* n = node.Parent(); n && &node != &root; n = n->Parent()) {
        path = n->Name() + "/" + path;
        if (n == &root) break;
    }
    return path;
}

}  // namespace

// Writes `out` only on success, so callers can pass a colour already holding their default.
bool ParseColor(const TemplateValue& value, ColorF& out) {
    if (value.IsString()) {
        const std::string& s = value.text;
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float channels[4] = {1, 1, 1, 1};
        // Steps over two digits at a time: "#FF8000" gives 255/255, 128/255 and 0/255 in channels
        // 0 to 2, and alpha keeps its initial 1 because no fourth pair exists.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            channels[i / 2] = (hi * 16 + lo) / 255.f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    if (value.kind == TemplateValue::Kind::Array && (value.items.size() == 3 || value.items.size() == 4)) {
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.items.size(); ++i) {
            if (!value.items[i].IsNumber() || !std::isfinite(value.items[i].number)) return false;
            channels[i] = std::clamp(static_cast<float>(value.items[i].number), 0.f, 1.f);
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    return false;
}

void ComponentData::Problem(const std::string& key, const std::string& what) const {
    Log::Warning("layout " + std::string(templateName_) + ": " + PathOf(node_, root_) + " " +
                 std::string(type_) + "." + key + " " + what);
}

// Returns nullptr both for a missing key and for a wrong kind; only the second is logged.
const TemplateValue* ComponentData::Typed(std::string_view key, TemplateValue::Kind kind,
                                          const char* expected) const {
    const TemplateValue* value = props_.Get(key);
    if (!value) return nullptr;
    if (value->kind != kind) {
        Problem(std::string(key), std::string("should be ") + expected + "; using the default");
        return nullptr;
    }
    return value;
}

std::string ComponentData::String(std::string_view key, std::string_view fallback) const {
    const TemplateValue* value = Typed(key, TemplateValue::Kind::String, "a string");
    return value ? value->text : std::string(fallback);
}

double ComponentData::Number(std::string_view key, double fallback) const {
    const TemplateValue* value = Typed(key, TemplateValue::Kind::Number, "a number");
    // A non-finite number also yields the fallback, without a log line.
    return value && std::isfinite(value->number) ? value->number : fallback;
}

int ComponentData::Int(std::string_view key, int fallback) const {
    double n = Number(key, fallback);
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(std::clamp(std::round(n), -1e9, 1e9));
}

bool ComponentData::Bool(std::string_view key, bool fallback) const {
    const TemplateValue* value = Typed(key, TemplateValue::Kind::Bool, "true or false");
    return value ? value->boolean : fallback;
}

Vec2 ComponentData::Vector(std::string_view key, Vec2 fallback) const {
    const TemplateValue* value = props_.Get(key);
    if (!value) return fallback;
    if (value->kind == TemplateValue::Kind::Array && value->items.size() == 2 && value->items[0].IsNumber() &&
        value->items[1].IsNumber() && std::isfinite(value->items[0].number) &&
        std::isfinite(value->items[1].number))
        return {static_cast<float>(value->items[0].number), static_cast<float>(value->items[1].number)};
    Problem(std::string(key), "should be [x, y]; using the default");
    return fallback;
}

ColorF ComponentData::Color(std::string_view key, ColorF fallback) const {
    const TemplateValue* value = props_.Get(key);
    if (!value) return fallback;
    ColorF out;
    if (ParseColor(*value, out)) return out;
    Problem(std::string(key), "should be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]; using the default");
    return fallback;
}

// The result is a position in `names`, so a caller that casts it to an enum must list the names in
// the enum's order. A value that is not a string skips the search and is logged like an unknown
// name.
int ComponentData::Choice(std::string_view key, std::initializer_list<std::string_view> names,
                          int fallback) const {
    const TemplateValue* value = props_.Get(key);
    if (!value) return fallback;
    if (value->IsString()) {
        int index = 0;
        for (std::string_view name : names) {
            if (SameIgnoringCase(name, value->text)) return index;
            ++index;
        }
    }
    std::string list;
    for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    Problem(std::string(key), "should be one of " + list + "; using the default");
    return fallback;
}

// Callers for which the reference is optional test Has first, since an absent key is logged here.
Node* ComponentData::FindNode(std::string_view key) const {
    const TemplateValue* value = props_.Get(key);
    if (!value || !value->IsString()) {
        Problem(std::string(key), value ? "should be a node path" : "is missing (a node path)");
        return nullptr;
    }
    std::string_view path = value->text;
    Node* found = nullptr;
    // Must be tested before path[0] is read.
    if (path.empty()) {
        found = &node_;
    } else if (path[0] == '/') {
        // "/" alone is the root; "/Top/Coin" searches from the root for "Top/Coin".
        found = path.size() == 1 ? &root_ : root_.Find(path.substr(1));
    } else {
        found = node_.Find(path);
    }
    if (!found) Problem(std::string(key), "names no node \"" + std::string(path) + "\"");
    return found;
}

}  // namespace eng
