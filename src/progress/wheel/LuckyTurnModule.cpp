/*
 * Handles the wheel's daily allowance, weighted draw, payout and paid multiplier. Turn counts a
 * spin, GetRandomValue yields a sector index and GetReward pays for an index; none of them calls
 * another, so the caller must put them in order. Spin count and multiplier are saved through
 * ToJsonValue and return to their starting values in OnRefreshInfo. Init hooks the module to the
 * day-change event and to a periodic check of the mark, and Destroy undoes both.
 */
#include "progress/wheel/LuckyTurnModule.h"

#include <algorithm>
#include <cmath>

#include "client/Client.h"
#include "client/Utility.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/ProgressServices.h"
#include "progress/common/StoredValues.h"
#include "progress/currency/GameModule.h"
#include "util/SUtility.h"

namespace GameClient {
namespace {
constexpr std::string_view kLog = "[LuckyTurn]";
}  // namespace

// The weights add up to 100, so each reads as a percentage. The position in this array is the
// sector index that GetRandomValue returns and GetReward expects; it is not the enum value: index
// 1 is Diamond_88, whose enum value is 6.
const std::array<LuckyTurnItemData, 6> LuckyTurnModule::arrTurnData = {{
    {LuckyTurnItemType::Coin_20, CurrencyType::Coin, 40, 20},
    {LuckyTurnItemType::Diamond_88, CurrencyType::Diamond, 1, 88},
    {LuckyTurnItemType::Coin_40, CurrencyType::Coin, 28, 40},
    {LuckyTurnItemType::Diamond_8, CurrencyType::Diamond, 18, 8},
    {LuckyTurnItemType::Coin_88, CurrencyType::Coin, 5, 88},
    {LuckyTurnItemType::Diamond_18, CurrencyType::Diamond, 8, 18},
}};

std::string LuckyTurnItemTypeName(LuckyTurnItemType type) {
    switch (type) {
        case LuckyTurnItemType::Coin_20:
            return "Coin_20";
        case LuckyTurnItemType::Coin_40:
            return "Coin_40";
        case LuckyTurnItemType::Coin_88:
            return "Coin_88";
        case LuckyTurnItemType::Diamond_8:
            return "Diamond_8";
        case LuckyTurnItemType::Diamond_18:
            return "Diamond_18";
        case LuckyTurnItemType::Diamond_88:
            return "Diamond_88";
    }
    return std::to_string(static_cast<int>(type));
}

// Both callbacks are members so that the removal calls can be given the same objects that Init
// registered.
LuckyTurnModule::LuckyTurnModule()
    : onTomorrow_([this](const ClientEvent&, const EventArgs& args) { OnRefreshInfo(args); }),
      markCheck_([this] { CheckMarkWithVideo(); }) {}

LuckyTurnModule::~LuckyTurnModule() {
    StopMarkCheck();
}

void LuckyTurnModule::Init(JsonLiteDB&, const JObjectPtr& save, std::function<void()> done) {
    GameModule::EventOnTomorrow.Register(onTomorrow_);
    if (Utility* timers = Utility::Ins()) {
        timers->AddUpdateTimer(kMarkCheckPeriod, markCheck_);
        markCheckRegistered_ = true;
    }
    SaveSection section(save, kSaveKey, kLog);
    todayTurnTimes_ = section.Int("TodayTurnTimes", 0, 0, MAX_TURNTIMES);
    lastTurnTime_ = section.Long("LastTurnTime", 0);
    upgradeTimes_ = section.Float("UpgradeTimes", 1.0f);
    // Written as a negated range test so that NaN, which fails every comparison, is caught too.
    // NaN becomes 1, 0.2 becomes 1 and 7 becomes 3.
    if (!(upgradeTimes_ >= 1.0f && upgradeTimes_ <= MAX_UPGRADE_VALUE)) {
        const float kept =
            std::isnan(upgradeTimes_) ? 1.0f : std::clamp(upgradeTimes_, 1.0f, MAX_UPGRADE_VALUE);
        section.Dropped("\"UpgradeTimes\" " + KaloPlugin::Data::Json::NumberText(upgradeTimes_) +
                        " is outside 1..3; using " + KaloPlugin::Data::Json::NumberText(kept));
        upgradeTimes_ = kept;
    }
    CheckNotify();
    if (done) done();
}

void LuckyTurnModule::Destroy() {
    GameModule::EventOnTomorrow.Remove(onTomorrow_);
    StopMarkCheck();
}

void LuckyTurnModule::StopMarkCheck() {
    // Destroy and the destructor both come here; the flag turns the second call into a no-op and
    // skips the removal when Init found no Utility.
    if (!markCheckRegistered_) return;
    markCheckRegistered_ = false;
    if (Utility* timers = Utility::Ins()) timers->RemoveUpdateTimer(kMarkCheckPeriod, markCheck_);
}

JObjectPtr LuckyTurnModule::ToJsonValue() const {
    auto value = KaloPlugin::Data::Json::JObject::New();
    value->Add("TodayTurnTimes", todayTurnTimes_);
    value->Add("LastTurnTime", static_cast<long long>(lastTurnTime_));
    value->Add("UpgradeTimes", upgradeTimes_);
    return value;
}

bool LuckyTurnModule::Turn() {
    if (!CanTurn()) {
        eng::Log::Warning(std::string(kLog) + " no spins left today");
        return false;
    }
    lastTurnTime_ = SUtility::Stamp_NowDateTime();
    eng::Log::Info("开始转盘");
    todayTurnTimes_ += 1;
    // Follows the increment so that the mark sees the new count: the third spin raises it from 2
    // to 3 and the mark goes out.
    CheckNotify();
    SaveIfInited();
    return true;
}

const LuckyTurnItemData* LuckyTurnModule::GetReward(int _index) {
    if (_index < 0 || _index >= static_cast<int>(arrTurnData.size())) {
        eng::Log::Error(std::string(kLog) + " no sector " + std::to_string(_index) + "; nothing paid");
        return nullptr;
    }
    GameModule* game = Client::Ins() ? Client::Ins()->Game : nullptr;
    if (!game) {
        eng::Log::Error(std::string(kLog) + " no currency module; nothing paid");
        return nullptr;
    }
    const LuckyTurnItemData& prize = arrTurnData[static_cast<size_t>(_index)];
    // The cast drops any fraction. With multipliers in steps of 0.5 and the even counts in the
    // table nothing is lost, 88 at 1.5 being 132, but a count of 5 would pay 7 instead of 7.5.
    const int amount = static_cast<int>(upgradeTimes_ * static_cast<float>(prize.Count));
    // Any currency other than Coin is paid as diamonds, so a further currency in the table needs
    // its own branch here.
    if (prize.CurrencyType == CurrencyType::Coin) {
        game->AddCoin(amount);
    } else {
        game->AddDiamond(amount);
    }
    eng::Log::Info(LuckyTurnItemTypeName(prize.ItemType) + std::to_string(amount));
    // Points into the static table, so the caller does not own it, and its Count is the base
    // amount, not the multiplied one just paid.
    return &prize;
}

int LuckyTurnModule::GetRandomValue() {
    int total = 0;
    for (const auto& prize : arrTurnData) total += prize.Probability;
    const int r = eng::Random::Range(0, total);
    int bound = 0;
    for (size_t i = 0; i < arrTurnData.size(); ++i) {
        bound += arrTurnData[i].Probability;
        // The first running sum above r wins. The sums are 40, 41, 69, 87, 92 and 100, so r = 40
        // gives index 1 and r = 41 to 68 gives index 2. As r stays below the total, the return
        // after the loop is only a fallback.
        if (r < bound) return static_cast<int>(i);
    }
    return static_cast<int>(arrTurnData.size()) - 1;
}

int LuckyTurnModule::NextUpgradeCost() const {
    // The price follows today's multiplier, so it neither depends on how long the game has run nor
    // carries yesterday's steps into a new day.
    const int steps = static_cast<int>(std::lround((upgradeTimes_ - 1.0f) / UPGRADE_VALUE));
    // At 2.0 the step is 2 and the price 5. At 3.0 the step is 4, past the end of the table, and
    // the clamp keeps the price at 8.
    return UpgradeCosts[static_cast<size_t>(std::clamp(steps, 0, static_cast<int>(UpgradeCosts.size()) - 1))];
}

float LuckyTurnModule::NextUpgradeTimes() const {
    // The cap matters for a loaded value that is off the regular steps: 2.7 goes to 3.0, not 3.2.
    return std::min(upgradeTimes_ + UPGRADE_VALUE, MAX_UPGRADE_VALUE);
}

WheelUpgradeResult LuckyTurnModule::Upgrade() {
    GameModule* game = Client::Ins() ? Client::Ins()->Game : nullptr;
    const int cost = NextUpgradeCost();
    if (!game) eng::Log::Error(std::string(kLog) + " no currency module; the multiplier cannot be bought");
    // Diamonds are compared before the limit, so at the top multiplier a player with fewer than 8
    // gets LackDiamond, not UpperLimit. A missing currency module gives the same answer.
    if (!game || game->Diamond() < cost) return WheelUpgradeResult::LackDiamond;
    if (upgradeTimes_ >= MAX_UPGRADE_VALUE) return WheelUpgradeResult::UpperLimit;
    game->ConsumDiamond(cost);
    upgradeTimes_ = NextUpgradeTimes();
    return WheelUpgradeResult::Done;
}

void LuckyTurnModule::OnRefreshInfo(const EventArgs&) {
    eng::Log::Info("第二天");
    todayTurnTimes_ = 0;
    upgradeTimes_ = 1.0f;
    CommonDefine::SetReviveTimeOneDay(0);
    // Unlike the counters around it, this one restarts from ResurrectionCount() and not from zero.
    CommonDefine::SetCurResuCount(CommonDefine::ResurrectionCount());
    CommonDefine::SetPlayTimesOneDay(0);
    CheckNotify();
}

void LuckyTurnModule::CheckNotify() {
    // Looks at spins alone, so it can light the mark while no video is ready; the next
    // CheckMarkWithVideo then puts it out.
    notifyMark_.ChangeNotify(todayTurnTimes_ < MAX_TURNTIMES);
}

void LuckyTurnModule::CheckMarkWithVideo() {
    notifyMark_.ChangeNotify(todayTurnTimes_ <= MAX_TURNTIMES - 1 && ProgressServices::isVideoReady(""));
}

void LuckyTurnModule::SaveIfInited() {
    // Before the client is initialised nothing is written, and a counted spin stays in memory
    // until a later save.
    if (Client::IsInited()) Client::Ins()->SaveData();
}

}  // namespace GameClient
