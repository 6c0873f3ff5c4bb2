/*
 * Binds a drawn advert card to its layout nodes, repaints its timer and reports a request to close
 * it. Bind resolves the nodes, the owner then feeds ShowTime, and both the close button and Back
 * end in the owner's onClose. close_ decides how the card behaves: it is set only once a click
 * listener has been attached, and without it the card neither takes a navigation layer nor answers
 * Back. Enabling and disabling the node push and remove that layer.
 */
#include "ui/ads/SimulatedAdCard.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/ui/BehaviourRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "localization/LocalizedUtil.h"
#include "ui/WidgetGlue.h"

namespace KaloUI {

void SimulatedAdCard::Register() {
    eng::BehaviourRegistry::Register<SimulatedAdCard>(kType);
}

void SimulatedAdCard::Bind(const eng::ComponentData& data) {
    if (data.Has("countdown")) countdown_ = data.Find<eng::UIText>("countdown");
    countdownKey_ = data.String("countdownKey");
    if (data.Has("progress")) progress_ = data.FindNode("progress");
    if (data.Has("close")) {
        if (eng::Node* close = data.FindNode("close")) {
            // The listener tests this handle before using it, so a click that arrives after the
            // card has gone does nothing.
            eng::Handle<SimulatedAdCard> self = this;
            const bool bound = AddClickListener(*close, [self] {
                if (self && self->onClose) self->onClose();
            });
            if (bound) {
                close_ = close;
                // CoverTheGame looks at close_, which has only just been set; a card that is
                // already showing gets its layer here instead of waiting for its next OnEnable.
                CoverTheGame(GetNode().ActiveInHierarchy());
            } else {
                data.Problem("close", "names a node without a button");
            }
        }
    }
}

void SimulatedAdCard::ShowTime(double secondsLeft, double progress) {
    if (eng::Node* bar = progress_.Get())
        ShowProgress(*bar, static_cast<float>(std::clamp(progress, 0.0, 1.0)));
    eng::UIText* label = countdown_.Get();
    if (!label) return;
    const int seconds = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0)));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    label->SetText(countdownKey_.empty()
                       ? std::to_string(seconds)
                       : KaloPlugin::Localization::LocalizedUtil::T(countdownKey_, seconds));
}

// The bar grows from the left edge of its track: anchored over `progress` of the track's width with the
// layout's margins, so its sliced rounded ends keep their shape; hidden until it is as wide as it is tall.
void SimulatedAdCard::ShowProgress(eng::Node& bar, float progress) {
    auto& rect = eng::RectTransform::Ensure(bar);
    rect.SetAnchors({0, 0}, {progress, 1});
    const eng::Vec2 size = rect.Size();
    bar.SetActive(size.x >= size.y);
}

std::string SimulatedAdCard::CountdownText() const {
    eng::UIText* label = countdown_.Get();
    return label ? label->Text() : std::string();
}

void SimulatedAdCard::OnEnable() {
    CoverTheGame(true);
}

void SimulatedAdCard::OnDisable() {
    CoverTheGame(false);
}

void SimulatedAdCard::CoverTheGame(bool covering) {
    eng::UISystem* ui = eng::UISystem::Of(GetWorld());
    if (!ui) return;
    // A card without a close button lands in the remove branch even when it is being enabled, so
    // it never narrows the remote's scope.
    if (covering && close_)
        ui->Navigation().PushLayer(GetNode());
    else
        ui->Navigation().RemoveLayer(GetNode());
}

bool SimulatedAdCard::OnBackPressed() {
    if (!close_ || !onClose) return false;
    // The node's name is read before onClose runs, because the owner's callback may do away with
    // the card.
    eng::Log::Info("[DrawnAdPresenter] " + GetNode().Name() + " closed with Back");
    onClose();
    return true;
}

bool SimulatedAdCard::ClickClose() {
    eng::Node* close = close_.Get();
    auto* button = close ? close->GetBehaviour<eng::UIButton>() : nullptr;
    return button && button->Click();
}

}  // namespace KaloUI
