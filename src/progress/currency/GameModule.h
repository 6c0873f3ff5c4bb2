// The player's two currencies (coins and diamonds), the coin packs the shop sells for diamonds, and the
// meta-game's day clock: once a second it looks whether the local calendar day has changed and, when it
// has, announces the new day (EventOnTomorrow) and saves. Every payment and reward of the meta-game goes
// through AddCoin / ConsumCoin / AddDiamond / ConsumDiamond, each of which announces the new balances
// (EventOnRefreshCoinDiamond).
//
// Saved as "ModGame": {"Coin": int, "Diamond": int, "TodayTime235959": long}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"
#include "client/ClientEvent.h"
#include "client/Listener.h"
#include "progress/currency/CurrencyType.h"

namespace GameClient {

// One coin pack: `Coin` coins for `Diamond` diamonds; `ImgPath` is its picture in the "UI" atlas.
struct DiamondToCoinData {
    DiamondToCoinData(int id, int coin, int diamond, std::string imgPath)
        : ID(id), Coin(coin), Diamond(diamond), ImgPath(std::move(imgPath)) {}
    int ID;
    int Coin;
    int Diamond;
    std::string ImgPath;
};

class GameModule : public BaseModule {
  public:
    static constexpr std::string_view kSaveKey = "ModGame";
    static constexpr float kDayCheckPeriod = 1.0f;
    // Payment kinds of Buy.
    static constexpr int kPayCoin = 0;
    static constexpr int kPayDiamond = 1;

    // Fired after every change made through the four change operations (no arguments).
    static inline const ClientEvent EventOnRefreshCoinDiamond;
    // Fired once when a new local day is noticed (no arguments).
    static inline const ClientEvent EventOnTomorrow;

    GameModule();
    ~GameModule() override;

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    void Destroy() override;
    std::string ToJsonKey() const override { return std::string(kSaveKey); }
    JObjectPtr ToJsonValue() const override;

    int Coin() const { return coin_; }
    int Diamond() const { return diamond_; }
    // Set a balance without any event (loading, tests); changes of play go through the operations below.
    void SetCoin(int value) { coin_ = value; }
    void SetDiamond(int value) { diamond_ = value; }

    // Change a balance (saturating at the int range) and fire EventOnRefreshCoinDiamond. They do not test
    // the balance: callers test Coin() / Diamond() first and tell the player when it is too low.
    void AddCoin(int num);
    void ConsumCoin(int num);
    void AddDiamond(int num);
    void ConsumDiamond(int num);

    // Pays `num` coins (consumType 0) or diamonds (1): false with the log line "金币不足" / "钻石不足"
    // when the balance is too low; any other kind charges nothing and succeeds. A negative price is
    // refused (it would pay the player).
    bool Buy(int consumType, int num);

    // The day check: true (after announcing the day and saving) when today's 00:00:00 stamp has reached
    // the stored end of the day last seen. A clock moved back announces nothing until it passes that day.
    bool isTomorrow();

    const std::vector<DiamondToCoinData>& listDtoC() const { return listDtoC_; }
    // The coin pack with that ID, or null.
    const DiamondToCoinData* GetPack(int id) const;
    int64_t TodayTime235959() const { return todayTime235959_; }

  private:
    void StopDayCheck();

    int coin_ = 0;
    int diamond_ = 0;
    int64_t todayTime235959_ = 0;
    std::vector<DiamondToCoinData> listDtoC_;
    Callback dayCheck_;
    bool dayCheckRegistered_ = false;
};

}  // namespace GameClient
