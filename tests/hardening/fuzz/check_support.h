#pragma once

// What the fuzz checks of every computation share: their own reading of the entries and of the
// figures shown, written here rather than taken from the computation, so that they judge it
// independently.

#include "distributions.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace fuzzcheck {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text without the blanks a paste brings around a number: spaces, tabs, line breaks, and
// the no-break, figure, thin and narrow no-break spaces, written in UTF-8.
inline std::string_view unpadded(std::string_view text) {
    constexpr std::string_view blanks[] = {" ",      "\t",     "\n",     "\r",
                                           "\u00a0", "\u2007", "\u2009", "\u202f"};
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const std::string_view blank : blanks) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                dropped = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                dropped = true;
            }
        }
    }
    return text;
}

// Once the blanks around it are dropped, wholly an optional minus, then digits and at most one
// point, with at least one digit.
inline bool looksLikeNumber(std::string_view text) {
    text = unpadded(text);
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

// A number as the C library reads it, once the blanks around it are dropped.
inline double readBack(std::string_view text) {
    return std::strtod(std::string(unpadded(text)).c_str(), nullptr);
}

// Each text read back as a number where it looks like one, 0 where it does not.
template <std::size_t count>
std::array<double, count> numbersOf(const std::array<std::string_view, count>& texts) {
    std::array<double, count> numbers{};
    for (std::size_t index = 0; index < count; ++index) {
        numbers[index] = looksLikeNumber(texts[index]) ? readBack(texts[index]) : 0.0;
    }
    return numbers;
}

// What a refusal of a text that is no number adds to "The ... must be a number", for an entry of
// whole numbers (a count) or of decimals: how to type a number written with commas.
inline std::string commaHint(std::string_view typed, bool wholeNumbers) {
    const std::string_view figure = unpadded(typed);
    std::string digits;
    std::size_t commas = 0;
    std::size_t sinceComma = 0;
    bool groupsOfThree = !figure.empty() && isDigit(figure.front());
    for (char c : figure) {
        if (c == ',') {
            groupsOfThree = groupsOfThree && (commas == 0 ? sinceComma <= 3 : sinceComma == 3);
            ++commas;
            sinceComma = 0;
        } else {
            groupsOfThree = groupsOfThree && isDigit(c);
            digits += c;
            ++sinceComma;
        }
    }
    if (wholeNumbers) {
        return commas > 0 && groupsOfThree && sinceComma == 3
                   ? ": type it without commas, as " + digits
                   : "";
    }
    std::string pointed(figure);
    const std::size_t comma = pointed.find(',');
    if (commas != 1 || pointed.find('.') != std::string::npos) {
        return "";
    }
    pointed[comma] = '.';
    return looksLikeNumber(pointed) ? ": type it with a point, as " + pointed : "";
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
