// How numbers are written for the player: the separators of the current culture.
// Localization sets the culture's separators when the language is chosen; until then the invariant
// format (point, comma) is used. FormatGeneral writes a number the way the game shows plain numbers.
#pragma once

#include <string>

namespace GameClient {

struct NumberFormat {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    static NumberFormat Invariant() { return {}; }
    static const NumberFormat& Current();
    static void SetCurrent(NumberFormat format);
};

// The shortest text that reads back as the same double, in the general form: plain digits for
// decimal exponents from -4 to 14, otherwise "d.dddE+XX" (at least two exponent digits).
// No group separators. Examples: 1.2 -> "1.2", 50 -> "50", 1e15 -> "1E+15", 1e-5 -> "1E-05",
// NaN -> "NaN", infinities -> "Infinity" / "-Infinity". Negative zero is written "0".
std::string FormatGeneral(double value, const NumberFormat& format = NumberFormat::Current());

}  // namespace GameClient
