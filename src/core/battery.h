#pragma once

// A battery of tests as the Profile window knows it: the scale all its scores are on, each
// test's name and reliability, and the correlations between the tests. It is what the user
// types once and keeps in a file; a person's scores are never part of it.
//
// Tests are counted from 0 here; the window and the messages count them from 1. A pair of tests
// is written with its lower test first.

#include "formatting.h"
#include "lowscores.h"
#include "numbers.h"
#include "refusal.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::profile {

inline constexpr int fewestTests = 2;
inline constexpr int mostTests = 12;
// The most characters a test's name may have, counted as the window's entry counts them (in
// UTF-16 units: a character beyond U+FFFF counts twice).
inline constexpr std::size_t longestName = testNameLength;

struct TestPair {
    int first;
    int second; // above first

    friend bool operator==(const TestPair&, const TestPair&) = default;
};

// k·(k − 1)/2.
int pairCount(int tests);
// Every pair, first by its lower test, then by its higher one: (0, 1), (0, 2), ..., (0, k − 1),
// (1, 2), ...: the order of the table of pairs and of Battery::correlations.
std::vector<TestPair> pairsOf(int tests);
// Where a pair stands in pairsOf(tests).
int pairIndex(TestPair pair, int tests);
// Every pair in the order of the lower triangle of the matrix the window lays the correlations
// out in, read row by row: (0, 1), (0, 2), (1, 2), (0, 3), (1, 3), (2, 3), ...: the order
// in which the correlations are read and checked.
std::vector<TestPair> pairsByRow(int tests);

// Tests taken from a battery of `tests` in a new order, some perhaps left out: new test i is old
// test from[i]. For each pair of the new battery, in pairsOf(from.size()) order, where its
// correlation stands in pairsOf(tests): what a test moved or removed takes along.
std::vector<int> pairsTakenAlong(const std::vector<int>& from, int tests);

// Which entry of the window a refusal names.
enum class EntryKind {
    ScaleMean,
    ScaleSd,
    Name,
    Score, // a person's score, which a battery does not hold
    Reliability,
    Correlation,
    CorrelationForEveryPair,
};

struct EntryId {
    EntryKind kind;
    int test = 0;  // the test of a name, score or reliability, the lower test of a correlation
    int other = 0; // the higher test of a correlation

    static EntryId scaleMean() { return {EntryKind::ScaleMean}; }
    static EntryId scaleSd() { return {EntryKind::ScaleSd}; }
    static EntryId name(int test) { return {EntryKind::Name, test}; }
    static EntryId score(int test) { return {EntryKind::Score, test}; }
    static EntryId reliability(int test) { return {EntryKind::Reliability, test}; }
    static EntryId correlation(TestPair pair) {
        return {EntryKind::Correlation, pair.first, pair.second};
    }
    static EntryId correlationForEveryPair() { return {EntryKind::CorrelationForEveryPair}; }

    friend bool operator==(const EntryId&, const EntryId&) = default;
};

using Refusal = quorvel::Refusal<EntryId>;

struct Scale {
    double mean;
    double sd;

    friend bool operator==(const Scale&, const Scale&) = default;
};

struct BatteryTest {
    std::string name; // as shown, without blanks around it; empty when the test has none
    double reliability;

    friend bool operator==(const BatteryTest&, const BatteryTest&) = default;
};

struct Battery {
    Scale scale{100.0, 15.0};
    std::vector<BatteryTest> tests;
    // One correlation for every pair, or else each pair's own, in the order of pairsOf.
    std::optional<double> correlationForEveryPair;
    std::vector<double> correlations;
    // How the window judges a score low with this battery, kept with it in its file.
    lowscores::Percentile lowScoresBelow = lowscores::firstPercentile;

    int testCount() const { return static_cast<int>(tests.size()); }
    double correlation(TestPair pair) const;

    // Every figure and name the same: a battery written and read back is this one again.
    friend bool operator==(const Battery&, const Battery&) = default;
};

// A name as the window shows it: the text without the blanks around it.
std::string_view trimmedName(std::string_view text);
// How the messages and tables call a test: by its name, or "test 3" when it has none.
std::string testNoun(std::string_view name, int test);

// The tests' names, in order.
std::vector<std::string> namesOf(const Battery& battery);

// What each entry holds, as the messages name it ("reliability of Verbal", "correlation of
// Verbal with Visual", "SD of the scale"), the tests called by the names given.
std::string nounOf(EntryId entry, const std::vector<std::string>& names);

namespace messages {
inline constexpr std::string_view notPositiveDefinite =
    "These correlations cannot all hold at once: no group of people could show them";
} // namespace messages

// The question asked when a battery on another scale is opened over scores already typed,
// `example` the first of them: "The scores typed are on a scale of mean 100 and SD 15, and the
// battery is on one of mean 10 and SD 3. Kept, each score is read on the battery's scale as it
// stands: 112 stays 112."
std::string otherScaleQuestion(std::string_view typedMean, std::string_view typedSd,
                               const Scale& battery, std::string_view example);

// A reliability of 1 leaves a score no measurement error, so every critical value would be 0 and
// every deviation significant: "The reliability of Verbal of 1.00 leaves no room for measurement
// error".
std::string reliabilityOfOneMessage(std::string_view noun);

// What the correlations of a battery allow, from the eigenvalues of their matrix R (λ for an
// eigenvalue, λmax the largest; the tolerance of rounding is detail::roundingTolerance):
enum class CorrelationsKind {
    // The smallest λ at least 1e-10·λmax: the whole profile can be judged.
    Invertible,
    // Positive, but smaller: the scores of some tests are all but determined by the others, and
    // the distance of a profile would rest on the last digits of the correlations.
    NearlySingular,
    // Within rounding of 0: the scores of some tests are fully determined by the others (three
    // tests at -.5 each, whose sum cannot vary; a correlation of 1). A group of people can show
    // them, and the deviations and pairs need no inverse.
    Singular,
    // Below 0 by more than rounding: no group of people could show them.
    Impossible,
};
CorrelationsKind correlationsKind(const Battery& battery);

// The checks a battery must pass, in this order, each going through the tests (or the pairs,
// in the order of pairsByRow) in turn; the first that fails is the refusal:
//   1. a name longer than `longestName` characters, or holding a tab, a line break or another
//      control character;
//   2. a reliability outside 0 to 1, or of 1 (reliabilityOfOneMessage);
//   3. a correlation outside -1 to 1;
//   4. an SD of the scale that is not above 0;
//   5. a mean or SD of the scale beyond the double range;
//   6. correlations that cannot hold together: a matrix of them with an eigenvalue below 0 by
//      more than rounding (CorrelationsKind::Impossible; a refusal naming the first correlation
//      entry). Singular and nearly singular ones pass.
// The number of tests (2 to 12) and of correlations are the caller's to get right.
std::optional<Refusal> checkBattery(const Battery& battery);

// A number as an entry shows it when it comes from a file (formatting.h).
using quorvel::entryText;

} // namespace quorvel::profile
