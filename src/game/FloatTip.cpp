/*
 * Counts a streak of cleared rows and keeps the shared score multiplier in step with it. Each
 * Show() restarts one tween sequence, whose closing callback ends the streak, so the sequence is
 * the streak's timer as well as its animation. BreakHit() kills that timer and clears the count at
 * once.
 */
#include "game/FloatTip.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

int FloatTip::MultiplierFor(int hits) {
    if (hits > 100) return 4;
    if (hits > 60) return 3;
    if (hits > 30) return 2;
    return 1;
}

void FloatTip::Awake() {
    instance = this;
    ReloadExtraWindow();
    GetNode().SetActive(false);
}

void FloatTip::OnDestroy() {
    seq.Kill();
    // A newer counter may have taken over instance; its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

void FloatTip::ReloadExtraWindow() {
    // Each part is clamped alone, so -1 and 2 give 2, not 1.
    extraWindow_ = std::max(0.0f, CommonDefine::HitExtraTime()) + std::max(0.0f, CommonDefine::HitTimeAdd());
}

void FloatTip::UpdateMultiplier() {
    CommonDefine::ScoreTimes = MultiplierFor(hitIndex);
}

void FloatTip::ResetWidget() {
    // Killed first, or the previous row's timer could still run EndStreak() and zero the growing
    // streak.
    seq.Kill();
    if (eng::Node* bar = image.Get()) {
        eng::Vec3 scale = bar->LocalScale();
        bar->SetLocalScale({scale.x, 0, scale.z});
    }
    GetNode().SetLocalScale({1, 1, 1});
}

void FloatTip::Show(eng::Vec3 at) {
    duraTime = 0.4f + extraWindow_;
    GetNode().SetWorldPosition(at);
    ResetWidget();
    GetNode().SetActive(true);
    hitIndex += 1;
    UpdateMultiplier();
    char digits[16];
    std::snprintf(digits, sizeof digits, "+%d", hitIndex);
    text.assign(digits);
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    if (!tweens) return;
    seq = tweens->NewSequence();
    seq.Append(tweens->Scale(GetNode(), 0.6f, 0.3f));
    if (eng::Node* bar = image.Get()) {
        eng::Vec3 full = bar->LocalScale();
        full.y = 1;
        seq.Append(tweens->Scale(*bar, full, duraTime));
    } else {
        // Without a bar the wait keeps the same length: 0.5 extra seconds give 0.9 here, 1.2 with
        // the opening scale.
        seq.AppendInterval(duraTime);
    }
    seq.AppendCallback([this] { EndStreak(); });
}

void FloatTip::EndStreak() {
    GetNode().SetActive(false);
    hitIndex = 0;
    UpdateMultiplier();
}

void FloatTip::BreakHit() {
    seq.Kill();
    hitIndex = 0;
    if (eng::Node* bar = image.Get()) {
        eng::Vec3 scale = bar->LocalScale();
        bar->SetLocalScale({scale.x, 0, scale.z});
    }
    GetNode().SetLocalScale({1, 1, 1});
    duraTime = 0.4f + extraWindow_;
    UpdateMultiplier();
    GetNode().SetActive(false);
}

}  // namespace GameClient
