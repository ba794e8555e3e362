// How common is this many low scores: the shares against exact values (independent tests, all
// correlations equal, two and three tests, singular matrices) and against a plain simulation of
// the test's own, the same figures every time, cancelling, the person's counts and the texts.
#include "battery.h"
#include "lowscores.h"
#include "profile.h"

#include <QTest>

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/Eigenvalues>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace ls = quorvel::lowscores;
using ls::BaseRates;
using ls::Percentile;

Q_DECLARE_METATYPE(Percentile)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

const boost::math::normal standardNormal;

double normalCdf(double x) {
    return boost::math::cdf(standardNormal, x);
}

double integral(const auto& function, double from, double to) {
    return boost::math::quadrature::gauss_kronrod<double, 61>::integrate(function, from, to, 15,
                                                                         1e-13);
}

// P(x < c, y < c) for a standard bivariate normal pair with correlation rho, by integrating over
// x the chance that y lies below c, given x: independent of the program's way through Owen's T.
double bothBelow(double cutoff, double rho) {
    if (rho >= 1.0) {
        return normalCdf(cutoff);
    }
    if (rho <= -1.0) {
        return std::max(0.0, 2.0 * normalCdf(cutoff) - 1.0);
    }
    const double spread = std::sqrt(1.0 - rho * rho);
    return integral(
        [&](double x) {
            return boost::math::pdf(standardNormal, x) * normalCdf((cutoff - rho * x) / spread);
        },
        -12.0, cutoff);
}

// With every correlation rho >= 0 the scores are √rho·f + √(1 − rho)·e_i with f and the e_i
// independent standard normals: given f the low scores are binomial, so
//   P(at least j) = ∫ φ(f)·P(Binomial(k, Φ((c − √rho·f)/√(1 − rho))) >= j) df;
// with rho = 1 every score is f, and P(at least j) = Φ(c).
double equicorrelatedAtLeast(int tests, double rho, double cutoff, int atLeast) {
    if (rho == 1.0) {
        return normalCdf(cutoff);
    }
    const auto given = [&](double f) {
        const double low = normalCdf((cutoff - std::sqrt(rho) * f) / std::sqrt(1.0 - rho));
        const boost::math::binomial_distribution<double> count(tests, low);
        return boost::math::pdf(standardNormal, f) *
               boost::math::cdf(boost::math::complement(count, atLeast - 1));
    };
    return rho == 0.0 ? given(0.0) / boost::math::pdf(standardNormal, 0.0)
                      : integral(given, -12.0, 12.0);
}

std::vector<double> sameCorrelation(int tests, double rho) {
    return std::vector<double>(static_cast<std::size_t>(quorvel::profile::pairCount(tests)), rho);
}

Eigen::MatrixXd matrixOf(int tests, const std::vector<double>& correlations) {
    Eigen::MatrixXd r = Eigen::MatrixXd::Identity(tests, tests);
    const auto pairs = quorvel::profile::pairsOf(tests);
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        r(pairs[index].first, pairs[index].second) = correlations[index];
        r(pairs[index].second, pairs[index].first) = correlations[index];
    }
    return r;
}

// s_i = √(1 + Ḡ − 2·T̄_i), written out again.
std::vector<double> spreadsOf(const Eigen::MatrixXd& r) {
    std::vector<double> spreads;
    for (Eigen::Index i = 0; i < r.rows(); ++i) {
        spreads.push_back(std::sqrt(std::max(0.0, 1.0 + r.mean() - 2.0 * r.row(i).mean())));
    }
    return spreads;
}

// The correlation of the standardized deviations of tests i and l.
double deviationCorrelation(const Eigen::MatrixXd& r, Eigen::Index i, Eigen::Index l) {
    const auto k = static_cast<double>(r.rows());
    const Eigen::MatrixXd centring = Eigen::MatrixXd::Identity(r.rows(), r.rows()) -
                                     Eigen::MatrixXd::Constant(r.rows(), r.rows(), 1.0 / k);
    const Eigen::MatrixXd covariance = centring * r * centring;
    return covariance(i, l) / std::sqrt(covariance(i, i) * covariance(l, l));
}

// The shares of a plain simulation as the paper runs it, with nothing in common with the
// program's but the definitions: a pivoted LDLᵀ factor of R, 32-bit Mersenne Twister draws made
// normal by Marsaglia's polar method, and each simulated person's scores counted.
struct Simulated {
    std::vector<double> lowScores;
    std::vector<double> lowDeviations;
    double draws;
};

class PolarNormal {
  public:
    double operator()(std::mt19937& engine) {
        if (spare_) {
            spare_ = false;
            return kept_;
        }
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        double x = 0.0, y = 0.0, square = 0.0;
        do {
            x = uniform(engine);
            y = uniform(engine);
            square = x * x + y * y;
        } while (square >= 1.0 || square == 0.0);
        const double scale = std::sqrt(-2.0 * std::log(square) / square);
        kept_ = y * scale;
        spare_ = true;
        return x * scale;
    }

  private:
    bool spare_ = false;
    double kept_ = 0.0;
};

Simulated simulatePlainly(int tests, const std::vector<double>& correlations, double cutoff,
                          long draws) {
    const Eigen::MatrixXd r = matrixOf(tests, correlations);
    const Eigen::LDLT<Eigen::MatrixXd> ldlt(r);
    const Eigen::VectorXd roots = ldlt.vectorD().cwiseMax(0.0).cwiseSqrt();
    const Eigen::MatrixXd factor =
        ldlt.transpositionsP().transpose() *
        Eigen::MatrixXd(Eigen::MatrixXd(ldlt.matrixL()) * roots.asDiagonal());
    // Plain arrays in the loop, which runs fast enough even unoptimized.
    const auto k = static_cast<std::size_t>(tests);
    std::vector<double> weights(k * k);
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) {
            weights[i * k + j] = factor(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
        }
    }
    std::vector<double> lowDeviation = spreadsOf(r);
    for (double& spread : lowDeviation) {
        spread = spread > 1e-6 ? cutoff * spread : -std::numeric_limits<double>::infinity();
    }
    std::mt19937 engine(12345);
    PolarNormal normal;
    std::vector<long> scoreCounts(k + 1), deviationCounts(k + 1);
    std::vector<double> u(k), z(k);
    for (long draw = 0; draw < draws; ++draw) {
        for (double& coordinate : u) {
            coordinate = normal(engine);
        }
        double sum = 0.0;
        for (std::size_t i = 0; i < k; ++i) {
            double value = 0.0;
            for (std::size_t j = 0; j < k; ++j) {
                value += weights[i * k + j] * u[j];
            }
            z[i] = value;
            sum += value;
        }
        const double mean = sum / static_cast<double>(k);
        std::size_t lowScores = 0, lowDeviations = 0;
        for (std::size_t i = 0; i < k; ++i) {
            lowScores += z[i] < cutoff ? 1 : 0;
            lowDeviations += z[i] - mean < lowDeviation[i] ? 1 : 0;
        }
        ++scoreCounts[lowScores];
        ++deviationCounts[lowDeviations];
    }
    Simulated simulated{std::vector<double>(k), std::vector<double>(k), static_cast<double>(draws)};
    long scoresAtLeast = 0, deviationsAtLeast = 0;
    for (std::size_t j = k; j >= 1; --j) {
        scoresAtLeast += scoreCounts[j];
        deviationsAtLeast += deviationCounts[j];
        simulated.lowScores[j - 1] = static_cast<double>(scoresAtLeast) / simulated.draws;
        simulated.lowDeviations[j - 1] = static_cast<double>(deviationsAtLeast) / simulated.draws;
    }
    return simulated;
}

BaseRates computed(int tests, const std::vector<double>& correlations, Percentile percentile) {
    const auto rates = ls::computeBaseRates(tests, correlations, percentile);
    if (!rates) {
        qFatal("no base rates for %d tests", tests);
    }
    return *rates;
}

// A percentage as the table shows it, as a number: "< 0.1 %" shows 0.0 as much as "0.0 %" does.
double shownPercent(double share) {
    const std::string text = ls::formatShareOfPeople(share);
    return text == "< 0.1 %" ? 0.0 : std::stod(text);
}

// Every share where the exact one says, to 0.0005 (so that the percentage shown, to one decimal,
// is within 0.1 of the exact one), never rising with j, and with the precision the simulation
// promises.
void verifyShares(const std::vector<double>& shares, const std::vector<double>& exact,
                  const char* kind) {
    QCOMPARE(shares.size(), exact.size());
    for (std::size_t j = 1; j <= shares.size(); ++j) {
        const double share = shares[j - 1];
        QVERIFY2(std::abs(share - exact[j - 1]) <= 0.0005,
                 qPrintable(QStringLiteral("%1, at least %2: %3 against %4")
                                .arg(QLatin1String(kind))
                                .arg(j)
                                .arg(share, 0, 'f', 6)
                                .arg(exact[j - 1], 0, 'f', 6)));
        QVERIFY(std::abs(shownPercent(share) - 100.0 * exact[j - 1]) <= 0.1);
        QVERIFY(share >= 0.0 && share <= 1.0);
        if (j > 1) {
            QVERIFY(share <= shares[j - 2]);
        }
        if (exact[j - 1] == 0.0) {
            QCOMPARE(share, 0.0); // a count that cannot happen, as "0.0 %"
        }
    }
}

void verifyPrecision(const BaseRates& rates) {
    QVERIFY2(rates.largestStandardError < 0.00015,
             qPrintable(QString::number(rates.largestStandardError)));
}

} // namespace

class TestLowScores : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void percentiles_data();
    void percentiles();
    void numbersThatNameNoPercentile_data();
    void numbersThatNameNoPercentile();
    void generatorGivesItsAuthorsReferenceOutputs();
    void bothBelowFollowsOwensT_data();
    void bothBelowFollowsOwensT();
    void independentTestsAtEveryPercentile_data();
    void independentTestsAtEveryPercentile();
    void independentTestsShowTheBinomialPercentages();
    void equalCorrelationsMatchTheIntegral_data();
    void equalCorrelationsMatchTheIntegral();
    void twoAndThreeTestsHaveExactDeviations_data();
    void twoAndThreeTestsHaveExactDeviations();
    void singularMatrices_data();
    void singularMatrices();
    void batteriesAgreeWithAPlainSimulation_data();
    void batteriesAgreeWithAPlainSimulation();
    void sameFiguresEveryTimeOnAnyThread();
    void stopBeforeOrDuringGivesNoResult();
    void entriesThatCannotBeCountedGiveNoResult_data();
    void entriesThatCannotBeCountedGiveNoResult();
    void deviationSpreadsAreThoseOfTheFrequencyColumn_data();
    void deviationSpreadsAreThoseOfTheFrequencyColumn();
    void personCounts_data();
    void personCounts();
    void shareOfPeopleTexts_data();
    void shareOfPeopleTexts();
    void tableRows();
    void personLine_data();
    void personLine();
    void noteNamesDefinitionsDrawsAndSource();
    void aPersonInABattery_data();
    void aPersonInABattery();
    void whatTheWindowShows_data();
    void whatTheWindowShows();
};

void TestLowScores::percentiles_data() {
    QTest::addColumn<Percentile>("percentile");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("cutoff");   // z of the normal tables, to four decimals
    QTest::addColumn<int>("wholeNumber"); // as a battery file keeps it
    QTest::addRow("1st") << Percentile::First << "1st percentile" << 0.01 << -2.3263 << 1;
    QTest::addRow("2nd") << Percentile::Second << "2nd percentile" << 0.02 << -2.0537 << 2;
    QTest::addRow("5th") << Percentile::Fifth << "5th percentile" << 0.05 << -1.6449 << 5;
    QTest::addRow("10th") << Percentile::Tenth << "10th percentile" << 0.10 << -1.2816 << 10;
    QTest::addRow("16th") << Percentile::Sixteenth << "16th percentile" << 0.16 << -0.9945 << 16;
}

void TestLowScores::percentiles() {
    QFETCH(Percentile, percentile);
    QFETCH(QString, text);
    QFETCH(double, share);
    QFETCH(double, cutoff);
    QFETCH(int, wholeNumber);
    QCOMPARE(QString::fromStdString(std::string(ls::textOf(percentile))), text);
    QCOMPARE(ls::shareBelow(percentile), share);
    QVERIFY(std::abs(ls::cutoffOf(percentile) - cutoff) < 0.00005);
    QVERIFY(std::abs(normalCdf(ls::cutoffOf(percentile)) - share) < 1e-14);
    QCOMPARE(ls::firstPercentile, Percentile::Fifth);
    QCOMPARE(ls::wholeNumberOf(percentile), wholeNumber);
    QCOMPARE(ls::percentileNumbered(wholeNumber), std::optional<Percentile>(percentile));
    QCOMPARE(QString::fromStdString(ls::reportTitle(percentile)),
             QStringLiteral("How common is this many (unusually low: below the %1)").arg(text));
}

// Only the five numbers name a percentile; a file holding any other is refused.
void TestLowScores::numbersThatNameNoPercentile_data() {
    QTest::addColumn<double>("number");
    for (const double number : {0.0, 3.0, 5.5, 4.999999999, -5.0, 50.0, 95.0, 1e300}) {
        QTest::addRow("%g", number) << number;
    }
    QTest::addRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::addRow("infinity") << std::numeric_limits<double>::infinity();
}

void TestLowScores::numbersThatNameNoPercentile() {
    QFETCH(double, number);
    QCOMPARE(ls::percentileNumbered(number), std::optional<Percentile>());
}

// The first ten outputs of xoshiro256** from the state 1, 2, 3, 4, as its authors' reference
// code gives them.
void TestLowScores::generatorGivesItsAuthorsReferenceOutputs() {
    ls::detail::Xoshiro256StarStar generator({1, 2, 3, 4});
    const std::uint64_t reference[] = {11520U,
                                       0U,
                                       1509978240U,
                                       1215971899390074240U,
                                       1216172134540287360U,
                                       607988272756665600U,
                                       16172922978634559625U,
                                       8476171486693032832U,
                                       10595114339597558777U,
                                       2904607092377533576U};
    for (const std::uint64_t expected : reference) {
        QCOMPARE(generator(), expected);
    }
}

void TestLowScores::bothBelowFollowsOwensT_data() {
    QTest::addColumn<double>("rho");
    for (const double rho : {-1.0, -0.5, -0.09, 0.0, 0.3, 0.75, 0.99, 1.0}) {
        QTest::addRow("r %g", rho) << rho;
    }
}

void TestLowScores::bothBelowFollowsOwensT() {
    QFETCH(double, rho);
    for (const Percentile percentile : quorvel::allOf<Percentile>()) {
        const double cutoff = ls::cutoffOf(percentile);
        QVERIFY(std::abs(ls::detail::bothBelow(cutoff, rho) - bothBelow(cutoff, rho)) < 1e-12);
    }
}

void TestLowScores::independentTestsAtEveryPercentile_data() {
    QTest::addColumn<Percentile>("percentile");
    for (const Percentile percentile : quorvel::allOf<Percentile>()) {
        QTest::addRow("%s", ls::textOf(percentile).data()) << percentile;
    }
}

// With no correlations the counts are binomial: P(at least j) of Binomial(4, p).
void TestLowScores::independentTestsAtEveryPercentile() {
    QFETCH(Percentile, percentile);
    const BaseRates rates = computed(4, sameCorrelation(4, 0.0), percentile);
    const boost::math::binomial_distribution<double> count(4, ls::shareBelow(percentile));
    std::vector<double> exact;
    for (int j = 1; j <= 4; ++j) {
        exact.push_back(boost::math::cdf(boost::math::complement(count, j - 1)));
    }
    verifyShares(rates.lowScores, exact, "low scores");
    verifyPrecision(rates);
}

// Four independent tests at the 5th percentile: at least one low score 1 − .95⁴ = 18.55 %, at
// least two 1 − .95⁴ − 4·.05·.95³ = 1.40 %.
void TestLowScores::independentTestsShowTheBinomialPercentages() {
    const BaseRates rates = computed(4, sameCorrelation(4, 0.0), Percentile::Fifth);
    QCOMPARE(ls::formatShareOfPeople(rates.lowScores[0]), std::string("18.5 %"));
    QCOMPARE(ls::formatShareOfPeople(rates.lowScores[1]), std::string("1.4 %"));
    QCOMPARE(ls::formatShareOfPeople(rates.lowScores[3]), std::string("< 0.1 %")); // .05⁴
}

void TestLowScores::equalCorrelationsMatchTheIntegral_data() {
    QTest::addColumn<int>("tests");
    QTest::addColumn<double>("rho");
    QTest::addColumn<Percentile>("percentile");
    QTest::addRow("2 tests, .5, 5th") << 2 << 0.5 << Percentile::Fifth;
    QTest::addRow("3 tests, .8, 1st") << 3 << 0.8 << Percentile::First;
    QTest::addRow("4 tests, .3, 2nd") << 4 << 0.3 << Percentile::Second;
    QTest::addRow("6 tests, .6, 10th") << 6 << 0.6 << Percentile::Tenth;
    QTest::addRow("8 tests, .45, 16th") << 8 << 0.45 << Percentile::Sixteenth;
    QTest::addRow("12 tests, 0, 16th") << 12 << 0.0 << Percentile::Sixteenth;
    QTest::addRow("12 tests, .3, 5th") << 12 << 0.3 << Percentile::Fifth;
    QTest::addRow("12 tests, .5, 10th") << 12 << 0.5 << Percentile::Tenth;
    QTest::addRow("12 tests, .9, 1st") << 12 << 0.9 << Percentile::First;
    QTest::addRow("12 tests, 1, 5th") << 12 << 1.0 << Percentile::Fifth;
}

void TestLowScores::equalCorrelationsMatchTheIntegral() {
    QFETCH(int, tests);
    QFETCH(double, rho);
    QFETCH(Percentile, percentile);
    const BaseRates rates = computed(tests, sameCorrelation(tests, rho), percentile);
    std::vector<double> exact;
    for (int j = 1; j <= tests; ++j) {
        exact.push_back(equicorrelatedAtLeast(tests, rho, ls::cutoffOf(percentile), j));
    }
    verifyShares(rates.lowScores, exact, "low scores");
    verifyPrecision(rates);
}

void TestLowScores::twoAndThreeTestsHaveExactDeviations_data() {
    QTest::addColumn<int>("tests");
    QTest::addColumn<std::vector<double>>("correlations");
    QTest::addColumn<Percentile>("percentile");
    QTest::addRow("2 tests, .7, 5th") << 2 << std::vector<double>{0.7} << Percentile::Fifth;
    QTest::addRow("2 tests, -.4, 16th") << 2 << std::vector<double>{-0.4} << Percentile::Sixteenth;
    QTest::addRow("3 tests, .6 .3 .45, 5th")
        << 3 << std::vector<double>{0.6, 0.3, 0.45} << Percentile::Fifth;
    QTest::addRow("3 tests, .8 -.2 .1, 10th")
        << 3 << std::vector<double>{0.8, -0.2, 0.1} << Percentile::Tenth;
}

// The deviations of two tests are ±u, u standard normal: at least one is low with chance 2p, both
// never. Those of three add up to 0 weighted by their spreads, so all three are never low, and
// inclusion and exclusion give, with S1 = Σ p and S2 the sum over pairs of P(both low):
// P(at least 1) = S1 − S2, P(at least 2) = S2.
void TestLowScores::twoAndThreeTestsHaveExactDeviations() {
    QFETCH(int, tests);
    QFETCH(std::vector<double>, correlations);
    QFETCH(Percentile, percentile);
    const BaseRates rates = computed(tests, correlations, percentile);
    const double cutoff = ls::cutoffOf(percentile);
    const Eigen::MatrixXd r = matrixOf(tests, correlations);
    double pairs = 0.0;
    for (Eigen::Index i = 0; i < tests; ++i) {
        for (Eigen::Index l = 0; l < i; ++l) {
            pairs += bothBelow(cutoff, deviationCorrelation(r, i, l));
        }
    }
    const double single = tests * ls::shareBelow(percentile);
    std::vector<double> exact{single - pairs, pairs};
    if (tests == 3) {
        exact.push_back(0.0);
    }
    verifyShares(rates.lowDeviations, exact, "low deviations");
    verifyPrecision(rates);
}

void TestLowScores::singularMatrices_data() {
    QTest::addColumn<int>("tests");
    QTest::addColumn<std::vector<double>>("correlations");
    QTest::addColumn<Percentile>("percentile");
    QTest::addColumn<std::vector<double>>("lowScores");
    QTest::addColumn<std::vector<double>>("lowDeviations");
    const double p = 0.05;
    const double c = ls::cutoffOf(Percentile::Fifth);
    // The three scores add up to 0: never all three low. With Ḡ = 0 and every row mean 0, the
    // person's mean is always 0 and each s_i is 1, so the deviations are the scores.
    const double minusHalf = bothBelow(c, -0.5);
    const std::vector<double> threeSummingToZero{3 * p - 3 * minusHalf, 3 * minusHalf, 0.0};
    QTest::addRow("three tests at -.5 each")
        << 3 << std::vector<double>{-0.5, -0.5, -0.5} << Percentile::Fifth << threeSummingToZero
        << threeSummingToZero;
    // Tests 1 and 2 the same (r = 1), each .4 with test 3: the scores are x, x, y and the
    // standardized deviations u, u, −u with u standard normal.
    const double pairTen = bothBelow(ls::cutoffOf(Percentile::Tenth), 0.4);
    QTest::addRow("r = 1 between two of three tests")
        << 3 << std::vector<double>{1.0, 0.4, 0.4} << Percentile::Tenth
        << std::vector<double>{0.2 - pairTen, 0.1, pairTen} << std::vector<double>{0.2, 0.1, 0.0};
    // Two tests that are one: both low together, and no deviation that varies at all.
    QTest::addRow("two tests with r = 1")
        << 2 << std::vector<double>{1.0} << Percentile::Fifth << std::vector<double>{p, p}
        << std::vector<double>{0.0, 0.0};
    QTest::addRow("four tests with r = 1")
        << 4 << sameCorrelation(4, 1.0) << Percentile::Sixteenth << std::vector<double>(4, 0.16)
        << std::vector<double>(4, 0.0);
}

void TestLowScores::singularMatrices() {
    QFETCH(int, tests);
    QFETCH(std::vector<double>, correlations);
    QFETCH(Percentile, percentile);
    QFETCH(std::vector<double>, lowScores);
    QFETCH(std::vector<double>, lowDeviations);
    const BaseRates rates = computed(tests, correlations, percentile);
    verifyShares(rates.lowScores, lowScores, "low scores");
    verifyShares(rates.lowDeviations, lowDeviations, "low deviations");
    verifyPrecision(rates);
}

void TestLowScores::batteriesAgreeWithAPlainSimulation_data() {
    QTest::addColumn<int>("tests");
    QTest::addColumn<std::vector<double>>("correlations");
    QTest::addColumn<Percentile>("percentile");
    QTest::addColumn<long>("draws");
    // Five tests of two kinds: .7 within a kind, .3 across, and one test apart.
    QTest::addRow("5 tests in two groups, 5th")
        << 5 << std::vector<double>{0.7, 0.3, 0.3, 0.1, 0.3, 0.3, 0.1, 0.7, 0.1, 0.1}
        << Percentile::Fifth << 6'000'000L;
    // Twelve tests loading .3 to .74 on one factor and -.55, 0 or .55 on another: correlations
    // from -.2 to .82, as a mixed battery has them.
    std::vector<double> mixed;
    for (const auto& [first, second] : quorvel::profile::pairsOf(12)) {
        const auto general = [](int test) { return 0.3 + 0.04 * test; };
        const auto special = [](int test) { return 0.55 * (test % 3 - 1); };
        mixed.push_back(general(first) * general(second) + special(first) * special(second));
    }
    QTest::addRow("12 mixed tests, 16th") << 12 << mixed << Percentile::Sixteenth << 6'000'000L;
}

// Low deviations have no closed form: they are held against a plain simulation with many more
// draws, to within four of the two standard errors together.
void TestLowScores::batteriesAgreeWithAPlainSimulation() {
    QFETCH(int, tests);
    QFETCH(std::vector<double>, correlations);
    QFETCH(Percentile, percentile);
    QFETCH(long, draws);
    const auto r = matrixOf(tests, correlations);
    QVERIFY(Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(r).eigenvalues().minCoeff() > 0.0);
    const BaseRates rates = computed(tests, correlations, percentile);
    verifyPrecision(rates);
    const Simulated simulated =
        simulatePlainly(tests, correlations, ls::cutoffOf(percentile), draws);
    for (const auto& [ours, theirs, kind] :
         {std::tuple{rates.lowScores, simulated.lowScores, "low scores"},
          std::tuple{rates.lowDeviations, simulated.lowDeviations, "low deviations"}}) {
        for (std::size_t j = 0; j < ours.size(); ++j) {
            const double spread =
                std::sqrt(theirs[j] * (1.0 - theirs[j]) / simulated.draws +
                          rates.largestStandardError * rates.largestStandardError);
            QVERIFY2(std::abs(ours[j] - theirs[j]) <= 4.0 * spread + 1e-7,
                     qPrintable(QStringLiteral("%1, at least %2: %3 against %4")
                                    .arg(QLatin1String(kind))
                                    .arg(j + 1)
                                    .arg(ours[j], 0, 'f', 6)
                                    .arg(theirs[j], 0, 'f', 6)));
        }
    }
}

void TestLowScores::sameFiguresEveryTimeOnAnyThread() {
    const std::vector<double> correlations = sameCorrelation(12, 0.35);
    const BaseRates first = computed(12, correlations, Percentile::Tenth);
    BaseRates second;
    std::thread([&] { second = computed(12, correlations, Percentile::Tenth); }).join();
    QVERIFY(first.lowScores == second.lowScores);
    QVERIFY(first.lowDeviations == second.lowDeviations);
    QCOMPARE(first.largestStandardError, second.largestStandardError);
    // A computation for another battery in between leaves nothing behind.
    computed(3, {0.2, 0.4, 0.6}, Percentile::First);
    QVERIFY(computed(12, correlations, Percentile::Tenth).lowScores == first.lowScores);
}

void TestLowScores::stopBeforeOrDuringGivesNoResult() {
    std::stop_source before;
    before.request_stop();
    QVERIFY(
        !ls::computeBaseRates(4, sameCorrelation(4, 0.5), Percentile::Fifth, before.get_token()));

    // A count that would take days unless stopped: it stops once asked, with no result.
    std::atomic<bool> started = false;
    std::optional<BaseRates> result = BaseRates{};
    std::jthread counting([&](std::stop_token stop) {
        started = true;
        result =
            ls::detail::simulate(12, sameCorrelation(12, 0.5), -1.6, std::int64_t{1} << 40, stop);
    });
    while (!started) {
        std::this_thread::yield();
    }
    counting.request_stop();
    counting.join();
    QVERIFY(!result);
}

void TestLowScores::entriesThatCannotBeCountedGiveNoResult_data() {
    QTest::addColumn<int>("tests");
    QTest::addColumn<std::vector<double>>("correlations");
    QTest::addRow("one test") << 1 << std::vector<double>{};
    QTest::addRow("thirteen tests") << 13 << sameCorrelation(13, 0.1);
    QTest::addRow("a correlation too few") << 3 << std::vector<double>{0.1, 0.2};
    QTest::addRow("a correlation above 1") << 2 << std::vector<double>{1.2};
    QTest::addRow("not a number") << 2
                                  << std::vector<double>{std::numeric_limits<double>::quiet_NaN()};
    QTest::addRow("cannot hold together") << 3 << std::vector<double>{-0.9, -0.9, -0.9};
    QTest::addRow("cannot hold together, barely") << 3 << std::vector<double>{0.9, 0.9, 0.6};
}

void TestLowScores::entriesThatCannotBeCountedGiveNoResult() {
    QFETCH(int, tests);
    QFETCH(std::vector<double>, correlations);
    QVERIFY(!ls::computeBaseRates(tests, correlations, Percentile::Fifth));
}

void TestLowScores::deviationSpreadsAreThoseOfTheFrequencyColumn_data() {
    QTest::addColumn<int>("tests");
    QTest::addColumn<std::vector<double>>("correlations");
    QTest::addRow("independent") << 4 << sameCorrelation(4, 0.0);
    QTest::addRow("mixed") << 4 << std::vector<double>{0.7, 0.2, -0.1, 0.4, 0.55, 0.3};
    QTest::addRow("r = 1 between two of three") << 3 << std::vector<double>{1.0, 0.4, 0.4};
    QTest::addRow("two tests with r = 1") << 2 << std::vector<double>{1.0};
}

// s_i is the SD among people of test i's deviation from the mean of all k, as the Profile
// window's Frequency column has it: √(wᵀRw) with w the deviation's weights.
void TestLowScores::deviationSpreadsAreThoseOfTheFrequencyColumn() {
    QFETCH(int, tests);
    QFETCH(std::vector<double>, correlations);
    quorvel::profile::Battery battery;
    battery.tests.assign(static_cast<std::size_t>(tests), {"", 0.9});
    battery.correlations = correlations;
    const std::vector<double> spreads = ls::deviationSpreads(tests, correlations);
    QCOMPARE(spreads.size(), static_cast<std::size_t>(tests));
    for (int test = 0; test < tests; ++test) {
        const double sd =
            quorvel::profile::spreadOf(quorvel::profile::deviationWeights(test, tests), battery).sd;
        QVERIFY(std::abs(spreads[static_cast<std::size_t>(test)] - sd) < 1e-7);
    }
}

void TestLowScores::personCounts_data() {
    QTest::addColumn<std::vector<double>>("scores");
    QTest::addColumn<std::vector<double>>("correlations");
    QTest::addColumn<Percentile>("percentile");
    QTest::addColumn<int>("lowScores");
    QTest::addColumn<int>("lowDeviations");
    // Four independent tests, scale 100/15: z = -2, -1.7, -.2, .5 and the mean -.85; every s_i is
    // √.75, so a deviation is low below c·.866 (-1.42 at the 5th percentile, -.86 at the 16th).
    const std::vector<double> four{70.0, 74.5, 97.0, 107.5};
    QTest::addRow("two low scores, no low deviation")
        << four << sameCorrelation(4, 0.0) << Percentile::Fifth << 2 << 0;
    QTest::addRow("16th: deviation -1.15 low, -.85 not")
        << four << sameCorrelation(4, 0.0) << Percentile::Sixteenth << 2 << 1;
    QTest::addRow("1st: none") << four << sameCorrelation(4, 0.0) << Percentile::First << 0 << 0;
    // Two tests that are one (r = 1): their deviations never vary, so are never counted low.
    QTest::addRow("no spread, never low")
        << std::vector<double>{55.0, 115.0} << std::vector<double>{1.0} << Percentile::Fifth << 1
        << 0;
    QTest::addRow("high scores are not low")
        << std::vector<double>{130.0, 145.0, 100.0} << std::vector<double>{0.5, 0.5, 0.5}
        << Percentile::Tenth << 0 << 1;
}

void TestLowScores::personCounts() {
    QFETCH(std::vector<double>, scores);
    QFETCH(std::vector<double>, correlations);
    QFETCH(Percentile, percentile);
    QFETCH(int, lowScores);
    QFETCH(int, lowDeviations);
    const std::vector<double> z = ls::zScoresOf(scores, 100.0, 15.0);
    const ls::LowCounts counts = ls::countLow(z, correlations, percentile);
    QCOMPARE(counts.lowScores, lowScores);
    QCOMPARE(counts.lowDeviations, lowDeviations);
}

void TestLowScores::shareOfPeopleTexts_data() {
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    QTest::addRow("a share") << 0.1426 << "14.3 %";
    QTest::addRow("all") << 1.0 << "100.0 %";
    QTest::addRow("rounds to 0.1") << 0.0005 << "0.1 %";
    QTest::addRow("positive, rounds to 0.0") << 0.0004 << "< 0.1 %";
    QTest::addRow("tiny") << 1e-12 << "< 0.1 %";
    QTest::addRow("none") << 0.0 << "0.0 %";
}

void TestLowScores::shareOfPeopleTexts() {
    QFETCH(double, share);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ls::formatShareOfPeople(share)), text);
}

void TestLowScores::tableRows() {
    QCOMPARE(ls::headerOf(ls::Column::AtLeast), std::string_view("At least"));
    QCOMPARE(ls::headerOf(ls::Column::LowScores), std::string_view("Low scores"));
    QCOMPARE(ls::headerOf(ls::Column::LowDeviations), std::string_view("Low deviations"));
    const BaseRates rates{{0.3712, 0.0849, 0.0004}, {0.2441, 0.0123, 0.0}, 0.0};
    const auto rows = ls::formatRows(rates);
    QCOMPARE(rows.size(), std::size_t{3});
    const std::vector<std::vector<std::string>> expected{
        {"1", "37.1 %", "24.4 %"}, {"2", "8.5 %", "1.2 %"}, {"3", "< 0.1 %", "0.0 %"}};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        QCOMPARE(rows[row][ls::Column::AtLeast], expected[row][0]);
        QCOMPARE(rows[row][ls::Column::LowScores], expected[row][1]);
        QCOMPARE(rows[row][ls::Column::LowDeviations], expected[row][2]);
    }
    QCOMPARE(ls::shareWithAtLeast(rates.lowScores, 0), 1.0);
    QCOMPARE(ls::shareWithAtLeast(rates.lowScores, 2), 0.0849);
}

void TestLowScores::personLine_data() {
    QTest::addColumn<int>("lowScores");
    QTest::addColumn<int>("lowDeviations");
    QTest::addColumn<QString>("line");
    QTest::addRow("both, plural and singular")
        << 2 << 1
        << "This person has 2 low scores (at least that many: 14.3 % of people) and 1 low "
           "deviation (24.4 %)";
    QTest::addRow("both singular")
        << 1 << 1
        << "This person has 1 low score (at least that many: 37.1 % of people) and 1 low "
           "deviation (24.4 %)";
    QTest::addRow("both plural")
        << 3 << 2
        << "This person has 3 low scores (at least that many: < 0.1 % of people) and 2 low "
           "deviations (0.0 %)";
    QTest::addRow("no low scores")
        << 0 << 1
        << "This person has no low scores and 1 low deviation (at least that many: 24.4 % of "
           "people)";
    QTest::addRow("no low deviations")
        << 2 << 0
        << "This person has 2 low scores (at least that many: 14.3 % of people) and no "
           "low deviations";
    QTest::addRow("none at all") << 0 << 0 << "This person has no low scores and no low deviations";
}

void TestLowScores::personLine() {
    QFETCH(int, lowScores);
    QFETCH(int, lowDeviations);
    QFETCH(QString, line);
    const BaseRates rates{{0.3712, 0.1426, 0.0004}, {0.2441, 0.0, 0.0}, 0.0};
    QCOMPARE(QString::fromStdString(ls::formatPersonLine({lowScores, lowDeviations}, rates)), line);
}

void TestLowScores::noteNamesDefinitionsDrawsAndSource() {
    QCOMPARE(QString::fromStdString(ls::noteText(Percentile::Fifth)),
             QStringLiteral(
                 "A low score lies below the 5th percentile: z below -1.645. A low deviation is "
                 "a score's deviation from the person's own mean that lies below the 5th "
                 "percentile of its own spread among people: divided by its SD (the spread the "
                 "Frequency column uses), below -1.645 too. Each percentage is the share of "
                 "people with at least that many, among people whose scores correlate as the "
                 "battery's do: estimated by Monte Carlo simulation from 1,000,000 draws, within "
                 "0.1 of the exact percentage (method of Crawford, Garthwaite & Gault, 2007, "
                 "Neuropsychology, 21, 419–430)."));
    const std::string sixteenth = ls::noteText(Percentile::Sixteenth);
    QVERIFY(sixteenth.find("below the 16th percentile: z below -0.994") != std::string::npos);
    QVERIFY(sixteenth.find("below -0.994 too") != std::string::npos);
}

// The correlations a count takes from a battery, one a pair in the order of pairsOf, whether the
// battery has a matrix or one correlation for every pair, and the scores on its scale.
void TestLowScores::aPersonInABattery_data() {
    QTest::addColumn<std::optional<double>>("forEveryPair");
    QTest::addColumn<std::vector<double>>("correlations");
    QTest::addRow("a matrix") << std::optional<double>() << std::vector<double>{.1, .2, .3};
    QTest::addRow("one for every pair") << std::optional<double>(.4) << std::vector<double>(3, .4);
}

void TestLowScores::aPersonInABattery() {
    QFETCH(std::optional<double>, forEveryPair);
    QFETCH(std::vector<double>, correlations);
    quorvel::profile::Battery battery;
    battery.scale = {50.0, 10.0};
    battery.tests.assign(3, {"", 0.9});
    battery.correlationForEveryPair = forEveryPair;
    if (!forEveryPair) {
        battery.correlations = correlations;
    }
    const std::vector<double> scores{30.0, 55.0, 50.0};
    const ls::Person person = ls::personOf(battery, scores);
    QCOMPARE(person.tests, 3);
    QCOMPARE(person.correlations, correlations);
    QCOMPARE(person.zScores, (std::vector<double>{-2.0, 0.5, 0.0}));
}

// The table's rows, the person's line and the note, as the count gives them; the note says where
// a deviation cannot be low because it has no spread.
void TestLowScores::whatTheWindowShows_data() {
    QTest::addColumn<std::vector<double>>("correlations");
    QTest::addColumn<bool>("noSpread");
    QTest::addRow("deviations that vary") << std::vector<double>{.5} << false;
    QTest::addRow("two tests that are one") << std::vector<double>{1.0} << true;
}

void TestLowScores::whatTheWindowShows() {
    QFETCH(std::vector<double>, correlations);
    QFETCH(bool, noSpread);
    const ls::Person person{2, correlations, {-2.0, -1.0}};
    const BaseRates rates{{0.0912, 0.0088}, {0.0421, 0.0}, 0.0};
    const ls::Shown shown = ls::describe(rates, person, Percentile::Fifth);
    QCOMPARE(shown.rows.size(), rates.lowScores.size());
    QCOMPARE(shown.rows[1][ls::Column::LowScores], std::string("0.9 %"));
    const ls::LowCounts counts = ls::countLow(person.zScores, correlations, Percentile::Fifth);
    QCOMPARE(counts.lowScores, 1);
    QCOMPARE(shown.personLine, ls::formatPersonLine(counts, rates));
    const std::string note = ls::noteText(Percentile::Fifth);
    QCOMPARE(shown.note, noSpread ? note + " " + std::string(ls::noSpreadNote) : note);
}

QTEST_APPLESS_MAIN(TestLowScores)
#include "tst_low_scores.moc"
