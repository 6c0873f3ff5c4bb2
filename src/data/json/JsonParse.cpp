// Parsing JSON text into tokens: RapidJSON's SAX reader (iterative, so deep input cannot exhaust the stack)
// hands raw number text to a builder that classifies numbers the way the game's documents expect.
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/json/Json.h"

namespace KaloPlugin::Data::Json {
namespace {

bool HasFraction(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '.' || c == 'e' || c == 'E') return true;
    }
    return false;
}

double ParseDouble(const char* text, size_t length) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text, text + length, value);
    if (ec == std::errc()) return value;
    // Out of range: strtod gives the infinity or the rounded-to-zero value the text stands for.
    std::string copy(text, length);
    return std::strtod(copy.c_str(), nullptr);
}

// Fractional text: a JFloat when a 32-bit float holds it (finite, and not a non-zero value flushed to zero),
// otherwise a JDouble.
JToken* MakeFraction(const char* text, size_t length) {
    float f = 0;
    const auto [end, ec] = std::from_chars(text, text + length, f);
    if (ec == std::errc() && std::isfinite(f)) return new JFloat(f);
    return new JDouble(ParseDouble(text, length));
}

// Integer text: JInt when it fits 32 bits, JLong when it fits 64, else the nearest double.
JToken* MakeInteger(const char* text, size_t length) {
    const bool negative = text[0] == '-';
    uint64_t magnitude = 0;
    for (size_t i = negative ? 1 : 0; i < length; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) return new JDouble(ParseDouble(text, length));
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        if (magnitude <= 0x80000000ull) return new JInt(static_cast<int32_t>(-static_cast<int64_t>(magnitude)));
        if (magnitude <= 0x8000000000000000ull) return new JLong(static_cast<int64_t>(0 - magnitude));
        return new JDouble(ParseDouble(text, length));
    }
    if (magnitude <= 0x7fffffffull) return new JInt(static_cast<int32_t>(magnitude));
    if (magnitude <= 0x7fffffffffffffffull) return new JLong(static_cast<int64_t>(magnitude));
    return new JDouble(ParseDouble(text, length));
}

}  // namespace

// SAX handler that assembles the tree. Finished children wait on one shared stack and move into their
// collection in one step when it closes, so every collection allocates its storage once.
class JTreeBuilder {
public:
    using Ch = char;
    using SizeType = rapidjson::SizeType;

    bool Null() { return Put(new JNull()); }
    bool Bool(bool b) { return Put(new JBool(b)); }
    // With raw numbers requested the reader reports every number through RawNumber.
    bool Int(int i) { return Put(new JInt(i)); }
    bool Uint(unsigned u) { return Put(MakeLongOrInt(u)); }
    bool Int64(int64_t i) { return Put(MakeLongOrInt(i)); }
    bool Uint64(uint64_t u) { return Put(new JDouble(static_cast<double>(u))); }
    bool Double(double d) { return Put(new JDouble(d)); }
    bool RawNumber(const Ch* text, SizeType length, bool) {
        return Put(HasFraction(text, length) ? MakeFraction(text, length) : MakeInteger(text, length));
    }
    bool String(const Ch* text, SizeType length, bool) {
        return Put(new JString(std::string_view(text, length)));
    }
    bool Key(const Ch* text, SizeType length, bool) {
        key_.assign(text, length);
        return true;
    }
    bool StartObject() { return Open(new JObject()); }
    bool EndObject(SizeType) { return Close(); }
    bool StartArray() { return Open(new JArray()); }
    bool EndArray(SizeType) { return Close(); }

    bool TooDeep() const { return tooDeep_; }
    JTokenPtr TakeRoot() { return std::move(root_); }

private:
    struct Frame {
        JCollectionPtr collection;
        size_t firstChild;
    };

    static JToken* MakeLongOrInt(int64_t v) {
        if (v >= INT32_MIN && v <= INT32_MAX) return new JInt(static_cast<int32_t>(v));
        return new JLong(v);
    }

    bool Put(JToken* raw) {
        JTokenPtr token(raw);
        if (frames_.empty()) {
            root_ = std::move(token);
            return true;
        }
        if (inObject_) token->SetName(key_);
        pending_.push_back(std::move(token));
        return true;
    }

    bool Open(JCollection* raw) {
        JCollectionPtr collection(raw);
        if (frames_.size() >= static_cast<size_t>(JToken::kMaxDepth)) {
            tooDeep_ = true;
            return false;
        }
        if (inObject_) collection->SetName(key_);
        frames_.push_back({std::move(collection), pending_.size()});
        inObject_ = raw->IsObject();
        return true;
    }

    bool Close() {
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        auto& items = frame.collection->items_;
        const auto first = pending_.begin() + static_cast<ptrdiff_t>(frame.firstChild);
        items.reserve(static_cast<size_t>(pending_.end() - first));
        items.insert(items.end(), std::make_move_iterator(first), std::make_move_iterator(pending_.end()));
        pending_.erase(first, pending_.end());
        if (frame.collection->IsObject()) static_cast<JObject&>(*frame.collection).RebuildIndex();
        inObject_ = !frames_.empty() && frames_.back().collection->IsObject();
        if (frames_.empty()) {
            root_ = std::move(frame.collection);
            return true;
        }
        pending_.push_back(std::move(frame.collection));
        return true;
    }

    std::vector<Frame> frames_;
    std::vector<JTokenPtr> pending_;
    std::string key_;
    JTokenPtr root_;
    bool inObject_ = false;
    bool tooDeep_ = false;
};

JTokenPtr JToken::Parse(std::string_view text) {
    if (text.empty()) return nullptr;
    constexpr unsigned kFlags =
        rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag;
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    JTreeBuilder builder;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
    if (builder.TooDeep()) {
        throw JsonException("JSON text is nested deeper than " + std::to_string(kMaxDepth) +
                            " levels (at offset " + std::to_string(result.Offset()) + ")");
    }
    if (result.IsError()) {
        throw JsonException(std::string("Malformed JSON text at offset ") + std::to_string(result.Offset()) +
                            ": " + rapidjson::GetParseError_En(result.Code()));
    }
    return builder.TakeRoot();
}

}  // namespace KaloPlugin::Data::Json
