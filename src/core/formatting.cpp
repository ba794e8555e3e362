#include "formatting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quorvel {

namespace {

// Enough room for any finite double in fixed notation with the decimals asked for.
constexpr int maxDecimals = 400;
using NumberBuffer =
    std::array<char, std::numeric_limits<double>::max_exponent10 + maxDecimals + 8>;

// The decimal exponent of a positive double as it is shortest written: -3 for .001, -1 for .5.
int decimalExponent(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    int exponent = 0;
    const std::string_view digits = text.substr(text.find('e') + 1);
    const bool negative = digits.starts_with('-');
    const std::string_view magnitude = digits.substr(digits.find_first_of("0123456789"));
    std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), exponent);
    return negative ? -exponent : exponent;
}

// 10 to the power -n as the nearest double, as the literal would be read: std::pow may miss it by
// an ulp on some platforms, which would move a bound across an alpha equal to it.
double tenToTheMinus(int n) {
    const std::string text = "1e-" + std::to_string(n);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Whether the value lies exactly halfway between two values with `decimals` decimals: then, and
// only then, its lowest bit stands at 2^-(decimals + 1), since 10^decimals·value + 1/2 is whole.
bool isExactHalf(double value, int decimals) {
    if (value == 0.0 || !std::isfinite(value)) {
        return false;
    }
    constexpr int mantissaBits = std::numeric_limits<double>::digits;
    int exponent = 0;
    const double fraction = std::frexp(std::abs(value), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissaBits));
    const int lowestBit = exponent - mantissaBits + std::countr_zero(mantissa);
    return lowestBit == -(decimals + 1);
}

} // namespace

std::string withoutLeadingZero(std::string text) {
    const std::size_t integerStart = text.starts_with('-') ? 1 : 0;
    if (text.compare(integerStart, 2, "0.") == 0) {
        text.erase(integerStart, 1);
    }
    return text;
}

std::string entryText(double value) {
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (text == "-0") {
        return "0";
    }
    return withoutLeadingZero(std::move(text));
}

std::string formatFixed(double value, int decimals, Halves halves) {
    decimals = std::min(decimals, maxDecimals);
    if (halves == Halves::AwayFromZero && isExactHalf(value, decimals)) {
        // The next double away from zero is nearer to the value away from zero than to the other,
        // by far less than anything shown: the rounding below then goes its way.
        value =
            std::nextafter(value, std::copysign(std::numeric_limits<double>::infinity(), value));
    }
    NumberBuffer buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1); // a negative value that rounds to zero
    }
    return text;
}

std::string formatCoefficient(double value, Halves halves) {
    return withoutLeadingZero(formatFixed(value, 4, halves));
}

int decimalsForUnits(double smallerSd) {
    constexpr int usual = 2;
    if (!(smallerSd > 0.0) || smallerSd >= 1.0 || !std::isfinite(smallerSd)) {
        return usual;
    }
    return usual - decimalExponent(smallerSd);
}

std::string formatP(double p, double alpha) {
    constexpr int apaDecimals = 3;
    // Far more than any p apart from alpha needs: a double near .05 differs from it in the
    // eighteenth decimal at the latest.
    constexpr int mostDecimals = 20;
    int decimals = apaDecimals;
    // A p that rounds to 0 is shown as below a bound, which must not lie above alpha: against
    // an alpha of .0005, "p < .001" would leave the verdict unexplained.
    const auto boundAboveAlpha = [p, alpha](int shown) {
        const std::string text = formatFixed(p, shown);
        return text.find_first_not_of("0.") == std::string::npos && tenToTheMinus(shown) > alpha;
    };
    while (
        p != alpha && decimals < mostDecimals &&
        (formatFixed(p, decimals) == formatFixed(alpha, decimals) || boundAboveAlpha(decimals))) {
        ++decimals;
    }
    const std::string shown = formatFixed(p, decimals);
    if (shown.find_first_not_of("0.") == std::string::npos) {
        // Rounds to zero: "p < .001", or below the smallest step that tells it from alpha.
        return "p < ." + std::string(static_cast<std::size_t>(decimals - 1), '0') + "1";
    }
    return "p = " + withoutLeadingZero(shown);
}

std::string formatPCell(double p, double alpha) {
    const std::string text = formatP(p, alpha);
    return text.starts_with("p = ") ? text.substr(4) : text.substr(2);
}

std::string formatPercentage(double share) {
    const std::string text = formatFixed(share * 100.0, 1);
    return text == "0.0" ? "< 0.1 %" : text + " %";
}

std::string formatLevel(Level level) {
    return std::to_string(percentOf(level)) + " %";
}

std::string formatAlpha(double alpha, int decimals) {
    constexpr int significantDigits = 3;
    constexpr int fewestDecimals = 2;
    // Where the first digit that is not 0 stands after the point.
    const std::string wide = formatFixed(alpha, 40);
    const std::size_t point = wide.find('.');
    const std::size_t firstDigit = wide.find_first_not_of("0.", point);
    const int leading = firstDigit == std::string::npos ? 0 : static_cast<int>(firstDigit - point);
    const int shown = std::max({decimals, leading + significantDigits - 1, fewestDecimals});
    std::string text = formatFixed(alpha, shown);
    const std::size_t lastKept = std::max(
        text.find_last_not_of('0'), text.find('.') + static_cast<std::size_t>(fewestDecimals));
    text.erase(lastKept + 1);
    return withoutLeadingZero(text);
}

std::string formatAlpha(Level level) {
    return formatAlpha(alphaOf(level), 2);
}

std::string formatVerdict(bool significant, std::string_view alpha) {
    return (significant ? "significant at the " : "not significant at the ") + std::string(alpha) +
           " level";
}

std::string formatSignificance(double p, bool significant, Level level) {
    return formatP(p, alphaOf(level)) + ", " + formatVerdict(significant, formatAlpha(level));
}

} // namespace quorvel
