/*
 * Resolves a script's node name or path to a shown node, and collects the subtrees that make up
 * what is on top. Both lookups leave the menu's own node out of the walk over the scene and
 * persistent roots, then reach its screens through pages, groups and items, whose order tells
 * which screen lies over which. Nothing is cached, so each call reflects the world and the menu at
 * that moment.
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
    // The path is tried from every shown node on the way down, so "Panel/CloseBtn" need not start
    // at a root.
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

// The subtrees of `node` that do not hold `skip`: `node` itself when it is outside, else the siblings of
// `skip` and of each of its ancestors under `node`.
void AddOutside(eng::Node& node, const eng::Node* skip, std::vector<eng::Node*>& roots) {
    if (&node == skip) return;
    // If a root holds A and B, and B holds `skip` and C, the result is A and C: the root and B are
    // opened up because each contains `skip`. A null `skip` keeps the whole root.
    if (!skip || !skip->IsChildOf(node)) {
        roots.push_back(&node);
        return;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) AddOutside(*node.Child(i), skip, roots);
}

}  // namespace

std::vector<eng::Node*> ShownScreens(const eng::World& world) {
    const KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    const eng::Node* stack = menu ? &menu->GetNode() : nullptr;
    std::vector<eng::Node*> roots;
    for (const auto list : {world.SceneRoots(), world.PersistentRoots()})
        for (const auto& root : list)
            if (root->ActiveInHierarchy()) AddOutside(*root, stack, roots);
    if (!menu || menu->Pages().empty() || menu->Pages().back()->Groups.empty()) return roots;
    for (const KaloUI::UIItem& item : menu->Pages().back()->Groups.back()->Items)
        if (eng::Node* instance = item.Instance.Get()) roots.push_back(instance);
    return roots;
}

ScriptTarget FindForScript(const eng::World& world, std::string_view path) {
    const KaloUI::ModMenu* menu = KaloUI::ModMenu::Ins();
    const eng::Node* stack = menu ? &menu->GetNode() : nullptr;
    for (const auto roots : {world.SceneRoots(), world.PersistentRoots()})
        for (const auto& root : roots)
            if (eng::Node* found = FindShown(*root, path, stack)) return {found, false};
    if (!menu) return {};
    const auto& pages = menu->Pages();
    bool top = true;
    // With groups g0 on the first page and g1, g2 on the last, the search goes g2, g1, g0; a hit
    // in g2 is uncovered, one in g1 or g0 is covered.
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        const auto& groups = (*page)->Groups;
        for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
            if (eng::Node* found = FindInGroup(**group, path)) return {found, !top};
            top = false;
        }
    }
    return {};
}

}  // namespace GameApp
