/*
 * Sends a click and the Back key through the same GoBack, so that a closing rule set in onBack
 * holds for both.
 */
#include "ui/menu/MenuBackBtn.h"

#include "engine/scene/Node.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

void MenuBackBtn::Awake() {
    KaloUI::AddClickListener(GetNode(), eng::Weak(this, &MenuBackBtn::GoBack));
}

void MenuBackBtn::Bind(const eng::ComponentData& data) {
    destroy = data.Bool("destroy", destroy);
}

void MenuBackBtn::GoBack() {
    if (onBack) {
        onBack();
        return;
    }
    // Without a menu stack the press changes nothing, though OnBackPressed still reports it as
    // handled.
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(destroy);
}

void MenuBackBtn::BindClose(eng::Node& button, std::function<void()> close) {
    if (auto* back = button.GetBehaviour<MenuBackBtn>())
        back->onBack = std::move(close);
    else
        KaloUI::AddClickListener(button, std::move(close));
}

bool MenuBackBtn::OnBackPressed() {
    GoBack();
    return true;
}

}  // namespace GameClient
