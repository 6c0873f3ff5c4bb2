// The cross-promotion advert dialog of TV boxes: the advert's picture, the QR code of its address for the
// player's phone, a marker saying whether to install or to look, and the get-reward button, which asks
// the ad server whether the player has done so. The back button appears only after 3 s (real time).
// Every close fetches the next advert. Shown over the dimming block "UI/AlphaBGBlock".
//
// Layout settings of the "ZunoAdDialog" behaviour (paths from its node, or from the root with "/"):
//   img, QRCode (PixelImage pictures), btnBack, btnReward (buttons), goInstall, goView.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "ui/UIBehaviour.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class ZunoAdInfo;

class ZunoAdDialog : public KaloUI::SingleUiBehaviour<ZunoAdDialog>, public eng::IBackHandler {
  public:
    static constexpr const char* kBackdrop = "UI/AlphaBGBlock";
    static constexpr const char* kTemplate = "UI/ZunoAdDialog";
    static constexpr double kBackDelay = 3.0;
    // The tip of a second claim; its text is "奖励已经领取过啦" in Chinese.
    static constexpr const char* kRewardedKey = "ZunoAdDialog_Rewarded";

    using OnReward = std::function<void(bool)>;

    // Makes "ZunoAdDialog" and "PixelImage" known to the layouts.
    static void Register();
    // Opens the dialog for the advert the advertising module holds; without one, nothing is shown.
    static void Show(OnReward onReward);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnUIClose() override;

    // The get-reward button.
    void GetReward();
    // The back button.
    void OnCloseClick();

    eng::NodeRef img, QRCode, btnBack, goInstall, goView;
    std::shared_ptr<ZunoAdInfo> info;
    OnReward onReward;

  protected:
    void Start() override;
    void Update() override;
    bool OnBackPressed() override;

  private:
    void ShowPictures();
    void Close();

    double backIn_ = 0;
    bool claiming_ = false;
};

}  // namespace GameClient
