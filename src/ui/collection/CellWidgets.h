// Small helpers the collection screens share: show or hide a bound node, set a bound label or picture,
// and write the two balances into their labels.
#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/Node.h"

namespace GameClient::CollectionUI {

// The node a screen binds to: a path from `root` ("Content/Title"), else a descendant of that name, else
// a path from the first descendant named by the path's first part ("UnlockButton/Text").
eng::Node* FindBound(const eng::Node& root, std::string_view path);

void SetActive(const eng::NodeRef& node, bool active);
void SetLabel(const eng::NodeRef& node, std::string_view text);
// A sprite of the "UI" atlas by its name there (table names such as "Skill/3/Icon" hold slashes).
void SetPicture(const eng::NodeRef& node, std::string_view sprite);
// The picture's full sprite name ("UI/i_lock").
std::string_view PictureOf(const eng::NodeRef& node);
std::string_view LabelOf(const eng::NodeRef& node);
// The player's coins and diamonds (0 without a client) into the two labels.
void WriteBalances(const eng::NodeRef& coinText, const eng::NodeRef& diamondText);
// Calls `onClick` on clicks of the named descendant's button; logs when the layout lacks it.
void BindButton(eng::Node& root, std::string_view name, std::function<void()> onClick);

}  // namespace GameClient::CollectionUI
