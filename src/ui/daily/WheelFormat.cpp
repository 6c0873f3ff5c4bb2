/*
 * Formats multipliers as text for the wheel's screens.
 */
#include "ui/daily/WheelFormat.h"

#include <cmath>
#include <cstdio>

#include "util/NumberFormat.h"

namespace GameClient {

std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string out = text;
    // Where the separator is a comma, 2.5 is first written "2.5" and becomes "2,5"; text without a
    // point is left alone.
    if (const auto dot = out.find('.'); dot != std::string::npos)
        out.replace(dot, 1, NumberFormat::Current().decimalSeparator);
    return out;
}

std::string PlainNumber(double value) {
    return FormatGeneral(value);
}

}  // namespace GameClient
