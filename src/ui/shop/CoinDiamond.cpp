/*
 * Shows the coin and diamond balances and plays the icons that fly to them. While enabled, the bar
 * listens to the currency module's event and rereads both balances each time. GetCurrencyEff puts
 * several copies of an effect on the tip layer and gives each a CurrencyFlight, which from then on
 * moves its copy by itself and destroys it on arrival.
 */
#include "ui/shop/CoinDiamond.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/ComponentData.h"
#include "engine/ui/LayoutTemplate.h"
#include "progress/currency/GameModule.h"
#include "ui/ModTip.h"
#include "ui/WidgetGlue.h"
#include "ui/shop/ShopScreenKit.h"

namespace GameClient {

void CoinDiamond::Bind(const eng::ComponentData& data) {
    txtCoin = data.FindNode("txtCoin");
    txtDiamond = data.FindNode("txtDiamond");
    trsCoin = data.FindNode("trsCoin");
    trsDiamond = data.FindNode("trsDiamond");
}

void CoinDiamond::Start() {
    RefreshInfo();
}

void CoinDiamond::OnEnable() {
    eng::Handle<CoinDiamond> self = this;
    // The listener is kept in a member because OnDisable must hand the same one to Remove.
    onRefresh_ = EventListener([self](const ClientEvent&, const EventArgs& args) {
        if (self) self->RefreshInfo(args);
    });
    GameModule::EventOnRefreshCoinDiamond.Register(onRefresh_);
}

void CoinDiamond::OnDisable() {
    GameModule::EventOnRefreshCoinDiamond.Remove(onRefresh_);
    onRefresh_ = {};
}

// The event's arguments are not used; both balances are read from the module, so a call at any
// time gives the current numbers.
void CoinDiamond::RefreshInfo(const EventArgs&, const std::any&) {
    GameModule* game = ShopScreenKit::Currency();
    if (!game) return;
    if (txtCoin) KaloUI::SetText(*txtCoin, std::to_string(game->Coin()));
    if (txtDiamond) KaloUI::SetText(*txtDiamond, std::to_string(game->Diamond()));
}

int CoinDiamond::GetCurrencyEff(eng::Vec3 posSpawn, CurrencyType type) {
    const bool diamond = type == CurrencyType::Diamond;
    // Ruled out here, because below everything that is not Diamond is treated as Coin.
    if (!diamond && type != CurrencyType::Coin) return 0;
    eng::Node* target = diamond ? trsDiamond.Get() : trsCoin.Get();
    KaloUI::ModTip* layer = KaloUI::ModTip::Ins();
    if (!target || !layer) {
        eng::Log::Warning("CoinDiamond: no target or tip layer for the currency effect");
        return 0;
    }
    auto effect = eng::LayoutTemplate::Load(diamond ? kDiamondEffect : kCoinEffect);
    // Read once, so all copies head for where the icon is now, even if the bar moves during the
    // flight.
    const eng::Vec3 aim = target->WorldPosition();
    // The upper bound is exclusive, so this gives 3 to 9 copies.
    const int copies = eng::Random::Range(kMinCopies, kMaxCopiesExclusive);
    for (int i = 0; i < copies; ++i) {
        eng::Node& copy = effect->Instantiate(GetWorld(), &layer->GetNode());
        copy.SetLocalScale({1, 1, 1});
        copy.SetWorldPosition(posSpawn);
        // Each copy gets its own bend, up to 50 either way in x and from -50 to 0 in y, which
        // spreads the copies out although they share start and target.
        copy.AddBehaviour<CurrencyFlight>().Launch(posSpawn, aim, eng::Random::Range(-50.0f, 50.0f),
                                                   eng::Random::Range(-50.0f, 0.0f));
        goEff = &copy;
    }
    return copies;
}

namespace {

// A key curve with flat tangents at each key: smooth in and out of every key.
float ThroughKeys(float t, float v0, float v1, float v2) {
    // The factor u * u * (3 - 2 * u) runs from 0 to 1 with zero slope at both ends. From 0 to 100,
    // u = 0.25 gives about 15.6 and u = 0.5 gives 50.
    auto ease = [](float a, float b, float u) { return a + (b - a) * u * u * (3 - 2 * u); };
    if (t <= 0) return v0;
    if (t < CurrencyFlight::kBend) return ease(v0, v1, t / CurrencyFlight::kBend);
    if (t < CurrencyFlight::kEnd)
        return ease(v1, v2, (t - CurrencyFlight::kBend) / (CurrencyFlight::kEnd - CurrencyFlight::kBend));
    // Past the last key the value stays at the target, so a late frame cannot overshoot.
    return v2;
}

}  // namespace

void CurrencyFlight::Launch(eng::Vec3 start, eng::Vec3 target, float bendX, float bendY) {
    start_ = start;
    target_ = target;
    bendX_ = bendX;
    bendY_ = bendY;
    startTime_ = GetWorld().GetClock().Time();
    lastT_ = 0;
}

eng::Vec3 CurrencyFlight::At(float t) const {
    // The bend is an offset from the start, not from the middle of the way. With start x 100,
    // bendX 20 and target x 300, x is 100 at t = 0, 120 at 0.2 and 300 at 0.4. z is always 0.
    return {ThroughKeys(t, start_.x, start_.x + bendX_, target_.x),
            ThroughKeys(t, start_.y, start_.y + bendY_, target_.y), 0};
}

void CurrencyFlight::Update() {
    // Tests the t of the previous update, so the copy is placed on the target once before it is
    // destroyed.
    if (lastT_ >= kEnd) {
        GetWorld().Destroy(&GetNode());
        return;
    }
    // Computed from the start time and not summed per frame, so rounding does not build up: 0.5
    // seconds give t = 0.2, the bend, and 1 second gives 0.4, the end.
    lastT_ = static_cast<float>((GetWorld().GetClock().Time() - startTime_) / kSpeed);
    GetNode().SetWorldPosition(At(lastT_));
}

}  // namespace GameClient
