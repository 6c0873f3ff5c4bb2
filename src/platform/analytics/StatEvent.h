// Named game events for analytics. Callers fire an event with one parameter pair whose key is the
// event id followed by the current number and whose value is 1, so each number is its own key:
//   StatEvent::BestScore().Trigger(std::string("玩家最高分") + "250", 1);
#pragma once

#include <concepts>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "data/json/Json.h"
#include "platform/analytics/TalkingDataGA.h"

namespace GameClient {

using KaloPlugin::Analytics::EventParams;
using KaloPlugin::Analytics::EventValue;

namespace statdetail {

template <class T>
concept Streamable = requires(std::ostream& out, const T& v) {
    out << v;
};
template <class T>
concept Range = requires(const T& v) {
    std::begin(v);
    std::end(v);
};

// The text form of a value: text (and a character) as it is, numbers in decimal, booleans "True"/"False",
// enumerations by their number, token handles as their text, ranges as "[a, b]", else whatever << writes.
template <class T>
std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::ostringstream out;
        out << +value;
        return out.str();
    } else if constexpr (std::is_enum_v<T>) {
        return Text(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (requires { value->ToString(); }) {
        return value ? value->ToString() : "null";
    } else if constexpr (Range<T>) {
        std::string out = "[";
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ", ";
            first = false;
            out += Text(item);
        }
        return out + "]";
    } else {
        static_assert(Streamable<T>, "no text form for this type");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

// Text and numbers as they are; anything else as its text form.
template <class T>
EventValue Value(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char>) {
        return Text(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<int64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<uint64_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else {
        return Text(value);
    }
}

}  // namespace statdetail

class StatEvent {
  public:
    explicit StatEvent(std::string id) : _id(std::move(id)) {}

    static const StatEvent& BestScore();       // "玩家最高分"
    static const StatEvent& DailyRuns();       // "玩家每日游戏局数"
    static const StatEvent& DailyRevives();    // "玩家每天复活次数"
    static const StatEvent& SkinCount();       // "玩家拥有皮肤数量"
    static const StatEvent& GiftCoinsSpent();  // "天赋花费金币总额"

    const std::string& Id() const { return _id; }

    // Alternating keys and values.
    template <class... A>
    requires(sizeof...(A) > 0 && !(sizeof...(A) == 1 && (std::same_as<std::decay_t<A>, EventParams> &&
                                                         ...))) void Trigger(const A&... p) const {
        Trigger(std::optional<EventParams>(Param(p...)));
    }
    void Trigger(const std::optional<EventParams>& param = std::nullopt) const;

    // Keys and values taken in pairs; an odd list logs "Param should be pair!" and drops the last one.
    template <class... A>
    static EventParams Param(const A&... p) {
        if (sizeof...(A) % 2 != 0) LogOddParams();
        EventParams params;
        std::string key;
        bool haveKey = false;
        (
            [&] {
                if (!haveKey) {
                    key = statdetail::Text(p);
                } else {
                    params.Set(std::move(key), statdetail::Value(p));
                    key.clear();
                }
                haveKey = !haveKey;
            }(),
            ...);
        return params;
    }

  private:
    static void LogOddParams();
    std::string _id;
};

}  // namespace GameClient
