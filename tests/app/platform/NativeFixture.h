// A fresh platform bridge for each test: a scratch data folder, the recording plug-in as the shared
// plug-in, the app's platform wiring, a fixed engine device id, default settings and a clock at zero
// with time running.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppWiring.h"
#include "app/ClientModules.h"
#include "client/Client.h"
#include "client/Settings.h"
#include "engine/screen/Screen.h"
#include "engine/time/Clock.h"
#include "platform/ads/AdUtility.h"
#include "platform/native/NativeModule.h"
#include "support/RecordingPlugin.h"
#include "support/ScratchDataDir.h"

namespace platform_test {

class NativeFixture : public testing::Test {
  protected:
    void SetUp() override {
        eng::Clock::Main().Reset();
        GameClient::Settings::Reset();
        FreshPlugin();
        GameApp::WirePlatform(eng::Screen::Main());
    }
    void TearDown() override {
        if (GameClient::Client::Ins()) GameClient::Client::Ins()->Destroy();
        GameClient::Client::FlushDestroyed();
        GameClient::NativeModule::ResetShared();
        GameClient::Settings::Reset();
        eng::Clock::Main().Reset();
    }

    // A new process as far as the bridge goes: a fresh recording plug-in, no remembered device id.
    void FreshPlugin() {
        GameClient::NativeModule::ResetShared();
        auto recording = std::make_unique<testsupport::RecordingPlugin>();
        plugin = recording.get();
        GameClient::NativeModule::SetPlugin(std::move(recording));
        GameClient::NativeModule::engineDeviceId = [] { return std::string("engine-device-id"); };
    }

    // A client with every module, started through the plug-in's answer to "init".
    GameClient::Client& StartClient(const std::string& initAnswer = R"({"Config":{}})") {
        plugin->AnswersCallback("init", 0, initAnswer);
        GameClient::Client::registerModules = GameApp::RegisterGameModules;
        GameClient::Client& client = GameClient::Client::Create();
        client.Init({});
        client.Update();
        GameClient::NativeModule::Poll();
        EXPECT_TRUE(GameClient::Client::IsInited());
        return client;
    }

    testsupport::ScratchDataDir data;
    testsupport::RecordingPlugin* plugin = nullptr;
};

}  // namespace platform_test
