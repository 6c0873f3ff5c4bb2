// The module container's one place that knows every module type: the fixed registration order.
// Init, Ready, saving and Destroy all follow this order.
#include "client/Client.h"
#include "client/EventModule.h"
#include "platform/ads/AdsModule.h"
#include "platform/analytics/AnalytcsModule.h"
#include "platform/login/LoginModule.h"
#include "platform/native/NativeModule.h"
#include "platform/notification/NotificationModule.h"
#include "progress/currency/GameModule.h"
#include "progress/gift/DebuffModule.h"
#include "progress/gift/GiftModule.h"
#include "progress/sign/DailySignModule.h"
#include "progress/skill/SkillModule.h"
#include "progress/skin/SkinModule.h"
#include "progress/tips/RandomTipModule.h"
#include "progress/wheel/LuckyTurnModule.h"

namespace GameClient {

template <class T>
void Client::AddModule(T*& field) {
    auto module = std::make_unique<T>();
    field = module.get();
    modList_.push_back(std::move(module));
}

void Client::AddModules() {
    modulesAdded_ = true;
    AddModule(Native);
    AddModule(Event);
    AddModule(Ads);
    AddModule(Analytcs);
    AddModule(Login);
    AddModule(Notification);
    AddModule(Gift);
    AddModule(Skill);
    AddModule(Game);
    AddModule(Debuff);
    AddModule(Skin);
    AddModule(Sign);
    AddModule(LuckyTurn);
    AddModule(RandomTip);
}

}  // namespace GameClient
