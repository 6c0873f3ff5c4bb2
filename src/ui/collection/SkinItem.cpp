/*
 * Shows a skin's sprite on the bound image node, or on the cell's own node when none is found.
 */
#include "ui/collection/SkinItem.h"

#include "ui/NodeSearch.h"
#include "ui/collection/CellWidgets.h"

namespace GameClient {

void SkinItem::Awake() {
    eng::Node* image = CollectionUI::FindBound(GetNode(), "SkinImage");
    skinImage = image ? image : &GetNode();
}

void SkinItem::Init(std::string_view _skinName) {
    CollectionUI::SetPicture(skinImage, _skinName);
}

}  // namespace GameClient
