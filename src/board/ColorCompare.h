#pragma once

#include "platform/engine/Color.h"

// The three colour equality tests of the bottle rules. Each has its own callers and they must not be mixed:
// the top run and the pour check use the exact test, the mix and the surface-colour lookup the thousandths
// test, the completion test the near test.
namespace decant::board {

using engine::Color;

// All four components equal as floats.
bool SameExact(const Color& a, const Color& b);

// r, g and b each times 1000, truncated toward zero to a 32-bit integer, are equal; alpha is ignored. A
// product that does not fit (infinity, NaN, huge values) counts as the smallest 32-bit integer.
bool SameThousandths(const Color& a, const Color& b);

// The sum of the squared differences of r, g, b and a is below 9.99999944e-11.
bool SameNear(const Color& a, const Color& b);

}  // namespace decant::board
