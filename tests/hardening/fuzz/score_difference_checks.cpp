// Whatever the nine texts and the level, the score difference computation must not crash,
// and its outcome must be the refusal the entries call for, worked out here with a reading of
// the numbers of this file's own, or one naming a mean, SD or score too large for a double;
// otherwise its figures are finite and consistent, and every display text is well formed and
// reads back as its figure. Where the tests' means or SDs differ, the second score is put on the
// first test's scale, worked out here in long double, whose range no conversion leaves, and
// every figure is in the first test's points.

#include "score_difference_checks.h"

#include "check_support.h"
#include "formatting.h"
#include "fuzz_support.h"
#include "reliability.h"
#include "scoredifference.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace {

using fuzzcheck::expectedAlpha;
using fuzzcheck::expectedPercent;
using fuzzcheck::isDigit;
using fuzzcheck::looksLikeNumber;
using fuzzcheck::readBack;
using fuzzcheck::spacingAt;

namespace sd = quorvel::scoredifference;
using quorvel::Level;
using sd::Entry;

using sd::entryCount;
using EntryTexts = std::array<std::string_view, entryCount>;
constexpr std::size_t firstScaleEntry = 3; // the means, SDs and scores follow

// The refusals' words come from the computation, each asked for by the entry this file expects
// to be named, so that a message given for the wrong entry fails.
sd::Refusal refusal(Entry entry, std::string message) {
    return {entry, std::move(message)};
}

std::string nounOf(std::size_t index) {
    return std::string(sd::nounOf(static_cast<Entry>(index)));
}

struct Case {
    EntryTexts texts;
    Level level;
};

[[noreturn]] void violated(const char* what, const Case& input, const std::string& detail = {}) {
    fuzzcheck::reportViolation("score difference", what, input.texts,
                               "level " + std::to_string(expectedPercent(input.level)) + " %",
                               detail);
}

bool hasScores(const Case& input) {
    return !input.texts[7].empty() || !input.texts[8].empty();
}

using Values = std::array<double, entryCount>;

bool sameScale(const Values& values) {
    return values[3] == values[4] && values[5] == values[6];
}

// Steps 1 to 6 of the refusals.
std::optional<sd::Refusal> expectedRefusal(const Case& input, const Values& values) {
    for (std::size_t index = 0; index < entryCount; ++index) {
        const auto entry = static_cast<Entry>(index);
        if (index >= 7 && !hasScores(input)) {
            continue;
        }
        if (input.texts[index].empty()) {
            return refusal(entry, index >= 7 ? std::string(sd::messages::scoresIncomplete)
                                             : quorvel::missingMessage(nounOf(index)));
        }
        if (!looksLikeNumber(input.texts[index])) {
            return refusal(entry, quorvel::notANumberMessage(nounOf(index)) +
                                      fuzzcheck::commaHint(input.texts[index], false));
        }
    }
    const auto outside = [](double value, double lowest) { return value < lowest || value > 1; };
    if (outside(values[0], 0.0)) {
        return refusal(Entry::Rxx, quorvel::rangeMessage(nounOf(0), "0.00", "1.00"));
    }
    if (outside(values[1], 0.0)) {
        return refusal(Entry::Ryy, quorvel::rangeMessage(nounOf(1), "0.00", "1.00"));
    }
    if (outside(values[2], -1.0)) {
        return refusal(Entry::Rxy, quorvel::rangeMessage(nounOf(2), "-1.00", "1.00"));
    }
    if (values[2] == 1.0) {
        return refusal(Entry::Rxy, std::string(quorvel::messages::rxyUndefined));
    }
    if (!(values[5] > 0.0)) {
        return refusal(Entry::SdX, quorvel::notPositiveMessage(nounOf(5)));
    }
    if (!(values[6] > 0.0)) {
        return refusal(Entry::SdY, quorvel::notPositiveMessage(nounOf(6)));
    }
    return std::nullopt;
}

std::optional<Entry> firstInfiniteEntry(const Values& values) {
    for (std::size_t index = firstScaleEntry; index < entryCount; ++index) {
        if (std::isinf(values[index])) {
            return static_cast<Entry>(index);
        }
    }
    return std::nullopt;
}

// Whether a figure in the first test's points can be built from the entry: the first test's
// mean, SD and score, and the second score where it is not converted.
bool buildsFiguresOnTheFirstScale(std::size_t index, const Values& values) {
    return index == 3 || index == 5 || index == 7 || (index == 8 && sameScale(values));
}

// Step 7 and 9: the entry named must be too large itself, or large enough for a figure built
// from it to overflow (every figure lies within a few of the first test's SDs of its mean, as the
// slip guard keeps the scores within 6 SDs of their own means).
void checkTooLarge(const sd::Refusal& refusal, const Case& input, const Values& values) {
    const auto index = static_cast<std::size_t>(refusal.entry);
    if (index < firstScaleEntry || refusal.message != quorvel::tooLargeMessage(nounOf(index))) {
        violated("the refusal is none of the known ones", input, std::string(refusal.message));
    }
    if (const auto infinite = firstInfiniteEntry(values)) {
        if (*infinite != refusal.entry) {
            violated("the refusal names another entry than the first too large", input,
                     std::string(refusal.message));
        }
        return;
    }
    if (!(std::abs(values[index]) >= 1e306)) {
        violated("an entry of moderate size is called too large", input,
                 std::string(refusal.message));
    }
    if (!buildsFiguresOnTheFirstScale(index, values)) {
        violated("a figure is called too large for an entry it is not built from", input,
                 std::string(refusal.message));
    }
}

// Step 8: how many SDs each score lies from its mean, worked out in long double; a score found
// beyond 6 must be refused, one within must not, and one at 6 to a hair either way may go either
// way.
enum class Slip { No, Yes, Borderline };

Slip slipOf(std::size_t score, const Values& values) {
    const std::size_t mean = score - 4;
    const std::size_t sdIndex = score - 2;
    const long double distance =
        std::fabs(static_cast<long double>(values[score]) - values[mean]) / values[sdIndex];
    constexpr long double hair = 1e-9L;
    if (distance > 6 * (1 + hair)) {
        return Slip::Yes;
    }
    return distance < 6 * (1 - hair) ? Slip::No : Slip::Borderline;
}

// The refusal of a slip names the first score found beyond 6 SDs.
bool isExpectedSlip(const sd::Refusal& refusal, const Case& input, const Values& values) {
    if (!hasScores(input)) {
        return false;
    }
    for (const std::size_t score : {std::size_t{7}, std::size_t{8}}) {
        const Slip slip = slipOf(score, values);
        if (slip == Slip::Yes || (slip == Slip::Borderline && refusal.entry == Entry(score))) {
            return refusal.entry == Entry(score) &&
                   refusal.message == quorvel::slipMessage(nounOf(score));
        }
    }
    return false;
}

void checkNoSlip(const Case& input, const Values& values) {
    if (hasScores(input) && (slipOf(7, values) == Slip::Yes || slipOf(8, values) == Slip::Yes)) {
        violated("a score more than 6 SDs from its mean is not refused as a slip", input);
    }
}

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// An optional minus, digits (none before the point when `noLeadingZero`), a point and
// exactly `decimals` digits.
bool isFixedText(std::string_view text, std::size_t decimals, bool noLeadingZero) {
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point - 1 != decimals) {
        return false;
    }
    const std::string_view integer = text.substr(0, point);
    const bool integerOk = noLeadingZero ? integer != "0" : !integer.empty();
    return integerOk && allDigits(integer) && allDigits(text.substr(point + 1));
}

bool isNegativeZero(std::string_view text) {
    return text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos;
}

void checkShownNumber(const std::string& shown, double value, std::size_t decimals,
                      bool noLeadingZero, const Case& input) {
    if (!isFixedText(shown, decimals, noLeadingZero) || isNegativeZero(shown)) {
        violated("a displayed number is not well formed", input, shown);
    }
    const double halfUnit = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    if (!(std::abs(readBack(shown) - value) <= halfUnit + 2 * spacingAt(value))) {
        violated("a displayed number does not read back as its figure", input,
                 shown + " for " + std::to_string(value));
    }
}

// 10 to the power -k, as the compiler's own reading of a literal would give it.
double powerOfTen(int k) {
    return std::strtod(("1e-" + std::to_string(k)).c_str(), nullptr);
}

// p with at least three decimals, or a bound "p < .001" (".0001", ...); the number shown lies on
// the side of alpha that the verdict says, and has no more decimals than it takes to tell the
// two apart.
void checkSignificanceText(const std::string& shown, const sd::ScoreResults& scores,
                           const Case& input) {
    const double alpha = expectedAlpha(input.level);
    const std::string verdict =
        scores.significant ? ", significant at the ." : ", not significant at the .";
    const long hundredths = std::lround(100 * alpha);
    const std::string ending =
        verdict + (hundredths < 10 ? "0" : "") + std::to_string(hundredths) + " level";
    if (!shown.ends_with(ending)) {
        violated("the significance text has another verdict or level", input, shown);
    }
    if (scores.significant != (scores.p < alpha)) {
        violated("the verdict is not p < alpha", input, shown);
    }
    const std::string_view p = std::string_view(shown).substr(0, shown.size() - ending.size());
    const std::string_view number = p.substr(4);
    const std::size_t decimals = number.size() - number.find('.') - 1;
    if (p.size() < 4 || !isFixedText(number, decimals, true) || decimals < 3) {
        violated("the p value is not well formed", input, shown);
    }
    const double bound = readBack(number);
    const double halfUnit = 0.5 * powerOfTen(static_cast<int>(decimals));
    if (p.starts_with("p < ")) {
        if (bound != powerOfTen(static_cast<int>(decimals)) || !(scores.p < halfUnit * 1.0000001) ||
            !scores.significant) {
            violated("a p shown as below a bound is not", input, shown);
        }
        return;
    }
    if (!p.starts_with("p = ") || !(std::abs(bound - scores.p) <= halfUnit + spacingAt(scores.p))) {
        violated("the p shown is not the p computed", input, shown);
    }
    if (scores.p != alpha && (bound < alpha) != scores.significant) {
        violated("the p shown lies on the other side of alpha than the verdict", input, shown);
    }
    if (decimals > 3 && quorvel::formatFixed(scores.p, static_cast<int>(decimals) - 1) !=
                            quorvel::formatFixed(alpha, static_cast<int>(decimals) - 1)) {
        violated("the p shown has more decimals than it takes to tell it from alpha", input, shown);
    }
}

void checkPercentageText(const std::string& shown, double share, const Case& input) {
    if (shown == "< 0.1 %") {
        if (!(share * 100 <= 0.05 + spacingAt(0.05))) {
            violated("a frequency that does not round to 0 shows as < 0.1 %", input, shown);
        }
        return;
    }
    if (!shown.ends_with(" %")) {
        violated("the frequency is no percentage", input, shown);
    }
    checkShownNumber(shown.substr(0, shown.size() - 2), share * 100, 1, false, input);
}

// "29.2 % either way, 14.6 % in this direction".
void checkFrequencyText(const std::string& shown, const sd::ScoreResults& scores,
                        const Case& input) {
    constexpr std::string_view eitherWay = " either way, ";
    constexpr std::string_view inDirection = " in this direction";
    const std::size_t middle = shown.find(eitherWay);
    if (middle == std::string::npos || !shown.ends_with(inDirection)) {
        violated("the frequency is not written either way and in this direction", input, shown);
    }
    const std::size_t second = middle + eitherWay.size();
    checkPercentageText(shown.substr(0, middle), scores.frequency, input);
    checkPercentageText(shown.substr(second, shown.size() - inDirection.size() - second),
                        scores.frequencyInDirection, input);
}

void checkIntervalText(const std::string& shown, const std::optional<sd::Interval>& interval,
                       std::size_t decimals, const Case& input) {
    if (!interval) {
        if (shown != sd::messages::noInterval) {
            violated("no interval, yet something else shows", input, shown);
        }
        return;
    }
    const std::size_t to = shown.find(" to ");
    if (to == std::string::npos) {
        violated("the interval is not written from ... to ...", input, shown);
    }
    checkShownNumber(shown.substr(0, to), interval->low, decimals, false, input);
    checkShownNumber(shown.substr(to + 4), interval->high, decimals, false, input);
}

// y′ = meanX + (y − meanY)·SDx/SDy in long double, the second score itself on the same scale,
// and how far the double computation may stray from it: a few roundings of its terms.
struct Converted {
    long double value;
    long double tolerance;
};

Converted expectedConversion(const Values& values) {
    if (sameScale(values)) {
        return {values[8], 0};
    }
    const long double offset = (static_cast<long double>(values[8]) - values[4]) *
                               (static_cast<long double>(values[5]) / values[6]);
    constexpr long double roundings = 8 * std::numeric_limits<double>::epsilon();
    return {values[3] + offset,
            roundings * (std::fabs(static_cast<long double>(values[3])) + std::fabs(offset)) +
                4 * static_cast<long double>(std::numeric_limits<double>::denorm_min())};
}

// Within `relative` of the expected value, or a few of the smallest doubles where it is one of
// those, whose digits run out.
bool near(long double value, long double expected, long double relative) {
    return std::fabs(value - expected) <=
           relative * std::fabs(expected) +
               4 * static_cast<long double>(std::numeric_limits<double>::denorm_min());
}

void checkScoreResults(const sd::Results& results, const Values& values, const Case& input) {
    const sd::ScoreResults& scores = *results.scores;
    const Converted converted = expectedConversion(values);
    if (!(std::fabs(scores.secondOnFirstScale - converted.value) <= converted.tolerance)) {
        violated("the second score is not put on the first test's scale", input,
                 std::to_string(scores.secondOnFirstScale) + " for " +
                     std::to_string(static_cast<double>(converted.value)));
    }
    if (scores.difference != values[7] - scores.secondOnFirstScale) {
        violated("the difference is not the first score minus the converted second", input);
    }
    if (!(scores.p >= 0 && scores.p <= 1 && scores.frequency >= 0 && scores.frequency <= 1)) {
        violated("p or the frequency is no share", input);
    }
    if (scores.frequencyInDirection != scores.frequency / 2) {
        violated("the frequency in this direction is not half the one either way", input);
    }
    // The difference is judged by its distance from the mean difference on the common scale, 0:
    // a person at the same standing on both tests is as ordinary as can be.
    if (scores.difference == 0 && !(scores.p == 1 && scores.frequency == 1)) {
        violated("a difference of 0 is not wholly ordinary", input);
    }
    if (scores.interval.has_value() != (results.reliability > 0)) {
        violated("an interval without a reliability above 0, or none with one", input);
    }
    if (scores.interval &&
        !(std::isfinite(scores.interval->low) && std::isfinite(scores.interval->high) &&
          scores.interval->low <= scores.interval->high)) {
        violated("the interval is not finite or runs backwards", input);
    }
    // Centred on the difference drawn towards 0 by the reliability.
    const long double centre = static_cast<long double>(results.reliability) * scores.difference;
    const long double slack = 4 * std::numeric_limits<double>::epsilon() * std::fabs(centre);
    if (scores.interval &&
        !(scores.interval->low <= centre + slack && centre - slack <= scores.interval->high)) {
        violated("the interval leaves out the estimated true difference", input);
    }
}

void checkFigures(const sd::Results& results, const Values& values, const Case& input) {
    if (!std::isfinite(results.reliability) || !(results.reliability <= 1.0) ||
        !std::isfinite(results.sdOfDifference) || !(results.sdOfDifference >= 0) ||
        !std::isfinite(results.standardError) || !(results.standardError >= 0) ||
        !std::isfinite(results.criticalDifference) ||
        !(results.criticalDifference >= results.standardError)) {
        violated("a figure is not finite or out of its range", input);
    }
    if (results.reliability != quorvel::differenceReliability(values[0], values[1], values[2])) {
        violated("the reliability of the difference is not the calculator's", input);
    }
    if (results.scalesDiffer == sameScale(values)) {
        violated("the scales are said to differ where they do not, or the other way", input);
    }
    // The spreads in the first test's points, whatever the second test's SD.
    const long double sdX = values[5];
    constexpr long double relative = 1e-14L;
    if (!near(results.sdOfDifference, sdX * std::sqrt(2 - 2 * static_cast<long double>(values[2])),
              relative) ||
        !near(results.standardError,
              sdX * std::sqrt(2 - static_cast<long double>(values[0]) - values[1]), relative)) {
        violated("the SD or standard error of the difference is not in the first test's points",
                 input);
    }
    if (results.scores.has_value() != hasScores(input)) {
        violated("the score results do not follow the scores entered", input);
    }
    if (results.scores) {
        checkScoreResults(results, values, input);
    }
}

// Two decimals, and one more for each power of ten the first test's SD lies below 1: every
// figure is in its points.
std::size_t expectedDecimals(const Values& values) {
    const double sdX = values[5];
    std::size_t decimals = 2;
    while (sdX < powerOfTen(static_cast<int>(decimals) - 2)) {
        ++decimals;
    }
    return decimals;
}

void checkTexts(const sd::Results& results, const Values& values, const Case& input) {
    const sd::DisplayTexts texts = sd::formatResults(results);
    const std::size_t decimals = expectedDecimals(values);
    if (static_cast<std::size_t>(results.decimals) != decimals) {
        violated("the figures in the tests' units have other decimals than the first SD calls for",
                 input, std::to_string(results.decimals));
    }
    using sd::Result;
    checkShownNumber(*texts[Result::Reliability], results.reliability, 4, true, input);
    checkShownNumber(*texts[Result::SdOfDifference], results.sdOfDifference, decimals, false,
                     input);
    checkShownNumber(*texts[Result::StandardError], results.standardError, decimals, false, input);
    checkShownNumber(*texts[Result::CriticalDifference], results.criticalDifference, decimals,
                     false, input);
    const bool withScores = results.scores.has_value();
    for (const Result needsScores :
         {Result::Difference, Result::Significance, Result::Frequency, Result::Interval}) {
        if (texts[needsScores].has_value() != withScores) {
            violated("the score texts do not follow the score results", input);
        }
    }
    if (texts[Result::SecondOnFirstScale].has_value() != (withScores && !sameScale(values))) {
        violated("the second score on the first test's scale is shown where the scales are the "
                 "same, or not shown where they differ",
                 input);
    }
    if (!withScores) {
        return;
    }
    if (const auto& converted = texts[Result::SecondOnFirstScale]) {
        checkShownNumber(*converted, results.scores->secondOnFirstScale, decimals, false, input);
    }
    checkShownNumber(*texts[Result::Difference], results.scores->difference, decimals, false,
                     input);
    checkSignificanceText(*texts[Result::Significance], *results.scores, input);
    checkFrequencyText(*texts[Result::Frequency], *results.scores, input);
    checkIntervalText(*texts[Result::Interval], results.scores->interval, decimals, input);
}

Case split(std::string_view input) {
    Case parts{};
    parts.texts = fuzzcheck::takeLines<entryCount>(input);
    parts.level = fuzzcheck::levelOf(input);
    return parts;
}

} // namespace

void checkScoreDifference(std::string_view whole) {
    const Case parts = split(whole);
    fuzzcheck::ExactTexts owned;
    const Case input{owned.holdAll(parts.texts), parts.level};
    const auto outcome =
        sd::computeScoreDifference(fuzzcheck::entryTextsOf<sd::Texts>(input.texts), input.level);

    const Values values = fuzzcheck::numbersOf(input.texts);
    const std::optional<sd::Refusal> expected = expectedRefusal(input, values);
    const auto violatedBy = [&input](const char* what, const std::string& detail) {
        violated(what, input, detail);
    };
    if (fuzzcheck::settledByExpectedRefusal(outcome, expected, violatedBy)) {
        return;
    }
    if (const auto* refusal = std::get_if<sd::Refusal>(&outcome)) {
        if (!firstInfiniteEntry(values)) {
            if (isExpectedSlip(*refusal, input, values)) {
                return;
            }
            checkNoSlip(input, values);
        }
        checkTooLarge(*refusal, input, values);
        return;
    }
    if (firstInfiniteEntry(values)) {
        violated("figures from an entry beyond the double range", input);
    }
    checkNoSlip(input, values);
    const auto& results = std::get<sd::Results>(outcome);
    checkFigures(results, values, input);
    checkTexts(results, values, input);
}
