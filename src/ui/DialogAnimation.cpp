#include "ui/DialogAnimation.h"

#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/tween/TweenManager.h"

namespace GameClient {

eng::Sequence UI_DialogAnimation_1(eng::Node& content) {
    return UI_DialogAnimation_1(content, static_cast<float>(eng::Screen::Main().Height()));
}

eng::Sequence UI_DialogAnimation_1(eng::Node& content, float screenHeight) {
    eng::TweenManager* tweens = eng::TweenManager::Of(content.GetWorld());
    if (!tweens) {
        content.SetLocalPosition({0, 0, 0});
        return {};
    }
    content.SetLocalPosition({0, screenHeight, 0});
    eng::Sequence pop = tweens->NewSequence();
    pop.Append(tweens->Move(content, {0, -100, 0}, 0.3f).SetEase(eng::Ease::OutQuad))
        .Append(tweens->Move(content, {0, 0, 0}, 0.1f).SetEase(eng::Ease::OutQuad));
    pop.SetUpdate(true);
    return pop;
}

}  // namespace GameClient
