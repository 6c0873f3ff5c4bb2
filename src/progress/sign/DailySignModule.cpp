/*
 * Runs the daily sign-in: it works out from the last sign stamp whether today is open, pays the
 * next reward of the cycle and keeps the notify mark in step. `dayNum_` counts the days already
 * signed, so the next reward is `dayNum_` + 1. Init loads both values before CheckSign and
 * CheckNotify, which depend on them. The new-day event refreshes the mark alone; a finished cycle
 * is restarted by CheckSign at load or at the next Sign.
 */
#include "progress/sign/DailySignModule.h"

#include <array>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "progress/common/StoredValues.h"
#include "progress/currency/GameModule.h"
#include "util/SUtility.h"

namespace GameClient {
namespace {

constexpr std::string_view kLog = "[DailySign]";

// Each entry gives day number, item type, currency, amount and icon. Day numbers start at 1 and
// are the keys GetDayReward looks up.
const std::array<SignItemData, 7>& RewardCalendar() {
    static const std::array<SignItemData, 7> calendar = {{
        {1, SignItemType::Coin, CurrencyType::Coin, 30, "i_coin"},
        {2, SignItemType::Coin, CurrencyType::Coin, 40, "i_coin"},
        {3, SignItemType::Diamond, CurrencyType::Diamond, 15, "i_diamond"},
        {4, SignItemType::Coin, CurrencyType::Coin, 66, "i_coin"},
        {5, SignItemType::Coin, CurrencyType::Coin, 77, "i_coin"},
        {6, SignItemType::Coin, CurrencyType::Coin, 88, "i_coin"},
        {7, SignItemType::Diamond, CurrencyType::Diamond, 30, "i_diamond"},
    }};
    return calendar;
}

}  // namespace

DailySignModule::DailySignModule()
    : onTomorrow_([this](const ClientEvent&, const EventArgs& args) { OnRefreshInfo(args); }) {}

void DailySignModule::Init(JsonLiteDB&, const JObjectPtr& save, std::function<void()> done) {
    GameModule::EventOnTomorrow.Register(onTomorrow_);
    dicReward_.clear();
    for (const SignItemData& day : RewardCalendar()) dicReward_.emplace(day.DayNum, day);

    SaveSection section(save, kSaveKey, kLog);
    lastSignTime_ = section.Long("LastSignTime", 0);
    if (lastSignTime_ < 0) {
        section.Dropped("\"LastSignTime\" is negative; read as never signed");
        lastSignTime_ = 0;
    }
    dayNum_ = section.Int("DayNum", 0, 0, kCycleDays);
    CheckSign();
    CheckNotify();
    if (done) done();
}

// The event is static and outlives the module, and the listener holds `this`, so it has to be
// removed here.
void DailySignModule::Destroy() { GameModule::EventOnTomorrow.Remove(onTomorrow_); }

JObjectPtr DailySignModule::ToJsonValue() const {
    auto value = KaloPlugin::Data::Json::JObject::New();
    value->Add("LastSignTime", static_cast<long long>(lastSignTime_));
    value->Add("DayNum", dayNum_);
    return value;
}

// Compares the last sign with today's midnight. Signed yesterday at 20:00, the gap is 4 hours:
// CanGet. Signed at 20:00 the day before, it is 28 hours: Break. A stamp later than today, after
// the clock was set back, counts as AlreadyGet.
DailyStatus DailySignModule::Status() const {
    if (lastSignTime_ == 0) return DailyStatus::CanGet;
    const int64_t today = SUtility::Stamp_Today_00_00_00();
    if (lastSignTime_ >= today) return DailyStatus::AlreadyGet;
    if (today - lastSignTime_ > ONE_DAY_SECONDS) return DailyStatus::Break;
    return DailyStatus::CanGet;
}

const SignItemData* DailySignModule::GetDayReward(int dayNum) const {
    auto found = dicReward_.find(dayNum);
    return found == dicReward_.end() ? nullptr : &found->second;
}

const SignItemData* DailySignModule::Sign(bool isAdSign) {
    if (!IsCanSign()) {
        eng::Log::Warning(std::string(kLog) + " today is already signed; nothing paid");
        return nullptr;
    }
    GameModule* game = Client::Ins() ? Client::Ins()->Game : nullptr;
    if (!game) {
        eng::Log::Error(std::string(kLog) + " no currency module; nothing signed");
        return nullptr;
    }
    // A finished cycle that nobody restarted yet (the day changed while the game ran).
    CheckSign();
    const SignItemData* reward = GetDayReward(dayNum_ + 1);
    if (!reward) {
        eng::Log::Error(std::string(kLog) + " no reward for day " + std::to_string(dayNum_ + 1) + "; nothing signed");
        return nullptr;
    }
    // An ad doubles the payment: day 3 pays 30 diamonds instead of 15. The returned reward keeps
    // the plain Count, so a caller showing the paid amount must double it too.
    const int amount = isAdSign ? reward->Count * 2 : reward->Count;
    switch (reward->ItemType) {
        case SignItemType::Coin: game->AddCoin(amount); break;
        case SignItemType::Diamond: game->AddDiamond(amount); break;
        case SignItemType::CoinAndDiamond:
            game->AddDiamond(amount);
            game->AddCoin(amount);
            break;
    }
    // Stamp and day count change before CheckNotify and the save, so the mark goes out and the
    // save holds today's sign.
    lastSignTime_ = SUtility::Stamp_NowDateTime();
    dayNum_ += 1;
    CheckNotify();
    SaveIfInited();
    return reward;
}

void DailySignModule::CheckSign() {
    // On the day the last reward was taken the full count stays, so reloading that day does not
    // show an empty cycle. A broken streak shorter than the cycle is not reset here; that is left
    // to BreakSign.
    if (dayNum_ >= kCycleDays && Status() != DailyStatus::AlreadyGet) dayNum_ = 0;
}

void DailySignModule::BreakSign() {
    // The last sign stamp stays as it is, so Status does not change; the next Sign pays day 1.
    dayNum_ = 0;
    SaveIfInited();
}

// A broken streak lights the mark as well, since a reward can still be taken that day.
void DailySignModule::CheckNotify() { notifyMark_.ChangeNotify(Status() != DailyStatus::AlreadyGet); }

void DailySignModule::OnRefreshInfo(const EventArgs&) { CheckNotify(); }

void DailySignModule::SaveIfInited() {
    // Without an initialised client the change stays in memory.
    if (Client::IsInited()) Client::Ins()->SaveData();
}

}  // namespace GameClient
