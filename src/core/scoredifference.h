#pragma once

// The computation behind the Score Difference window: is the gap between a person's scores on
// two tests real, and how common is a gap of that size?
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
//   7. a figure too large for a double: a mean, SD or score beyond the double range, or a
//      result that would overflow, names the mean, SD or score it is built from;
//   8. a score more than 6 SDs from its test's mean, most likely a slip (1120 for 112); the
//      figures that would overflow are refused only after this step.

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

// The figures that need the two scores.
struct ScoreResults {
    double difference;                // score on the first test minus score on the second
    double meanDifference;            // mean of the first test minus mean of the second
    double p;                         // two-sided, from the standard error of the difference
    bool significant;                 // p below what the level leaves out
    double frequency;                 // share of people with a difference at least this unusual
    std::optional<Interval> interval; // none when the reliability of the difference is <= 0
};

// Every figure is finite.
struct Results {
    Level level;
    int decimals; // of the figures in the tests' units, from the smaller SD
    double reliability;
    double sdOfDifference;
    double standardError;
    double criticalDifference;
    std::optional<ScoreResults> scores; // present when both scores were entered
};

// The texts the window shows, per result; those that need the scores are absent without them.
using DisplayTexts = EnumArray<Result, std::optional<std::string>>;

// The formulas, for SDs above 0 and a correlation below 1. They scale the SDs by the larger
// one, so no square overflows or underflows; a result is infinite only if its true value lies
// beyond the double range.

// (SDx²·Rxx + SDy²·Ryy − 2·Rxy·SDx·SDy) / (SDx² + SDy² − 2·Rxy·SDx·SDy); with equal SDs
// exactly the calculator's differenceReliability. Always finite, and at most 1.
double reliabilityOfDifference(double rxx, double ryy, double rxy, double sdX, double sdY);
// √(SDx² + SDy² − 2·Rxy·SDx·SDy)
double sdOfDifference(double rxy, double sdX, double sdY);
// √(SDx²·(1 − Rxx) + SDy²·(1 − Ryy))
double standardErrorOfDifference(double rxx, double ryy, double sdX, double sdY);
// z · standard error
double criticalDifference(double standardError, Level level);
// Centred on the mean difference moved towards the observed one by the reliability,
// (meanX − meanY) + Rdd·(d − (meanX − meanY)), with a half-width of z · SDd · √(Rdd·(1 − Rdd));
// none when the reliability is 0 or below. For a reliability of at most 1.
std::optional<Interval> trueDifferenceInterval(double reliability, double sdOfDifference,
                                               double meanDifference, double difference,
                                               Level level);

// Validates the entries in the order above, then computes. Significance and frequency judge
// how far the difference lies from the mean difference, as the interval does.
Outcome<Results, Entry> computeScoreDifference(const Texts& texts, Level level);

// "-2.58 to 23.25", or the words of messages::noInterval.
std::string formatInterval(const std::optional<Interval>& interval, int decimals);
// The reliability as the calculator shows it, the figures in the tests' units with
// Results::decimals, p, the frequency as a percentage.
DisplayTexts formatResults(const Results& results);

} // namespace quorvel::scoredifference
