// The share card after a run: this run's score on the selected skin's share picture, the best score, a
// random tip and a QR code of the game's share address. Pressing share captures the card (the area
// between its two corner nodes) into "<data>/ScreenShot.png" and hands that file to the platform's share
// sheet; close (or Back) leaves the card. A run of a day's board says so in place of the best score
// ("Today's board, 2027-01-05: 312") and its QR code carries the board (BoardDay::AddressFrom), so a
// friend who scans it plays the same rows. Shown by covering the menu stack with "UI/AlphaBlack" and
// "UI/ShareBoard" (the screens below stay).
//
// Layout settings of the "ShareBoard" component (paths from the component's node):
//   leftcorner, rightcorner   corner nodes of the captured area (top-left, bottom-right)
//   score, highScore, randomTipText   labels
//   curSkin     an Image that shows "Share/<ShareName>" of the selected skin
//   QRCode      a PixelImage for the share address's code
//   shareImg    a PixelImage that receives the capture (optional)
//   maskImg     a node hidden when the card opens (optional)
//   share       the share button; shareAction "Share" (default: ignored while a capture runs) or
//               "OnShareClick" (always starts one)
//   close       the close button (a MenuBackBtn there also takes the Back key)
// The card's ShotScreenPicture is found on its node or added.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace eng {
class UIImage;
class UIPixelImage;
}

namespace GameClient {

class ShotScreenPicture;

class ShareBoard : public KaloUI::SingleUiBehaviour<ShareBoard> {
  public:
    static constexpr const char* kType = "ShareBoard";
    static constexpr const char* kTemplate = "UI/ShareBoard";
    static constexpr const char* kBackdrop = "UI/AlphaBlack";
    static constexpr int kQrPixelsPerModule = 20;

    // `boardDay`: the day's board the run played ("2027-01-05"), empty for a fresh board.
    static KaloUI::UIGroupRef Show(int highScore, int score, const std::string& boardDay);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;

    void OnShareClick();
    void Share();
    void ShotScreenResult(bool captured);
    void OnCloseClick();

    eng::NodeRef leftcorner, rightcorner;
    eng::NodeRef randomTipText, highScore, score;
    eng::UIImage* curSkin = nullptr;
    eng::UIPixelImage* QRCode = nullptr;
    eng::UIPixelImage* shareImg = nullptr;
    eng::NodeRef maskImg;
    ShotScreenPicture* shotScreen = nullptr;
    bool isShotScreen = false;
    bool isClicked = false;

  private:
    void ShowQrCode(const std::string& address);
    void ShowSkinPicture();
};

// Makes the share card, the desktop's saved-card note and leaderboard card known to layouts (again is
// harmless); the Show functions call it themselves.
void RegisterShareScreens();

}  // namespace GameClient
