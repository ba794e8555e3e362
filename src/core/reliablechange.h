#pragma once

// The computation behind the Reliable Change window: has a person really changed between two
// testings with the same test, or is the change within what measurement error, practice and
// regression to the mean make of it? Five methods judge the same two scores side by side, and,
// given a clinical and a healthy sample, the second score is placed against their cutoffs.
//
// The means, SDs, reliability and size are those of a retest sample: the difference of its two
// means is the practice effect.
//
// The window hands over its twelve entries as typed, the confidence level and which way is
// better; it gets back either the figures (and, through formatResults, their texts) or the first
// refusal, which names the entry the user must correct. Refusals come in this order:
//   1. going through the entries in the order of the Entry enumeration, one that is empty or
//      does not read as a number; the size of the retest sample may be empty, and so may the
//      four entries of the samples together (once one of them is filled, the first empty one is
//      refused);
//   2. a reliability outside 0 to 1, then one of exactly 1;
//   3. going through the entries in order again, an SD that is not above 0, or a size of the
//      retest sample that is not a whole number of at least 3;
//   4. a score, mean or SD beyond the double range;
//   5. a score more than 6 SDs from its mean, most likely a slip (1120 for 112): the score at
//      the first testing against the mean and SD at the first testing, then the score at the
//      second testing against those at the second;
//   6. the two samples on the wrong sides of each other, naming the mean of the healthy sample:
//      with higher scores better its mean must lie above the clinical sample's, with lower
//      scores better below it, and two equal means leave no cutoff between the samples;
//   7. a figure too large for a double, naming the score, mean or SD of the largest magnitude
//      among those it is built from.

#include "distributions.h"
#include "enumarray.h"
#include "numbers.h"
#include "refusal.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::reliablechange {

enum class Entry {
    FirstScore,
    SecondScore,
    Reliability,
    FirstMean,
    SecondMean,
    FirstSd,
    SecondSd,
    SampleSize,
    ClinicalMean,
    ClinicalSd,
    HealthyMean,
    HealthySd,
    Count
};

// What an entry holds.
enum class Holds { Score, Reliability, Mean, Sd, SampleSize };

// What the computation, its messages and the window know of an entry.
struct EntryFacts {
    Entry entry;
    // As the messages name it and, with a capital first letter, the window's label:
    // "SD at the first testing".
    std::string_view noun;
    // The scores and means take a minus sign, the size of the retest sample digits alone.
    Characters characters;
    Holds holds;
    // One of the four entries of a clinical and a healthy sample, which are filled together or
    // not at all.
    bool ofTheSamples;
};

inline constexpr EntryFacts entryFacts[] = {
    {Entry::FirstScore, "score at the first testing", Characters::SignedDecimal, Holds::Score,
     false},
    {Entry::SecondScore, "score at the second testing", Characters::SignedDecimal, Holds::Score,
     false},
    {Entry::Reliability, "test-retest reliability", Characters::Decimal, Holds::Reliability, false},
    {Entry::FirstMean, "mean at the first testing", Characters::SignedDecimal, Holds::Mean, false},
    {Entry::SecondMean, "mean at the second testing", Characters::SignedDecimal, Holds::Mean,
     false},
    {Entry::FirstSd, "SD at the first testing", Characters::Decimal, Holds::Sd, false},
    {Entry::SecondSd, "SD at the second testing", Characters::Decimal, Holds::Sd, false},
    {Entry::SampleSize, "size of the retest sample", Characters::Digits, Holds::SampleSize, false},
    {Entry::ClinicalMean, "mean of a clinical sample", Characters::SignedDecimal, Holds::Mean,
     true},
    {Entry::ClinicalSd, "SD of a clinical sample", Characters::Decimal, Holds::Sd, true},
    {Entry::HealthyMean, "mean of a healthy sample", Characters::SignedDecimal, Holds::Mean, true},
    {Entry::HealthySd, "SD of a healthy sample", Characters::Decimal, Holds::Sd, true},
};
static_assert(rowsFollowEnumeration(entryFacts, &EntryFacts::entry));

constexpr const EntryFacts& factsOf(Entry entry) {
    return entryFacts[indexOf(entry)];
}

// The rows of the results, in the order the window shows them.
enum class Method {
    JacobsonTruax,
    PracticeAdjusted,
    PracticeAdjustedBothSds,
    RegressionBased,
    RegressionBasedSmallSample,
    Count
};

// The columns of the results.
enum class Column { ExpectedScore, StandardError, ChangeIndex, P, Verdict, Range, Count };

// The figures of the clinical samples, shown when all four samples' entries are filled.
enum class Clinical { CutoffA, CutoffB, CutoffC, Classification, Count };

enum class Verdict { Improvement, Decline, NoChange };

enum class Classification { Recovered, Improved, Unchanged, Deteriorated };

using Texts = EnumArray<Entry, std::string_view>;
using Refusal = quorvel::Refusal<Entry>;

// An entry's noun and characters, from its facts.
constexpr std::string_view nounOf(Entry entry) {
    return factsOf(entry).noun;
}
constexpr Characters charactersOf(Entry entry) {
    return factsOf(entry).characters;
}
// "Jacobson-Truax", "Regression-based, small sample".
std::string_view nameOf(Method method);
// "Expected second score", "Range without real change".
std::string_view nameOf(Column column);
// "Cutoff a", "Classification".
std::string_view nameOf(Clinical figure);
// "reliable improvement", "no reliable change".
std::string_view wordsOf(Verdict verdict);
// "recovered", "deteriorated".
std::string_view wordsOf(Classification classification);
// The classification as the window shows it: its words, and for an improvement of someone
// already past c at the first testing, "improved, already past c at the first testing".
std::string classificationText(Classification classification, bool firstPastC);

namespace messages {
inline constexpr std::string_view reliabilityOfOne =
    "The change cannot be judged when the test-retest reliability is 1.00";
inline constexpr std::string_view sampleSizeNotWhole =
    "The size of the retest sample must be a whole number of at least 3";
inline constexpr std::string_view needsSampleSize = "needs the size of the retest sample";
inline constexpr std::string_view healthyBelowClinical =
    "The mean of a healthy sample must be above the mean of a clinical sample when Higher scores "
    "are better is checked";
inline constexpr std::string_view healthyAboveClinical =
    "The mean of a healthy sample must be below the mean of a clinical sample when Higher scores "
    "are better is unchecked";
inline constexpr std::string_view healthyEqualsClinical =
    "The mean of a healthy sample must differ from the mean of a clinical sample: no cutoff can "
    "lie between two equal means";
// Follows "improved" where the first score already lay past c.
inline constexpr std::string_view alreadyPastC = "already past c at the first testing";
} // namespace messages

// How one method judges the change.
struct Judgement {
    double expected;      // the second score expected without real change, Ŷ
    double standardError; // of X2 − Ŷ
    double index;         // (X2 − Ŷ) / standard error: z, or t on N − 2 degrees of freedom
    double p;             // two-sided, from the normal or the t distribution
    Verdict verdict;      // reliable when p is below what the level leaves out
    double low;           // Ŷ ± the level's two-sided quantile times the standard error
    double high;
};

struct Cutoffs {
    double a; // 2 SDs beyond the clinical mean, towards health
    double b; // 2 SDs from the healthy mean, towards the clinical range
    double c; // where the two samples' distributions are equally far, in their own SDs
};

// By the Jacobson-Truax verdict and cutoff c (Jacobson & Truax, 1991): recovered is a reliable
// improvement from the clinical side of c (a score exactly at c included) to past it; a reliable
// improvement of someone already past c at the first testing is improved, and any reliable
// decline is deteriorated, whichever side of c it starts or ends on.
struct ClinicalResults {
    Cutoffs cutoffs;
    Classification classification;
    bool firstPastC; // the first score already lay past c, on the healthy side
};

// Every figure is finite.
struct Results {
    Level level;
    bool higherIsBetter;
    int decimals; // of the figures in the tests' units, from the smaller SD
    // The small-sample row is absent without the size of the retest sample.
    EnumArray<Method, std::optional<Judgement>> judgements;
    std::optional<ClinicalResults> clinical; // present with all four entries of the samples
};

// The texts of one row, per column.
using RowTexts = EnumArray<Column, std::string>;

struct DisplayTexts {
    EnumArray<Method, RowTexts> rows;
    // Absent without the samples' entries.
    std::optional<EnumArray<Clinical, std::string>> clinical;
};

// Validates the entries in the order above, then computes.
Outcome<Results, Entry> computeReliableChange(const Texts& texts, Level level, bool higherIsBetter);

// ---- a test's figures, kept in a file ------------------------------------------------------

// Whether an entry holds a figure of the test, which a file keeps, rather than the person's:
// every entry but the two scores.
constexpr bool isTestEntry(Entry entry) {
    return factsOf(entry).holds != Holds::Score;
}

// A test as a file keeps it: its name, which way is better, and the figures of its entries
// (isTestEntry): the size of the retest sample and the four entries of the samples only where
// they are given. Never a person's scores.
struct TestFigures {
    std::string name; // on one line, without blanks around it; empty for none
    bool higherIsBetter = true;
    EnumArray<Entry, std::optional<double>> values{};

    friend bool operator==(const TestFigures&, const TestFigures&) = default;
};

// The test's entries of `texts` (the scores are not read), refused as computeReliableChange
// refuses them in steps 1 to 4 and 6: what Save Test writes. The name is taken as it is given.
Outcome<TestFigures, Entry> readTestFigures(const Texts& texts, std::string_view name,
                                            bool higherIsBetter);
// The same checks of a test's figures, for one from a file: the first refusal, or none. Values
// of the scores are not read, and the name is not judged here.
std::optional<Refusal> checkTestFigures(const TestFigures& figures);

// The expected scores and change indices in the tests' units with Results::decimals, the
// change indices with two decimals, p as the Score Difference window shows it without its
// leading "p" (".330", "< .001"), the verdict in words, the range "78.49 to 105.51"; the
// small-sample row without the size of the retest sample says so in its first cell alone.
DisplayTexts formatResults(const Results& results);

} // namespace quorvel::reliablechange
