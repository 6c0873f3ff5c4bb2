/*
 * Wires the app and host on test assets with either plug-in, steps frames, and resets the shared
 * state on destruction.
 */
#include "support/WholeGame.h"

#include <gtest/gtest.h>

#include <memory>

#include "BuildInfo.h"
#include "app/AppWiring.h"
#include "client/Client.h"
#include "engine/fs/Paths.h"
#include "platform/native/NativeModule.h"
#include "progress/common/CommonDefine.h"
#include "support/LocalizationFixtures.h"
#include "ui/MenuScene.h"

namespace testsupport {

WholeGame::WholeGame(eng::AppOptions options, Plugin plugin)
    : savedAssets_(eng::Paths::AssetDirs()), app(std::move(options)), host(app, &KaloUI::BuildMenuScene) {
    eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, eng::build::kGeneratedAssets});
    if (plugin == Plugin::Desktop) {
        GameApp::WireGame(app, host);
        return;
    }
    auto owned = std::make_unique<RecordingPlugin>();
    // The raw pointer is taken before the move, because WirePlugin receives the ownership.
    recording = owned.get();
    // The answer is in place before wiring, so an "init" call made from there on finds it.
    recording->AnswersCallback("init", 0, R"({"Config":{}})");
    GameApp::WirePlugin(std::move(owned));
    GameApp::WireServices(app, host);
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
    // A failed ASSERT returns from Steps only; the calling test goes on unless it checks for fatal
    // failures.
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(app.Step(host));
}

}  // namespace testsupport
