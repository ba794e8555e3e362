#pragma once

// How common is this many low scores: the share of people who have at least j of a battery's k
// scores below a chosen percentile, and at least j deviations from their own mean below the same
// percentile of that deviation's spread, for j = 1 … k; and how many of each a person has.
//
// With z ~ N(0, R) the standardized scores of a person drawn from the population (R the
// battery's correlations, 1 on the diagonal) and c the normal quantile of the percentile:
//   a low score       z_i < c;
//   a low deviation   (z_i − z̄) / s_i < c, with z̄ the mean of the k z's and
//                     s_i = √(1 + Ḡ − 2·T̄_i) the deviation's SD among people (Ḡ the mean of all k²
//                     entries of R, T̄_i the mean of row i: the spread of the Profile window's
//                     Frequency column).
// A deviation whose s_i is 0 (only a singular R allows it: every person's deviation on that test
// is then exactly 0) has no percentiles to be judged by: it is never counted as low, neither in
// the population nor for the person, so that the two are counted alike. (Among people it would
// never be low anyway: its value, 0, lies above every percentile offered.)
//
// The shares are estimated by Monte Carlo from a factor F of R (F·Fᵀ = R, from R's eigenvalues,
// any negative rounding error among them taken as 0, so that a singular R works) and standard
// normal draws, as Crawford, Garthwaite and Gault (2007) do, with three classic refinements that
// make each draw worth many:
//   - conditioning: each draw fixes all but one direction of the normal vector, one along which
//     all k values move far; the share of people on that line with each count is worked out
//     exactly from the normal distribution, so a draw yields shares, not a 0 or 1;
//   - control variates: the mean and mean square of the count have exact values (Φ(c) and the
//     bivariate normal probabilities of pairs of low values), and the estimate is corrected by
//     the regression of each share on how far the draws' counts stray from those;
//   - antithetic pairs: each normal vector is used twice, as itself and negated.
// With drawCount draws the standard error of every share is below 0.015 percentage points for
// every battery the tests try (a few thousandths where correlations are moderate or the
// percentile low), so that a percentage shown with one decimal is within 0.1 of the exact one.
// The same correlations give the same figures every time, on every platform: the draws come
// from a fixed seed through xoshiro256** and Boost.Random's ziggurat, header code the same
// everywhere (a Linux and a MinGW build give the same bits).

#include "enumarray.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::profile {
struct Battery;
} // namespace quorvel::profile

namespace quorvel::lowscores {

// The percentiles below which a score or deviation counts as low.
enum class Percentile { First, Second, Fifth, Tenth, Sixteenth, Count };
inline constexpr Percentile firstPercentile = Percentile::Fifth; // the choice at first

// "1st percentile", "2nd percentile", "5th percentile", "10th percentile", "16th percentile".
std::string_view textOf(Percentile percentile);
// The share of people below it: .01, .02, .05, .10, .16.
double shareBelow(Percentile percentile);
// c, the standard normal quantile of that share: -2.3263, -2.0537, -1.6449, -1.2816, -0.9945.
double cutoffOf(Percentile percentile);
// The percentile as a whole number, as battery files keep it: 1, 2, 5, 10 or 16; and the
// percentile such a number names (none for any other number).
int wholeNumberOf(Percentile percentile);
std::optional<Percentile> percentileNumbered(double number);

// Draws a computation takes: 500,000 normal vectors, each used twice.
inline constexpr long drawCount = 1'000'000;

struct BaseRates {
    // Element j − 1, for j = 1 … k: the share of people with at least j low scores, with at
    // least j low deviations. A share is exactly 0 only where no draw's line reaches that many
    // within 8.5 SDs along it (beyond, fewer than one person in 10^15).
    std::vector<double> lowScores;
    std::vector<double> lowDeviations;
    // The largest standard error of the simulation among all those shares (a share as well).
    double largestStandardError = 0.0;
};

// From such shares, the share of people with at least `count` (0 … k): 1 for none.
double shareWithAtLeast(const std::vector<double>& shares, int count);

// The shares for a battery of `tests` (2 … 12) tests with these correlations, one a pair in the
// order of profile::pairsOf, that hold together (a positive semi-definite R: the battery's
// checks see to it). Polls `stop` every few thousand draws and gives no result once a stop is
// requested, before or during the computation. Touches nothing shared: it may run on any
// thread. Correlations of the wrong number, outside -1 … 1 or not finite, or that cannot hold
// together (an eigenvalue of R below -10^-6, far beyond rounding error) give no result either.
std::optional<BaseRates> computeBaseRates(int tests, std::span<const double> correlations,
                                          Percentile percentile, std::stop_token stop = {});

// The SD of each test's deviation from the mean of all the tests, s_i above; 0 where it has none.
std::vector<double> deviationSpreads(int tests, std::span<const double> correlations);

// A person's standardized scores: (score − mean) / SD, for an SD above 0.
std::vector<double> zScoresOf(std::span<const double> scores, double mean, double sd);

struct LowCounts {
    int lowScores;
    int lowDeviations;

    friend bool operator==(const LowCounts&, const LowCounts&) = default;
};
// How many of a person's k standardized scores are low, and how many of the deviations; the
// correlations are those of the same k tests, one a pair in the order of profile::pairsOf.
LowCounts countLow(std::span<const double> zScores, std::span<const double> correlations,
                   Percentile percentile);

// The table "How common is this many": its columns, their headers and a row for each j.
enum class Column { AtLeast, LowScores, LowDeviations, Count };
std::string_view headerOf(Column column);
// A share as the table shows it: "14.3 %"; a positive one that rounds to 0.0 is "< 0.1 %", and
// only a share of exactly 0 is "0.0 %".
std::string formatShareOfPeople(double share);
// Row j − 1: "j", then the two percentages.
std::vector<EnumArray<Column, std::string>> formatRows(const BaseRates& rates);

// The line under the table: "This person has 2 low scores (at least that many: 14.3 % of people)
// and 1 low deviation (24.4 %)"; a count of 0 reads "no low scores", without a percentage.
std::string formatPersonLine(LowCounts counts, const BaseRates& rates);

// What the table counts, how it was estimated and where the method comes from, for the report
// and the help.
std::string noteText(Percentile percentile);
// Said as well where a deviation has no spread (deviationSpreads gives a 0).
inline constexpr std::string_view noSpreadNote =
    "A deviation that does not vary among people (its SD is 0, as when two tests correlate 1) "
    "is never counted as low.";

// ---- The Profile window's part ----------------------------------------------------------------

// The box that chooses the percentile, the table, and what the table says until it is filled.
inline constexpr std::string_view percentileLabel = "Unusually low: below the";
inline constexpr std::string_view tableTitle = "How common is this many";
inline constexpr std::string_view countingText = "Counting…";
// Said instead of the person's line where the correlations give no count (none the Profile's
// checks accept).
inline constexpr std::string_view notCountedText =
    "How common this many low scores is cannot be counted for these correlations.";
// The table's title in a report, naming the percentile: "How common is this many (unusually
// low: below the 5th percentile)".
std::string reportTitle(Percentile percentile);

// A person with a battery's scores, as a count takes them: the battery's correlations, one a pair
// in the order of profile::pairsOf (the one for every pair repeated), and the person's
// standardized scores on the battery's scale.
struct Person {
    int tests = 0;
    std::vector<double> correlations;
    std::vector<double> zScores;
};
Person personOf(const profile::Battery& battery, std::span<const double> scores);

// What the window shows once the shares are counted: the table's rows, the person's line, and
// the note under them (noteText, with noSpreadNote where a deviation has no spread).
struct Shown {
    std::vector<EnumArray<Column, std::string>> rows;
    std::string personLine;
    std::string note;
};
Shown describe(const BaseRates& rates, const Person& person, Percentile percentile);

namespace detail {

// The computation behind computeBaseRates, for any cutoff c < 0 and number of normal vectors
// (each used twice), without checking the number and range of the correlations.
std::optional<BaseRates> simulate(int tests, std::span<const double> correlations, double cutoff,
                                  std::int64_t vectors, std::stop_token stop);

// P(x < c and y < c) for a standard bivariate normal pair with correlation rho, from Owen's T.
double bothBelow(double cutoff, double rho);

// The simulation's generator: xoshiro256** 1.0 of Blackman and Vigna, integer operations only,
// so that every platform draws the same numbers.
class Xoshiro256StarStar {
  public:
    using result_type = std::uint64_t;

    explicit Xoshiro256StarStar(std::array<std::uint64_t, 4> state) : state_(state) {}
    // The four words of the state from one number by SplitMix64, as the authors advise.
    static Xoshiro256StarStar seededWith(std::uint64_t seed);

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }
    result_type operator()() {
        const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = std::rotl(state_[3], 45);
        return result;
    }

  private:
    std::array<std::uint64_t, 4> state_;
};

} // namespace detail

} // namespace quorvel::lowscores
