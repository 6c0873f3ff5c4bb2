/*
 * Shows where a shared picture was saved and offers to open its folder. Show passes the path as
 * the only argument, OnUIShowArgs keeps it in saved_, and the folder button later takes the folder
 * from there. Whether a file manager exists is asked again at each showing, and the buttons are
 * arranged to match.
 */
#include "platform/share/ShareSavedCard.h"

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "platform/share/ShareBoard.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"
#include "ui/menu/MenuBackBtn.h"

namespace GameClient {

KaloUI::UIGroupRef ShareSavedCard::Show(const std::filesystem::path& saved) {
    RegisterShareScreens();
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Error("ShareSavedCard: no menu stack");
        return nullptr;
    }
    return menu->Overlay({ShareBoard::kBackdrop, kTemplate}, {saved});
}

void ShareSavedCard::Bind(const eng::ComponentData& data) {
    path_ = data.FindNode("path");
    openFolderButton_ = data.FindNode("openFolder");
    if (eng::Node* button = openFolderButton_.Get())
        KaloUI::AddClickListener(*button, eng::Weak(this, &ShareSavedCard::OnOpenFolderClick));
    close_ = data.FindNode("close");
    if (eng::Node* close = close_.Get()) {
        MenuBackBtn::BindClose(*close, eng::Weak(this, &ShareSavedCard::OnCloseClick));
    }
}

void ShareSavedCard::OnUIShowArgs(const KaloUI::UIArgs& args) {
    // Cleared first, so a showing without a path does not keep the one before. The argument must
    // be a std::filesystem::path itself; a string would not match the cast.
    saved_.clear();
    if (!args.empty())
        if (const auto* given = std::any_cast<std::filesystem::path>(&args.front())) saved_ = *given;
    if (eng::Node* label = path_.Get()) KaloUI::SetText(*label, saved_.string());
    // Without a file manager the card keeps one button, in the middle.
    const bool canOpen = hasFileManager();
    if (eng::Node* button = openFolderButton_.Get()) button->SetActive(canOpen);
    if (eng::Node* close = close_.Get())
        if (auto* rect = close->GetBehaviour<eng::RectTransform>()) {
            // Remembered once, before the first move. With a home of (150, -80) and no file
            // manager the button goes to (0, -80); if read again at the next showing, that moved
            // place would become the home.
            if (!closeHome_) closeHome_ = rect->AnchoredPosition();
            rect->SetAnchoredPosition(canOpen ? *closeHome_ : eng::Vec2{0, closeHome_->y});
        }
}

void ShareSavedCard::OnOpenFolderClick() {
    if (!openFolder(saved_.parent_path()))
        eng::Log::Warning("ShareSavedCard: the file manager did not open " + saved_.parent_path().string());
}

void ShareSavedCard::OnCloseClick() {
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace GameClient
