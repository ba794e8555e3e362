#include "numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace quorvel {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Digits with at most one point, and at least one digit.
bool isUnsignedDecimal(std::string_view text) {
    const auto digits = std::count_if(text.begin(), text.end(), isDigit);
    const auto points = std::count(text.begin(), text.end(), '.');
    return digits > 0 && points <= 1 && digits + points == std::ssize(text);
}

bool hasNonZeroIntegerDigit(std::string_view number) {
    const std::string_view integerPart = number.substr(0, number.find('.'));
    return integerPart.find_first_not_of('0') != std::string_view::npos;
}

// Digits with at most one point; too long a number for a double is `beyond`, or 0 when it is
// too small to tell from zero. Nothing when the text is not wholly the number.
std::optional<double> readUnsignedDecimal(std::string_view number, double beyond) {
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        return hasNonZeroIntegerDigit(number) ? beyond : 0.0;
    }
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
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

// The blanks of withoutBlanksAround in UTF-8: the ASCII ones, then U+00A0, U+2007, U+2009 and
// U+202F.
constexpr std::string_view blanks[] = {" ",        "\t",           "\n",           "\r",
                                       "\xc2\xa0", "\xe2\x80\x87", "\xe2\x80\x89", "\xe2\x80\xaf"};

std::size_t blankAtStart(std::string_view text) {
    for (const std::string_view blank : blanks) {
        if (text.starts_with(blank)) {
            return blank.size();
        }
    }
    return 0;
}

std::size_t blankAtEnd(std::string_view text) {
    for (const std::string_view blank : blanks) {
        if (text.ends_with(blank)) {
            return blank.size();
        }
    }
    return 0;
}

// The figure with a point for its one comma, where that reads as a number: "0,85" is "0.85".
std::optional<std::string> withPointForComma(std::string_view figure) {
    if (std::count(figure.begin(), figure.end(), ',') != 1 || figure.find('.') != figure.npos) {
        return std::nullopt;
    }
    std::string pointed(figure);
    pointed[pointed.find(',')] = '.';
    return readNumber(pointed) ? std::optional(pointed) : std::nullopt;
}

// A whole number with commas between its groups of three digits, without them: "1,000" is
// "1000". "60,5" is no such number: its comma is a decimal one.
std::optional<std::string> withoutCommas(std::string_view figure) {
    std::vector<std::string_view> groups;
    for (std::size_t start = 0;;) {
        const std::size_t comma = figure.find(',', start);
        groups.push_back(figure.substr(start, comma - start));
        if (comma == figure.npos) {
            break;
        }
        start = comma + 1;
    }
    const auto digitsOnly = [](std::string_view group) {
        return !group.empty() && std::all_of(group.begin(), group.end(), isDigit);
    };
    if (groups.size() < 2 || groups.front().size() > 3 ||
        !std::all_of(groups.begin(), groups.end(), digitsOnly) ||
        !std::all_of(groups.begin() + 1, groups.end(),
                     [](std::string_view group) { return group.size() == 3; })) {
        return std::nullopt;
    }
    std::string digits;
    for (const std::string_view group : groups) {
        digits += group;
    }
    return digits;
}

// The characters of a UTF-8 text as an entry counts them, in UTF-16 units: one for each lead
// byte, two for the lead byte of a character beyond U+FFFF.
std::size_t entryCharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0U) != 0x80U) {
            count += byte >= 0xF0U ? 2 : 1;
        }
    }
    return count;
}

// C0 controls and DEL, C1 controls (U+0080 to U+009F) and the line and paragraph separators
// (U+2028, U+2029): whatever would break a line or a tab-separated row.
bool holdsControlCharacter(std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        const auto next = [&](std::size_t ahead) {
            return index + ahead < text.size() ? static_cast<unsigned char>(text[index + ahead])
                                               : 0U;
        };
        if (byte < 0x20U || byte == 0x7FU) {
            return true;
        }
        if (byte == 0xC2U && next(1) >= 0x80U && next(1) <= 0x9FU) {
            return true;
        }
        if (byte == 0xE2U && next(1) == 0x80U && (next(2) == 0xA8U || next(2) == 0xA9U)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string_view withoutBlanksAround(std::string_view text) {
    while (const std::size_t blank = blankAtStart(text)) {
        text.remove_prefix(blank);
    }
    while (const std::size_t blank = blankAtEnd(text)) {
        text.remove_suffix(blank);
    }
    return text;
}

std::optional<double> readNumber(std::string_view text) {
    text = withoutBlanksAround(text);
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    if (!isUnsignedDecimal(text)) {
        return std::nullopt;
    }
    const std::optional<double> magnitude =
        readUnsignedDecimal(text, std::numeric_limits<double>::infinity());
    if (!magnitude) {
        return std::nullopt;
    }
    return negative ? -*magnitude : *magnitude;
}

double parseCoefficient(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::string_view number = leadingUnsignedNumber(text);
    // The largest double for a number too long for one: the calculator reads only finite values.
    const double magnitude =
        isUnsignedDecimal(number)
            ? readUnsignedDecimal(number, std::numeric_limits<double>::max()).value_or(0.0)
            : 0.0;
    return negative ? -magnitude : magnitude;
}

bool acceptsKeyCode(Characters characters, char32_t code) {
    constexpr char32_t backspace = 8;
    constexpr char32_t tab = 9;
    if ((code >= U'0' && code <= U'9') || code == backspace || code == tab) {
        return true;
    }
    if (code == U'.') {
        return characters != Characters::Digits;
    }
    return code == U'-' && characters == Characters::SignedDecimal;
}

std::string missingMessage(std::string_view noun) {
    return "Please enter the " + std::string(noun);
}

std::string notANumberMessage(std::string_view noun) {
    return "The " + std::string(noun) + " must be a number";
}

std::string notANumberMessage(std::string_view noun, std::string_view typed,
                              Characters characters) {
    const std::string_view figure = withoutBlanksAround(typed);
    if (characters == Characters::Digits) {
        if (const auto example = withoutCommas(figure)) {
            return notANumberMessage(noun) + ": type it without commas, as " + *example;
        }
    } else if (const auto example = withPointForComma(figure)) {
        return notANumberMessage(noun) + ": type it with a point, as " + *example;
    }
    return notANumberMessage(noun);
}

std::string notPositiveMessage(std::string_view noun) {
    return "The " + std::string(noun) + " must be greater than 0";
}

std::string tooLargeMessage(std::string_view noun) {
    return "The " + std::string(noun) + " is too large to compute with";
}

std::string tooSmallMessage(std::string_view noun) {
    return "The " + std::string(noun) + " is too small to compute with";
}

std::string rangeMessage(std::string_view noun, std::string_view low, std::string_view high) {
    std::string message(noun);
    if (!message.empty()) {
        message.front() =
            static_cast<char>(std::toupper(static_cast<unsigned char>(message.front())));
    }
    return message + " must range from " + std::string(low) + " to " + std::string(high);
}

bool within(double value, double low, double high) {
    return value >= low && value <= high;
}

bool isWholeNumberOfAtLeast(double value, double least) {
    return std::isfinite(value) && value >= least && std::floor(value) == value;
}

bool looksLikeSlip(double score, double mean, double sd) {
    const double distance = std::abs(score - mean);
    if (std::isfinite(distance)) {
        return distance > slipDistanceInSds * sd;
    }
    // A score and a mean near the ends of the double range: halved, their distance is finite.
    return std::abs(score / 2 - mean / 2) > (slipDistanceInSds / 2) * sd;
}

std::optional<std::string> nameFault(std::string_view name) {
    if (entryCharacterCount(name) > testNameLength) {
        return "must be at most " + std::to_string(testNameLength) + " characters";
    }
    if (holdsControlCharacter(name)) {
        return "must be on one line, without tabs";
    }
    return std::nullopt;
}

std::string slipMessage(std::string_view noun) {
    return "The " + std::string(noun) + " lies more than " +
           std::to_string(static_cast<int>(slipDistanceInSds)) +
           " SDs from its mean: please check it";
}

} // namespace quorvel
