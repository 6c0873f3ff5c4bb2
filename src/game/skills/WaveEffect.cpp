/*
 * Keeps a clock that runs only while the effect is on, and scales the push to the output width.
 */
#include "game/skills/WaveEffect.h"

namespace GameClient {

void WaveEffect::Enable() {
    // Enabling again while on keeps the clock, so the motion does not jump.
    if (!enabled_) time_ = 0;
    enabled_ = true;
}

void WaveEffect::Set(const WaveParams& params) {
    _aim = params.aim;
    _frequency = params.frequency;
    _speed = params.speed;
}

void WaveEffect::Update(float dt) {
    if (enabled_ && dt > 0) time_ += dt;
}

float WaveEffect::AmplitudeFor(int outputWidth) const {
    if (!enabled_ || outputWidth <= 0) return 0;
    return _aim * static_cast<float>(outputWidth) / kReferenceWidth;
}

}  // namespace GameClient
