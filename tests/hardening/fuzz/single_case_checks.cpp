// Whatever the ten texts, the level and the direction, the single case computation must not
// crash, and its outcome must be the refusal the entries call for, worked out here with a reading
// of the entries of this file's own, or one naming a score, mean or SD whose figures the oracle
// finds near the end of the double range; otherwise its figures are finite and consistent with
// each other and with their formulas (Z-CC and Z-DCC worked out here in long double, the limits
// of Z-CC put back into Boost's non-central t), and every text is well formed and reads back as
// its figure.

#include "single_case_checks.h"

#include "check_support.h"
#include "fuzz_support.h"
#include "singlecase.h"

#include <boost/math/distributions/non_central_t.hpp>

#include <algorithm>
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

namespace sc = quorvel::singlecase;
using quorvel::Level;
using sc::Entry;

constexpr std::size_t entryCount = sc::Texts::size();
using EntryTexts = std::array<std::string_view, entryCount>;
using Values = std::array<double, entryCount>;

// The entries by their place in the window.
constexpr std::size_t firstName = 0;
constexpr std::size_t secondName = 4;
constexpr std::size_t controls = 8;
constexpr std::size_t correlation = 9;
constexpr std::array<std::size_t, 2> sdIndices{3, 7};
// Score, mean and SD of each task.
constexpr std::array<std::array<std::size_t, 3>, 2> taskIndices{{{1, 2, 3}, {5, 6, 7}}};

struct Case {
    EntryTexts texts;
    Level level;
    bool lowerIsDeficit;
};

[[noreturn]] void violated(const char* what, const Case& input, const std::string& detail = {}) {
    fuzzcheck::reportViolation("single case", what, input.texts,
                               "level " + std::to_string(expectedPercent(input.level)) + " %, " +
                                   (input.lowerIsDeficit ? "lower" : "higher") +
                                   " scores show a deficit",
                               detail);
}

std::string nounOf(std::size_t index) {
    return std::string(sc::nounOf(static_cast<Entry>(index)));
}

sc::Refusal refusal(std::size_t index, std::string message) {
    return {static_cast<Entry>(index), std::move(message)};
}

bool isBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code <= ' ' || code == 0x7f;
}

bool isBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isBlank);
}

bool isSecondTaskNumber(std::size_t index) {
    return index == 5 || index == 6 || index == 7 || index == correlation;
}

bool hasSecondTask(const Case& input) {
    if (!isBlankText(input.texts[secondName])) {
        return true;
    }
    for (std::size_t index = 0; index < entryCount; ++index) {
        if (isSecondTaskNumber(index) && !input.texts[index].empty()) {
            return true;
        }
    }
    return false;
}

bool entered(const Case& input, std::size_t index) {
    return index != firstName && index != secondName &&
           (!isSecondTaskNumber(index) || hasSecondTask(input));
}

// Steps 1 and 2 of the refusals, and the entries beyond the double range of step 3.
std::optional<sc::Refusal> expectedRefusal(const Case& input, const Values& values) {
    for (std::size_t index = 0; index < entryCount; ++index) {
        if (!entered(input, index)) {
            continue;
        }
        if (input.texts[index].empty()) {
            return refusal(index, isSecondTaskNumber(index)
                                      ? sc::messages::secondTaskIncompleteMessage(nounOf(index))
                                      : quorvel::missingMessage(nounOf(index)));
        }
        if (!looksLikeNumber(input.texts[index])) {
            return refusal(index, quorvel::notANumberMessage(nounOf(index)) +
                                      fuzzcheck::commaHint(input.texts[index], index == controls));
        }
    }
    for (std::size_t index = 0; index < entryCount; ++index) {
        if (!entered(input, index)) {
            continue;
        }
        const double value = values[index];
        const bool sd = std::find(sdIndices.begin(), sdIndices.end(), index) != sdIndices.end();
        if (sd && !(value > 0)) {
            return refusal(index, quorvel::notPositiveMessage(nounOf(index)));
        }
        if (index == controls &&
            !(std::isfinite(value) && value >= 2 && std::floor(value) == value)) {
            return refusal(index, std::string(sc::messages::controlsNotWhole));
        }
        if (index == correlation) {
            if (value < -1 || value > 1) {
                return refusal(index, quorvel::rangeMessage(nounOf(index), "-1.00", "1.00"));
            }
            if (value == 1 || value == -1) {
                return refusal(index, std::string(sc::messages::correlationOfOne));
            }
        }
    }
    for (std::size_t index = 0; index < entryCount; ++index) {
        if (entered(input, index) && std::isinf(values[index])) {
            return refusal(index, quorvel::tooLargeMessage(nounOf(index)));
        }
    }
    return std::nullopt;
}

// The figures as the oracle works them out, in long double, which no double overflows.
struct Oracle {
    std::array<long double, 2> zcc{};
    long double zdcc = 0;
    long double scale = 0; // 1 / √(2 − 2r), which turns z₁ − z₂ into Z-DCC
    bool twoTasks = false;
};

Oracle oracleOf(const Case& input, const Values& values) {
    Oracle oracle;
    oracle.twoTasks = hasSecondTask(input);
    for (std::size_t task = 0; task < (oracle.twoTasks ? 2u : 1u); ++task) {
        const auto [score, mean, sd] = taskIndices[task];
        oracle.zcc[task] = (static_cast<long double>(values[score]) - values[mean]) / values[sd];
    }
    if (oracle.twoTasks) {
        oracle.scale = 1 / std::sqrt(2.0L * (1.0L - static_cast<long double>(values[correlation])));
        oracle.zdcc = (oracle.zcc[0] - oracle.zcc[1]) * oracle.scale;
    }
    return oracle;
}

// The largest figure there is: Z-CC's limits reach about 2.81 times Z-CC (one control degree of
// freedom, 99 %), and the test's t is at most about Z-DCC.
long double largestFigure(const Oracle& oracle) {
    long double largest = 2.9L * std::max(std::abs(oracle.zcc[0]), std::abs(oracle.zcc[1]));
    return oracle.twoTasks ? std::max(largest, std::abs(oracle.zdcc)) : largest;
}

// Step 3, for the figures: only where a figure nears the end of the doubles, naming a score, mean
// or SD of the largest magnitude among those of a task or of both.
void checkTooLarge(const sc::Refusal& refused, const Case& input, const Values& values,
                   const Oracle& oracle) {
    if (largestFigure(oracle) < 1e306L) {
        violated("figures of moderate size are called too large", input, refused.message);
    }
    const auto index = static_cast<std::size_t>(refused.entry);
    if (refused.message != quorvel::tooLargeMessage(nounOf(index))) {
        violated("the refusal is none of the known ones", input, refused.message);
    }
    const auto largestOf = [&values](std::initializer_list<std::size_t> indices) {
        double largest = 0;
        for (const std::size_t each : indices) {
            largest = std::max(largest, std::abs(values[each]));
        }
        return largest;
    };
    const double named = std::abs(values[index]);
    const bool ofFirst = index >= 1 && index <= 3;
    const bool ofSecond = index >= 5 && index <= 7 && oracle.twoTasks;
    const bool largest =
        (ofFirst && named == largestOf({1, 2, 3})) || (ofSecond && named == largestOf({5, 6, 7})) ||
        (oracle.twoTasks && (ofFirst || ofSecond) && named == largestOf({1, 2, 3, 5, 6, 7}));
    if (!largest) {
        violated("the refusal names another entry than the largest of a figure", input,
                 refused.message);
    }
}

bool nearLong(double value, long double expected, double relative) {
    return std::abs(static_cast<long double>(value) - expected) <=
           relative * std::max(1.0L, std::abs(expected));
}

double normalBelow(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// Boost's series, directly, at the limits: they are the non-centralities the case's t·√n sits at
// the 1 - alpha/2 and alpha/2 quantiles of. Only where the series is quick and accurate.
void checkLimitsAreQuantiles(const sc::TaskResults& task, double controlsCount, const Case& input) {
    const double degreesOfFreedom = controlsCount - 1;
    const double root = std::sqrt(controlsCount);
    const double t = task.zcc * root;
    if (!(std::abs(t) <= 200 && degreesOfFreedom <= 1e4 && std::abs(task.zcc) >= 1e-6)) {
        return;
    }
    const double alpha = expectedAlpha(input.level);
    namespace policies = boost::math::policies;
    using Quiet = policies::policy<policies::domain_error<policies::ignore_error>,
                                   policies::overflow_error<policies::ignore_error>,
                                   policies::evaluation_error<policies::ignore_error>>;
    const auto below = [&](double delta) {
        const boost::math::non_central_t_distribution<double, Quiet> distribution(degreesOfFreedom,
                                                                                  delta);
        return boost::math::cdf(distribution, t);
    };
    const double atLow = below(task.zInterval.low * root);
    const double atHigh = below(task.zInterval.high * root);
    const auto isShare = [](double p) { return p >= 0 && p <= 1; };
    if (!isShare(atLow) || !isShare(atHigh)) {
        return; // the series did not converge: nothing to judge by
    }
    if (!(std::abs(atLow - (1 - alpha / 2)) <= 1e-7 && std::abs(atHigh - alpha / 2) <= 1e-7)) {
        violated("the limits of Z-CC are not the quantiles' non-centralities", input,
                 std::to_string(atLow) + " and " + std::to_string(atHigh));
    }
}

void checkTask(const sc::TaskResults& task, long double zcc, double controlsCount,
               const Case& input) {
    const double alpha = expectedAlpha(input.level);
    const bool finite = std::isfinite(task.zcc) && std::isfinite(task.t) &&
                        std::isfinite(task.zInterval.low) && std::isfinite(task.zInterval.high);
    if (!finite) {
        violated("a figure of a task is not finite", input);
    }
    if (!nearLong(task.zcc, zcc, 1e-12)) {
        violated("Z-CC is not (x - m) / s", input, std::to_string(task.zcc));
    }
    const long double t = zcc * std::sqrt(static_cast<long double>(controlsCount) /
                                          (static_cast<long double>(controlsCount) + 1));
    if (!nearLong(task.t, t, 1e-12) || std::abs(task.t) > std::abs(task.zcc)) {
        violated("t is not Z-CC times the root of n / (n + 1)", input, std::to_string(task.t));
    }
    const auto isShare = [](double p) { return p >= 0 && p <= 1; };
    if (!isShare(task.oneTailedP) || !isShare(task.twoTailedP)) {
        violated("a p is no share", input);
    }
    const double smallerTail = std::min(task.oneTailedP, 1 - task.oneTailedP);
    if (!(std::abs(task.twoTailedP - 2 * smallerTail) <= 1e-12 + 1e-9 * task.twoTailedP)) {
        violated("the two-tailed p is not twice the smaller one-tailed tail", input);
    }
    const bool towardsDeficit = input.lowerIsDeficit ? task.t < 0 : task.t > 0;
    // (Where t is a hair from 0, p is 1/2 to the last digit.)
    if (task.t != 0 && (towardsDeficit ? task.oneTailedP > 0.5 : task.oneTailedP < 0.5)) {
        violated("the one-tailed p is not in the deficit's direction", input);
    }
    if ((task.verdict == sc::Verdict::Deficit) != (task.oneTailedP < alpha)) {
        violated("the verdict is not the one-tailed p below alpha", input);
    }
    if (!(task.zInterval.low <= task.zcc && task.zcc <= task.zInterval.high)) {
        violated("the interval of Z-CC does not hold Z-CC", input);
    }
    const sc::Interval& z = task.zInterval;
    const sc::Interval expected = input.lowerIsDeficit
                                      ? sc::Interval{normalBelow(z.low), normalBelow(z.high)}
                                      : sc::Interval{normalBelow(-z.high), normalBelow(-z.low)};
    if (!(std::abs(task.shareInterval.low - expected.low) <= 1e-12 &&
          std::abs(task.shareInterval.high - expected.high) <= 1e-12)) {
        violated("the interval of the share is not the normal's at the limits of Z-CC", input);
    }
    checkLimitsAreQuantiles(task, controlsCount, input);
}

void checkDifference(const sc::Results& results, const Oracle& oracle, const Case& input) {
    const sc::DifferenceResults& difference = *results.difference;
    const double alpha = expectedAlpha(input.level);
    if (!std::isfinite(difference.zdcc) || !std::isfinite(difference.t)) {
        violated("a figure of the difference is not finite", input);
    }
    // Within a billionth, and the rounding of the two Z-CCs in doubles, which their difference may
    // magnify.
    const long double roundingOfZcc =
        1e-15L * std::max(std::abs(oracle.zcc[0]), std::abs(oracle.zcc[1])) * oracle.scale;
    if (!(std::abs(difference.zdcc - oracle.zdcc) <=
          1e-9L * std::max(1.0L, std::abs(oracle.zdcc)) + roundingOfZcc)) {
        violated("Z-DCC is not (z1 - z2) / root(2 - 2r)", input, std::to_string(difference.zdcc));
    }
    // The test's t has the sign of the difference and, with its correction for a small sample,
    // is never larger than about Z-DCC.
    // (A gap within the rounding of the two Z-CCs in doubles may come out as none.)
    const long double gap = oracle.zcc[0] - oracle.zcc[1];
    const long double rounding =
        1e-12L * std::max(std::abs(oracle.zcc[0]), std::abs(oracle.zcc[1]));
    const bool clear = std::abs(gap) > rounding;
    if ((clear && gap > 0 && !(difference.t > 0)) || (clear && gap < 0 && !(difference.t < 0)) ||
        std::abs(difference.t) > 1.000001 * std::abs(difference.zdcc) + 1e-300) {
        violated("the test's t has the wrong sign or size", input, std::to_string(difference.t));
    }
    if (!(difference.p >= 0 && difference.p <= 1) || difference.largerShare != difference.p / 2 ||
        difference.significant != (difference.p < alpha)) {
        violated("the test's p, share or significance do not agree", input);
    }
    const bool first = results.tasks[sc::Task::First]->verdict == sc::Verdict::Deficit;
    const bool second = results.tasks[sc::Task::Second]->verdict == sc::Verdict::Deficit;
    const sc::Dissociation expected = !difference.significant ? sc::Dissociation::None
                                      : first && second       ? sc::Dissociation::Strong
                                      : first || second       ? sc::Dissociation::Classical
                                                              : sc::Dissociation::None;
    if (difference.dissociation != expected) {
        violated("the dissociation does not follow the criteria", input);
    }
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// An optional minus, digits, a point and exactly `decimals` digits, no negative zero, within
// half a unit of `value`.
void checkShownNumber(std::string_view shown, double value, std::size_t decimals,
                      const Case& input) {
    std::string_view text = shown;
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || !allDigits(text.substr(0, point)) ||
        !allDigits(text.substr(point + 1)) || text.size() - point - 1 != decimals ||
        (negative && text.find_first_not_of("0.") == std::string_view::npos)) {
        violated("a displayed number is not well formed", input, std::string(shown));
    }
    const double halfUnit = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    if (!(std::abs(readBack(shown) - value) <= halfUnit * 1.000001 + 2 * spacingAt(value))) {
        violated("a displayed number does not read back as its figure", input,
                 std::string(shown) + " for " + std::to_string(value));
    }
}

// ".048", "1.000", ".0499", "< .001": at least three decimals; where the verdict goes by it, on
// the side of alpha the verdict says.
void checkPText(std::string_view shown, double p, std::optional<bool> verdict, const Case& input) {
    const double alpha = expectedAlpha(input.level);
    const bool below = shown.starts_with("< ");
    const std::string_view number = below ? shown.substr(2) : shown;
    const std::size_t point = number.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : number.size() - point - 1;
    if (decimals < 3 || (!number.starts_with('.') && !number.starts_with("1.")) ||
        !allDigits(number.substr(point + 1))) {
        violated("p is not well formed", input, std::string(shown));
    }
    const double halfUnit = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    if (below) {
        if (!(p < halfUnit * 1.000001) || (verdict && !*verdict)) {
            violated("a p shown as below a bound is not, or is not significant", input,
                     std::string(shown));
        }
        return;
    }
    const double value = readBack(number);
    if (!(std::abs(value - p) <= halfUnit * 1.000001 + spacingAt(p))) {
        violated("the p shown is not the p computed", input, std::string(shown));
    }
    if (verdict && p != alpha && (value < alpha) != *verdict) {
        violated("the p shown lies on the other side of alpha than the verdict", input,
                 std::string(shown));
    }
}

// "4.80 %", "< 0.01 %" for a share that rounds to none, "> 99.99 %" for one that rounds to all.
void checkShareText(std::string_view shown, double share, const Case& input) {
    const double percent = share * 100;
    if (shown == "< 0.01 %") {
        if (!(percent < 0.005 * 1.000001)) {
            violated("a share shown as below 0.01 % is not", input, std::string(shown));
        }
        return;
    }
    if (shown == "> 99.99 %") {
        if (!(percent >= 99.995 * 0.9999999)) {
            violated("a share shown as above 99.99 % is not", input, std::string(shown));
        }
        return;
    }
    if (!shown.ends_with(" %")) {
        violated("a share is no percentage", input, std::string(shown));
    }
    const std::string_view number = shown.substr(0, shown.size() - 2);
    if (number == "0.00" || number == "100.00") {
        violated("a share shows as none or all", input, std::string(shown));
    }
    checkShownNumber(number, percent, 2, input);
}

std::pair<std::string_view, std::string_view>
splitAt(std::string_view text, std::string_view separator, const Case& input) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        violated("a text lacks its parts", input, std::string(text));
    }
    return {text.substr(0, at), text.substr(at + separator.size())};
}

// The name on one line: blanks around it dropped, runs of blanks within it one space.
std::string expectedName(std::string_view typed, bool first) {
    std::string name;
    for (std::size_t index = 0; index < typed.size(); ++index) {
        if (isBlank(typed[index])) {
            continue;
        }
        if (!name.empty() && index > 0 && isBlank(typed[index - 1])) {
            name += ' ';
        }
        name += typed[index];
    }
    if (name.empty()) {
        return first ? "First task" : "Second task";
    }
    return name;
}

void checkRowTexts(const sc::RowTexts& row, const sc::TaskResults& task, double degreesOfFreedom,
                   std::string_view typedName, bool first, const Case& input) {
    using sc::Column;
    if (row[Column::Task] != expectedName(typedName, first)) {
        violated("the row is not named by the task's name", input, row[Column::Task]);
    }
    checkShownNumber(row[Column::T], task.t, 2, input);
    if (!allDigits(row[Column::DegreesOfFreedom]) ||
        !(std::abs(readBack(row[Column::DegreesOfFreedom]) - degreesOfFreedom) <=
          spacingAt(degreesOfFreedom))) {
        violated("df is not n - 1, whole", input, row[Column::DegreesOfFreedom]);
    }
    checkPText(row[Column::OneTailedP], task.oneTailedP, task.verdict == sc::Verdict::Deficit,
               input);
    checkPText(row[Column::TwoTailedP], task.twoTailedP, std::nullopt, input);
    if (row[Column::Verdict] != sc::wordsOf(task.verdict)) {
        violated("the verdict's words are not its own", input, row[Column::Verdict]);
    }
    checkShownNumber(row[Column::Zcc], task.zcc, 2, input);
    const auto [low, high] = splitAt(row[Column::ZccInterval], " to ", input);
    checkShownNumber(low, task.zInterval.low, 2, input);
    checkShownNumber(high, task.zInterval.high, 2, input);
    const auto [share, interval] = splitAt(row[Column::Share], " (", input);
    checkShareText(share, task.oneTailedP, input);
    if (!interval.ends_with(')')) {
        violated("the share's interval is not in brackets", input, row[Column::Share]);
    }
    const auto [shareLow, shareHigh] =
        splitAt(interval.substr(0, interval.size() - 1), " to ", input);
    checkShareText(shareLow, task.shareInterval.low, input);
    checkShareText(shareHigh, task.shareInterval.high, input);
}

void checkLineTexts(const std::array<std::string, 4>& lines,
                    const sc::DifferenceResults& difference, const Case& input) {
    checkShownNumber(lines[0], difference.zdcc, 2, input);
    const std::string_view test = lines[1];
    if (!test.starts_with("t = ")) {
        violated("the test's line does not start with t", input, lines[1]);
    }
    const auto [t, p] = splitAt(test.substr(4), ", p ", input);
    // The line shows the statistic as the square root it is; the sign is Z-DCC's.
    checkShownNumber(t, std::abs(difference.t), 2, input);
    if (p.starts_with("= ")) {
        checkPText(p.substr(2), difference.p, difference.significant, input);
    } else {
        checkPText(p, difference.p, difference.significant, input);
    }
    checkShareText(lines[2], difference.largerShare, input);
    if (lines[3] != sc::wordsOf(difference.dissociation)) {
        violated("the dissociation's words are not its own", input, lines[3]);
    }
}

void checkTexts(const sc::Results& results, const Case& input) {
    const sc::DisplayTexts texts = sc::formatResults(results);
    for (const sc::Task task : quorvel::allOf<sc::Task>()) {
        const auto& row = texts.rows[task];
        const auto& figures = results.tasks[task];
        if (row.has_value() != figures.has_value()) {
            violated("the rows do not follow the tasks", input);
        }
        if (figures) {
            const bool first = task == sc::Task::First;
            checkRowTexts(*row, *figures, results.degreesOfFreedom,
                          input.texts[first ? firstName : secondName], first, input);
        }
    }
    if (texts.lines.has_value() != results.difference.has_value()) {
        violated("the lines do not follow the second task", input);
    }
    if (texts.lines) {
        std::array<std::string, 4> lines;
        for (const sc::Line line : quorvel::allOf<sc::Line>()) {
            lines[quorvel::indexOf(line)] = (*texts.lines)[line];
        }
        checkLineTexts(lines, *results.difference, input);
    }
}

void checkResults(const sc::Results& results, const Values& values, const Oracle& oracle,
                  const Case& input) {
    const long double largestShown =
        std::max({std::abs(oracle.zcc[0]), std::abs(oracle.zcc[1]), std::abs(oracle.zdcc)});
    if (largestShown > static_cast<long double>(std::numeric_limits<double>::max())) {
        violated("figures beyond the double range were computed", input);
    }
    if (results.tasks[sc::Task::Second].has_value() != oracle.twoTasks ||
        results.difference.has_value() != oracle.twoTasks) {
        violated("the second task's figures do not follow its entries", input);
    }
    if (results.degreesOfFreedom != values[controls] - 1) {
        violated("the degrees of freedom are not n - 1", input);
    }
    checkTask(*results.tasks[sc::Task::First], oracle.zcc[0], values[controls], input);
    if (oracle.twoTasks) {
        checkTask(*results.tasks[sc::Task::Second], oracle.zcc[1], values[controls], input);
        checkDifference(results, oracle, input);
    }
    checkTexts(results, input);
}

Case split(std::string_view input) {
    Case parts{};
    parts.texts = fuzzcheck::takeLines<entryCount>(input);
    parts.level = fuzzcheck::levelOf(input);
    const auto direction = fuzzcheck::byteAt(input, 1);
    parts.lowerIsDeficit = !direction || *direction % 2 == 0;
    return parts;
}

} // namespace

void checkSingleCase(std::string_view whole) {
    const Case parts = split(whole);
    fuzzcheck::ExactTexts owned;
    const Case input{owned.holdAll(parts.texts), parts.level, parts.lowerIsDeficit};
    const auto outcome = sc::computeSingleCase(fuzzcheck::entryTextsOf<sc::Texts>(input.texts),
                                               {input.level, input.lowerIsDeficit});

    const Values values = fuzzcheck::numbersOf(input.texts);
    const std::optional<sc::Refusal> expected = expectedRefusal(input, values);
    const auto violatedBy = [&input](const char* what, const std::string& detail) {
        violated(what, input, detail);
    };
    if (fuzzcheck::settledByExpectedRefusal(outcome, expected, violatedBy)) {
        return;
    }
    if (const auto* refused = std::get_if<sc::Refusal>(&outcome)) {
        checkTooLarge(*refused, input, values, oracleOf(input, values));
        return;
    }
    checkResults(std::get<sc::Results>(outcome), values, oracleOf(input, values), input);
}
