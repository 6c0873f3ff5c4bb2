#include "ui/menu/MenuBackBtn.h"

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "ui/ModMenu.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

void MenuBackBtn::Awake() {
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
    if (!eng::Input::Main().BackPressed()) return;
    const uint64_t frame = GetWorld().GetClock().FrameCount();
    if (frame == handledFrame_ || !IsOnTopScreen(GetNode())) return;
    handledFrame_ = frame;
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
