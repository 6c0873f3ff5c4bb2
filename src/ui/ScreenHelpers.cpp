/*
 * Implements the shared screen effects, which mostly run on the tween manager of their world. The
 * tip, the wait indicator and the black layer are reached through static calls that look up the
 * live instance, and each handles there being none. The tip chains itself through a callback at
 * the end of its sequence, while the other two switch their node on and off around a fade. The
 * remaining behaviours react to being shown, enabled or clicked.
 */
#include "ui/ScreenHelpers.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISelectable.h"
#include "ui/ModTip.h"
#include "ui/NodeSearch.h"
#include "ui/UISound.h"
#include "ui/WidgetGlue.h"

namespace GameClient {

namespace {
eng::TweenManager* TweensOf(const eng::Behaviour& b) {
    return eng::TweenManager::Of(b.GetWorld());
}
}  // namespace

// --- CommonTip ---

void CommonTip::Show(std::string_view text) {
    if (!Ins()) {
        KaloUI::ModTip* layer = KaloUI::ModTip::Ins();
        if (!layer) {
            eng::Log::Error("CommonTip: no tip layer for: " + std::string(text));
            return;
        }
        layer->Spawn(std::string(kTemplate));
    }
    // Checked again because spawning the template makes an instance available only if its layout
    // carries this behaviour and it has woken.
    if (!Ins()) {
        eng::Log::Error("CommonTip: " + std::string(kTemplate) + " has no CommonTip");
        return;
    }
    Ins()->Enqueue(text);
}

bool CommonTip::Showing() const {
    return GetNode().ActiveSelf() && animation_.IsActive();
}

void CommonTip::Enqueue(std::string_view text) {
    if (!Showing()) {
        Play(text);
        return;
    }
    // The text is compared with the last one asked for. While A shows and B waits, a second B is
    // dropped but another A is queued behind B. With B, A and C waiting the queue is full, so a D
    // pushes out B and leaves A, C, D.
    if (waiting_.empty() ? text == text_ : text == waiting_.back()) {
        if (waiting_.empty()) Play(text);  // the same news again: it stays up longer
        return;
    }
    if (waiting_.size() == kMaxWaiting) waiting_.pop_front();
    waiting_.emplace_back(text);
}

void CommonTip::PlayNext() {
    if (waiting_.empty()) {
        GetNode().SetActive(false);
        return;
    }
    // The text is moved out before the pop, since Play takes a view and the queue's own string is
    // gone by then.
    std::string next = std::move(waiting_.front());
    waiting_.pop_front();
    Play(next);
}

void CommonTip::Play(std::string_view text) {
    eng::Node& node = GetNode();
    node.SetActive(true);
    text_ = text;
    if (!label) label = KaloUI::FindDescendant(node, LabelName);
    if (label) KaloUI::SetText(*label, text);
    node.SetAlpha(0);
    // Ends the sequence of the tip being replaced, so that its closing callback cannot move the
    // queue on in the middle of the new one.
    animation_.Kill();
    eng::TweenManager* tweens = TweensOf(*this);
    if (!tweens) return;
    animation_ = tweens->NewSequence();
    animation_.Append(tweens->Fade(node, 1, kFadeIn))
        .AppendInterval(kStay)
        .Append(tweens->Fade(node, 0, kFadeOut))
        .AppendCallback(eng::Weak(this, &CommonTip::PlayNext));
}

// --- WaitTip ---

void WaitTip::Awake() {
    Singleton::Awake();
    GetNode().SetAlpha(0);
    hideOnEnable_ = true;
    GetNode().SetActive(false);
}

void WaitTip::OnEnable() {
    if (std::exchange(hideOnEnable_, false)) GetNode().SetActive(false);
}

void WaitTip::Show() {
    WaitTip* tip = Ins();
    if (!tip) return;
    if (tip->routine_) eng::StopRoutine(tip->GetWorld(), tip->routine_);
    // Cleared before the activation, because that runs OnEnable, which would otherwise hide the
    // indicator again at once.
    tip->hideOnEnable_ = false;
    tip->GetNode().SetActive(true);
    // The delay starts over with each Show, as the earlier routine was stopped above.
    tip->routine_ = eng::StartRoutine(*tip, tip->AppearLater());
}

void WaitTip::Hide() {
    WaitTip* tip = Ins();
    if (!tip) return;
    // Deactivating runs OnDisable, which resets the opacity; the routine is then stopped so that a
    // wait shorter than the delay never starts the fade.
    tip->GetNode().SetActive(false);
    if (tip->routine_) eng::StopRoutine(tip->GetWorld(), tip->routine_);
    tip->routine_ = 0;
    tip->fade_.Kill();
}

eng::Routine WaitTip::AppearLater() {
    co_await eng::RealSeconds{kDelay};
    if (eng::TweenManager* tweens = TweensOf(*this))
        fade_ = tweens->Fade(GetNode(), 1, kFade).SetUpdate(true);
}

void WaitTip::OnDisable() {
    fade_.Kill();
    GetNode().SetAlpha(0);
}

// --- Black ---

void Black::Awake() {
    Singleton::Awake();
    hideOnEnable_ = true;
    GetNode().SetActive(false);
}

void Black::OnEnable() {
    if (std::exchange(hideOnEnable_, false)) GetNode().SetActive(false);
}

void Black::FadeIn(float duration, std::function<void()> onFadeIn) {
    if (Black* black = Ins()) {
        black->Play(duration, std::move(onFadeIn));
    } else if (onFadeIn) {
        onFadeIn();
    }
}

void Black::Play(float duration, std::function<void()> onFadeIn) {
    fade_.Kill();
    eng::Node& node = GetNode();
    hideOnEnable_ = false;
    node.SetActive(true);
    node.SetAlpha(1);
    eng::TweenManager* tweens = TweensOf(*this);
    // Hides the layer before calling back, so a callback that starts another fade does not have
    // its layer switched off afterwards. The node is held by reference and tested, and the
    // callback runs even if the node is gone.
    auto finish = [self = eng::NodeRef(node), onFadeIn = std::move(onFadeIn)] {
        if (self) self->SetActive(false);
        if (onFadeIn) onFadeIn();
    };
    // Without a tween manager nothing would ever complete the fade, so the end state and the
    // callback come at once.
    if (!tweens) {
        node.SetAlpha(0);
        finish();
        return;
    }
    fade_ = tweens->Fade(node, 0, duration).OnComplete(std::move(finish));
}

// --- UIFadeIn, TweenAnimation, TweenOnUIShow ---

void UIFadeIn::OnUIShow(const KaloUI::UIArgs&) {
    if (!onlyOnResume) Black::FadeIn(kDuration);
}

void UIFadeIn::OnUIResume(bool fromCover) {
    if (fromCover) Black::FadeIn(kDuration);
}

void TweenAnimation::Make() {
    eng::TweenManager* tweens = TweensOf(*this);
    if (!tweens) return;
    eng::Node& node = GetNode();
    switch (kind) {
        case Kind::Move:
            tween_ = tweens->Move(node, to, duration);
            break;
        case Kind::Scale:
            tween_ = tweens->Scale(node, to, duration);
            break;
        case Kind::Fade:
            tween_ = tweens->Fade(node, to.x, duration);
            break;
        case Kind::RotateZ:
            tween_ = tweens->RotateZ(node, to.x, duration);
            break;
    }
    // With auto-kill off the tween stays active after it completes, which is what lets Replay
    // restart it instead of making another; OnDestroy has to kill it for the same reason.
    tween_.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(realTime).SetAutoKill(false);
}

void TweenAnimation::Start() {
    // A Replay may have come before Start, for instance from TweenOnUIShow; its tween is kept and
    // no second one is made.
    if (autoPlay && !tween_.IsActive()) Make();
}

void TweenAnimation::Replay() {
    if (tween_.IsActive())
        tween_.Restart();
    else
        Make();
}

void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

void TweenOnUIShow::OnUIShow(const KaloUI::UIArgs&) {
    eng::Node& node = GetNode();
    for (size_t i = 0; i < node.BehaviourCount(); ++i)
        if (auto* animation = dynamic_cast<TweenAnimation*>(node.BehaviourAt(i)))
            if (!animation->IsDestroying()) animation->Replay();
}

// --- sounds ---

void AutoAudioBtn::Awake() {
    auto click = eng::Weak(this, &AutoAudioBtn::OnClick);
    // A node whose click listener was accepted needs nothing more; the toggle is tried only when
    // it was not, so one click does not sound twice.
    if (KaloUI::AddClickListener(GetNode(), click)) return;
    // On a switch a click is what flips it (setting it from code flips it silently).
    if (auto* toggle = GetNode().GetBehaviour<eng::UIToggle>())
        toggle->onValueChanged.Add([click](bool) { click(); });
}

void AutoAudioBtn::OnClick() {
    KaloUI::PlayEffect(GetWorld(), AudioClipPath);
}

void PlaySfxOnEnable::OnEnable() {
    if (!clip.empty()) KaloUI::PlayEffect(GetWorld(), clip);
}

}  // namespace GameClient
