// Whatever the entries, the profile computation must not crash, and its outcome must be the
// refusal the entries call for, worked out here with a reading of this file's own: an entry that
// is missing or no number, then a name, reliability, correlation or SD out of bounds, in the
// documented order; correlations refused as unable to hold together only when the eigenvalues of
// their matrix, worked out here in long double, put the smallest below 0 by more than rounding,
// and the whole profile judged only where they put it well above 0; a score more than 6 SDs from
// the scale's mean refused as a slip, as worked out in long double; a figure called too large, or
// an SD too small, only for extreme entries. Otherwise every figure is finite and consistent (a
// spread is 0 only where the correlations leave none, and then its frequencies and reliability
// have no value; any other is a normal double), and every text is well formed, its p on the side
// of the alpha its table's note shows that its verdict says, and every verdict in words names the
// level it was reached at.

#include "profile_checks.h"

#include "check_support.h"
#include "formatting.h"
#include "fuzz_support.h"
#include "profile.h"
#include "reliability.h"

#include <Eigen/Eigenvalues>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <limits>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using fuzzcheck::expectedAlpha;
using fuzzcheck::expectedPercent;
using fuzzcheck::isDigit;
using fuzzcheck::looksLikeNumber;
using fuzzcheck::readBack;
using fuzzcheck::spacingAt;

namespace pf = quorvel::profile;
using pf::EntryId;
using pf::TestPair;
using quorvel::Level;

struct Case {
    int tests;
    Level level;
    bool adjusted;
    bool same;
    std::vector<std::string_view> entries; // in the window's order
};

[[noreturn]] void violated(const char* what, const Case& input, const std::string& detail = {}) {
    fuzzcheck::reportViolation("profile", what, input.entries,
                               std::to_string(input.tests) + " tests, level " +
                                   std::to_string(static_cast<int>(input.level)) + ", " +
                                   (input.adjusted ? "adjusted" : "not adjusted") + ", " +
                                   (input.same ? "one correlation" : "correlations"),
                               detail);
}

int entryCount(int tests, bool same) {
    return 2 + 3 * tests + (same ? 1 : pf::pairCount(tests));
}

Case split(std::string_view input) {
    Case parts{};
    const auto byte = [&](std::size_t at) {
        return at < input.size() ? static_cast<unsigned char>(input[at]) : 0U;
    };
    parts.tests = pf::fewestTests + static_cast<int>(byte(0) % 11U);
    parts.level = fuzzcheck::levelOfByte(static_cast<unsigned char>(byte(1)));
    parts.adjusted = (byte(1) & 4U) != 0;
    parts.same = (byte(1) & 8U) != 0;
    input.remove_prefix(std::min<std::size_t>(2, input.size()));
    for (int index = 0; index < entryCount(parts.tests, parts.same); ++index) {
        parts.entries.push_back(fuzzcheck::takeLine(input));
    }
    return parts;
}

// ---- this file's own reading of the entries ---------------------------------------------------

// The characters of a text in UTF-8, as Qt decodes them: a sequence that is no UTF-8 becomes
// U+FFFD, and a byte order mark at the start is a character like any other.
QString decoded(std::string_view text) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

// A test's name as the window hands it over: its entry holds characters, so its text is always
// UTF-8 (bytes that are none come as U+FFFD).
std::string asTyped(std::string_view name) {
    return decoded(name).toStdString();
}

bool isName(std::size_t entry, int tests) {
    return entry >= 2 && entry < 2 + 3 * static_cast<std::size_t>(tests) && (entry - 2) % 3 == 0;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

struct Reading {
    const Case& input;
    std::vector<std::string> names;

    std::string_view scaleText(int which) const { return input.entries[which]; }
    std::string_view nameText(int test) const { return input.entries[2 + 3 * test]; }
    std::string_view scoreText(int test) const { return input.entries[3 + 3 * test]; }
    std::string_view reliabilityText(int test) const { return input.entries[4 + 3 * test]; }
    std::string_view correlationText(TestPair pair) const {
        const int first = 2 + 3 * input.tests;
        return input.entries[first + (input.same ? 0 : pf::pairIndex(pair, input.tests))];
    }
    std::string test(int index) const {
        return names[index].empty() ? "test " + std::to_string(index + 1) : names[index];
    }
};

std::optional<pf::Refusal> unreadable(std::string_view text, EntryId entry,
                                      const std::string& noun) {
    if (text.empty()) {
        return pf::Refusal{entry, quorvel::missingMessage(noun)};
    }
    if (!looksLikeNumber(text)) {
        return pf::Refusal{entry,
                           quorvel::notANumberMessage(noun) + fuzzcheck::commaHint(text, false)};
    }
    return std::nullopt;
}

// Step 1: entries missing or no number, in the window's order.
std::optional<pf::Refusal> expectedUnreadable(const Reading& read) {
    if (auto refusal = unreadable(read.scaleText(0), EntryId::scaleMean(), "mean of the scale")) {
        return refusal;
    }
    if (auto refusal = unreadable(read.scaleText(1), EntryId::scaleSd(), "SD of the scale")) {
        return refusal;
    }
    for (int test = 0; test < read.input.tests; ++test) {
        if (auto refusal = unreadable(read.scoreText(test), EntryId::score(test),
                                      "score on " + read.test(test))) {
            return refusal;
        }
        if (auto refusal = unreadable(read.reliabilityText(test), EntryId::reliability(test),
                                      "reliability of " + read.test(test))) {
            return refusal;
        }
    }
    if (read.input.same) {
        return unreadable(read.correlationText({0, 1}), EntryId::correlationForEveryPair(),
                          "correlation for every pair");
    }
    for (const TestPair pair : pf::pairsByRow(read.input.tests)) {
        if (auto refusal = unreadable(read.correlationText(pair), EntryId::correlation(pair),
                                      "correlation of " + read.test(pair.first) + " with " +
                                          read.test(pair.second))) {
            return refusal;
        }
    }
    return std::nullopt;
}

// The names are read as Qt reads them, not as the core does, so that a fault in the core's own
// reading is caught: a name's length is what the window's entry counts, in UTF-16 units.
std::size_t entryLength(std::string_view name) {
    return static_cast<std::size_t>(decoded(name).size());
}

// C0 controls and DEL, C1 controls, and the line and paragraph separators.
bool breaksALine(std::string_view name) {
    const QString text = decoded(name);
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
    });
}

// Step 2, but for correlations that cannot hold together.
std::optional<pf::Refusal> expectedOutOfBounds(const Reading& read) {
    for (int test = 0; test < read.input.tests; ++test) {
        const std::string noun = "name of test " + std::to_string(test + 1);
        if (entryLength(read.names[test]) > pf::longestName) {
            return pf::Refusal{EntryId::name(test),
                               "The " + noun + " must be at most 40 characters"};
        }
        if (breaksALine(read.names[test])) {
            return pf::Refusal{EntryId::name(test),
                               "The " + noun + " must be on one line, without tabs"};
        }
    }
    for (int test = 0; test < read.input.tests; ++test) {
        const double value = readBack(read.reliabilityText(test));
        if (!(value >= 0 && value <= 1)) {
            return pf::Refusal{
                EntryId::reliability(test),
                quorvel::rangeMessage("reliability of " + read.test(test), "0.00", "1.00")};
        }
        if (value == 1) {
            return pf::Refusal{EntryId::reliability(test),
                               "The reliability of " + read.test(test) +
                                   " of 1.00 leaves no room for measurement error"};
        }
    }
    const auto outside = [](double value) { return !(value >= -1 && value <= 1); };
    if (read.input.same) {
        if (outside(readBack(read.correlationText({0, 1})))) {
            return pf::Refusal{
                EntryId::correlationForEveryPair(),
                quorvel::rangeMessage("correlation for every pair", "-1.00", "1.00")};
        }
    } else {
        for (const TestPair pair : pf::pairsByRow(read.input.tests)) {
            if (outside(readBack(read.correlationText(pair)))) {
                return pf::Refusal{EntryId::correlation(pair),
                                   quorvel::rangeMessage("correlation of " + read.test(pair.first) +
                                                             " with " + read.test(pair.second),
                                                         "-1.00", "1.00")};
            }
        }
    }
    if (!(readBack(read.scaleText(1)) > 0)) {
        return pf::Refusal{EntryId::scaleSd(), quorvel::notPositiveMessage("SD of the scale")};
    }
    if (std::isinf(readBack(read.scaleText(0)))) {
        return pf::Refusal{EntryId::scaleMean(), quorvel::tooLargeMessage("mean of the scale")};
    }
    if (std::isinf(readBack(read.scaleText(1)))) {
        return pf::Refusal{EntryId::scaleSd(), quorvel::tooLargeMessage("SD of the scale")};
    }
    return std::nullopt;
}

using LongMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

LongMatrix matrixOf(const Reading& read) {
    const int tests = read.input.tests;
    LongMatrix matrix = LongMatrix::Identity(tests, tests);
    for (const TestPair pair : pf::pairsOf(tests)) {
        matrix(pair.first, pair.second) = matrix(pair.second, pair.first) =
            readBack(read.correlationText(pair));
    }
    return matrix;
}

// The smallest and largest eigenvalues of the correlations, in long double, and what rounding
// of the doubles may move them by: k·ε of a double, times the largest.
struct Eigenvalues {
    long double smallest;
    long double largest;
    long double rounding;
};

Eigenvalues eigenvaluesOf(const Reading& read) {
    const Eigen::Matrix<long double, Eigen::Dynamic, 1> values =
        Eigen::SelfAdjointEigenSolver<LongMatrix>(matrixOf(read), Eigen::EigenvaluesOnly)
            .eigenvalues();
    const long double largest = values.maxCoeff();
    return {values.minCoeff(), largest,
            read.input.tests * std::numeric_limits<double>::epsilon() * largest};
}

// Refused correlations have an eigenvalue below 0 by more than rounding; accepted ones none
// further below than a few times rounding (the computation allows eight).
void checkHoldingTogether(const Reading& read, bool refused) {
    const Eigenvalues eigen = eigenvaluesOf(read);
    if (refused && !(eigen.smallest < -eigen.rounding)) {
        violated("correlations that hold together were refused", read.input,
                 std::to_string(static_cast<double>(eigen.smallest)));
    }
    if (!refused && !(eigen.smallest >= -64 * eigen.rounding)) {
        violated("correlations that cannot hold together gave figures", read.input,
                 std::to_string(static_cast<double>(eigen.smallest)));
    }
}

// The whole profile is judged where the smallest eigenvalue is at least 1e-10 of the largest:
// judged ones must lie well above it, unjudged ones below, a factor of two either way.
void checkJudgedWhole(const pf::Results& results, const Reading& read) {
    const Eigenvalues eigen = eigenvaluesOf(read);
    const long double ratio = eigen.smallest / eigen.largest;
    if (results.unusualness && !(ratio >= 0.5e-10L)) {
        violated("the whole profile was judged with correlations all but singular", read.input,
                 std::to_string(static_cast<double>(ratio)));
    }
    if (!results.unusualness && !(ratio <= 2e-10L)) {
        violated("the whole profile was not judged with invertible correlations", read.input,
                 std::to_string(static_cast<double>(ratio)));
    }
}

// A contrast without spread among people has a variance wᵀRw within a few times rounding of 0.
void checkNoSpread(const std::vector<double>& weights, const Reading& read) {
    const Eigenvalues eigen = eigenvaluesOf(read);
    const LongMatrix matrix = matrixOf(read);
    long double variance = 0;
    long double squares = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        squares += static_cast<long double>(weights[i]) * weights[i];
        for (std::size_t j = 0; j < weights.size(); ++j) {
            variance += static_cast<long double>(weights[i]) *
                        matrix(static_cast<long>(i), static_cast<long>(j)) * weights[j];
        }
    }
    if (!(variance <= 64 * eigen.rounding * squares)) {
        violated("a contrast that spreads among people was said to have no spread", read.input,
                 std::to_string(static_cast<double>(variance)));
    }
}

// ---- the figures ------------------------------------------------------------------------------

// A spread that is not 0 keeps its digits: it is a normal double.
bool keepsItsDigits(double spread) {
    return spread == 0 || spread >= std::numeric_limits<double>::min();
}

// The frequencies and reliability of a contrast that spreads among people.
void checkSpreadFigures(const pf::Judgement& judged, const Case& input) {
    const double frequency = *judged.frequency;
    const double inDirection = *judged.frequencyInDirection;
    if (!(frequency >= 0 && frequency <= 1 && inDirection >= 0 && inDirection <= 0.5)) {
        violated("a frequency is no share", input);
    }
    // The share in the contrast's own direction is half the share either way.
    if (!(std::abs(2 * inDirection - frequency) <= 1e-15)) {
        violated("the frequency in this direction is not half the frequency either way", input);
    }
    if (!(std::isfinite(*judged.reliability) && *judged.reliability <= 1 + 1e-12)) {
        violated("a reliability is out of its range", input);
    }
}

void checkJudgement(const pf::Judgement& judged, double alpha, const std::vector<double>& weights,
                    const Reading& read) {
    const Case& input = read.input;
    if (!std::isfinite(judged.value) || !std::isfinite(judged.standardError) ||
        !std::isfinite(judged.sd) || !std::isfinite(judged.criticalValue)) {
        violated("a figure is not finite", input);
    }
    if (!(judged.standardError >= 0 && judged.sd >= 0 &&
          judged.criticalValue >= judged.standardError && keepsItsDigits(judged.standardError) &&
          keepsItsDigits(judged.sd))) {
        violated("a spread is out of its range", input);
    }
    const bool spreads = judged.sd > 0;
    if (spreads != judged.frequency.has_value() ||
        spreads != judged.frequencyInDirection.has_value() ||
        spreads != judged.reliability.has_value()) {
        violated("a contrast's frequencies and reliability do not follow its spread", input);
    }
    if (spreads) {
        checkSpreadFigures(judged, input);
    } else {
        checkNoSpread(weights, read);
    }
    if (!(judged.p >= 0 && judged.p <= 1)) {
        violated("p is no share", input);
    }
    if (judged.alpha != alpha || judged.significant != (judged.p < alpha)) {
        violated("a verdict is not p below the alpha of its table", input);
    }
}

// The two deviations of two tests, each half their difference, are one comparison with the pair.
int deviationComparisons(int tests) {
    return tests == 2 ? 1 : tests;
}

std::vector<double> deviationWeights(int test, int tests) {
    std::vector<double> weights(tests, -1.0 / tests);
    weights[test] += 1.0;
    return weights;
}

void checkUnusualness(const pf::Results& results, const Reading& read) {
    if (results.unusualness &&
        !(results.unusualness->distance >= 0 && std::isfinite(results.unusualness->distance) &&
          results.unusualness->p >= 0 && results.unusualness->p <= 1)) {
        violated("the distance of the profile or its share is out of range", read.input);
    }
    checkJudgedWhole(results, read);
}

void checkFigures(const pf::Results& results, const Reading& read) {
    const Case& input = read.input;
    const int tests = input.tests;
    const double alpha = quorvel::alphaOf(input.level);
    std::vector<double> scores;
    double largest = 0;
    for (int test = 0; test < tests; ++test) {
        scores.push_back(readBack(read.scoreText(test)));
        largest = std::max(largest, std::abs(scores.back()));
    }
    double sum = 0;
    for (int test = 0; test < tests; ++test) {
        const pf::Judgement& deviation = results.deviations[test];
        checkJudgement(deviation, alpha / (input.adjusted ? deviationComparisons(tests) : 1),
                       deviationWeights(test, tests), read);
        sum += deviation.value;
    }
    if (!(std::abs(sum) <= 1e-12 * largest * tests + 1e-300)) {
        violated("the deviations from the person's mean do not add up to 0", input,
                 std::to_string(sum));
    }
    const std::vector<TestPair> pairs = pf::pairsOf(tests);
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        const pf::Judgement& pair = results.pairs[index];
        std::vector<double> weights(tests, 0.0);
        weights[pairs[index].first] = 1;
        weights[pairs[index].second] = -1;
        checkJudgement(pair, alpha / (input.adjusted ? pf::pairCount(tests) : 1), weights, read);
        if (pair.value != scores[pairs[index].first] - scores[pairs[index].second]) {
            violated("a pair's difference is not the first score less the second", input);
        }
    }
    checkUnusualness(results, read);
    const auto& reliability = results.deviations[0].reliability;
    if (tests == 2 && reliability &&
        *reliability != quorvel::differenceReliability(readBack(read.reliabilityText(0)),
                                                       readBack(read.reliabilityText(1)),
                                                       readBack(read.correlationText({0, 1})))) {
        violated("with two tests the deviations are not as reliable as the calculator says", input);
    }
}

// ---- the texts ------------------------------------------------------------------------------

// An optional minus, digits, a point and exactly `decimals` digits (when `bare`, no lone 0
// before the point, as reports write coefficients: ".83", "-1.18"), reading back within half a
// unit of the last decimal.
void checkNumber(std::string_view shown, double value, int decimals, bool bare, const Case& input) {
    std::string_view digits = shown;
    if (digits.starts_with('-')) {
        digits.remove_prefix(1);
    }
    const std::size_t point = digits.find('.');
    const bool formed =
        point != std::string_view::npos &&
        static_cast<int>(digits.size() - point - 1) == decimals &&
        (bare ? digits.substr(0, point) != "0" : point > 0) &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return isDigit(c) || c == '.'; }) &&
        !(shown.starts_with('-') && readBack(digits) == 0);
    if (!formed) {
        violated("a number is not well formed", input, std::string(shown));
    }
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    if (!(std::abs(readBack(shown) - value) <= halfUnit * (1 + 1e-9) + 1e-15 * std::abs(value))) {
        violated("a number does not read back as its figure", input, std::string(shown));
    }
}

// What each level leaves out, as reports name a level of significance: ".10", ".05", ".01".
std::string levelAlphaText(Level level) {
    const long hundredths = std::lround(100 * expectedAlpha(level));
    return (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths);
}

// The alpha a note names, "at the .005 level", checked against the alpha of its verdicts and
// how it came about: the level's own alpha, divided by the number of comparisons where they are
// adjusted for.
std::string alphaOfNote(const std::string& note, double alpha, int comparisons, const Case& input) {
    const std::size_t from = note.find("at the ");
    const std::size_t to = note.find(" level", from);
    if (from == std::string::npos || to == std::string::npos) {
        violated("a note does not name the level of its verdicts", input, note);
    }
    const std::string named = note.substr(from + 7, to - from - 7);
    if (!named.starts_with('.') || !(std::abs(readBack(named) - alpha) <= 0.005 * alpha)) {
        violated("a note names another alpha than its verdicts'", input, note);
    }
    const std::string base = levelAlphaText(input.level);
    const std::string count = std::to_string(comparisons);
    std::string tail;
    if (comparisons == 1) {
        tail = base + " level, for the only comparison";
    } else if (input.adjusted) {
        tail =
            named + " level: " + base + " / " + count + ", adjusted for " + count + " comparisons";
    } else {
        tail = base + " level, not adjusted for " + count + " comparisons";
    }
    if (!note.ends_with("at the " + tail)) {
        violated("a note does not say how the level of its verdicts came about", input, note);
    }
    return named;
}

// "D² = 4.25, p = .514, not significant at the .05 level: 51.4 % of people have a more unusual
// profile": one test, at the level's own alpha.
// Without a distance, the line says why in words: the scores of some tests fully determined by
// the others where the smallest eigenvalue is within rounding of 0, all but determined above it.
void checkUnjudgedLine(const std::string& line, const Reading& read) {
    const Eigenvalues eigen = eigenvaluesOf(read);
    const bool singular = line == pf::singularProfile;
    if (!singular && line != pf::nearlySingularProfile) {
        violated("the line of a profile not judged does not say why", read.input, line);
    }
    if ((singular && eigen.smallest > 64 * eigen.rounding) ||
        (!singular && eigen.smallest < eigen.rounding)) {
        violated("the line of a profile not judged gives another reason than its correlations",
                 read.input, line);
    }
}

void checkWholeProfile(const std::string& line, const pf::Results& results, const Reading& read) {
    if (!results.unusualness) {
        checkUnjudgedLine(line, read);
        return;
    }
    const Case& input = read.input;
    const bool significant = results.unusualness->p < expectedAlpha(input.level);
    const std::string verdict =
        (significant ? ", significant at the " : ", not significant at the ") +
        levelAlphaText(input.level) + " level: ";
    if (!line.starts_with("D² = ") || line.find(verdict) == std::string::npos ||
        !line.ends_with(" of people have a more unusual profile")) {
        violated("the line of the whole profile is not as documented", input, line);
    }
}

void checkP(const std::string& shown, const pf::Judgement& judged, double noteAlpha,
            const Case& input) {
    // As a table's column headed "p" shows it: ".047", "< .001".
    if (shown.starts_with("< ")) {
        const double bound = readBack(shown.substr(2));
        if (!judged.significant || !(judged.p < bound) || bound > judged.alpha) {
            violated("a p shown below a bound is not below it, or not below alpha", input, shown);
        }
        return;
    }
    if (!shown.starts_with(".") && !shown.starts_with("1.")) {
        violated("a p is neither a number nor below a bound", input, shown);
    }
    const std::string number = shown;
    const int decimals = static_cast<int>(number.size() - number.find('.') - 1);
    if (decimals < 3) {
        violated("a p with fewer than three decimals", input, shown);
    }
    checkNumber(number, judged.p, decimals, true, input);
    if (judged.p != judged.alpha && (readBack(number) < noteAlpha) != judged.significant) {
        violated("the p shown and the alpha of the note disagree with the verdict", input,
                 shown + " against " + std::to_string(noteAlpha));
    }
}

// A frequency or reliability without spread among people reads "no spread".
bool checkNoSpreadText(const std::string& shown, const std::optional<double>& figure,
                       const Case& input) {
    if (figure) {
        return false;
    }
    if (shown != pf::noSpread) {
        violated("a figure without spread among people is not said to have none", input, shown);
    }
    return true;
}

void checkPercentage(const std::string& shown, const std::optional<double>& figure,
                     const Case& input) {
    if (checkNoSpreadText(shown, figure, input)) {
        return;
    }
    const double share = *figure;
    if (shown == "< 0.1 %") {
        if (!(share < 0.0005 + 1e-15)) {
            violated("a share shows as < 0.1 % but is not", input, shown);
        }
        return;
    }
    if (!shown.ends_with(" %")) {
        violated("a frequency is no percentage", input, shown);
    }
    checkNumber(shown.substr(0, shown.size() - 2), 100 * share, 1, false, input);
}

// Each table's note says what its frequencies count, and what "no spread" means where a row of
// it has none.
void checkFrequencyNotes(const pf::DisplayTexts& texts, const pf::Results& results,
                         const Case& input) {
    const auto spreadless = [](const std::vector<pf::Judgement>& judged) {
        return std::any_of(judged.begin(), judged.end(),
                           [](const pf::Judgement& one) { return !one.frequency; });
    };
    const auto expected = [](std::string_view counted, std::string_view noSpread, bool any) {
        return std::string(counted) + (any ? ". " + std::string(noSpread) : "");
    };
    if (texts.deviationFrequencies != expected(pf::deviationFrequencyNote,
                                               pf::deviationNoSpreadNote,
                                               spreadless(results.deviations)) ||
        texts.pairFrequencies !=
            expected(pf::pairFrequencyNote, pf::pairNoSpreadNote, spreadless(results.pairs))) {
        violated("a note does not say what its frequencies count", input);
    }
}

void checkTexts(const pf::Results& results, const Reading& read) {
    const Case& input = read.input;
    const pf::DisplayTexts texts = pf::formatResults(results);
    const int decimals = results.decimals;
    const std::string deviationAlphaText =
        alphaOfNote(texts.deviationNote, results.deviations.front().alpha,
                    deviationComparisons(input.tests), input);
    const std::string noteStart = input.tests == 2
                                      ? "With two tests each deviation is half their difference, "
                                        "one comparison with the pair: a strength or weakness is "
                                      : "A strength or weakness is ";
    if (!texts.deviationNote.starts_with(noteStart)) {
        violated("the note of the deviations does not begin as documented", input,
                 texts.deviationNote);
    }
    const double deviationAlpha = readBack(deviationAlphaText);
    for (int test = 0; test < input.tests; ++test) {
        const auto& row = texts.deviations[test];
        const pf::Judgement& judged = results.deviations[test];
        using C = pf::DeviationColumn;
        if (row[C::Test] != read.test(test)) {
            violated("a row of the deviations names another test", input, row[C::Test]);
        }
        checkNumber(row[C::Deviation], judged.value, decimals, false, input);
        checkNumber(row[C::CriticalValue], judged.criticalValue, decimals, false, input);
        checkP(row[C::P], judged, deviationAlpha, input);
        checkPercentage(row[C::Frequency], judged.frequency, input);
        checkPercentage(row[C::InThisDirection], judged.frequencyInDirection, input);
        if (!checkNoSpreadText(row[C::Reliability], judged.reliability, input)) {
            checkNumber(row[C::Reliability], *judged.reliability, 4, true, input);
        }
    }
    const std::string pairAlphaText =
        alphaOfNote(texts.pairNote, results.pairs.front().alpha, pf::pairCount(input.tests), input);
    const double pairAlpha = readBack(pairAlphaText);
    for (std::size_t index = 0; index < texts.pairs.size(); ++index) {
        using C = pf::PairColumn;
        checkNumber(texts.pairs[index][C::Difference], results.pairs[index].value, decimals, false,
                    input);
        const std::string verdict =
            (results.pairs[index].significant ? "significant at the " : "not significant at the ") +
            pairAlphaText + " level";
        if (texts.pairs[index][C::Verdict] != verdict) {
            violated("a pair's verdict does not name the level of its table's note", input,
                     texts.pairs[index][C::Verdict]);
        }
        checkP(texts.pairs[index][C::P], results.pairs[index], pairAlpha, input);
        checkPercentage(texts.pairs[index][C::Frequency], results.pairs[index].frequency, input);
        checkPercentage(texts.pairs[index][C::InThisDirection],
                        results.pairs[index].frequencyInDirection, input);
    }
    checkFrequencyNotes(texts, results, input);
    checkWholeProfile(texts.wholeProfile, results, read);
    if (!texts.chartDescription.ends_with(texts.deviationNote + ".")) {
        violated("the chart's words do not name the level of its strengths and weaknesses", input,
                 texts.chartDescription);
    }
}

// ---- the refusals a computation may end in ------------------------------------------------------

bool anInfiniteScore(const Reading& read) {
    for (int test = 0; test < read.input.tests; ++test) {
        if (std::isinf(readBack(read.scoreText(test)))) {
            return true;
        }
    }
    return false;
}

// Step 4: how many of the scale's SDs a score lies from the scale's mean, worked out in long
// double; a score found beyond 6 must be refused, one within must not, and one at 6 to a hair
// either way may go either way.
enum class Slip { No, Yes, Borderline };

Slip slipOf(const Reading& read, int test) {
    const long double distance =
        std::fabs(static_cast<long double>(readBack(read.scoreText(test))) -
                  readBack(read.scaleText(0))) /
        readBack(read.scaleText(1));
    constexpr long double hair = 1e-9L;
    if (distance > 6 * (1 + hair)) {
        return Slip::Yes;
    }
    return distance < 6 * (1 - hair) ? Slip::No : Slip::Borderline;
}

// The refusal of a slip names the first score in the window's order found beyond 6 SDs, or one
// at 6 to a hair before it.
bool isExpectedSlip(const pf::Refusal& refusal, const Reading& read) {
    for (int test = 0; test < read.input.tests; ++test) {
        const Slip slip = slipOf(read, test);
        const EntryId entry = EntryId::score(test);
        if (slip == Slip::Yes || (slip == Slip::Borderline && refusal.entry == entry)) {
            return refusal.entry == entry &&
                   refusal.message == quorvel::slipMessage("score on " + read.test(test));
        }
    }
    return false;
}

void checkNoSlip(const Reading& read) {
    for (int test = 0; test < read.input.tests; ++test) {
        if (slipOf(read, test) == Slip::Yes) {
            violated("a score more than 6 SDs from the scale's mean is not refused as a slip",
                     read.input, "score of test " + std::to_string(test + 1));
        }
    }
}

bool extreme(const Reading& read) {
    const double mean = readBack(read.scaleText(0));
    const double sd = readBack(read.scaleText(1));
    double farthest = 0;
    for (int test = 0; test < read.input.tests; ++test) {
        farthest = std::max(farthest, std::abs(readBack(read.scoreText(test)) - mean));
    }
    return sd > 1e300 || !(farthest / sd < 1e150) || std::abs(mean) > 1e300;
}

// Whether some figure not 0 falls below the normal doubles. The spreads of the deviations and
// pairs are some 1e-9 of the SD at the least (reliabilities a hair below 1), so an SD above 1e-290
// keeps them; the half-width of a true score's interval, z·SD·√(r(1 − r)), is smaller still for a
// reliability near 0 (z is 1.645 at the least, whatever the level).
bool figuresFallBelowTheDoubles(const Reading& read) {
    const double sd = readBack(read.scaleText(1));
    if (sd < 1e-290) {
        return true;
    }
    for (int test = 0; test < read.input.tests; ++test) {
        const double r = readBack(read.reliabilityText(test));
        if (r > 0 && r < 1 &&
            1.6 * sd * std::sqrt(r * (1 - r)) < std::numeric_limits<double>::min()) {
            return true;
        }
    }
    return false;
}

void checkLateRefusal(const pf::Refusal& refusal, const Reading& read) {
    if (refusal.message == pf::messages::notPositiveDefinite) {
        const EntryId first =
            read.input.same ? EntryId::correlationForEveryPair() : EntryId::correlation({0, 1});
        if (!(refusal.entry == first)) {
            violated("correlations that cannot hold name another entry than the first", read.input);
        }
        checkHoldingTogether(read, true);
        return;
    }
    if (refusal.message == quorvel::tooSmallMessage("SD of the scale")) {
        if (!(refusal.entry == EntryId::scaleSd()) || !figuresFallBelowTheDoubles(read)) {
            violated("an SD of the scale that is not tiny was refused as too small", read.input);
        }
        return;
    }
    const bool tooLarge = refusal.message.ends_with(" is too large to compute with");
    const bool namesTheScale = refusal.entry == EntryId::scaleSd();
    if (!tooLarge || !(namesTheScale || refusal.entry.kind == pf::EntryKind::Score) ||
        !extreme(read)) {
        violated("a refusal none of the known ones, or for entries of moderate size", read.input,
                 refusal.message);
    }
}

} // namespace

void checkProfile(std::string_view whole) {
    const Case parts = split(whole);
    fuzzcheck::ExactTexts owned;
    Case input = parts;
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(parts.tests));
    for (std::size_t index = 0; index < parts.entries.size(); ++index) {
        std::string_view text = parts.entries[index];
        if (isName(index, parts.tests)) {
            names.push_back(asTyped(text));
            text = names.back();
        }
        input.entries[index] = owned.hold(text);
    }
    Reading read{input, {}};
    pf::Texts texts;
    texts.scaleMean = read.scaleText(0);
    texts.scaleSd = read.scaleText(1);
    for (int test = 0; test < input.tests; ++test) {
        texts.tests.push_back(
            {read.nameText(test), read.scoreText(test), read.reliabilityText(test)});
        read.names.push_back(trimmed(read.nameText(test)));
    }
    texts.sameCorrelation = input.same;
    texts.correlationForEveryPair = read.correlationText({0, 1});
    for (const TestPair pair : pf::pairsOf(input.tests)) {
        texts.correlations.push_back(
            input.entries[2 + 3 * input.tests +
                          (input.same ? 0 : pf::pairIndex(pair, input.tests))]);
    }
    const auto outcome = pf::computeProfile(texts, {input.level, input.adjusted});

    std::optional<pf::Refusal> expected = expectedUnreadable(read);
    if (!expected) {
        expected = expectedOutOfBounds(read);
    }
    const auto violatedBy = [&input](const char* what, const std::string& detail) {
        violated(what, input, detail);
    };
    if (fuzzcheck::settledByExpectedRefusal(outcome, expected, violatedBy)) {
        return;
    }
    if (const auto* refusal = std::get_if<pf::Refusal>(&outcome)) {
        // The battery's checks come before the slips, and a score beyond the double range too.
        if (refusal->message != pf::messages::notPositiveDefinite && !anInfiniteScore(read)) {
            if (isExpectedSlip(*refusal, read)) {
                return;
            }
            checkNoSlip(read);
        }
        checkLateRefusal(*refusal, read);
        return;
    }
    checkNoSlip(read);
    checkHoldingTogether(read, false);
    const auto& results = std::get<pf::Results>(outcome);
    checkFigures(results, read);
    checkTexts(results, read);
}
