// Looking up localized texts by key (T is the short form the screens use), with arguments of any
// printable type, and the small text helpers that go with stored texts. Numbers are written in the
// current culture ("0,5" in French), booleans as True/False.
#pragma once

#include <concepts>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "localization/LocalizedDict.h"

namespace KaloPlugin::Localization {

namespace detail {
std::string NumberArg(double value);
std::string NumberArg(float value);

template <typename T>
concept Streamable = requires(std::ostream& os, const T& value) {
    os << value;
};
}  // namespace detail

class LocalizedUtil {
  public:
    static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";

    template <typename... Args>
    static std::string ToLocalized(std::string_view key, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return LocalizedDict::Instance().Localized(key);
        } else {
            std::vector<std::string> texts{ToArgText(args)...};
            return LocalizedDict::Instance().Localized(key, texts);
        }
    }
    template <typename... Args>
    static std::string T(std::string_view key, const Args&... args) {
        return ToLocalized(key, args...);
    }

    // "\r\n", "\n" and "\r" each become "$$$".
    static std::string ReplaceNewLine(std::string_view text);
    // Every "$$$" becomes "\n".
    static std::string RecoverNewLine(std::string_view text);
    // A code point from U+4E00 to U+9FA5 (UTF-8 text; broken sequences are skipped).
    static bool ContainChinese(std::string_view text);
    // Such a code point, or a Latin letter a-z / A-Z.
    static bool ContainChineseOrEnglish(std::string_view text);

    template <typename V>
    static std::string ToArgText(const V& value) {
        using D = std::decay_t<V>;
        if constexpr (std::is_same_v<D, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<D, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_integral_v<D>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<D, float>) {
            return detail::NumberArg(value);
        } else if constexpr (std::is_floating_point_v<D>) {
            return detail::NumberArg(static_cast<double>(value));
        } else if constexpr (std::is_array_v<V>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
            return value ? std::string(value) : std::string();
        } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            static_assert(detail::Streamable<V>, "a localized text argument must be printable");
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};

}  // namespace KaloPlugin::Localization
