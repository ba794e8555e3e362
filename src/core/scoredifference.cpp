#include "scoredifference.h"

#include "formatting.h"
#include "reliability.h"

#include <cmath>
#include <initializer_list>

namespace quorvel::scoredifference {

namespace {

// The nine entries as numbers, once each has been read.
using Values = EnumArray<Entry, double>;

bool isScore(Entry entry) {
    return entry == Entry::ScoreX || entry == Entry::ScoreY;
}

// Steps 1 to 3: each entry is there and reads as a number, in order; the scores may be
// missing together.
Outcome<Values, Entry> readEntries(const Texts& texts) {
    const bool noScores = texts[Entry::ScoreX].empty() && texts[Entry::ScoreY].empty();
    const auto whenEmpty = [noScores](Entry entry) -> std::optional<std::string> {
        if (!isScore(entry)) {
            return missingMessage(nounOf(entry));
        }
        if (noScores) {
            return std::nullopt;
        }
        return std::string(messages::scoresIncomplete);
    };
    return quorvel::readEntries(texts, EntryReading<Entry>{
                                           .reads = [](Entry) { return true; },
                                           .whenEmpty = whenEmpty,
                                           .nounOf = nounOf,
                                           .charactersOf = charactersOf,
                                       });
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

// Step 7.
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
    return refuseFirstSlip<Entry>(
        {{Entry::ScoreX, values[Entry::ScoreX], values[Entry::MeanX], values[Entry::SdX]},
         {Entry::ScoreY, values[Entry::ScoreY], values[Entry::MeanY], values[Entry::SdY]}},
        nounOf);
}

// How many SDs a score lies from its mean, also where the two lie so far apart that their
// distance is beyond the double range (halved, it is not).
double standardScore(double score, double mean, double sd) {
    const double deviation = score - mean;
    if (std::isfinite(deviation)) {
        return deviation / sd;
    }
    return (score / 2 - mean / 2) / sd * 2;
}

bool scalesDiffer(const Values& values) {
    return values[Entry::MeanX] != values[Entry::MeanY] || values[Entry::SdX] != values[Entry::SdY];
}

// The score and the converted one, and so the figures built from their difference, lie within a
// few SDs of the first test's mean; the second score is among them only where it is not
// converted (converted, it is built from the first test's mean and SD).
Refusal differenceTooLarge(const Values& values, bool scalesDiffer) {
    if (scalesDiffer) {
        return tooLarge(values, {Entry::MeanX, Entry::SdX, Entry::ScoreX}, nounOf);
    }
    return tooLarge(values, {Entry::MeanX, Entry::SdX, Entry::ScoreX, Entry::ScoreY}, nounOf);
}

// Step 9, for the figures that need the scores.
std::variant<ScoreResults, Refusal> computeScoreResults(const Values& values,
                                                        const Results& results) {
    ScoreResults scores{};
    scores.secondOnFirstScale =
        secondOnFirstScale(values[Entry::ScoreY], values[Entry::MeanY], values[Entry::SdY],
                           values[Entry::MeanX], values[Entry::SdX]);
    if (!std::isfinite(scores.secondOnFirstScale)) {
        return tooLarge(values, {Entry::MeanX, Entry::SdX}, nounOf);
    }
    scores.difference = values[Entry::ScoreX] - scores.secondOnFirstScale;
    if (!std::isfinite(scores.difference)) {
        return differenceTooLarge(values, results.scalesDiffer);
    }
    scores.p = twoSidedNormalTail(scores.difference, results.standardError);
    scores.significant = scores.p < alphaOf(results.level);
    scores.frequency = twoSidedNormalTail(scores.difference, results.sdOfDifference);
    scores.frequencyInDirection = oneSidedNormalTail(scores.difference, results.sdOfDifference);
    scores.interval = trueDifferenceInterval(results.reliability, results.sdOfDifference,
                                             scores.difference, results.level);
    if (scores.interval &&
        !(std::isfinite(scores.interval->low) && std::isfinite(scores.interval->high))) {
        return differenceTooLarge(values, results.scalesDiffer);
    }
    return scores;
}

Outcome<Results, Entry> computeFigures(const Values& values, bool withScores, Level level) {
    const double sdX = values[Entry::SdX];
    Results results{};
    results.level = level;
    results.decimals = decimalsForUnits(sdX);
    results.scalesDiffer = scalesDiffer(values);
    results.reliability =
        differenceReliability(values[Entry::Rxx], values[Entry::Ryy], values[Entry::Rxy]);
    results.sdOfDifference = sdOfDifference(values[Entry::Rxy], sdX);
    results.standardError = standardErrorOfDifference(values[Entry::Rxx], values[Entry::Ryy], sdX);
    results.criticalDifference = criticalDifference(results.standardError, level);
    // The critical difference is at least the standard error, so its check covers both.
    if (!std::isfinite(results.sdOfDifference) || !std::isfinite(results.criticalDifference)) {
        return refuse(Entry::SdX, tooLargeMessage(nounOf(Entry::SdX)));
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

double secondOnFirstScale(double score, double meanY, double sdY, double meanX, double sdX) {
    if (meanX == meanY && sdX == sdY) {
        return score;
    }
    const double deviation = score - meanY;
    const double ratio = sdX / sdY;
    if (std::isfinite(deviation) && std::isnormal(ratio)) {
        return meanX + deviation * ratio;
    }
    // SDs so far apart that their ratio, or a score so far from its mean that its distance, lies
    // beyond the double range: through the standard score, which stays small.
    return meanX + standardScore(score, meanY, sdY) * sdX;
}

double sdOfDifference(double rxy, double sdX) {
    return sdX * std::sqrt(2.0 * (1.0 - rxy));
}

// 1 − Rxx and 1 − Ryy are exact for reliabilities near 1, where 2 − Rxx − Ryy would not be.
double standardErrorOfDifference(double rxx, double ryy, double sdX) {
    return sdX * std::sqrt((1.0 - rxx) + (1.0 - ryy));
}

double criticalDifference(double standardError, Level level) {
    return twoSidedNormalQuantile(level) * standardError;
}

std::optional<Interval> trueDifferenceInterval(double reliability, double sdOfDifference,
                                               double difference, Level level) {
    if (!(reliability > 0.0)) {
        return std::nullopt;
    }
    const double centre = reliability * difference;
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

Outcome<TestFigures, Entry> readTestFigures(const Texts& texts, std::string_view firstName,
                                            std::string_view secondName) {
    Texts withoutScores = texts;
    withoutScores[Entry::ScoreX] = {};
    withoutScores[Entry::ScoreY] = {};
    // The level changes no refusal.
    const auto outcome = computeScoreDifference(withoutScores, Level::NinetyFive);
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
        return *refusal;
    }
    TestFigures figures{std::string(firstName), std::string(secondName), {}};
    for (const Entry entry : allOf<Entry>()) {
        if (isTestEntry(entry)) {
            figures.values[entry] = readNumber(texts[entry]).value_or(0.0);
        }
    }
    return figures;
}

// The figures as the entries would show them, read and checked as the entries are.
std::optional<Refusal> checkTestFigures(const TestFigures& figures) {
    EnumArray<Entry, std::string> shown;
    Texts texts;
    for (const Entry entry : allOf<Entry>()) {
        if (isTestEntry(entry)) {
            shown[entry] = entryText(figures.values[entry]);
        }
        texts[entry] = shown[entry];
    }
    const auto read = readTestFigures(texts, figures.firstName, figures.secondName);
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
        return *refusal;
    }
    return std::nullopt;
}

std::string formatInterval(const std::optional<Interval>& interval, int decimals) {
    if (!interval) {
        return std::string(messages::noInterval);
    }
    return formatFixed(interval->low, decimals) + " to " + formatFixed(interval->high, decimals);
}

std::string formatFrequency(double eitherWay, double inDirection) {
    return formatPercentage(eitherWay) + " either way, " + formatPercentage(inDirection) +
           " in this direction";
}

DisplayTexts formatResults(const Results& results) {
    const auto units = [&results](double value) { return formatFixed(value, results.decimals); };
    DisplayTexts texts;
    texts[Result::Reliability] = formatCoefficient(results.reliability);
    texts[Result::SdOfDifference] = units(results.sdOfDifference);
    texts[Result::StandardError] = units(results.standardError);
    texts[Result::CriticalDifference] = units(results.criticalDifference);
    if (const auto& scores = results.scores) {
        if (results.scalesDiffer) {
            texts[Result::SecondOnFirstScale] = units(scores->secondOnFirstScale);
        }
        texts[Result::Difference] = units(scores->difference);
        texts[Result::Significance] =
            formatSignificance(scores->p, scores->significant, results.level);
        texts[Result::Frequency] = formatFrequency(scores->frequency, scores->frequencyInDirection);
        texts[Result::Interval] = formatInterval(scores->interval, results.decimals);
    }
    return texts;
}

} // namespace quorvel::scoredifference
