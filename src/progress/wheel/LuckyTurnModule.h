// The lucky wheel: up to three spins a day (each after a rewarded video), landing on one of six coin or
// diamond prizes drawn by fixed weights; the prize is multiplied by today's multiplier, which diamonds
// raise from 1 to 3 in steps of 0.5. The module also performs the meta-game's daily reset of the per-day
// play counters when the day changes, and keeps a red-point mark lit while spins are left.
//
// Saved as "ModLuckyTurn": {"TodayTurnTimes": int, "LastTurnTime": long, "UpgradeTimes": float}.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/BaseModule.h"
#include "client/ClientEvent.h"
#include "client/Listener.h"
#include "progress/currency/CurrencyType.h"
#include "progress/redpoint/NotifyMark.h"

namespace GameClient {

enum class LuckyTurnItemType : int { Coin_20 = 1, Coin_40 = 2, Coin_88 = 3, Diamond_8 = 4, Diamond_18 = 5, Diamond_88 = 6 };

// "Coin_20" ...; the decimal number for other values.
std::string LuckyTurnItemTypeName(LuckyTurnItemType type);

// One prize of the wheel.
struct LuckyTurnItemData {
    LuckyTurnItemType ItemType;
    GameClient::CurrencyType CurrencyType;
    int Probability;  // weight
    int Count;        // base amount
};

enum class WheelUpgradeResult { Done, LackDiamond, UpperLimit };

class LuckyTurnModule : public BaseModule {
  public:
    static constexpr std::string_view kSaveKey = "ModLuckyTurn";
    static constexpr int MAX_TURNTIMES = 3;
    static constexpr float UPGRADE_VALUE = 0.5f;
    static constexpr float MAX_UPGRADE_VALUE = 3.0f;
    static constexpr float kMarkCheckPeriod = 2.0f;
    // Diamonds asked for the n-th step of the day's multiplier (1.0→1.5, ... 2.5→3.0).
    static constexpr std::array<int, 4> UpgradeCosts = {1, 3, 5, 8};
    // The prizes in the order of the wheel's sectors.
    static const std::array<LuckyTurnItemData, 6> arrTurnData;
    // The angle (degrees) at which each sector stops under the pointer.
    static constexpr std::array<float, 6> kSectorAngles = {330, 30, 90, 150, 210, 270};

    LuckyTurnModule();
    ~LuckyTurnModule() override;

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    void Destroy() override;
    std::string ToJsonKey() const override { return std::string(kSaveKey); }
    JObjectPtr ToJsonValue() const override;

    int TodayTurnTimes() const { return todayTurnTimes_; }
    int64_t LastTurnTime() const { return lastTurnTime_; }
    float UpgradeTimes() const { return upgradeTimes_; }
    bool CanTurn() const { return todayTurnTimes_ < MAX_TURNTIMES; }

    // Counts a spin ("开始转盘"), stamps it and saves. False (nothing counted) when none is left today.
    bool Turn();
    // Pays the prize of `_index` times today's multiplier (cut to a whole number) and returns it; null
    // (nothing paid) for an index outside the wheel or without a currency module.
    const LuckyTurnItemData* GetReward(int _index);
    // A sector drawn by the prize weights through the game's one random generator.
    static int GetRandomValue();

    // The diamond price of the next multiplier step, from today's multiplier.
    int NextUpgradeCost() const;
    // The multiplier after one more step.
    float NextUpgradeTimes() const;
    // Buys one step: refused when diamonds are short or the multiplier is at its top (nothing changes).
    WheelUpgradeResult Upgrade();

    // The daily reset ("第二天"): spins and multiplier, then the per-day play counters.
    void OnRefreshInfo(const EventArgs& args);
    void CheckNotify();
    // The periodic check: lit while spins are left and a video can be shown (spins only, when no advert
    // module answers).
    void CheckMarkWithVideo();

    NotifyMark& Mark() { return notifyMark_; }
    const NotifyMark& Mark() const { return notifyMark_; }

  private:
    void StopMarkCheck();
    static void SaveIfInited();

    int todayTurnTimes_ = 0;
    int64_t lastTurnTime_ = 0;
    float upgradeTimes_ = 1.0f;
    NotifyMark notifyMark_;
    EventListener onTomorrow_;
    Callback markCheck_;
    bool markCheckRegistered_ = false;
};

}  // namespace GameClient
