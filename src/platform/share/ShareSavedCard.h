// The desktop's answer to sharing: there is no share sheet on a computer, so the card picture is kept
// in the data folder and this note says where, with a button that opens that folder in the file
// manager, so the player can attach the picture wherever they like. OK or Back closes it. Layout
// "UI/ShareSavedCard" over "UI/AlphaBlack".
//
// Layout settings of the "ShareSavedCard" component: path (label for the file's path), openFolder and
// close (buttons; a MenuBackBtn on close also takes the Back key).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "client/RequiredService.h"
#include "engine/scene/Node.h"
#include "engine/ui/ComponentData.h"
#include "ui/UIBehaviour.h"
#include "ui/UIStack.h"

namespace GameClient {

class ShareSavedCard : public KaloUI::SingleUiBehaviour<ShareSavedCard> {
  public:
    static constexpr const char* kType = "ShareSavedCard";
    static constexpr const char* kTemplate = "UI/ShareSavedCard";

    // Whether there is a file manager to open (a window has one; headless runs do not, and the button is
    // hidden).
    static inline RequiredService<bool()> hasFileManager{"ShareSavedCard::hasFileManager"};
    // Opens a folder in the file manager; false when it could not.
    static inline RequiredService<bool(const std::filesystem::path& folder)> openFolder{
        "ShareSavedCard::openFolder"};

    static KaloUI::UIGroupRef Show(const std::filesystem::path& saved);

    void Bind(const eng::ComponentData& data);
    void OnUIShowArgs(const KaloUI::UIArgs& args) override;
    void OnOpenFolderClick();
    void OnCloseClick();

    const std::filesystem::path& Saved() const { return saved_; }

  private:
    eng::NodeRef path_, openFolderButton_, close_;
    std::optional<eng::Vec2> closeHome_;
    std::filesystem::path saved_;
};

}  // namespace GameClient
