/*
 * Keeps the two balances, charges prices against them and notices a new day. Init hooks the day
 * check into the client timers and then loads three values, which ToJsonValue writes back under
 * the same keys. Buy tests the balance and pays through the Consum operations; these store the
 * result before they fire the refresh event, so listeners read the new balance. The timer callback
 * holds `this`, so it has to be unregistered before the module goes.
 */
#include "progress/currency/GameModule.h"

#include <limits>

#include "client/Client.h"
#include "client/Utility.h"
#include "engine/log/Log.h"
#include "progress/common/StoredValues.h"
#include "util/SUtility.h"

namespace GameClient {
namespace {

constexpr std::string_view kLog = "[ModGame]";

// The sum is formed in 64 bits, where two int-sized amounts cannot overflow, and then clamped:
// 2147483647 + 5 stays 2147483647 instead of wrapping to a negative balance.
int SaturatingAdd(int a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

// Pack arguments are id, coins, diamonds, picture. Bigger packs give more coins per diamond: 50
// for 5 is 10 each, 2600 for 200 is 13 each.
GameModule::GameModule() : dayCheck_([this] { isTomorrow(); }) {
    listDtoC_.emplace_back(0, 50, 5, "i_shopcoin_0");
    listDtoC_.emplace_back(1, 110, 10, "i_shopcoin_1");
    listDtoC_.emplace_back(2, 230, 20, "i_shopcoin_2");
    listDtoC_.emplace_back(3, 600, 50, "i_shopcoin_3");
    listDtoC_.emplace_back(4, 1250, 100, "i_shopcoin_4");
    listDtoC_.emplace_back(5, 2600, 200, "i_shopcoin_4");
}

GameModule::~GameModule() { StopDayCheck(); }

void GameModule::Init(JsonLiteDB&, const JObjectPtr& save, std::function<void()> done) {
    if (Utility* timers = Utility::Ins()) {
        timers->AddUpdateTimer(kDayCheckPeriod, dayCheck_);
        dayCheckRegistered_ = true;
    } else {
        eng::Log::Warning(std::string(kLog) + " no client timers exist; the day is only checked on request");
    }
    SaveSection section(save, kSaveKey, kLog);
    coin_ = section.Int("Coin", 0, 0);
    diamond_ = section.Int("Diamond", 0, 0);
    // Without a stored stamp the end of today is used, so a new player's first check does not
    // announce a new day.
    todayTime235959_ = section.Long("TodayTime235959", SUtility::Stamp_Today_23_59_59());
    if (done) done();
}

void GameModule::Destroy() { StopDayCheck(); }

void GameModule::StopDayCheck() {
    // Destroy and the destructor both come here; the flag turns the second call into a no-op.
    if (!dayCheckRegistered_) return;
    dayCheckRegistered_ = false;
    // The timers outlive the client; a check left behind would call a module that is gone.
    if (Utility* timers = Utility::Ins()) timers->RemoveUpdateTimer(kDayCheckPeriod, dayCheck_);
}

JObjectPtr GameModule::ToJsonValue() const {
    auto value = KaloPlugin::Data::Json::JObject::New();
    value->Add("Coin", coin_);
    value->Add("Diamond", diamond_);
    value->Add("TodayTime235959", static_cast<long long>(todayTime235959_));
    return value;
}

void GameModule::AddCoin(int num) {
    coin_ = SaturatingAdd(coin_, num);
    EventOnRefreshCoinDiamond.Trigger();
}

void GameModule::ConsumCoin(int num) {
    // Widened before the minus sign, because the lowest int has no positive counterpart in 32
    // bits.
    coin_ = SaturatingAdd(coin_, -static_cast<int64_t>(num));
    EventOnRefreshCoinDiamond.Trigger();
}

void GameModule::AddDiamond(int num) {
    diamond_ = SaturatingAdd(diamond_, num);
    EventOnRefreshCoinDiamond.Trigger();
}

void GameModule::ConsumDiamond(int num) {
    diamond_ = SaturatingAdd(diamond_, -static_cast<int64_t>(num));
    EventOnRefreshCoinDiamond.Trigger();
}

bool GameModule::Buy(int consumType, int num) {
    if (consumType != kPayCoin && consumType != kPayDiamond) return true;
    if (num < 0) {
        eng::Log::Error(std::string(kLog) + " refused a negative price " + std::to_string(num));
        return false;
    }
    if (consumType == kPayDiamond) {
        // A balance equal to the price is enough: 50 coins or diamonds pay a price of 50 and leave
        // 0.
        if (diamond_ < num) {
            eng::Log::Info("钻石不足");
            return false;
        }
        ConsumDiamond(num);
        return true;
    }
    if (coin_ < num) {
        eng::Log::Info("金币不足");
        return false;
    }
    ConsumCoin(num);
    return true;
}

bool GameModule::isTomorrow() {
    if (SUtility::Stamp_Today_00_00_00() < todayTime235959_) return false;
    // The stamp moves on before the event, so a listener that calls this check again gets false
    // instead of a second announcement. It jumps straight to the end of today, so several missed
    // days give one event.
    todayTime235959_ = SUtility::Stamp_Today_23_59_59();
    EventOnTomorrow.Trigger();
    if (Client::IsInited()) Client::Ins()->SaveData();
    return true;
}

const DiamondToCoinData* GameModule::GetPack(int id) const {
    for (const auto& pack : listDtoC_) {
        if (pack.ID == id) return &pack;
    }
    return nullptr;
}

}  // namespace GameClient
