// The desktop stand-in for the game-analytics SDK, with the SDK's calls: sessions, the player account
// and named events. Each call appends one JSON line to "<data>/analytics.jsonl", for example
// {"call":"OnEvent","time":1700000000,"actionId":"玩家最高分","parameters":{"玩家最高分250":1}}.
//
// What it cannot do: nothing is sent anywhere; a line that cannot be written is logged once and dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace KaloPlugin::Analytics {

// An event parameter: text, or a number as it is.
using EventValue = std::variant<std::string, int64_t, uint64_t, double>;
// Event parameters by name, in the order given; a repeated name replaces the earlier value.
class EventParams {
  public:
    void Set(std::string key, EventValue value);
    const std::vector<std::pair<std::string, EventValue>>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }
    const EventValue* Find(std::string_view key) const;

  private:
    std::vector<std::pair<std::string, EventValue>> entries_;
};

class TalkingDataGA {
  public:
    static void OnStart(std::string_view appID, std::string_view channelId);
    static void OnEnd();
    static void OnEvent(std::string_view actionId, const std::optional<EventParams>& parameters);
};

class TDGAAccount {
  public:
    // The account of this id (the SDK keeps one current account).
    static TDGAAccount* SetAccount(std::string_view accountId);
    void SetAccountName(std::string_view accountName);
    const std::string& AccountId() const { return id_; }

  private:
    std::string id_;
};

}  // namespace KaloPlugin::Analytics
