// The daily reminder notification: scheduled while the game is in the background, cancelled when it
// returns. The module decides what to schedule and when; the plug-in's "localNotification" and
// "cleanNotification" do the scheduling. The switch is the play setting CommonDefine::Push_On.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/BaseModule.h"

namespace GameClient {

// A time of day (fields of -1: the current hour, minute 0, second 0), or, when AddSecond is not 0, now
// plus that many seconds.
struct NotificationTime {
    int Hour = -1;
    int Minute = -1;
    int Second = -1;
    int AddSecond = 0;

    // Unix seconds of the moment: today's date at Hour:Minute:Second local time (the -1 fields are
    // replaced and kept), or now + AddSecond. "Now" is eng::Clock::UnixNow().
    int64_t ToDateTime();
    // ToDateTime() in Unix milliseconds.
    int64_t ToTimeMillis();

    bool operator==(const NotificationTime&) const = default;
};

struct NotificationInfo {
    std::string Title;
    std::string Message;
    NotificationTime Time;

    bool operator==(const NotificationInfo&) const = default;
};

class NotificationModule : public BaseModule {
  public:
    static constexpr int kReminderHour = 20;
    static constexpr int kReminderMinute = 30;

    // Cancels every scheduled notification, then is ready.
    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    // Adds the daily reminder entry when reminders are on (also run by the settings board).
    void Ready() override;

    bool IsPushOn() const;
    // Adds `info` unless an equal entry (title, message and time) is already listed.
    void AddRepeat(const NotificationInfo& info);
    // Schedules every daily entry (the game goes to the background).
    void Register();
    // A one-off notification.
    void Send(NotificationInfo info);
    void Schedule(const std::string& title, const std::string& message, NotificationTime time,
                  bool isRepeatDay = false);
    // Cancels every scheduled notification (the game is in front again).
    void Clean();
    // In the background the daily reminders are scheduled (when on); in front they are cancelled.
    void OnApplicationPause(bool pause) override;

    const std::vector<NotificationInfo>& RepeatDayMessage() const { return repeatDayMessage_; }

  private:
    std::vector<NotificationInfo> repeatDayMessage_;
};

}  // namespace GameClient
