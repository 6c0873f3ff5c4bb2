// Parsing JSON text into tokens: RapidJSON's SAX reader (iterative, so deep input cannot exhaust the stack)
// hands raw number text to a builder that classifies numbers the way the game's documents expect.
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/json/Json.h"

namespace KaloPlugin::Data::Json {
namespace {

double ParseDouble(const char* text, size_t length) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text, text + length, value);
    if (ec == std::errc()) return value;
    // Out of range: strtod gives the infinity or the rounded-to-zero value the text stands for.
    std::string copy(text, length);
    return std::strtod(copy.c_str(), nullptr);
}

// Fractional text the short way did not take: a JFloat when a 32-bit float holds it (finite, and not a
// non-zero value flushed to zero), otherwise a JDouble.
JToken* MakeFraction(const char* text, size_t length) {
    float f = 0;
    const auto [end, ec] = std::from_chars(text, text + length, f);
    if (ec == std::errc() && std::isfinite(f)) return new JFloat(f);
    return new JDouble(ParseDouble(text, length));
}

// Integer text too long for the short way: JLong when it fits 64 bits, else the nearest double.
JToken* MakeLongInteger(const char* text, size_t length) {
    const bool negative = text[0] == '-';
    uint64_t magnitude = 0;
    for (size_t i = negative ? 1 : 0; i < length; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) return new JDouble(ParseDouble(text, length));
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        if (magnitude <= 0x80000000ull)
            return new JInt(static_cast<int32_t>(-static_cast<int64_t>(magnitude)));
        if (magnitude <= 0x8000000000000000ull) return new JLong(static_cast<int64_t>(0 - magnitude));
        return new JDouble(ParseDouble(text, length));
    }
    if (magnitude <= 0x7fffffffull) return new JInt(static_cast<int32_t>(magnitude));
    if (magnitude <= 0x7fffffffffffffffull) return new JLong(static_cast<int64_t>(magnitude));
    return new JDouble(ParseDouble(text, length));
}

bool IsDigit(char c) {
    return static_cast<unsigned>(c - '0') < 10;
}

// Classifies number text (already validated by the reader): without ".", "e" or "E" it is an integer,
// JInt when it fits 32 bits, JLong when it fits 64, else a JDouble; with them it is a JFloat when a float
// holds it, else a JDouble. Short texts are converted in one pass; a decimal of at most 7 significant digits
// and 10 fraction digits is exact as float(mantissa) / 10^k, both operands being exact floats.
JToken* MakeNumber(const char* text, size_t length) {
    const char* p = text;
    const char* const end = text + length;
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    uint64_t mantissa = 0;
    while (p < end && IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == end) {
        if (end - digits > 18) return MakeLongInteger(text, length);
        const int64_t value = negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa);
        if (value >= INT32_MIN && value <= INT32_MAX) return new JInt(static_cast<int32_t>(value));
        return new JLong(value);
    }
    if (*p != '.' || p - digits > 7 || mantissa >= 10000000) return MakeFraction(text, length);
    const char* const fraction = ++p;
    while (p < end && IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    if (p != end || p - fraction > 10 || mantissa >= 10000000) return MakeFraction(text, length);
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const float value = static_cast<float>(mantissa) / kPowers[p - fraction];
    return new JFloat(negative ? -value : value);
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
    bool RawNumber(const Ch* text, SizeType length, bool) { return Put(MakeNumber(text, length)); }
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
    JTokenPtr TakeRoot() {
        return frames_.empty() && pending_.size() == 1 ? std::move(pending_.back()) : nullptr;
    }

  private:
    struct Frame {
        JCollectionPtr collection;
        size_t firstChild;
    };

    static JToken* MakeLongOrInt(int64_t v) {
        if (v >= INT32_MIN && v <= INT32_MAX) return new JInt(static_cast<int32_t>(v));
        return new JLong(v);
    }

    // Finished values wait on pending_; the root is the one value left there when the text ends.
    bool Put(JToken* raw) {
        pending_.emplace_back(raw);
        if (inObject_) raw->SetName(key_);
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
        pending_.push_back(std::move(frame.collection));
        return true;
    }

    std::vector<Frame> frames_;
    std::vector<JTokenPtr> pending_;
    std::string key_;
    bool inObject_ = false;
    bool tooDeep_ = false;
};

namespace {

// The reader works in place on a private copy of the text: strings and number text are then handed over
// where they lie instead of being copied through the reader's stack one character at a time.
std::string& ScratchBuffer() {
    thread_local std::string buffer;
    return buffer;
}

constexpr size_t kKeepScratchUpTo = 4 << 20;

}  // namespace

JTokenPtr JToken::Parse(std::string_view text) {
    if (text.empty()) return nullptr;
    constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag |
                                rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
    std::string& buffer = ScratchBuffer();
    buffer.assign(text.data(), text.size());
    rapidjson::InsituStringStream stream(buffer.data());
    // One reader per thread keeps its token stack between parses.
    thread_local rapidjson::Reader reader;
    JTreeBuilder builder;
    rapidjson::ParseResult result;
    {
        const detail::ArenaScope arena;
        result = reader.Parse<kFlags>(stream, builder);
    }
    if (buffer.capacity() > kKeepScratchUpTo) std::string().swap(buffer);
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
