/*
 * Builds the fixed analytics events, each a function-local static made on first use and shared by
 * later callers, and hands a fired event to the client's analytics module.
 */
#include "platform/analytics/StatEvent.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "platform/analytics/AnalytcsModule.h"

namespace GameClient {

const StatEvent& StatEvent::BestScore() {
    static const StatEvent event("玩家最高分");
    return event;
}
const StatEvent& StatEvent::DailyRuns() {
    static const StatEvent event("玩家每日游戏局数");
    return event;
}
const StatEvent& StatEvent::DailyRevives() {
    static const StatEvent event("玩家每天复活次数");
    return event;
}
const StatEvent& StatEvent::SkinCount() {
    static const StatEvent event("玩家拥有皮肤数量");
    return event;
}
const StatEvent& StatEvent::GiftCoinsSpent() {
    static const StatEvent event("天赋花费金币总额");
    return event;
}

void StatEvent::Trigger(const std::optional<EventParams>& param) const {
    Client* client = Client::Ins();
    // Without a client or its module the event is dropped after the warning; it is not kept for a
    // later try.
    if (!client || !client->Analytcs) {
        eng::Log::Warning("StatEvent " + _id + " fired without a client; not sent");
        return;
    }
    client->Analytcs->Event(_id, std::nullopt, param);
}

void StatEvent::LogOddParams() {
    eng::Log::Error("Param should be pair!");
}

}  // namespace GameClient
