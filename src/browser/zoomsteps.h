#pragma once

#include <algorithm>
#include <array>

// The engine's usual zoom steps, as browsers offer them, from 25 % to 500 %.
namespace zoomSteps {
inline constexpr std::array<double, 17> factors{0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 0.8, 0.9, 1.0, 1.1,
                                                1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};

// The next step above (up) or below a factor, staying at the ends.
inline double next(double factor, bool up)
{
    constexpr double slack = 0.001;
    if (up) {
        const auto it = std::find_if(factors.begin(), factors.end(), [&](double f) { return f > factor + slack; });
        return it == factors.end() ? factors.back() : *it;
    }
    const auto it = std::find_if(factors.rbegin(), factors.rend(), [&](double f) { return f < factor - slack; });
    return it == factors.rend() ? factors.front() : *it;
}

inline double clamped(double factor)
{
    return std::clamp(factor, factors.front(), factors.back());
}
}
