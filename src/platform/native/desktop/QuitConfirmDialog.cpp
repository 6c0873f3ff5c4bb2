/*
 * Puts a question in front of quitting by laying a dialog over the menu stack, with the quit
 * action travelling as an overlay argument from Show to OnUIShowArgs, which stores it for the
 * click on the leave button.
 */
#include "platform/native/desktop/QuitConfirmDialog.h"

#include "engine/log/Log.h"
#include "engine/ui/BehaviourRegistry.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"
#include "ui/daily/RegisterDaily.h"
#include "ui/menu/MenuBackBtn.h"

namespace GameClient {

void QuitConfirmDialog::Show(std::function<void()> leave) {
    EnsureDailyScreensRegistered();  // MenuBackBtn
    if (!eng::BehaviourRegistry::Has(kType)) eng::BehaviourRegistry::Register<QuitConfirmDialog>(kType);
    // A second request while the question is up adds nothing, and its `leave` is dropped in favour
    // of the first.
    if (Ins()) return;  // already asking
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    if (!menu) {
        eng::Log::Warning("QuitConfirmDialog: no menu stack to ask on; leaving");
        leave();
        return;
    }
    eng::Log::Info("QuitConfirmDialog: asking before leaving");
    menu->Overlay({kBackdrop, kTemplate}, {std::move(leave)});
}

void QuitConfirmDialog::Bind(const eng::ComponentData& data) {
    stay_ = data.FindNode("stay");
    leave_ = data.FindNode("leave");
    if (eng::Node* leave = leave_.Get())
        KaloUI::AddClickListener(*leave, eng::Weak(this, &QuitConfirmDialog::OnLeaveClick));
}

void QuitConfirmDialog::OnUIShowArgs(const KaloUI::UIArgs& args) {
    // Cleared first, so a show without a usable argument cannot run the action left from an
    // earlier one.
    onLeave_ = nullptr;
    if (!args.empty())
        if (const auto* given = std::any_cast<std::function<void()>>(&args.front())) onLeave_ = *given;
}

void QuitConfirmDialog::OnLeaveClick() {
    eng::Log::Info("QuitConfirmDialog: the player leaves");
    if (onLeave_) onLeave_();
}

}  // namespace GameClient
