#pragma once

// What the fuzz checks of every computation share: their own reading of the entries and of the
// figures shown, written here rather than taken from the computation, so that they judge it
// independently.

#include "distributions.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace fuzzcheck {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Wholly an optional minus, then digits and at most one point, with at least one digit.
inline bool looksLikeNumber(std::string_view text) {
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    bool digit = false;
    int points = 0;
    for (char c : text) {
        if (isDigit(c)) {
            digit = true;
        } else if (c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    return digit && points <= 1;
}

// A number as the C library reads it.
inline double readBack(std::string_view text) {
    return std::strtod(std::string(text).c_str(), nullptr);
}

// The distance from |value| to the next double above it.
inline double spacingAt(double value) {
    const double magnitude = std::abs(value);
    return std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
}

// What each level leaves out.
inline double expectedAlpha(quorvel::Level level) {
    switch (level) {
    case quorvel::Level::Ninety:
        return 0.10;
    case quorvel::Level::NinetyFive:
        return 0.05;
    case quorvel::Level::NinetyNine:
        break;
    }
    return 0.01;
}

inline int expectedPercent(quorvel::Level level) {
    return static_cast<int>(std::lround(100 * (1 - expectedAlpha(level))));
}

} // namespace fuzzcheck
