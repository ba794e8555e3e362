#include "battery.h"

#include "correlationmatrix.h"
#include "formatting.h"
#include "numbers.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::profile {

namespace {

std::string testNumber(int test) {
    return "test " + std::to_string(test + 1);
}

std::string nameOf(const std::vector<std::string>& names, int test) {
    const std::string_view name =
        test >= 0 && test < static_cast<int>(names.size()) ? std::string_view(names[test]) : "";
    return testNoun(name, test);
}

std::optional<Refusal> checkNames(const Battery& battery) {
    for (int test = 0; test < battery.testCount(); ++test) {
        if (const auto fault = nameFault(battery.tests[test].name)) {
            return Refusal{EntryId::name(test), "The name of " + testNumber(test) + " " + *fault};
        }
    }
    return std::nullopt;
}

std::optional<Refusal> checkRanges(const Battery& battery) {
    const std::vector<std::string> names = namesOf(battery);
    for (int test = 0; test < battery.testCount(); ++test) {
        if (!within(battery.tests[test].reliability, 0.0, 1.0)) {
            const EntryId entry = EntryId::reliability(test);
            return Refusal{entry, rangeMessage(nounOf(entry, names), "0.00", "1.00")};
        }
        if (battery.tests[test].reliability == 1.0) {
            const EntryId entry = EntryId::reliability(test);
            return Refusal{entry, reliabilityOfOneMessage(nounOf(entry, names))};
        }
    }
    if (battery.correlationForEveryPair) {
        if (!within(*battery.correlationForEveryPair, -1.0, 1.0)) {
            const EntryId entry = EntryId::correlationForEveryPair();
            return Refusal{entry, rangeMessage(nounOf(entry, names), "-1.00", "1.00")};
        }
        return std::nullopt;
    }
    for (const TestPair pair : pairsByRow(battery.testCount())) {
        if (!within(battery.correlation(pair), -1.0, 1.0)) {
            const EntryId entry = EntryId::correlation(pair);
            return Refusal{entry, rangeMessage(nounOf(entry, names), "-1.00", "1.00")};
        }
    }
    return std::nullopt;
}

std::optional<Refusal> checkScale(const Battery& battery) {
    const std::vector<std::string> names;
    if (!(battery.scale.sd > 0.0)) {
        return Refusal{EntryId::scaleSd(), notPositiveMessage(nounOf(EntryId::scaleSd(), names))};
    }
    for (const EntryId entry : {EntryId::scaleMean(), EntryId::scaleSd()}) {
        const double value = entry == EntryId::scaleMean() ? battery.scale.mean : battery.scale.sd;
        if (!std::isfinite(value)) {
            return Refusal{entry, tooLargeMessage(nounOf(entry, names))};
        }
    }
    return std::nullopt;
}

EntryId firstCorrelationEntry(const Battery& battery) {
    return battery.correlationForEveryPair ? EntryId::correlationForEveryPair()
                                           : EntryId::correlation({0, 1});
}

} // namespace

int pairCount(int tests) {
    return tests * (tests - 1) / 2;
}

std::vector<TestPair> pairsOf(int tests) {
    std::vector<TestPair> pairs;
    for (int first = 0; first < tests; ++first) {
        for (int second = first + 1; second < tests; ++second) {
            pairs.push_back({first, second});
        }
    }
    return pairs;
}

int pairIndex(TestPair pair, int tests) {
    // The pairs of the lower tests come first: k − 1 of test 0, k − 2 of test 1, ...
    return pair.first * (2 * tests - pair.first - 1) / 2 + (pair.second - pair.first - 1);
}

std::vector<int> pairsTakenAlong(const std::vector<int>& from, int tests) {
    std::vector<int> taken;
    for (const TestPair pair : pairsOf(static_cast<int>(from.size()))) {
        const int first = from[static_cast<std::size_t>(pair.first)];
        const int second = from[static_cast<std::size_t>(pair.second)];
        taken.push_back(pairIndex({std::min(first, second), std::max(first, second)}, tests));
    }
    return taken;
}

std::vector<TestPair> pairsByRow(int tests) {
    std::vector<TestPair> pairs;
    for (int second = 1; second < tests; ++second) {
        for (int first = 0; first < second; ++first) {
            pairs.push_back({first, second});
        }
    }
    return pairs;
}

double Battery::correlation(TestPair pair) const {
    if (correlationForEveryPair) {
        return *correlationForEveryPair;
    }
    return correlations[static_cast<std::size_t>(pairIndex(pair, testCount()))];
}

std::string_view trimmedName(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string testNoun(std::string_view name, int test) {
    return name.empty() ? testNumber(test) : std::string(name);
}

std::vector<std::string> namesOf(const Battery& battery) {
    std::vector<std::string> names;
    for (const BatteryTest& test : battery.tests) {
        names.push_back(test.name);
    }
    return names;
}

std::string nounOf(EntryId entry, const std::vector<std::string>& names) {
    switch (entry.kind) {
    case EntryKind::ScaleMean:
        return "mean of the scale";
    case EntryKind::ScaleSd:
        return "SD of the scale";
    case EntryKind::Name:
        return "name of " + testNumber(entry.test);
    case EntryKind::Score:
        return "score on " + nameOf(names, entry.test);
    case EntryKind::Reliability:
        return "reliability of " + nameOf(names, entry.test);
    case EntryKind::Correlation:
        return "correlation of " + nameOf(names, entry.test) + " with " +
               nameOf(names, entry.other);
    case EntryKind::CorrelationForEveryPair:
        break;
    }
    return "correlation for every pair";
}

std::string otherScaleQuestion(std::string_view typedMean, std::string_view typedSd,
                               const Scale& battery, std::string_view example) {
    return "The scores typed are on a scale of mean " + std::string(typedMean) + " and SD " +
           std::string(typedSd) + ", and the battery is on one of mean " + entryText(battery.mean) +
           " and SD " + entryText(battery.sd) +
           ". Kept, each score is read on the battery's scale as it stands: " +
           std::string(example) + " stays " + std::string(example) + ".";
}

std::string reliabilityOfOneMessage(std::string_view noun) {
    return "The " + std::string(noun) + " of 1.00 leaves no room for measurement error";
}

std::optional<Refusal> checkBattery(const Battery& battery) {
    if (auto refusal = checkNames(battery)) {
        return refusal;
    }
    if (auto refusal = checkRanges(battery)) {
        return refusal;
    }
    if (auto refusal = checkScale(battery)) {
        return refusal;
    }
    if (correlationsKind(battery) == CorrelationsKind::Impossible) {
        return Refusal{firstCorrelationEntry(battery), std::string(messages::notPositiveDefinite)};
    }
    return std::nullopt;
}

CorrelationsKind correlationsKind(const Battery& battery) {
    return detail::kindOf(detail::eigenvaluesOf(detail::correlationMatrix(battery)));
}

namespace detail {

Eigen::MatrixXd correlationMatrix(const Battery& battery) {
    const int tests = battery.testCount();
    Eigen::MatrixXd matrix = Eigen::MatrixXd::Identity(tests, tests);
    for (const TestPair pair : pairsOf(tests)) {
        matrix(pair.first, pair.second) = battery.correlation(pair);
        matrix(pair.second, pair.first) = battery.correlation(pair);
    }
    return matrix;
}

double roundingTolerance(int tests, double largestEigenvalue) {
    return 8.0 * tests * std::numeric_limits<double>::epsilon() * largestEigenvalue;
}

Eigenvalues eigenvaluesOf(const Eigen::MatrixXd& correlations) {
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(correlations,
                                                                Eigen::EigenvaluesOnly);
    // Ascending; the trace is k, so the largest is at least 1.
    const Eigen::VectorXd& values = solver.eigenvalues();
    const double largest = values(values.size() - 1);
    return {values(0), largest, roundingTolerance(static_cast<int>(correlations.rows()), largest)};
}

CorrelationsKind kindOf(const Eigenvalues& eigenvalues) {
    if (eigenvalues.smallest < -eigenvalues.tolerance) {
        return CorrelationsKind::Impossible;
    }
    if (eigenvalues.smallest <= eigenvalues.tolerance) {
        return CorrelationsKind::Singular;
    }
    if (eigenvalues.smallest < smallestEigenvalueRatio * eigenvalues.largest) {
        return CorrelationsKind::NearlySingular;
    }
    return CorrelationsKind::Invertible;
}

Eigen::LLT<Eigen::MatrixXd> factorOf(const Eigen::MatrixXd& correlations) {
    return Eigen::LLT<Eigen::MatrixXd>(correlations);
}

} // namespace detail

} // namespace quorvel::profile
