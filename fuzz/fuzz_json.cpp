// Arbitrary bytes through the JSON document model: parsing never crashes, and whatever parses writes back
// to text that parses again to the same text (compact and indented). The one allowed change: a double
// that a float can hold is read back as a float (fractions keep float precision), after which the text
// is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/json/Json.h"

using namespace KaloPlugin::Data::Json;

namespace {

bool HoldsDouble(const JTokenPtr& root) {
    std::vector<JTokenPtr> pending{root};
    while (!pending.empty()) {
        const JTokenPtr token = pending.back();
        pending.pop_back();
        if (token->Kind() == JKind::Double) return true;
        if (const JCollectionPtr collection = token->GetCollection())
            pending.insert(pending.end(), collection->begin(), collection->end());
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JTokenPtr token = JToken::OptParse(text);
    if (!token) return 0;
    const std::string compact = token->ToJsonString();
    const JTokenPtr again = JToken::Parse(compact);
    if (!again) std::abort();
    const std::string second = again->ToJsonString();
    if (second != compact) {
        if (!HoldsDouble(token)) std::abort();
        if (JToken::Parse(second)->ToJsonString() != second) std::abort();
    }
    const JTokenPtr pretty = JToken::Parse(token->ToFormatString());
    if (!pretty || pretty->ToJsonString() != second) std::abort();
    // Reads on whatever came out must answer without crashing.
    if (const JCollectionPtr collection = token->GetCollection()) {
        for (const JTokenPtr& child : collection) {
            (void)child->OptInt(0);
            (void)child->OptString();
            try {
                (void)token->Get(child->Name());
            } catch (const JsonException&) {
                // an array segment that is not a number, or out of range: raised by design
            }
        }
    }
    return 0;
}
