/*
 * Gives the shop and settings screens their common lookups and a list that reuses its cells. The
 * lookups report a missing client, image or button through their result, so a screen can carry on
 * with an incomplete layout. CellList::Fill creates cells only when it runs short and records how
 * many are in use; Cell answers within that count, although hidden cells stay stored.
 */
#include "ui/shop/ShopScreenKit.h"

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIScrollRect.h"
#include "engine/ui/UISystem.h"
#include "progress/currency/GameModule.h"
#include "ui/LayoutFactory.h"
#include "ui/ModMenu.h"
#include "ui/NodeSearch.h"
#include "ui/ScreenHelpers.h"
#include "ui/WidgetGlue.h"

namespace GameClient::ShopScreenKit {

GameModule* Currency() {
    Client* client = Client::Ins();
    return client ? client->Game : nullptr;
}

void Tip(std::string_view text) {
    CommonTip::Show(text);
}

bool SetUiSprite(eng::Node& node, std::string_view spriteName) {
    auto* image = node.GetBehaviour<eng::UIImage>();
    if (!image) return false;
    image->SetSprite("UI/" + std::string(spriteName));
    return true;
}

bool BindClick(eng::Node& root, std::string_view pathOrName, std::function<void()> onClick) {
    eng::Node* node = KaloUI::FindDescendant(root, pathOrName);
    if (node && KaloUI::AddClickListener(*node, std::move(onClick))) return true;
    eng::Log::Error(root.Name() + ": no button " + std::string(pathOrName));
    return false;
}

eng::Node* CellList::Content() const {
    eng::Node* list = list_.Get();
    if (!list) return nullptr;
    auto* scroll = list->GetBehaviour<eng::UIScrollRect>();
    if (!scroll) return list;
    // A scroll area without content gives null, not the area itself, so cells are not put outside
    // the scrolled part.
    return scroll->Content() ? &scroll->Content()->GetNode() : nullptr;
}

void CellList::Fill(size_t count, const std::function<void(eng::Node& cell, size_t index)>& update) {
    eng::Node* content = Content();
    if (!content) {
        eng::Log::Error("CellList " + template_ + ": no content node");
        visible_ = 0;
        return;
    }
    // Made at the first fill, because the world comes from the content node, and kept for later
    // fills.
    if (!factory_) factory_ = KaloUI::MakeLayoutFactory(content->GetWorld());
    // Drops references to destroyed nodes, since the loop below dereferences every stored cell.
    std::erase_if(cells_, [](const eng::NodeRef& cell) { return !cell; });
    while (cells_.size() < count) {
        eng::Node* cell = factory_(template_, content);
        if (!cell) break;  // logged by the factory
        cells_.emplace_back(cell);
    }
    // If the factory fails after 3 of 5 cells, 3 are shown and the last two items are left out.
    visible_ = std::min(count, cells_.size());
    for (size_t i = 0; i < cells_.size(); ++i) {
        eng::Node& cell = *cells_[i];
        cell.SetActive(i < visible_);
        if (i < visible_) update(cell, i);
    }
}

eng::Node* CellList::Cell(size_t index) const {
    return index < visible_ ? cells_[index].Get() : nullptr;
}

}  // namespace GameClient::ShopScreenKit
