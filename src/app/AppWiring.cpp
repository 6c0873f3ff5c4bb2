/*
 * Connects screens, menus and platform modules to the running program by filling their static
 * hooks with lambdas, so that those parts need not know each other. WireGame is the way in: it
 * builds the native plug-in, installs it through WirePlugin, then has WireServices wire audio,
 * sharing, screens, platform and host in turn. Most hooks look up the client or plug-in when
 * called and do nothing, or give a neutral value, when there is none. Others hold references to
 * the app, world, screen or host, which must outlive them.
 */
#include "app/AppWiring.h"

#include "app/ClientModules.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "engine/app/App.h"
#include "engine/browser/Browser.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/screen/Screen.h"
#include "engine/time/Clock.h"
#include "game/screen/GamePanel.h"
#include "game/screen/GameScreens.h"
#include "game/screen/SessionServices.h"
#include "game/screen/UnfinishedRun.h"
#include "localization/LString.h"
#include "localization/LocalizedUtil.h"
#include "platform/ads/AdUtility.h"
#include "platform/ads/AdsModule.h"
#include "platform/analytics/AnalytcsModule.h"
#include "platform/analytics/StatEvent.h"
#include "platform/native/DeviceIdentity.h"
#include "platform/native/NativeModule.h"
#include "platform/native/NativePluginFactory.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "platform/native/desktop/QuitConfirmDialog.h"
#include "platform/share/LeaderboardCard.h"
#include "platform/share/ShareBoard.h"
#include "platform/share/ShareSavedCard.h"
#include "platform/share/ShotScreenPicture.h"
#include "platform/update/MenuUpdateListener.h"
#include "platform/update/UpdateManager.h"
#include "progress/common/ProgressServices.h"
#include "progress/currency/GameModule.h"
#include "progress/tips/RandomTipModule.h"
#include "ui/ModMenu.h"
#include "ui/ScreenHelpers.h"
#include "ui/ads/DrawnAdPresenter.h"
#include "ui/menu/MainBoard.h"
#include "ui/settings/SoundSettings.h"

namespace GameApp {

using GameClient::Client;

namespace {

// Null both when there is no client and when the client has no such module, so callers test one
// pointer. It is asked anew at each call, because the hooks are installed independently of the
// client's creation.
GameClient::GameModule* Currency() {
    Client* client = Client::Ins();
    return client ? client->Game : nullptr;
}

// Same rule as Currency: one null covers a missing client and a missing module.
GameClient::AdsModule* Ads() {
    Client* client = Client::Ins();
    return client ? client->Ads : nullptr;
}

// Fills the services that a game session calls. Without a client the balance reads 0, a video is
// not ready, and adding or spending coins is dropped without a word to the caller, so a session
// must not take a returned call as proof that coins moved.
void WireSession() {
    using Session = GameClient::SessionServices;
    Session::coinBalance = [] {
        auto* game = Currency();
        return game ? game->Coin() : 0;
    };
    Session::addCoin = [](int n) {
        if (auto* game = Currency()) game->AddCoin(n);
    };
    Session::consumCoin = [](int n) {
        if (auto* game = Currency()) game->ConsumCoin(n);
    };
    Session::isVideoReady = [] {
        auto* ads = Ads();
        return ads && ads->IsVideoReady("");
    };
    Session::showVideo = [](std::string_view placement, std::function<void()> onStart,
                            std::function<void(bool)> onFinish) {
        auto* ads = Ads();
        if (!ads) {
            // A caller waits for onFinish to go on, so without an adverts module it is told at
            // once that the video was not completed. onStart is not called in that case.
            if (onFinish) onFinish(false);
            return;
        }
        // Adapts the callbacks: the module passes a JSON object to both, while the session expects
        // no argument at the start and a plain bool at the end. Either callback may be empty,
        // hence the tests inside.
        ads->ShowVideo(
            placement,
            [onStart = std::move(onStart)](const GameClient::JObjectPtr&) {
                if (onStart) onStart();
            },
            [onFinish = std::move(onFinish)](const GameClient::JObjectPtr& result) {
                // Only "Status" reaches the session; whatever else the result carries is dropped
                // here.
                if (onFinish) onFinish(result["Status"]->OptBool(false));
            });
    };
    Session::showInterstitial = [](std::string_view placement, std::function<void()> onStart,
                                   std::function<void()> onFinish) {
        GameClient::AdUtility::ShowInter(placement, std::move(onStart), std::move(onFinish));
    };
    Session::showBanner = [] { GameClient::AdUtility::Ads_ShowBanner(); };
    Session::hideBanner = [] { GameClient::AdUtility::Ads_HideBanner(); };
    Session::showTip = [](const std::string& text) { GameClient::CommonTip::Show(text); };
    Session::randomTip = [] {
        Client* client = Client::Ins();
        // Both the client and its tip module may be missing; the tip is then empty.
        return client && client->RandomTip ? client->RandomTip->GetRandomTip() : std::string();
    };
    // Each number is its own key: the event's id followed by the number, worth 1.
    Session::reportBestScore = [](int best) {
        const GameClient::StatEvent& event = GameClient::StatEvent::BestScore();
        // A best of 1200 gives the event's id followed by 1200 as the key, so each score is
        // counted by itself rather than summed.
        event.Trigger(event.Id() + std::to_string(best), 1);
    };
    Session::reportRunsToday = [](int runs) {
        const GameClient::StatEvent& event = GameClient::StatEvent::DailyRuns();
        event.Trigger(event.Id() + std::to_string(runs), 1);
    };
    Session::clientInited = [] { return Client::IsInited(); };
    Session::saveGame = [] {
        if (Client* client = Client::Ins()) client->Save();
    };
    Session::showMainMenu = [] { GameClient::MainBoard::Show(1); };
    Session::supportShare = [] {
        Client* client = Client::Ins();
        // Sharing counts as unsupported until a client exists to ask.
        return client && client->Config.SupportShare;
    };
    Session::reportLeaderboard = [](const std::string& board, const std::string& score) {
        // Without a plug-in the score is dropped; nothing here keeps it to send later.
        if (auto* native = GameClient::NativeModule::Current()) native->ReportLeaderboard(board, score);
    };
    Session::showLeaderboard = [](const std::string& board) {
        if (auto* native = GameClient::NativeModule::Current()) native->ShowLeaderboard(board);
    };
    // The game screen's bottom bars open the skin, skills and rules boards as the main menu's bar does.
    Session::openBoard = [](const std::string& board, std::function<void()> onClose) {
        GameClient::MainBoard::OpenBoard(board, std::move(onClose));
    };
}

}  // namespace

// Sets what the menus and the main board call: creating the client, opening the first screen, the
// update check, balances and unfinished runs. Apart from the update listener it mostly stores
// functions, so it can run before there is a client. The world is held by reference in the mute
// hook.
void WireScreens(eng::World& world) {
    WireMenus();
    GameClient::MainBoard::applyAudioMute = [&world](bool musicMuted, bool effectsMuted) {
        GameClient::SetAudioMuted(world, musicMuted, effectsMuted);
    };
    // Only stores the factory; Client::Create runs when the menu calls it. The module registration
    // on the next line is therefore in place before this hook can create a client.
    KaloUI::ModMenu::MakeClient = []() -> Client& { return Client::Create(); };
    Client::registerModules = RegisterGameModules;
    KaloUI::ModMenu::OpenFirstScreen = [] { GameClient::MainBoard::Show(1); };
    KaloUI::ModMenu::InitUpdateCheck = [](int versionCode) {
        KaloPlugin::Update::UpdateManager::Ins().Init(versionCode);
    };
    // This build sends its first update check once the client has started and a check address is known
    // (from the platform centre's settings); later ones follow the three-hour rule on coming back from
    // the background.
    static std::shared_ptr<GameClient::MenuUpdateListener> updates =
        std::make_shared<GameClient::MenuUpdateListener>();
    // The listener is a function-local static, so these lambdas use it without a capture and it
    // lives until the program ends. The start and resume hooks share this one object and with it
    // whatever it remembers between checks.
    KaloUI::ModMenu::ClientStarted = [] {
        // The address is read when the client has started, not while wiring, because it may arrive
        // with the platform centre's settings. Without one only this first check is skipped; the
        // resume hook still calls the listener.
        if (GameClient::MenuUpdateListener::CheckUpdateURL().empty()) {
            eng::Log::Info("[Update] no check address is set; the update check is off");
            return;
        }
        updates->CheckUpdate();
    };
    KaloUI::ModMenu::ApplicationResumed = [] { updates->OnApplicationResume(); };
    KaloUI::ModMenu::InitLeaderboard = [] {
        Client* client = Client::Ins();
        // Native is tested apart from the client, as a client may be there without it.
        if (client && client->Native) client->Native->InitLeaderboard();
    };
    GameClient::MainBoard::coinCount = [] {
        auto* game = Currency();
        // Widened to 64 bits for the board; 0 stands both for no coins and for no client.
        return game ? static_cast<int64_t>(game->Coin()) : 0;
    };
    GameClient::MainBoard::diamondCount = [] {
        auto* game = Currency();
        return game ? static_cast<int64_t>(game->Diamond()) : 0;
    };
    GameClient::RegisterGameScreens();
    GameClient::MainBoard::onStart = [] { GameClient::GamePanel::Show(); };
    // Searches anew at every call and keeps no run between the question and the player's answer.
    GameClient::MainBoard::hasUnfinishedRun = [] { return GameClient::UnfinishedRun::Find().has_value(); };
    GameClient::MainBoard::continueRun = [] {
        // The run found when the board asked may be gone by now, so it is looked up again, and
        // nothing happens if there is none.
        if (auto run = GameClient::UnfinishedRun::Find()) run->Continue();
    };
    GameClient::MainBoard::endUnfinishedRun = [] {
        // Declines the run through its own method, under the same rule as continuing: no run, no
        // action.
        if (auto run = GameClient::UnfinishedRun::Find()) run->Decline();
    };
    WireSession();
}

// Gives analytics, progress and adverts their view of the device. The hooks ask at each call
// instead of keeping a copy, so a patch set installed later or a resized window shows up without
// wiring again. The screen is held by reference and must outlive the adverts module's use of it.
void WirePlatform(const eng::Screen& screen) {
    // Analytics and the platform centre know this device as the plug-in does (the same id the update
    // check and the account service send), with the plug-in's analytics app id and channel, and the
    // patch set that is installed.
    using Platform = GameClient::AnalytcsModule::PlatformInfo;
    Platform::TDAppID = [] { return GameClient::NativeModule::GetTDAppID(); };
    Platform::ChannelName = [] { return GameClient::NativeModule::GetChannelName(); };
    Platform::DeviceID = [] { return GameClient::NativeModule::GetDeviceID(); };
    Platform::PkgType = [] { return GameClient::NativeModule::GetPkgType(); };
    Platform::DeviceInfo = [] { return GameClient::NativeModule::GetDeviceInfo(); };
    Platform::PatchVersionCode = [] { return KaloPlugin::Update::UpdateManager::Ins().PatchVersionCode(); };

    GameClient::ProgressServices::reportEvent = [](std::string_view id, std::string_view label, int value) {
        // Builds a StatEvent for this one call, copying both views into strings, so the caller's
        // text need only last until the hook returns.
        GameClient::StatEvent(std::string(id)).Trigger(std::string(label), value);
    };
    GameClient::ProgressServices::isVideoReady = [](std::string_view placement) {
        auto* ads = Ads();
        return ads && ads->IsVideoReady(placement);
    };
    GameClient::AdsModule::screenSize = [&screen] {
        // Read at the moment of asking, so the size follows the current window.
        return GameClient::AdScreenSize{static_cast<float>(screen.Width()),
                                        static_cast<float>(screen.Height())};
    };
}

// Returns the advert cards for the caller to draw, or null when the plug-in in use does not draw
// them. The pointer does not own anything: the cards belong to the plug-in and end with it.
KaloUI::DrawnAdPresenter* WireGame(eng::App& app, GameHost& host) {
    auto cards = std::make_unique<KaloUI::DrawnAdPresenter>();
    // Taken before the move below, after which cards is empty.
    KaloUI::DrawnAdPresenter* shownCards = cards.get();
    std::unique_ptr<GameClient::INativePlugin> plugin =
        GameClient::MakeNativePlugin(DesktopSeams(app, std::move(cards)));
    // The cards live in the desktop plug-in; the Java plug-in shows adverts of its own and drops them.
    const bool drawsCards = dynamic_cast<GameClient::DesktopPlugin*>(plugin.get()) != nullptr;
    // The type test above has to come first, since the plug-in is handed over here. The services
    // are wired after it so that they find it installed.
    WirePlugin(std::move(plugin));
    WireServices(app, host);
    // With another plug-in the cards are already destroyed and shownCards points nowhere, so null
    // is returned instead.
    return drawsCards ? shownCards : nullptr;
}

// Takes over the plug-in and hands it on to NativeModule, which owns it from here.
void WirePlugin(std::unique_ptr<GameClient::INativePlugin> plugin) {
    GameClient::NativeModule::SetPlugin(std::move(plugin));
    // A plug-in without a device id of its own (or the zero id) gets the engine's.
    GameClient::NativeModule::engineDeviceId = [] { return GameClient::DeviceIdentity::EngineDeviceId(); };
}

// Collects what the desktop plug-in needs from the engine and the screens, so that it need not
// reach for them itself. It takes ownership of the cards; app is kept by reference and the clock
// as a plain pointer, so both must outlive the plug-in.
GameClient::DesktopPluginSeams DesktopSeams(eng::App& app, std::unique_ptr<GameClient::IAdPresenter> cards) {
    GameClient::DesktopPluginSeams seams;
    seams.openBrowser = [](const std::string& url) { return eng::Browser::System().Open(url); };
    // Back on the main menu asks first; a window's close button quits at once (the frame loop's own path).
    seams.quit = [&app] { GameClient::QuitConfirmDialog::Show([&app] { app.RequestQuit(); }); };
    seams.presenter = std::move(cards);
    // The frame loop's clock: its time scale stops while a full-screen advert is up.
    seams.clock = &eng::Clock::Main();
    seams.onShared = [](const std::filesystem::path& saved) { GameClient::ShareSavedCard::Show(saved); };
    // The board's name is ignored: the card shows the entries it is given, whichever board they
    // belong to.
    seams.showLeaderboard = [](const std::string&, const std::vector<GameClient::LeaderboardEntry>& entries) {
        GameClient::LeaderboardCard::Show(entries);
    };
    return seams;
}

// Takes the audio, the screen and the world out of app and host right away, so all of these must
// exist before the call.
void WireServices(eng::App& app, GameHost& host) {
    WireAudio(app.GetAudio());
    WireShare(app);
    WireScreens(host.Runtime().world);
    WirePlatform(app.GetScreen());
    WireHost(host);
}

void WireHost(GameHost& host) {
    // The world is asked for when the menu is loaded, while the mute hook in WireScreens keeps the
    // reference it got at wiring time.
    GameClient::SessionServices::loadMenuScene = [&host] { host.Runtime().world.LoadScene("Menu"); };
    // A page the browser could not open ("Rate Us", the user centre) is said on screen, not only logged.
    eng::Browser::System().SetFailureHandler([] {
        GameClient::CommonTip::Show(
            KaloPlugin::Localization::LocalizedUtil::T(KaloPlugin::Localization::LString::U_BROWSER_FAILED));
    });
    // Polls the system browser from the frame loop, so its state is looked at without blocking a
    // frame.
    host.AddFrameHook([](eng::App&) { eng::Browser::System().Poll(); });
    // The wave debuff distorts the whole picture while it is on.
    host.SceneRenderer().SetPresentEffect({
        .active = [] { return GameClient::GamePanel::ActiveWave() != nullptr; },
        .draw =
            [](eng::Renderer& renderer, const eng::Texture& frame) {
                // The pointer is used without a test, so draw may run only while active, which
                // asks for the same wave, answers true.
                const GameClient::WaveEffect* wave = GameClient::GamePanel::ActiveWave();
                // The amplitude is worked out from the current output width, so it is asked for in
                // every drawn frame.
                const int width = renderer.OutputSize().first;
                renderer.DrawWave(frame, wave->AmplitudeFor(width), wave->_frequency, wave->Phase());
            },
    });
}

// Connects the share board and the saved card to the app: one hook shows the board, one reads
// pixels back from the screen, and two deal with the folder of the saved picture.
void WireShare(eng::App& app) {
    GameClient::SessionServices::share = [](int best, int score, const std::string& boardDay) {
        GameClient::ShareBoard::Show(best, score, boardDay);
    };
    GameClient::ShotScreenPicture::readScreen = [&app](eng::IntRect area,
                                                       std::function<void(eng::Image)> done) {
        // The picture does not come back as a return value: the request is queued with the app and
        // done receives the image.
        app.RequestCapture(area, std::move(done));
    };
    // A window has a file manager to show the saved card in; headless runs have none.
    const bool window = !app.Options().headless;
    // Copies the flag rather than referring to the local variable, which is gone once WireShare
    // returns.
    GameClient::ShareSavedCard::hasFileManager = [window] { return window; };
    GameClient::ShareSavedCard::openFolder = [](const std::filesystem::path& folder) {
        // The path is made absolute against this process's working directory, so the file manager
        // does not depend on its own. The result of starting the process is passed back to the
        // card.
        return eng::Browser::SpawnDetached({"xdg-open", std::filesystem::absolute(folder).string()});
    };
}

}  // namespace GameApp
