#include "CoreTestSupport.h"
#include "formatting.h"
#include "reliability.h"
#include "scoredifference.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <string>

using quorvel::Level;
using quorvel::scoredifference::DisplayTexts;
using quorvel::scoredifference::Entry;
using quorvel::scoredifference::Interval;
using quorvel::scoredifference::Refusal;
using quorvel::scoredifference::Results;
using quorvel::scoredifference::Texts;
namespace sd = quorvel::scoredifference;
using Outcome = quorvel::Outcome<Results, Entry>;

// Which displayed result a row checks; Verdict is only the significant / not significant part.
enum class Shown {
    Reliability,
    SdOfDifference,
    StandardError,
    Critical,
    SecondOnFirstScale,
    Difference,
    Significance,
    Frequency,
    Interval,
    Verdict
};

// The displayed result of each Shown but the verdict.
constexpr sd::Result resultOf[] = {
    sd::Result::Reliability,        sd::Result::SdOfDifference,     sd::Result::StandardError,
    sd::Result::CriticalDifference, sd::Result::SecondOnFirstScale, sd::Result::Difference,
    sd::Result::Significance,       sd::Result::Frequency,          sd::Result::Interval};

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Level)
Q_DECLARE_METATYPE(Shown)

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

// The nine entries written in one text, separated by '|', in the order of the window:
// Rxx|Ryy|Rxy|mean 1|mean 2|SD 1|SD 2|score 1|score 2.
Outcome compute(const QByteArray& entries, Level level = Level::NinetyFive) {
    const QList<QByteArray> parts = entries.split('|');
    if (parts.size() != 9) {
        qFatal("a row needs nine entries: %s", entries.constData());
    }
    Texts texts;
    for (const Entry entry : quorvel::allOf<Entry>()) {
        texts[entry] = view(parts[qsizetype(quorvel::indexOf(entry))]);
    }
    return sd::computeScoreDifference(texts, level);
}

// The tests' figures of nine entries written as `compute` takes them.
quorvel::Outcome<sd::TestFigures, Entry> readTests(const QByteArray& entries) {
    const QList<QByteArray> parts = entries.split('|');
    if (parts.size() != 9) {
        qFatal("a row needs nine entries: %s", entries.constData());
    }
    Texts texts;
    for (const Entry entry : quorvel::allOf<Entry>()) {
        texts[entry] = view(parts[qsizetype(quorvel::indexOf(entry))]);
    }
    return sd::readTestFigures(texts, "VCI", "PSI");
}

QString describe(const Outcome& outcome) {
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
        return QStringLiteral("refused: ") + fromView(refusal->message);
    }
    return QStringLiteral("computed");
}

QString shownText(const Results& results, Shown shown) {
    if (shown == Shown::Verdict) {
        if (!results.scores) {
            return QStringLiteral("(absent)");
        }
        return results.scores->significant ? QStringLiteral("significant")
                                           : QStringLiteral("not significant");
    }
    const DisplayTexts texts = sd::formatResults(results);
    const std::optional<std::string>& text = texts[resultOf[static_cast<int>(shown)]];
    return text ? QString::fromStdString(*text) : QStringLiteral("(absent)");
}

QByteArray repeated(char c, int count) {
    return QByteArray(count, c);
}

// 1 followed by `zeros` zeros, as typed.
QByteArray powerOfTen(int zeros) {
    return "1" + repeated('0', zeros);
}

// A number written with exactly `decimals` decimals, no exponent and no negative zero, that is
// not 0 unless `value` rounds to it.
bool isWellFormed(const std::optional<std::string>& text, int decimals, double value) {
    if (!text) {
        return false;
    }
    const std::size_t point = text->find('.');
    const bool zero = text->find_first_not_of("-0.") == std::string::npos;
    return point != std::string::npos && text->size() - point == std::size_t(decimals) + 1 &&
           text->find_first_not_of("-.0123456789") == std::string::npos &&
           !(zero && text->starts_with('-')) && (!zero || std::abs(value) < 1e-2);
}

} // namespace

class TestScoreDifference : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void examples_data();
    void examples();
    void publishedTablesOfHowCommonDifferencesAre_data();
    void publishedTablesOfHowCommonDifferencesAre();
    void reliabilityIsTheCalculatorsWhateverTheSds_data();
    void reliabilityIsTheCalculatorsWhateverTheSds();
    void spreadsAreInTheFirstTestsPoints_data();
    void spreadsAreInTheFirstTestsPoints();
    void scalesFarApartConvertWithinTheDoubleRange_data();
    void scalesFarApartConvertWithinTheDoubleRange();
    void aHugeSecondScaleOverflowsNothing();
    void withoutScoresOnlyTheFirstFourResults();
    void scoresSixSdsFromTheirMeansAreTaken();
    void standardErrorOfZero_data();
    void standardErrorOfZero();
    void intervalNeedsAReliabilityAboveZero();
    void verdictAgreesWithPAndTheLevel();
    void everyAcceptedEntryGivesFiniteWellFormedResults();
    void refusalsComeOneAtATimeInOrder_data();
    void refusalsComeOneAtATimeInOrder();
    void figuresBeyondTheDoubleRangeAreRefused_data();
    void figuresBeyondTheDoubleRangeAreRefused();
    void formatSignificance_data();
    void formatSignificance();
    void formatInterval();
    void keyCodes_data();
    void keyCodes();
    void testFiguresLeaveThePersonOut();
    void testFiguresAreRefusedAsTheEntriesAre_data();
    void testFiguresAreRefusedAsTheEntriesAre();
};

// Worked examples, the published ones named by their source, each figure a row.
void TestScoreDifference::examples_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Level>("level");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const char* entries, Level level, Shown shown,
                        const char* expected) {
        QTest::newRow(name) << QByteArray(entries) << level << shown << QString::fromUtf8(expected);
    };
    constexpr Level l90 = Level::Ninety;
    constexpr Level l95 = Level::NinetyFive;
    constexpr Level l99 = Level::NinetyNine;

    const char* worked = ".88|.84|.55|100|100|15|15|112|97";
    row("worked example: reliability", worked, l95, Shown::Reliability, ".6889");
    row("worked example: SD of difference", worked, l95, Shown::SdOfDifference, "14.23");
    row("worked example: standard error", worked, l95, Shown::StandardError, "7.94");
    row("worked example: critical at 95 %", worked, l95, Shown::Critical, "15.56");
    row("worked example: critical at 90 %", worked, l90, Shown::Critical, "13.06");
    row("worked example: difference", worked, l95, Shown::Difference, "15.00");
    row("worked example: significance at 95 %", worked, l95, Shown::Significance,
        "p = .059, not significant at the .05 level");
    row("worked example: significance at 90 %", worked, l90, Shown::Significance,
        "p = .059, significant at the .10 level");
    row("worked example: frequency", worked, l95, Shown::Frequency,
        "29.2 % either way, 14.6 % in this direction");
    row("worked example: the same scale, so no converted score", worked, l95,
        Shown::SecondOnFirstScale, "(absent)");
    row("worked example: interval at 95 %", worked, l95, Shown::Interval, "-2.58 to 23.25");

    // wjschne.github.io/psycheval/reference/difference_score.html, the example of the
    // reference page: d 10, p 0.06445772, prevalence 0.4255561, sd_d 12.5499,
    // r_dd 0.8142857, interval -1.422461 to 17.70818.
    const char* schneider = ".95|.92|.65|100|100|15|15|120|110";
    row("Schneider, psycheval difference_score manual: reliability", schneider, l95,
        Shown::Reliability, ".8143");
    row("Schneider, psycheval difference_score manual: SD of difference", schneider, l95,
        Shown::SdOfDifference, "12.55");
    row("Schneider, psycheval difference_score manual: difference", schneider, l95,
        Shown::Difference, "10.00");
    row("Schneider, psycheval difference_score manual: p", schneider, l95, Shown::Significance,
        "p = .064, not significant at the .05 level");
    row("Schneider, psycheval difference_score manual: prevalence", schneider, l95,
        Shown::Frequency, "42.6 % either way, 21.3 % in this direction");
    row("Schneider, psycheval difference_score manual: interval", schneider, l95, Shown::Interval,
        "-1.42 to 17.71");

    // jazznbass.github.io/wmisc/reference/critical_difference.html: rtt .9, sd 15, ci .95
    // give a standard error of the difference of 6.708204 and a critical difference of
    // 13.14784 (the correlation plays no part).
    const char* wmisc = ".9|.9|0|100|100|15|15||";
    row("wmisc critical_difference manual: standard error", wmisc, l95, Shown::StandardError,
        "6.71");
    row("wmisc critical_difference manual: critical difference", wmisc, l95, Shown::Critical,
        "13.15");

    // Wodrich, open textbook (opentextbooks.library.arizona.edu/wodrichseas), Appendix E:
    // a standard error of measurement of 3.07 gives 4.34 for the difference and 8.51 for a
    // reliable change, which a change from 24 to 35 exceeds. Here the 3.07 is a T-score SD
    // of 10 with a reliability of .905751.
    const char* wodrich = ".905751|.905751|.5|50|50|10|10|35|24";
    row("Wodrich, Appendix E: standard error of the difference", wodrich, l95, Shown::StandardError,
        "4.34");
    row("Wodrich, Appendix E: reliable change", wodrich, l95, Shown::Critical, "8.51");
    row("Wodrich, Appendix E: change", wodrich, l95, Shown::Difference, "11.00");
    row("Wodrich, Appendix E: reliable", wodrich, l95, Shown::Verdict, "significant");

    // Worked out by hand from the formulas.
    const char* negative = ".9|.8|.5|0|0|1|1|-1.5|.5";
    row("z-scores: difference", negative, l95, Shown::Difference, "-2.00");
    row("z-scores: critical", negative, l95, Shown::Critical, "1.07");
    row("z-scores: significance", negative, l95, Shown::Significance,
        "p < .001, significant at the .05 level");
    row("z-scores: frequency", negative, l95, Shown::Frequency,
        "4.6 % either way, 2.3 % in this direction");
    row("z-scores: interval", negative, l95, Shown::Interval, "-2.30 to -0.50");
    // Means apart: the second score on the first test's scale is 100 + (97 - 90) = 107, and the
    // difference 112 - 107 = 5, judged against 0 as the interval is: 5 / 7.94 and / 14.23 give
    // p .529 and 72.5 %, half of it in this direction.
    const char* meansApart = ".88|.84|.55|100|90|15|15|112|97";
    row("means apart: second score on the first test's scale", meansApart, l95,
        Shown::SecondOnFirstScale, "107.00");
    row("means apart: difference on the first test's scale", meansApart, l95, Shown::Difference,
        "5.00");
    row("means apart: significance", meansApart, l95, Shown::Significance,
        "p = .529, not significant at the .05 level");
    row("means apart: frequency", meansApart, l95, Shown::Frequency,
        "72.5 % either way, 36.3 % in this direction");
    row("means apart: interval drawn towards 0", meansApart, l95, Shown::Interval,
        "-9.47 to 16.36");
    row("means apart: the spreads unchanged", meansApart, l95, Shown::Critical, "15.56");
    // A person exactly at both means is the most ordinary of all.
    const char* atTheMeans = ".88|.84|.55|100|50|15|15|100|50";
    row("at both means: difference", atTheMeans, l95, Shown::Difference, "0.00");
    row("at both means: significance", atTheMeans, l95, Shown::Significance,
        "p = 1.000, not significant at the .05 level");
    row("at both means: frequency", atTheMeans, l95, Shown::Frequency,
        "100.0 % either way, 50.0 % in this direction");
    row("at both means: interval", atTheMeans, l95, Shown::Interval, "-12.91 to 12.91");

    // Tests on different scales: the second score is put on the first test's scale, and every
    // figure is in the first test's points, its spreads from the first SD.
    // Both scores 2 SDs above their means: no difference at all.
    const char* twoSdsAboveOnBoth = ".95|.95|.6|100|100|15|10|130|120";
    row("2 SDs above on both: second score on the first scale", twoSdsAboveOnBoth, l95,
        Shown::SecondOnFirstScale, "130.00");
    row("2 SDs above on both: difference", twoSdsAboveOnBoth, l95, Shown::Difference, "0.00");
    row("2 SDs above on both: significance", twoSdsAboveOnBoth, l95, Shown::Significance,
        "p = 1.000, not significant at the .05 level");
    row("2 SDs above on both: frequency", twoSdsAboveOnBoth, l95, Shown::Frequency,
        "100.0 % either way, 50.0 % in this direction");
    // An IQ of 115 against a T score of 60: 1 SD above on both.
    const char* iqAgainstT = ".95|.95|.6|100|50|15|10|115|60";
    row("IQ 115 against T 60: on the IQ scale", iqAgainstT, l95, Shown::SecondOnFirstScale,
        "115.00");
    row("IQ 115 against T 60: difference", iqAgainstT, l95, Shown::Difference, "0.00");
    row("IQ 115 against T 60: significance", iqAgainstT, l95, Shown::Significance,
        "p = 1.000, not significant at the .05 level");
    // 130 against 110 on SDs of 15 and 10: 110 is 115 on the first scale. By hand: SE
    // 15·√.1 = 4.743, SDd 15·√.8 = 13.416, Rdd .7 / .8 = .875, the interval .875·15 ± 1.96 ·
    // 13.416 · √(.875·.125).
    const char* apartOnDifferentScales = ".95|.95|.6|100|100|15|10|130|110";
    row("130 against 110, SDs 15 and 10: on the first scale", apartOnDifferentScales, l95,
        Shown::SecondOnFirstScale, "115.00");
    row("130 against 110, SDs 15 and 10: difference", apartOnDifferentScales, l95,
        Shown::Difference, "15.00");
    row("130 against 110, SDs 15 and 10: significance", apartOnDifferentScales, l95,
        Shown::Significance, "p = .002, significant at the .05 level");
    row("130 against 110, SDs 15 and 10: interval", apartOnDifferentScales, l95, Shown::Interval,
        "4.43 to 21.82");
    row("130 against 110, SDs 15 and 10: reliability, the calculator's", apartOnDifferentScales,
        l95, Shown::Reliability, ".8750");
    row("130 against 110, SDs 15 and 10: SD of the difference", apartOnDifferentScales, l95,
        Shown::SdOfDifference, "13.42");
    row("130 against 110, SDs 15 and 10: standard error", apartOnDifferentScales, l95,
        Shown::StandardError, "4.74");
    row("130 against 110, SDs 15 and 10: frequency", apartOnDifferentScales, l95, Shown::Frequency,
        "26.4 % either way, 13.2 % in this direction");
    // A T score of 58 against an IQ of 131: 131 is T 70.67, and 58 lies 12.67 T points below it,
    // 4 standard errors of 3.16.
    row("T 58 against IQ 131: on the T scale", ".95|.95|.6|50|100|10|15|58|131", l95,
        Shown::SecondOnFirstScale, "70.67");
    row("T 58 against IQ 131: difference", ".95|.95|.6|50|100|10|15|58|131", l95, Shown::Difference,
        "-12.67");
    row("T 58 against IQ 131: significance", ".95|.95|.6|50|100|10|15|58|131", l95,
        Shown::Significance, "p < .001, significant at the .05 level");
    // wjschne.github.io/psycheval (the package's front page), x2standard: a scaled score of 12
    // (10, 3) is the standard score 110 (100, 15) and the T score 57 (50, 10), to whole points.
    row("psycheval x2standard manual: scaled 12 as a standard score",
        ".88|.84|.55|100|10|15|3|110|12", l95, Shown::SecondOnFirstScale, "110.00");
    row("psycheval x2standard manual: scaled 12 as a T score", ".88|.84|.55|50|10|10|3|60|12", l95,
        Shown::SecondOnFirstScale, "56.67");
    row("psycheval x2standard manual: scaled 12 against T 60, in T points",
        ".88|.84|.55|50|10|10|3|60|12", l95, Shown::Difference, "3.33");
    // Either side of the critical difference of 15.56 (z 1.959964 times 7.937254): p is shown
    // with the decimals that tell it from .05, and agrees with the verdict.
    row("just inside the critical difference", ".88|.84|.55|100|100|15|15|115.53|100", l95,
        Shown::Significance, "p = .0504, not significant at the .05 level");
    row("just past the critical difference", ".88|.84|.55|100|100|15|15|115.56|100", l95,
        Shown::Significance, "p = .04995, significant at the .05 level");
    // SDs of .001 and .5: five and three decimals, so that no figure shows as 0.00. By hand:
    // SDd .001·√.9, SE .001·√.28, critical 1.959964 times that.
    const char* tinySds = ".88|.84|.55|0|0|.001|.001|.002|.001";
    row("SDs of .001: SD of the difference", tinySds, l95, Shown::SdOfDifference, "0.00095");
    row("SDs of .001: standard error", tinySds, l95, Shown::StandardError, "0.00053");
    row("SDs of .001: critical difference", tinySds, l95, Shown::Critical, "0.00104");
    row("SDs of .001: difference", tinySds, l95, Shown::Difference, "0.00100");
    // The figures are in the first test's points, so their decimals follow its SD alone.
    row("SDs of .5 and 2: three decimals, from the first", ".88|.84|.55|0|0|.5|2|1|0", l95,
        Shown::StandardError, "0.265");
    row("SDs of 2 and .5: two decimals, from the first", ".88|.84|.55|0|0|2|.5|1|0", l95,
        Shown::StandardError, "1.06");
    row("SDs of 2 and .5: the converted score too", ".88|.84|.55|0|0|2|.5|1|.125", l95,
        Shown::SecondOnFirstScale, "0.50");
    row("99 %: critical", worked, l99, Shown::Critical, "20.45");
    row("99 %: significance", worked, l99, Shown::Significance,
        "p = .059, not significant at the .01 level");
    row("negative zero difference", ".9|.8|.5|0|0|1|1|-0|0", l95, Shown::Difference, "0.00");
}

void TestScoreDifference::examples() {
    QFETCH(QByteArray, entries);
    QFETCH(Level, level);
    QFETCH(Shown, shown);
    QFETCH(QString, expected);
    const Outcome outcome = compute(entries, level);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(shownText(*results, shown), expected);
}

// Published tables of the discrepancy that a given percentage of people reach or exceed, with
// SDs of 15. The tables round the discrepancy (and the correlation), so the share at the
// discrepancy less half a unit must be at least the percentage, and at the discrepancy plus
// half a unit at most.
void TestScoreDifference::publishedTablesOfHowCommonDifferencesAre_data() {
    QTest::addColumn<double>("correlation");
    QTest::addColumn<double>("correlationRounding");
    QTest::addColumn<double>("discrepancy");
    QTest::addColumn<double>("discrepancyRounding");
    QTest::addColumn<double>("percent");
    // alpha.fdu.edu/psychology/WISCIV_hypothetical_percent.htm, the worked example:
    // 15 * 1.96 * square root (2 - 2*0.85) = 16.1 for 5 % of the population.
    QTest::newRow("Willis & Dumont, WISC-IV VCI vs FSIQ, worked example, 5 %")
        << 0.85 << 0.0 << 16.1 << 0.05 << 5.0;
    // Dumont & Willis (2015), WISC-V Verbal Comprehension vs Nonverbal Indexes, percentage of
    // the population expected to obtain a discrepancy in either direction.
    const auto dumontWillis = [](const char* age, double correlation, double percent,
                                 double discrepancy) {
        QTest::addRow("Dumont & Willis (2015), WISC-V VCI vs NVI, age %s, %g %%", age, percent)
            << correlation << 0.005 << discrepancy << 0.5 << percent;
    };
    const double percents[] = {50, 25, 20, 10, 5, 2, 1, 0.1};
    const double age7[] = {10, 16, 18, 23, 28, 33, 37, 47};
    const double age12[] = {7, 12, 14, 18, 21, 25, 27, 35};
    for (int i = 0; i < 8; ++i) {
        dumontWillis("7", 0.55, percents[i], age7[i]);
        dumontWillis("12", 0.75, percents[i], age12[i]);
    }
}

void TestScoreDifference::publishedTablesOfHowCommonDifferencesAre() {
    QFETCH(double, correlation);
    QFETCH(double, correlationRounding);
    QFETCH(double, discrepancy);
    QFETCH(double, discrepancyRounding);
    QFETCH(double, percent);
    const double widest = sd::sdOfDifference(correlation - correlationRounding, 15);
    const double narrowest = sd::sdOfDifference(correlation + correlationRounding, 15);
    const double atLeast =
        100 * quorvel::twoSidedNormalTail(discrepancy - discrepancyRounding, widest);
    const double atMost =
        100 * quorvel::twoSidedNormalTail(discrepancy + discrepancyRounding, narrowest);
    QVERIFY2(atLeast >= percent, qPrintable(QString::number(atLeast)));
    QVERIFY2(atMost <= percent, qPrintable(QString::number(atMost)));
}

void TestScoreDifference::reliabilityIsTheCalculatorsWhateverTheSds_data() {
    QTest::addColumn<QByteArray>("rxx");
    QTest::addColumn<QByteArray>("ryy");
    QTest::addColumn<QByteArray>("rxy");
    QTest::addColumn<QByteArray>("sds");
    const auto row = [](const char* rxx, const char* ryy, const char* rxy, const char* sdX,
                        const char* sdY) {
        QTest::addRow("%s, %s, %s, SDs %s and %s", rxx, ryy, rxy, sdX, sdY)
            << QByteArray(rxx) << QByteArray(ryy) << QByteArray(rxy)
            << QByteArray(sdX) + '|' + QByteArray(sdY);
    };
    row(".88", ".84", ".55", "15", "15");
    row(".88", ".84", ".55", "15", "10");
    row(".9", ".8", ".6", "15", "15");
    row(".9", ".8", "-.6", "1", "1");
    row(".9", ".8", "-.6", "1", "3");
    row(".8", ".8", ".8", "10", "10");
    row(".5", ".5", ".8", "3", "15");
    row("1", "1", "-1", "15", "15");
    row("0", "0", ".999999", "15", "0.001");
    // Entries whose reliability rounds differently in the last bit when the formula is
    // arranged otherwise than the calculator's.
    row(".255", ".495", "-.101", "15", "15");
    row(".652", ".789", "-.812", "0.001", "0.001");
    row(".233", ".231", "-.563", "100000", "2");
    row(".711", ".936", "-.156", "7.5", "7.5");
    row(".75", ".85", "0", "0.0000000000000000000000000000001", "1");
    row(".75", ".85", ".3", "100000000000000000000000000000000000000000",
        "100000000000000000000000000000000000000000");
}

void TestScoreDifference::reliabilityIsTheCalculatorsWhateverTheSds() {
    QFETCH(QByteArray, rxx);
    QFETCH(QByteArray, ryy);
    QFETCH(QByteArray, rxy);
    QFETCH(QByteArray, sds);
    const auto calculator =
        quorvel::computeDifferenceReliability({view(rxx), view(ryy), view(rxy)});
    const double* calculated = std::get_if<double>(&calculator);
    QVERIFY(calculated);
    const Outcome outcome = compute(rxx + '|' + ryy + '|' + rxy + "|0|0|" + sds + "||");
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(*sd::formatResults(*results)[sd::Result::Reliability],
             quorvel::formatCoefficient(*calculated));
    QVERIFY(results->reliability == *calculated);
}

// Expected values worked out by hand: SDx·√(2 − 2·Rxy) and SDx·√(2 − Rxx − Ryy), whatever the
// second test's SD.
void TestScoreDifference::spreadsAreInTheFirstTestsPoints_data() {
    QTest::addColumn<double>("rxx");
    QTest::addColumn<double>("ryy");
    QTest::addColumn<double>("rxy");
    QTest::addColumn<double>("sdX");
    QTest::addColumn<double>("sdOfDifference");
    QTest::addColumn<double>("standardError");
    QTest::newRow("worked example")
        << .88 << .84 << .55 << 15.0 << 14.230249470758 << 7.937253933194;
    QTest::newRow("reliability below 0") << .3 << .4 << .5 << 2.0 << 2.0 << 2.280350850198;
    QTest::newRow("SD of 10") << .9 << .8 << .6 << 10.0 << 8.944271909999 << 5.477225575052;
    QTest::newRow("negative correlation")
        << .7 << .95 << -.3 << 3.0 << 4.837354648979 << 1.774823934929;
    QTest::newRow("SD of 5") << .6 << .6 << .7 << 5.0 << 3.872983346207 << 4.472135955;
}

void TestScoreDifference::spreadsAreInTheFirstTestsPoints() {
    QFETCH(double, rxx);
    QFETCH(double, ryy);
    QFETCH(double, rxy);
    QFETCH(double, sdX);
    QFETCH(double, sdOfDifference);
    QFETCH(double, standardError);
    const auto near = [](double value, double expected) {
        return std::abs(value - expected) <= 1e-11 * std::max(1.0, std::abs(expected));
    };
    QVERIFY(near(sd::sdOfDifference(rxy, sdX), sdOfDifference));
    QVERIFY(near(sd::standardErrorOfDifference(rxx, ryy, sdX), standardError));
    // Through the entries, with second SDs far from the first: the same figures.
    for (const double sdY : {sdX, sdX / 7, sdX * 40}) {
        const QByteArray entries = QByteArray::number(rxx) + '|' + QByteArray::number(ryy) + '|' +
                                   QByteArray::number(rxy) + "|0|3|" + QByteArray::number(sdX) +
                                   '|' + QByteArray::number(sdY, 'f', 6) + "||";
        const Outcome outcome = compute(entries);
        const auto* results = std::get_if<Results>(&outcome);
        QVERIFY2(results, qPrintable(describe(outcome)));
        QVERIFY2(near(results->sdOfDifference, sdOfDifference), entries.constData());
        QVERIFY2(near(results->standardError, standardError), entries.constData());
    }
}

// Scales whose SDs stand up to 2^2000 apart: a score k SDs from its mean becomes the score k
// SDs from the first test's mean, though the ratio of the SDs, or the score's distance from its
// mean, lies beyond the double range.
void TestScoreDifference::scalesFarApartConvertWithinTheDoubleRange_data() {
    QTest::addColumn<double>("meanX");
    QTest::addColumn<double>("sdX");
    QTest::addColumn<double>("meanY");
    QTest::addColumn<double>("sdY");
    const double large = std::ldexp(1.0, 1000);
    const double small = std::ldexp(1.0, -1000);
    QTest::newRow("2^1000 against 2^-1000, their ratio beyond the range")
        << 100.0 << large << 0.0 << small;
    QTest::newRow("2^-1000 against 2^1000, their ratio below the smallest double")
        << 0.0 << small << 100.0 << large;
    QTest::newRow("1e300 against 1e-300") << -5.0 << 1e300 << 3e-300 << 1e-300;
    QTest::newRow("a mean near the end of the range, the distance beyond it")
        << 1.0 << 2.0 << -1e308 << 3.1e307;
    QTest::newRow("an IQ against a T score") << 100.0 << 15.0 << 50.0 << 10.0;
}

void TestScoreDifference::scalesFarApartConvertWithinTheDoubleRange() {
    QFETCH(double, meanX);
    QFETCH(double, sdX);
    QFETCH(double, meanY);
    QFETCH(double, sdY);
    for (const double k : {-6.0, -2.5, 0.0, 1.0, 6.0}) {
        // Halved where k SDs are beyond the double range, though the score is not.
        const double score =
            std::isfinite(k * sdY) ? meanY + k * sdY : 2 * (meanY / 2 + k * (sdY / 2));
        if (!std::isfinite(score)) {
            continue;
        }
        const double converted = sd::secondOnFirstScale(score, meanY, sdY, meanX, sdX);
        const double expected = meanX + k * sdX;
        const double tolerance =
            1e-15 * (std::abs(meanX) + std::abs(k * sdX)) + 1e-12 * (std::abs(meanY) / sdY) * sdX;
        QVERIFY2(std::abs(converted - expected) <= tolerance,
                 qPrintable(QStringLiteral("%1 SDs: %2 against %3")
                                .arg(k)
                                .arg(converted, 0, 'g', 17)
                                .arg(expected, 0, 'g', 17)));
    }
    // The same scale leaves the score exactly as it is, where meanX + (y − meanY) would not.
    QCOMPARE(sd::secondOnFirstScale(0.1, 100, 15, 100, 15), 0.1);
}

// A second test with an SD near the end of the double range makes no figure large: every one is
// in the first test's points.
void TestScoreDifference::aHugeSecondScaleOverflowsNothing() {
    const QByteArray e308 = powerOfTen(308);
    const Outcome outcome = compute(".95|.95|.6|100|0|15|" + e308 + "|130|-" + e308);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(shownText(*results, Shown::SecondOnFirstScale), QStringLiteral("85.00"));
    QCOMPARE(shownText(*results, Shown::Difference), QStringLiteral("45.00"));
    QCOMPARE(shownText(*results, Shown::Critical), QStringLiteral("9.30"));
}

void TestScoreDifference::withoutScoresOnlyTheFirstFourResults() {
    const Outcome outcome = compute(".88|.84|.55|100|100|15|15||");
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QVERIFY(!results->scores);
    const DisplayTexts texts = sd::formatResults(*results);
    QCOMPARE(texts[sd::Result::Reliability], std::string(".6889"));
    QCOMPARE(texts[sd::Result::CriticalDifference], std::string("15.56"));
    for (const sd::Result needsScores :
         {sd::Result::SecondOnFirstScale, sd::Result::Difference, sd::Result::Significance,
          sd::Result::Frequency, sd::Result::Interval}) {
        QVERIFY(!texts[needsScores]);
    }
    // Different scales, and still no scores to convert.
    const Outcome apart = compute(".88|.84|.55|100|50|15|10||");
    const auto* scalesApart = std::get_if<Results>(&apart);
    QVERIFY2(scalesApart, qPrintable(describe(apart)));
    QVERIFY(scalesApart->scalesDiffer);
    QVERIFY(!sd::formatResults(*scalesApart)[sd::Result::SecondOnFirstScale]);
}

// Perfectly reliable tests: the standard error is 0, and any difference at all is real.
void TestScoreDifference::standardErrorOfZero_data() {
    QTest::addColumn<QByteArray>("scores");
    QTest::addColumn<QString>("significance");
    QTest::newRow("no difference")
        << QByteArray("100|100") << "p = 1.000, not significant at the .05 level";
    QTest::newRow("a point") << QByteArray("101|100") << "p < .001, significant at the .05 level";
    QTest::newRow("a thousandth, downwards")
        << QByteArray("99.999|100") << "p < .001, significant at the .05 level";
}

void TestScoreDifference::standardErrorOfZero() {
    QFETCH(QByteArray, scores);
    QFETCH(QString, significance);
    const Outcome outcome = compute("1|1|.5|100|100|15|15|" + scores);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(results->standardError, 0.0);
    QCOMPARE(shownText(*results, Shown::StandardError), QStringLiteral("0.00"));
    QCOMPARE(shownText(*results, Shown::Critical), QStringLiteral("0.00"));
    QCOMPARE(shownText(*results, Shown::Significance), significance);
    QCOMPARE(shownText(*results, Shown::Reliability), QStringLiteral("1.0000"));
}

void TestScoreDifference::intervalNeedsAReliabilityAboveZero() {
    QVERIFY(!sd::trueDifferenceInterval(0.0, 10, 5, Level::NinetyFive));
    QVERIFY(!sd::trueDifferenceInterval(-0.5, 10, 5, Level::NinetyFive));
    QVERIFY(!sd::trueDifferenceInterval(-0.0, 10, 5, Level::NinetyFive));
    const auto perfect = sd::trueDifferenceInterval(1.0, 10, 5, Level::NinetyNine);
    QVERIFY(perfect);
    QCOMPARE(perfect->low, 5.0);
    QCOMPARE(perfect->high, 5.0);
    // Through the window's entries: a reliability of exactly 0, and one below 0.
    for (const QByteArray& entries :
         {QByteArray(".8|.8|.8|100|100|15|15|112|97"), QByteArray(".3|.4|.5|0|0|2|1|3|1")}) {
        const Outcome outcome = compute(entries);
        const auto* results = std::get_if<Results>(&outcome);
        QVERIFY2(results, qPrintable(describe(outcome)));
        QCOMPARE(shownText(*results, Shown::Interval),
                 QStringLiteral("none: the difference is not reliable"));
    }
}

// The verdict is p < alpha, and the p shown says the same: significant only with a p shown below
// alpha, not significant only with one shown at or above it. Scores in hundredths across the
// critical difference, on equal and on unequal means.
void TestScoreDifference::verdictAgreesWithPAndTheLevel() {
    const struct {
        Level level;
        double alpha;
    } levels[] = {{Level::Ninety, 0.10}, {Level::NinetyFive, 0.05}, {Level::NinetyNine, 0.01}};
    for (const auto& [level, alpha] : levels) {
        for (const QByteArray& means : {QByteArray("0|0"), QByteArray("10|0")}) {
            for (int hundredths = -3000; hundredths <= 3000; ++hundredths) {
                const QByteArray score = QByteArray::number(hundredths / 100.0, 'f', 2);
                const Outcome outcome =
                    compute(".88|.84|.55|" + means + "|15|15|" + score + "|0", level);
                const auto* results = std::get_if<Results>(&outcome);
                QVERIFY2(results, qPrintable(describe(outcome)));
                const sd::ScoreResults& scores = *results->scores;
                const QString text = shownText(*results, Shown::Significance);
                QVERIFY2(scores.significant == (scores.p < alpha), qPrintable(text));
                QVERIFY2(text.contains(QStringLiteral(", not significant")) != scores.significant,
                         qPrintable(text));
                // "p = .0499, ..." or "p < .001, ...": the number shown, and how it is bounded.
                const QString shownP = text.section(QLatin1Char(','), 0, 0);
                const double value = shownP.mid(4).toDouble();
                const bool below = shownP.startsWith(QStringLiteral("p < ")) || value < alpha;
                QVERIFY2(below == scores.significant, qPrintable(text));
            }
        }
    }
}

// Every reliability in tenths, every correlation in hundredths below 1, and SDs from tiny to
// huge: finite figures, a reliability of at most 1, and well-formed texts.
void TestScoreDifference::everyAcceptedEntryGivesFiniteWellFormedResults() {
    // Scores within a few SDs of the means 100 and 90.
    const struct {
        QByteArray sds;
        QByteArray scores;
    } scales[] = {{"15|15", "112|97"},
                  {"1|1000", "103|-1910"},
                  {"0.000000000000000000001|1", "100|93"},
                  {powerOfTen(300) + "|" + powerOfTen(299), "112|97"}};
    for (const auto& [sds, scores] : scales) {
        for (int x = 0; x <= 10; x += 2) {
            for (int y = 0; y <= 10; y += 3) {
                for (int r = -100; r < 100; ++r) {
                    const QByteArray entries =
                        QByteArray::number(x / 10.0) + '|' + QByteArray::number(y / 10.0) + '|' +
                        QByteArray::number(r / 100.0) + "|100|90|" + sds + "|" + scores;
                    const Outcome outcome = compute(entries);
                    const auto* results = std::get_if<Results>(&outcome);
                    if (!results) {
                        QFAIL(qPrintable(QString::fromUtf8(entries + ": ") + describe(outcome)));
                    }
                    const DisplayTexts texts = sd::formatResults(*results);
                    const int decimals = results->decimals;
                    const bool wellFormed =
                        std::isfinite(results->reliability) && results->reliability <= 1.0 &&
                        isWellFormed(texts[sd::Result::SdOfDifference], decimals,
                                     results->sdOfDifference) &&
                        isWellFormed(texts[sd::Result::StandardError], decimals,
                                     results->standardError) &&
                        isWellFormed(texts[sd::Result::CriticalDifference], decimals,
                                     results->criticalDifference) &&
                        results->scores->p >= 0 && results->scores->p <= 1 &&
                        results->scores->frequency >= 0 && results->scores->frequency <= 1 &&
                        results->scores->frequencyInDirection == results->scores->frequency / 2 &&
                        isWellFormed(texts[sd::Result::SecondOnFirstScale], decimals,
                                     results->scores->secondOnFirstScale) &&
                        (!results->scores->interval ||
                         results->scores->interval->low <= results->scores->interval->high);
                    if (!wellFormed) {
                        QFAIL(entries.constData());
                    }
                }
            }
        }
    }
}

void TestScoreDifference::refusalsComeOneAtATimeInOrder_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const char* entries, Entry entry, const char* message) {
        QTest::newRow(name) << QByteArray(entries) << entry << QString::fromUtf8(message);
    };
    // 1. The coefficients, entry by entry: empty, or no number.
    row("all empty", "||||||||", Entry::Rxx, "Please enter the reliability of the first test");
    row("second reliability empty", ".9||||||||", Entry::Ryy,
        "Please enter the reliability of the second test");
    row("correlation empty", ".9|.8||100|100|15|15|1|2", Entry::Rxy,
        "Please enter the correlation between the tests");
    row("first reliability no number, before the second is empty", "0,9||||||||", Entry::Rxx,
        "The reliability of the first test must be a number: type it with a point, as 0.9");
    row("second reliability no number", ".9|abc|.5|100|100|15|15||", Entry::Ryy,
        "The reliability of the second test must be a number");
    row("correlation no number, before the means are empty", ".9|.8|--.5||||||", Entry::Rxy,
        "The correlation between the tests must be a number");
    row("a later coefficient empty before an earlier one out of range", "5||.5|100|100|15|15||",
        Entry::Ryy, "Please enter the reliability of the second test");
    // 2. The means and SDs.
    row("first mean empty", ".9|.8|.5||100|15|15|1|2", Entry::MeanX,
        "Please enter the mean of the first test");
    row("second mean empty, before an SD with no number", ".9|.8|.5|100||x|15||", Entry::MeanY,
        "Please enter the mean of the second test");
    row("first SD empty", ".9|.8|.5|100|100||15||", Entry::SdX,
        "Please enter the SD of the first test");
    row("second SD empty", ".9|.8|.5|100|100|15|||", Entry::SdY,
        "Please enter the SD of the second test");
    row("first mean no number", ".9|.8|.5|1e2|100|15|15||", Entry::MeanX,
        "The mean of the first test must be a number");
    row("second mean is a blank, which is not empty", ".9|.8|.5|100| |15|15||", Entry::MeanY,
        "The mean of the second test must be a number");
    row("first SD no number", ".9|.8|.5|100|100|1.5.|15||", Entry::SdX,
        "The SD of the first test must be a number");
    row("second SD no number", ".9|.8|.5|100|100|15|+15||", Entry::SdY,
        "The SD of the second test must be a number");
    row("means and SDs before a correlation out of range", ".9|.8|7|100||15|15||", Entry::MeanY,
        "Please enter the mean of the second test");
    // 3. The scores: both, or neither.
    row("first score empty", ".9|.8|.5|100|100|15|15||97", Entry::ScoreX,
        "Please enter both scores, or neither");
    row("second score empty", ".9|.8|.5|100|100|15|15|112|", Entry::ScoreY,
        "Please enter both scores, or neither");
    row("first score no number, second empty", ".9|.8|.5|100|100|15|15|-|", Entry::ScoreX,
        "The score on the first test must be a number");
    row("first score empty, second no number", ".9|.8|.5|100|100|15|15||.", Entry::ScoreX,
        "Please enter both scores, or neither");
    row("second score no number", ".9|.8|.5|100|100|15|15|112|97-", Entry::ScoreY,
        "The score on the second test must be a number");
    row("scores before a reliability out of range", "2|.8|.5|100|100|15|15|112|", Entry::ScoreY,
        "Please enter both scores, or neither");
    // 4. The ranges.
    row("first reliability above 1", "1.01|-.2|1|100|100|0|0||", Entry::Rxx,
        "Reliability of the first test must range from 0.00 to 1.00");
    row("first reliability below 0, pasted", "-.1|.8|.5|100|100|15|15||", Entry::Rxx,
        "Reliability of the first test must range from 0.00 to 1.00");
    row("second reliability above 1", ".9|1.5|1|100|100|15|15||", Entry::Ryy,
        "Reliability of the second test must range from 0.00 to 1.00");
    row("correlation below -1", ".9|.8|-1.001|100|100|15|15||", Entry::Rxy,
        "Correlation between the tests must range from -1.00 to 1.00");
    row("correlation above 1", ".9|.8|1.5|100|100|0|15||", Entry::Rxy,
        "Correlation between the tests must range from -1.00 to 1.00");
    // 5. A correlation of 1, before the SDs.
    row("correlation of 1", ".9|.8|1|100|100|0|15||", Entry::Rxy,
        "The reliability of the difference score is undefined when the correlation between "
        "tests is 1.00");
    row("correlation of 1.000", ".9|.8|1.000|100|100|15|15|1|2", Entry::Rxy,
        "The reliability of the difference score is undefined when the correlation between "
        "tests is 1.00");
    // 6. The SDs.
    row("first SD of 0", ".9|.8|.5|100|100|0|0||", Entry::SdX,
        "The SD of the first test must be greater than 0");
    row("first SD negative, pasted", ".9|.8|.5|100|100|-15|15||", Entry::SdX,
        "The SD of the first test must be greater than 0");
    row("second SD of 0.000", ".9|.8|.5|100|100|15|0.000||", Entry::SdY,
        "The SD of the second test must be greater than 0");
    row("second SD of -0", ".9|.8|.5|100|100|15|-0||", Entry::SdY,
        "The SD of the second test must be greater than 0");
    // 8. A score so far from its mean that it was most likely mistyped.
    row("1120 typed for 112", ".88|.84|.55|100|100|15|15|1120|97", Entry::ScoreX,
        "The score on the first test lies more than 6 SDs from its mean: please check it");
    row("second score a hair beyond 6 SDs below", ".88|.84|.55|100|100|15|15|112|9.99",
        Entry::ScoreY,
        "The score on the second test lies more than 6 SDs from its mean: please check it");
    row("judged against its own test's mean and SD", ".88|.84|.55|100|50|15|5|112|81",
        Entry::ScoreY,
        "The score on the second test lies more than 6 SDs from its mean: please check it");
    row("a range refused before a slip", "1.5|.84|.55|100|100|15|15|1120|97", Entry::Rxx,
        "Reliability of the first test must range from 0.00 to 1.00");
}

// Exactly 6 SDs from the mean, either way, is a rare score but no slip; each score is judged on
// its own test's scale, before it is converted.
void TestScoreDifference::scoresSixSdsFromTheirMeansAreTaken() {
    const Outcome outcome = compute(".88|.84|.55|100|100|15|15|190|10");
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(shownText(*results, Shown::Difference), QStringLiteral("180.00"));
    // A T score of 110 is 6 SDs above its mean of 50, though 60 points from the IQ mean.
    const Outcome tScore = compute(".88|.84|.55|100|50|15|10|100|110");
    const auto* converted = std::get_if<Results>(&tScore);
    QVERIFY2(converted, qPrintable(describe(tScore)));
    QCOMPARE(shownText(*converted, Shown::SecondOnFirstScale), QStringLiteral("190.00"));
    QCOMPARE(shownText(*converted, Shown::Difference), QStringLiteral("-90.00"));
}

void TestScoreDifference::refusalsComeOneAtATimeInOrder() {
    QFETCH(QByteArray, entries);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    coretest::checkRefusal(compute(entries), entry, message);
}

// Step 7: the entries name the mean, SD or score whose size the figures cannot hold.
void TestScoreDifference::figuresBeyondTheDoubleRangeAreRefused_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const QByteArray beyond = powerOfTen(400);
    const QByteArray coefficients = ".88|.84|.55|";
    QTest::newRow("first mean beyond the double range")
        << coefficients + beyond + "|100|15|15||" << Entry::MeanX
        << "The mean of the first test is too large to compute with";
    QTest::newRow("second mean beyond, negative")
        << coefficients + "100|-" + beyond + "|15|15||" << Entry::MeanY
        << "The mean of the second test is too large to compute with";
    QTest::newRow("first SD beyond") << coefficients + "100|100|" + beyond + "|15||" << Entry::SdX
                                     << "The SD of the first test is too large to compute with";
    QTest::newRow("second SD beyond") << coefficients + "100|100|15|" + beyond + "||" << Entry::SdY
                                      << "The SD of the second test is too large to compute with";
    QTest::newRow("first score beyond")
        << coefficients + "100|100|15|15|-" + beyond + "|1" << Entry::ScoreX
        << "The score on the first test is too large to compute with";
    QTest::newRow("second score beyond")
        << coefficients + "100|100|15|15|1|" + beyond << Entry::ScoreY
        << "The score on the second test is too large to compute with";
    // Entries within the double range whose figures are not.
    const QByteArray e308 = powerOfTen(308);
    const QByteArray oneAndAHalfE308 = "15" + repeated('0', 307);
    const QByteArray e307x12 = "12" + repeated('0', 307);
    const QByteArray e307x3 = "3" + repeated('0', 307);
    // Every figure is in the first test's points, so the second SD makes none of them overflow.
    QTest::newRow("SD of the difference, from the first SD")
        << ".88|.84|-1|100|100|" + e308 + "|15||" << Entry::SdX
        << "The SD of the first test is too large to compute with";
    QTest::newRow("critical difference, equal SDs name the first")
        << "0|0|.9|100|100|" + e308 + "|" + e308 + "||" << Entry::SdX
        << "The SD of the first test is too large to compute with";
    // SDs as large as the scores and means, so that no score lies more than 6 SDs out.
    const QByteArray hugeSds = e308 + "|" + e308 + "|";
    QTest::newRow("difference of the scores on the same scale, the larger score named")
        << coefficients + "100|100|" + hugeSds + e308 + "|-" + oneAndAHalfE308 << Entry::ScoreY
        << "The score on the second test is too large to compute with";
    QTest::newRow("the second score on the first scale, from the first mean")
        << coefficients + "-" + oneAndAHalfE308 + "|" + e308 + "|" + hugeSds + "1|2" << Entry::MeanX
        << "The mean of the first test is too large to compute with";
    // 6 SDs above the mean of 0 is no slip, yet 6 times 5e307 is beyond the double range.
    QTest::newRow("the second score on the first scale, from the first SD")
        << coefficients + "0|0|5" + repeated('0', 307) + "|1|0|6" << Entry::SdX
        << "The SD of the first test is too large to compute with";
    QTest::newRow("the difference from the converted score, the first mean the largest")
        << coefficients + "-" + oneAndAHalfE308 + "|0|" + hugeSds + e308 + "|0" << Entry::MeanX
        << "The mean of the first test is too large to compute with";
    QTest::newRow("a slip comes before a difference too large")
        << coefficients + "100|100|15|15|" + e308 + "|-" + oneAndAHalfE308 << Entry::ScoreX
        << "The score on the first test lies more than 6 SDs from its mean: please check it";
    QTest::newRow("interval, the largest of its entries named")
        << coefficients + "100|100|" + e308 + "|" + e308 + "|" + e307x12 + "|-" + e307x3
        << Entry::ScoreX << "The score on the first test is too large to compute with";
    QTest::newRow("SD not above 0 comes before a mean too large")
        << coefficients + beyond + "|100|0|15||" << Entry::SdX
        << "The SD of the first test must be greater than 0";
}

// The same columns and the same check as the refusals of steps 1 to 6.
void TestScoreDifference::figuresBeyondTheDoubleRangeAreRefused() {
    refusalsComeOneAtATimeInOrder();
}

void TestScoreDifference::formatSignificance_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("significant");
    QTest::addColumn<Level>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("no zero before the point")
        << 0.0588 << false << Level::NinetyFive << "p = .059, not significant at the .05 level";
    QTest::newRow("significant at the .10 level")
        << 0.0588 << true << Level::Ninety << "p = .059, significant at the .10 level";
    QTest::newRow("at 99 %") << 0.0049 << true << Level::NinetyNine
                             << "p = .005, significant at the .01 level";
    QTest::newRow("stored just above .0005 rounds up")
        << 0.0005 << true << Level::NinetyFive << "p = .001, significant at the .05 level";
    QTest::newRow("just below .0005 rounds to 0")
        << 0.000499 << true << Level::NinetyFive << "p < .001, significant at the .05 level";
    QTest::newRow("zero") << 0.0 << true << Level::NinetyFive
                          << "p < .001, significant at the .05 level";
    QTest::newRow("one") << 1.0 << false << Level::NinetyFive
                         << "p = 1.000, not significant at the .05 level";
    QTest::newRow("rounds up to one")
        << 0.9996 << false << Level::NinetyFive << "p = 1.000, not significant at the .05 level";
    // A p that rounds to what the level leaves out gets the decimals that tell it apart.
    QTest::newRow("stored just above .0495")
        << 0.0495 << true << Level::NinetyFive << "p = .0495, significant at the .05 level";
    QTest::newRow("just above .05")
        << 0.05004 << false << Level::NinetyFive << "p = .05004, not significant at the .05 level";
    QTest::newRow("just below .10")
        << 0.09991 << true << Level::Ninety << "p = .0999, significant at the .10 level";
    QTest::newRow("just above .01")
        << 0.0101 << false << Level::NinetyNine << "p = .0101, not significant at the .01 level";
    QTest::newRow("rounds to .05 only at another level")
        << 0.0501 << true << Level::Ninety << "p = .050, significant at the .10 level";
}

void TestScoreDifference::formatSignificance() {
    QFETCH(double, p);
    QFETCH(bool, significant);
    QFETCH(Level, level);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(quorvel::formatSignificance(p, significant, level)), text);
}

void TestScoreDifference::formatInterval() {
    QCOMPARE(sd::formatInterval(Interval{-2.578, 23.246}, 2), std::string("-2.58 to 23.25"));
    QCOMPARE(sd::formatInterval(Interval{-0.001, 0.001}, 2), std::string("0.00 to 0.00"));
    QCOMPARE(sd::formatInterval(Interval{-0.001, 0.00149}, 3), std::string("-0.001 to 0.001"));
    const std::string none = sd::formatInterval(std::nullopt, 2);
    QCOMPARE(none, std::string("none: the difference is not reliable"));
    QVERIFY(none.find_first_of("0123456789") == std::string::npos);
}

void TestScoreDifference::keyCodes_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("accepted");
    const struct {
        Entry entry;
        const char* name;
        bool minus;
    } entries[] = {{Entry::Rxx, "Rxx", false},      {Entry::Ryy, "Ryy", false},
                   {Entry::Rxy, "Rxy", true},       {Entry::MeanX, "mean 1", true},
                   {Entry::MeanY, "mean 2", true},  {Entry::SdX, "SD 1", false},
                   {Entry::SdY, "SD 2", false},     {Entry::ScoreX, "score 1", true},
                   {Entry::ScoreY, "score 2", true}};
    for (const auto& e : entries) {
        const auto row = [&](const char* key, char32_t code, bool accepted) {
            QTest::addRow("%s %s", e.name, key) << e.entry << uint(code) << accepted;
        };
        row("0", U'0', true);
        row("9", U'9', true);
        row("point", U'.', true);
        row("backspace", 8, true);
        row("tab", 9, true);
        row("minus", U'-', e.minus);
        row("plus", U'+', false);
        row("e", U'e', false);
        row("comma", U',', false);
        row("space", U' ', false);
        row("slash (47)", U'/', false);
        row("colon (58)", U':', false);
        row("return", 13, false);
        row("Arabic-Indic three", U'\u0663', false);
    }
}

void TestScoreDifference::keyCodes() {
    QFETCH(Entry, entry);
    QFETCH(uint, code);
    QFETCH(bool, accepted);
    QCOMPARE(quorvel::acceptsKeyCode(sd::charactersOf(entry), char32_t(code)), accepted);
}

// What Save Tests writes: the names and the seven figures of the tests, never the person's scores,
// which are not even read.
void TestScoreDifference::testFiguresLeaveThePersonOut() {
    const auto read = readTests(".88|.84|.55|100|90|15|10|1120|");
    QVERIFY2(std::holds_alternative<sd::TestFigures>(read), "refused");
    const sd::TestFigures& tests = std::get<sd::TestFigures>(read);
    QCOMPARE(QString::fromStdString(tests.firstName), QStringLiteral("VCI"));
    QCOMPARE(QString::fromStdString(tests.secondName), QStringLiteral("PSI"));
    const double expected[] = {.88, .84, .55, 100, 90, 15, 10, 0, 0};
    for (const Entry entry : quorvel::allOf<Entry>()) {
        QCOMPARE(tests.values[entry], expected[quorvel::indexOf(entry)]);
    }
    QVERIFY(!sd::checkTestFigures(tests));
}

// As computeScoreDifference refuses the entries without scores, for the entries and for a
// file's figures alike: a pair of tests saved always computes.
void TestScoreDifference::testFiguresAreRefusedAsTheEntriesAre_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const QByteArray& entries, Entry entry,
                        const char* message) {
        QTest::newRow(name) << entries << entry << QString::fromUtf8(message);
    };
    row("the correlation missing", ".88|.84||100|100|15|15|112|97", Entry::Rxy,
        "Please enter the correlation between the tests");
    row("a reliability with a comma", ".88|0,84|.55|100|100|15|15||", Entry::Ryy,
        "The reliability of the second test must be a number: type it with a point, as 0.84");
    row("a correlation of 1", ".88|.84|1|100|100|15|15||", Entry::Rxy,
        "The reliability of the difference score is undefined when the correlation between "
        "tests is 1.00");
    row("an SD of 0", ".88|.84|.55|100|100|15|0||", Entry::SdY,
        "The SD of the second test must be greater than 0");
    row("spreads beyond the double range", ".5|.5|-1|0|0|1" + QByteArray(308, '0') + "|1||",
        Entry::SdX, "The SD of the first test is too large to compute with");
}

void TestScoreDifference::testFiguresAreRefusedAsTheEntriesAre() {
    QFETCH(QByteArray, entries);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    const auto read = readTests(entries);
    coretest::checkRefusal(read, entry, message);
    // A file's figures, where the entries read as numbers, are checked the same way.
    const QList<QByteArray> parts = entries.split('|');
    sd::TestFigures figures{"VCI", "PSI", {}};
    for (const Entry each : quorvel::allOf<Entry>()) {
        const auto value = quorvel::readNumber(view(parts[qsizetype(quorvel::indexOf(each))]));
        if (!value && sd::isTestEntry(each)) {
            return;
        }
        figures.values[each] = value.value_or(0.0);
    }
    const std::optional<Refusal> refusal = sd::checkTestFigures(figures);
    QVERIFY2(refusal, "taken");
    QCOMPARE(fromView(refusal->message), message);
}

QTEST_GUILESS_MAIN(TestScoreDifference)
#include "tst_score_difference.moc"
