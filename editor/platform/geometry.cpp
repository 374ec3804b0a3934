/*
 * Provides rounding multiply-divide for the coordinate mapping and ordering of rectangle edges.
 */
#include "geometry.h"

#include <cstdlib>
#include <utility>

int MulDiv(int number, int numerator, int denominator) {
    // A zero denominator gives -1 instead of dividing.
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    // Rounded half away from zero.
    long long quotient =
        (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    if ((product < 0) != (denominator < 0))
        quotient = -quotient;
    return static_cast<int>(quotient);
}

void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}
