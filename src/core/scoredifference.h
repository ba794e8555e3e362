#pragma once

// The computation behind the Score Difference window: is the gap between a person's scores on
// two tests real, and how common is a gap of that size?
//
// Raw points of two scales cannot be subtracted: where the tests' means or SDs differ, the second
// score is first put on the first test's scale, y′ = meanX + (y − meanY)·SDx/SDy, and the
// difference is x − y′. Every figure is then in the first test's points, and the mean difference
// on the common scale is 0. With the same mean and SD, y′ is the second score itself.
//
// The window hands over its nine entries as typed and the confidence level; it gets back either
// the figures (and, through formatResults, their texts) or the first refusal, which names the
// entry the user must correct. Refusals come in this order, each step going through its entries
// in the order of the Entry enumeration:
//   1. a coefficient (Rxx, Ryy, Rxy) that is empty, or that does not read as a number;
//   2. a mean or SD (MeanX, MeanY, SdX, SdY) that is empty, or that does not read as a number;
//   3. a score that is empty while the other is not, or that does not read as a number
//      (both scores empty is fine: the figures that need them are then left out);
//   4. a coefficient out of its range;
//   5. a correlation of exactly 1;
//   6. an SD that is not above 0 (a positive SD too small for a double reads as 0);
//   7. a mean, SD or score beyond the double range;
//   8. a score more than 6 SDs from its own test's mean, most likely a slip (1120 for 112);
//   9. a result that would overflow. Every result lies within a few SDs of the first test's
//      mean (the slip guard keeps the second score's standard score within 6), so it names the
//      largest of the first test's mean, SD and score it is built from: the SD for the spreads,
//      the mean or SD for the converted second score.

#include "distributions.h"
#include "enumarray.h"
#include "numbers.h"
#include "refusal.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::scoredifference {

enum class Entry { Rxx, Ryy, Rxy, MeanX, MeanY, SdX, SdY, ScoreX, ScoreY, Count };
inline constexpr std::size_t entryCount = countOf<Entry>;

// The results, in the order the window shows them.
enum class Result {
    Reliability,
    SdOfDifference,
    StandardError,
    CriticalDifference,
    SecondOnFirstScale, // only where the tests' scales differ
    Difference,
    Significance,
    Frequency,
    Interval,
    Count
};

// The entries as typed; the scores may both be empty.
using Texts = EnumArray<Entry, std::string_view>;
using Refusal = quorvel::Refusal<Entry>;

// What an entry holds, as its messages name it: "SD of the first test".
std::string_view nounOf(Entry entry);
// The correlation, the means and the scores take a minus sign; the others do not.
Characters charactersOf(Entry entry);

namespace messages {
inline constexpr std::string_view scoresIncomplete = "Please enter both scores, or neither";
inline constexpr std::string_view noInterval = "none: the difference is not reliable";
} // namespace messages

// The range within which the true difference lies at the chosen level.
struct Interval {
    double low;
    double high;
};

// The figures that need the two scores, all in the first test's points.
struct ScoreResults {
    double secondOnFirstScale;        // y′, the second score itself where the scales are the same
    double difference;                // x − y′
    double p;                         // two-sided, from the standard error of the difference
    bool significant;                 // p below what the level leaves out
    double frequency;                 // share of people with a difference at least this far from
                                      // 0, either way
    double frequencyInDirection;      // the same, in the direction of this difference only
    std::optional<Interval> interval; // none when the reliability of the difference is <= 0
};

// Every figure is finite.
struct Results {
    Level level;
    int decimals;      // of the figures in the tests' units, from the first test's SD
    bool scalesDiffer; // the tests' means or SDs differ, so the second score is converted
    double reliability;
    double sdOfDifference;
    double standardError;
    double criticalDifference;
    std::optional<ScoreResults> scores; // present when both scores were entered
};

// The texts the window shows, per result; those that need the scores are absent without them,
// and the second score on the first test's scale is absent where the scales are the same.
using DisplayTexts = EnumArray<Result, std::optional<std::string>>;

// The formulas, for SDs above 0 and a correlation below 1, all in the first test's points. A
// result is infinite only if its true value lies beyond the double range.

// y′ = meanX + (y − meanY)·SDx/SDy; exactly y where the means and the SDs are the same. Finite
// for scales however far apart, as long as y lies within a few SDs of meanY and the result
// itself is within the double range.
double secondOnFirstScale(double score, double meanY, double sdY, double meanX, double sdX);
// SDx·√(2 − 2·Rxy): how far differences spread in the population.
double sdOfDifference(double rxy, double sdX);
// SDx·√(2 − Rxx − Ryy): how far measurement error alone spreads a person's difference.
double standardErrorOfDifference(double rxx, double ryy, double sdX);
// z · standard error
double criticalDifference(double standardError, Level level);
// Centred on the difference moved towards the mean difference, 0, by the reliability, Rdd·d,
// with a half-width of z · SDd · √(Rdd·(1 − Rdd)); none when the reliability is 0 or below. For
// a reliability of at most 1.
std::optional<Interval> trueDifferenceInterval(double reliability, double sdOfDifference,
                                               double difference, Level level);

// Validates the entries in the order above, then computes. The reliability of the difference is
// the calculator's, whatever the SDs; significance and frequency judge how far the difference
// lies from 0, as the interval does.
Outcome<Results, Entry> computeScoreDifference(const Texts& texts, Level level);

// ---- the tests' figures, kept in a file ---------------------------------------------------

// Whether an entry holds a figure of the tests, which a file keeps, rather than the person's:
// every entry but the two scores.
constexpr bool isTestEntry(Entry entry) {
    return entry != Entry::ScoreX && entry != Entry::ScoreY;
}

// Two tests as a file keeps them: their names and the figures of their entries (isTestEntry),
// every one of them. Never a person's scores.
struct TestFigures {
    std::string firstName; // on one line, without blanks around it; empty for none
    std::string secondName;
    EnumArray<Entry, double> values{}; // the scores' are not used

    friend bool operator==(const TestFigures&, const TestFigures&) = default;
};

// The tests' entries of `texts` (the scores are not read), refused as computeScoreDifference
// refuses them without scores: what Save Tests writes, and every pair it writes computes. The
// names are taken as they are given.
Outcome<TestFigures, Entry> readTestFigures(const Texts& texts, std::string_view firstName,
                                            std::string_view secondName);
// The same checks of two tests' figures, for those from a file: the first refusal, or none. The
// names are not judged here.
std::optional<Refusal> checkTestFigures(const TestFigures& figures);

// "-2.58 to 23.25", or the words of messages::noInterval.
std::string formatInterval(const std::optional<Interval>& interval, int decimals);
// "29.2 % either way, 14.6 % in this direction".
std::string formatFrequency(double eitherWay, double inDirection);
// The reliability as the calculator shows it, the figures in the tests' units with
// Results::decimals, p, the frequencies as percentages.
DisplayTexts formatResults(const Results& results);

} // namespace quorvel::scoredifference
