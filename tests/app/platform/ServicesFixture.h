// The platform-services tests' world: the bridge fixture (a started client on the recording plug-in, a
// scratch data folder), a credential store kept in that folder, the account screens' tips, wait
// indicator and QR codes recorded, the log also written to its log.txt, and frames of the loop that
// deliver network answers.
#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "NativeFixture.h"
#include "engine/credentials/CredentialStore.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "platform/gamecenter/KaloGameCenter.h"
#include "platform/login/HttpManager.h"
#include "platform/login/RVPassLogin.h"
#include "platform/update/UpdateManager.h"

namespace platform_test {

class ServicesFixture : public NativeFixture {
  protected:
    void SetUp() override {
        NativeFixture::SetUp();
        setenv("GAPRUSH_CREDENTIAL_STORE", "file", 1);
        credentials = eng::CredentialStore::Open(data.Path());
        GameClient::RVPassLogin::ResetForTest();
        GameClient::RVPassLogin::SetCredentialStore(credentials.get());
        GameClient::RVPassLogin::showTip = [this](const std::string& text) { tips.push_back(text); };
        GameClient::RVPassLogin::showWait = [this](bool shown) { waitsShown += shown ? 1 : 0; };
        GameClient::RVPassLogin::showQrCode = [this](const std::string& url) { qrCodes.push_back(url); };
        KaloPlugin::KaloGameCenter::ResetForTest();
        KaloPlugin::Update::UpdateManager::Ins().ResetForTest();
        eng::Log::SetFile(data / "log.txt");
    }
    void TearDown() override {
        eng::Log::SetFile({});
        GameClient::HttpManager::CancelAll();
        GameClient::HttpManager::SetTimeoutForTest(0);
        KaloPlugin::Update::UpdateManager::Ins().ResetForTest();
        KaloPlugin::KaloGameCenter::ResetForTest();
        GameClient::RVPassLogin::ResetForTest();
        credentials.reset();
        NativeFixture::TearDown();
    }

    // Frames of the loop until `done` holds (false after `limit` of wall time).
    template <class Pred>
    static bool Frames(Pred done, std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            eng::Net::Main().Poll();
            GameClient::NativeModule::Poll();
            KaloPlugin::Update::UpdateManager::Ins().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::unique_ptr<eng::CredentialStore> credentials;
    std::vector<std::string> tips, qrCodes;
    int waitsShown = 0;
};

}  // namespace platform_test
