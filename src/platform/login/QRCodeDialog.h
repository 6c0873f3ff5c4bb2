// The dialog that shows a web page's address as a QR code, for TV boxes where no browser is at hand:
// the player scans it with a phone. Opened over a dimmed backdrop ("UI/AlphaBg"); the close button and
// the Back key close it.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIPixelImage.h"
#include "ui/UIBehaviour.h"

namespace eng {
class ComponentData;
}

namespace GameClient {

class QRCodeDialog : public KaloUI::UIBehaviour, public eng::IBackHandler {
  public:
    static constexpr const char* kBackdrop = "UI/AlphaBg";
    static constexpr const char* kTemplate = "UI/QRCodeDialog";

    static void Show(std::string_view URL);

    void Bind(const eng::ComponentData& data);
    // Argument: the address (std::string).
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnClose();

    eng::Handle<eng::UIPixelImage> imgQRCode;

  protected:
    bool OnBackPressed() override;
};

}  // namespace GameClient
