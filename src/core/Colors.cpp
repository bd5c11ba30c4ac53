/*
 * Compares colours at three levels of strictness, each a plain function without state.
 */
#include "core/Colors.h"

#include <limits>

namespace decant::core {

std::int32_t Thousandths(float channel) {
    // The range test below is written as a negation so that NaN, which fails each comparison, is
    // caught too.
    const float scaled = channel * 1000.0f;
    // An out-of-range conversion is undefined behaviour: map it to the smallest integer instead.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

bool SameExact(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameThousandths(const Color& a, const Color& b) {
    return Thousandths(a.r) == Thousandths(b.r) && Thousandths(a.g) == Thousandths(b.g) &&
           Thousandths(a.b) == Thousandths(b.b);
}

bool SameNear(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The limit applies to the squared distance, so a difference of about 0.00001 in one channel
    // is already too much.
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

}  // namespace decant::core
