#include "singlecase.h"

#include "formatting.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <variant>

namespace quorvel::singlecase {

namespace {

namespace policies = boost::math::policies;

// Boost.Math reports its errors through errno and the value it returns rather than by
// throwing: every figure is checked before it is shown.
using Policy = policies::policy<policies::domain_error<policies::errno_on_error>,
                                policies::pole_error<policies::errno_on_error>,
                                policies::overflow_error<policies::errno_on_error>,
                                policies::evaluation_error<policies::errno_on_error>,
                                policies::rounding_error<policies::errno_on_error>>;

// Beyond this many degrees of freedom the interval comes from largeSampleInterval, exact there to
// about 10 digits; Boost's chi-squared slows down (and from 10^11 or so no longer evaluates).
constexpr double largeDegreesOfFreedom = 1e6;
// Where the normal density is below 10^-31: the integrals stop there.
constexpr double normalReach = 12.0;

double normalBelow(double x) {
    return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

double normalQuantile(double p) {
    const boost::math::normal_distribution<double, Policy> normal;
    return boost::math::quantile(normal, p);
}

double chiSquaredAbove(double x, double degreesOfFreedom) {
    const boost::math::chi_squared_distribution<double, Policy> chiSquared(degreesOfFreedom);
    return boost::math::cdf(boost::math::complement(chiSquared, x));
}

double chiSquaredQuantileAbove(double share, double degreesOfFreedom) {
    const boost::math::chi_squared_distribution<double, Policy> chiSquared(degreesOfFreedom);
    return boost::math::quantile(boost::math::complement(chiSquared, share));
}

double tBelow(double t, double degreesOfFreedom) {
    const boost::math::students_t_distribution<double, Policy> distribution(degreesOfFreedom);
    return boost::math::cdf(distribution, t);
}

double tAbove(double t, double degreesOfFreedom) {
    const boost::math::students_t_distribution<double, Policy> distribution(degreesOfFreedom);
    return boost::math::cdf(boost::math::complement(distribution, t));
}

// P((Z + ρ·τ) / S ≤ τ) for τ > 0 (possibly infinite), S = √(χ²/ν): the chance that
// S ≥ ρ + Z/τ, averaged over the normal Z. Decreasing in ρ.
double belowAsShareOfT(double ratio, double tau, double degreesOfFreedom) {
    const auto integrand = [=](double z) {
        const double threshold = ratio + z / tau;
        if (threshold <= 0.0) {
            return std::exp(-0.5 * z * z);
        }
        return std::exp(-0.5 * z * z) *
               chiSquaredAbove(degreesOfFreedom * threshold * threshold, degreesOfFreedom);
    };
    using Rule = boost::math::quadrature::gauss_kronrod<double, 31>;
    constexpr unsigned depth = 12;
    constexpr double tolerance = 1e-11;
    // The integrand has a kink where the threshold crosses 0.
    const double kink = -ratio * tau;
    double integral = 0.0;
    if (kink > -normalReach && kink < normalReach) {
        integral = Rule::integrate(integrand, -normalReach, kink, depth, tolerance) +
                   Rule::integrate(integrand, kink, normalReach, depth, tolerance);
    } else {
        integral = Rule::integrate(integrand, -normalReach, normalReach, depth, tolerance);
    }
    return std::clamp(integral / std::sqrt(2.0 * std::numbers::pi), 0.0, 1.0);
}

bool isShare(double value) {
    return value >= 0.0 && value <= 1.0;
}

// Widens [low, high] around a root of the decreasing `f` until it holds a sign change, then
// narrows it down with TOMS 748 and takes the middle; not-a-number if there is no sign change.
double solveDecreasing(const std::function<double(double)>& f, double low, double high) {
    constexpr int mostWidenings = 100;
    double width = high - low;
    double atLow = f(low);
    for (int step = 0; step < mostWidenings && !(atLow >= 0.0); ++step) {
        low -= width;
        width *= 2.0;
        atLow = f(low);
    }
    double atHigh = f(high);
    for (int step = 0; step < mostWidenings && !(atHigh <= 0.0); ++step) {
        high += width;
        width *= 2.0;
        atHigh = f(high);
    }
    if (!(atLow >= 0.0 && atHigh <= 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::uintmax_t iterations = 200;
    const auto [left, right] = boost::math::tools::toms748_solve(
        f, low, high, atLow, atHigh, boost::math::tools::eps_tolerance<double>(50), iterations,
        Policy());
    return left + (right - left) / 2.0;
}

// The non-centrality for which P(T ≤ t) = share, for 0 < |t| ≤ seriesReach: Boost's series,
// or where it fails the integral.
double deltaBySeries(double t, double degreesOfFreedom, double share) {
    const auto below = [=](double delta) {
        if (std::abs(delta) <= 10 * seriesReach) {
            const double series = nonCentralTBelowBySeries(t, degreesOfFreedom, delta);
            if (isShare(series)) {
                return series;
            }
        }
        return nonCentralTBelowByIntegral(t, degreesOfFreedom, delta);
    };
    const double width = 2.0 + std::abs(t);
    return solveDecreasing([&](double delta) { return below(delta) - share; }, t - width,
                           t + width);
}

// The same for |t| > seriesReach, as the ratio δ / t, which no case overflows: t may be
// infinite, which leaves the chi-squared alone.
double ratioByIntegral(double t, double degreesOfFreedom, double share) {
    const double tau = std::abs(t);
    // For t < 0, P(T ≤ t) = 1 − P(T ≤ |t|) with the non-centrality turned round, and the ratio
    // δ / t stays the same.
    const double target = t > 0.0 ? share : 1.0 - share;
    // Without the normal part, S ≥ ρ with chance `target`.
    const double guess =
        std::sqrt(chiSquaredQuantileAbove(target, degreesOfFreedom) / degreesOfFreedom);
    const double width = 0.01 + 0.05 * guess;
    return solveDecreasing(
        [&](double ratio) { return belowAsShareOfT(ratio, tau, degreesOfFreedom) - target; },
        guess - width, guess + width);
}

// The non-central t for many degrees of freedom. T = (Z + δ) / S ≤ t when W = tS − Z ≥ δ, so the
// limits are quantiles of W, whose cumulants follow from those of S = √(χ²/ν):
// E[S] = 1 − 1/(4ν) + 1/(32ν²), Var[S] = 1/(2ν) − 1/(8ν²), skewness 1/√(2ν), each to the order
// that matters; the Cornish-Fisher expansion to the third cumulant then gives the quantiles,
// exact to about ν^-1.5 of Z-CC. All in Z-CC's units, so that nothing overflows.
Interval largeSampleInterval(double zcc, double controls, double quantile) {
    const double degreesOfFreedom = controls - 1.0;
    const double meanOfS =
        1.0 - 1.0 / (4.0 * degreesOfFreedom) + 1.0 / (32.0 * degreesOfFreedom * degreesOfFreedom);
    const double sdOfS = std::sqrt(1.0 / (2.0 * degreesOfFreedom) -
                                   1.0 / (8.0 * degreesOfFreedom * degreesOfFreedom));
    // The SD of W / √n, and the share of it that comes from S, at most 1.
    const double spread = std::hypot(1.0 / std::sqrt(controls), zcc * sdOfS);
    const double fromS = zcc * sdOfS / spread;
    const double skewness = fromS * fromS * fromS / std::sqrt(2.0 * degreesOfFreedom);
    const double shift = (quantile * quantile - 1.0) * skewness / 6.0;
    const double centre = zcc * meanOfS;
    return {centre + spread * (shift - quantile), centre + spread * (shift + quantile)};
}

using Values = EnumArray<Entry, double>;

struct Read {
    Values values{};
    bool twoTasks = false;
};

constexpr Entry secondTaskNumbers[] = {Entry::SecondScore, Entry::SecondMean, Entry::SecondSd,
                                       Entry::Correlation};

bool isSecondTaskNumber(Entry entry) {
    return std::find(std::begin(secondTaskNumbers), std::end(secondTaskNumbers), entry) !=
           std::end(secondTaskNumbers);
}

bool isBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code <= ' ' || code == 0x7f;
}

bool isBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isBlank);
}

bool isSd(Entry entry) {
    return entry == Entry::FirstSd || entry == Entry::SecondSd;
}

// Step 1.
std::variant<Read, Refusal> readEntries(const Texts& texts) {
    Read read;
    read.twoTasks = !isBlankText(texts[Entry::SecondName]) ||
                    std::any_of(std::begin(secondTaskNumbers), std::end(secondTaskNumbers),
                                [&texts](Entry entry) { return !texts[entry].empty(); });
    // Without a second task its numbers are all empty, and stay so.
    const auto whenEmpty = [&read](Entry entry) -> std::optional<std::string> {
        if (!isSecondTaskNumber(entry)) {
            return missingMessage(nounOf(entry));
        }
        if (read.twoTasks) {
            return messages::secondTaskIncompleteMessage(nounOf(entry));
        }
        return std::nullopt;
    };
    auto values =
        quorvel::readEntries(texts, EntryReading<Entry>{
                                        .reads = [](Entry entry) { return !isName(entry); },
                                        .whenEmpty = whenEmpty,
                                        .nounOf = nounOf,
                                        .charactersOf = charactersOf,
                                    });
    if (auto* refusal = std::get_if<Refusal>(&values)) {
        return std::move(*refusal);
    }
    read.values = std::get<Values>(values);
    return read;
}

bool entered(Entry entry, const Read& read) {
    return !isName(entry) && (!isSecondTaskNumber(entry) || read.twoTasks);
}

// Step 2.
std::optional<Refusal> checkRanges(const Read& read) {
    for (const Entry entry : allOf<Entry>()) {
        if (!entered(entry, read)) {
            continue;
        }
        const double value = read.values[entry];
        if (isSd(entry) && !(value > 0.0)) {
            return refuse(entry, notPositiveMessage(nounOf(entry)));
        }
        if (entry == Entry::Controls && !isWholeNumberOfAtLeast(value, 2)) {
            return refuse(entry, std::string(messages::controlsNotWhole));
        }
        if (entry == Entry::Correlation) {
            if (!(value >= -1.0 && value <= 1.0)) {
                return refuse(entry, rangeMessage(nounOf(entry), "-1.00", "1.00"));
            }
            if (std::abs(value) == 1.0) {
                return refuse(entry, std::string(messages::correlationOfOne));
            }
        }
    }
    return std::nullopt;
}

// Step 3, for the entries themselves.
std::optional<Refusal> checkFinite(const Read& read) {
    for (const Entry entry : allOf<Entry>()) {
        if (entered(entry, read) && !std::isfinite(read.values[entry])) {
            return refuse(entry, tooLargeMessage(nounOf(entry)));
        }
    }
    return std::nullopt;
}

// The entry of the largest magnitude among those a figure is built from.
Refusal tooLarge(const Values& values, const std::vector<Entry>& entries) {
    return quorvel::tooLarge(values, entries, nounOf);
}

struct TaskEntries {
    Entry score;
    Entry mean;
    Entry sd;
};

constexpr EnumArray<Task, TaskEntries> taskEntries{
    {{{Entry::FirstScore, Entry::FirstMean, Entry::FirstSd},
      {Entry::SecondScore, Entry::SecondMean, Entry::SecondSd}}}};

// (x − m) / s; where x − m alone overflows, from the halves of both.
double zccOf(double score, double mean, double sd) {
    const double gap = score - mean;
    if (std::isfinite(gap)) {
        return gap / sd;
    }
    return 2.0 * ((score / 2.0 - mean / 2.0) / sd);
}

bool isFinite(const Interval& interval) {
    return std::isfinite(interval.low) && std::isfinite(interval.high);
}

TaskResults judgeTask(double zcc, double controls, Options options) {
    const double degreesOfFreedom = controls - 1.0;
    const double alpha = alphaOf(options.level);
    TaskResults task{};
    task.zcc = zcc;
    task.t = crawfordHowellT(zcc, controls);
    task.oneTailedP = options.lowerIsDeficit ? tBelow(task.t, degreesOfFreedom)
                                             : tAbove(task.t, degreesOfFreedom);
    task.twoTailedP = twoSidedTTail(task.t, degreesOfFreedom);
    task.verdict = task.oneTailedP < alpha ? Verdict::Deficit : Verdict::NoDeficit;
    task.zInterval = zccInterval(zcc, controls, options.level);
    const Interval& z = task.zInterval;
    task.shareInterval = options.lowerIsDeficit
                             ? Interval{normalBelow(z.low), normalBelow(z.high)}
                             : Interval{normalBelow(-z.high), normalBelow(-z.low)};
    return task;
}

bool isWellFormed(const TaskResults& task) {
    return std::isfinite(task.t) && isShare(task.oneTailedP) && isShare(task.twoTailedP) &&
           isFinite(task.zInterval) && task.zInterval.low <= task.zInterval.high &&
           isShare(task.shareInterval.low) && isShare(task.shareInterval.high);
}

std::variant<TaskResults, Refusal> computeTask(const Values& values, Task which, Options options) {
    const auto [score, mean, sd] = taskEntries[which];
    const double zcc = zccOf(values[score], values[mean], values[sd]);
    if (!std::isfinite(zcc)) {
        return tooLarge(values, {score, mean, sd});
    }
    TaskResults task = judgeTask(zcc, values[Entry::Controls], options);
    if (!isWellFormed(task)) {
        return tooLarge(values, {score, mean, sd});
    }
    return task;
}

std::variant<DifferenceResults, Refusal> computeDifference(const Values& values,
                                                           const Results& results) {
    const TaskResults& first = *results.tasks[Task::First];
    const TaskResults& second = *results.tasks[Task::Second];
    const double r = values[Entry::Correlation];
    DifferenceResults difference{};
    difference.zdcc = standardizedDifference(first.zcc, second.zcc, r);
    difference.t =
        revisedStandardizedDifferenceT(first.zcc, second.zcc, r, values[Entry::Controls]);
    if (!std::isfinite(first.zcc - second.zcc) || !std::isfinite(difference.zdcc) ||
        !std::isfinite(difference.t)) {
        return tooLarge(values, {Entry::FirstScore, Entry::FirstMean, Entry::FirstSd,
                                 Entry::SecondScore, Entry::SecondMean, Entry::SecondSd});
    }
    difference.p = twoSidedTTail(difference.t, results.degreesOfFreedom);
    difference.significant = difference.p < alphaOf(results.options.level);
    difference.largerShare = difference.p / 2.0;
    difference.dissociation =
        dissociationOf(first.verdict == Verdict::Deficit, second.verdict == Verdict::Deficit,
                       difference.significant);
    return difference;
}

std::string formatInterval(const Interval& interval) {
    return formatFixed(interval.low, 2) + " to " + formatFixed(interval.high, 2);
}

RowTexts formatRow(const TaskResults& task, std::string_view name, const Results& results) {
    const double alpha = alphaOf(results.options.level);
    RowTexts row;
    row[Column::Task] = std::string(name);
    row[Column::T] = formatFixed(task.t, 2);
    row[Column::DegreesOfFreedom] = formatFixed(results.degreesOfFreedom, 0);
    row[Column::OneTailedP] = formatPCell(task.oneTailedP, alpha);
    row[Column::TwoTailedP] = formatPCell(task.twoTailedP, alpha);
    row[Column::Verdict] = std::string(wordsOf(task.verdict));
    row[Column::Zcc] = formatFixed(task.zcc, 2);
    row[Column::ZccInterval] = formatInterval(task.zInterval);
    row[Column::Share] = formatShareWithInterval(task.oneTailedP, task.shareInterval);
    return row;
}

EnumArray<Line, std::string> formatLines(const DifferenceResults& difference, Level level) {
    EnumArray<Line, std::string> lines;
    lines[Line::StandardizedDifference] = formatFixed(difference.zdcc, 2);
    lines[Line::DifferenceTest] = "t = " + formatFixed(std::abs(difference.t), 2) + ", " +
                                  formatP(difference.p, alphaOf(level));
    lines[Line::LargerDifference] = formatShare(difference.largerShare);
    lines[Line::Dissociation] = std::string(wordsOf(difference.dissociation));
    return lines;
}

} // namespace

std::string messages::secondTaskIncompleteMessage(std::string_view noun) {
    return "Please enter the " + std::string(noun) + ", or leave the second task empty";
}

bool isName(Entry entry) {
    return entry == Entry::FirstName || entry == Entry::SecondName;
}

std::string labelOf(Entry entry) {
    std::string label(nounOf(entry));
    label.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(label.front())));
    return label;
}

Characters charactersOf(Entry entry) {
    switch (entry) {
    case Entry::FirstSd:
    case Entry::SecondSd:
        return Characters::Decimal;
    case Entry::Controls:
        return Characters::Digits;
    default:
        return Characters::SignedDecimal;
    }
}

double crawfordHowellT(double zcc, double controls) {
    return zcc * std::sqrt(controls / (controls + 1.0));
}

double nonCentralTBelowBySeries(double t, double degreesOfFreedom, double delta) {
    const boost::math::non_central_t_distribution<double, Policy> distribution(degreesOfFreedom,
                                                                               delta);
    return boost::math::cdf(distribution, t);
}

double nonCentralTBelowByIntegral(double t, double degreesOfFreedom, double delta) {
    if (t == 0.0) {
        return normalBelow(-delta);
    }
    const double ratio = delta / t;
    const double share = belowAsShareOfT(ratio, std::abs(t), degreesOfFreedom);
    return t > 0.0 ? share : 1.0 - share;
}

Interval zccInterval(double zcc, double controls, Level level) {
    const double alpha = alphaOf(level);
    const double degreesOfFreedom = controls - 1.0;
    const double quantile = normalQuantile(1.0 - alpha / 2.0);
    if (degreesOfFreedom > largeDegreesOfFreedom) {
        return largeSampleInterval(zcc, controls, quantile);
    }
    const double rootOfControls = std::sqrt(controls);
    const double t = zcc * rootOfControls;
    if (t == 0.0) {
        // P(T ≤ 0) = Φ(−δ).
        return {-quantile / rootOfControls, quantile / rootOfControls};
    }
    std::array<double, 2> limits{};
    const std::array<double, 2> shares{1.0 - alpha / 2.0, alpha / 2.0};
    for (std::size_t index = 0; index < limits.size(); ++index) {
        if (std::abs(t) <= seriesReach) {
            limits[index] = deltaBySeries(t, degreesOfFreedom, shares[index]) / rootOfControls;
        } else {
            // δ / √n = (δ / t)·Z-CC.
            limits[index] = ratioByIntegral(t, degreesOfFreedom, shares[index]) * zcc;
        }
    }
    return {std::min(limits[0], limits[1]), std::max(limits[0], limits[1])};
}

double standardizedDifference(double z1, double z2, double r) {
    return (z1 - z2) / std::sqrt(2.0 * (1.0 - r));
}

double revisedStandardizedDifferenceT(double z1, double z2, double r, double controls) {
    const double difference = z1 - z2;
    const double absDifference = std::abs(difference);
    const double degreesOfFreedom = controls - 1.0;
    const double onePlusR = 1.0 + r;
    const double oneMinusR = 1.0 - r;
    const double a = onePlusR * onePlusR * oneMinusR; // (1 + r)(1 − r²)
    // b / (n − 1)²
    const double scaledB =
        oneMinusR * (4.0 + 4.0 * onePlusR / degreesOfFreedom +
                     onePlusR * (5.0 + r) / (degreesOfFreedom * degreesOfFreedom));
    // −d / b = k·(z₁ − z₂)², and −4ad / b² = c·(z₁ − z₂)².
    const double k = 2.0 * (controls / (controls + 1.0)) / scaledB;
    const double c = 4.0 * a * k / scaledB / degreesOfFreedom / degreesOfFreedom;
    // t² = 2k·D² / (1 + √(1 + c·D²)).
    const double rootC = std::sqrt(c) * absDifference;
    double magnitude = 0.0;
    if (std::isfinite(rootC)) {
        magnitude = absDifference * std::sqrt(2.0 * k / (1.0 + std::hypot(1.0, rootC)));
    } else {
        // 1 + √(1 + c·D²) is √c·|D| to the last digit.
        magnitude = std::sqrt(2.0 * k / std::sqrt(c)) * std::sqrt(absDifference);
    }
    return std::copysign(magnitude, difference);
}

Dissociation dissociationOf(bool firstDeficit, bool secondDeficit, bool significant) {
    if (!significant) {
        return Dissociation::None;
    }
    if (firstDeficit && secondDeficit) {
        return Dissociation::Strong;
    }
    return firstDeficit || secondDeficit ? Dissociation::Classical : Dissociation::None;
}

Outcome<Results, Entry> computeSingleCase(const Texts& texts, Options options) {
    auto read = readEntries(texts);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return std::move(*refusal);
    }
    const Read& entries = std::get<Read>(read);
    if (auto refusal = checkRanges(entries)) {
        return std::move(*refusal);
    }
    if (auto refusal = checkFinite(entries)) {
        return std::move(*refusal);
    }
    Results results{};
    results.options = options;
    results.degreesOfFreedom = entries.values[Entry::Controls] - 1.0;
    results.names[Task::First] = taskName(Task::First, texts[Entry::FirstName]);
    results.names[Task::Second] = taskName(Task::Second, texts[Entry::SecondName]);
    for (const Task which : allOf<Task>()) {
        if (which == Task::Second && !entries.twoTasks) {
            continue;
        }
        auto task = computeTask(entries.values, which, options);
        if (auto* refusal = std::get_if<Refusal>(&task)) {
            return std::move(*refusal);
        }
        results.tasks[which] = std::get<TaskResults>(task);
    }
    if (entries.twoTasks) {
        auto difference = computeDifference(entries.values, results);
        if (auto* refusal = std::get_if<Refusal>(&difference)) {
            return std::move(*refusal);
        }
        results.difference = std::get<DifferenceResults>(difference);
    }
    return results;
}

std::string taskName(Task task, std::string_view typed) {
    std::string name;
    bool pendingBlank = false;
    for (const char c : typed) {
        if (isBlank(c)) {
            pendingBlank = !name.empty();
            continue;
        }
        if (pendingBlank) {
            name += ' ';
            pendingBlank = false;
        }
        name += c;
    }
    if (name.empty()) {
        return task == Task::First ? "First task" : "Second task";
    }
    return name;
}

std::string_view headerOf(Column column, bool lowerIsDeficit) {
    switch (column) {
    case Column::Task:
        return "Task";
    case Column::T:
        return "t";
    case Column::DegreesOfFreedom:
        return "df";
    case Column::OneTailedP:
        return "p (one-tailed)";
    case Column::TwoTailedP:
        return "p (two-tailed)";
    case Column::Verdict:
        return "Verdict";
    case Column::Zcc:
        return "Z-CC";
    case Column::ZccInterval:
        return "Interval of Z-CC";
    case Column::Share:
    case Column::Count:
        break;
    }
    return lowerIsDeficit ? "People below the case" : "People above the case";
}

std::string_view nameOf(Line line) {
    switch (line) {
    case Line::StandardizedDifference:
        return "Standardized difference (Z-DCC)";
    case Line::DifferenceTest:
        return "Revised standardized difference test";
    case Line::LargerDifference:
        return "Controls with a larger difference";
    case Line::Dissociation:
    case Line::Count:
        break;
    }
    return "Dissociation";
}

std::string_view wordsOf(Verdict verdict) {
    return verdict == Verdict::Deficit ? "deficit" : "no deficit";
}

std::string_view wordsOf(Dissociation dissociation) {
    switch (dissociation) {
    case Dissociation::Classical:
        return "classical dissociation";
    case Dissociation::Strong:
        return "strong dissociation";
    case Dissociation::None:
        break;
    }
    return "no dissociation";
}

std::string formatShare(double share) {
    const std::string percent = formatFixed(share * 100.0, 2);
    if (percent == "0.00") {
        return "< 0.01 %";
    }
    if (percent == "100.00") {
        return "> 99.99 %";
    }
    return percent + " %";
}

std::string formatShareWithInterval(double share, const Interval& interval) {
    return formatShare(share) + " (" + formatShare(interval.low) + " to " +
           formatShare(interval.high) + ")";
}

DisplayTexts formatResults(const Results& results) {
    DisplayTexts texts;
    for (const Task which : allOf<Task>()) {
        if (const auto& task = results.tasks[which]) {
            texts.rows[which] = formatRow(*task, results.names[which], results);
        }
    }
    const std::string alpha = formatAlpha(results.options.level);
    texts.note = "A deficit: a one-tailed p below " + alpha + ".";
    if (const auto& difference = results.difference) {
        texts.lines = formatLines(*difference, results.options.level);
        texts.note += " A dissociation: a deficit on one task or both, and the difference "
                      "test's two-tailed p below " +
                      alpha + ".";
    }
    return texts;
}

} // namespace quorvel::singlecase
