#include "../support/TextLists.h"
#include "CoreTestSupport.h"
#include "formatting.h"
#include "reliablechange.h"

#include <QTest>

#include <cmath>
#include <string>

using quorvel::Level;
using quorvel::reliablechange::Clinical;
using quorvel::reliablechange::Column;
using quorvel::reliablechange::DisplayTexts;
using quorvel::reliablechange::Entry;
using quorvel::reliablechange::Method;
using quorvel::reliablechange::Refusal;
using quorvel::reliablechange::Results;
using quorvel::reliablechange::Texts;
using quorvel::reliablechange::Verdict;
namespace rc = quorvel::reliablechange;
using Outcome = quorvel::Outcome<Results, Entry>;

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Level)
Q_DECLARE_METATYPE(Method)
Q_DECLARE_METATYPE(Column)

namespace {

constexpr Level l90 = Level::Ninety;
constexpr Level l95 = Level::NinetyFive;
constexpr Level l99 = Level::NinetyNine;

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

// The twelve entries written in one text, separated by '|', in the order of the window:
// score 1|score 2|r|mean 1|mean 2|SD 1|SD 2|N|clinical mean|clinical SD|healthy mean|healthy SD.
// Entries left out at the end are empty.
Outcome compute(const QByteArray& entries, Level level = l95, bool higherIsBetter = true) {
    QList<QByteArray> parts = entries.split('|');
    if (parts.size() > qsizetype(rc::Texts::size())) {
        qFatal("a row has at most twelve entries: %s", entries.constData());
    }
    while (parts.size() < qsizetype(rc::Texts::size())) {
        parts.append(QByteArray());
    }
    Texts texts;
    for (const Entry entry : quorvel::allOf<Entry>()) {
        texts[entry] = view(parts[qsizetype(quorvel::indexOf(entry))]);
    }
    return rc::computeReliableChange(texts, level, higherIsBetter);
}

// The test's figures of the entries as `compute` takes them.
quorvel::Outcome<rc::TestFigures, Entry> readTest(const QByteArray& entries,
                                                  bool higherIsBetter = true) {
    QList<QByteArray> parts = entries.split('|');
    while (parts.size() < qsizetype(rc::Texts::size())) {
        parts.append(QByteArray());
    }
    Texts texts;
    for (const Entry entry : quorvel::allOf<Entry>()) {
        texts[entry] = view(parts[qsizetype(quorvel::indexOf(entry))]);
    }
    return rc::readTestFigures(texts, "VCI", higherIsBetter);
}

// The worked example's test with both samples, as a file holds it.
rc::TestFigures workedTest() {
    rc::TestFigures test{"VCI", true, {}};
    test.values[Entry::Reliability] = .85;
    test.values[Entry::FirstMean] = 100;
    test.values[Entry::SecondMean] = 104;
    test.values[Entry::FirstSd] = 15;
    test.values[Entry::SecondSd] = 15;
    test.values[Entry::SampleSize] = 60;
    test.values[Entry::ClinicalMean] = 70;
    test.values[Entry::ClinicalSd] = 10;
    test.values[Entry::HealthyMean] = 100;
    test.values[Entry::HealthySd] = 10;
    return test;
}

QString describe(const Outcome& outcome) {
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
        return QStringLiteral("refused: ") + fromView(refusal->message);
    }
    return QStringLiteral("computed");
}

QString cell(const Results& results, Method method, Column column) {
    return QString::fromStdString(rc::formatResults(results).rows[method][column]);
}

// Worked out independently, with 30 significant digits (Python's mpmath, the t distribution as
// a regularised incomplete beta function), for the examples without a published source.
const char* const workedExample = "92|84|.85|100|104|15|15|60";

} // namespace

class TestReliableChange : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void examples_data();
    void examples();
    void publishedStandardErrorsAndRanges_data();
    void publishedStandardErrorsAndRanges();
    void withoutTheSampleSizeTheLastRowSaysWhatItNeeds();
    void sampleSizesFromThreeToHuge_data();
    void sampleSizesFromThreeToHuge();
    void verdictAgreesWithPTheRangeAndTheDirection();
    void cutoffs_data();
    void cutoffs();
    void classification_data();
    void classification();
    void everyAcceptedEntryGivesFiniteWellFormedResults();
    void samplesOnTheWrongSidesAreRefused_data();
    void samplesOnTheWrongSidesAreRefused();
    void refusalsComeOneAtATimeInOrder_data();
    void refusalsComeOneAtATimeInOrder();
    void figuresBeyondTheDoubleRangeAreRefused_data();
    void figuresBeyondTheDoubleRangeAreRefused();
    void scoresFarFromTheirMeansAreRefusedAsSlips_data();
    void scoresFarFromTheirMeansAreRefusedAsSlips();
    void keyCodes_data();
    void keyCodes();
    void namesOfRowsAndColumns();
    void testFiguresLeaveThePersonOut();
    void testFiguresAreRefusedAsTheEntriesAre_data();
    void testFiguresAreRefusedAsTheEntriesAre();
    void figuresOfAFileAreCheckedAsTheEntriesAre_data();
    void figuresOfAFileAreCheckedAsTheEntriesAre();
};

void TestReliableChange::examples_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Level>("level");
    QTest::addColumn<bool>("higherIsBetter");
    QTest::addColumn<Method>("method");
    QTest::addColumn<QStringList>("row");
    const auto row = [](const char* name, const char* entries, Level level, bool higherIsBetter,
                        Method method, std::initializer_list<const char*> cells) {
        QTest::newRow(name) << QByteArray(entries) << level << higherIsBetter << method
                            << texts(cells);
    };
    using M = Method;
    // The worked example: 92 then 84, r .85, means 100 and 104, SDs 15, N 60, 90 %. The
    // methods disagree: only the regression-based one calls it a reliable decline.
    row("worked example: Jacobson-Truax", workedExample, l90, true, M::JacobsonTruax,
        {"92.00", "8.22", "-0.97", ".330", "no reliable change", "78.49 to 105.51"});
    row("worked example: practice-adjusted", workedExample, l90, true, M::PracticeAdjusted,
        {"96.00", "8.22", "-1.46", ".144", "no reliable change", "82.49 to 109.51"});
    row("worked example: practice-adjusted, both SDs", workedExample, l90, true,
        M::PracticeAdjustedBothSds,
        {"96.00", "8.22", "-1.46", ".144", "no reliable change", "82.49 to 109.51"});
    row("worked example: regression-based", workedExample, l90, true, M::RegressionBased,
        {"97.20", "7.90", "-1.67", ".095", "reliable decline", "84.20 to 110.20"});
    row("worked example: regression-based, small sample", workedExample, l90, true,
        M::RegressionBasedSmallSample,
        {"97.20", "8.05", "-1.64", ".107", "no reliable change", "83.74 to 110.66"});
    // At 95 % the regression-based p of .095 is no longer below what the level leaves out.
    row("worked example at 95 %: regression-based", workedExample, l95, true, M::RegressionBased,
        {"97.20", "7.90", "-1.67", ".095", "no reliable change", "81.71 to 112.69"});
    // With lower scores better the same fall is an improvement.
    row("worked example, lower is better: regression-based", workedExample, l90, false,
        M::RegressionBased,
        {"97.20", "7.90", "-1.67", ".095", "reliable improvement", "84.20 to 110.20"});

    // Unequal SDs, lower scores better, 95 %: 30 then 18, r .80, means 28 and 26, SDs 8 and 9,
    // N 25.
    const char* unequal = "30|18|.80|28|26|8|9|25";
    row("unequal SDs: Jacobson-Truax", unequal, l95, false, M::JacobsonTruax,
        {"30.00", "5.06", "-2.37", ".018", "reliable improvement", "20.08 to 39.92"});
    row("unequal SDs: practice-adjusted, p next to alpha", unequal, l95, false, M::PracticeAdjusted,
        {"28.00", "5.06", "-1.98", ".048", "reliable improvement", "18.08 to 37.92"});
    row("unequal SDs: practice-adjusted, both SDs", unequal, l95, false, M::PracticeAdjustedBothSds,
        {"28.00", "5.39", "-1.86", ".063", "no reliable change", "17.45 to 38.55"});
    row("unequal SDs: regression-based", unequal, l95, false, M::RegressionBased,
        {"27.80", "5.40", "-1.81", ".070", "no reliable change", "17.22 to 38.38"});
    row("unequal SDs: regression-based, small sample", unequal, l95, false,
        M::RegressionBasedSmallSample,
        {"27.80", "5.63", "-1.74", ".095", "no reliable change", "16.15 to 39.45"});

    // The smallest retest sample, 3 people, at 99 %: one degree of freedom widens the range.
    const char* tiny = "50|70|.7|50|52|10|12|3";
    row("three people at 99 %: Jacobson-Truax", tiny, l99, true, M::JacobsonTruax,
        {"50.00", "7.75", "2.58", ".0098", "reliable improvement", "30.05 to 69.95"});
    row("three people at 99 %: regression-based", tiny, l99, true, M::RegressionBased,
        {"52.00", "8.57", "2.10", ".036", "no reliable change", "29.93 to 74.07"});
    row("three people at 99 %: small sample", tiny, l99, true, M::RegressionBasedSmallSample,
        {"52.00", "13.99", "1.29", ".421", "no reliable change", "-838.83 to 942.83"});

    // SDs below 1 give the figures in the tests' units three decimals (from the smaller SD).
    const char* smallSds = "2.1|3.0|.6|2|2.2|.5|.4|40";
    row("SDs of .5 and .4: Jacobson-Truax", smallSds, l95, true, M::JacobsonTruax,
        {"2.100", "0.447", "2.01", ".044", "reliable improvement", "1.223 to 2.977"});
    row("SDs of .5 and .4: both SDs", smallSds, l95, true, M::PracticeAdjustedBothSds,
        {"2.300", "0.405", "1.73", ".084", "no reliable change", "1.506 to 3.094"});
    row("SDs of .5 and .4: regression-based", smallSds, l95, true, M::RegressionBased,
        {"2.248", "0.320", "2.35", ".019", "reliable improvement", "1.621 to 2.875"});
    row("SDs of .5 and .4: small sample", smallSds, l95, true, M::RegressionBasedSmallSample,
        {"2.248", "0.328", "2.29", ".028", "reliable improvement", "1.583 to 2.913"});

    // No change at all, and a reliability of 0.
    row("the same score twice", "100|100|.9|100|100|15|15", l95, true, M::JacobsonTruax,
        {"100.00", "6.71", "0.00", "1.000", "no reliable change", "86.85 to 113.15"});
    row("reliability of 0: the regression expects the second mean", "130|95|0|100|103|15|15", l95,
        true, M::RegressionBased,
        {"103.00", "15.00", "-0.53", ".594", "no reliable change", "73.60 to 132.40"});
    row("a change far beyond the range", "40|140|.95|100|100|15|15", l95, true, M::JacobsonTruax,
        {"40.00", "4.74", "21.08", "< .001", "reliable improvement", "30.70 to 49.30"});
}

void TestReliableChange::examples() {
    QFETCH(QByteArray, entries);
    QFETCH(Level, level);
    QFETCH(bool, higherIsBetter);
    QFETCH(Method, method);
    QFETCH(QStringList, row);
    const Outcome outcome = compute(entries, level, higherIsBetter);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QStringList shown;
    for (const Column column : quorvel::allOf<Column>()) {
        shown.append(cell(*results, method, column));
    }
    QCOMPARE(shown, row);
}

// Published standard errors of the difference and reliable change values of the
// Jacobson-Truax method, compared with the figures before rounding.
void TestReliableChange::publishedStandardErrorsAndRanges_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<double>("standardError");
    QTest::addColumn<double>("halfRange"); // at 95 %
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QString>("verdict");
    // CRAN package suddengains, the tests of define_crit1_cutoff(sd = 10.5, reliability =
    // 0.961): standard error of the difference 2.93249, reliable change value 5.747681. That
    // value takes 1.96 for z; the exact 1.959964 gives 1.06e-4 less.
    QTest::newRow("suddengains define_crit1_cutoff, SD 10.5, r .961")
        << QByteArray("20|20|.961|0|0|10.5|10.5") << 2.93249 << 5.747681 << 1.1e-4
        << "no reliable change";
    // jazznbass.github.io/wmisc/reference/critical_difference.html: rtt .9, sd 15, ci .95
    // give a standard error of the difference of 6.708204 and a critical difference of
    // 13.14784.
    QTest::newRow("wmisc critical_difference, SD 15, r .9")
        << QByteArray("100|110|.9|100|100|15|15") << 6.708204 << 13.14784 << 5e-6
        << "no reliable change";
    // Wodrich, open textbook (opentextbooks.library.arizona.edu/wodrichseas), Appendix E: a
    // standard error of measurement of 3.07 (a T-score SD of 10 with a reliability of .905751)
    // gives 4.34 for the difference and 8.51 for a reliable change, which a change from 24 to
    // 35 exceeds.
    QTest::newRow("Wodrich, Appendix E, from 24 to 35")
        << QByteArray("24|35|.905751|50|50|10|10") << 4.34 << 8.51 << 5e-3
        << "reliable improvement";
}

void TestReliableChange::publishedStandardErrorsAndRanges() {
    QFETCH(QByteArray, entries);
    QFETCH(double, standardError);
    QFETCH(double, halfRange);
    QFETCH(double, tolerance);
    QFETCH(QString, verdict);
    const Outcome outcome = compute(entries);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    const rc::Judgement& judged = *results->judgements[Method::JacobsonTruax];
    QVERIFY2(std::abs(judged.standardError - standardError) <= tolerance,
             qPrintable(QString::number(judged.standardError, 'g', 10)));
    const double half = (judged.high - judged.low) / 2;
    QVERIFY2(std::abs(half - halfRange) <= tolerance, qPrintable(QString::number(half, 'g', 10)));
    QCOMPARE(cell(*results, Method::JacobsonTruax, Column::Verdict), verdict);
}

void TestReliableChange::withoutTheSampleSizeTheLastRowSaysWhatItNeeds() {
    const Outcome outcome = compute("92|84|.85|100|104|15|15", l90);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QVERIFY(!results->judgements[Method::RegressionBasedSmallSample]);
    const DisplayTexts texts = rc::formatResults(*results);
    const rc::RowTexts& last = texts.rows[Method::RegressionBasedSmallSample];
    QCOMPARE(last[Column::ExpectedScore], std::string("needs the size of the retest sample"));
    for (const Column column : quorvel::allOf<Column>()) {
        QVERIFY(last[column].find_first_of("0123456789") == std::string::npos);
    }
    // The other rows are as with the size.
    QCOMPARE(texts.rows[Method::RegressionBased][Column::Verdict], std::string("reliable decline"));
    QVERIFY(!texts.clinical);
}

// The small-sample row tends to the regression-based one as the sample grows; Boost's t on a
// huge number of degrees of freedom is the normal distribution.
void TestReliableChange::sampleSizesFromThreeToHuge_data() {
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<QString>("standardError");
    QTest::addColumn<QString>("p");
    QTest::newRow("3") << QByteArray("3") << "13.57"
                       << ".509";
    QTest::newRow("10") << QByteArray("10") << "8.92"
                        << ".177";
    QTest::newRow("1000") << QByteArray("1000") << "7.91"
                          << ".096";
    QTest::newRow("10^20") << QByteArray("100000000000000000000") << "7.90"
                           << ".095";
    QTest::newRow("10^300") << "1" + QByteArray(300, '0') << "7.90"
                            << ".095";
}

void TestReliableChange::sampleSizesFromThreeToHuge() {
    QFETCH(QByteArray, size);
    QFETCH(QString, standardError);
    QFETCH(QString, p);
    const Outcome outcome = compute("92|84|.85|100|104|15|15|" + size, l90);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(cell(*results, Method::RegressionBasedSmallSample, Column::StandardError),
             standardError);
    QCOMPARE(cell(*results, Method::RegressionBasedSmallSample, Column::P), p);
}

// For every method, level and direction, over second scores in tenths: the verdict is
// reliable exactly when p is below alpha, exactly when the second score lies outside the range
// without real change, and its direction follows the check box.
void TestReliableChange::verdictAgreesWithPTheRangeAndTheDirection() {
    const struct {
        Level level;
        double alpha;
    } levels[] = {{l90, 0.10}, {l95, 0.05}, {l99, 0.01}};
    for (const auto& [level, alpha] : levels) {
        for (const bool higherIsBetter : {true, false}) {
            for (int tenths = 400; tenths <= 1600; ++tenths) {
                const QByteArray second = QByteArray::number(tenths / 10.0, 'f', 1);
                const Outcome outcome =
                    compute("92|" + second + "|.85|100|104|15|12|20", level, higherIsBetter);
                const auto* results = std::get_if<Results>(&outcome);
                QVERIFY2(results, qPrintable(describe(outcome)));
                const double x2 = tenths / 10.0;
                for (const Method method : quorvel::allOf<Method>()) {
                    const rc::Judgement& judged = *results->judgements[method];
                    const QString what = QStringLiteral("%1, method %2, level %3")
                                             .arg(QString::fromLatin1(second))
                                             .arg(int(method))
                                             .arg(alpha);
                    const bool reliable = judged.verdict != Verdict::NoChange;
                    QVERIFY2(reliable == (judged.p < alpha), qPrintable(what));
                    QVERIFY2(reliable == (x2 < judged.low || x2 > judged.high), qPrintable(what));
                    if (reliable) {
                        const bool rise = x2 > judged.expected;
                        QVERIFY2((judged.verdict == Verdict::Improvement) ==
                                     (rise == higherIsBetter),
                                 qPrintable(what));
                    }
                }
            }
        }
    }
}

// Cutoffs worked out by hand: a = Mc ± 2·SDc, b = Mh ∓ 2·SDh towards the other sample, and
// c = (SDh·Mc + SDc·Mh) / (SDc + SDh).
void TestReliableChange::cutoffs_data() {
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<bool>("higherIsBetter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("higher is better, equal SDs: c halfway")
        << QByteArray("70|10|100|10") << true << texts({"90.00", "80.00", "85.00"});
    QTest::newRow("lower is better")
        << QByteArray("30|8|12|6") << false << texts({"14.00", "24.00", "19.71"});
    // c lies nearer the mean of the narrower sample: (5·40 + 15·60) / 20 = 55.
    QTest::newRow("unequal SDs") << QByteArray("40|15|60|5") << true
                                 << texts({"70.00", "50.00", "55.00"});
    QTest::newRow("negative means")
        << QByteArray("-2|1|1.5|0.5") << true << texts({"0.00", "0.50", "0.33"});
    // The example of Jacobson and Truax (1991) as the tests of the CRAN package
    // clinicalsignificance take it (test-calc_cutoff.R): clinical 40/7.5, functional 60/7.5.
    QTest::newRow("Jacobson & Truax (1991), via clinicalsignificance")
        << QByteArray("40|7.5|60|7.5") << true << texts({"55.00", "45.00", "50.00"});
}

void TestReliableChange::cutoffs() {
    QFETCH(QByteArray, samples);
    QFETCH(bool, higherIsBetter);
    QFETCH(QStringList, expected);
    const Outcome outcome = compute("92|84|.85|100|104|15|15||" + samples, l95, higherIsBetter);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    const auto clinical = rc::formatResults(*results).clinical;
    QVERIFY(clinical);
    QCOMPARE((QStringList{QString::fromStdString((*clinical)[Clinical::CutoffA]),
                          QString::fromStdString((*clinical)[Clinical::CutoffB]),
                          QString::fromStdString((*clinical)[Clinical::CutoffC])}),
             expected);
}

// By the Jacobson-Truax verdict (SE 6.71, so a change of 13.15 or more is reliable at 95 %) and
// cutoff c, here 85 with higher scores better and 85 with lower ones better. Recovered, as
// Jacobson and Truax (1991) define it, is a reliable improvement that passes c, from the
// clinical side (a score exactly at c is not past it) to the healthy one.
void TestReliableChange::classification_data() {
    QTest::addColumn<QByteArray>("scores");
    QTest::addColumn<bool>("higherIsBetter");
    QTest::addColumn<QString>("classification");
    const auto row = [](const char* name, const char* scores, bool higherIsBetter,
                        const char* classification) {
        QTest::newRow(name) << QByteArray(scores) << higherIsBetter
                            << QString::fromUtf8(classification);
    };
    const char* alreadyPast = "improved, already past c at the first testing";
    row("reliable rise past c", "70|90", true, "recovered");
    row("a genuine recovery, 70 to 100", "70|100", true, "recovered");
    row("reliable rise short of c", "60|80", true, "improved");
    row("reliable rise to exactly c", "70|85", true, "improved");
    row("reliable rise from exactly c", "85|105", true, "recovered");
    // 90 is past c already: the rise to 110 is reliable, but no recovery.
    row("reliable rise from past c, 90 to 110", "90|110", true, alreadyPast);
    row("a rise past c that is not reliable", "80|90", true, "unchanged");
    row("past c at both testings, no reliable change", "90|100", true, "unchanged");
    row("reliable fall", "100|80", true, "deteriorated");
    row("reliable fall that stays past c", "120|100", true, "deteriorated");
    row("reliable fall on the clinical side", "80|60", true, "deteriorated");
    row("lower is better: reliable fall past c", "100|80", false, "recovered");
    row("lower is better: a genuine recovery, 100 to 70", "100|70", false, "recovered");
    row("lower is better: reliable fall short of c", "110|90", false, "improved");
    row("lower is better: reliable fall from exactly c", "85|65", false, "recovered");
    row("lower is better: reliable fall from past c, 80 to 60", "80|60", false, alreadyPast);
    row("lower is better: reliable rise", "70|90", false, "deteriorated");
    row("lower is better: reliable rise that stays past c", "50|70", false, "deteriorated");
}

void TestReliableChange::classification() {
    QFETCH(QByteArray, scores);
    QFETCH(bool, higherIsBetter);
    QFETCH(QString, classification);
    const QByteArray samples = higherIsBetter ? "70|10|100|10" : "100|10|70|10";
    const Outcome outcome = compute(scores + "|.9|100|100|15|15||" + samples, l95, higherIsBetter);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(results->clinical->cutoffs.c, 85.0);
    QCOMPARE(
        QString::fromStdString((*rc::formatResults(*results).clinical)[Clinical::Classification]),
        classification);
}

// Reliabilities in twentieths, sample sizes from 3 up, and scores and SDs from tiny to huge, each
// score within 6 SDs of its mean (further out it is refused as a slip): finite figures, an
// expected score within its range, and no text with a non-number.
void TestReliableChange::everyAcceptedEntryGivesFiniteWellFormedResults() {
    const QByteArray huge = "1" + QByteArray(300, '0');
    const QByteArray tiny = "0." + QByteArray(300, '0') + "1";
    // The means and SDs, and pairs of scores for them.
    const struct {
        QByteArray scale;
        QList<QByteArray> scores;
    } scales[] = {
        {"100|104|15|15", {"92|84", "10|194", "190|14"}},
        {"0|0|1|1000", {"0|0", "-6|6000", tiny + "|-" + tiny}},
        {"-5|5|" + tiny + "|" + tiny, {"-5|5"}},
        {huge + "|-" + huge + "|" + huge + "|" + tiny, {"-" + huge + "|-" + huge, "0|-" + huge}},
        {"0|0|" + tiny + "|" + huge, {"0|" + huge, tiny + "|-" + huge, "0|0"}},
    };
    for (const auto& [scale, scores] : scales) {
        for (const QByteArray& score : scores) {
            for (int twentieths = 0; twentieths < 20; ++twentieths) {
                for (const QByteArray& size : {QByteArray("3"), QByteArray("61"), QByteArray()}) {
                    const QByteArray entries = score + '|' + QByteArray::number(twentieths / 20.0) +
                                               '|' + scale + '|' + size + "|0|1|5|2";
                    const Outcome outcome = compute(entries);
                    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
                        // Only a figure too large for a double may be refused here.
                        QVERIFY2(refusal->message.ends_with("is too large to compute with"),
                                 qPrintable(QString::fromUtf8(entries + ": ") + describe(outcome)));
                        continue;
                    }
                    const Results& results = std::get<Results>(outcome);
                    for (const auto& judged : results.judgements) {
                        if (!judged) {
                            continue;
                        }
                        const bool finite =
                            std::isfinite(judged->expected) &&
                            std::isfinite(judged->standardError) && std::isfinite(judged->index) &&
                            judged->p >= 0 && judged->p <= 1 && std::isfinite(judged->low) &&
                            std::isfinite(judged->high) && judged->low <= judged->expected &&
                            judged->expected <= judged->high && judged->standardError >= 0;
                        QVERIFY2(finite, entries.constData());
                    }
                    // Every cell but the verdict is a number or a range of numbers, whole.
                    const DisplayTexts texts = rc::formatResults(results);
                    for (const Method method : quorvel::allOf<Method>()) {
                        if (!results.judgements[method]) {
                            continue;
                        }
                        for (const Column column : quorvel::allOf<Column>()) {
                            const std::string& text = texts.rows[method][column];
                            const bool number =
                                column == Column::Verdict ||
                                (text.find_first_not_of("-.0123456789< to") == std::string::npos &&
                                 text.find_first_of("0123456789") != std::string::npos);
                            QVERIFY2(number, (entries + ": " + text.c_str()).constData());
                        }
                    }
                }
            }
        }
    }
}

// Step 6: a healthy sample on the clinical sample's side for the direction, or at its mean,
// leaves no cutoff between them. `entry` is Entry::Count where the entries are computed.
void TestReliableChange::samplesOnTheWrongSidesAreRefused_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("higherIsBetter");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const QString below =
        QStringLiteral("The mean of a healthy sample must be above the mean of a "
                       "clinical sample when Higher scores are better is checked");
    const QString above =
        QStringLiteral("The mean of a healthy sample must be below the mean of a clinical sample "
                       "when Higher scores are better is unchecked");
    const QString equal =
        QStringLiteral("The mean of a healthy sample must differ from the mean of a clinical "
                       "sample: no cutoff can lie between two equal means");
    const QByteArray retest = "92|84|.85|100|104|15|15|60|";
    const QByteArray e308 = "1" + QByteArray(308, '0');
    const QByteArray e308x15 = "15" + QByteArray(307, '0');
    const auto row = [](const char* name, const QByteArray& entries, bool higherIsBetter,
                        Entry entry, const QString& message) {
        QTest::newRow(name) << entries << higherIsBetter << entry << message;
    };
    row("higher is better, the healthy mean below", retest + "100|10|70|10", true,
        Entry::HealthyMean, below);
    row("lower is better, the healthy mean above", retest + "70|10|100|10", false,
        Entry::HealthyMean, above);
    row("higher is better, equal means", retest + "85|10|85|5", true, Entry::HealthyMean, equal);
    row("lower is better, equal means typed apart", retest + "85|10|85.00|5", false,
        Entry::HealthyMean, equal);
    row("equal negative means", retest + "-3|1|-3.0|2", true, Entry::HealthyMean, equal);
    row("a hair apart: computed", retest + "85|10|85.001|10", true, Entry::Count, QString());
    row("lower is better, a hair apart: computed", retest + "85|10|84.999|10", false, Entry::Count,
        QString());
    // Where it comes among the other refusals.
    row("a sample's SD of 0 comes first", retest + "100|0|70|10", true, Entry::ClinicalSd,
        QStringLiteral("The SD of a clinical sample must be greater than 0"));
    row("a healthy mean beyond the double range comes first",
        retest + "100|10|-1" + QByteArray(400, '0') + "|10", true, Entry::HealthyMean,
        QStringLiteral("The mean of a healthy sample is too large to compute with"));
    row("a slip comes first", "1120|84|.85|100|104|15|15|60|100|10|70|10", true, Entry::FirstScore,
        QStringLiteral(
            "The score at the first testing lies more than 6 SDs from its mean: please check it"));
    row("before a standard error too large", "92|84|0|100|104|" + e308x15 + "|15||100|10|70|10",
        true, Entry::HealthyMean, below);
    row("before a cutoff too large", retest + e308 + "|" + e308 + "|10|5", true, Entry::HealthyMean,
        below);
}

void TestReliableChange::samplesOnTheWrongSidesAreRefused() {
    QFETCH(QByteArray, entries);
    QFETCH(bool, higherIsBetter);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    const Outcome outcome = compute(entries, l95, higherIsBetter);
    if (entry == Entry::Count) {
        const auto* results = std::get_if<Results>(&outcome);
        QVERIFY2(results, qPrintable(describe(outcome)));
        QVERIFY(results->clinical);
        return;
    }
    const auto* refusal = std::get_if<Refusal>(&outcome);
    QVERIFY2(refusal, "computed");
    QCOMPARE(fromView(refusal->message), message);
    QCOMPARE(refusal->entry, entry);
}

void TestReliableChange::refusalsComeOneAtATimeInOrder_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const char* entries, Entry entry, const char* message) {
        QTest::newRow(name) << QByteArray(entries) << entry << QString::fromUtf8(message);
    };
    // 1. Empty or no number, entry by entry.
    row("all empty", "", Entry::FirstScore, "Please enter the score at the first testing");
    row("second score empty", "92||.85|100|104|15|15", Entry::SecondScore,
        "Please enter the score at the second testing");
    row("reliability empty", "92|84||100|104|15|15", Entry::Reliability,
        "Please enter the test-retest reliability");
    row("first mean empty", "92|84|.85||104|15|15", Entry::FirstMean,
        "Please enter the mean at the first testing");
    row("second mean empty", "92|84|.85|100||15|15", Entry::SecondMean,
        "Please enter the mean at the second testing");
    row("first SD empty", "92|84|.85|100|104||15", Entry::FirstSd,
        "Please enter the SD at the first testing");
    row("second SD empty", "92|84|.85|100|104|15|", Entry::SecondSd,
        "Please enter the SD at the second testing");
    row("first score no number, before an empty second", "9 2", Entry::FirstScore,
        "The score at the first testing must be a number");
    row("a lone minus", "92|-|.85|100|104|15|15", Entry::SecondScore,
        "The score at the second testing must be a number");
    row("reliability with a comma", "92|84|,85|100|104|15|15", Entry::Reliability,
        "The test-retest reliability must be a number: type it with a point, as .85");
    row("size with a thousands comma", "92|84|.85|100|104|15|15|1,000", Entry::SampleSize,
        "The size of the retest sample must be a number: type it without commas, as 1000");
    row("an exponent in a mean", "92|84|.85|1e2|104|15|15", Entry::FirstMean,
        "The mean at the first testing must be a number");
    row("a plus sign in an SD", "92|84|.85|100|104|15|+15", Entry::SecondSd,
        "The SD at the second testing must be a number");
    row("size with a letter", "92|84|.85|100|104|15|15|60x", Entry::SampleSize,
        "The size of the retest sample must be a number");
    row("an SD empty before a reliability out of range", "92|84|5|100|104||15", Entry::FirstSd,
        "Please enter the SD at the first testing");
    // The samples: all four or none, the first missing one named.
    row("clinical mean alone", "92|84|.85|100|104|15|15||20", Entry::ClinicalSd,
        "Please enter the SD of a clinical sample");
    row("healthy SD alone", "92|84|.85|100|104|15|15|||||5", Entry::ClinicalMean,
        "Please enter the mean of a clinical sample");
    row("healthy mean missing", "92|84|.85|100|104|15|15||20|7||5", Entry::HealthyMean,
        "Please enter the mean of a healthy sample");
    row("healthy SD missing", "92|84|.85|100|104|15|15||20|7|10|", Entry::HealthySd,
        "Please enter the SD of a healthy sample");
    row("clinical SD no number", "92|84|.85|100|104|15|15||20|.|10|5", Entry::ClinicalSd,
        "The SD of a clinical sample must be a number");
    row("a sample's entry missing before a reliability out of range",
        "92|84|2|100|104|15|15||20|7|10", Entry::HealthySd,
        "Please enter the SD of a healthy sample");
    // 2. The reliability.
    row("reliability above 1", "92|84|1.5|100|104|0|15", Entry::Reliability,
        "Test-retest reliability must range from 0.00 to 1.00");
    row("reliability below 0, pasted", "92|84|-.2|100|104|15|15", Entry::Reliability,
        "Test-retest reliability must range from 0.00 to 1.00");
    row("reliability of 1", "92|84|1|100|104|0|15", Entry::Reliability,
        "The change cannot be judged when the test-retest reliability is 1.00");
    row("reliability of 1.000", "92|84|1.000|100|104|15|15|2", Entry::Reliability,
        "The change cannot be judged when the test-retest reliability is 1.00");
    // 3. SDs above 0 and a whole size of at least 3, in the order of the entries.
    row("first SD of 0", "92|84|.85|100|104|0|0|2", Entry::FirstSd,
        "The SD at the first testing must be greater than 0");
    row("second SD negative, pasted", "92|84|.85|100|104|15|-15", Entry::SecondSd,
        "The SD at the second testing must be greater than 0");
    row("second SD of -0", "92|84|.85|100|104|15|-0", Entry::SecondSd,
        "The SD at the second testing must be greater than 0");
    row("size of 2", "92|84|.85|100|104|15|15|2|20|0|10|5", Entry::SampleSize,
        "The size of the retest sample must be a whole number of at least 3");
    row("size of 0", "92|84|.85|100|104|15|15|0", Entry::SampleSize,
        "The size of the retest sample must be a whole number of at least 3");
    row("size of 3.5, pasted", "92|84|.85|100|104|15|15|3.5", Entry::SampleSize,
        "The size of the retest sample must be a whole number of at least 3");
    row("size beyond the double range", "92|84|.85|100|104|15|15|1" + QByteArray(400, '0'),
        Entry::SampleSize, "The size of the retest sample must be a whole number of at least 3");
    row("clinical SD of 0", "92|84|.85|100|104|15|15|60|20|0|10|0", Entry::ClinicalSd,
        "The SD of a clinical sample must be greater than 0");
    row("healthy SD of 0.0", "92|84|.85|100|104|15|15|60|20|7|10|0.0", Entry::HealthySd,
        "The SD of a healthy sample must be greater than 0");
}

void TestReliableChange::refusalsComeOneAtATimeInOrder() {
    QFETCH(QByteArray, entries);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    coretest::checkRefusal(compute(entries), entry, message);
}

// Steps 4 and 6: the score, mean or SD whose size the figures cannot hold.
void TestReliableChange::figuresBeyondTheDoubleRangeAreRefused_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const QByteArray beyond = "1" + QByteArray(400, '0');
    const QByteArray e308 = "1" + QByteArray(308, '0');
    const QByteArray e308x15 = "15" + QByteArray(307, '0');
    const QByteArray tiny = "0." + QByteArray(300, '0') + "1";
    QTest::newRow("first score beyond the double range")
        << "-" + beyond + "|84|.85|100|104|15|15" << Entry::FirstScore
        << "The score at the first testing is too large to compute with";
    QTest::newRow("second mean beyond")
        << "92|84|.85|100|" + beyond + "|15|15" << Entry::SecondMean
        << "The mean at the second testing is too large to compute with";
    QTest::newRow("second SD beyond")
        << "92|84|.85|100|104|15|" + beyond << Entry::SecondSd
        << "The SD at the second testing is too large to compute with";
    QTest::newRow("healthy mean beyond")
        << "92|84|.85|100|104|15|15||20|7|" + beyond + "|5" << Entry::HealthyMean
        << "The mean of a healthy sample is too large to compute with";
    QTest::newRow("SD not above 0 comes before a score too large")
        << beyond + "|84|.85|100|104|0|15" << Entry::FirstSd
        << "The SD at the first testing must be greater than 0";
    // Entries within the double range whose figures are not.
    QTest::newRow("standard error from the first SD")
        << "92|84|0|100|104|" + e308x15 + "|15" << Entry::FirstSd
        << "The SD at the first testing is too large to compute with";
    // The second SD wide enough for a second score of 0 to lie near its mean.
    QTest::newRow("practice effect, the larger mean named")
        << "-" + e308 + "|0|.85|-" + e308 + "|" + e308x15 + "|15|" + e308 << Entry::SecondMean
        << "The mean at the second testing is too large to compute with";
    QTest::newRow("change index of a tiny SD, the score named")
        << "0|" + e308 + "|.85|0|" + e308 + "|" + tiny + "|" + tiny << Entry::SecondScore
        << "The score at the second testing is too large to compute with";
    QTest::newRow("a change from one end of the doubles to the other, the larger score named")
        << "-" + e308x15 + "|" + e308 + "|.5|-" + e308x15 + "|" + e308 + "|15|15"
        << Entry::FirstScore << "The score at the first testing is too large to compute with";
    QTest::newRow("cutoff a") << "92|84|.85|100|104|15|15||" + e308 + "|" + e308 + "|" + e308x15 +
                                     "|5"
                              << Entry::ClinicalMean
                              << "The mean of a clinical sample is too large to compute with";
    QTest::newRow("cutoff b, lower is better, the SD named")
        << "92|84|.85|100|104|15|15||20|7|10|" + e308x15 << Entry::HealthySd
        << "The SD of a healthy sample is too large to compute with";
}

void TestReliableChange::figuresBeyondTheDoubleRangeAreRefused() {
    QFETCH(QByteArray, entries);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    const bool higherIsBetter = !QByteArray(QTest::currentDataTag()).contains("lower is better");
    const Outcome outcome = compute(entries, l95, higherIsBetter);
    const auto* refusal = std::get_if<Refusal>(&outcome);
    QVERIFY2(refusal, "computed");
    QCOMPARE(fromView(refusal->message), message);
    QCOMPARE(refusal->entry, entry);
}

// Step 5: a score more than 6 SDs from the mean of its own testing is taken for a typing slip;
// exactly 6 SDs is not. `entry` is Entry::Count where the entries are computed.
void TestReliableChange::scoresFarFromTheirMeansAreRefusedAsSlips_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const QString firstSlip = QStringLiteral(
        "The score at the first testing lies more than 6 SDs from its mean: please check it");
    const QString secondSlip = QStringLiteral(
        "The score at the second testing lies more than 6 SDs from its mean: please check it");
    const QByteArray e308 = "1" + QByteArray(308, '0');
    const QByteArray e308x15 = "15" + QByteArray(307, '0');
    const QByteArray beyond = "1" + QByteArray(400, '0');
    const QByteArray tiny = "0." + QByteArray(300, '0') + "1";
    QTest::newRow("1120 for 112 at the first testing")
        << QByteArray("1120|112|.85|100|100|15|15") << Entry::FirstScore << firstSlip;
    QTest::newRow("1120 for 112 at the second testing")
        << QByteArray("112|1120|.85|100|100|15|15") << Entry::SecondScore << secondSlip;
    QTest::newRow("a slip below the mean")
        << QByteArray("92|-8|.85|100|104|15|15") << Entry::SecondScore << secondSlip;
    QTest::newRow("both slips: the first named")
        << QByteArray("1120|1040|.85|100|104|15|15") << Entry::FirstScore << firstSlip;
    QTest::newRow("a hair beyond 6 SDs")
        << QByteArray("190.001|84|.85|100|104|15|15") << Entry::FirstScore << firstSlip;
    QTest::newRow("exactly 6 SDs either way is no slip")
        << QByteArray("190|14|.85|100|104|15|15") << Entry::Count << QString();
    // Each score against the mean and SD of its own testing.
    QTest::newRow("the second score against the second mean and SD")
        << QByteArray("92|130|.85|100|50|15|12") << Entry::SecondScore << secondSlip;
    QTest::newRow("far from the first mean but near the second")
        << QByteArray("100|200|.85|100|180|15|15") << Entry::Count << QString();
    QTest::newRow("near the first mean by the wide second SD")
        << QByteArray("100|250|.85|100|100|15|30") << Entry::Count << QString();
    // At the ends of the double range the distance is worked out without overflowing.
    QTest::newRow("a score and its mean at opposite ends of the doubles")
        << e308 + "|0|.5|-" + e308 + "|0|" + tiny + "|15" << Entry::FirstScore << firstSlip;
    // Where it comes among the other refusals.
    QTest::newRow("an SD of 0 comes first")
        << QByteArray("1120|84|.85|100|104|0|15") << Entry::FirstSd
        << "The SD at the first testing must be greater than 0";
    QTest::newRow("a mean beyond the double range comes first")
        << "1120|84|.85|100|" + beyond + "|15|15" << Entry::SecondMean
        << "The mean at the second testing is too large to compute with";
    QTest::newRow("a slip comes before a figure too large")
        << "1120|84|.85|100|104|15|15||" + e308 + "|" + e308 + "|" + e308x15 + "|5"
        << Entry::FirstScore << firstSlip;
    // The samples' means are no scores: a clinical mean far from the healthy one is no slip.
    QTest::newRow("samples far apart")
        << QByteArray("92|84|.85|100|104|15|15||10|1|100|1") << Entry::Count << QString();
}

void TestReliableChange::scoresFarFromTheirMeansAreRefusedAsSlips() {
    QFETCH(QByteArray, entries);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    const Outcome outcome = compute(entries);
    if (entry == Entry::Count) {
        QVERIFY2(std::holds_alternative<Results>(outcome), qPrintable(describe(outcome)));
        return;
    }
    const auto* refusal = std::get_if<Refusal>(&outcome);
    QVERIFY2(refusal, "computed");
    QCOMPARE(fromView(refusal->message), message);
    QCOMPARE(refusal->entry, entry);
}

void TestReliableChange::keyCodes_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("accepted");
    for (const Entry entry : quorvel::allOf<Entry>()) {
        const std::string noun(rc::nounOf(entry));
        const bool minus = entry == Entry::FirstScore || entry == Entry::SecondScore ||
                           entry == Entry::FirstMean || entry == Entry::SecondMean ||
                           entry == Entry::ClinicalMean || entry == Entry::HealthyMean;
        const bool point = entry != Entry::SampleSize;
        const auto row = [&](const char* key, char32_t code, bool accepted) {
            QTest::addRow("%s: %s", noun.c_str(), key) << entry << uint(code) << accepted;
        };
        row("0", U'0', true);
        row("9", U'9', true);
        row("backspace", 8, true);
        row("point", U'.', point);
        row("minus", U'-', minus);
        row("comma", U',', false);
        row("e", U'e', false);
    }
}

void TestReliableChange::keyCodes() {
    QFETCH(Entry, entry);
    QFETCH(uint, code);
    QFETCH(bool, accepted);
    QCOMPARE(quorvel::acceptsKeyCode(rc::charactersOf(entry), char32_t(code)), accepted);
}

void TestReliableChange::namesOfRowsAndColumns() {
    QStringList methods;
    for (const Method method : quorvel::allOf<Method>()) {
        methods.append(fromView(rc::nameOf(method)));
    }
    QCOMPARE(methods, (texts({"Jacobson-Truax", "Practice-adjusted", "Practice-adjusted, both SDs",
                              "Regression-based", "Regression-based, small sample"})));
    QStringList columns;
    for (const Column column : quorvel::allOf<Column>()) {
        columns.append(fromView(rc::nameOf(column)));
    }
    QCOMPARE(columns, (texts({"Expected second score", "Standard error", "Change index", "p",
                              "Verdict", "Range without real change"})));
}

// What Save Test writes: the test's name, direction and figures, never the person's scores, which
// are not even read; a score that would be a slip of the keys is no concern of the test's.
void TestReliableChange::testFiguresLeaveThePersonOut() {
    const auto read = readTest("1120|x|.85|100|104|15|15|60|70|10|100|10");
    QVERIFY2(std::holds_alternative<rc::TestFigures>(read), "refused");
    const rc::TestFigures& test = std::get<rc::TestFigures>(read);
    QVERIFY(test == workedTest());
    QVERIFY(!test.values[Entry::FirstScore] && !test.values[Entry::SecondScore]);
    QVERIFY(!rc::checkTestFigures(test));

    // The size and the samples are left out where they are not given.
    const auto bare = readTest("||.85|100|104|15|15", false);
    QVERIFY2(std::holds_alternative<rc::TestFigures>(bare), "refused");
    rc::TestFigures expected = workedTest();
    expected.higherIsBetter = false;
    for (const Entry entry : {Entry::SampleSize, Entry::ClinicalMean, Entry::ClinicalSd,
                              Entry::HealthyMean, Entry::HealthySd}) {
        expected.values[entry].reset();
    }
    QVERIFY(std::get<rc::TestFigures>(bare) == expected);
}

void TestReliableChange::testFiguresAreRefusedAsTheEntriesAre_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("higherIsBetter");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const char* entries, bool higherIsBetter, Entry entry,
                        const char* message) {
        QTest::newRow(name) << QByteArray(entries) << higherIsBetter << entry
                            << QString::fromUtf8(message);
    };
    row("the reliability missing", "||", true, Entry::Reliability,
        "Please enter the test-retest reliability");
    row("a mean with a comma", "||.85|100,5|104|15|15", true, Entry::FirstMean,
        "The mean at the first testing must be a number: type it with a point, as 100.5");
    row("a reliability of 1", "||1|100|104|15|15", true, Entry::Reliability,
        "The change cannot be judged when the test-retest reliability is 1.00");
    row("an SD of 0", "||.85|100|104|15|0", true, Entry::SecondSd,
        "The SD at the second testing must be greater than 0");
    row("a size of 2", "||.85|100|104|15|15|2", true, Entry::SampleSize,
        "The size of the retest sample must be a whole number of at least 3");
    row("one of the samples' entries alone", "||.85|100|104|15|15||70", true, Entry::ClinicalSd,
        "Please enter the SD of a clinical sample");
    row("a mean with an exponent", "||.85|1e2|104|15|15", true, Entry::FirstMean,
        "The mean at the first testing must be a number");
    row("samples on the wrong sides, lower is better", "||.85|100|104|15|15||70|10|100|10", false,
        Entry::HealthyMean,
        "The mean of a healthy sample must be below the mean of a clinical sample when Higher "
        "scores are better is unchecked");
}

void TestReliableChange::testFiguresAreRefusedAsTheEntriesAre() {
    QFETCH(QByteArray, entries);
    QFETCH(bool, higherIsBetter);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    coretest::checkRefusal(readTest(entries, higherIsBetter), entry, message);
}

// A file's figures pass the very checks the entries do: each row changes the worked test.
void TestReliableChange::figuresOfAFileAreCheckedAsTheEntriesAre_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    QTest::newRow("no mean at the first testing")
        << 0 << Entry::FirstMean << "Please enter the mean at the first testing";
    QTest::newRow("a reliability above 1")
        << 1 << Entry::Reliability << "Test-retest reliability must range from 0.00 to 1.00";
    QTest::newRow("a size of 3.5")
        << 2 << Entry::SampleSize
        << "The size of the retest sample must be a whole number of at least 3";
    QTest::newRow("a clinical sample without a healthy one")
        << 3 << Entry::HealthyMean << "Please enter the mean of a healthy sample";
    QTest::newRow("samples on the wrong sides for the direction")
        << 4 << Entry::HealthyMean
        << "The mean of a healthy sample must be below the mean of a clinical sample when Higher "
           "scores are better is unchecked";
    QTest::newRow("an SD of -0") << 5 << Entry::FirstSd
                                 << "The SD at the first testing must be greater than 0";
}

void TestReliableChange::figuresOfAFileAreCheckedAsTheEntriesAre() {
    QFETCH(int, change);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    rc::TestFigures test = workedTest();
    switch (change) {
    case 0:
        test.values[Entry::FirstMean].reset();
        break;
    case 1:
        test.values[Entry::Reliability] = 1.5;
        break;
    case 2:
        test.values[Entry::SampleSize] = 3.5;
        break;
    case 3:
        test.values[Entry::HealthyMean].reset();
        test.values[Entry::HealthySd].reset();
        break;
    case 4:
        test.higherIsBetter = false;
        break;
    default:
        test.values[Entry::FirstSd] = -0.0;
        break;
    }
    const std::optional<Refusal> refusal = rc::checkTestFigures(test);
    QVERIFY2(refusal, "taken");
    QCOMPARE(fromView(refusal->message), message);
    QCOMPARE(refusal->entry, entry);
}

QTEST_GUILESS_MAIN(TestReliableChange)
#include "tst_reliable_change.moc"
