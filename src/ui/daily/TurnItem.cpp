/*
 * Fills one wheel sector's label from its prize, choosing the picture by the number behind the
 * prize type.
 */
#include "ui/daily/TurnItem.h"

#include <string>

#include "engine/ui/UIImage.h"
#include "ui/NodeSearch.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

void TurnItem::Awake() {
    imgIcon = KaloUI::FindDescendant(GetNode(), "Icon");
    txtCount = KaloUI::FindDescendant(GetNode(), "Count");
}

void TurnItem::Bind(const eng::ComponentData& data) {
    if (data.Has("imgIcon")) imgIcon = data.FindNode("imgIcon");
    if (data.Has("txtCount")) txtCount = data.FindNode("txtCount");
}

void TurnItem::SetData(const LuckyTurnItemData& data) {
    // Stored before the kind is checked, so Data changes even when the label does not.
    Data = data;
    const int type = static_cast<int>(data.ItemType);
    // Type 5 with a count of 20 gives the diamond picture and "x20"; 0 or 7 gives null and ends
    // the method below.
    const char* sprite = type >= 1 && type <= 3   ? "UI/i_coin"
                         : type >= 4 && type <= 6 ? "UI/i_diamond"
                                                  : nullptr;
    if (!sprite) return;
    if (imgIcon)
        if (auto* image = imgIcon->GetBehaviour<eng::UIImage>()) image->SetSprite(sprite);
    if (txtCount) KaloUI::SetText(*txtCount, "x" + std::to_string(data.Count));
}

}  // namespace GameClient
