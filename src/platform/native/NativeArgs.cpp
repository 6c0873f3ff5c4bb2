/*
 * Writes the arguments of a plug-in call as one line of text that keeps their types apart.
 */
#include "platform/native/INativePlugin.h"

namespace GameClient {

// Text a, int32_t 7, int64_t 7 and true give "a", 7, 7L, true.
std::string DescribeNativeArgs(const NativeArgs& args) {
    std::string out;
    for (const NativeArg& arg : args) {
        if (!out.empty()) out += ", ";
        if (const auto* text = std::get_if<std::string>(&arg)) {
            out += '"' + *text + '"';
        } else if (const auto* i = std::get_if<int32_t>(&arg)) {
            out += std::to_string(*i);
        } else if (const auto* l = std::get_if<int64_t>(&arg)) {
            out += std::to_string(*l) + "L";
        } else {
            out += std::get<bool>(arg) ? "true" : "false";
        }
    }
    return out;
}

}  // namespace GameClient
