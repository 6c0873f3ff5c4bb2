/*
 * Turns each SDK call into a JSON object holding the call's name and Unix time, adds the call's
 * arguments, and appends it to a file as one line. Event parameters sit in a small vector searched
 * from the front. The account is one process-wide object: SetAccount stores the id that
 * SetAccountName later writes beside the name, so SetAccount has to come first.
 */
#include "platform/analytics/TalkingDataGA.h"

#include <fstream>

#include "data/json/Json.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace KaloPlugin::Analytics {

using Data::Json::JObject;
using Data::Json::JObjectPtr;

namespace {

JObjectPtr Line(std::string_view call) {
    auto line = JObject::New();
    line->Add("call", call);
    line->Add("time", eng::Clock::UnixNow());
    return line;
}

void Append(const JObjectPtr& line) {
    static bool warned = false;
    auto file = eng::Paths::DataDir() / "analytics.jsonl";
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line->ToString() << '\n';
    // Flushed before the test, because a failed write of buffered text would otherwise show only
    // when the stream closes.
    out.flush();
    if (!out && !warned) {
        warned = true;
        eng::Log::Warning("analytics: cannot write " + file.string());
    }
}

TDGAAccount& Current() {
    static TDGAAccount account;
    return account;
}

}  // namespace

// A replaced value keeps its place: setting a=1, b=2, a=3 leaves a=3, b=2.
void EventParams::Set(std::string key, EventValue value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the vector, so a later Set may move or overwrite what it points to.
const EventValue* EventParams::Find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

void TalkingDataGA::OnStart(std::string_view appID, std::string_view channelId) {
    auto line = Line("OnStart");
    line->Add("appId", appID);
    line->Add("channelId", channelId);
    Append(line);
}

void TalkingDataGA::OnEnd() {
    Append(Line("OnEnd"));
}

void TalkingDataGA::OnEvent(std::string_view actionId, const std::optional<EventParams>& parameters) {
    auto line = Line("OnEvent");
    line->Add("actionId", actionId);
    if (!parameters) {
        // Absent parameters are written as null, while a present but empty set becomes an empty
        // object.
        line->Add("parameters", nullptr);
    } else {
        auto values = JObject::New();
        for (const auto& entry : parameters->Entries()) {
            const std::string& key = entry.first;
            std::visit(
                [&values, &key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, uint64_t>)
                        // The document model has no unsigned kind: exact up to 2^63, text beyond.
                        v > static_cast<uint64_t>(INT64_MAX) ? values->Add(key, std::to_string(v))
                                                             : values->Add(key, static_cast<int64_t>(v));
                    else
                        values->Add(key, v);
                },
                entry.second);
        }
        line->Add("parameters", values);
    }
    Append(line);
}

TDGAAccount* TDGAAccount::SetAccount(std::string_view accountId) {
    // Each call returns the same static object with its id overwritten; the caller must not delete
    // it.
    TDGAAccount& account = Current();
    account.id_ = std::string(accountId);
    auto line = Line("SetAccount");
    line->Add("accountId", accountId);
    Append(line);
    return &account;
}

void TDGAAccount::SetAccountName(std::string_view accountName) {
    auto line = Line("SetAccountName");
    line->Add("accountId", id_);
    line->Add("accountName", accountName);
    Append(line);
}

}  // namespace KaloPlugin::Analytics
