// Writing tokens as JSON text, and the text form of numbers the stored files use.
#include <charconv>
#include <cmath>
#include <cstring>

#include "data/json/Json.h"

namespace KaloPlugin::Data::Json {
namespace {

// Shortest round-trip digits of value laid out the way the game's files have always carried numbers:
// fixed notation for decimal exponents from -4 up to exponentFrom-1, otherwise "d.dddE+XX".
template <class F>
void AppendRealText(std::string& out, F value, int exponentFrom, bool json) {
    // JSON has no literal for NaN or an infinity, so those become null there and read back as no
    // number; the plain text form keeps three distinct names.
    if (!std::isfinite(value)) {
        if (json)
            out += "null";
        else if (std::isnan(value))
            out += "NaN";
        else
            out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    char buf[48];
    // Without a precision argument to_chars gives the fewest digits that read back as the same F,
    // so the type of value decides the digits. The buffer is not null-terminated; result.ptr marks
    // its end.
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    const char* end = result.ptr;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    // Collects the mantissa without its point: 1.25e+02 leaves digits "125" and exponent 2,
    // meaning 1.25 times 10 to the 2. A double needs at most 17 digits here, a float 9.
    char digits[24];
    int count = 0;
    while (p < end && *p != 'e') {
        if (*p != '.') digits[count++] = *p;
        ++p;
    }
    int exponent = 0;
    // p stands on the 'e'. from_chars accepts a minus sign but not a plus, so a '+' is stepped
    // over first.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);

    // With exponentFrom 15, 1e15 becomes "1E+15" while 123456789012345 has exponent 14 and stays
    // fixed. At the small end 0.0001 stays fixed and 0.00001 becomes "1E-05".
    if (exponent >= exponentFrom || exponent <= -5) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, static_cast<size_t>(count - 1));
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // Pads the exponent to two digits; three-digit exponents are written in full, as in
        // "1E+100".
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return;
    }
    if (exponent < 0) {
        out += "0.";
        // The zeros between the point and the first digit number one less than the exponent's
        // size: 0.00125 has exponent -3, so two zeros precede "125".
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<size_t>(count));
        return;
    }
    const int integerDigits = exponent + 1;
    // All digits lie before the point, so zeros fill the missing places: 1200 has digits "12" and
    // four integer places, giving "1200". In JSON the added ".0" keeps a whole real
    // distinguishable from an integer; zero becomes "0.0".
    if (count <= integerDigits) {
        out.append(digits, static_cast<size_t>(count));
        out.append(static_cast<size_t>(integerDigits - count), '0');
        if (json) out += ".0";
    } else {
        // The point falls inside the digits: 12.5 has digits "125" and two integer places.
        out.append(digits, static_cast<size_t>(integerDigits));
        out += '.';
        out.append(digits + integerDigits, static_cast<size_t>(count - integerDigits));
    }
}

// First decimal exponent written with an E, for each type. For floats 1234567 gives "1234567.0" in
// JSON, and 12345678 gives "1.2345678E+07".
constexpr int kDoubleExponentFrom = 15;
constexpr int kFloatExponentFrom = 7;

// 0: copy as is; 1: two-character escape; 2: \u00XX.
constexpr auto kEscape = [] {
    struct Table {
        char kind[256];
        char shortForm[256];
    } t{};
    // This must run before the calls below, which overwrite kind 2 with 1 for the control
    // characters that have a short escape. Bytes from 0x80 up keep kind 0, so UTF-8 sequences are
    // copied unchanged.
    for (int c = 0; c < 0x20; ++c) t.kind[c] = 2;
    const auto two = [&](unsigned char c, char e) {
        t.kind[c] = 1;
        t.shortForm[c] = e;
    };
    two('"', '"');
    two('\\', '\\');
    two('\b', 'b');
    two('\f', 'f');
    two('\n', 'n');
    two('\r', 'r');
    two('\t', 't');
    return t;
}();

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    // Start of the bytes not yet copied. Plain stretches are appended in one piece when an escape
    // or the end is reached, so the append after the loop is needed for the tail.
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 0x7F from becoming negative table indexes where char is
        // signed.
        const auto c = static_cast<unsigned char>(text[i]);
        const char kind = kEscape.kind[c];
        if (kind == 0) continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        if (kind == 1) {
            out += '\\';
            out += kEscape.shortForm[c];
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(u, 6);
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

// Handles tokens without children; for an object or array it appends nothing, so callers test
// IsCollection() first.
void AppendScalar(std::string& out, const JToken& token) {
    switch (token.Type()) {
        case JType::None:
        case JType::Null:
            out += "null";
            return;
        case JType::Bool:
            out += static_cast<const JBool&>(token).Value() ? "true" : "false";
            return;
        case JType::String: {
            const auto& s = static_cast<const JString&>(token);
            // A string token holding null is written as null, unlike an empty string, which is
            // written as two quotes.
            if (s.HoldsNull())
                out += "null";
            else
                AppendQuoted(out, s.Value());
            return;
        }
        case JType::Number: {
            // Room enough for a 64-bit integer, whose longest decimal form has 20 characters.
            char buf[24];
            switch (token.Kind()) {
                case JKind::Int:
                    out.append(
                        buf,
                        static_cast<size_t>(
                            std::to_chars(buf, buf + 24, static_cast<const JInt&>(token).Value()).ptr - buf));
                    return;
                case JKind::Long:
                    out.append(
                        buf, static_cast<size_t>(
                                 std::to_chars(buf, buf + 24, static_cast<const JLong&>(token).Value()).ptr -
                                 buf));
                    return;
                case JKind::Float:
                    AppendJsonNumber(out, static_cast<const JFloat&>(token).Value());
                    return;
                case JKind::Double:
                    AppendJsonNumber(out, static_cast<const JDouble&>(token).Value());
                    return;
                default:
                    out += "null";
                    return;
            }
        }
        case JType::Object:
        case JType::Array:
            break;
    }
}

void NewLine(std::string& out, size_t depth) {
    out += '\n';
    out.append(depth * 4, ' ');
}

// One collection that is open in the output: next is the index of the child to write, object
// selects braces and names. The collection is only borrowed and must outlive the write.
struct Frame {
    const JCollection* collection;
    size_t next;
    bool object;
};

}  // namespace

void AppendJsonNumber(std::string& out, double value) {
    AppendRealText(out, value, kDoubleExponentFrom, true);
}
// Needs its own overload: widened to double, 0.1f would be written as 0.10000000149011612 instead
// of 0.1.
void AppendJsonNumber(std::string& out, float value) {
    AppendRealText(out, value, kFloatExponentFrom, true);
}

std::string NumberText(double value) {
    std::string out;
    AppendRealText(out, value, kDoubleExponentFrom, false);
    return out;
}
std::string NumberText(float value) {
    std::string out;
    AppendRealText(out, value, kFloatExponentFrom, false);
    return out;
}

// Iterative, so a tree built deeper than any parsed document still writes without deep recursion.
void JToken::WriteJson(std::string& out, bool pretty) const {
    if (!IsCollection()) {
        AppendScalar(out, *this);
        return;
    }
    // Holds the open collections from outermost to innermost, so its size is also the indentation
    // depth.
    std::vector<Frame> stack;
    const auto open = [&](const JToken& token) {
        const auto& collection = static_cast<const JCollection&>(token);
        const bool object = token.IsObject();
        // An empty collection is written whole and never pushed, which keeps its brackets together
        // in pretty output.
        if (collection.Empty()) {
            out += object ? "{}" : "[]";
            return;
        }
        out += object ? '{' : '[';
        stack.push_back({&collection, 0, object});
    };
    open(*this);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto children = top.collection->Children();
        if (top.next == children.size()) {
            // The flag is copied because pop_back ends the life of top. Popping before the line
            // break puts the closing bracket at the depth of the line that opened it.
            const bool object = top.object;
            stack.pop_back();
            if (pretty) NewLine(out, stack.size());
            out += object ? '}' : ']';
            continue;
        }
        if (top.next > 0) out += ',';
        if (pretty) NewLine(out, stack.size());
        // The index advances before open() can push and move the frames, so the parent resumes at
        // the following child. For {"a":[1,2]} the array is pushed after "a":, written and popped,
        // and only then is the object closed.
        const JToken& child = *children[top.next++];
        if (top.object) {
            AppendQuoted(out, child.Name());
            out += pretty ? ": " : ":";
        }
        if (child.IsCollection())
            open(child);  // may invalidate top
        else
            AppendScalar(out, child);
    }
}

}  // namespace KaloPlugin::Data::Json
