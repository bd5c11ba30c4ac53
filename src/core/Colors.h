#pragma once

// The three colour equality tests of the bottle rules. Each has its own callers and they must not be mixed:
// the top run and the pour check use the exact test, the mix, the surface-colour lookup and the stalemate
// check's colour codes the thousandths test, the completion test the near test.

#include <cstdint>

#include "platform/engine/Color.h"

namespace decant::core {

using Color = engine::Color;

// All four components equal as floats.
bool SameExact(const Color& a, const Color& b);

// A channel times 1000, truncated toward zero to a 32-bit integer. A product that does not fit (infinity,
// NaN, huge values) maps to the smallest 32-bit integer, so it never matches an ordinary channel.
std::int32_t Thousandths(float channel);

// r, g and b each in thousandths (as above) are equal; alpha is ignored.
bool SameThousandths(const Color& a, const Color& b);

// The sum of the squared differences of r, g, b and a is below 9.99999944e-11.
bool SameNear(const Color& a, const Color& b);

}  // namespace decant::core
