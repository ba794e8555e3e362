#pragma once

// The computation behind the calculator, free of any GUI toolkit: reading the
// three entries, refusing bad ones, the formula and the displayed text.

#include <string>
#include <string_view>
#include <variant>

namespace quorvel {

enum class Field { Rxx, Ryy, Rxy };

// Why a computation was not made, and which entry the user must correct.
struct Refusal {
    Field field;
    std::string_view message;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

namespace messages {
inline constexpr std::string_view rxxMissing = "Please enter the Reliability of the first test";
inline constexpr std::string_view ryyMissing = "Please enter the Reliability of the second test";
inline constexpr std::string_view rxyMissing = "Please enter the correlation between the two tests";
inline constexpr std::string_view rxxRange =
    "Reliability of first test must range from 0.00 to 1.00";
inline constexpr std::string_view ryyRange =
    "Reliability of second test must range from 0.00 to 1.00";
inline constexpr std::string_view rxyRange =
    "Correlation between tests must range from -1.00 to 1.00";
inline constexpr std::string_view rxyUndefined =
    "The reliability of the difference score is undefined when the correlation between tests "
    "is 1.00";
} // namespace messages

struct Entries {
    std::string_view rxx;
    std::string_view ryy;
    std::string_view rxy;
};

// Either the reliability of the difference score, always finite, or the first refusal.
using Outcome = std::variant<double, Refusal>;

// Reads the leading decimal number of a text: optional blanks, an optional sign, digits with
// at most one decimal point. Whatever follows is ignored; a text without digits reads as 0.
// The result is always finite.
double parseCoefficient(std::string_view text);

// Rd = (0.5 * (Rxx + Ryy) - Rxy) / (1 - Rxy), with the signed correlation, as exactly these
// double operations in this order.
double differenceReliability(double rxx, double ryy, double rxy);

// Validates the entries in the order the user is told about them, then computes.
Outcome computeDifferenceReliability(const Entries& entries);

// Four decimals, a full stop as separator, no zero before the point (".6250", "-1.5000",
// "1.0000"), and never a negative zero.
std::string formatCoefficient(double value);

// The keys an entry field lets through, judged by the character code a key types:
// digits, Backspace, Tab and the decimal point, and in the correlation field the minus sign.
bool isAcceptedKeyCode(Field field, char32_t code);

} // namespace quorvel
