// The standard ease-out curves of the action kinds: t runs from 0 to 1, and so does the answer (back-out and
// elastic-out overshoot on the way).
#pragma once

#include <cmath>

namespace reef {

inline float EaseBackOut(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

inline float EaseElasticOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c4 = 2 * 3.14159265358979f / 3;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
}

inline float EaseExponentialOut(float t) {
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

/// The easing of an action kind (AC_*): kinds 0 and 3 back-out, 1 and 4 elastic-out, 2 and 5
/// exponential-out; an unknown kind moves linearly.
inline float EaseForKind(int kind, float t) {
    switch (kind) {
    case 0:
    case 3: return EaseBackOut(t);
    case 1:
    case 4: return EaseElasticOut(t);
    case 2:
    case 5: return EaseExponentialOut(t);
    default: return t;
    }
}

inline bool IsMoveKind(int kind) {
    return kind < 3;
}

} // namespace reef
