#include "question_order.h"

#include <algorithm>
#include <cmath>

std::array<int16_t, 10> draw_question_order(const std::function<float()>& next_uniform)
{
    std::array<int16_t, 10> jun{};
    for (int i = 0; i < 10; ++i) jun[i] = static_cast<int16_t>(i);
    // (n - 1) * r in double is exact for a float r; the clamp guards a
    // generator that rounds up to 1
    for (int n = 9; n >= 2; --n) {
        const double r = next_uniform();
        const int a = std::clamp(static_cast<int>(std::floor((n - 1) * r)) + 1, 1, n - 1);
        std::swap(jun[n], jun[a]);
    }
    const double r = next_uniform();
    const int a = std::clamp(static_cast<int>(std::floor(10 * r)), 0, 9);
    jun[0] = jun[a];
    jun[a] = 0;
    return jun;
}
