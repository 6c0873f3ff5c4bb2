// Small pieces the shop, currency and settings screens share: the currency module, the floating tip,
// pictures from the UI atlas, and a list of cells made from a cell layout and reused when the list is
// filled again (a purchase refills the list from inside a cell's own click, so cells are never destroyed
// while they run).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "ui/UIPool.h"

namespace GameClient {

class GameModule;

namespace ShopScreenKit {

// The client's currency module, or null (no client yet, or one without it).
GameModule* Currency();
void Tip(std::string_view text);
// Sets the sprite "UI/<name>" on the node's image; false when the node has no image.
bool SetUiSprite(eng::Node& node, std::string_view spriteName);
// Binds `onClick` to the button found under `root` by path or name; false (logged) when there is none.
bool BindClick(eng::Node& root, std::string_view pathOrName, std::function<void()> onClick);

// Cells of one layout in a list, one per item, filled again in place. The list is a scroll area (the
// cells go under its content) or a plain node.
class CellList {
  public:
    CellList() = default;
    CellList(eng::Node* list, std::string cellTemplate) : list_(list), template_(std::move(cellTemplate)) {}

    // Makes or reuses `count` cells (extra ones are hidden) and calls `update(cell, index)` on each.
    void Fill(size_t count, const std::function<void(eng::Node& cell, size_t index)>& update);
    size_t VisibleCount() const { return visible_; }
    eng::Node* Cell(size_t index) const;

  private:
    eng::Node* Content() const;
    eng::NodeRef list_;
    std::string template_;
    KaloUI::TemplateFactory factory_;
    std::vector<eng::NodeRef> cells_;
    size_t visible_ = 0;
};

}  // namespace ShopScreenKit
}  // namespace GameClient
