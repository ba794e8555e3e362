#include "reliablechange.h"

#include "formatting.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>
#include <vector>

namespace quorvel::reliablechange {

namespace {

using Values = EnumArray<Entry, double>;

// The entries as numbers, and which of the optional ones were filled.
struct Read {
    Values values{};
    bool hasSampleSize = false;
    bool hasSamples = false;
};

// Step 1; the scores only `withScores`.
std::variant<Read, Refusal> readEntries(const Texts& texts, bool withScores = true) {
    Read read;
    read.hasSampleSize = !texts[Entry::SampleSize].empty();
    read.hasSamples = std::any_of(std::begin(entryFacts), std::end(entryFacts),
                                  [&texts](const EntryFacts& facts) {
                                      return facts.ofTheSamples && !texts[facts.entry].empty();
                                  });
    const auto whenEmpty = [&read](Entry entry) -> std::optional<std::string> {
        const bool optional =
            entry == Entry::SampleSize || (factsOf(entry).ofTheSamples && !read.hasSamples);
        if (optional) {
            return std::nullopt;
        }
        return missingMessage(nounOf(entry));
    };
    auto values = quorvel::readEntries(
        texts, EntryReading<Entry>{
                   .reads = [withScores](Entry entry) { return withScores || isTestEntry(entry); },
                   .whenEmpty = whenEmpty,
                   .nounOf = nounOf,
                   .charactersOf = charactersOf,
               });
    if (auto* refusal = std::get_if<Refusal>(&values)) {
        return std::move(*refusal);
    }
    read.values = std::get<Values>(values);
    return read;
}

// Steps 2 and 3.
std::optional<Refusal> checkRanges(const Read& read) {
    const double reliability = read.values[Entry::Reliability];
    if (!within(reliability, 0.0, 1.0)) {
        return refuse(Entry::Reliability, rangeMessage(nounOf(Entry::Reliability), "0.00", "1.00"));
    }
    if (reliability == 1.0) {
        return refuse(Entry::Reliability, std::string(messages::reliabilityOfOne));
    }
    for (const Entry entry : allOf<Entry>()) {
        const bool entered = !factsOf(entry).ofTheSamples || read.hasSamples;
        if (factsOf(entry).holds == Holds::Sd && entered && !(read.values[entry] > 0.0)) {
            return refuse(entry, notPositiveMessage(nounOf(entry)));
        }
        if (entry == Entry::SampleSize && read.hasSampleSize &&
            !isWholeNumberOfAtLeast(read.values[entry], 3)) {
            return refuse(entry, std::string(messages::sampleSizeNotWhole));
        }
    }
    return std::nullopt;
}

// Step 4.
std::optional<Refusal> checkFinite(const Read& read) {
    for (const Entry entry : allOf<Entry>()) {
        const bool entered = !factsOf(entry).ofTheSamples || read.hasSamples;
        if (entry != Entry::SampleSize && entered && !std::isfinite(read.values[entry])) {
            return refuse(entry, tooLargeMessage(nounOf(entry)));
        }
    }
    return std::nullopt;
}

// Step 5: a score so far from its mean that it is most likely mistyped.
std::optional<Refusal> checkSlips(const Values& values) {
    return refuseFirstSlip<Entry>({{Entry::FirstScore, values[Entry::FirstScore],
                                    values[Entry::FirstMean], values[Entry::FirstSd]},
                                   {Entry::SecondScore, values[Entry::SecondScore],
                                    values[Entry::SecondMean], values[Entry::SecondSd]}},
                                  nounOf);
}

// Step 6: cutoffs lie between the samples only where the healthy one lies towards health.
std::optional<Refusal> checkSampleSides(const Values& values, bool higherIsBetter) {
    const double clinical = values[Entry::ClinicalMean];
    const double healthy = values[Entry::HealthyMean];
    if (healthy == clinical) {
        return refuse(Entry::HealthyMean, std::string(messages::healthyEqualsClinical));
    }
    if (higherIsBetter && healthy < clinical) {
        return refuse(Entry::HealthyMean, std::string(messages::healthyBelowClinical));
    }
    if (!higherIsBetter && healthy > clinical) {
        return refuse(Entry::HealthyMean, std::string(messages::healthyAboveClinical));
    }
    return std::nullopt;
}

// What a method expects and how far it lets the second score stray. The standard error is
// `scale` · `unscaled`, and the change index is worked out as ((X2 − Ŷ) / scale) / unscaled, so
// that neither overflows before the other where the two are of very different sizes.
struct Formula {
    double expected;
    double scale;
    double unscaled;
    std::optional<double> degreesOfFreedom; // for t; none for the normal distribution
};

struct Judging {
    const Values& values;
    Level level;
    bool higherIsBetter;
    // The entries the expected score and the scale are built from, for a refusal.
    std::vector<Entry> expectedFrom;
    std::vector<Entry> scaleFrom;
};

Verdict verdictOf(double gap, double p, const Judging& judging) {
    if (!(p < alphaOf(judging.level))) {
        return Verdict::NoChange;
    }
    return (gap > 0.0) == judging.higherIsBetter ? Verdict::Improvement : Verdict::Decline;
}

std::variant<Judgement, Refusal> judge(const Formula& formula, const Judging& judging) {
    const Values& values = judging.values;
    if (!std::isfinite(formula.expected)) {
        return tooLarge(values, judging.expectedFrom, nounOf);
    }
    Judgement judgement{};
    judgement.expected = formula.expected;
    judgement.standardError = formula.scale * formula.unscaled;
    if (!std::isfinite(judgement.standardError)) {
        return tooLarge(values, judging.scaleFrom, nounOf);
    }
    const double gap = values[Entry::SecondScore] - formula.expected;
    judgement.index = gap / formula.scale / formula.unscaled;
    if (!std::isfinite(judgement.index)) {
        std::vector<Entry> gapFrom = judging.expectedFrom;
        gapFrom.push_back(Entry::SecondScore);
        return tooLarge(values, gapFrom, nounOf);
    }
    const double alpha = alphaOf(judging.level);
    double quantile = 0.0;
    if (formula.degreesOfFreedom) {
        judgement.p = twoSidedTTail(judgement.index, *formula.degreesOfFreedom);
        quantile = twoSidedTQuantile(alpha, *formula.degreesOfFreedom);
    } else {
        judgement.p = twoSidedNormalTail(judgement.index, 1.0);
        quantile = twoSidedNormalQuantile(alpha);
    }
    judgement.verdict = verdictOf(gap, judgement.p, judging);
    const double halfWidth = quantile * judgement.standardError;
    judgement.low = judgement.expected - halfWidth;
    judgement.high = judgement.expected + halfWidth;
    if (!std::isfinite(judgement.low) || !std::isfinite(judgement.high)) {
        return tooLarge(values, judging.expectedFrom, nounOf);
    }
    return judgement;
}

// √(1 − r²), as √((1 − r)(1 + r)), which keeps its digits for r near 1.
double sqrtOneMinusSquare(double r) {
    return std::sqrt((1.0 - r) * (1.0 + r));
}

struct Planned {
    Method row;
    Formula formula;
    Judging judging;
};

// Each method's formula, in the order of the rows; the small-sample one only with the size of
// the retest sample.
std::vector<Planned> planMethods(const Read& read, Level level, bool higherIsBetter) {
    using E = Entry;
    const Values& v = read.values;
    const double x1 = v[E::FirstScore];
    const double r = v[E::Reliability];
    const double practiceAdjusted = x1 + (v[E::SecondMean] - v[E::FirstMean]);
    const double jacobsonTruax = std::numbers::sqrt2 * std::sqrt(1.0 - r);
    // The first score in SDs from the first mean, which the regression builds on.
    const double standardFirst = (x1 - v[E::FirstMean]) / v[E::FirstSd];
    const double regressed = v[E::SecondMean] + r * v[E::SecondSd] * standardFirst;
    const double largerSd = std::max(v[E::FirstSd], v[E::SecondSd]);
    const double bothSds = std::hypot(v[E::FirstSd] / largerSd, v[E::SecondSd] / largerSd);
    const std::vector<Entry> practiceFrom{E::FirstScore, E::FirstMean, E::SecondMean};
    const std::vector<Entry> regressionFrom{E::FirstScore, E::FirstMean, E::SecondMean,
                                            E::SecondSd};
    const auto judging = [&](std::vector<Entry> expectedFrom, std::vector<Entry> scaleFrom) {
        return Judging{v, level, higherIsBetter, std::move(expectedFrom), std::move(scaleFrom)};
    };
    std::vector<Planned> planned{
        {Method::JacobsonTruax,
         {x1, v[E::FirstSd], jacobsonTruax, std::nullopt},
         judging({E::FirstScore}, {E::FirstSd})},
        {Method::PracticeAdjusted,
         {practiceAdjusted, v[E::FirstSd], jacobsonTruax, std::nullopt},
         judging(practiceFrom, {E::FirstSd})},
        {Method::PracticeAdjustedBothSds,
         {practiceAdjusted, largerSd, bothSds * std::sqrt(1.0 - r), std::nullopt},
         judging(practiceFrom, {E::FirstSd, E::SecondSd})},
        {Method::RegressionBased,
         {regressed, v[E::SecondSd], sqrtOneMinusSquare(r), std::nullopt},
         judging(regressionFrom, {E::SecondSd})},
    };
    if (read.hasSampleSize) {
        const double n = v[E::SampleSize];
        // How far the first score lies from the sample's, which widens the error for a new case.
        const double newCase =
            std::hypot(std::sqrt(1.0 + 1.0 / n), standardFirst / std::sqrt(n - 1.0));
        const double unscaled = sqrtOneMinusSquare(r) * std::sqrt((n - 1.0) / (n - 2.0)) * newCase;
        planned.push_back({Method::RegressionBasedSmallSample,
                           {regressed, v[E::SecondSd], unscaled, n - 2.0},
                           judging(regressionFrom, {E::FirstScore, E::FirstMean, E::SecondSd})});
    }
    return planned;
}

std::variant<Results, Refusal> judgeAll(const Read& read, Level level, bool higherIsBetter) {
    Results results{};
    results.level = level;
    results.higherIsBetter = higherIsBetter;
    results.decimals =
        decimalsForUnits(std::min(read.values[Entry::FirstSd], read.values[Entry::SecondSd]));
    for (const Planned& plan : planMethods(read, level, higherIsBetter)) {
        auto judged = judge(plan.formula, plan.judging);
        if (auto* refusal = std::get_if<Refusal>(&judged)) {
            return std::move(*refusal);
        }
        results.judgements[plan.row] = std::get<Judgement>(judged);
    }
    return results;
}

// Cutoff c, as the weighted mean (SDh·Mc + SDc·Mh) / (SDc + SDh), written so that no product
// overflows: it lies between the two means.
double cutoffC(double clinicalMean, double clinicalSd, double healthyMean, double healthySd) {
    const double larger = std::max(clinicalSd, healthySd);
    const double clinicalShare = clinicalSd / larger;
    const double healthyShare = healthySd / larger;
    const double towardsHealthy = clinicalShare / (clinicalShare + healthyShare);
    return clinicalMean + towardsHealthy * (healthyMean - clinicalMean);
}

// Recovered takes a reliable improvement that passes c: from the clinical side to beyond it.
Classification classify(Verdict verdict, bool firstPastC, bool secondPastC) {
    switch (verdict) {
    case Verdict::Improvement:
        return !firstPastC && secondPastC ? Classification::Recovered : Classification::Improved;
    case Verdict::Decline:
        return Classification::Deteriorated;
    case Verdict::NoChange:
        break;
    }
    return Classification::Unchanged;
}

std::variant<ClinicalResults, Refusal> placeAmongSamples(const Values& v, const Results& results) {
    const double towardsHealth = results.higherIsBetter ? 1.0 : -1.0;
    ClinicalResults clinical{};
    clinical.cutoffs.a = v[Entry::ClinicalMean] + 2.0 * towardsHealth * v[Entry::ClinicalSd];
    if (!std::isfinite(clinical.cutoffs.a)) {
        return tooLarge(v, {Entry::ClinicalMean, Entry::ClinicalSd}, nounOf);
    }
    clinical.cutoffs.b = v[Entry::HealthyMean] - 2.0 * towardsHealth * v[Entry::HealthySd];
    if (!std::isfinite(clinical.cutoffs.b)) {
        return tooLarge(v, {Entry::HealthyMean, Entry::HealthySd}, nounOf);
    }
    clinical.cutoffs.c = cutoffC(v[Entry::ClinicalMean], v[Entry::ClinicalSd],
                                 v[Entry::HealthyMean], v[Entry::HealthySd]);
    if (!std::isfinite(clinical.cutoffs.c)) {
        return tooLarge(v, {Entry::ClinicalMean, Entry::HealthyMean}, nounOf);
    }
    // A score exactly at c is not past it.
    const auto pastC = [&](double score) {
        return results.higherIsBetter ? score > clinical.cutoffs.c : score < clinical.cutoffs.c;
    };
    clinical.firstPastC = pastC(v[Entry::FirstScore]);
    const Verdict verdict = results.judgements[Method::JacobsonTruax]->verdict;
    clinical.classification = classify(verdict, clinical.firstPastC, pastC(v[Entry::SecondScore]));
    return clinical;
}

RowTexts formatRow(const Judgement& judgement, const Results& results) {
    const auto units = [&results](double value) { return formatFixed(value, results.decimals); };
    RowTexts row;
    row[Column::ExpectedScore] = units(judgement.expected);
    row[Column::StandardError] = units(judgement.standardError);
    row[Column::ChangeIndex] = formatFixed(judgement.index, 2);
    row[Column::P] = formatPCell(judgement.p, alphaOf(results.level));
    row[Column::Verdict] = std::string(wordsOf(judgement.verdict));
    row[Column::Range] = units(judgement.low) + " to " + units(judgement.high);
    return row;
}

} // namespace

std::string_view nameOf(Method method) {
    switch (method) {
    case Method::JacobsonTruax:
        return "Jacobson-Truax";
    case Method::PracticeAdjusted:
        return "Practice-adjusted";
    case Method::PracticeAdjustedBothSds:
        return "Practice-adjusted, both SDs";
    case Method::RegressionBased:
        return "Regression-based";
    case Method::RegressionBasedSmallSample:
    case Method::Count:
        break;
    }
    return "Regression-based, small sample";
}

std::string_view nameOf(Column column) {
    switch (column) {
    case Column::ExpectedScore:
        return "Expected second score";
    case Column::StandardError:
        return "Standard error";
    case Column::ChangeIndex:
        return "Change index";
    case Column::P:
        return "p";
    case Column::Verdict:
        return "Verdict";
    case Column::Range:
    case Column::Count:
        break;
    }
    return "Range without real change";
}

std::string_view nameOf(Clinical figure) {
    switch (figure) {
    case Clinical::CutoffA:
        return "Cutoff a";
    case Clinical::CutoffB:
        return "Cutoff b";
    case Clinical::CutoffC:
        return "Cutoff c";
    case Clinical::Classification:
    case Clinical::Count:
        break;
    }
    return "Classification";
}

std::string_view wordsOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::Improvement:
        return "reliable improvement";
    case Verdict::Decline:
        return "reliable decline";
    case Verdict::NoChange:
        break;
    }
    return "no reliable change";
}

std::string_view wordsOf(Classification classification) {
    switch (classification) {
    case Classification::Recovered:
        return "recovered";
    case Classification::Improved:
        return "improved";
    case Classification::Deteriorated:
        return "deteriorated";
    case Classification::Unchanged:
        break;
    }
    return "unchanged";
}

std::string classificationText(Classification classification, bool firstPastC) {
    std::string text(wordsOf(classification));
    if (classification == Classification::Improved && firstPastC) {
        text += ", ";
        text += messages::alreadyPastC;
    }
    return text;
}

Outcome<TestFigures, Entry> readTestFigures(const Texts& texts, std::string_view name,
                                            bool higherIsBetter) {
    auto read = readEntries(texts, false);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return std::move(*refusal);
    }
    const Read& entries = std::get<Read>(read);
    if (auto refusal = checkRanges(entries)) {
        return std::move(*refusal);
    }
    if (auto refusal = checkFinite(entries)) {
        return std::move(*refusal);
    }
    if (entries.hasSamples) {
        if (auto refusal = checkSampleSides(entries.values, higherIsBetter)) {
            return std::move(*refusal);
        }
    }
    TestFigures figures{std::string(name), higherIsBetter, {}};
    for (const Entry entry : allOf<Entry>()) {
        const bool given = entry == Entry::SampleSize    ? entries.hasSampleSize
                           : factsOf(entry).ofTheSamples ? entries.hasSamples
                                                         : isTestEntry(entry);
        if (given) {
            figures.values[entry] = entries.values[entry];
        }
    }
    return figures;
}

// The figures as the entries would show them, read and checked as the entries are.
std::optional<Refusal> checkTestFigures(const TestFigures& figures) {
    EnumArray<Entry, std::string> shown;
    Texts texts;
    for (const Entry entry : allOf<Entry>()) {
        if (figures.values[entry]) {
            shown[entry] = entryText(*figures.values[entry]);
        }
        texts[entry] = shown[entry];
    }
    const auto read = readTestFigures(texts, figures.name, figures.higherIsBetter);
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
        return *refusal;
    }
    return std::nullopt;
}

Outcome<Results, Entry> computeReliableChange(const Texts& texts, Level level,
                                              bool higherIsBetter) {
    auto read = readEntries(texts);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return std::move(*refusal);
    }
    const Read& entries = std::get<Read>(read);
    if (auto refusal = checkRanges(entries)) {
        return std::move(*refusal);
    }
    if (auto refusal = checkFinite(entries)) {
        return std::move(*refusal);
    }
    if (auto refusal = checkSlips(entries.values)) {
        return std::move(*refusal);
    }
    if (entries.hasSamples) {
        if (auto refusal = checkSampleSides(entries.values, higherIsBetter)) {
            return std::move(*refusal);
        }
    }
    auto judged = judgeAll(entries, level, higherIsBetter);
    if (auto* refusal = std::get_if<Refusal>(&judged)) {
        return std::move(*refusal);
    }
    Results results = std::get<Results>(judged);
    if (entries.hasSamples) {
        auto placed = placeAmongSamples(entries.values, results);
        if (auto* refusal = std::get_if<Refusal>(&placed)) {
            return std::move(*refusal);
        }
        results.clinical = std::get<ClinicalResults>(placed);
    }
    return results;
}

DisplayTexts formatResults(const Results& results) {
    DisplayTexts texts;
    for (const auto method : allOf<Method>()) {
        if (const auto& judgement = results.judgements[method]) {
            texts.rows[method] = formatRow(*judgement, results);
        } else {
            texts.rows[method][Column::ExpectedScore] = std::string(messages::needsSampleSize);
        }
    }
    if (const auto& clinical = results.clinical) {
        EnumArray<Clinical, std::string> shown;
        shown[Clinical::CutoffA] = formatFixed(clinical->cutoffs.a, results.decimals);
        shown[Clinical::CutoffB] = formatFixed(clinical->cutoffs.b, results.decimals);
        shown[Clinical::CutoffC] = formatFixed(clinical->cutoffs.c, results.decimals);
        shown[Clinical::Classification] =
            classificationText(clinical->classification, clinical->firstPastC);
        texts.clinical = shown;
    }
    return texts;
}

} // namespace quorvel::reliablechange
