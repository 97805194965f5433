#pragma once
// Proportional layout: design values times the form's factor, to the nearest
// pixel with an exact half going to the even neighbour.
#include <cmath>
#include <cstdint>

inline int16_t scaled(float design, float bairitu)
{
    const float product = design * bairitu;  // single precision, as the layouts were drawn
    return static_cast<int16_t>(std::nearbyint(product));
}

inline int16_t round_half_even(double value)
{
    return static_cast<int16_t>(std::nearbyint(value));
}
