/*
 * Slides a dialog's content into view with a two-step tween sequence, which a screen can limit to
 * its first showing.
 */
#include "ui/DialogAnimation.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "ui/NodeSearch.h"

namespace GameClient {

eng::Sequence UI_DialogAnimation_1(eng::Node& content) {
    // On a window smaller than the layout, a pixel height would leave the dialog partly in view.
    float height = static_cast<float>(eng::Screen::Main().Height());
    // With a window 600 pixels high and a canvas 1280 high, the start height is 1280.
    if (const eng::Canvas* canvas = eng::Canvas::RootOf(content)) height = std::max(height, canvas->Size().y);
    return UI_DialogAnimation_1(content, height);
}

eng::Sequence UI_DialogAnimation_1(eng::Node& content, float screenHeight) {
    eng::TweenManager* tweens = eng::TweenManager::Of(content.GetWorld());
    if (!tweens) {
        content.SetLocalPosition({0, 0, 0});
        return {};
    }
    // Set before the sequence is built, so the content does not wait at its old position for the
    // first step.
    content.SetLocalPosition({0, screenHeight, 0});
    eng::Sequence pop = tweens->NewSequence();
    // From 1280 the first step covers 1380 units, overshooting the rest position by 100; the
    // second brings it back up.
    pop.Append(tweens->Move(content, {0, -100, 0}, 0.3f).SetEase(eng::Ease::OutQuad))
        .Append(tweens->Move(content, {0, 0, 0}, 0.1f).SetEase(eng::Ease::OutQuad));
    pop.SetUpdate(true);
    return pop;
}

void FirstShowPopIn::OnShow(eng::Node& screen) {
    if (shown_) return;
    // Set before the search, so a screen without "Content" is not searched again.
    shown_ = true;
    if (eng::Node* content = KaloUI::FindDescendant(screen, "Content")) UI_DialogAnimation_1(*content);
}

}  // namespace GameClient
