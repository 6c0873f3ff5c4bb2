/*
 * Keeps a list of daily reminders and hands it to the platform bridge when the game is paused,
 * clearing what is scheduled on start and on resume. Ready fills the list, Register walks it, and
 * both Register and Send go through Schedule, which turns the time into Unix milliseconds. Without
 * a bridge, scheduling and clearing only log a warning.
 */
#include "platform/notification/NotificationModule.h"

#include <ctime>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "localization/LocalizedUtil.h"
#include "platform/native/NativeModule.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

using KaloPlugin::Localization::LocalizedUtil;

namespace {

NativeModule* Native() {
    Client* client = Client::Ins();
    NativeModule* native = client ? client->Native : nullptr;
    if (!native) eng::Log::Warning("[Notification] no platform bridge");
    return native;
}

}  // namespace

int64_t NotificationTime::ToDateTime() {
    int64_t now = eng::Clock::UnixNow();
    if (AddSecond != 0) return now + AddSecond;
    auto nowTime = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&nowTime, &local);
    // With all three fields at -1 at 14:25:10 the result is 14:00:00 today; the reminder's 20, 30,
    // 0 is taken as it stands.
    if (Hour == -1) Hour = local.tm_hour;
    if (Minute == -1) Minute = 0;
    if (Second == -1) Second = 0;
    local.tm_hour = Hour;
    local.tm_min = Minute;
    local.tm_sec = Second;
    local.tm_isdst = -1;  // the zone's own rule for that time of day
    return static_cast<int64_t>(std::mktime(&local));
}

int64_t NotificationTime::ToTimeMillis() {
    return ToDateTime() * 1000;
}

void NotificationModule::Init(JsonLiteDB&, const JObjectPtr&, std::function<void()> done) {
    Clean();
    done();
}

void NotificationModule::Ready() {
    if (!IsPushOn()) return;
    // Ready may run more than once; AddRepeat drops an equal entry, so the same reminder is not
    // listed twice.
    AddRepeat({LocalizedUtil::T("U_PUSH_TITLE"), LocalizedUtil::T("U_PUSH"),
               NotificationTime{kReminderHour, kReminderMinute, 0, 0}});
}

bool NotificationModule::IsPushOn() const {
    return CommonDefine::Push_On();
}

void NotificationModule::AddRepeat(const NotificationInfo& info) {
    for (const auto& entry : repeatDayMessage_)
        if (entry == info) return;
    repeatDayMessage_.push_back(info);
}

void NotificationModule::Register() {
    for (auto& entry : repeatDayMessage_) Schedule(entry.Title, entry.Message, entry.Time, true);
}

void NotificationModule::Send(NotificationInfo info) {
    Schedule(info.Title, info.Message, info.Time, false);
}

// The time is taken by value because ToDateTime writes into its -1 fields. A listed entry thus
// keeps its -1 fields, is worked out anew at each pause, and still compares equal in AddRepeat.
void NotificationModule::Schedule(const std::string& title, const std::string& message, NotificationTime time,
                                  bool isRepeatDay) {
    if (NativeModule* native = Native())
        native->LocalNotification(title, message, time.ToTimeMillis(), isRepeatDay);
}

void NotificationModule::Clean() {
    if (NativeModule* native = Native()) native->CleanNotification();
}

void NotificationModule::OnApplicationPause(bool pause) {
    if (!pause) {
        // Does not ask IsPushOn, so reminders scheduled earlier are cleared even if the switch has
        // been turned off since.
        Clean();
    } else if (IsPushOn()) {
        Register();
    }
}

}  // namespace GameClient
