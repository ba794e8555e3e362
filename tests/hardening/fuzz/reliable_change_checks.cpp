// Whatever the twelve texts, the level and the direction, the reliable change computation must
// not crash, and its outcome must be the refusal the entries call for, worked out here with a
// reading of the numbers of this file's own: a score more than 6 SDs from its mean taken for a
// slip, samples whose healthy mean does not lie on the better side of the clinical one, or one
// naming a score, mean or SD of a size no double computation can take; otherwise
// every figure is finite, the verdicts follow p, the level and the direction, the figures agree
// with the formulas written out plainly here, and every display text is well formed and reads
// back as its figure.

#include "reliable_change_checks.h"

#include "check_support.h"
#include "distributions.h"
#include "formatting.h"
#include "fuzz_support.h"
#include "reliablechange.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using fuzzcheck::expectedAlpha;
using fuzzcheck::expectedPercent;
using fuzzcheck::isDigit;
using fuzzcheck::looksLikeNumber;
using fuzzcheck::readBack;
using fuzzcheck::spacingAt;

namespace rc = quorvel::reliablechange;
using quorvel::Level;
using rc::Entry;

constexpr std::size_t entryCount = quorvel::countOf<Entry>;
using EntryTexts = std::array<std::string_view, entryCount>;
using Values = std::array<double, entryCount>;

constexpr auto at(Entry entry) {
    return static_cast<std::size_t>(entry);
}

struct Case {
    EntryTexts texts;
    Level level;
    bool higherIsBetter;
};

[[noreturn]] void violated(const char* what, const Case& input, const std::string& detail = {}) {
    std::array<char, 64> options{};
    std::snprintf(options.data(), options.size(), "alpha %.2f, higher is better: %d",
                  expectedAlpha(input.level), input.higherIsBetter ? 1 : 0);
    fuzzcheck::reportViolation("reliable change", what, input.texts, options.data(), detail);
}

bool isSampleEntry(std::size_t index) {
    return index >= at(Entry::ClinicalMean);
}

bool hasSamples(const Case& input) {
    for (std::size_t index = at(Entry::ClinicalMean); index < entryCount; ++index) {
        if (!input.texts[index].empty()) {
            return true;
        }
    }
    return false;
}

bool hasSampleSize(const Case& input) {
    return !input.texts[at(Entry::SampleSize)].empty();
}

// Whether an entry takes part in the computation: the size and the samples only when given.
bool entered(const Case& input, std::size_t index) {
    if (index == at(Entry::SampleSize)) {
        return hasSampleSize(input);
    }
    return !isSampleEntry(index) || hasSamples(input);
}

bool isSd(std::size_t index) {
    return index == at(Entry::FirstSd) || index == at(Entry::SecondSd) ||
           index == at(Entry::ClinicalSd) || index == at(Entry::HealthySd);
}

std::string noun(std::size_t index) {
    return std::string(rc::nounOf(static_cast<Entry>(index)));
}

rc::Refusal refusal(std::size_t index, std::string message) {
    return {static_cast<Entry>(index), std::move(message)};
}

// Steps 1 to 3 of the refusals.
std::optional<rc::Refusal> expectedRefusal(const Case& input, const Values& values) {
    for (std::size_t index = 0; index < entryCount; ++index) {
        if (input.texts[index].empty()) {
            if (entered(input, index) && index != at(Entry::SampleSize)) {
                return refusal(index, quorvel::missingMessage(noun(index)));
            }
            continue;
        }
        if (!looksLikeNumber(input.texts[index])) {
            return refusal(index, quorvel::notANumberMessage(noun(index)) +
                                      fuzzcheck::commaHint(input.texts[index],
                                                           index == at(Entry::SampleSize)));
        }
    }
    const double r = values[at(Entry::Reliability)];
    if (r < 0 || r > 1) {
        return refusal(at(Entry::Reliability),
                       quorvel::rangeMessage(noun(at(Entry::Reliability)), "0.00", "1.00"));
    }
    if (r == 1) {
        return refusal(at(Entry::Reliability), std::string(rc::messages::reliabilityOfOne));
    }
    for (std::size_t index = 0; index < entryCount; ++index) {
        if (!entered(input, index)) {
            continue;
        }
        if (isSd(index) && !(values[index] > 0)) {
            return refusal(index, quorvel::notPositiveMessage(noun(index)));
        }
        const double n = values[index];
        if (index == at(Entry::SampleSize) && !(std::isfinite(n) && n >= 3 && n == std::floor(n))) {
            return refusal(index, std::string(rc::messages::sampleSizeNotWhole));
        }
    }
    return std::nullopt;
}

using Wide = long double;

bool beyondDoubles(Wide value) {
    return !(std::fabs(value) <= static_cast<Wide>(std::numeric_limits<double>::max()));
}

// Whether a figure of the results, or a quantity the formulas build it from, lies beyond the
// double range, worked out in long double (on x86-64 with 15 bits of exponent, so that no
// product or quotient of doubles overflows).
bool someQuantityBeyondDoubles(const Values& values, const Case& input) {
    const auto value = [&values](Entry entry) { return static_cast<Wide>(values[at(entry)]); };
    const Wide x1 = value(Entry::FirstScore), x2 = value(Entry::SecondScore);
    const Wide r = value(Entry::Reliability);
    const Wide m1 = value(Entry::FirstMean), m2 = value(Entry::SecondMean);
    const Wide s1 = value(Entry::FirstSd), s2 = value(Entry::SecondSd);
    std::vector<Wide> quantities;
    const double alpha = expectedAlpha(input.level);
    const Wide z = alpha == 0.10   ? 1.6448536269514722L
                   : alpha == 0.05 ? 1.9599639845400543L
                                   : 2.5758293035489004L;
    const auto judged = [&quantities, x2](Wide expected, Wide scale, Wide unscaled, Wide quantile) {
        const Wide se = scale * unscaled;
        const Wide scaledGap = (x2 - expected) / scale;
        quantities.insert(quantities.end(),
                          {expected, se, x2 - expected, scaledGap, scaledGap / unscaled,
                           expected - quantile * se, expected + quantile * se});
    };
    const Wide practice = m2 - m1;
    const Wide larger = std::max(s1, s2);
    const Wide standardFirst = (x1 - m1) / s1;
    const Wide regressed = m2 + r * s2 * standardFirst;
    quantities.insert(quantities.end(), {practice, x1 - m1, standardFirst, r * s2 * standardFirst});
    judged(x1, s1, std::sqrt(2.0L * (1 - r)), z);
    judged(x1 + practice, s1, std::sqrt(2.0L * (1 - r)), z);
    judged(x1 + practice, larger, std::hypot(s1 / larger, s2 / larger) * std::sqrt(1 - r), z);
    judged(regressed, s2, std::sqrt((1 - r) * (1 + r)), z);
    if (hasSampleSize(input)) {
        const Wide n = value(Entry::SampleSize);
        const Wide newCase = std::hypot(std::sqrt(1 + 1 / n), standardFirst / std::sqrt(n - 1));
        judged(regressed, s2, std::sqrt((1 - r) * (1 + r) * (n - 1) / (n - 2)) * newCase,
               quorvel::twoSidedTQuantile(alpha, values[at(Entry::SampleSize)] - 2));
    }
    if (hasSamples(input)) {
        const Wide mc = value(Entry::ClinicalMean), sc = value(Entry::ClinicalSd);
        const Wide mh = value(Entry::HealthyMean), sh = value(Entry::HealthySd);
        quantities.insert(quantities.end(),
                          {mc + 2 * sc, mc - 2 * sc, mh + 2 * sh, mh - 2 * sh, mh - mc});
    }
    return std::any_of(quantities.begin(), quantities.end(), beyondDoubles);
}

// The first score, mean or SD taking part that lies beyond the double range (step 4).
std::optional<std::size_t> firstEntryBeyondDoubles(const Case& input, const Values& values) {
    for (std::size_t index = 0; index < entryCount; ++index) {
        if (index != at(Entry::Reliability) && index != at(Entry::SampleSize) &&
            entered(input, index) && std::isinf(values[index])) {
            return index;
        }
    }
    return std::nullopt;
}

// Steps 4 and 6: the entry named is a score, mean or SD, the first beyond the double range if
// there is one; otherwise some figure, or a quantity it is built from, is beyond that range.
void checkTooLarge(const rc::Refusal& refused, const Case& input, const Values& values) {
    const std::size_t named = at(refused.entry);
    if (named == at(Entry::Reliability) || named == at(Entry::SampleSize) ||
        refused.message != quorvel::tooLargeMessage(noun(named))) {
        violated("the refusal is none of the known ones", input, refused.message);
    }
    if (const auto beyond = firstEntryBeyondDoubles(input, values)) {
        if (*beyond != named) {
            violated("the refusal names another entry than the first too large", input,
                     refused.message);
        }
        return;
    }
    if (!someQuantityBeyondDoubles(values, input)) {
        violated("entries whose figures all fit in doubles are called too large", input,
                 refused.message);
    }
}

// Step 5: how many SDs each score lies from the mean of its testing, worked out in long double
// (whose range takes any difference or quotient of doubles); a score found beyond 6 must be
// refused, one within must not, and one at 6 to a hair either way may go either way.
enum class Slip { No, Yes, Borderline };

struct Testing {
    Entry score;
    Entry mean;
    Entry sd;
};

constexpr Testing testings[] = {{Entry::FirstScore, Entry::FirstMean, Entry::FirstSd},
                                {Entry::SecondScore, Entry::SecondMean, Entry::SecondSd}};

Slip slipOf(const Testing& testing, const Values& values) {
    const long double distance =
        std::fabs(static_cast<long double>(values[at(testing.score)]) - values[at(testing.mean)]) /
        values[at(testing.sd)];
    constexpr long double hair = 1e-9L;
    if (distance > 6 * (1 + hair)) {
        return Slip::Yes;
    }
    return distance < 6 * (1 - hair) ? Slip::No : Slip::Borderline;
}

// The refusal of a slip names the first score found beyond 6 SDs, in words written out here.
bool isExpectedSlip(const rc::Refusal& refused, const Values& values) {
    for (const Testing& testing : testings) {
        const Slip slip = slipOf(testing, values);
        if (slip == Slip::Yes || (slip == Slip::Borderline && refused.entry == testing.score)) {
            return refused.entry == testing.score &&
                   refused.message == "The " + noun(at(testing.score)) +
                                          " lies more than 6 SDs from its mean: please check it";
        }
    }
    return false;
}

void checkNoSlip(const Case& input, const Values& values) {
    for (const Testing& testing : testings) {
        if (slipOf(testing, values) == Slip::Yes) {
            violated("a score more than 6 SDs from its mean is not refused as a slip", input,
                     noun(at(testing.score)));
        }
    }
}

// Step 6: with the samples given, the healthy sample's mean must lie on the better side of the
// clinical sample's, in words written out here.
std::optional<rc::Refusal> expectedSidesRefusal(const Case& input, const Values& values) {
    if (!hasSamples(input)) {
        return std::nullopt;
    }
    const double clinical = values[at(Entry::ClinicalMean)];
    const double healthy = values[at(Entry::HealthyMean)];
    const std::string start = "The mean of a healthy sample must ";
    if (healthy == clinical) {
        return refusal(at(Entry::HealthyMean),
                       start + "differ from the mean of a clinical sample: no cutoff can lie "
                               "between two equal means");
    }
    if (input.higherIsBetter && healthy < clinical) {
        return refusal(at(Entry::HealthyMean),
                       start + "be above the mean of a clinical sample when Higher scores are "
                               "better is checked");
    }
    if (!input.higherIsBetter && healthy > clinical) {
        return refusal(at(Entry::HealthyMean),
                       start + "be below the mean of a clinical sample when Higher scores are "
                               "better is unchecked");
    }
    return std::nullopt;
}

// The decimals of the figures in the tests' units: two, and one more for each power of ten
// the smaller SD lies below 1, by the SD as it is shortest written.
int expectedDecimals(double smallerSd) {
    if (smallerSd >= 1) {
        return 2;
    }
    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), smallerSd,
                                       std::chars_format::scientific);
    const std::string text(buffer.data(), written.ptr);
    return 2 - std::atoi(text.c_str() + text.find('e') + 1);
}

// An optional minus, digits, a point and exactly `decimals` digits, not a negative zero, and
// within half a unit of the last decimal of `value`.
void checkShownNumber(const std::string& shown, double value, int decimals, const Case& input) {
    std::string_view text = shown;
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const bool digitsOnly =
        point != std::string_view::npos && point > 0 &&
        text.size() - point - 1 == static_cast<std::size_t>(decimals) &&
        std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; }) &&
        text.find('.', point + 1) == std::string_view::npos;
    const bool negativeZero = negative && text.find_first_not_of("0.") == std::string_view::npos;
    if (!digitsOnly || negativeZero) {
        violated("a displayed number is not well formed", input, shown);
    }
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    if (!(std::abs(readBack(shown) - value) <= halfUnit * 1.000001 + 2 * spacingAt(value))) {
        violated("a displayed number does not read back as its figure", input,
                 shown + " for " + std::to_string(value));
    }
}

// ".330", "1.000", ".0499", "< .001": at least three decimals, on the side of alpha the
// verdict says.
void checkPText(const std::string& shown, const rc::Judgement& judged, const Case& input) {
    const double alpha = expectedAlpha(input.level);
    const bool below = shown.starts_with("< ");
    const std::string number = below ? shown.substr(2) : shown;
    const std::size_t point = number.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : number.size() - point - 1;
    if (decimals < 3 || (number.front() != '.' && !number.starts_with("1.")) ||
        number.find_first_not_of(".0123456789") != std::string::npos) {
        violated("p is not well formed", input, shown);
    }
    const double value = readBack(number);
    const double halfUnit = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    if (below) {
        if (!(judged.p < halfUnit * 1.000001) || judged.verdict == rc::Verdict::NoChange) {
            violated("a p shown as below a bound is not, or is not reliable", input, shown);
        }
        return;
    }
    if (!(std::abs(value - judged.p) <= halfUnit * 1.000001 + spacingAt(judged.p))) {
        violated("the p shown is not the p computed", input, shown);
    }
    if (judged.p != alpha && (value < alpha) != (judged.verdict != rc::Verdict::NoChange)) {
        violated("the p shown lies on the other side of alpha than the verdict", input, shown);
    }
}

bool moderate(const Values& values, const Case& input) {
    for (std::size_t index = 0; index < entryCount; ++index) {
        const double magnitude = std::abs(values[index]);
        if (entered(input, index) && magnitude != 0 && (magnitude < 1e-100 || magnitude > 1e100)) {
            return false;
        }
    }
    return true;
}

// Within a billionth of the largest of the expected figure and the terms it is built from, so
// that the rounding of two ways of writing a formula does not count.
bool near(double value, double expected, double terms = 0) {
    return std::abs(value - expected) <=
           1e-9 * std::max({1.0, std::abs(expected), std::abs(terms)});
}

void checkJudgement(const rc::Judgement& judged, const Case& input, double secondScore) {
    const double alpha = expectedAlpha(input.level);
    const bool finite = std::isfinite(judged.expected) && std::isfinite(judged.standardError) &&
                        std::isfinite(judged.index) && std::isfinite(judged.low) &&
                        std::isfinite(judged.high);
    if (!finite || !(judged.standardError >= 0) || !(judged.p >= 0 && judged.p <= 1)) {
        violated("a figure is not finite, or p is no share", input);
    }
    if (!(judged.low <= judged.expected && judged.expected <= judged.high)) {
        violated("the expected score lies outside its own range", input);
    }
    const bool reliable = judged.verdict != rc::Verdict::NoChange;
    if (reliable != (judged.p < alpha)) {
        violated("the verdict is not p < alpha", input);
    }
    if (reliable) {
        const bool rise = secondScore > judged.expected;
        if ((judged.verdict == rc::Verdict::Improvement) != (rise == input.higherIsBetter)) {
            violated("the verdict's direction is not the change's", input);
        }
    }
}

// The formulas as written, checked where the entries are of moderate size.
void checkFormulas(const rc::Results& results, const Values& v, const Case& input) {
    const double x1 = v[at(Entry::FirstScore)];
    const double r = v[at(Entry::Reliability)];
    const double m1 = v[at(Entry::FirstMean)];
    const double m2 = v[at(Entry::SecondMean)];
    const double s1 = v[at(Entry::FirstSd)];
    const double s2 = v[at(Entry::SecondSd)];
    using M = rc::Method;
    const auto& jt = *results.judgements[M::JacobsonTruax];
    const auto& both = *results.judgements[M::PracticeAdjustedBothSds];
    const auto& regression = *results.judgements[M::RegressionBased];
    const double b = r * s2 / s1;
    if (jt.expected != x1 || results.judgements[M::PracticeAdjusted]->expected != x1 + (m2 - m1) ||
        !near(jt.standardError, std::sqrt(2.0) * s1 * std::sqrt(1 - r)) ||
        !near(both.standardError, std::sqrt((s1 * s1 + s2 * s2) * (1 - r))) ||
        !near(regression.expected, b * x1 + (m2 - b * m1),
              std::max({std::abs(b * x1), std::abs(b * m1), std::abs(m2)})) ||
        !near(regression.standardError, s2 * std::sqrt((1 - r) * (1 + r)))) {
        violated("a figure differs from its formula", input);
    }
    if (const auto& small = results.judgements[M::RegressionBasedSmallSample]) {
        const double n = v[at(Entry::SampleSize)];
        const double se = s2 * std::sqrt((1 - r) * (1 + r) * (n - 1) / (n - 2)) *
                          std::sqrt(1 + 1 / n + (x1 - m1) * (x1 - m1) / (s1 * s1 * (n - 1)));
        if (small->expected != regression.expected ||
            (std::isfinite(se) && se > 1e-100 && !near(small->standardError, se))) {
            violated("the small-sample figures differ from their formula", input);
        }
    }
    if (const auto& clinical = results.clinical) {
        const double mc = v[at(Entry::ClinicalMean)];
        const double sc = v[at(Entry::ClinicalSd)];
        const double mh = v[at(Entry::HealthyMean)];
        const double sh = v[at(Entry::HealthySd)];
        const double towardsHealth = input.higherIsBetter ? 1 : -1;
        if (!near(clinical->cutoffs.a, mc + 2 * towardsHealth * sc,
                  std::max(std::abs(mc), 2 * sc)) ||
            !near(clinical->cutoffs.b, mh - 2 * towardsHealth * sh,
                  std::max(std::abs(mh), 2 * sh)) ||
            !near(clinical->cutoffs.c, (sh * mc + sc * mh) / (sc + sh),
                  std::max(std::abs(mc), std::abs(mh)))) {
            violated("a cutoff differs from its formula", input);
        }
    }
}

// Recovered is a reliable improvement from the clinical side of c (at c included) to past it,
// and c lies between the samples' means (to the rounding of the larger).
void checkClassification(const rc::Results& results, const Values& v, const Case& input) {
    const rc::ClinicalResults& clinical = *results.clinical;
    const double c = clinical.cutoffs.c;
    const auto pastC = [&input, c](double score) {
        return input.higherIsBetter ? score > c : score < c;
    };
    const bool firstPastC = pastC(v[at(Entry::FirstScore)]);
    const bool secondPastC = pastC(v[at(Entry::SecondScore)]);
    const rc::Verdict verdict = results.judgements[rc::Method::JacobsonTruax]->verdict;
    rc::Classification expected = rc::Classification::Unchanged;
    if (verdict == rc::Verdict::Improvement) {
        expected = !firstPastC && secondPastC ? rc::Classification::Recovered
                                              : rc::Classification::Improved;
    } else if (verdict == rc::Verdict::Decline) {
        expected = rc::Classification::Deteriorated;
    }
    if (clinical.classification != expected || clinical.firstPastC != firstPastC) {
        violated("the classification does not follow the verdict and cutoff c", input);
    }
    const double clinicalMean = v[at(Entry::ClinicalMean)];
    const double healthyMean = v[at(Entry::HealthyMean)];
    const double slack = 1e-12 * std::max(std::abs(clinicalMean), std::abs(healthyMean));
    if (!(std::min(clinicalMean, healthyMean) - slack <= c &&
          c <= std::max(clinicalMean, healthyMean) + slack)) {
        violated("cutoff c lies outside the samples' means", input, std::to_string(c));
    }
    std::string words = expected == rc::Classification::Recovered      ? "recovered"
                        : expected == rc::Classification::Improved     ? "improved"
                        : expected == rc::Classification::Deteriorated ? "deteriorated"
                                                                       : "unchanged";
    if (expected == rc::Classification::Improved && firstPastC) {
        words += ", already past c at the first testing";
    }
    const auto texts = rc::formatResults(results).clinical;
    if (!texts || (*texts)[rc::Clinical::Classification] != words) {
        violated("the classification's words are not its own", input, words);
    }
}

void checkTexts(const rc::Results& results, const Case& input) {
    const rc::DisplayTexts texts = rc::formatResults(results);
    const int decimals = results.decimals;
    for (const rc::Method method : quorvel::allOf<rc::Method>()) {
        const rc::RowTexts& row = texts.rows[method];
        const auto& judged = results.judgements[method];
        if (!judged) {
            if (row[rc::Column::ExpectedScore] != rc::messages::needsSampleSize) {
                violated("a row without figures does not say what it needs", input);
            }
            continue;
        }
        checkShownNumber(row[rc::Column::ExpectedScore], judged->expected, decimals, input);
        checkShownNumber(row[rc::Column::StandardError], judged->standardError, decimals, input);
        checkShownNumber(row[rc::Column::ChangeIndex], judged->index, 2, input);
        checkPText(row[rc::Column::P], *judged, input);
        if (row[rc::Column::Verdict] != rc::wordsOf(judged->verdict)) {
            violated("the verdict's words are not its own", input, row[rc::Column::Verdict]);
        }
        const std::string& range = row[rc::Column::Range];
        const std::size_t to = range.find(" to ");
        if (to == std::string::npos) {
            violated("the range is not written from ... to ...", input, range);
        }
        checkShownNumber(range.substr(0, to), judged->low, decimals, input);
        checkShownNumber(range.substr(to + 4), judged->high, decimals, input);
    }
    if (texts.clinical.has_value() != results.clinical.has_value()) {
        violated("the samples' texts do not follow their figures", input);
    }
    if (const auto& clinical = results.clinical) {
        checkShownNumber((*texts.clinical)[rc::Clinical::CutoffA], clinical->cutoffs.a, decimals,
                         input);
        checkShownNumber((*texts.clinical)[rc::Clinical::CutoffB], clinical->cutoffs.b, decimals,
                         input);
        checkShownNumber((*texts.clinical)[rc::Clinical::CutoffC], clinical->cutoffs.c, decimals,
                         input);
    }
}

void checkResults(const rc::Results& results, const Values& values, const Case& input) {
    if (results.level != input.level || results.higherIsBetter != input.higherIsBetter) {
        violated("the results are for another level or direction", input);
    }
    const double smallerSd = std::min(values[at(Entry::FirstSd)], values[at(Entry::SecondSd)]);
    if (results.decimals != expectedDecimals(smallerSd)) {
        violated("the figures in the tests' units have other decimals than the SDs call for", input,
                 std::to_string(results.decimals));
    }
    if (results.judgements[rc::Method::RegressionBasedSmallSample].has_value() !=
            hasSampleSize(input) ||
        results.clinical.has_value() != hasSamples(input)) {
        violated("the figures present do not follow the entries given", input);
    }
    for (const auto& judged : results.judgements) {
        if (judged) {
            checkJudgement(*judged, input, values[at(Entry::SecondScore)]);
        }
    }
    if (moderate(values, input)) {
        checkFormulas(results, values, input);
    }
    if (results.clinical) {
        checkClassification(results, values, input);
    }
    checkTexts(results, input);
}

Case split(std::string_view input) {
    Case parts{};
    parts.texts = fuzzcheck::takeLines<entryCount>(input);
    parts.level = fuzzcheck::levelOf(input);
    const auto direction = fuzzcheck::byteAt(input, 1);
    parts.higherIsBetter = !direction || *direction % 2 != 0;
    return parts;
}

} // namespace

void checkReliableChange(std::string_view whole) {
    const Case parts = split(whole);
    fuzzcheck::ExactTexts owned;
    const Case input{owned.holdAll(parts.texts), parts.level, parts.higherIsBetter};
    const auto outcome = rc::computeReliableChange(fuzzcheck::entryTextsOf<rc::Texts>(input.texts),
                                                   input.level, input.higherIsBetter);

    const Values values = fuzzcheck::numbersOf(input.texts);
    const std::optional<rc::Refusal> expected = expectedRefusal(input, values);
    const auto violatedBy = [&input](const char* what, const std::string& detail) {
        violated(what, input, detail);
    };
    if (fuzzcheck::settledByExpectedRefusal(outcome, expected, violatedBy)) {
        return;
    }
    if (const auto* refused = std::get_if<rc::Refusal>(&outcome)) {
        if (!firstEntryBeyondDoubles(input, values)) {
            if (isExpectedSlip(*refused, values)) {
                return;
            }
            checkNoSlip(input, values);
            if (const auto sides = expectedSidesRefusal(input, values)) {
                if (*refused != *sides) {
                    violated("samples on the wrong sides are not refused as such", input,
                             refused->message + " instead of " + sides->message);
                }
                return;
            }
        }
        checkTooLarge(*refused, input, values);
        return;
    }
    checkNoSlip(input, values);
    if (const auto sides = expectedSidesRefusal(input, values)) {
        violated("samples on the wrong sides gave figures", input, sides->message);
    }
    checkResults(std::get<rc::Results>(outcome), values, input);
}
