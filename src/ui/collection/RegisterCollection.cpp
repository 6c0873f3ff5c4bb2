/*
 * Ties the type names used in layout templates to the behaviour classes that implement them. Six
 * types need just their name, while the carousel also reads a setting from the template's data.
 */
#include "ui/collection/RegisterCollection.h"

#include "engine/ui/BehaviourRegistry.h"
#include "ui/collection/CenterOnChild.h"
#include "ui/collection/CommonUnlockDialog.h"
#include "ui/collection/GiftItem.h"
#include "ui/collection/SkillAndGiftBoard.h"
#include "ui/collection/SkillItem.h"
#include "ui/collection/SkinBoard.h"
#include "ui/collection/SkinItem.h"

namespace GameClient {

void RegisterCollectionScreens() {
    using eng::BehaviourRegistry;
    using eng::ComponentData;
    BehaviourRegistry::Register<SkinBoard>("SkinBoard");
    BehaviourRegistry::Register<SkinItem>("SkinItem");
    // Registered with two functions: the first creates the behaviour on the node, the second
    // copies the template's data into it.
    BehaviourRegistry::Register(
        "CenterOnChild",
        [](eng::Node& node, const ComponentData&) -> eng::Behaviour* {
            return &node.AddBehaviour<CenterOnChild>();
        },
        [](eng::Behaviour& b, const ComponentData& data) {
            auto& carousel = static_cast<CenterOnChild&>(b);
            // The current value is passed as the fallback, so a template without centerSpeed keeps
            // the class's own default.
            carousel.centerSpeed = data.Float("centerSpeed", carousel.centerSpeed);
        });
    BehaviourRegistry::Register<SkillAndGiftBoard>("SkillAndGiftBoard");
    BehaviourRegistry::Register<SkillItem>("SkillItem");
    BehaviourRegistry::Register<GiftItem>("GiftItem");
    BehaviourRegistry::Register<CommonUnlockDialog>("CommonUnlockDialog");
}

}  // namespace GameClient
