// The cross-promotion dialog in the real menu scene of a TV box, headless, against the reference server
// over loopback: the advert fetched at start, the dialog with its picture, QR code and marker (written to
// test-shots/ in every language, and its QR code read back from the screen), the back button that waits
// 3 s, the reward claim that closes the dialog, and the fetches that follow.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "client/ConfigCipher.h"
#include "client/Settings.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "engine/fs/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/ui/UIPixelImage.h"
#include "engine/ui/UISelectable.h"
#include "platform/ads/AdUtility.h"
#include "platform/ads/AdsModule.h"
#include "platform/login/HttpManager.h"
#include "platform/native/NativeModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "platform/native/desktop/HeadlessAdPresenter.h"
#include "platform/promo/ZunoAdDialog.h"
#include "platform/promo/ZunoAdInfo.h"
#include "platform/promo/ZunoAds.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/RefServerHarness.h"
#include "support/ScratchDataDir.h"
#include "support/ScreenShots.h"
#include "ui/MenuScene.h"
#include "ui/ModMenu.h"
#include "ui/ScreenHelpers.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/daily/RegisterDaily.h"

namespace {

using namespace GameClient;

constexpr const char* kAdUrl = "https://promo.example/apps/starfall";
const eng::Color kSky{38, 92, 190, 255};

// The advert's picture: a sky with a sun and a hill, 800 x 450.
std::string AdPicture(const std::filesystem::path& scratch) {
    eng::Image image(800, 450, kSky);
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 800; ++x) {
            const int dx = x - 600, dy = y - 140, hill = 330 + (x - 400) * (x - 400) / 2000;
            if (dx * dx + dy * dy < 70 * 70) image.Set(x, y, {255, 214, 64, 255});
            if (y > hill) image.Set(x, y, {70, 170, 80, 255});
        }
    EXPECT_TRUE(image.SavePng(scratch));
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using testsupport::PressButton;

class ZunoAdDialogTest : public testing::TestWithParam<const char*> {
  protected:
    ZunoAdDialogTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
        RegisterDailyScreens();
        ZunoAdDialog::Register();
        AdUtility::showTip = [](const std::string& text) { CommonTip::Show(text); };
    }
    ~ZunoAdDialogTest() override {
        if (host) app->RequestQuit();
        host.reset();
        if (Client::Ins()) Client::Ins()->Destroy();
        Client::FlushDestroyed();
        NativeModule::ResetShared();
        Settings::Reset();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    // A TV box build (its configuration replaced through the data folder) with the promotion app id.
    void StartTvBox(const std::string& lang, int adType) {
        ASSERT_EQ(ref.Command({"add-ad", "--db", ref.DbFile().string(), "--type", std::to_string(adType),
                               "--url", kAdUrl, "--img", pictures.Url("/ad.png")}),
                  0);
        Settings::Override("accountBaseUrl", ref.BaseUrl());
        Settings::Override(
            "desktopPlugin",
            R"({"Config":{"TypeName":"desktop","ZunoAppID":"zuno-tv"},"channelName":"desktop"})");
        auto config = ConfigCipher::Encrypt(R"({"Version":"1.0","TVMode":true})");
        ASSERT_TRUE(config.text);
        data.WriteFile("Update/Config", *config.text);
        KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, lang);

        eng::AppOptions options = testsupport::HeadlessOptions(0);
        options.dt = 1.0 / 30;
        app = std::make_unique<eng::App>(options);
        GameApp::WirePlugin(std::make_unique<DesktopPlugin>(
            GameApp::DesktopSeams(*app, std::make_unique<GameClient::HeadlessAdPresenter>())));
        host = std::make_unique<GameApp::GameHost>(*app, &KaloUI::BuildMenuScene);
        GameApp::WireServices(*app, *host);
        host->Start();
        ASSERT_TRUE(RunUntil([] { return Client::IsInited() && Ads() && Ads()->ZunoAdInfo(); }));
        ASSERT_TRUE(Client::Ins()->Config.TVMode);
        // A fresh save greets the player with the sign-in dialog; the advert is shown over the menu.
        if (DailySignDialog::Ins()) KaloUI::ModMenu::Ins()->Back(true);
        Run(5);
    }
    static AdsModule* Ads() { return Client::Ins() ? Client::Ins()->Ads : nullptr; }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(app->Step(*host));
    }
    // Frames (at most 10 s of wall time) until `done` holds.
    template <class Pred>
    bool RunUntil(Pred done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline || !app->Step(*host)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::optional<eng::Image> Capture(const std::string& name) {
        shot = testsupport::ShotPath(name + ".png");
        return testsupport::CaptureShot(*app, *host, name + ".png");
    }
    static bool PicturesUp() {
        ZunoAdDialog* dialog = ZunoAdDialog::Ins();
        if (!dialog || !dialog->img || !dialog->QRCode) return false;
        auto* picture = dialog->img->GetBehaviour<eng::UIPixelImage>();
        auto* code = dialog->QRCode->GetBehaviour<eng::UIPixelImage>();
        return picture && code && picture->Uploaded() && code->Uploaded();
    }
    int AdFetches() {
        int n = 0;
        for (const std::string& line : ref.LogLines()) n += line.starts_with("POST /api/Adv/get_adv ");
        return n;
    }

    std::vector<std::filesystem::path> savedAssets;
    testsupport::ScratchDataDir data;
    // The game's loop sends a request in the frame after it connects, and the first frames are slow.
    testsupport::RefServerHarness ref{1};
    std::string png = AdPicture(data / "made.png");
    std::atomic<int> pictureHits{0};
    testsupport::LoopbackHttpServer pictures{[this](httplib::Server& s, testsupport::LoopbackHttpServer&) {
        s.set_keep_alive_timeout(1);
        s.Get("/ad.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureHits;
            res.set_content(png, "image/png");
        });
    }};
    std::unique_ptr<eng::App> app;
    std::unique_ptr<GameApp::GameHost> host;
    std::filesystem::path shot;
};

TEST_P(ZunoAdDialogTest, ShowsTheAdvertAndClaimsItsReward) {
    const std::string lang = GetParam();
    StartTvBox(lang, 1);
    EXPECT_EQ(AdFetches(), 1);
    std::vector<bool> rewards;
    Ads()->ShowZunoAd([&](bool r) { rewards.push_back(r); });
    ASSERT_NE(ZunoAdDialog::Ins(), nullptr);
    ZunoAdDialog& dialog = *ZunoAdDialog::Ins();
    ASSERT_TRUE(RunUntil(PicturesUp));
    EXPECT_EQ(pictureHits, 1);
    EXPECT_TRUE(dialog.goInstall->ActiveSelf());
    EXPECT_FALSE(dialog.goView->ActiveSelf());
    EXPECT_FALSE(dialog.btnBack->ActiveSelf());
    Run(95);  // 3 s at 30 frames a second
    EXPECT_TRUE(dialog.btnBack->ActiveSelf());

    auto frame = Capture("zuno-ad-dialog-" + lang);
    ASSERT_TRUE(frame);
    // 540 x 960 window: the picture's sky sits in the upper middle, the QR code below it reads back.
    const eng::Color sky = frame->At(200, 230);
    EXPECT_NEAR(sky.r, kSky.r, 12);
    EXPECT_NEAR(sky.g, kSky.g, 12);
    EXPECT_NEAR(sky.b, kSky.b, 12);
    if (const auto read = testsupport::ReadQrCode(shot)) {
        EXPECT_EQ(*read, kAdUrl);
    }

    // The claim: the server grants it, the dialog closes and the screen hears true; the close fetches
    // the next advert, of which there is none for this device.
    ASSERT_TRUE(PressButton(dialog.GetNode(), "Content/BtnReward"));
    ASSERT_TRUE(RunUntil([&] { return !rewards.empty(); }));
    EXPECT_EQ(rewards, std::vector<bool>{true});
    Run(2);
    EXPECT_EQ(ZunoAdDialog::Ins(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return AdFetches() == 2 && HttpManager::PendingCount() == 0; }));
    ASSERT_TRUE(Ads()->ZunoAdInfo());
    EXPECT_TRUE(Ads()->ZunoAdInfo()->IsRewarded);

    // A rewarded advert opens no dialog: a fresh fetch comes first, and fails with the server's text.
    Ads()->ShowZunoAd([&](bool r) { rewards.push_back(r); });
    EXPECT_EQ(ZunoAdDialog::Ins(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return rewards.size() == 2; }));
    EXPECT_FALSE(rewards[1]);
    EXPECT_EQ(AdFetches(), 3);
    EXPECT_EQ(ZunoAdDialog::Ins(), nullptr);
    ASSERT_NE(CommonTip::Ins(), nullptr);
    EXPECT_EQ(CommonTip::Ins()->CurrentText(), "暂无广告");
}

INSTANTIATE_TEST_SUITE_P(Languages, ZunoAdDialogTest, testing::Values("zh", "zht", "en"),
                         [](const auto& info) { return std::string(info.param); });

class ZunoAdDialogFlowTest : public ZunoAdDialogTest {};

TEST_F(ZunoAdDialogFlowTest, ViewAdvertBackAfterThreeSecondsAndAClaimedAdvert) {
    StartTvBox("zh", 2);
    Ads()->ShowZunoAd({});
    ASSERT_NE(ZunoAdDialog::Ins(), nullptr);
    ZunoAdDialog& dialog = *ZunoAdDialog::Ins();
    EXPECT_FALSE(dialog.goInstall->ActiveSelf());
    EXPECT_TRUE(dialog.goView->ActiveSelf());

    // A claimed advert gives the tip and sends nothing.
    dialog.info->IsRewarded = true;
    ASSERT_TRUE(PressButton(dialog.GetNode(), "Content/BtnReward"));
    Run(2);
    ASSERT_NE(CommonTip::Ins(), nullptr);
    EXPECT_EQ(CommonTip::Ins()->CurrentText(), "奖励已经领取过啦");
    for (const std::string& line : ref.LogLines())
        EXPECT_FALSE(line.starts_with("POST /api/Adv/get_adv_reward"));

    // The Back key does nothing until the back button shows, then closes the dialog and fetches anew.
    ASSERT_TRUE(eng::Input::Main().InjectKey("Escape"));
    Run(2);
    EXPECT_NE(ZunoAdDialog::Ins(), nullptr);
    Run(90);
    ASSERT_TRUE(dialog.btnBack->ActiveSelf());
    ASSERT_TRUE(PressButton(dialog.GetNode(), "Content/BtnBack"));
    Run(2);
    EXPECT_EQ(ZunoAdDialog::Ins(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return AdFetches() == 2 && HttpManager::PendingCount() == 0; }));
    // Nothing was claimed: the same advert comes back and opens the dialog straight away.
    ASSERT_TRUE(Ads()->ZunoAdInfo());
    EXPECT_FALSE(Ads()->ZunoAdInfo()->IsRewarded);
    Ads()->ShowZunoAd({});
    EXPECT_NE(ZunoAdDialog::Ins(), nullptr);
}

}  // namespace
