#include "support/WholeGame.h"

#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "client/Client.h"
#include "engine/fs/Paths.h"
#include "platform/native/NativeModule.h"
#include "progress/common/CommonDefine.h"
#include "support/LocalizationFixtures.h"
#include "ui/MenuScene.h"

namespace testsupport {

WholeGame::WholeGame(eng::AppOptions options)
    : savedAssets_(eng::Paths::AssetDirs()), app(std::move(options)), host(app, &KaloUI::BuildMenuScene) {
    eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
    GameApp::WireGame(app, host);
}

WholeGame::~WholeGame() {
    if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
    GameClient::Client::FlushDestroyed();
    GameClient::NativeModule::ResetShared();
    GameClient::CommonDefine::Reload();
    eng::Paths::SetAssetDirs(savedAssets_);
    l10n_test::ResetLocalization();
}

void WholeGame::Steps(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(app.Step(host));
}

}  // namespace testsupport
