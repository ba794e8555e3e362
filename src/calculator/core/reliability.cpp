#include "reliability.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvel {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The digits and at most one point that start `text`.
std::string_view leadingUnsignedNumber(std::string_view text) {
    std::size_t length = 0;
    bool seenPoint = false;
    for (char c : text) {
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (!isDigit(c)) {
            break;
        }
        ++length;
    }
    return text.substr(0, length);
}

bool hasNonZeroIntegerDigit(std::string_view number) {
    for (char c : number) {
        if (c == '.') {
            return false;
        }
        if (c != '0') {
            return true;
        }
    }
    return false;
}

double parseUnsigned(std::string_view number) {
    if (number.find_first_of("0123456789") == std::string_view::npos) {
        return 0.0;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too long to be a double: far too large, or too small to tell from zero.
        return hasNonZeroIntegerDigit(number) ? std::numeric_limits<double>::max() : 0.0;
    }
    return value;
}

bool isEmpty(std::string_view text) {
    return text.empty();
}

} // namespace

double parseCoefficient(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const double magnitude = parseUnsigned(leadingUnsignedNumber(text));
    return negative ? -magnitude : magnitude;
}

double differenceReliability(double rxx, double ryy, double rxy) {
    const double sum = rxx + ryy;
    const double weighted = sum * 0.5;
    const double numerator = weighted - rxy;
    const double denominator = 1.0 - rxy;
    return numerator / denominator;
}

Outcome computeDifferenceReliability(const Entries& entries) {
    if (isEmpty(entries.rxx)) {
        return Refusal{Field::Rxx, messages::rxxMissing};
    }
    if (isEmpty(entries.ryy)) {
        return Refusal{Field::Ryy, messages::ryyMissing};
    }
    if (isEmpty(entries.rxy)) {
        return Refusal{Field::Rxy, messages::rxyMissing};
    }
    const double rxx = parseCoefficient(entries.rxx);
    const double ryy = parseCoefficient(entries.ryy);
    const double rxy = parseCoefficient(entries.rxy);
    if (rxx < 0.0 || rxx > 1.0) {
        return Refusal{Field::Rxx, messages::rxxRange};
    }
    if (ryy < 0.0 || ryy > 1.0) {
        return Refusal{Field::Ryy, messages::ryyRange};
    }
    if (rxy < -1.0 || rxy > 1.0) {
        return Refusal{Field::Rxy, messages::rxyRange};
    }
    if (rxy == 1.0) {
        return Refusal{Field::Rxy, messages::rxyUndefined};
    }
    return differenceReliability(rxx, ryy, rxy);
}

std::string formatCoefficient(double value) {
    // Large enough for any finite double written with four decimals.
    std::array<char, std::numeric_limits<double>::max_exponent10 + 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 4);
    std::string text(buffer.data(), result.ptr);
    if (text == "-0.0000") {
        text = "0.0000";
    }
    const std::size_t integerStart = text.front() == '-' ? 1 : 0;
    if (text.compare(integerStart, 2, "0.") == 0) {
        text.erase(integerStart, 1);
    }
    return text;
}

bool isAcceptedKeyCode(Field field, char32_t code) {
    constexpr char32_t backspace = 8;
    constexpr char32_t tab = 9;
    const bool digit = code > 47 && code < 58;
    if (digit || code == backspace || code == tab || code == U'.') {
        return true;
    }
    return field == Field::Rxy && code == U'-';
}

} // namespace quorvel
