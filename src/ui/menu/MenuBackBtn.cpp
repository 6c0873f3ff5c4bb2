#include "ui/menu/MenuBackBtn.h"

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

void MenuBackBtn::Awake() {
    armed_ = true;
    eng::Handle<MenuBackBtn> self = this;
    KaloUI::AddClickListener(GetNode(), [self] {
        if (self) self->GoBack();
    });
}

void MenuBackBtn::Bind(const eng::ComponentData& data) {
    destroy = data.Bool("destroy", destroy);
}

void MenuBackBtn::GoBack() {
    if (onBack) {
        onBack();
        return;
    }
    if (KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins()) menu->Back(destroy);
}

void MenuBackBtn::Update() {
    if (!eng::Input::Main().BackPressed()) {
        armed_ = true;
        return;
    }
    if (!armed_ || !IsOnTopScreen(GetNode())) return;
    armed_ = false;
    GoBack();
}

bool MenuBackBtn::IsOnTopScreen(const eng::Node& node) {
    KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    KaloUI::UIPage* page = menu ? menu->TopPage() : nullptr;
    if (!page || page->Groups.empty()) return false;
    for (const KaloUI::UIItem& item : page->Groups.back()->Items) {
        const eng::Node* screen = item.Instance.Get();
        if (screen && (screen == &node || node.IsChildOf(*screen))) return true;
    }
    return false;
}

}  // namespace GameClient
