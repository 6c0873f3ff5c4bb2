// How the wheel's screens write multipliers: "x1.0"-style labels with exactly one decimal, and plain
// numbers as the game writes them (1, 1.5), both with the current culture's decimal separator.
#pragma once

#include <string>

namespace GameClient {

std::string OneDecimal(double value);
std::string PlainNumber(double value);

}  // namespace GameClient
