// Fixture for the shop, currency and settings screens: the shipped layouts and texts (English), the UI
// behaviours registered, a menu stack and tip layer, a client with the meta-game modules (coins and
// diamonds through the real currency module), a silent audio service, a test-owned input for the Back
// key, and recording fakes behind the screens' service seams (adverts, review, reminders, redeem board).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "support/ProgressWorld.h"
#include "support/SceneFixture.h"
#include "ui/ModMenu.h"
#include "ui/shop/ShopSettingsServices.h"

namespace testsupport {

class ShopSettingsFixture : public SceneFixture {
  protected:
    ShopSettingsFixture();
    ~ShopSettingsFixture() override;

    // The node at `path` under the object of the screen on top of the stack whose root is named `screen`.
    eng::Node* Screen(const std::string& screen) const;
    eng::Node* Find(const std::string& screen, const std::string& path) const;
    std::string TextAt(const std::string& screen, const std::string& path) const;
    std::string SpriteAt(const std::string& screen, const std::string& path) const;
    bool ActiveAt(const std::string& screen, const std::string& path) const;
    bool Click(const std::string& screen, const std::string& path);
    // Template names of the top page's last group ("" when the stack is empty).
    std::vector<std::string> TopGroup() const;
    size_t GroupCount() const;
    // The text of the floating tip ("" when none was shown).
    std::string Tip() const;
    // Presses Escape and runs two frames (down, then up).
    void PressBack();

    // --- the fakes behind the seams ---
    // Every seam call in order: "hideBanner", "showBanner", "showVideo:<placement>", "review",
    // "cleanNotifications", "readyNotifications", "openRedeemBoard".
    std::vector<std::string> calls;
    bool videoReady = true;
    GameClient::ShopSettingsServices::Action videoStart;
    GameClient::ShopSettingsServices::VideoFinished videoFinish;
    // Plays the video shown last: its start, then its end (`watched` or not).
    void PlayVideo(bool watched);
    int Count(const std::string& call) const;

    ProgressWorld progress;
    eng::Input input;
    eng::UISystem ui{world, input};
    eng::Audio audio{1024, false};
    KaloUI::ModMenu* menu = nullptr;

  private:
    std::vector<std::filesystem::path> savedAssets_;
};

}  // namespace testsupport
