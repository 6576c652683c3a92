#pragma once
// The standard easing curves (the tween system's default is OutQuad).
namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Maps t in [0, 1] to the eased progress; every curve gives 0 at 0 and 1 at 1
// (Back and Elastic overshoot in between).
float Evaluate(Ease ease, float t);

// Parses "OutQuad", "InOutSine", ... Returns false for an unknown name.
bool ParseEase(const char* name, Ease& out);

} // namespace eng
