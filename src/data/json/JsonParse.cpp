// Parsing JSON text into tokens in one pass: characters are read once, from a NUL-padded copy of the text,
// and each value becomes its token as soon as it is read. Plain strings are copied once into their token and
// numbers are classified while their digits are read. Nesting is followed on an explicit stack of open
// collections, so hostile depth cannot exhaust the call stack.
// What is accepted and refused, and the error messages with their offsets, are those of the RapidJSON reader
// the game's documents have always been read with (first value only, no comments, no trailing commas, bytes
// above 0x7F passed through unchecked, a NUL character ends the text); its message table words the errors.
#include <rapidjson/error/en.h>
#include <rapidjson/error/error.h>

#include <bit>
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
    // Most characters are above the space, so one comparison settles them.
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\n' || c == '\r' || c == '\t');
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

// Appends the run of decimal digits at p to value (value * 10^n + the digits), two at a time, and returns
// the end of the run. The second of a pair is looked at only after a digit, so never past the NUL.
inline const char* ReadDigits(const char* p, uint64_t& value) {
    while (IsDigit(p[0]) && IsDigit(p[1])) {
        value = value * 100 + DigitOf(p[0]) * 10 + DigitOf(p[1]);
        p += 2;
    }
    if (IsDigit(*p)) value = value * 10 + DigitOf(*p++);
    return p;
}

struct ParseError {
    ParseErrorCode code;
    size_t offset;
};

// One word of eight characters, with a bit set in every byte that ends a plain run of string text: a
// quote, a backslash or a control character (the lowest set bit marks the first such byte).
uint64_t StringStops(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t quote = word ^ (kOnes * '"');
    const uint64_t backslash = word ^ (kOnes * '\\');
    return ((quote - kOnes) | (backslash - kOnes) | (word - kOnes * 0x20)) & ~word & kHigh;
}

// The text is read from a private copy ending in NUL bytes: every scan stops at the first NUL without a
// bounds check (a NUL has always ended the text), and words of eight may be read past a string's end.
constexpr size_t kPadding = 16;
constexpr size_t kKeepScratchUpTo = 4 << 20;

std::string& ScratchBuffer() {
    thread_local std::string buffer;
    return buffer;
}

}  // namespace

// Reads one JSON value from NUL-terminated text into tokens. A token is counted only when its collection
// takes it (or it is handed out as the root): until then it waits, uncounted, on pending_ or in its frame,
// and a failure destroys whatever is still waiting.
class JParser {
  public:
    explicit JParser(const char* text) : begin_(text), p_(text) { pending_.reserve(64); }
    ~JParser() {
        for (JToken* token : pending_) Discard(token);
        for (const Frame& frame : frames_) {
            if (frame.collection) Discard(frame.collection);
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

    // Destroys a token nothing has counted yet.
    static void Discard(JToken* token) noexcept {
        token->AddRef();
        token->Release();
    }
    [[noreturn]] void Fail(ParseErrorCode code, const char* at) const {
        throw ParseError{code, static_cast<size_t>(at - begin_)};
    }
    void SkipSpace() {
        while (IsSpace(*p_)) ++p_;
    }
    static const char* PlainRunEnd(const char* p) {
        for (;; p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (const uint64_t stops = StringStops(word)) return p + std::countr_zero(stops) / 8;
        }
    }

    void Open(bool isObject);
    JToken* Close();
    JToken* Hold(JToken* value);
    void Put(JToken* value);
    JToken* ReadString();
    // A member name and its colon, p_ at the name's opening quote; then p_ is at the value.
    void ReadMemberName();
    // p_ is at the first character of a string whose text so far is in out that a plain run did not take.
    void ReadEscapedRest(std::string& out);
    unsigned ReadHex4(const char* escape);
    JToken* ReadLiteral(const char* rest);
    JToken* ReadNumber();
    JToken* ReadOtherNumber(const char* start, const char* p, ptrdiff_t integerDigits);

    const char* const begin_;
    const char* p_;
    std::vector<Frame> frames_;
    std::vector<JToken*> pending_;
    bool inObject_ = false;
    // The name the next member value is stored under: a view of the text, or of keyText_ after escapes.
    std::string_view key_;
    std::string keyText_;
};

JTokenPtr JParser::ParseDocument() {
    SkipSpace();
    const char first = *p_;
    if (first == '\0' || first == ']' || first == '}' || first == ',' || first == ':')
        Fail(rapidjson::kParseErrorDocumentEmpty, p_);
    for (;;) {
        // A value starts at p_.
        JToken* value;
        switch (*p_) {
            case '{':
            case '[': {
                const bool isObject = *p_ == '{';
                Open(isObject);
                ++p_;
                SkipSpace();
                if (*p_ != (isObject ? '}' : ']')) {
                    if (isObject) ReadMemberName();
                    continue;
                }
                ++p_;
                value = Close();
                break;
            }
            case '"':
                value = Hold(ReadString());
                break;
            case 't':
                value = Hold(ReadLiteral("rue"));
                break;
            case 'f':
                value = Hold(ReadLiteral("alse"));
                break;
            case 'n':
                value = Hold(ReadLiteral("ull"));
                break;
            default:
                value = Hold(ReadNumber());
                break;
        }
        // value is finished: hand it to its collection, and close every collection that ends here.
        for (;;) {
            if (frames_.empty()) return JTokenPtr(value);
            Put(value);
            SkipSpace();
            const char c = *p_;
            if (c == ',') {
                ++p_;
                SkipSpace();
                if (inObject_) ReadMemberName();
                break;
            }
            if (c != (inObject_ ? '}' : ']')) {
                Fail(inObject_ ? rapidjson::kParseErrorObjectMissCommaOrCurlyBracket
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
    frames_.push_back({nullptr, pending_.size(), isObject});
    JCollection* collection = isObject ? static_cast<JCollection*>(new JObject()) : new JArray();
    frames_.back().collection = collection;
    if (inObject_) collection->SetName(key_);
    inObject_ = isObject;
}

// Moves the children of the innermost open collection into it; the frame is dropped only once that has
// worked, so a failure on the way leaves every token with an owner. The collection keeps its name.
JToken* JParser::Close() {
    Frame& frame = frames_.back();
    JCollection* collection = frame.collection;
    const auto first = pending_.begin() + static_cast<ptrdiff_t>(frame.firstChild);
    collection->items_ = JCollection::Items(first, pending_.end());  // counts each child
    pending_.erase(first, pending_.end());
    if (frame.isObject) static_cast<JObject*>(collection)->RebuildIndex();
    frames_.pop_back();
    inObject_ = !frames_.empty() && frames_.back().isObject;
    return collection;
}

// A new scalar takes its member name inside an object (a collection takes it when it is opened).
inline JToken* JParser::Hold(JToken* value) {
    if (inObject_) {
        try {
            value->SetName(key_);
        } catch (...) {
            Discard(value);
            throw;
        }
    }
    return value;
}

// A finished value joins the children of the innermost open collection.
inline void JParser::Put(JToken* value) {
    try {
        pending_.push_back(value);
    } catch (...) {
        Discard(value);
        throw;
    }
}

JToken* JParser::ReadString() {
    const char* const start = ++p_;
    const char* const run = PlainRunEnd(start);
    if (*run == '"') {
        p_ = run + 1;
        return new JString(std::string_view(start, static_cast<size_t>(run - start)));
    }
    std::string text(start, run);
    p_ = run;
    ReadEscapedRest(text);
    return new JString(std::move(text));
}

void JParser::ReadMemberName() {
    if (*p_ != '"') Fail(rapidjson::kParseErrorObjectMissName, p_);
    const char* const start = ++p_;
    const char* const run = PlainRunEnd(start);
    if (*run == '"') {
        p_ = run + 1;
        key_ = std::string_view(start, static_cast<size_t>(run - start));
    } else {
        keyText_.assign(start, run);
        p_ = run;
        ReadEscapedRest(keyText_);
        key_ = keyText_;
    }
    SkipSpace();
    if (*p_ != ':') Fail(rapidjson::kParseErrorObjectMissColon, p_);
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
        const char c = *p_;
        if (c == '"') {
            ++p_;
            return;
        }
        if (c == '\0') Fail(rapidjson::kParseErrorStringMissQuotationMark, p_);
        if (c != '\\') Fail(rapidjson::kParseErrorStringEscapeInvalid, p_);
        const char* const escape = p_++;
        if (const char plain = EscapedCharacter(*p_)) {
            out += plain;
            ++p_;
            continue;
        }
        if (*p_ != 'u') Fail(rapidjson::kParseErrorStringEscapeInvalid, escape);
        ++p_;
        unsigned codepoint = ReadHex4(escape);
        if (codepoint >= 0xD800 && codepoint <= 0xDBFF) {
            if (*p_ != '\\') Fail(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, escape);
            ++p_;
            if (*p_ != 'u') Fail(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, escape);
            ++p_;
            const unsigned low = ReadHex4(escape);
            if (low < 0xDC00 || low > 0xDFFF)
                Fail(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, escape);
            codepoint = (((codepoint - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
        }
        AppendUtf8(out, codepoint);
    }
}

unsigned JParser::ReadHex4(const char* escape) {
    unsigned codepoint = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
        const char c = *p_;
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
        if (*p_ != *rest) Fail(rapidjson::kParseErrorValueInvalid, p_);
    }
    if (kind == 'n') return new JNull();
    return new JBool(kind == 't');
}

// Number text is classified while it is read: without ".", "e" or "E" it is an integer, JInt when it fits
// 32 bits, JLong when it fits 64, else a JDouble; with them it is a JFloat when a float holds it, else a
// JDouble. Integers of up to 18 digits and decimals of at most 7 significant digits and 10 fraction digits
// are read here; a decimal such as that is exact as float(mantissa) / 10^k, both operands being exact
// floats. The rest take the library conversions.
inline JToken* JParser::ReadNumber() {
    const char* const start = p_;
    const char* p = p_;
    const bool negative = *p == '-';
    p += negative;
    const char* const digits = p;
    uint64_t mantissa = DigitOf(*p);
    if (mantissa > 9) Fail(rapidjson::kParseErrorValueInvalid, p);
    ++p;
    // Wraps on texts of more than 19 digits; those are judged by their length.
    if (mantissa != 0) p = ReadDigits(p, mantissa);
    const ptrdiff_t integerDigits = p - digits;
    if (*p == '.' && integerDigits <= 7) {
        const char* const fraction = p + 1;
        const char* const q = ReadDigits(fraction, mantissa);
        const ptrdiff_t fractionDigits = q - fraction;
        if (fractionDigits > 0 && fractionDigits <= 10 && mantissa < 10000000 && *q != 'e' && *q != 'E') {
            static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
            p_ = q;
            const float value = static_cast<float>(mantissa) / kPowers[fractionDigits];
            return new JFloat(negative ? -value : value);
        }
    } else if (*p != '.' && *p != 'e' && *p != 'E' && integerDigits <= 18) {
        p_ = p;
        const int64_t value = negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa);
        if (value >= INT32_MIN && value <= INT32_MAX) return new JInt(static_cast<int32_t>(value));
        return new JLong(value);
    }
    return ReadOtherNumber(start, p, integerDigits);
}

// The numbers the short way does not take, p just past the integer part: long integers, long or
// malformed fractions, exponents, and the texts the reader refuses as too big.
JToken* JParser::ReadOtherNumber(const char* start, const char* p, ptrdiff_t integerDigits) {
    // The reader refuses an integer part that grows too big before it looks at what follows it.
    if (integerDigits > 19 && RefusedAsTooBig(start, p)) Fail(rapidjson::kParseErrorNumberTooBig, start);
    bool fraction = false;
    if (*p == '.') {
        ++p;
        if (!IsDigit(*p)) Fail(rapidjson::kParseErrorNumberMissFraction, p);
        while (IsDigit(*p)) ++p;
        fraction = true;
    }
    bool exponent = false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!IsDigit(*p)) Fail(rapidjson::kParseErrorNumberMissExponent, p);
        while (IsDigit(*p)) ++p;
        exponent = true;
    }
    p_ = p;
    const auto length = static_cast<size_t>(p - start);
    if (exponent && RefusedAsTooBig(start, p)) Fail(rapidjson::kParseErrorNumberTooBig, start);
    if (!fraction && !exponent) return MakeLongInteger(start, length);
    return MakeFraction(start, length);
}

JTokenPtr JToken::Parse(std::string_view text) {
    if (text.empty()) return nullptr;
    std::string& buffer = ScratchBuffer();
    buffer.resize(text.size() + kPadding);
    std::memcpy(buffer.data(), text.data(), text.size());
    std::memset(buffer.data() + text.size(), 0, kPadding);
    JTokenPtr root;
    try {
        JParser parser(buffer.data());
        const detail::ArenaScope arena;
        root = parser.ParseDocument();
    } catch (const ParseError& error) {
        if (buffer.capacity() > kKeepScratchUpTo) std::string().swap(buffer);
        throw JsonException(std::string("Malformed JSON text at offset ") + std::to_string(error.offset) +
                            ": " + rapidjson::GetParseError_En(error.code));
    } catch (...) {
        if (buffer.capacity() > kKeepScratchUpTo) std::string().swap(buffer);
        throw;
    }
    if (buffer.capacity() > kKeepScratchUpTo) std::string().swap(buffer);
    return root;
}

}  // namespace KaloPlugin::Data::Json
