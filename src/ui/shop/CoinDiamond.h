// The currency bar: the player's coins and diamonds, kept current while it is enabled by listening to
// the currency module's balance event, and the effect of coin or diamond icons flying from a point of
// the screen to the bar's icon (a few copies of "Effect/Eff_Coin" or "Effect/Eff_Diamond" on the tip
// layer, each on its own curved path of about a second). One bar at a time: Ins is the one woken last.
#pragma once

#include <any>

#include "client/ClientEvent.h"
#include "client/Singleton.h"
#include "engine/math/Vec.h"
#include "engine/scene/Node.h"
#include "progress/currency/CurrencyType.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class CoinDiamond : public GameClient::Singleton<CoinDiamond, eng::Behaviour> {
  public:
    static constexpr const char* kCoinEffect = "Effect/Eff_Coin";
    static constexpr const char* kDiamondEffect = "Effect/Eff_Diamond";
    // Copies per effect: 3 to 9.
    static constexpr int kMinCopies = 3, kMaxCopiesExclusive = 10;

    void Bind(const eng::ComponentData& data);
    void RefreshInfo(const EventArgs& args = {}, const std::any& obj = {});
    // Plays the fly effect from `posSpawn` (world position) to the bar's icon of `type` (Coin or Diamond;
    // other kinds do nothing). Returns the number of copies made.
    int GetCurrencyEff(eng::Vec3 posSpawn, CurrencyType type);
    void BtnAddCoin() {}
    void BtnAddDiamond() {}

    eng::NodeRef txtCoin, txtDiamond, trsCoin, trsDiamond;
    // The effect object made last.
    eng::NodeRef goEff;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    EventListener onRefresh_;
};

// One flying copy: x and y follow curves through the start (t = 0), a random bend (t = 0.2) and the target
// (t = 0.4), with t = seconds since the start / 2.5 on game time. The copy is destroyed at the first update
// after t reached 0.4.
class CurrencyFlight : public eng::Behaviour {
  public:
    static constexpr float kEnd = 0.4f, kBend = 0.2f, kSpeed = 2.5f;

    void Launch(eng::Vec3 start, eng::Vec3 target, float bendX, float bendY);
    // Position on the path at parameter t.
    eng::Vec3 At(float t) const;

  protected:
    void Update() override;

  private:
    eng::Vec3 start_, target_;
    float bendX_ = 0, bendY_ = 0;
    double startTime_ = 0;
    float lastT_ = 0;
};

}  // namespace GameClient
