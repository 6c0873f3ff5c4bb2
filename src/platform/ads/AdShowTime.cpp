/*
 * Decides whether the advert may be shown at a given local day and hour. The constructor checks
 * the setting and stores the window with `valid_` set; IsShow reads the clock and passes day and
 * hour to IsShowAt, which rebuilds `weekDays` from the stored range before testing.
 */
#include "platform/ads/AdShowTime.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace GameClient {

using KaloPlugin::Data::Json::JArrayPtr;
using KaloPlugin::Data::Json::JTokenPtr;

namespace {

// A missing or too short pair gives nullopt, which the constructor rejects.
std::optional<int> Element(const JArrayPtr& pair, int index) {
    if (!pair || index >= pair->Count()) return std::nullopt;
    return (*pair)[index]->GetInt();
}

// Index in the Monday-first week: 1 gives 0, 0 (Sunday) gives 6, and an unknown day gives 7, the
// mark callers test for.
int PositionInWeek(int day) {
    const auto& week = AdShowTime::allWeekDays;
    return static_cast<int>(std::find(week.begin(), week.end(), day) - week.begin());
}

}  // namespace

AdShowTime::AdShowTime(const JArrayPtr& setting) {
    if (!setting) return;
    JArrayPtr days = setting->Count() > 0 ? (*setting)[0]->GetArray() : nullptr;
    JArrayPtr hours = setting->Count() > 1 ? (*setting)[1]->GetArray() : nullptr;
    auto startDay = Element(days, 0), endDay = Element(days, 1);
    auto startHour = Element(hours, 0), endHour = Element(hours, 1);
    if (!startDay || !endDay || !startHour || !endHour) {
        eng::Log::Warning("[AdModule]:AdHideTime is not [[day, day], [hour, hour]]; no hide window");
        return;
    }
    if (PositionInWeek(*startDay) == 7 || PositionInWeek(*endDay) == 7) {
        eng::Log::Warning("[AdModule]:AdHideTime days must be 0 to 6; no hide window");
        return;
    }
    // Stored after both checks, so a rejected setting leaves the fields at zero.
    StartDay = *startDay;
    EndDay = *endDay;
    StartHour = *startHour;
    EndHour = *endHour;
    valid_ = true;
}

void AdShowTime::GetWeekDays(int startDay, int endDay) {
    weekDays.clear();
    const int s = PositionInWeek(startDay);
    const int e = PositionInWeek(endDay);
    if (s == 7 || e == 7) return;
    if (e < s) {
        // Friday to Monday has s = 4 and e = 0: this adds 1, the next loop 5, 6, 0.
        for (int i = 0; i <= e; ++i) weekDays.push_back(allWeekDays[i]);
        for (int i = s; i < 7; ++i) weekDays.push_back(allWeekDays[i]);
    } else {
        for (int i = s; i <= e; ++i) weekDays.push_back(allWeekDays[i]);
    }
}

bool AdShowTime::IsShow() {
    std::time_t now = static_cast<std::time_t>(eng::Clock::UnixNow());
    std::tm local{};
    localtime_r(&now, &local);
    return IsShowAt(local.tm_wday, local.tm_hour);
}

bool AdShowTime::IsShowAt(int weekDay, int hour) {
    if (!valid_) return true;
    GetWeekDays(StartDay, EndDay);
    bool today = std::find(weekDays.begin(), weekDays.end(), weekDay) != weekDays.end();
    // Hours 20 to 22 hide the advert at 20 and 21, not at 22.
    return !(today && StartHour <= hour && hour < EndHour);
}

}  // namespace GameClient
