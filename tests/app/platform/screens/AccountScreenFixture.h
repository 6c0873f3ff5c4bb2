// Test world for the account screens and the redeem-code board: the menu stack, tip layer, texts and
// client of the shop-and-settings fixture, the account screens registered, the reference server on
// loopback as the account service and the platform server, a credential store and the log file in the
// scratch data folder, the account service's tips going to the floating tip as in the game, and frames
// that deliver network answers.
#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "client/Settings.h"
#include "engine/credentials/CredentialStore.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "engine/ui/UIInputField.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "platform/login/AccountScreens.h"
#include "platform/login/HttpManager.h"
#include "platform/login/RVPassLogin.h"
#include "support/RefServerHarness.h"
#include "support/ShopSettingsFixture.h"
#include "ui/ScreenHelpers.h"

namespace account_test {

class DeskIdentity : public KaloPlugin::KaloGameConfig {
  public:
    std::string AppID() const override { return "0123456789abcdef0123456789abcdef"; }
    std::string UDID() const override { return "device-1"; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "1.0"; }
    KaloPlugin::Data::Json::JObjectPtr DeviceInfo() const override { return nullptr; }
};

class AccountScreenFixture : public testsupport::ShopSettingsFixture {
  protected:
    AccountScreenFixture() {
        GameClient::RegisterAccountScreens();
        setenv("GAPRUSH_CREDENTIAL_STORE", "file", 1);
        credentials = eng::CredentialStore::Open(progress.Data().Path());
        eng::Log::SetFile(progress.Data() / "log.txt");
        using GameClient::RVPassLogin;
        RVPassLogin::ResetForTest();
        RVPassLogin::SetCredentialStore(credentials.get());
        RVPassLogin::SetDeviceIdSource([] { return std::string("device-1"); });
        RVPassLogin::showTip = [](const std::string& text) { GameClient::CommonTip::Show(text); };
        GameClient::Settings::Override(RVPassLogin::kAccountBaseSetting, server.BaseUrl());
        PointPlatformAt(server.BaseUrl());
    }
    ~AccountScreenFixture() override {
        GameClient::HttpManager::CancelAll();
        KaloPlugin::KaloGameCenter::ResetForTest();
        GameClient::RVPassLogin::ResetForTest();
        GameClient::Settings::Override(GameClient::RVPassLogin::kAccountBaseSetting, "");
        GameClient::Settings::Override("platformBaseUrl", "");
        eng::Log::SetFile({});
    }

    // The platform server the redeem board asks.
    void PointPlatformAt(const std::string& base) {
        KaloPlugin::KaloGameCenter::ResetForTest();
        GameClient::Settings::Override("platformBaseUrl", base);
        KaloPlugin::KaloGameCenter::Init(std::make_shared<DeskIdentity>());
        KaloPlugin::KaloGameCenter::SetAccount("device-1", "");
    }

    // Frames of 0.05 s with network answers delivered, until `done` holds (false after 8 s of wall time).
    template <class Pred>
    bool RunUntil(Pred done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            eng::Net::Main().Poll();
            Frame(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Focuses the box and types `text` into it the way the keyboard does.
    void Type(eng::UIInputField& field, std::string_view text) {
        field.Focus();
        input.InjectText(text);
        input.BeginFrame();
        Frame(0.05);
        field.Unfocus();
    }

    // Marks the floating tip so that a test can tell whether a new one came.
    void ClearTip() { GameClient::CommonTip::Show("-"); }

    testsupport::RefServerHarness server;
    std::unique_ptr<eng::CredentialStore> credentials;
};

}  // namespace account_test
