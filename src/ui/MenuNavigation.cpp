/*
 * Ties a menu stack to the remote's navigation in its world's UI system through two callbacks. One
 * collects the objects the focus may move among, read from the stack whenever it is asked; the
 * other answers a Back press left over by the screens. Both test their handle to the stack before
 * using it.
 */
#include "ui/MenuNavigation.h"

#include "engine/log/Log.h"
#include "engine/ui/UISystem.h"
#include "localization/TvText.h"
#include "ui/UIStack.h"

namespace KaloUI {

void AppendTopGroupObjects(const UIStack& stack, std::vector<eng::Node*>& objects) {
    const UIPage* page = stack.TopPage();
    if (!page || page->Groups.empty()) return;
    for (const UIItem& item : page->Groups.back()->Items)
        if (eng::Node* object = item.Instance.Get()) objects.push_back(object);
}

namespace {

// Sums over all pages because the group below may be in the same page or in an earlier one. One
// page with two groups gives 2, as do two pages with one group each, so Back goes on; a lone group
// gives 1 and the press is dropped.
size_t GroupCount(const UIStack& stack) {
    size_t groups = 0;
    for (const auto& page : stack.Pages()) groups += page->Groups.size();
    return groups;
}

void BackWithoutHandler(const eng::Handle<UIStack>& stack) {
    UIStack* s = stack.Get();
    if (!s || GroupCount(*s) < 2) return;
    const UIGroup& top = *s->TopPage()->Groups.back();
    const std::string name = top.Items.empty() ? std::string("a group") : top.Items.back().Template;
    eng::Log::Info("[Back] " + name + " takes no Back of its own: going back one screen");
    s->Back(true);
}

}  // namespace

void AttachNavigation(UIStack& stack) {
    eng::UISystem* ui = eng::UISystem::Of(stack.GetWorld());
    if (!ui) return;
    eng::Handle<UIStack> handle = &stack;
    eng::UINavigation& navigation = ui->Navigation();
    navigation.SetScopeSource([handle, &navigation](std::vector<eng::Node*>& roots) {
        // The remote is the only pointer of a TV box: its focus is always on show there.
        if (TvText::IsTvMode()) navigation.Reveal();
        if (handle) AppendTopGroupObjects(*handle, roots);
    });
    navigation.SetUnhandledBack([handle] { BackWithoutHandler(handle); });
}

void DetachNavigation(UIStack& stack) {
    eng::UISystem* ui = eng::UISystem::Of(stack.GetWorld());
    if (!ui) return;
    ui->Navigation().SetScopeSource({});
    ui->Navigation().SetUnhandledBack({});
}

}  // namespace KaloUI
