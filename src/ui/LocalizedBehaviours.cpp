/*
 * Hands the localization helpers small callbacks that touch a node only if its reference still
 * holds.
 */
#include "ui/LocalizedBehaviours.h"

#include "ui/WidgetGlue.h"

namespace KaloUI {

void TextHelper::Apply() {
    eng::NodeRef node = GetNode();
    helper.Apply([node](std::string text) {
        if (node) SetText(*node, text);
    });
}

void ShowByLang::Apply() {
    std::vector<KaloPlugin::Localization::ShowByLang::SetActive> targets;
    // Works on a copy, so falling back to the own node leaves Targets empty as configured.
    std::vector<eng::NodeRef> nodes = Targets;
    if (nodes.empty()) nodes.push_back(GetNode());
    for (const eng::NodeRef& target : nodes)
        targets.push_back([target](bool active) {
            if (target) target->SetActive(active);
        });
    rule.Apply(targets);
}

}  // namespace KaloUI
