// The one place that knows every module type: the client's fixed registration order.
// Init, Ready, saving, pausing and Destroy all follow this order (analytics before notifications).
#include "app/ClientModules.h"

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
#include "progress/today/TodayBoardModule.h"
#include "progress/wheel/LuckyTurnModule.h"

namespace GameApp {

void RegisterGameModules(GameClient::Client& client) {
    client.Register(client.Native);
    client.Register(client.Event);
    client.Register(client.Ads);
    client.Register(client.Analytcs);
    client.Register(client.Login);
    client.Register(client.Notification);
    client.Register(client.Gift);
    client.Register(client.Skill);
    client.Register(client.Game);
    client.Register(client.Debuff);
    client.Register(client.Skin);
    client.Register(client.Sign);
    client.Register(client.LuckyTurn);
    client.Register(client.RandomTip);
    client.Register(client.TodayBoard);
}

}  // namespace GameApp
