// The menus' seams: which screen each button opens, and the adverts, sounds, reminders and leaderboard
// the menu screens reach through the app (they sit below the platform layer).
#include "app/AppWiring.h"
#include "client/Client.h"
#include "engine/log/Log.h"
#include "game/ShooterController.h"
#include "platform/ads/AdUtility.h"
#include "platform/ads/AdsModule.h"
#include "platform/login/AccountScreens.h"
#include "platform/login/LoginModule.h"
#include "platform/login/QRCodeDialog.h"
#include "platform/login/RVPassUI.h"
#include "platform/native/NativeModule.h"
#include "platform/notification/NotificationModule.h"
#include "platform/promo/ZunoAdDialog.h"
#include "platform/redeem/ExchangeCodeBoard.h"
#include "ui/ScreenHelpers.h"
#include "ui/collection/CenterOnChild.h"
#include "ui/collection/CollectionSeams.h"
#include "ui/collection/RegisterCollection.h"
#include "ui/collection/SkillAndGiftBoard.h"
#include "ui/collection/SkinBoard.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/daily/ScreenAds.h"
#include "ui/menu/MainBoard.h"
#include "ui/settings/RuleBoard.h"
#include "ui/settings/SettingBoard.h"
#include "ui/shop/RegisterShopSettings.h"
#include "ui/shop/ShopDialog.h"
#include "ui/shop/ShopSettingsServices.h"
#include "ui/today/TodayBoardCard.h"

namespace GameApp {

using namespace GameClient;

namespace {

// Looked up afresh on every call, so the lambdas wired below hold no module pointer that could
// outlive the client. The result is null without a client, and also while the client's own pointer
// is unset, so callers test it before use.
AdsModule* Ads() {
    Client* client = Client::Ins();
    return client ? client->Ads : nullptr;
}

// Same late lookup as Ads(). A null result turns the review, leaderboard and quit seams into
// no-ops.
NativeModule* Native() {
    Client* client = Client::Ins();
    return client ? client->Native : nullptr;
}

// Maps a template name to its screen by exact match. The shop, skin, skill-and-gift and rule
// boards take over onClose; for the settings board, the redeem-code board and an unknown name it
// is dropped uncalled, so a caller cannot count on hearing back from those.
void OpenBoard(const std::string& name, std::function<void()> onClose) {
    if (name == "UI/ShopDialog") {
        // Opened by name, the shop gets true for isCoin; CollectionSeams::showShop is the route
        // that lets the caller choose.
        ShopDialog::Show(true, std::move(onClose));
    } else if (name == "UI/SkinBoard") {
        SkinBoard::Show(std::move(onClose));
    } else if (name == "UI/SkillAndGiftBoard") {
        SkillAndGiftBoard::Show(std::move(onClose));
    } else if (name == "UI/RuleBoard") {
        RuleBoard::Show(std::move(onClose));
    } else if (name == "UI/SettingBoard") {
        SettingBoard::Show();
    } else if (name == ExchangeCodeBoard::kTemplate) {
        ExchangeCodeBoard::Show();
    } else {
        eng::Log::Warning("MainBoard: no screen " + name + " in this build");
    }
}

// Each lambda captures nothing and reaches the advert code only when a screen calls it, so wiring
// needs no adverts module to exist yet.
void WireAdverts() {
    AdUtility::showTip = [](const std::string& text) { GameClient::CommonTip::Show(text); };
    ScreenAds::showVideo = [](ScreenAds::Action finish, std::string_view placement, ScreenAds::Action start,
                              ScreenAds::Action notReady) {
        AdUtility::Ads_ShowVideo(std::move(finish), placement, std::move(start), std::move(notReady));
    };
    ScreenAds::showBanner = [] { AdUtility::Ads_ShowBanner(); };
    ScreenAds::hideBanner = [] { AdUtility::Ads_HideBanner(); };
    // Without an adverts module this answers false instead of dereferencing null.
    ShopSettingsServices::isVideoReady = [] { return Ads() && Ads()->IsVideoReady(""); };
    ShopSettingsServices::showVideo = [](std::string_view placement, ShopSettingsServices::Action start,
                                         ShopSettingsServices::VideoFinished finish) {
        AdsModule* ads = Ads();
        if (!ads) {
            // With no module the video cannot run, so the caller is told at once that it did not
            // finish; start is not called. Returning silently would leave a screen waiting for its
            // result.
            if (finish) finish(false);
            return;
        }
        // start and finish are copied into the callbacks because both parameters are gone once
        // this lambda returns, while the module may call back later.
        ads->ShowVideo(
            placement,
            [start](const JObjectPtr&) {
                if (start) start();
            },
            [finish](const JObjectPtr& result) {
                // A null result short-circuits to false before Status is looked up, so a reward
                // needs a result whose Status reads true.
                if (finish) finish(result && result["Status"]->OptBool(false));
            });
    };
    ShopSettingsServices::showBanner = [] { AdUtility::Ads_ShowBanner(); };
    ShopSettingsServices::hideBanner = [] { AdUtility::Ads_HideBanner(); };
    CollectionSeams::showBanner = [] { AdUtility::Ads_ShowBanner(); };
    CollectionSeams::hideBanner = [] { AdUtility::Ads_HideBanner(); };
}

void WireMenuServices() {
    ShopSettingsServices::review = [] {
        if (NativeModule* native = Native()) native->Review();
    };
    ShopSettingsServices::cleanNotifications = [] {
        if (Client* c = Client::Ins(); c && c->Notification) c->Notification->Clean();
    };
    ShopSettingsServices::readyNotifications = [] {
        if (Client* c = Client::Ins(); c && c->Notification) c->Notification->Ready();
    };
    MainBoard::showLeaderboard = [](const std::string& board, const std::string& score) {
        if (NativeModule* native = Native()) {
            // The score is reported before the board opens, so the player's latest result has been
            // handed over by the time the list is asked for.
            native->ReportLeaderboard(board, score);
            native->ShowLeaderboard(board);
        }
    };
    // Back on the main board: what quitting means is the plug-in's business.
    MainBoard::quit = [] {
        if (NativeModule* native = Native()) native->Quit();
    };
    // One lambda serves both seams below, so the main board and the collection screens change the
    // sound the same way. The controller is looked up at the call; with no shooter present the
    // request does nothing.
    auto setShooterSound = [](const std::string& sound) {
        if (ShooterController::instance) ShooterController::instance->SetAudioClip(sound);
    };
    MainBoard::setShooterSound = setShooterSound;
    CollectionSeams::setShootSound = setShooterSound;
}

void WireScreenChanges() {
    MainBoard::openBoard = [](std::string name, std::function<void()> onClose) {
        OpenBoard(name, std::move(onClose));
    };
    // This seam has no close callback, so an empty function is passed on.
    MainBoard::openScreen = [](std::string name) { OpenBoard(name, {}); };
    CollectionSeams::showShop = [](bool isCoin, std::function<void()> onClose) {
        ShopDialog::Show(isCoin, std::move(onClose));
    };
}

}  // namespace

// Fills static seams that the screens call later, so it has to run before a menu can use them.
// Assigning a seam replaces what it held.
void WireMenus() {
    RegisterShopAndSettingsScreens();
    RegisterCollectionScreens();
    RegisterDailyScreens();
    RegisterTodayScreens();
    ZunoAdDialog::Register();
    WireAdverts();
    WireMenuServices();
    WireScreenChanges();
    // The account screens and the redeem-code board: the account service's login screen, tips and wait
    // indicator, QR codes in place of web pages on TV boxes, and the two redeem-code buttons (settings
    // board, main menu side button).
    RegisterAccountScreens();
    LoginModule::openRVPassScreen = [](const std::string& appId, RVPassLogin::LoginCallback cb) {
        RVPassUI::Show(appId, std::move(cb));
    };
    RVPassLogin::showTip = [](const std::string& text) { CommonTip::Show(text); };
    // True brings the wait indicator up and false takes it down; both branches are calls made for
    // their effect.
    RVPassLogin::showWait = [](bool shown) { shown ? WaitTip::Show() : WaitTip::Hide(); };
    RVPassLogin::showQrCode = [](const std::string& url) { QRCodeDialog::Show(url); };
    NativeModule::showQrCode = [](const std::string& url) { QRCodeDialog::Show(url); };
    // The same board that OpenBoard reaches through ExchangeCodeBoard::kTemplate.
    ShopSettingsServices::openRedeemBoard = [] { ExchangeCodeBoard::Show(); };
}

}  // namespace GameApp
