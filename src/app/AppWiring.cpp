#include "app/AppWiring.h"

#include "app/GameHost.h"
#include "client/Client.h"
#include "engine/app/App.h"
#include "engine/browser/Browser.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "game/screen/GamePanel.h"
#include "game/screen/GameScreens.h"
#include "game/screen/SessionServices.h"
#include "platform/ads/AdUtility.h"
#include "platform/ads/AdsModule.h"
#include "platform/analytics/AnalytcsModule.h"
#include "platform/analytics/StatEvent.h"
#include "platform/native/NativeModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "platform/share/LeaderboardCard.h"
#include "platform/share/ShareBoard.h"
#include "platform/share/ShareSavedCard.h"
#include "platform/share/ShotScreenPicture.h"
#include "platform/update/MenuUpdateListener.h"
#include "platform/update/UpdateManager.h"
#include "progress/currency/GameModule.h"
#include "progress/tips/RandomTipModule.h"
#include "ui/ModMenu.h"
#include "ui/ScreenHelpers.h"
#include "ui/menu/MainBoard.h"

namespace GameApp {

using GameClient::Client;

namespace {

GameClient::GameModule* Currency() {
    Client* client = Client::Ins();
    return client ? client->Game : nullptr;
}

GameClient::AdsModule* Ads() {
    Client* client = Client::Ins();
    return client ? client->Ads : nullptr;
}

void WireSession() {
    GameClient::SessionServices& s = GameClient::SessionServices::Main();
    s.coinBalance = [] {
        auto* game = Currency();
        return game ? game->Coin() : 0;
    };
    s.addCoin = [](int n) {
        if (auto* game = Currency()) game->AddCoin(n);
    };
    s.consumCoin = [](int n) {
        if (auto* game = Currency()) game->ConsumCoin(n);
    };
    s.isVideoReady = [] {
        auto* ads = Ads();
        return ads && ads->IsVideoReady("");
    };
    s.showVideo = [](std::string_view placement, std::function<void()> onStart, std::function<void(bool)> onFinish) {
        auto* ads = Ads();
        if (!ads) {
            if (onFinish) onFinish(false);
            return;
        }
        ads->ShowVideo(
            placement,
            [onStart = std::move(onStart)](const GameClient::JObjectPtr&) {
                if (onStart) onStart();
            },
            [onFinish = std::move(onFinish)](const GameClient::JObjectPtr& result) {
                if (onFinish) onFinish(result["Status"]->OptBool(false));
            });
    };
    s.showInterstitial = [](std::string_view placement, std::function<void()> onStart, std::function<void()> onFinish) {
        GameClient::AdUtility::ShowInter(placement, std::move(onStart), std::move(onFinish));
    };
    s.showBanner = [] { GameClient::AdUtility::Ads_ShowBanner(); };
    s.hideBanner = [] { GameClient::AdUtility::Ads_HideBanner(); };
    s.showTip = [](const std::string& text) { GameClient::CommonTip::Show(text); };
    s.randomTip = [] {
        Client* client = Client::Ins();
        return client && client->RandomTip ? client->RandomTip->GetRandomTip() : std::string();
    };
    s.statEvent = [](std::string_view id, const std::string& label, int value) {
        GameClient::StatEvent(std::string(id)).Trigger(label, value);
    };
    s.clientInited = [] { return Client::IsInited(); };
    s.saveGame = [] {
        if (Client* client = Client::Ins()) client->Save();
    };
    s.showMainMenu = [] { GameClient::MainBoard::Show(1); };
    s.supportShare = [] {
        Client* client = Client::Ins();
        return client && client->Config.SupportShare;
    };
    s.reportLeaderboard = [](const std::string& board, const std::string& score) {
        if (auto* native = GameClient::NativeModule::Current()) native->ReportLeaderboard(board, score);
    };
    s.showLeaderboard = [](const std::string& board) {
        if (auto* native = GameClient::NativeModule::Current()) native->ShowLeaderboard(board);
    };
    // The game screen's bottom bars open the skin, skills and rules boards as the main menu's bar does.
    s.openBoard = [](const std::string& board, std::function<void()> onClose) {
        GameClient::MainBoard::OpenBoard(board, std::move(onClose));
    };
}

}  // namespace

void WireScreens() {
    WireMenus();
    KaloUI::ModMenu::InitUpdateCheck = [](int versionCode) {
        KaloPlugin::Update::UpdateManager::Ins().Init(versionCode);
    };
    // This build sends its first update check once the client has started and a check address is known
    // (from the platform centre's settings); later ones follow the three-hour rule on coming back from
    // the background.
    static std::shared_ptr<GameClient::MenuUpdateListener> updates = std::make_shared<GameClient::MenuUpdateListener>();
    KaloUI::ModMenu::ClientStarted = [] {
        if (GameClient::MenuUpdateListener::CheckUpdateURL().empty()) {
            eng::Log::Info("[Update] no check address is set; the update check is off");
            return;
        }
        updates->CheckUpdate();
    };
    KaloUI::ModMenu::ApplicationResumed = [] { updates->OnApplicationResume(); };
    KaloUI::ModMenu::InitLeaderboard = [] {
        Client* client = Client::Ins();
        if (client && client->Native) client->Native->InitLeaderboard();
    };
    GameClient::MainBoard::coinCount = [] {
        auto* game = Currency();
        return game ? static_cast<int64_t>(game->Coin()) : 0;
    };
    GameClient::MainBoard::diamondCount = [] {
        auto* game = Currency();
        return game ? static_cast<int64_t>(game->Diamond()) : 0;
    };
    GameClient::RegisterGameScreens();
    GameClient::MainBoard::onStart = [] { GameClient::GamePanel::Show(); };
    WireSession();
    // The platform centre reports this device as the plug-in knows it (the same id the update check and
    // the account service send), and the patch set that is installed.
    GameClient::AnalytcsModule::PlatformInfo& platform = GameClient::AnalytcsModule::Platform();
    const GameClient::AnalytcsModule::PlatformInfo fallback = GameClient::AnalytcsModule::DefaultPlatform();
    platform.DeviceID = [fallback] {
        auto* native = GameClient::NativeModule::Current();
        return native ? native->GetDeviceID() : fallback.DeviceID();
    };
    platform.PkgType = [fallback] {
        auto* native = GameClient::NativeModule::Current();
        return native ? native->GetPkgType() : fallback.PkgType();
    };
    platform.DeviceInfo = [fallback] {
        auto* native = GameClient::NativeModule::Current();
        auto info = native ? native->GetDeviceInfo() : nullptr;
        return info ? info : fallback.DeviceInfo();
    };
    platform.PatchVersionCode = [] { return KaloPlugin::Update::UpdateManager::Ins().PatchVersionCode(); };
}

void WireHost(GameHost& host) {
    GameClient::SessionServices::Main().loadMenuScene = [&host] { host.Runtime().world.LoadScene("Menu"); };
    // The wave debuff distorts the whole picture while it is on.
    host.SceneRenderer().SetPresentEffect({
        .active = [] { return GameClient::GamePanel::ActiveWave() != nullptr; },
        .draw =
            [](eng::Renderer& renderer, const eng::Texture& frame) {
                const GameClient::WaveEffect* wave = GameClient::GamePanel::ActiveWave();
                const int width = renderer.OutputSize().first;
                renderer.DrawWave(frame, wave->AmplitudeFor(width), wave->_frequency, wave->Phase());
            },
    });
}

void WireShare(eng::App& app, GameClient::DesktopPluginSeams& seams) {
    GameClient::SessionServices::Main().share = [](int best, int score) { GameClient::ShareBoard::Show(best, score); };
    GameClient::ShotScreenPicture::readScreen = [&app](eng::IntRect area, std::function<void(eng::Image)> done) {
        app.RequestCapture(area, std::move(done));
    };
    seams.onShared = [](const std::filesystem::path& saved) { GameClient::ShareSavedCard::Show(saved); };
    seams.showLeaderboard = [](const std::string&, const std::vector<GameClient::LeaderboardEntry>& entries) {
        GameClient::LeaderboardCard::Show(entries);
    };
    // A window has a file manager to show the saved card in; headless runs open nothing.
    if (!app.Options().headless)
        GameClient::ShareSavedCard::openFolder = [](const std::filesystem::path& folder) {
            return eng::Browser::SpawnDetached({"xdg-open", std::filesystem::absolute(folder).string()});
        };
}

}  // namespace GameApp
