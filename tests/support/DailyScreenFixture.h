// Test world for the meta-game screens: the shipped layouts and texts (English), the UI behaviours and
// the daily screens registered, a menu stack and a tip layer in a scene, the client with the meta-game
// modules (a pinned noon in UTC+8, see ProgressWorld), and a scripted rewarded video: each request is
// kept until the test ends it as watched, unfinished or not ready.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppWiring.h"
#include "engine/fs/Paths.h"
#include "engine/input/Input.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "support/LocalizationFixtures.h"
#include "support/ProgressWorld.h"
#include "support/SceneFixture.h"
#include "ui/ModMenu.h"
#include "ui/ModTip.h"
#include "ui/ScreenHelpers.h"
#include "ui/UIRegistry.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/daily/ScreenAds.h"
#include "ui/menu/MainBoard.h"

namespace testsupport {

class DailyScreenFixture : public SceneFixture {
  protected:
    struct VideoRequest {
        std::function<void()> finish, notReady;
    };

    DailyScreenFixture() : savedAssets_(eng::Paths::AssetDirs()) {
        namespace L10n = KaloPlugin::Localization;
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS});
        L10n::Localization::Init(L10n::LanguageEnum::en);
        L10n::LString::Load_ScriptText();
        L10n::LString::Load_UIPrefabText();
        ui.SetLocalizer([](std::string_view key) { return L10n::LocalizedUtil::T(key); });
        KaloUI::RegisterUIBehaviours();
        GameApp::WireScreens(world);  // the game's own services; the fixture replaces the adverts
        GameClient::RegisterDailyScreens();
        menu = &world.CreateNode("ModMenu").AddBehaviour<KaloUI::ModMenu>();
        // Its start step is the game's entry (a new client); the test's client is already there.
        menu->SetEnabled(false);
        world.CreateNode("ModTip").AddBehaviour<KaloUI::ModTip>();
        GameClient::ScreenAds::showVideo = [this](auto finish, std::string_view, auto, auto notReady) {
            videos.push_back({std::move(finish), std::move(notReady)});
        };
        GameClient::ScreenAds::showBanner = [this] { ++bannersShown; };
        GameClient::ScreenAds::hideBanner = [this] { ++bannersHidden; };
        eng::Input::Main().Reset();
    }
    ~DailyScreenFixture() override {
        GameClient::MainBoard::uiGroup.reset();
        eng::Input::Main().Reset();
        eng::Paths::SetAssetDirs(savedAssets_);
        l10n_test::ResetLocalization();
    }

    // Clicks the button at `path` under `screen`; false when there is no such interactable button.
    static bool Click(const eng::Node& screen, const std::string& path) {
        eng::Node* node = screen.Find(path);
        auto* button = node ? node->GetBehaviour<eng::UIButton>() : nullptr;
        return button && button->Click();
    }
    static std::string TextAt(const eng::Node& screen, const std::string& path) {
        eng::Node* node = screen.Find(path);
        auto* text = node ? node->GetBehaviour<eng::UIText>() : nullptr;
        return text ? text->Text() : "<none>";
    }
    static bool Shown(const eng::Node& screen, const std::string& path) {
        eng::Node* node = screen.Find(path);
        return node && node->ActiveInHierarchy();
    }
    // The floating tip asked for last ("" when none has been shown).
    static std::string Tip() {
        auto* tip = GameClient::CommonTip::Ins();
        return tip ? tip->LastText() : "";
    }
    template <class... Args>
    static std::string T(std::string_view key, const Args&... args) {
        return KaloPlugin::Localization::LocalizedUtil::T(key, args...);
    }
    // Ends the oldest open video request.
    void WatchVideo() { TakeVideo().finish(); }
    void VideoNotReady() {
        VideoRequest video = TakeVideo();
        GameClient::CommonTip::Show(T(KaloPlugin::Localization::LString::U_ADNOTREADY));
        if (video.notReady) video.notReady();
    }
    void VideoUnfinished() {
        TakeVideo();
        GameClient::CommonTip::Show(T(KaloPlugin::Localization::LString::U_ADNOTCOMPLETE));
    }
    // Presses Escape and runs the frame that sees it.
    void PressBack() {
        eng::Input::Main().InjectKey("Escape");
        eng::Input::Main().BeginFrame();
        ui.Update();  // the UI's navigation hands the press to the screen on top
        Frame(0.02);
        eng::Input::Main().BeginFrame();
        ui.Update();
    }
    size_t StackDepth() const {
        size_t groups = 0;
        for (const auto& page : menu->Pages()) groups += page->Groups.size();
        return groups;
    }

    ProgressWorld game;
    eng::UISystem ui{world};
    KaloUI::ModMenu* menu = nullptr;
    std::vector<VideoRequest> videos;
    int bannersShown = 0, bannersHidden = 0;

  private:
    VideoRequest TakeVideo() {
        EXPECT_FALSE(videos.empty()) << "no video was asked for";
        if (videos.empty()) return {};
        VideoRequest video = std::move(videos.front());
        videos.erase(videos.begin());
        return video;
    }
    std::vector<std::filesystem::path> savedAssets_;
};

}  // namespace testsupport
