// The game's start-up wiring as main runs it (the real App on the dummy video driver, the desktop
// plug-in, the menu scene): every service a screen or module requires is provided, and the menu comes
// up and plays without one missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "app/GameHost.h"
#include "client/Client.h"
#include "client/RequiredService.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "platform/native/NativeModule.h"
#include "progress/common/CommonDefine.h"
#include "support/EngineTestSupport.h"
#include "support/LocalizationFixtures.h"
#include "support/ScratchDataDir.h"
#include "ui/MenuScene.h"
#include "ui/menu/MainBoard.h"

namespace {

using GameClient::RequiredServiceBase;

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\n  " + name;
    return text;
}

class StartupWiringTest : public testing::Test {
  protected:
    StartupWiringTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
    }
    ~StartupWiringTest() override {
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        GameClient::NativeModule::ResetShared();
        GameClient::CommonDefine::Reload();
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    std::vector<std::filesystem::path> savedAssets;
    testsupport::ScratchDataDir data;
    eng::App app{testsupport::HeadlessOptions(0)};
    GameApp::GameHost host{app, &KaloUI::BuildMenuScene};
};

TEST_F(StartupWiringTest, EveryRequiredServiceIsProvided) {
    ASSERT_FALSE(RequiredServiceBase::All().empty());
    EXPECT_FALSE(RequiredServiceBase::Unprovided().empty()) << "a test starts from an unwired game";
    GameApp::WireGame(app, host);
    EXPECT_TRUE(RequiredServiceBase::Unprovided().empty())
        << "the start-up wiring leaves these out:" << Joined(RequiredServiceBase::Unprovided());
}

// No plug-in is made behind the wiring's back: a platform call before the wiring sets one fails, naming
// what is missing, and the wiring sets the one of this build.
TEST_F(StartupWiringTest, ThePlatformPluginIsSetByTheWiringAndNeverMadeOnFirstUse) {
    try {
        GameClient::NativeModule::GetChannelName();
        ADD_FAILURE() << "a platform call without a plug-in went through";
    } catch (const GameClient::ServiceNotProvided& e) {
        EXPECT_NE(std::string(e.what()).find(GameClient::NativeModule::kPluginService), std::string::npos)
            << e.what();
    }
    GameApp::WireGame(app, host);
    EXPECT_EQ(GameClient::NativeModule::GetPkgType(), "desktop") << "the desktop plug-in answers";
}

TEST_F(StartupWiringTest, TheMenuStartsWithNothingMissing) {
    eng::LogCapture log;
    GameApp::WireGame(app, host);
    host.Start();
    for (int i = 0; i < 120 && !GameClient::MainBoard::Ins(); ++i) ASSERT_TRUE(app.Step(host));
    ASSERT_NE(GameClient::MainBoard::Ins(), nullptr) << "the main board never came up";
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.Step(host));
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("was never provided"), std::string::npos) << line;
        EXPECT_EQ(line.find("not connected"), std::string::npos) << line;
        EXPECT_EQ(line.find("no advert module answers"), std::string::npos) << line;
    }
}

}  // namespace
