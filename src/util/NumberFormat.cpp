/*
 * Holds one set of separators for the whole process and writes doubles with it. FormatGeneral
 * settles the special values first, then takes digits and exponent from ShortestDigits and places
 * the separator by the exponent. The digits come from to_chars, which ignores the C locale, so the
 * separator depends on the given format alone.
 */
#include "util/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace GameClient {
namespace {
NumberFormat& CurrentFormat() {
    // Created on first use, so it is ready even for code that runs during static initialization.
    static NumberFormat format;
    return format;
}

// Splits the shortest round-trip form into its significant digits and decimal exponent
// (value = 0.d1d2d3... * 10^(exponent + 1), i.e. d1 sits at 10^exponent).
void ShortestDigits(double magnitude, std::string& digits, int& exponent) {
    char buffer[64];
    // Given no precision, to_chars writes the fewest digits that read back as the same double:
    // 1234.5 becomes "1.2345e+03", so the digits are 12345 and the exponent is 3.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string_view text(buffer, ec == std::errc() ? end - buffer : 0);
    const auto e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
}
}  // namespace

const NumberFormat& NumberFormat::Current() {
    return CurrentFormat();
}
void NumberFormat::SetCurrent(NumberFormat format) {
    CurrentFormat() = std::move(format);
}

std::string FormatGeneral(double value, const NumberFormat& format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";

    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    std::string out = value < 0 ? "-" : "";

    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += format.decimalSeparator + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    if (exponent < 0) {
        // 0.0012 has digits 12 and exponent -3, so two zeros go between the separator and the
        // digits.
        out += "0" + format.decimalSeparator + std::string(-exponent - 1, '0') + digits;
        return out;
    }
    const size_t integerDigits = static_cast<size_t>(exponent) + 1;
    // 1200 has digits 12 and exponent 3, so two zeros fill it up to four places. 12.5 has digits
    // 125 and exponent 1, so the separator falls after the 12.
    if (digits.size() <= integerDigits) {
        out += digits + std::string(integerDigits - digits.size(), '0');
    } else {
        out += digits.substr(0, integerDigits) + format.decimalSeparator + digits.substr(integerDigits);
    }
    return out;
}

}  // namespace GameClient
