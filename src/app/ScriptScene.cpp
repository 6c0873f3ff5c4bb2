/*
 * Resolves a script's path or name to a shown node in two passes. The first walks the world's
 * scene roots, then its persistent roots, leaving out the menu's own subtree. If that finds
 * nothing, the menu's pages are searched from last to first, which also settles whether the hit is
 * covered. Without a menu the second pass is skipped and the answer is empty.
 */
#include "app/ScriptScene.h"

#include "engine/scene/World.h"
#include "ui/ModMenu.h"
#include "ui/UIStack.h"

namespace GameApp {

namespace {

// `node` itself or its shown descendant at `path` ("Panel/CloseBtn"), or its first shown descendant of
// that name (depth first); nothing under `skip` counts.
eng::Node* FindShown(eng::Node& node, std::string_view path, const eng::Node* skip) {
    if (&node == skip || !node.ActiveInHierarchy()) return nullptr;
    if (node.Name() == path) return &node;
    // A path is tried from this node and then, by the recursion below, from its shown descendants,
    // so it may start at any depth.
    if (path.find('/') != std::string_view::npos)
        if (eng::Node* found = node.Find(path); found && found->ActiveInHierarchy()) return found;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (eng::Node* found = FindShown(*node.Child(i), path, skip)) return found;
    return nullptr;
}

eng::Node* FindInGroup(const KaloUI::UIGroup& group, std::string_view path) {
    for (auto item = group.Items.rbegin(); item != group.Items.rend(); ++item)
        if (eng::Node* instance = item->Instance.Get())
            if (eng::Node* found = FindShown(*instance, path, nullptr)) return found;
    return nullptr;
}

}  // namespace

ScriptTarget FindForScript(const eng::World& world, std::string_view path) {
    const KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    const eng::Node* stack = menu ? &menu->GetNode() : nullptr;
    for (const auto roots : {world.SceneRoots(), world.PersistentRoots()})
        for (const auto& root : roots)
            if (eng::Node* found = FindShown(*root, path, stack)) return {found, false};
    if (!menu) return {};
    const auto& pages = menu->Pages();
    bool top = true;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        const auto& groups = (*page)->Groups;
        for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
            if (eng::Node* found = FindInGroup(**group, path)) return {found, !top};
            // Cleared by the first group searched, not the first page: a last page without groups
            // leaves the next page's last group as the top one.
            top = false;
        }
    }
    return {};
}

}  // namespace GameApp
