#pragma once
// Sums of stored and earned amounts (money, level numbers) that stop at the limits of an int
// instead of wrapping round: a purse or a level number read from a stored file may already be
// at the limit.
#include <cmath>
#include <limits>

namespace Corvane::Core {

// a + b with b rounded toward zero, kept within the range of an int; a NaN adds nothing.
inline int SaturatingAdd(int a, double b) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    const double sum = static_cast<double>(a) + (std::isnan(b) ? 0.0 : std::trunc(b));
    if (sum >= kMax) return std::numeric_limits<int>::max();
    if (sum <= kMin) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace Corvane::Core
