#include "profile.h"

#include "correlationmatrix.h"
#include "formatting.h"
#include "reliability.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace quorvel::profile {

namespace {

// The entries as numbers, once each has been read.
struct Read {
    Battery battery;
    std::vector<double> scores;
};

struct Reader {
    const std::vector<std::string>& names;

    std::variant<double, Refusal> operator()(std::string_view text, EntryId entry) const {
        if (text.empty()) {
            return Refusal{entry, missingMessage(nounOf(entry, names))};
        }
        const std::optional<double> value = readNumber(text);
        if (!value) {
            return Refusal{entry,
                           notANumberMessage(nounOf(entry, names), text, charactersOf(entry.kind))};
        }
        return *value;
    }
};

// Reads into `value`; a refusal, if the text is none, goes to `refusal`.
bool readInto(const Reader& read, std::string_view text, EntryId entry, double& value,
              std::optional<Refusal>& refusal) {
    auto outcome = read(text, entry);
    if (auto* refused = std::get_if<Refusal>(&outcome)) {
        refusal = std::move(*refused);
        return false;
    }
    value = std::get<double>(outcome);
    return true;
}

std::vector<std::string> namesOf(const Texts& texts) {
    std::vector<std::string> names;
    for (const TestTexts& test : texts.tests) {
        names.emplace_back(trimmedName(test.name));
    }
    return names;
}

std::optional<Refusal> readTests(const Texts& texts, const Reader& read, bool withScores,
                                 Read& into) {
    std::optional<Refusal> refusal;
    const int tests = static_cast<int>(texts.tests.size());
    into.scores.assign(tests, 0.0);
    into.battery.tests.resize(tests);
    for (int test = 0; test < tests; ++test) {
        const TestTexts& typed = texts.tests[test];
        into.battery.tests[test].name = read.names[test];
        if (withScores &&
            !readInto(read, typed.score, EntryId::score(test), into.scores[test], refusal)) {
            return refusal;
        }
        if (!readInto(read, typed.reliability, EntryId::reliability(test),
                      into.battery.tests[test].reliability, refusal)) {
            return refusal;
        }
    }
    return std::nullopt;
}

std::optional<Refusal> readCorrelations(const Texts& texts, const Reader& read, Read& into) {
    std::optional<Refusal> refusal;
    const int tests = static_cast<int>(texts.tests.size());
    if (texts.sameCorrelation) {
        double value = 0.0;
        if (!readInto(read, texts.correlationForEveryPair, EntryId::correlationForEveryPair(),
                      value, refusal)) {
            return refusal;
        }
        into.battery.correlationForEveryPair = value;
        return std::nullopt;
    }
    into.battery.correlations.assign(pairCount(tests), 0.0);
    for (const TestPair pair : pairsByRow(tests)) {
        const int index = pairIndex(pair, tests);
        if (!readInto(read, texts.correlations[index], EntryId::correlation(pair),
                      into.battery.correlations[index], refusal)) {
            return refusal;
        }
    }
    return std::nullopt;
}

// Step 1, and step 2 on what was read.
std::variant<Read, Refusal> readEntries(const Texts& texts, bool withScores) {
    const std::vector<std::string> names = namesOf(texts);
    const Reader read{names};
    Read into;
    std::optional<Refusal> refusal;
    if (!readInto(read, texts.scaleMean, EntryId::scaleMean(), into.battery.scale.mean, refusal) ||
        !readInto(read, texts.scaleSd, EntryId::scaleSd(), into.battery.scale.sd, refusal)) {
        return std::move(*refusal);
    }
    if (auto refused = readTests(texts, read, withScores, into)) {
        return std::move(*refused);
    }
    if (auto refused = readCorrelations(texts, read, into)) {
        return std::move(*refused);
    }
    if (auto refused = checkBattery(into.battery)) {
        return std::move(*refused);
    }
    return into;
}

// Steps 3 and 5: the score farthest from the scale's mean (the first of equals).
Refusal scoreTooLarge(const Read& read) {
    int farthest = 0;
    double distance = -1.0;
    for (int test = 0; test < read.battery.testCount(); ++test) {
        const double gap = std::abs(read.scores[test] - read.battery.scale.mean);
        if (gap > distance || std::isnan(gap)) {
            farthest = test;
            distance = std::isnan(gap) ? std::numeric_limits<double>::infinity() : gap;
        }
    }
    const EntryId entry = EntryId::score(farthest);
    return Refusal{entry, tooLargeMessage(nounOf(entry, namesOf(read.battery)))};
}

// Step 4: a score so far from the scale's mean that it is most likely mistyped.
std::optional<Refusal> checkSlips(const Read& read) {
    const Scale& scale = read.battery.scale;
    std::vector<ScoreOnScale<EntryId>> scores;
    for (int test = 0; test < read.battery.testCount(); ++test) {
        scores.push_back({EntryId::score(test), read.scores[test], scale.mean, scale.sd});
    }
    return refuseFirstSlip(
        scores, [&read](const EntryId& entry) { return nounOf(entry, namesOf(read.battery)); });
}

Refusal scaleTooLarge() {
    return Refusal{EntryId::scaleSd(), tooLargeMessage(nounOf(EntryId::scaleSd(), {}))};
}

Refusal scaleTooSmall() {
    return Refusal{EntryId::scaleSd(), tooSmallMessage(nounOf(EntryId::scaleSd(), {}))};
}

// Whether a spread of `factor` SDs of the scale, in the scale's units, keeps its digits: 0, or
// among the normal doubles (or beyond them, which step 5 refuses).
bool keepsItsDigits(double factor, double scaleSd) {
    return factor == 0.0 || factor * scaleSd >= std::numeric_limits<double>::min();
}

double weightedSum(const std::vector<double>& weights, const std::vector<double>& scores) {
    double sum = 0.0;
    for (std::size_t index = 0; index < weights.size(); ++index) {
        sum += weights[index] * scores[index];
    }
    return sum;
}

// The judgement of a contrast with the scale's SD factored out of its spread, so that only a
// result beyond the double range can overflow.
Judgement judge(double value, Spread spread, double scaleSd, double alpha) {
    Judgement judgement{};
    judgement.value = value;
    judgement.standardError = scaleSd * spread.standardError;
    judgement.sd = scaleSd * spread.sd;
    judgement.alpha = alpha;
    judgement.criticalValue = twoSidedNormalQuantile(alpha) * judgement.standardError;
    judgement.p = twoSidedNormalTail(value, judgement.standardError);
    judgement.significant = judgement.p < alpha;
    if (spread.sd > 0.0) {
        judgement.frequency = twoSidedNormalTail(value, judgement.sd);
        judgement.frequencyInDirection = oneSidedNormalTail(value, judgement.sd);
        const double ratio = spread.standardError / spread.sd;
        judgement.reliability = 1.0 - ratio * ratio;
    }
    return judgement;
}

// Judges a contrast; false, with the judgement made all the same, when a spread of it loses its
// digits (step 6).
bool judgeInto(std::vector<Judgement>& judged, double value, Spread spread, double scaleSd,
               double alpha) {
    judged.push_back(judge(value, spread, scaleSd, alpha));
    return keepsItsDigits(spread.standardError, scaleSd) && keepsItsDigits(spread.sd, scaleSd);
}

bool spreadIsFinite(const Judgement& judgement) {
    return std::isfinite(judgement.sd) && std::isfinite(judgement.criticalValue);
}

struct Distance {
    double squared;
    double p;
};

// D² = z′R⁻¹z through the Cholesky factor L of R: the squared length of L⁻¹z, with z scaled by
// its largest entry so that no square overflows on the way.
Distance mahalanobis(const Read& read, const Eigen::LLT<Eigen::MatrixXd>& factor) {
    const int tests = read.battery.testCount();
    Eigen::VectorXd standardized(tests);
    for (int test = 0; test < tests; ++test) {
        standardized(test) = (read.scores[test] - read.battery.scale.mean) / read.battery.scale.sd;
    }
    const double largest = standardized.cwiseAbs().maxCoeff();
    if (!(largest > 0.0)) {
        return {std::isfinite(largest) ? 0.0 : largest, 1.0};
    }
    const Eigen::VectorXd solved = factor.matrixL().solve(standardized / largest);
    const double squared = largest * largest * solved.squaredNorm();
    return {squared, std::isfinite(squared) ? chiSquaredUpperTail(squared, tests) : 0.0};
}

// The mean as the first score and the mean of the others' differences from it, and a deviation
// as the mean of a score's differences from each: the difference of two scores near each other
// is exact, so that equal scores, however far from 0, have their own mean and deviate by
// nothing, where a sum of thirds of 1000000000 is a digit off, many SDs of a fine scale.
double meanOf(const std::vector<double>& scores) {
    const double first = scores.front();
    double mean = first;
    for (const double score : scores) {
        mean += (score - first) / static_cast<double>(scores.size());
    }
    return mean;
}

double deviationOf(int test, const std::vector<double>& scores) {
    double deviation = 0.0;
    for (const double score : scores) {
        deviation += (scores[test] - score) / static_cast<double>(scores.size());
    }
    return deviation;
}

// What every contrast of one battery shares.
struct Contrasts {
    Eigen::VectorXd errorVariances; // 1 − rj
    Eigen::MatrixXd correlations;
    detail::Eigenvalues eigenvalues;

    explicit Contrasts(const Battery& battery)
        : errorVariances(battery.testCount()), correlations(detail::correlationMatrix(battery)),
          eigenvalues(detail::eigenvaluesOf(correlations)) {
        for (int test = 0; test < battery.testCount(); ++test) {
            errorVariances(test) = 1.0 - battery.tests[test].reliability;
        }
    }

    // wᵀRw is at least λmin·Σ wj², which is within rounding of 0 for singular correlations: a
    // variance no larger than rounding leaves is none.
    Spread spreadOf(const std::vector<double>& weights) const {
        const Eigen::Map<const Eigen::VectorXd> w(weights.data(),
                                                  static_cast<Eigen::Index>(weights.size()));
        const double variance = w.dot(correlations * w);
        const bool spreads = variance > eigenvalues.tolerance * w.squaredNorm();
        return {std::sqrt(w.cwiseAbs2().dot(errorVariances)), spreads ? std::sqrt(variance) : 0.0};
    }
};

// The deviations of two tests are half their difference: they and the pair are one comparison.
double deviationAlpha(const Results& results, int tests) {
    return alphaOf(results.options.level) /
           (results.options.adjusted ? deviationComparisons(tests) : 1);
}

// False when a spread loses its digits (step 6).
bool judgeDeviations(const Read& read, const Contrasts& contrasts, Results& results) {
    const int tests = read.battery.testCount();
    const double alpha = deviationAlpha(results, tests);
    bool digitsKept = true;
    for (int test = 0; test < tests; ++test) {
        const std::vector<double> weights = deviationWeights(test, tests);
        digitsKept = judgeInto(results.deviations, deviationOf(test, read.scores),
                               contrasts.spreadOf(weights), read.battery.scale.sd, alpha) &&
                     digitsKept;
    }
    // Two tests' deviations are half their difference, as reliable as it is: the calculator's
    // own arithmetic gives that reliability, so that the two agree to the last digit shown even
    // where the exact value is a tie (.9, .8 and -.6 give .90625).
    if (tests == 2 && results.deviations.front().reliability) {
        const double reliability = differenceReliability(read.battery.tests[0].reliability,
                                                         read.battery.tests[1].reliability,
                                                         read.battery.correlation({0, 1}));
        for (Judgement& deviation : results.deviations) {
            deviation.reliability = reliability;
        }
    }
    return digitsKept;
}

// False when a spread loses its digits (step 6).
bool judgePairs(const Read& read, const Contrasts& contrasts, Results& results) {
    const int tests = read.battery.testCount();
    const double alpha =
        alphaOf(results.options.level) / (results.options.adjusted ? pairCount(tests) : 1);
    bool digitsKept = true;
    for (const TestPair pair : pairsOf(tests)) {
        const std::vector<double> weights = pairWeights(pair, tests);
        digitsKept = judgeInto(results.pairs, weightedSum(weights, read.scores),
                               contrasts.spreadOf(weights), read.battery.scale.sd, alpha) &&
                     digitsKept;
    }
    return digitsKept;
}

enum class HalfWidths { Kept, TooLarge, TooSmall };

// A half-width depends on the scale's SD alone: beyond the double range, or (not 0) below the
// normal doubles, it is the SD's to blame.
HalfWidths intervalsOf(const Read& read, Results& results) {
    const double z = twoSidedNormalQuantile(results.options.level);
    const double scaleSd = read.battery.scale.sd;
    HalfWidths kept = HalfWidths::Kept;
    for (int test = 0; test < read.battery.testCount(); ++test) {
        const double score = read.scores[test];
        const double factor = z * std::sqrt(1.0 - read.battery.tests[test].reliability);
        const double halfWidth = factor * scaleSd;
        if (!std::isfinite(halfWidth)) {
            return HalfWidths::TooLarge;
        }
        if (!keepsItsDigits(factor, scaleSd)) {
            kept = HalfWidths::TooSmall;
        }
        results.intervals.push_back({score - halfWidth, score + halfWidth});
    }
    return kept;
}

// Step 5, on the figures: those of the spread depend on the scale's SD alone.
std::optional<Refusal> checkFigures(const Read& read, const Results& results) {
    const auto finiteSpread = [](const std::vector<Judgement>& all) {
        return std::all_of(all.begin(), all.end(), spreadIsFinite);
    };
    if (!finiteSpread(results.deviations) || !finiteSpread(results.pairs)) {
        return scaleTooLarge();
    }
    const auto finiteValue = [](const Judgement& judgement) {
        return std::isfinite(judgement.value);
    };
    const bool finite =
        std::isfinite(results.personMean) &&
        (!results.unusualness || std::isfinite(results.unusualness->distance)) &&
        std::all_of(results.deviations.begin(), results.deviations.end(), finiteValue) &&
        std::all_of(results.pairs.begin(), results.pairs.end(), finiteValue) &&
        std::all_of(results.intervals.begin(), results.intervals.end(), [](const Interval& i) {
            return std::isfinite(i.low) && std::isfinite(i.high);
        });
    if (!finite) {
        return scoreTooLarge(read);
    }
    return std::nullopt;
}

Outcome<Results, EntryId> computeFigures(Read read, Options options) {
    for (const double score : read.scores) {
        if (!std::isfinite(score)) {
            return scoreTooLarge(read);
        }
    }
    if (auto slip = checkSlips(read)) {
        return std::move(*slip);
    }
    Results results{};
    results.options = options;
    results.decimals = decimalsForUnits(read.battery.scale.sd);
    results.personMean = meanOf(read.scores);
    const Contrasts contrasts(read.battery);
    const bool deviationsKept = judgeDeviations(read, contrasts, results);
    const bool pairsKept = judgePairs(read, contrasts, results);
    const HalfWidths halfWidths = intervalsOf(read, results);
    if (halfWidths == HalfWidths::TooLarge) {
        return scaleTooLarge();
    }
    results.correlations = detail::kindOf(contrasts.eigenvalues);
    if (results.correlations == CorrelationsKind::Invertible) {
        const Distance distance = mahalanobis(read, detail::factorOf(contrasts.correlations));
        results.unusualness = Results::Unusualness{distance.squared, distance.p};
    }
    if (auto refusal = checkFigures(read, results)) {
        return std::move(*refusal);
    }
    if (!deviationsKept || !pairsKept || halfWidths == HalfWidths::TooSmall) {
        return scaleTooSmall();
    }
    results.battery = std::move(read.battery);
    results.scores = std::move(read.scores);
    return results;
}

// ---- the texts --------------------------------------------------------------------------------

std::string displayName(const Battery& battery, int test) {
    return testNoun(battery.tests[test].name, test);
}

// The decimals after the point of a p as formatP writes it.
int decimalsOf(std::string_view p) {
    const std::size_t point = p.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(p.size() - point - 1);
}

// The level of significance of a table's verdicts, and where it comes from: "at the .01 level:
// .05 / 5, adjusted for 5 comparisons".
std::string levelOfVerdicts(const std::string& base, const std::string& alpha, int comparisons,
                            bool adjusted) {
    const std::string count = std::to_string(comparisons);
    if (comparisons == 1) {
        return "at the " + base + " level, for the only comparison";
    }
    if (!adjusted) {
        return "at the " + base + " level, not adjusted for " + count + " comparisons";
    }
    return "at the " + alpha + " level: " + base + " / " + count + ", adjusted for " + count +
           " comparisons";
}

template <typename Column>
int mostDecimalsOfP(const std::vector<EnumArray<Column, std::string>>& rows) {
    int most = 0;
    for (const auto& row : rows) {
        most = std::max(most, decimalsOf(row[Column::P]));
    }
    return most;
}

// A share as a percentage, or the words for none.
std::string shareText(const std::optional<double>& share) {
    return share ? formatPercentage(*share) : std::string(noSpread);
}

std::string reliabilityText(const std::optional<double>& reliability) {
    return reliability ? formatCoefficient(*reliability) : std::string(noSpread);
}

// What a table's frequencies count, and what "no spread" means where a row of it says so.
std::string frequenciesNote(std::string_view counted, std::string_view noSpreadNote,
                            const std::vector<Judgement>& judged) {
    const bool spreadless = std::any_of(judged.begin(), judged.end(),
                                        [](const Judgement& one) { return !one.frequency; });
    return std::string(counted) + (spreadless ? ". " + std::string(noSpreadNote) : "");
}

// Why two tests' deviations are one comparison, before the level they are judged at.
std::string deviationNoteStart(int tests) {
    return tests == 2 ? "With two tests each deviation is half their difference, one comparison "
                        "with the pair: a strength or weakness is a deviation significant "
                      : "A strength or weakness is a deviation significant ";
}

void formatDeviations(const Results& results, DisplayTexts& texts) {
    const auto units = [&results](double value) { return formatFixed(value, results.decimals); };
    for (int test = 0; test < results.battery.testCount(); ++test) {
        const Judgement& deviation = results.deviations[test];
        EnumArray<DeviationColumn, std::string> row;
        row[DeviationColumn::Test] = displayName(results.battery, test);
        row[DeviationColumn::Score] = units(results.scores[test]);
        row[DeviationColumn::Deviation] = units(deviation.value);
        row[DeviationColumn::CriticalValue] = units(deviation.criticalValue);
        row[DeviationColumn::P] = formatPCell(deviation.p, deviation.alpha);
        row[DeviationColumn::Verdict] = std::string(wordsOf(verdictOf(deviation)));
        row[DeviationColumn::Frequency] = shareText(deviation.frequency);
        row[DeviationColumn::InThisDirection] = shareText(deviation.frequencyInDirection);
        row[DeviationColumn::Reliability] = reliabilityText(deviation.reliability);
        texts.deviations.push_back(std::move(row));
    }
    const int decimals = mostDecimalsOfP(texts.deviations);
    const int tests = results.battery.testCount();
    texts.deviationNote = deviationNoteStart(tests) +
                          levelOfVerdicts(formatAlpha(alphaOf(results.options.level), decimals),
                                          formatAlpha(results.deviations.front().alpha, decimals),
                                          deviationComparisons(tests), results.options.adjusted);
    texts.deviationFrequencies =
        frequenciesNote(deviationFrequencyNote, deviationNoSpreadNote, results.deviations);
}

void formatPairs(const Results& results, DisplayTexts& texts) {
    const auto units = [&results](double value) { return formatFixed(value, results.decimals); };
    const int tests = results.battery.testCount();
    const std::vector<TestPair> pairs = pairsOf(tests);
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        const Judgement& pair = results.pairs[index];
        EnumArray<PairColumn, std::string> row;
        row[PairColumn::Pair] = displayName(results.battery, pairs[index].first) + " - " +
                                displayName(results.battery, pairs[index].second);
        row[PairColumn::Difference] = units(pair.value);
        row[PairColumn::CriticalDifference] = units(pair.criticalValue);
        row[PairColumn::P] = formatPCell(pair.p, pair.alpha);
        row[PairColumn::Frequency] = shareText(pair.frequency);
        row[PairColumn::InThisDirection] = shareText(pair.frequencyInDirection);
        texts.pairs.push_back(std::move(row));
    }
    // The verdicts name the alpha as the note does, with the decimals of the p beside them.
    const int decimals = mostDecimalsOfP(texts.pairs);
    const std::string alpha = formatAlpha(results.pairs.front().alpha, decimals);
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        texts.pairs[index][PairColumn::Verdict] =
            formatVerdict(results.pairs[index].significant, alpha);
    }
    const int comparisons = pairCount(tests);
    texts.pairNote = (comparisons == 1 ? "The difference judged " : "Each difference judged ") +
                     levelOfVerdicts(formatAlpha(alphaOf(results.options.level), decimals), alpha,
                                     comparisons, results.options.adjusted);
    texts.pairFrequencies = frequenciesNote(pairFrequencyNote, pairNoSpreadNote, results.pairs);
}

std::string wholeProfileLine(const Results& results) {
    switch (results.correlations) {
    case CorrelationsKind::Invertible:
        break;
    case CorrelationsKind::NearlySingular:
        return std::string(nearlySingularProfile);
    case CorrelationsKind::Singular:
    case CorrelationsKind::Impossible: // refused before any figure
        return std::string(singularProfile);
    }
    const Level level = results.options.level;
    const Results::Unusualness& unusualness = *results.unusualness;
    return "D² = " + formatFixed(unusualness.distance, 2) + ", " +
           formatSignificance(unusualness.p, unusualness.p < alphaOf(level), level) + ": " +
           formatPercentage(unusualness.p) + " of people have a more unusual profile";
}

std::string listOf(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list.empty() ? "none" : list;
}

std::string describeChart(const Results& results, const std::string& verdictNote) {
    std::vector<std::string> strengths;
    std::vector<std::string> weaknesses;
    for (int test = 0; test < results.battery.testCount(); ++test) {
        const Verdict verdict = verdictOf(results.deviations[test]);
        if (verdict == Verdict::Strength) {
            strengths.push_back(displayName(results.battery, test));
        } else if (verdict == Verdict::Weakness) {
            weaknesses.push_back(displayName(results.battery, test));
        }
    }
    const auto units = [&results](double value) { return formatFixed(value, results.decimals); };
    return "The " + std::to_string(results.battery.testCount()) + " scores, each with its " +
           formatLevel(results.options.level) +
           " confidence interval, against the person's mean of " + units(results.personMean) +
           " and the scale's mean of " + units(results.battery.scale.mean) +
           ". Strengths: " + listOf(strengths) + ". Weaknesses: " + listOf(weaknesses) + ". " +
           verdictNote + ".";
}

} // namespace

Characters charactersOf(EntryKind kind) {
    switch (kind) {
    case EntryKind::ScaleSd:
    case EntryKind::Reliability:
        return Characters::Decimal;
    default:
        return Characters::SignedDecimal;
    }
}

Outcome<Battery, EntryId> readBattery(const Texts& texts) {
    auto read = readEntries(texts, false);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return std::move(*refusal);
    }
    return std::move(std::get<Read>(read).battery);
}

int deviationComparisons(int tests) {
    return tests == 2 ? 1 : tests;
}

std::vector<double> deviationWeights(int test, int tests) {
    std::vector<double> weights(tests, -1.0 / tests);
    weights[test] += 1.0;
    return weights;
}

std::vector<double> pairWeights(TestPair pair, int tests) {
    std::vector<double> weights(tests, 0.0);
    weights[pair.first] = 1.0;
    weights[pair.second] = -1.0;
    return weights;
}

Spread spreadOf(const std::vector<double>& weights, const Battery& battery) {
    return Contrasts(battery).spreadOf(weights);
}

Verdict verdictOf(const Judgement& deviation) {
    if (!deviation.significant) {
        return Verdict::Neither;
    }
    return deviation.value > 0.0 ? Verdict::Strength : Verdict::Weakness;
}

Outcome<Results, EntryId> computeProfile(const Texts& texts, Options options) {
    auto read = readEntries(texts, true);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return std::move(*refusal);
    }
    return computeFigures(std::move(std::get<Read>(read)), options);
}

std::string_view headerOf(DeviationColumn column) {
    switch (column) {
    case DeviationColumn::Test:
        return "Test";
    case DeviationColumn::Score:
        return "Score";
    case DeviationColumn::Deviation:
        return "Deviation";
    case DeviationColumn::CriticalValue:
        return "Critical value";
    case DeviationColumn::P:
        return "p";
    case DeviationColumn::Verdict:
        return "Verdict";
    case DeviationColumn::Frequency:
        return "Frequency";
    case DeviationColumn::InThisDirection:
        return "In this direction";
    case DeviationColumn::Reliability:
    case DeviationColumn::Count:
        break;
    }
    return "Reliability of the deviation";
}

std::string_view headerOf(PairColumn column) {
    switch (column) {
    case PairColumn::Pair:
        return "Pair";
    case PairColumn::Difference:
        return "Difference";
    case PairColumn::CriticalDifference:
        return "Critical difference";
    case PairColumn::P:
        return "p";
    case PairColumn::Verdict:
        return "Verdict";
    case PairColumn::Frequency:
        return "Frequency";
    case PairColumn::InThisDirection:
    case PairColumn::Count:
        break;
    }
    return "In this direction";
}

std::string_view wordsOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::Strength:
        return "strength";
    case Verdict::Weakness:
        return "weakness";
    case Verdict::Neither:
        break;
    }
    return "neither";
}

DisplayTexts formatResults(const Results& results) {
    DisplayTexts texts;
    formatDeviations(results, texts);
    formatPairs(results, texts);
    texts.wholeProfile = wholeProfileLine(results);
    texts.personMean = formatFixed(results.personMean, results.decimals);
    texts.chartDescription = describeChart(results, texts.deviationNote);
    return texts;
}

std::string emptyChartDescription() {
    return "Empty until Compute; then each score with its confidence interval, against the "
           "person's mean and the scale's mean, with strengths and weaknesses marked.";
}

} // namespace quorvel::profile
