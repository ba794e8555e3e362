#include "lowscores.h"

#include "battery.h"
#include "formatting.h"

#include <Eigen/Core>
#include <Eigen/Eigenvalues>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/owens_t.hpp>
#include <boost/random/normal_distribution.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace quorvel::lowscores {

namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

// Boost.Math reports a domain error or an overflow through errno rather than by throwing.
using Policy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>>;
using Normal = boost::math::normal_distribution<double, Policy>;

constexpr int mostTests = profile::mostTests;
// An eigenvalue of R, or a deviation's variance, this small is rounding error of a zero one.
constexpr double noVariance = 1e-12;

struct PercentileRow {
    Percentile percentile;
    std::string_view text;
    double share;
    int wholeNumber;
};
constexpr PercentileRow percentileRows[] = {
    {Percentile::First, "1st percentile", 0.01, 1},
    {Percentile::Second, "2nd percentile", 0.02, 2},
    {Percentile::Fifth, "5th percentile", 0.05, 5},
    {Percentile::Tenth, "10th percentile", 0.10, 10},
    {Percentile::Sixteenth, "16th percentile", 0.16, 16},
};
static_assert(rowsFollowEnumeration(percentileRows, &PercentileRow::percentile));

// ---- The standard normal distribution function, fast --------------------------------------

// Two values at once, one on each line of an antithetic pair: GCC's vector extension (the Linux
// and the MinGW build both use GCC), which becomes the processor's two-wide instructions.
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::uint64_t __attribute__((vector_size(16)));

// Where a line's crossings are looked at: beyond ±8.9, Φ is 0 or 1 to far below anything shown.
constexpr double farthest = 8.9;

// Φ on [-9, 9) from a table of cubic pieces of width h = 1/32. On [-8.5, 8.5] each piece matches
// Boost.Math's Φ and its slope at both ends: the largest error, h⁴/384·max|Φ⁗|, is below 2e-9, far
// below the 5e-4 a share may stray, and each piece rises (its end slopes are below three times
// its rise). Outside, Φ is taken as 0 or 1, which it differs from by less than 10^-17: a count
// that only the far tails of the lines reach comes out as a share of 0, fewer than one person in
// 10^15. Built once, then only read, by any thread.
class NormalCdf {
  public:
    NormalCdf() {
        const Normal normal;
        for (int piece = 0; piece < pieces; ++piece) {
            const double left = lowest + piece * width;
            if (left < -tabled) {
                coefficients_[piece] = {0.0, 0.0, 0.0, 0.0};
            } else if (left >= tabled) {
                coefficients_[piece] = {1.0, 0.0, 0.0, 0.0};
            } else {
                const double f0 = boost::math::cdf(normal, left);
                const double f1 = boost::math::cdf(normal, left + width);
                const double d0 = boost::math::pdf(normal, left) * width;
                const double d1 = boost::math::pdf(normal, left + width) * width;
                coefficients_[piece] = {f0, d0, 3.0 * (f1 - f0) - 2.0 * d0 - d1,
                                        2.0 * (f0 - f1) + d0 + d1};
            }
        }
    }

    // For |x| <= farthest.
    double operator()(double x) const {
        const double place = (x - lowest) * perUnit;
        const int piece = static_cast<int>(place);
        const double s = place - piece;
        const auto& c = coefficients_[static_cast<std::size_t>(piece)];
        return ((c[3] * s + c[2]) * s + c[1]) * s + c[0];
    }

    // Φ of two values at once.
    Pair operator()(Pair x) const {
        const Pair place = (x - lowest) * perUnit;
        const int first = static_cast<int>(place[0]), second = static_cast<int>(place[1]);
        const Pair s = place - Pair{static_cast<double>(first), static_cast<double>(second)};
        const auto& a = coefficients_[static_cast<std::size_t>(first)];
        const auto& b = coefficients_[static_cast<std::size_t>(second)];
        return ((Pair{a[3], b[3]} * s + Pair{a[2], b[2]}) * s + Pair{a[1], b[1]}) * s +
               Pair{a[0], b[0]};
    }

  private:
    static constexpr double lowest = -9.0;
    static constexpr double tabled = 8.5;
    static constexpr int perUnit = 32;
    static constexpr double width = 1.0 / perUnit;
    static constexpr int pieces = 18 * perUnit;
    std::array<std::array<double, 4>, pieces> coefficients_{};
};

const NormalCdf& normalCdf() {
    static const NormalCdf table;
    return table;
}

// ---- The correlations as matrices ----------------------------------------------------------

Matrix correlationMatrix(int tests, std::span<const double> correlations) {
    Matrix r = Matrix::Identity(tests, tests);
    const std::vector<profile::TestPair> pairs = profile::pairsOf(tests);
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        r(pairs[index].first, pairs[index].second) = correlations[index];
        r(pairs[index].second, pairs[index].first) = correlations[index];
    }
    return r;
}

// An eigenvalue of R below this is no rounding error: the correlations cannot hold together.
constexpr double clearlyNegative = -1e-6;

// F with F·Fᵀ = R and as many columns as R has eigenvalues above rounding error; a negative
// eigenvalue, which only rounding can give correlations that hold together, counts as 0. None
// where R has a clearly negative eigenvalue.
std::optional<Matrix> factorOf(const Matrix& r) {
    const Eigen::SelfAdjointEigenSolver<Matrix> solver(r);
    if (solver.info() != Eigen::Success || !(solver.eigenvalues()(0) >= clearlyNegative)) {
        return std::nullopt;
    }
    std::vector<Eigen::Index> kept;
    for (Eigen::Index index = r.rows() - 1; index >= 0; --index) {
        if (solver.eigenvalues()(index) > noVariance) {
            kept.push_back(index);
        }
    }
    Matrix factor(r.rows(), static_cast<Eigen::Index>(kept.size()));
    for (std::size_t column = 0; column < kept.size(); ++column) {
        factor.col(static_cast<Eigen::Index>(column)) =
            solver.eigenvectors().col(kept[column]) * std::sqrt(solver.eigenvalues()(kept[column]));
    }
    return factor;
}

std::vector<double> spreadsOf(const Matrix& r) {
    const double grandMean = r.mean();
    std::vector<double> spreads;
    for (Eigen::Index test = 0; test < r.rows(); ++test) {
        const double variance = 1.0 + grandMean - 2.0 * r.row(test).mean();
        spreads.push_back(variance > noVariance ? std::sqrt(variance) : 0.0);
    }
    return spreads;
}

// The factor of the standardized deviations (z_i − z̄) / s_i, of the tests with a spread.
Matrix deviationFactorOf(const Matrix& factor, const std::vector<double>& spreads) {
    const Eigen::RowVectorXd meanRow = factor.colwise().mean();
    Matrix deviations(factor.rows(), factor.cols());
    Eigen::Index kept = 0;
    for (Eigen::Index test = 0; test < factor.rows(); ++test) {
        const double spread = spreads[static_cast<std::size_t>(test)];
        if (spread > 0.0) {
            deviations.row(kept++) = (factor.row(test) - meanRow) / spread;
        }
    }
    return deviations.topRows(kept);
}

// ---- Draws along a line --------------------------------------------------------------------

// The signs σ (σ0 = +1) with the largest σᵀCσ: Fᵀσ is then a direction along which the values
// all move far, each its own way, so that the line through a draw crosses every cutoff.
Vector widestSigns(const Matrix& covariance) {
    const auto size = covariance.rows();
    Vector best = Vector::Ones(size);
    double widest = -1.0;
    for (std::uint32_t flips = 0; flips < (1U << (size - 1)); ++flips) {
        Vector signs = Vector::Ones(size);
        for (Eigen::Index index = 1; index < size; ++index) {
            if ((flips >> (index - 1)) & 1U) {
                signs(index) = -1.0;
            }
        }
        const double width = signs.dot(covariance * signs);
        if (width > widest) {
            widest = width;
            best = signs;
        }
    }
    return best;
}

// The factor turned (by a Householder reflection) so that its first column is F·w, w the unit
// direction Fᵀσ: the line of each draw runs along the first coordinate.
Matrix turnedFactor(const Matrix& factor) {
    Vector direction = factor.transpose() * widestSigns(factor * factor.transpose());
    direction.normalize();
    Vector mirror = direction;
    mirror(0) -= 1.0;
    const double length = mirror.squaredNorm();
    if (length < 1e-24) {
        return factor;
    }
    const Matrix reflection = Matrix::Identity(factor.cols(), factor.cols()) -
                              (2.0 / length) * mirror * mirror.transpose();
    return factor * reflection;
}

// A value moves along the line as a + b·t, t standard normal, and is low below the cutoff c:
// for t < (c − a)/b when b > 0, for t > (c − a)/b when b < 0. Per value the family keeps c/b
// and the weights that give a/b from the draw. A value that does not move (b = 0) keeps the
// weights that give a itself, and is low or not along the whole line; its crossing is one that
// makes no step. All twelve places are worked on, those beyond the values with no step, so that
// every loop has a fixed length and no branches.
using Twelve = std::array<double, mostTests>;

// The step a crossing makes to the count travels in the two lowest bits of the crossing point,
// which moves it by at most 3 units in the last place: far less than the tolerance for ties.
constexpr std::uint64_t stepMask = 3;
constexpr std::uint64_t noStep = 0;
constexpr std::uint64_t stepUp = 1;
constexpr std::uint64_t stepDown = 2;

int stepOf(double point) {
    const auto step = static_cast<int>(std::bit_cast<std::uint64_t>(point) & stepMask);
    return (step & 1) - (step >> 1);
}

class LineFamily {
  public:
    LineFamily(const Matrix& turned, double cutoff);

    int values() const { return values_; }

    // The weighted values of a draw of standard normal coordinates (0 beyond the values).
    void project(const Twelve& draw, Twelve& projection) const {
        Twelve sums{};
        for (int column = 0; column < rest_; ++column) {
            const Twelve& weights = weights_[static_cast<std::size_t>(column)];
            const double coordinate = draw[static_cast<std::size_t>(column)];
            for (std::size_t value = 0; value < mostTests; ++value) {
                sums[value] += weights[value] * coordinate;
            }
        }
        projection = sums;
    }

    // Adds to `shares` (k + 1 entries) the share of people with each count on the two lines
    // through the draw and through its negative, whose weighted values are ±projection.
    void addPair(const Twelve& projection, double* shares) const {
        if (tied_) {
            addPair<true>(projection, shares);
        } else {
            addPair<false>(projection, shares);
        }
    }

  private:
    template <bool tied> void addPair(const Twelve& projection, double* shares) const;
    bool tiedPair(std::size_t first, std::size_t second) const;

    int values_;
    int rest_;
    double cutoff_;
    int startingLow_ = 0;                     // moving values low at t = −∞
    std::vector<std::size_t> still_;          // values that do not move
    std::array<Twelve, mostTests> weights_{}; // [column][value]
    Twelve crossing_{};                       // c/b; farthest where there is no crossing
    std::array<std::uint64_t, mostTests> step_{};
    bool tied_ = false; // two values that move and cross together on every line
};

LineFamily::LineFamily(const Matrix& turned, double cutoff)
    : values_(static_cast<int>(turned.rows())), rest_(static_cast<int>(turned.cols()) - 1),
      cutoff_(cutoff) {
    crossing_.fill(farthest);
    for (int row = 0; row < values_; ++row) {
        const auto value = static_cast<std::size_t>(row);
        const double slope = turned(row, 0);
        const bool moves = std::abs(slope) > 1e-12;
        if (moves) {
            crossing_[value] = cutoff / slope;
            step_[value] = slope > 0.0 ? stepDown : stepUp;
            startingLow_ += slope > 0.0 ? 1 : 0;
        } else {
            still_.push_back(value);
        }
        for (int column = 0; column < rest_; ++column) {
            weights_[static_cast<std::size_t>(column)][value] =
                turned(row, column + 1) / (moves ? slope : 1.0);
        }
    }
    for (std::size_t first = 0; first < static_cast<std::size_t>(values_); ++first) {
        for (std::size_t second = first + 1; second < static_cast<std::size_t>(values_); ++second) {
            tied_ = tied_ || tiedPair(first, second);
        }
    }
}

bool LineFamily::tiedPair(std::size_t first, std::size_t second) const {
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-9 * (1.0 + std::abs(a));
    };
    if (step_[first] == noStep || step_[second] == noStep ||
        !near(crossing_[first], crossing_[second])) {
        return false;
    }
    for (int column = 0; column < rest_; ++column) {
        const Twelve& weights = weights_[static_cast<std::size_t>(column)];
        if (!near(weights[first], weights[second])) {
            return false;
        }
    }
    return true;
}

using Pairs = std::array<Pair, mostTests>;

template <int A, int B> void orderPair(Pairs& x) {
    const Pair a = x[A], b = x[B];
    x[A] = a < b ? a : b;
    x[B] = a > b ? a : b;
}

// Sorts twelve values with a fixed network of 39 comparisons (Dobbelaere's list of optimal
// networks), which has no branches to mispredict, for both lines at once.
void sortTwelve(Pairs& x) {
    static_assert(mostTests == 12);
    orderPair<0, 8>(x), orderPair<1, 7>(x), orderPair<2, 6>(x), orderPair<3, 11>(x);
    orderPair<4, 10>(x), orderPair<5, 9>(x);
    orderPair<0, 1>(x), orderPair<2, 5>(x), orderPair<3, 4>(x), orderPair<6, 9>(x);
    orderPair<7, 8>(x), orderPair<10, 11>(x);
    orderPair<0, 2>(x), orderPair<1, 6>(x), orderPair<5, 10>(x), orderPair<9, 11>(x);
    orderPair<0, 3>(x), orderPair<1, 2>(x), orderPair<4, 6>(x), orderPair<5, 7>(x);
    orderPair<8, 11>(x), orderPair<9, 10>(x);
    orderPair<1, 4>(x), orderPair<3, 5>(x), orderPair<6, 8>(x), orderPair<7, 10>(x);
    orderPair<1, 3>(x), orderPair<2, 5>(x), orderPair<6, 9>(x), orderPair<8, 10>(x);
    orderPair<2, 3>(x), orderPair<4, 5>(x), orderPair<6, 7>(x), orderPair<8, 9>(x);
    orderPair<4, 6>(x), orderPair<5, 7>(x);
    orderPair<3, 4>(x), orderPair<5, 6>(x), orderPair<7, 8>(x);
}

template <bool tied> void LineFamily::addPair(const Twelve& projection, double* shares) const {
    std::array<int, 2> count{startingLow_, startingLow_}; // at t = −∞
    for (const std::size_t value : still_) {
        count[0] += projection[value] < cutoff_ ? 1 : 0;
        count[1] += -projection[value] < cutoff_ ? 1 : 0;
    }
    const Pair above = {farthest, farthest}, below = {-farthest, -farthest};
    const Pair signs = {1.0, -1.0};
    Pairs crossings;
    for (std::size_t value = 0; value < mostTests; ++value) {
        const Pair point = crossing_[value] - projection[value] * signs;
        const Pair notAbove = point < above ? point : above;
        const Pair clamped = notAbove > below ? notAbove : below;
        const PairBits step = {step_[value], step_[value]};
        crossings[value] =
            std::bit_cast<Pair>((std::bit_cast<PairBits>(clamped) & ~stepMask) | step);
    }
    sortTwelve(crossings);
    const NormalCdf& cdf = normalCdf();
    Pair reachedBefore = {0.0, 0.0};
    [[maybe_unused]] Pair last = {-farthest - 1.0, -farthest - 1.0};
    for (const Pair& point : crossings) {
        const Pair reached = cdf(point);
        Pair mass = reached - reachedBefore;
        if constexpr (tied) {
            // Crossings of values that always agree fall together and step at once: the sliver
            // of rounding error between them holds no one.
            const Pair magnitude = point < 0.0 ? -point : point;
            mass = point - last > 1e-12 * (1.0 + magnitude) ? mass : Pair{0.0, 0.0};
            last = point;
        }
        shares[count[0]] += mass[0];
        shares[count[1]] += mass[1];
        reachedBefore = reached;
        count[0] += stepOf(point[0]);
        count[1] += stepOf(point[1]);
    }
    shares[count[0]] += 1.0 - reachedBefore[0];
    shares[count[1]] += 1.0 - reachedBefore[1];
}

// ---- Control variates ----------------------------------------------------------------------

// The exact mean and mean square of the count of values below c among values with these
// correlations (1 on the diagonal): E[N] = k·Φ(c), E[N²] = E[N] + Σ over ordered pairs of
// P(both below).
struct CountMoments {
    double mean;
    double meanSquare;
};

CountMoments countMoments(const Matrix& correlations, double cutoff) {
    const double below = boost::math::cdf(Normal(), cutoff);
    CountMoments moments{0.0, 0.0};
    moments.mean = static_cast<double>(correlations.rows()) * below;
    moments.meanSquare = moments.mean;
    for (Eigen::Index i = 0; i < correlations.rows(); ++i) {
        for (Eigen::Index l = 0; l < i; ++l) {
            moments.meanSquare += 2.0 * detail::bothBelow(cutoff, correlations(i, l));
        }
    }
    return moments;
}

// Sums over the antithetic pairs of the shares at least j (y_j) and of the count's mean and mean
// square on the pair's lines, less their exact values (x1, x2), for the regression of y on x.
// The sums run over all twelve j (0 beyond the values): a fixed length lets the compiler work on
// two at a time.
class ShareSums {
  public:
    ShareSums(int values, CountMoments exact) : values_(values), exact_(exact) {}

    // `lineShares`: the shares with each count 0 … k on the pair's two lines together.
    void add(const double* lineShares) {
        Twelve atLeast{}; // element j − 1
        double sum = 0.0, x1 = -exact_.mean, x2 = -exact_.meanSquare;
        for (int count = values_; count >= 1; --count) {
            sum += 0.5 * lineShares[count];
            atLeast[static_cast<std::size_t>(count - 1)] = sum;
            // E[N] = Σ P(N ≥ j), E[N²] = Σ (2j − 1)·P(N ≥ j).
            x1 += sum;
            x2 += (2 * count - 1) * sum;
        }
        ++pairs_;
        x1_ += x1, x2_ += x2, x1x1_ += x1 * x1, x1x2_ += x1 * x2, x2x2_ += x2 * x2;
        for (std::size_t j = 0; j < mostTests; ++j) {
            y_[j] += atLeast[j];
            yx1_[j] += atLeast[j] * x1;
            yx2_[j] += atLeast[j] * x2;
            yy_[j] += atLeast[j] * atLeast[j];
        }
    }

    struct Estimate {
        std::vector<double> atLeast; // element j − 1
        double largestStandardError = 0.0;
    };
    Estimate estimate() const;

  private:
    int values_;
    CountMoments exact_;
    double pairs_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, x1x1_ = 0.0, x1x2_ = 0.0, x2x2_ = 0.0;
    Twelve y_{}, yx1_{}, yx2_{}, yy_{};
};

// The regression estimate y − β·x̄ of each share, with β from the draws' own covariances, and its
// standard error from the residual variance. Where x2 adds nothing (no line can hold more than one
// low value) only x1 is used, and neither where every line gives the same count (a singular R can
// leave no direction to draw in): what varies then is rounding error, which β would magnify.
ShareSums::Estimate ShareSums::estimate() const {
    const double n = pairs_;
    const double m1 = x1_ / n, m2 = x2_ / n;
    const double a11 = x1x1_ / n - m1 * m1, a12 = x1x2_ / n - m1 * m2, a22 = x2x2_ / n - m2 * m2;
    const double determinant = a11 * a22 - a12 * a12;
    Estimate result;
    for (std::size_t j = 0; j < static_cast<std::size_t>(values_); ++j) {
        const double my = y_[j] / n;
        const double c1 = yx1_[j] / n - my * m1, c2 = yx2_[j] / n - my * m2;
        double b1 = 0.0, b2 = 0.0;
        if (a11 > noVariance && a22 > noVariance && determinant > 1e-9 * a11 * a22) {
            b1 = (a22 * c1 - a12 * c2) / determinant;
            b2 = (a11 * c2 - a12 * c1) / determinant;
        } else if (a11 > noVariance) {
            b1 = c1 / a11;
        }
        const double corrected = my - b1 * m1 - b2 * m2;
        // A tiny share may come out below 0 or above its neighbour after the correction: the
        // plain mean, never negative, then stands, and the shares never rise with j.
        double share = corrected > 0.0 ? std::min(corrected, 1.0) : my;
        if (!result.atLeast.empty()) {
            share = std::min(share, result.atLeast.back());
        }
        result.atLeast.push_back(share);
        const double residual = yy_[j] / n - my * my - (b1 * c1 + b2 * c2);
        result.largestStandardError =
            std::max(result.largestStandardError, std::sqrt(std::max(residual, 0.0) / n));
    }
    return result;
}

// ---- The simulation ------------------------------------------------------------------------

// The generator: xoshiro256**, with Boost.Random's normal transform (a ziggurat in header code
// with its tables written out). std::normal_distribution would not do: each standard library picks
// its own algorithm, and the same seed would give other figures on Windows. Boost's ziggurat calls
// exp and log for the rare draw in a wedge or the tail, where two C libraries may differ in the
// last bit; a draw lands close enough to an edge for that to matter about once in 10^11
// computations.
constexpr std::uint64_t seed = 20070419;
constexpr std::int64_t pollEvery = 4096;

struct Kind {
    LineFamily lines;
    ShareSums sums;
};

Kind kindOf(const Matrix& factor, double cutoff) {
    const int values = static_cast<int>(factor.rows());
    if (values == 0) {
        return {LineFamily(Matrix::Zero(0, 1), cutoff), ShareSums(0, {0.0, 0.0})};
    }
    return {LineFamily(turnedFactor(factor), cutoff),
            ShareSums(values, countMoments(factor * factor.transpose(), cutoff))};
}

std::vector<double> paddedTo(std::vector<double> shares, int tests) {
    shares.resize(static_cast<std::size_t>(tests), 0.0);
    return shares;
}

} // namespace

std::string_view textOf(Percentile percentile) {
    return percentileRows[indexOf(percentile)].text;
}

double shareBelow(Percentile percentile) {
    return percentileRows[indexOf(percentile)].share;
}

double cutoffOf(Percentile percentile) {
    return boost::math::quantile(Normal(), shareBelow(percentile));
}

int wholeNumberOf(Percentile percentile) {
    return percentileRows[indexOf(percentile)].wholeNumber;
}

std::optional<Percentile> percentileNumbered(double number) {
    for (const PercentileRow& row : percentileRows) {
        if (number == row.wholeNumber) {
            return row.percentile;
        }
    }
    return std::nullopt;
}

double shareWithAtLeast(const std::vector<double>& shares, int count) {
    return count <= 0 ? 1.0 : shares[static_cast<std::size_t>(count - 1)];
}

namespace detail {

double bothBelow(double cutoff, double rho) {
    const double below = boost::math::cdf(Normal(), cutoff);
    if (rho >= 1.0) {
        return below;
    }
    if (rho <= -1.0) {
        return std::max(0.0, 2.0 * below - 1.0);
    }
    // Owen (1956): for h = k, Φ2(h, h; ρ) = Φ(h) − 2·T(h, √((1 − ρ)/(1 + ρ))).
    return below - 2.0 * boost::math::owens_t(cutoff, std::sqrt((1.0 - rho) / (1.0 + rho)));
}

Xoshiro256StarStar Xoshiro256StarStar::seededWith(std::uint64_t seed) {
    std::array<std::uint64_t, 4> state{};
    for (std::uint64_t& word : state) {
        seed += 0x9e3779b97f4a7c15;
        std::uint64_t mixed = seed;
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
        word = mixed ^ (mixed >> 31);
    }
    return Xoshiro256StarStar(state);
}

std::optional<BaseRates> simulate(int tests, std::span<const double> correlations, double cutoff,
                                  std::int64_t vectors, std::stop_token stop) {
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    const Matrix r = correlationMatrix(tests, correlations);
    const std::optional<Matrix> factored = factorOf(r);
    if (!factored) {
        return std::nullopt;
    }
    const Matrix& factor = *factored;
    Kind scores = kindOf(factor, cutoff);
    Kind deviations = kindOf(deviationFactorOf(factor, spreadsOf(r)), cutoff);
    const auto rest = factor.cols() - 1;

    auto engine = detail::Xoshiro256StarStar::seededWith(seed);
    boost::random::normal_distribution<double> normal;
    Twelve draw{};
    Twelve projection{};
    std::array<double, mostTests + 1> shares{};
    for (std::int64_t vector = 0; vector < vectors; ++vector) {
        if (vector % pollEvery == 0 && stop.stop_requested()) {
            return std::nullopt;
        }
        for (Eigen::Index index = 0; index < rest; ++index) {
            draw[static_cast<std::size_t>(index)] = normal(engine);
        }
        for (Kind* kind : {&scores, &deviations}) {
            const int values = kind->lines.values();
            kind->lines.project(draw, projection);
            std::fill_n(shares.begin(), values + 1, 0.0);
            kind->lines.addPair(projection, shares.data());
            kind->sums.add(shares.data());
        }
    }
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    const auto scoreEstimate = scores.sums.estimate();
    const auto deviationEstimate = deviations.sums.estimate();
    return BaseRates{
        scoreEstimate.atLeast, paddedTo(deviationEstimate.atLeast, tests),
        std::max(scoreEstimate.largestStandardError, deviationEstimate.largestStandardError)};
}

} // namespace detail

std::optional<BaseRates> computeBaseRates(int tests, std::span<const double> correlations,
                                          Percentile percentile, std::stop_token stop) {
    const bool fits = tests >= profile::fewestTests && tests <= profile::mostTests &&
                      correlations.size() == static_cast<std::size_t>(profile::pairCount(tests));
    const bool inRange = std::all_of(correlations.begin(), correlations.end(),
                                     [](double r) { return r >= -1.0 && r <= 1.0; });
    if (!fits || !inRange) {
        return std::nullopt;
    }
    return detail::simulate(tests, correlations, cutoffOf(percentile), drawCount / 2,
                            std::move(stop));
}

std::vector<double> deviationSpreads(int tests, std::span<const double> correlations) {
    return spreadsOf(correlationMatrix(tests, correlations));
}

std::vector<double> zScoresOf(std::span<const double> scores, double mean, double sd) {
    std::vector<double> z;
    for (const double score : scores) {
        z.push_back((score - mean) / sd);
    }
    return z;
}

LowCounts countLow(std::span<const double> zScores, std::span<const double> correlations,
                   Percentile percentile) {
    const double cutoff = cutoffOf(percentile);
    const int tests = static_cast<int>(zScores.size());
    const std::vector<double> spreads = deviationSpreads(tests, correlations);
    double sum = 0.0;
    for (const double z : zScores) {
        sum += z;
    }
    const double mean = sum / tests;
    LowCounts counts{0, 0};
    for (std::size_t test = 0; test < zScores.size(); ++test) {
        counts.lowScores += zScores[test] < cutoff ? 1 : 0;
        counts.lowDeviations +=
            spreads[test] > 0.0 && zScores[test] - mean < cutoff * spreads[test] ? 1 : 0;
    }
    return counts;
}

std::string_view headerOf(Column column) {
    switch (column) {
    case Column::AtLeast:
        return "At least";
    case Column::LowScores:
        return "Low scores";
    case Column::LowDeviations:
        return "Low deviations";
    case Column::Count:
        break;
    }
    return "";
}

std::string formatShareOfPeople(double share) {
    return share == 0.0 ? "0.0 %" : formatPercentage(share);
}

std::vector<EnumArray<Column, std::string>> formatRows(const BaseRates& rates) {
    std::vector<EnumArray<Column, std::string>> rows;
    for (std::size_t j = 1; j <= rates.lowScores.size(); ++j) {
        EnumArray<Column, std::string> row;
        row[Column::AtLeast] = std::to_string(j);
        row[Column::LowScores] = formatShareOfPeople(rates.lowScores[j - 1]);
        row[Column::LowDeviations] = formatShareOfPeople(rates.lowDeviations[j - 1]);
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

// A whole number with a comma between groups of three digits: "1,000,000".
std::string withThousands(long number) {
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[index];
    }
    return grouped;
}

std::string countWords(int count, std::string_view noun) {
    if (count == 0) {
        return "no low " + std::string(noun) + "s";
    }
    return std::to_string(count) + " low " + std::string(noun) + (count == 1 ? "" : "s");
}

} // namespace

std::string formatPersonLine(LowCounts counts, const BaseRates& rates) {
    const std::string scoreShare =
        formatShareOfPeople(shareWithAtLeast(rates.lowScores, counts.lowScores));
    const std::string deviationShare =
        formatShareOfPeople(shareWithAtLeast(rates.lowDeviations, counts.lowDeviations));
    std::string line = "This person has " + countWords(counts.lowScores, "score");
    if (counts.lowScores > 0) {
        line += " (at least that many: " + scoreShare + " of people)";
    }
    line += " and " + countWords(counts.lowDeviations, "deviation");
    if (counts.lowDeviations > 0) {
        line += counts.lowScores > 0 ? " (" + deviationShare + ")"
                                     : " (at least that many: " + deviationShare + " of people)";
    }
    return line;
}

std::string noteText(Percentile percentile) {
    const std::string percentileText(textOf(percentile));
    const std::string cutoff = formatFixed(cutoffOf(percentile), 3);
    return "A low score lies below the " + percentileText + ": z below " + cutoff +
           ". A low deviation is a score's deviation from the person's own mean that lies below "
           "the " +
           percentileText +
           " of its own spread among people: divided by its SD (the spread the Frequency column "
           "uses), below " +
           cutoff +
           " too. Each percentage is the share of people with at least that many, among people "
           "whose scores correlate as the battery's do: estimated by Monte Carlo simulation from " +
           withThousands(drawCount) +
           " draws, within 0.1 of the exact percentage (method of Crawford, Garthwaite & Gault, "
           "2007, Neuropsychology, 21, 419–430).";
}

std::string reportTitle(Percentile percentile) {
    return std::string(tableTitle) + " (unusually low: below the " +
           std::string(textOf(percentile)) + ")";
}

Person personOf(const profile::Battery& battery, std::span<const double> scores) {
    Person person{battery.testCount(), {}, zScoresOf(scores, battery.scale.mean, battery.scale.sd)};
    for (const profile::TestPair pair : profile::pairsOf(battery.testCount())) {
        person.correlations.push_back(battery.correlation(pair));
    }
    return person;
}

Shown describe(const BaseRates& rates, const Person& person, Percentile percentile) {
    Shown shown{formatRows(rates),
                formatPersonLine(countLow(person.zScores, person.correlations, percentile), rates),
                noteText(percentile)};
    const std::vector<double> spreads = deviationSpreads(person.tests, person.correlations);
    if (std::find(spreads.begin(), spreads.end(), 0.0) != spreads.end()) {
        shown.note += " " + std::string(noSpreadNote);
    }
    return shown;
}

} // namespace quorvel::lowscores
