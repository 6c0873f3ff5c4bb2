// The daily sign-in: one reward per local calendar day along a fixed seven-day calendar of coins and
// diamonds. The module keeps how many days of the current cycle are signed and when the player last
// signed, works out today's status, pays the reward, and keeps a red-point mark lit while today's
// reward is waiting. After day 7 the next look on a later day starts a new cycle; missed days do not
// reset it.
//
// Saved as "ModDailySign": {"LastSignTime": long, "DayNum": int}.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "client/BaseModule.h"
#include "client/ClientEvent.h"
#include "progress/currency/CurrencyType.h"
#include "progress/redpoint/NotifyMark.h"

namespace GameClient {

enum class SignItemType : int { Coin = 1, Diamond = 2, CoinAndDiamond = 3 };

enum class DailyStatus : int { None = 0, CanGet = 1, AlreadyGet = 2, Break = 3 };

// One day of the calendar.
struct SignItemData {
    int DayNum = 0;
    SignItemType ItemType = SignItemType::Coin;
    GameClient::CurrencyType CurrencyType = GameClient::CurrencyType::Coin;
    int Count = 0;
    // "UI" atlas sprite.
    std::string ImgPath;
};

class DailySignModule : public BaseModule {
  public:
    static constexpr std::string_view kSaveKey = "ModDailySign";
    static constexpr int64_t ONE_DAY_SECONDS = 86400;
    static constexpr int kCycleDays = 7;

    DailySignModule();
    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    void Destroy() override;
    std::string ToJsonKey() const override { return std::string(kSaveKey); }
    JObjectPtr ToJsonValue() const override;

    // Today's status from the last sign's stamp: never signed or signed yesterday → CanGet; signed today
    // (or later, with the clock moved back) → AlreadyGet; a whole day or more missed → Break.
    DailyStatus Status() const;
    bool IsCanSign() const { return Status() != DailyStatus::AlreadyGet; }

    // Calendar day 1..7, or null.
    const SignItemData* GetDayReward(int dayNum) const;
    // Pays day DayNum + 1 (twice the amount after a video), stamps the sign, lights the mark out and
    // saves. Null (nothing paid) when today is already signed or the currency module is missing.
    const SignItemData* Sign(bool isAdSign);
    // Starts a new cycle when the last one is complete and today is not signed.
    void CheckSign();
    // Back to day 0, saved.
    void BreakSign();
    void CheckNotify();
    void OnRefreshInfo(const EventArgs& args);

    int DayNum() const { return dayNum_; }
    int64_t LastSignTime() const { return lastSignTime_; }
    NotifyMark& Mark() { return notifyMark_; }
    const NotifyMark& Mark() const { return notifyMark_; }
    const std::map<int, SignItemData>& dicReward() const { return dicReward_; }

  private:
    static void SaveIfInited();

    int dayNum_ = 0;
    int64_t lastSignTime_ = 0;
    std::map<int, SignItemData> dicReward_;
    NotifyMark notifyMark_;
    EventListener onTomorrow_;
};

}  // namespace GameClient
