// A weekly window in which the cross-promotion advert is hidden, from the server setting "AdHideTime":
// [[StartDay, EndDay], [StartHour, EndHour]], days 0 = Sunday … 6 = Saturday, hours StartHour ≤ h < EndHour
// in local time. The day range runs Monday first, so it may wrap past Sunday: Friday to Monday covers
// Fri, Sat, Sun, Mon.
// A setting of the wrong shape, or a day outside 0..6, makes no window (logged): the advert is shown.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/json/Json.h"

namespace GameClient {

class AdShowTime {
  public:
    static constexpr std::array<int, 7> allWeekDays = {1, 2, 3, 4, 5, 6, 0};

    explicit AdShowTime(const KaloPlugin::Data::Json::JArrayPtr& setting);

    // Fills weekDays with the days from startDay to endDay in week order.
    void GetWeekDays(int startDay, int endDay);
    // False inside the window (the advert is hidden now), true otherwise.
    bool IsShow();
    // The same test for a given local day of the week and hour.
    bool IsShowAt(int weekDay, int hour);

    bool Valid() const { return valid_; }

    int StartDay = 0;
    int EndDay = 0;
    int StartHour = 0;
    int EndHour = 0;
    std::vector<int> weekDays;

  private:
    bool valid_ = false;
};

}  // namespace GameClient
