// Easing curves for tweens: each maps linear progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1.
// The "Back" curves overshoot (leave [0, 1] on the way). Out-quad is the default of every tween but shakes
// and sequences, which run linearly.
#pragma once

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

float Evaluate(Ease ease, float t);

}  // namespace eng
