#pragma once

// The computation behind the Profile window: which of a person's scores on a battery of tests
// stand out against the person's own mean, which pairs of scores really differ, and how unusual
// the whole profile is.
//
// A deviation from the person's mean and a difference between two scores are one kind of thing:
// a contrast, a weighted sum Σ wj·Xj of the scores whose weights add up to 0 (for the deviation
// of test i, wj = [j = i] − 1/k; for the pair i − j, +1 on i and −1 on j). Each is judged the
// same way, with R the correlations (1 on the diagonal), SD the scale's SD and rj the
// reliabilities:
//   standard error   SD·√(Σ wj²·(1 − rj))  how far measurement error alone spreads it;
//   SD               SD·√(wᵀRw)           how far it spreads among people;
//   critical value   z·standard error, z the two-sided normal quantile of alpha, or of alpha
//                    divided by the number of comparisons when they are adjusted for (Bonferroni:
//                    k deviations, k·(k − 1)/2 pairs; with two tests the two deviations, each
//                    half the difference, and the pair are one comparison);
//   p                erfc(|contrast| / (standard error·√2)), significant when below that alpha;
//   frequency        erfc(|contrast| / (SD·√2)), the share of people with a contrast at least
//                    this large, either way; in this direction, half that: the share with one at
//                    least this large of the same sign;
//   reliability      1 − standard error² / SD²; for the deviations of two tests, which are half
//                    their difference, the calculator's reliability of the difference.
// Where the correlations leave a contrast no spread among people (wᵀRw within rounding of 0, as
// for the difference of two tests that correlate 1), its SD is 0, and its frequencies and
// reliability have no value.
// The whole profile is judged by its Mahalanobis distance D² = z′R⁻¹z of the standardized scores
// z = (X − mean of the scale) / SD, and the share of people with a more unusual profile, the
// upper tail of chi-squared on k degrees of freedom; only where R is invertible (see
// CorrelationsKind): singular correlations, which a group of people can show, leave it undefined.
//
// The window hands over its entries as typed, the confidence level and whether to adjust; it
// gets back the figures (and, through formatResults, their texts) or the first refusal. Refusals
// come in this order:
//   1. an entry, in the order of the window, that is empty or does not read as a number: the
//      mean and SD of the scale, then for each test its score and reliability (a name may be
//      anything, and empty: the test is then called "test 3"), then the correlations in the
//      order of pairsByRow, or the one for every pair;
//   2. the checks of the battery, in the order of checkBattery;
//   3. a score beyond the double range: the refusal names the score farthest from the scale's
//      mean;
//   4. a score more than 6 SDs of the scale from its mean, most likely a slip (1120 for 112):
//      the first such score in the window's order, with slipMessage;
//   5. a figure beyond the double range: the SD of the scale where a spread or an interval
//      built from it would be, otherwise the score farthest from the scale's mean;
//   6. a spread or a half-width of an interval, not 0, that falls below the normal doubles
//      (about 2.2e-308), where its digits, and the p and frequencies worked out from it, would be
//      lost: the SD of the scale, too small to compute with.
// Reading a battery alone (readBattery) stops after step 2: the scores are not read, so no score
// is ever taken for a slip there.

#include "battery.h"
#include "distributions.h"
#include "enumarray.h"
#include "numbers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::profile {

struct TestTexts {
    std::string_view name;
    std::string_view score;
    std::string_view reliability;
};

// The entries as typed, for 2 to 12 tests.
struct Texts {
    std::string_view scaleMean;
    std::string_view scaleSd;
    std::vector<TestTexts> tests;
    bool sameCorrelation = false;
    std::string_view correlationForEveryPair;   // with sameCorrelation
    std::vector<std::string_view> correlations; // without it: one a pair, in pairsOf order
};

struct Options {
    Level level = Level::NinetyFive;
    bool adjusted = false; // for the number of comparisons
};

// What an entry of a number takes: the reliabilities and the SD of the scale digits and a point,
// the mean of the scale, the scores and the correlations a minus sign too. (A name is text.)
Characters charactersOf(EntryKind kind);

// Reads and checks the battery of the entries, in the order above; the scores are not read.
Outcome<Battery, EntryId> readBattery(const Texts& texts);

// The weights of the deviation of `test` from the mean of all `tests` scores, and of the
// difference of a pair (the first test minus the second).
std::vector<double> deviationWeights(int test, int tests);
std::vector<double> pairWeights(TestPair pair, int tests);

// The comparisons the verdicts on the deviations are adjusted for: k, or 1 for two tests.
int deviationComparisons(int tests);

// A contrast of the scores, judged as above.
struct Judgement {
    double value;         // Σ wj·Xj, in the scale's units
    double standardError; // in the scale's units
    double sd;            // in the scale's units; 0 without spread among people
    double alpha;         // what the verdict is reached at
    double criticalValue; // in the scale's units
    double p;
    bool significant; // p < alpha
    // None without spread among people.
    std::optional<double> frequency;            // either way
    std::optional<double> frequencyInDirection; // in the contrast's own direction
    std::optional<double> reliability;
};

// How spread a contrast with these weights is, as multiples of the scale's SD: √(Σ wj²·(1 − rj))
// and √(wᵀRw), the latter 0 where wᵀRw is within rounding of 0. For weights of the battery's
// size.
struct Spread {
    double standardError;
    double sd;
};
Spread spreadOf(const std::vector<double>& weights, const Battery& battery);

enum class Verdict { Strength, Weakness, Neither };
Verdict verdictOf(const Judgement& deviation);

// A range of the scale, from low to high.
struct Interval {
    double low;
    double high;
};

// Every figure is finite.
struct Results {
    Options options;
    int decimals; // of the figures in the scale's units, from its SD
    Battery battery;
    std::vector<double> scores;
    double personMean;
    std::vector<Judgement> deviations; // a test each
    std::vector<Judgement> pairs;      // a pair each, in pairsOf order
    // Each score's interval of the true score, as the common test manuals give it: around the
    // estimated true score M + r(X − M), ± z·SD·√(r(1 − r)), M and SD the scale's, r the test's
    // reliability, z of the level (never adjusted: it is one score's interval).
    std::vector<Interval> intervals;
    CorrelationsKind correlations;
    // With invertible correlations only.
    struct Unusualness {
        double distance; // D²
        double p;        // the share of people with a more unusual profile
    };
    std::optional<Unusualness> unusualness;
};

// Validates the entries in the order above, then computes.
Outcome<Results, EntryId> computeProfile(const Texts& texts, Options options);

// The columns of the two tables, and their headers.
enum class DeviationColumn {
    Test,
    Score,
    TrueScoreInterval, // "103.06 to 119.02"
    Deviation,
    CriticalValue,
    P,
    Verdict,
    Frequency,
    InThisDirection,
    Reliability,
    Count
};
enum class PairColumn {
    Pair,
    Difference,
    CriticalDifference,
    P,
    Verdict,
    Frequency,
    InThisDirection,
    Count
};
std::string_view headerOf(DeviationColumn column);
std::string_view headerOf(PairColumn column);

// "strength", "weakness", "neither".
std::string_view wordsOf(Verdict verdict);

// What the columns "Frequency" and "In this direction" of each table count, in the words of a
// note under it.
inline constexpr std::string_view deviationFrequencyNote =
    "Frequency: the share of people whose score lies at least this far from their own mean, "
    "either way; in this direction: at least this far above their own mean for a score above it, "
    "below it for a score below";
inline constexpr std::string_view pairFrequencyNote =
    "Frequency: the share of people whose two scores differ at least this much, either way; in "
    "this direction: whose first score exceeds the second by at least this much, or falls short "
    "of it by at least this much for a negative difference";
// A frequency or reliability without spread among people, and what the note says of it.
inline constexpr std::string_view noSpread = "no spread";
inline constexpr std::string_view deviationNoSpreadNote =
    "No spread: the correlations leave no spread among people in this deviation (its SD is 0), "
    "so how common it is and how reliable it is have no value";
inline constexpr std::string_view pairNoSpreadNote =
    "No spread: the correlations leave no spread among people in this difference (its SD is 0), "
    "so how common it is has no value";

// The line of the whole profile where the correlations are not invertible.
inline constexpr std::string_view singularProfile =
    "Cannot be judged: with these correlations the scores of some tests are fully determined by "
    "the others";
inline constexpr std::string_view nearlySingularProfile =
    "Cannot be judged: with these correlations the scores of some tests are all but fully "
    "determined by the others, and the result would rest on the last digits of the correlations";

// The texts the window shows: figures in the scale's units with Results::decimals, p in the APA
// way against the alpha its verdict used, frequencies as percentages, reliabilities as the
// calculator writes them.
struct DisplayTexts {
    std::vector<EnumArray<DeviationColumn, std::string>> deviations;
    std::vector<EnumArray<PairColumn, std::string>> pairs;
    // The level of significance the verdicts of each table used, as reports name it, and how it
    // came about: "A strength or weakness is a deviation significant at the .05 level, not
    // adjusted for 5 comparisons"; "Each difference judged at the .005 level: .05 / 10, adjusted
    // for 10 comparisons". The alpha is written with at least the decimals of any p of its
    // table, so that a p and the alpha beside it never seem to disagree; the pairs' verdicts
    // name the same alpha. With two tests the deviations' note says first why they are one
    // comparison: "With two tests each deviation is half their difference, one comparison with
    // the pair: a strength or weakness is a deviation significant at the .05 level, for the only
    // comparison".
    std::string deviationNote;
    std::string pairNote;
    // What the frequencies count: deviationFrequencyNote and pairFrequencyNote, each followed by
    // its no-spread note where a row of its table has no spread.
    std::string deviationFrequencies;
    std::string pairFrequencies;
    // "D² = 4.25, p = .514, not significant at the .05 level: 51.4 % of people have a more
    // unusual profile": one test of the whole profile, never adjusted; with correlations that
    // are not invertible, why it cannot be judged.
    std::string wholeProfile;
    // The mean of the person's scores, in the scale's units.
    std::string personMean;
    // What the chart shows, in words, for a screen reader.
    std::string chartDescription;
};
DisplayTexts formatResults(const Results& results);

// The last line of the chart's legend, so that a bar crossing the mean line beside a strength
// or weakness is no contradiction.
inline constexpr std::string_view chartVerdictNote =
    "Strengths and weaknesses are judged on each score's deviation from the person's mean, not on "
    "its bar";

// The chart's words before anything is computed.
std::string emptyChartDescription();

} // namespace quorvel::profile
