#include "scoredifference.h"

#include "formatting.h"
#include "reliability.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

namespace quorvel::scoredifference {

namespace {

Refusal refuse(Entry entry, std::string message) {
    return {entry, std::move(message)};
}

// The SDs as multiples of the larger one, which is 1 after scaling.
struct ScaledSds {
    double larger;
    double x;
    double y;
};

ScaledSds scaleByLarger(double sdX, double sdY) {
    const double larger = std::max(sdX, sdY);
    return {larger, sdX / larger, sdY / larger};
}

// √(x² + y² − 2·r·x·y), written as the hypotenuse of (x − y) and √(2·(1 − r)·x·y), two
// terms that cannot cancel each other out.
double unscaledSdOfDifference(double rxy, const ScaledSds& sds) {
    return std::hypot(sds.x - sds.y, std::sqrt(2.0 * (1.0 - rxy) * sds.x * sds.y));
}

double unscaledStandardError(double rxx, double ryy, const ScaledSds& sds) {
    return std::hypot(sds.x * std::sqrt(1.0 - rxx), sds.y * std::sqrt(1.0 - ryy));
}

// The nine entries as numbers, once each has been read.
using Values = EnumArray<Entry, double>;

bool isScore(Entry entry) {
    return entry == Entry::ScoreX || entry == Entry::ScoreY;
}

// The entry of the largest magnitude among those a figure is built from.
Refusal tooLarge(const Values& values, std::initializer_list<Entry> entries) {
    const Entry entry = *std::max_element(entries.begin(), entries.end(), [&](Entry a, Entry b) {
        return std::abs(values[a]) < std::abs(values[b]);
    });
    return refuse(entry, tooLargeMessage(nounOf(entry)));
}

// Steps 1 to 3: each entry is there and reads as a number, in order; the scores may be
// missing together.
std::variant<Values, Refusal> readEntries(const Texts& texts) {
    const bool noScores = texts[Entry::ScoreX].empty() && texts[Entry::ScoreY].empty();
    Values values{};
    for (const Entry entry : allOf<Entry>()) {
        if (isScore(entry) && noScores) {
            continue;
        }
        if (texts[entry].empty()) {
            return refuse(entry, isScore(entry) ? std::string(messages::scoresIncomplete)
                                                : missingMessage(nounOf(entry)));
        }
        const std::optional<double> value = readNumber(texts[entry]);
        if (!value) {
            return refuse(entry, notANumberMessage(nounOf(entry)));
        }
        values[entry] = *value;
    }
    return values;
}

bool within(double value, double low, double high) {
    return value >= low && value <= high;
}

// Steps 4 to 6.
std::optional<Refusal> checkRanges(const Values& values) {
    for (const Entry entry : {Entry::Rxx, Entry::Ryy}) {
        if (!within(values[entry], 0.0, 1.0)) {
            return refuse(entry, rangeMessage(nounOf(entry), "0.00", "1.00"));
        }
    }
    if (!within(values[Entry::Rxy], -1.0, 1.0)) {
        return refuse(Entry::Rxy, rangeMessage(nounOf(Entry::Rxy), "-1.00", "1.00"));
    }
    if (values[Entry::Rxy] == 1.0) {
        return refuse(Entry::Rxy, std::string(quorvel::messages::rxyUndefined));
    }
    for (const Entry entry : {Entry::SdX, Entry::SdY}) {
        if (!(values[entry] > 0.0)) {
            return refuse(entry, notPositiveMessage(nounOf(entry)));
        }
    }
    return std::nullopt;
}

// Step 7, for the entries themselves.
std::optional<Refusal> checkFinite(const Values& values) {
    for (const Entry entry :
         {Entry::MeanX, Entry::MeanY, Entry::SdX, Entry::SdY, Entry::ScoreX, Entry::ScoreY}) {
        if (!std::isfinite(values[entry])) {
            return refuse(entry, tooLargeMessage(nounOf(entry)));
        }
    }
    return std::nullopt;
}

// Step 8: a score so far from its mean that it is most likely mistyped.
std::optional<Refusal> checkSlips(const Values& values, bool withScores) {
    if (!withScores) {
        return std::nullopt;
    }
    for (const auto& [score, mean, sd] : {std::tuple{Entry::ScoreX, Entry::MeanX, Entry::SdX},
                                          std::tuple{Entry::ScoreY, Entry::MeanY, Entry::SdY}}) {
        if (looksLikeSlip(values[score], values[mean], values[sd])) {
            return refuse(score, slipMessage(nounOf(score)));
        }
    }
    return std::nullopt;
}

// Step 7, for the figures that need the scores.
std::variant<ScoreResults, Refusal> computeScoreResults(const Values& values,
                                                        const Results& results) {
    ScoreResults scores{};
    scores.difference = values[Entry::ScoreX] - values[Entry::ScoreY];
    if (!std::isfinite(scores.difference)) {
        return tooLarge(values, {Entry::ScoreX, Entry::ScoreY});
    }
    scores.meanDifference = values[Entry::MeanX] - values[Entry::MeanY];
    if (!std::isfinite(scores.meanDifference)) {
        return tooLarge(values, {Entry::MeanX, Entry::MeanY});
    }
    // How far this person's difference lies from the difference of the means.
    const double gap = scores.difference - scores.meanDifference;
    if (!std::isfinite(gap)) {
        return tooLarge(values, {Entry::MeanX, Entry::MeanY, Entry::ScoreX, Entry::ScoreY});
    }
    scores.p = twoSidedNormalTail(gap, results.standardError);
    scores.significant = scores.p < alphaOf(results.level);
    scores.frequency = twoSidedNormalTail(gap, results.sdOfDifference);
    scores.interval =
        trueDifferenceInterval(results.reliability, results.sdOfDifference, scores.meanDifference,
                               scores.difference, results.level);
    if (scores.interval &&
        !(std::isfinite(scores.interval->low) && std::isfinite(scores.interval->high))) {
        return tooLarge(values, {Entry::MeanX, Entry::MeanY, Entry::SdX, Entry::SdY, Entry::ScoreX,
                                 Entry::ScoreY});
    }
    return scores;
}

Outcome<Results, Entry> computeFigures(const Values& values, bool withScores, Level level) {
    const double rxx = values[Entry::Rxx];
    const double ryy = values[Entry::Ryy];
    const double rxy = values[Entry::Rxy];
    const double sdX = values[Entry::SdX];
    const double sdY = values[Entry::SdY];
    Results results{};
    results.level = level;
    results.decimals = decimalsForUnits(std::min(sdX, sdY));
    results.reliability = reliabilityOfDifference(rxx, ryy, rxy, sdX, sdY);
    results.sdOfDifference = sdOfDifference(rxy, sdX, sdY);
    results.standardError = standardErrorOfDifference(rxx, ryy, sdX, sdY);
    results.criticalDifference = criticalDifference(results.standardError, level);
    // The critical difference is at least the standard error, so its check covers both.
    if (!std::isfinite(results.sdOfDifference) || !std::isfinite(results.criticalDifference)) {
        return tooLarge(values, {Entry::SdX, Entry::SdY});
    }
    if (withScores) {
        auto scores = computeScoreResults(values, results);
        if (auto* refusal = std::get_if<Refusal>(&scores)) {
            return std::move(*refusal);
        }
        results.scores = std::get<ScoreResults>(scores);
    }
    return results;
}

} // namespace

std::string_view nounOf(Entry entry) {
    switch (entry) {
    case Entry::Rxx:
        return "reliability of the first test";
    case Entry::Ryy:
        return "reliability of the second test";
    case Entry::Rxy:
        return "correlation between the tests";
    case Entry::MeanX:
        return "mean of the first test";
    case Entry::MeanY:
        return "mean of the second test";
    case Entry::SdX:
        return "SD of the first test";
    case Entry::SdY:
        return "SD of the second test";
    case Entry::ScoreX:
        return "score on the first test";
    case Entry::ScoreY:
    case Entry::Count:
        break;
    }
    return "score on the second test";
}

Characters charactersOf(Entry entry) {
    switch (entry) {
    case Entry::Rxy:
    case Entry::MeanX:
    case Entry::MeanY:
    case Entry::ScoreX:
    case Entry::ScoreY:
        return Characters::SignedDecimal;
    default:
        return Characters::Decimal;
    }
}

double reliabilityOfDifference(double rxx, double ryy, double rxy, double sdX, double sdY) {
    if (sdX == sdY) {
        return differenceReliability(rxx, ryy, rxy);
    }
    // Rdd = 1 − SE² / SDd², which needs neither square on its own scale.
    const ScaledSds sds = scaleByLarger(sdX, sdY);
    const double ratio = unscaledStandardError(rxx, ryy, sds) / unscaledSdOfDifference(rxy, sds);
    return 1.0 - ratio * ratio;
}

double sdOfDifference(double rxy, double sdX, double sdY) {
    const ScaledSds sds = scaleByLarger(sdX, sdY);
    return sds.larger * unscaledSdOfDifference(rxy, sds);
}

double standardErrorOfDifference(double rxx, double ryy, double sdX, double sdY) {
    const ScaledSds sds = scaleByLarger(sdX, sdY);
    return sds.larger * unscaledStandardError(rxx, ryy, sds);
}

double criticalDifference(double standardError, Level level) {
    return twoSidedNormalQuantile(level) * standardError;
}

std::optional<Interval> trueDifferenceInterval(double reliability, double sdOfDifference,
                                               double meanDifference, double difference,
                                               Level level) {
    if (!(reliability > 0.0)) {
        return std::nullopt;
    }
    // A weighted mean of the two differences, so it stays within their range.
    const double centre = (1.0 - reliability) * meanDifference + reliability * difference;
    const double halfWidth = twoSidedNormalQuantile(level) *
                             (sdOfDifference * std::sqrt(reliability * (1.0 - reliability)));
    return Interval{centre - halfWidth, centre + halfWidth};
}

Outcome<Results, Entry> computeScoreDifference(const Texts& texts, Level level) {
    auto read = readEntries(texts);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return std::move(*refusal);
    }
    const Values& values = std::get<Values>(read);
    if (auto refusal = checkRanges(values)) {
        return std::move(*refusal);
    }
    if (auto refusal = checkFinite(values)) {
        return std::move(*refusal);
    }
    const bool withScores = !texts[Entry::ScoreX].empty();
    if (auto refusal = checkSlips(values, withScores)) {
        return std::move(*refusal);
    }
    return computeFigures(values, withScores, level);
}

std::string formatInterval(const std::optional<Interval>& interval, int decimals) {
    if (!interval) {
        return std::string(messages::noInterval);
    }
    return formatFixed(interval->low, decimals) + " to " + formatFixed(interval->high, decimals);
}

DisplayTexts formatResults(const Results& results) {
    const auto units = [&results](double value) { return formatFixed(value, results.decimals); };
    DisplayTexts texts;
    texts[Result::Reliability] = formatCoefficient(results.reliability);
    texts[Result::SdOfDifference] = units(results.sdOfDifference);
    texts[Result::StandardError] = units(results.standardError);
    texts[Result::CriticalDifference] = units(results.criticalDifference);
    if (const auto& scores = results.scores) {
        texts[Result::Difference] = units(scores->difference);
        texts[Result::Significance] =
            formatSignificance(scores->p, scores->significant, results.level);
        texts[Result::Frequency] = formatPercentage(scores->frequency);
        texts[Result::Interval] = formatInterval(scores->interval, results.decimals);
    }
    return texts;
}

} // namespace quorvel::scoredifference
