// Parsing JSON text into tokens in one pass: characters are read once, straight from the caller's text, and
// each value becomes its token as soon as it is read. Plain strings are copied once into their token and
// numbers are classified while their digits are read. Nesting is followed on an explicit stack of open
// collections, so hostile depth cannot exhaust the call stack.
// What is accepted and refused, and the error messages with their offsets, are those of the RapidJSON reader
// the game's documents have always been read with (first value only, no comments, no trailing commas, bytes
// above 0x7F passed through unchecked, a NUL character ends the text); its message table words the errors.
#include <rapidjson/error/en.h>
#include <rapidjson/error/error.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/json/Json.h"

namespace KaloPlugin::Data::Json {
namespace {

using rapidjson::ParseErrorCode;

bool IsDigit(char c) {
    return static_cast<unsigned>(c - '0') < 10;
}
unsigned DigitOf(char c) {
    return static_cast<unsigned>(c - '0');
}
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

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
        const unsigned digit = DigitOf(text[i]);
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

// Whether well-formed number text is one the reader has always refused as too big for a double: an integer
// part that grows past DBL_MAX / 10 digit by digit, or a positive exponent above 308 less the fraction digits
// counted on the way. The digits are counted exactly as that reader counts them, so the same texts are
// refused; only long integer parts and exponents can get there.
bool RefusedAsTooBig(const char* p, const char* const end) {
    const auto digitAt = [&](const char* q) { return q < end && IsDigit(*q); };
    const bool minus = *p == '-';
    if (minus) ++p;
    unsigned i = 0;
    uint64_t i64 = 0;
    bool use64 = false;
    bool useDouble = false;
    int significant = 0;
    double d = 0;
    if (*p == '0') {
        ++p;
    } else {
        i = DigitOf(*p++);
        const unsigned limit = minus ? 214748364u : 429496729u;
        const char lastDigit = minus ? '8' : '5';
        while (digitAt(p)) {
            if (i >= limit && (i != limit || *p > lastDigit)) {
                i64 = i;
                use64 = true;
                break;
            }
            i = i * 10 + DigitOf(*p++);
            ++significant;
        }
    }
    if (use64) {
        const uint64_t limit = minus ? 0x0CCCCCCCCCCCCCCCull : 0x1999999999999999ull;
        const char lastDigit = minus ? '8' : '5';
        while (digitAt(p)) {
            if (i64 >= limit && (i64 != limit || *p > lastDigit)) {
                d = static_cast<double>(i64);
                useDouble = true;
                break;
            }
            i64 = i64 * 10 + DigitOf(*p++);
            ++significant;
        }
    }
    if (useDouble) {
        while (digitAt(p)) {
            if (d >= 1.7976931348623157e307) return true;
            d = d * 10 + DigitOf(*p++);
        }
    }
    int64_t fractionExponent = 0;
    if (p < end && *p == '.') {
        ++p;
        if (!useDouble) {
            if (!use64) i64 = i;
            while (digitAt(p) && i64 <= 0x1FFFFFFFFFFFFFull) {
                i64 = i64 * 10 + DigitOf(*p++);
                --fractionExponent;
                if (i64 != 0) ++significant;
            }
            d = static_cast<double>(i64);
        }
        for (; digitAt(p); ++p) {
            if (significant < 17) {
                d = d * 10.0 + DigitOf(*p);
                --fractionExponent;
                if (d > 0.0) ++significant;
            }
        }
    }
    if (p == end || (*p != 'e' && *p != 'E')) return false;
    ++p;
    if (*p == '-') return false;
    if (*p == '+') ++p;
    // The first digit is taken unchecked; every further one is checked against the ceiling.
    int64_t exponent = DigitOf(*p++);
    const int64_t ceiling = 308 - fractionExponent;
    for (; digitAt(p); ++p) {
        exponent = exponent * 10 + DigitOf(*p);
        if (exponent > ceiling) return true;
    }
    return false;
}

struct ParseError {
    ParseErrorCode code;
    size_t offset;
};

}  // namespace

// Reads one JSON value from text into tokens. Every token is made with one reference held by the parser;
// finished values wait on pending_ and move into their collection when it closes.
class JParser {
  public:
    explicit JParser(std::string_view text) : begin_(text.data()), p_(begin_), end_(begin_ + text.size()) {}
    ~JParser() {
        for (JToken* token : pending_) token->Release();
        for (const Frame& frame : frames_) {
            if (frame.collection) frame.collection->Release();
        }
    }
    JParser(const JParser&) = delete;
    JParser& operator=(const JParser&) = delete;

    JTokenPtr ParseDocument();

  private:
    struct Frame {
        JCollection* collection;
        size_t firstChild;
        bool isObject;
    };

    [[noreturn]] void Fail(ParseErrorCode code, const char* at) const {
        throw ParseError{code, static_cast<size_t>(at - begin_)};
    }
    // The character at p_, or NUL at the end (the reader's end-of-text mark).
    char Peek() const { return p_ < end_ ? *p_ : '\0'; }
    void SkipSpace() {
        while (p_ < end_ && IsSpace(*p_)) ++p_;
    }
    // The first character at or after p that ends a plain run of string text: a quote, a backslash, a
    // control character, or the end.
    const char* PlainRunEnd(const char* p) const {
        while (p < end_) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"' || c == '\\' || c < 0x20) break;
            ++p;
        }
        return p;
    }

    void Open(bool isObject);
    JToken* Close();
    void Put(JToken* value);
    JToken* ReadScalar();
    JToken* ReadString();
    // A member name and its colon, p_ at the name's opening quote; then p_ is at the value.
    void ReadMemberName();
    // p_ is just past the opening quote of a string whose text so far is in out; reads the rest.
    void ReadEscapedRest(std::string& out);
    unsigned ReadHex4(const char* escape);
    JToken* ReadLiteral(const char* rest);
    JToken* ReadNumber();

    const char* const begin_;
    const char* p_;
    const char* const end_;
    std::vector<Frame> frames_;
    std::vector<JToken*> pending_;
    // The name the next member value is stored under: a view of the text, or of keyText_ after escapes.
    std::string_view key_;
    std::string keyText_;
};

JTokenPtr JParser::ParseDocument() {
    SkipSpace();
    const char first = Peek();
    if (first == '\0' || first == ']' || first == '}' || first == ',' || first == ':')
        Fail(rapidjson::kParseErrorDocumentEmpty, p_);
    for (;;) {
        // A value starts at p_.
        JToken* value;
        const char c = Peek();
        if (c == '{' || c == '[') {
            const bool isObject = c == '{';
            Open(isObject);
            ++p_;
            SkipSpace();
            if (Peek() != (isObject ? '}' : ']')) {
                if (isObject) ReadMemberName();
                continue;
            }
            ++p_;
            value = Close();
        } else {
            value = ReadScalar();
            value->AddRef();
            if (!frames_.empty() && frames_.back().isObject) value->SetName(key_);
        }
        // value is finished: hand it to its collection, and close every collection that ends here.
        for (;;) {
            if (frames_.empty()) return JTokenPtr::Adopt(value);
            Put(value);
            SkipSpace();
            const char c = Peek();
            const bool inObject = frames_.back().isObject;
            if (c == ',') {
                ++p_;
                SkipSpace();
                if (inObject) ReadMemberName();
                break;
            }
            if (c != (inObject ? '}' : ']')) {
                Fail(inObject ? rapidjson::kParseErrorObjectMissCommaOrCurlyBracket
                              : rapidjson::kParseErrorArrayMissCommaOrSquareBracket,
                     p_);
            }
            ++p_;
            value = Close();
        }
    }
}

void JParser::Open(bool isObject) {
    if (frames_.size() >= static_cast<size_t>(JToken::kMaxDepth)) {
        throw JsonException("JSON text is nested deeper than " + std::to_string(JToken::kMaxDepth) +
                            " levels (at offset " + std::to_string(p_ - begin_) + ")");
    }
    const bool named = !frames_.empty() && frames_.back().isObject;
    frames_.push_back({nullptr, pending_.size(), isObject});
    JCollection* collection = isObject ? static_cast<JCollection*>(new JObject()) : new JArray();
    collection->AddRef();
    frames_.back().collection = collection;
    if (named) collection->SetName(key_);
}

// Moves the children of the innermost open collection into it; the frame is dropped only once that has
// worked, so a failure on the way leaves every token with an owner.
JToken* JParser::Close() {
    Frame& frame = frames_.back();
    JCollection* collection = frame.collection;
    auto& items = collection->items_;
    const auto first = pending_.begin() + static_cast<ptrdiff_t>(frame.firstChild);
    items.reserve(static_cast<size_t>(pending_.end() - first));
    for (auto it = first; it != pending_.end(); ++it) items.push_back(JTokenPtr::Adopt(*it));
    pending_.erase(first, pending_.end());
    if (frame.isObject) static_cast<JObject*>(collection)->RebuildIndex();
    frames_.pop_back();
    return collection;
}

void JParser::Put(JToken* value) {
    try {
        pending_.push_back(value);
    } catch (...) {
        value->Release();
        throw;
    }
}

JToken* JParser::ReadScalar() {
    switch (Peek()) {
        case '"':
            return ReadString();
        case 't':
            return ReadLiteral("rue");
        case 'f':
            return ReadLiteral("alse");
        case 'n':
            return ReadLiteral("ull");
        default:
            return ReadNumber();
    }
}

JToken* JParser::ReadString() {
    const char* const start = ++p_;
    const char* const run = PlainRunEnd(start);
    if (run < end_ && *run == '"') {
        p_ = run + 1;
        return new JString(std::string_view(start, static_cast<size_t>(run - start)));
    }
    std::string text(start, run);
    p_ = run;
    ReadEscapedRest(text);
    return new JString(std::move(text));
}

void JParser::ReadMemberName() {
    if (Peek() != '"') Fail(rapidjson::kParseErrorObjectMissName, p_);
    const char* const start = ++p_;
    const char* const run = PlainRunEnd(start);
    if (run < end_ && *run == '"') {
        p_ = run + 1;
        key_ = std::string_view(start, static_cast<size_t>(run - start));
    } else {
        keyText_.assign(start, run);
        p_ = run;
        ReadEscapedRest(keyText_);
        key_ = keyText_;
    }
    SkipSpace();
    if (Peek() != ':') Fail(rapidjson::kParseErrorObjectMissColon, p_);
    ++p_;
    SkipSpace();
}

namespace {
// What the character after a backslash stands for, or 0 when it is not a one-character escape.
char EscapedCharacter(char c) {
    switch (c) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '/':
            return '/';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return 0;
    }
}

// UTF-8 of a code point; a lone surrogate is encoded as it stands, as the reader always did.
void AppendUtf8(std::string& out, unsigned codepoint) {
    if (codepoint <= 0x7F) {
        out += static_cast<char>(codepoint);
    } else if (codepoint <= 0x7FF) {
        out += static_cast<char>(0xC0 | (codepoint >> 6));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (codepoint >> 12));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codepoint >> 18));
        out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
}
}  // namespace

void JParser::ReadEscapedRest(std::string& out) {
    for (;;) {
        const char* const run = PlainRunEnd(p_);
        out.append(p_, run);
        p_ = run;
        const char c = Peek();
        if (c == '"') {
            ++p_;
            return;
        }
        if (c == '\0') Fail(rapidjson::kParseErrorStringMissQuotationMark, p_);
        if (c != '\\') Fail(rapidjson::kParseErrorStringEscapeInvalid, p_);
        const char* const escape = p_++;
        if (const char plain = EscapedCharacter(Peek())) {
            out += plain;
            ++p_;
            continue;
        }
        if (Peek() != 'u') Fail(rapidjson::kParseErrorStringEscapeInvalid, escape);
        ++p_;
        unsigned codepoint = ReadHex4(escape);
        if (codepoint >= 0xD800 && codepoint <= 0xDBFF) {
            if (Peek() != '\\') Fail(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, escape);
            ++p_;
            if (Peek() != 'u') Fail(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, escape);
            ++p_;
            const unsigned low = ReadHex4(escape);
            if (low < 0xDC00 || low > 0xDFFF) Fail(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, escape);
            codepoint = (((codepoint - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
        }
        AppendUtf8(out, codepoint);
    }
}

unsigned JParser::ReadHex4(const char* escape) {
    unsigned codepoint = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
        const char c = Peek();
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            Fail(rapidjson::kParseErrorStringUnicodeEscapeInvalidHex, escape);
        codepoint = codepoint << 4 | digit;
    }
    return codepoint;
}

JToken* JParser::ReadLiteral(const char* rest) {
    const char kind = *p_++;
    for (; *rest; ++rest, ++p_) {
        if (Peek() != *rest) Fail(rapidjson::kParseErrorValueInvalid, p_);
    }
    if (kind == 'n') return new JNull();
    return new JBool(kind == 't');
}

// Number text is classified while it is read: without ".", "e" or "E" it is an integer, JInt when it fits
// 32 bits, JLong when it fits 64, else a JDouble; with them it is a JFloat when a float holds it, else a
// JDouble. A decimal of at most 7 significant digits and 10 fraction digits is exact as
// float(mantissa) / 10^k, both operands being exact floats; longer texts take the library conversions.
JToken* JParser::ReadNumber() {
    const char* const start = p_;
    const char* p = p_;
    const auto digitAt = [this](const char* q) { return q < end_ && IsDigit(*q); };
    const bool negative = p < end_ && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    uint64_t mantissa = 0;
    if (p < end_ && *p == '0') {
        ++p;
    } else if (digitAt(p)) {
        // Wraps on texts of more than 19 digits; those are judged by their length below.
        while (digitAt(p)) mantissa = mantissa * 10 + DigitOf(*p++);
    } else {
        Fail(rapidjson::kParseErrorValueInvalid, p);
    }
    const ptrdiff_t integerDigits = p - digits;
    // The reader refuses an integer part that grows too big before it looks at what follows it.
    if (integerDigits > 19 && RefusedAsTooBig(start, p)) Fail(rapidjson::kParseErrorNumberTooBig, start);
    ptrdiff_t fractionDigits = -1;
    if (p < end_ && *p == '.') {
        const char* const fraction = ++p;
        if (!digitAt(p)) Fail(rapidjson::kParseErrorNumberMissFraction, p);
        while (digitAt(p)) mantissa = mantissa * 10 + DigitOf(*p++);
        fractionDigits = p - fraction;
    }
    bool exponent = false;
    if (p < end_ && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end_ && (*p == '+' || *p == '-')) ++p;
        if (!digitAt(p)) Fail(rapidjson::kParseErrorNumberMissExponent, p);
        while (digitAt(p)) ++p;
        exponent = true;
    }
    p_ = p;
    const auto length = static_cast<size_t>(p - start);
    if (exponent && RefusedAsTooBig(start, p)) Fail(rapidjson::kParseErrorNumberTooBig, start);
    if (exponent) return MakeFraction(start, length);
    if (fractionDigits < 0) {
        if (integerDigits > 18) return MakeLongInteger(start, length);
        const int64_t value = negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa);
        if (value >= INT32_MIN && value <= INT32_MAX) return new JInt(static_cast<int32_t>(value));
        return new JLong(value);
    }
    if (integerDigits > 7 || fractionDigits > 10 || mantissa >= 10000000) return MakeFraction(start, length);
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const float value = static_cast<float>(mantissa) / kPowers[fractionDigits];
    return new JFloat(negative ? -value : value);
}

JTokenPtr JToken::Parse(std::string_view text) {
    if (text.empty()) return nullptr;
    JParser parser(text);
    try {
        const detail::ArenaScope arena;
        return parser.ParseDocument();
    } catch (const ParseError& error) {
        throw JsonException(std::string("Malformed JSON text at offset ") + std::to_string(error.offset) +
                            ": " + rapidjson::GetParseError_En(error.code));
    }
}

}  // namespace KaloPlugin::Data::Json
