/*
 * Reports a click on the item's node as its index through onChoose, and switches the check mark's
 * node on or off when the board asks.
 */
#include "ui/settings/LanguageItem.h"

#include "engine/ui/ComponentData.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

void LanguageItem::Bind(const eng::ComponentData& data) {
    index = data.Int("index", index);
    onObject = data.FindNode("onObject");
    eng::Handle<LanguageItem> self = this;
    KaloUI::AddClickListener(GetNode(), [self] {
        // onChoose is read at the moment of the click, so the board may set it after this listener
        // is added.
        if (self && self->onChoose) self->onChoose(self->index);
    });
}

void LanguageItem::ShowCheck(bool on) {
    if (onObject) onObject->SetActive(on);
}

}  // namespace GameClient
