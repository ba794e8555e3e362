#include "../support/TextLists.h"
#include "CoreTestSupport.h"
#include "formatting.h"
#include "singlecase.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <string>

using quorvel::Level;
using quorvel::singlecase::Column;
using quorvel::singlecase::DisplayTexts;
using quorvel::singlecase::Dissociation;
using quorvel::singlecase::Entry;
using quorvel::singlecase::Interval;
using quorvel::singlecase::Line;
using quorvel::singlecase::Options;
using quorvel::singlecase::Refusal;
using quorvel::singlecase::Results;
using quorvel::singlecase::Task;
using quorvel::singlecase::Texts;
using quorvel::singlecase::Verdict;
namespace sc = quorvel::singlecase;
using Outcome = quorvel::Outcome<Results, Entry>;

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Level)
Q_DECLARE_METATYPE(Task)
Q_DECLARE_METATYPE(Dissociation)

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

// The ten entries written in one text, separated by '|', in the order of the window:
// name 1|score 1|mean 1|SD 1|name 2|score 2|mean 2|SD 2|number of controls|correlation.
// Entries left out at the end are empty.
Outcome compute(const QByteArray& entries, Options options = {}) {
    QList<QByteArray> parts = entries.split('|');
    if (parts.size() > qsizetype(Texts::size())) {
        qFatal("a row has at most ten entries: %s", entries.constData());
    }
    while (parts.size() < qsizetype(Texts::size())) {
        parts.append(QByteArray());
    }
    Texts typed;
    for (const Entry entry : quorvel::allOf<Entry>()) {
        typed[entry] = view(parts[qsizetype(quorvel::indexOf(entry))]);
    }
    return sc::computeSingleCase(typed, options);
}

QString describe(const Outcome& outcome) {
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
        return QStringLiteral("refused: ") + fromView(refusal->message);
    }
    return QStringLiteral("computed");
}

QStringList rowOf(const Results& results, Task task) {
    QStringList shown;
    const auto row = sc::formatResults(results).rows[task];
    if (!row) {
        return {QStringLiteral("(absent)")};
    }
    for (const Column column : quorvel::allOf<Column>()) {
        shown.append(QString::fromStdString((*row)[column]));
    }
    return shown;
}

QStringList linesOf(const Results& results) {
    const auto lines = sc::formatResults(results).lines;
    if (!lines) {
        return {QStringLiteral("(absent)")};
    }
    QStringList shown;
    for (const Line line : quorvel::allOf<Line>()) {
        shown.append(QString::fromStdString((*lines)[line]));
    }
    return shown;
}

QByteArray repeated(char c, int count) {
    return QByteArray(count, c);
}

// 1 followed by `zeros` zeros, as typed.
QByteArray powerOfTen(int zeros) {
    return "1" + repeated('0', zeros);
}

bool within(double actual, double expected, double relative) {
    return std::abs(actual - expected) <= relative * std::max(1.0, std::abs(expected));
}

// The published example of the single case: patient DF against 28 controls on the visual
// size-weight illusion, entered as z scores (mean 0, SD 1); the second task is the kinaesthetic
// illusion.
const char* const dfVisual = "|-1.754857|0|1";
const char* const dfKinaesthetic = "|-0.7836956|0|1";

} // namespace

class TestSingleCase : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void publishedRows_data();
    void publishedRows();
    void publishedLinesForTwoTasks_data();
    void publishedLinesForTwoTasks();
    void intervalsAgainstAnIndependentComputation_data();
    void intervalsAgainstAnIndependentComputation();
    void nonCentralTBySeriesAndByIntegralAgree_data();
    void nonCentralTBySeriesAndByIntegralAgree();
    void intervalsJoinWhereTheMethodChanges_data();
    void intervalsJoinWhereTheMethodChanges();
    void extremeCasesGiveFiniteFigures_data();
    void extremeCasesGiveFiniteFigures();
    void mirrorCasesJudgeTheSame_data();
    void mirrorCasesJudgeTheSame();
    void revisedTestNeitherCancelsNorOverflows_data();
    void revisedTestNeitherCancelsNorOverflows();
    void dissociations_data();
    void dissociations();
    void dissociationsFromTheEntries_data();
    void dissociationsFromTheEntries();
    void refusalsComeOneAtATimeInOrder_data();
    void refusalsComeOneAtATimeInOrder();
    void figuresBeyondTheDoubleRangeAreRefused_data();
    void figuresBeyondTheDoubleRangeAreRefused();
    void oneTaskLeavesTheSecondRowAndTheLinesOut();
    void shares_data();
    void shares();
    void namesOfTasksOnOneLine_data();
    void namesOfTasksOnOneLine();
    void labelsHeadersLinesAndWords();
    void keyCodes_data();
    void keyCodes();
};

// Whole rows of the table against published output. The figures they print are rounded; where
// a source prints fewer digits than the table, the table's further digits were worked out
// independently (30 digits, Python's mpmath: the t distribution as a regularised incomplete
// beta function, the non-central t as its defining integral).
void TestSingleCase::publishedRows_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("lowerIsDeficit");
    QTest::addColumn<Level>("level");
    QTest::addColumn<QStringList>("row");
    // singcar (R package) README and vignette, TD(): t = -1.7243, df = 27, p = 0.04804,
    // Z-CC -1.754857 with 95 % CI [-2.34, -1.15], proportion below the case 4.804 %, whose
    // interval the package's Bayesian twin (BTD) gives as [0.96, 12.44].
    QTest::newRow("singcar, DF's visual size-weight illusion")
        << QByteArray(dfVisual) + "|||||28" << true << l95
        << texts({"First task", "-1.72", "27", ".048", ".096", "deficit", "-1.75", "-2.34 to -1.15",
                  "4.80 % (0.96 % to 12.44 %)"});
    // neuropsytools (R package) reference, deficit(score = 130, ctrl.mean = 100, ctrl.sd = 15,
    // ctrl.n = 30): t 1.97, p 0.06 (two-tailed), 0.97 (one-tailed, lower) and 0.03 (one-tailed,
    // higher), z-cc 2.00 (1.37 to 2.62), abnormality 97.06 % (91.45 % to 99.56 %) when lower
    // scores show a deficit and 2.94 % (0.44 % to 8.55 %) when higher ones do.
    QTest::newRow("neuropsytools deficit(), lower scores a deficit")
        << QByteArray("Fluency|130|100|15|||||30") << true << l95
        << texts({"Fluency", "1.97", "29", ".971", ".059", "no deficit", "2.00", "1.37 to 2.62",
                  "97.06 % (91.45 % to 99.56 %)"});
    QTest::newRow("neuropsytools deficit(), higher scores a deficit")
        << QByteArray("Fluency|130|100|15|||||30") << false << l95
        << texts({"Fluency", "1.97", "29", ".029", ".059", "deficit", "2.00", "1.37 to 2.62",
                  "2.94 % (0.44 % to 8.55 %)"});
    // Crawford & Howell (1998), the example of p. 483 as MATLAB Answers quotes it (a score of
    // 33 against 15 controls with mean 50 and SD 10): significant as a z of -1.70 would be, not
    // by the modified t. The figures are our own independent ones; the paper's own were not at
    // hand.
    QTest::newRow("Crawford & Howell (1998), 33 against 50 and 10, 15 controls")
        << QByteArray("|33|50|10|||||15") << true << l95
        << texts({"First task", "-1.65", "14", ".061", ".122", "no deficit", "-1.70",
                  "-2.49 to -0.89", "6.10 % (0.64 % to 18.80 %)"});
    // The case of the issue: 20 SDs below 20 controls at ceiling.
    QTest::newRow("20 SDs below 20 controls")
        << QByteArray("|0|30|1.5|||||20") << true << l95
        << texts({"First task", "-19.52", "19", "< .001", "< .001", "deficit", "-20.00",
                  "-26.31 to -13.68", "< 0.01 % (< 0.01 % to < 0.01 %)"});
    // The levels of the singcar example, worked out independently.
    QTest::newRow("singcar example at 90 %")
        << QByteArray(dfVisual) + "|||||28" << true << l90
        << texts({"First task", "-1.72", "27", ".048", ".096", "deficit", "-1.75", "-2.24 to -1.25",
                  "4.80 % (1.24 % to 10.66 %)"});
    QTest::newRow("singcar example at 99 %: no deficit")
        << QByteArray(dfVisual) + "|||||28" << true << l99
        << texts({"First task", "-1.72", "27", ".048", ".096", "no deficit", "-1.75",
                  "-2.54 to -0.98", "4.80 % (0.56 % to 16.44 %)"});
}

void TestSingleCase::publishedRows() {
    QFETCH(QByteArray, entries);
    QFETCH(bool, lowerIsDeficit);
    QFETCH(Level, level);
    QFETCH(QStringList, row);
    const Outcome outcome = compute(entries, {level, lowerIsDeficit});
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(rowOf(*results, Task::First), row);
}

void TestSingleCase::publishedLinesForTwoTasks_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QStringList>("secondRow");
    QTest::addColumn<QStringList>("lines");
    // singcar README, RSDT(): z -1.7548574 and -0.7836956, approx. abs. t = 1.015, df = 27,
    // p-value = 0.3191, Z-DCC -1.0647889, 15.9560625 % of controls with a more extreme
    // difference. Our t takes the sign of z1 - z2.
    QTest::newRow("singcar, visual then kinaesthetic")
        << QByteArray(dfVisual) + "|" + dfKinaesthetic + "|28|.5840643"
        << texts({"Second task", "-0.77", "27", ".224", ".448", "no deficit", "-0.78",
                  "-1.20 to -0.35", "22.40 % (11.45 % to 36.19 %)"})
        << texts({"-1.06", "t = 1.01, p = .319", "15.96 %", "no dissociation"});
    QTest::newRow("singcar, kinaesthetic then visual")
        << QByteArray("Kinaesthetic") + dfKinaesthetic + "|Visual" + dfVisual + "|28|.5840643"
        << texts({"Visual", "-1.72", "27", ".048", ".096", "deficit", "-1.75", "-2.34 to -1.15",
                  "4.80 % (0.96 % to 12.44 %)"})
        << texts({"1.06", "t = 1.01, p = .319", "15.96 %", "no dissociation"});
    // neuropsytools reference, discrep(100, 15, 110, 10, 0.5, 30, 130, 120) with the second
    // test's direction turned round (z 2 and -1): z-dcc 3.00, t-value 2.87, abnormality 0.38 %.
    // Here the second score is 100, one SD below its mean, for the same z.
    QTest::newRow("neuropsytools discrep()")
        << QByteArray("Fluency|130|100|15|Sequencing|100|110|10|30|.5")
        << texts({"Sequencing", "-0.98", "29", ".167", ".333", "no deficit", "-1.00",
                  "-1.43 to -0.55", "16.67 % (7.57 % to 28.97 %)"})
        << texts({"3.00", "t = 2.87, p = .008", "0.38 %", "no dissociation"});
}

void TestSingleCase::publishedLinesForTwoTasks() {
    QFETCH(QByteArray, entries);
    QFETCH(QStringList, secondRow);
    QFETCH(QStringList, lines);
    const Outcome outcome = compute(entries);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(rowOf(*results, Task::Second), secondRow);
    QCOMPARE(linesOf(*results), lines);
}

// The limits of Z-CC before rounding, against the same independent computation (mpmath, 25 to
// 30 digits: the non-central t as the integral of its definition, its roots by bisection).
void TestSingleCase::intervalsAgainstAnIndependentComputation_data() {
    QTest::addColumn<double>("zcc");
    QTest::addColumn<double>("controls");
    QTest::addColumn<Level>("level");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("relative");
    QTest::newRow("singcar example")
        << -1.754857 << 28.0 << l95 << -2.3432715152 << -1.15336448031 << 1e-9;
    QTest::newRow("singcar example at 90 %")
        << -1.754857 << 28.0 << l90 << -2.2439091549 << -1.24504263403 << 1e-9;
    QTest::newRow("singcar example at 99 %")
        << -1.754857 << 28.0 << l99 << -2.5391342323 << -0.976333481404 << 1e-9;
    QTest::newRow("neuropsytools example")
        << 2.0 << 30.0 << l95 << 1.36926397201 << 2.61880691784 << 1e-9;
    QTest::newRow("Crawford & Howell example")
        << -1.7 << 15.0 << l95 << -2.49078484586 << -0.885198997079 << 1e-9;
    QTest::newRow("20 SDs below 20 controls")
        << -20.0 << 20.0 << l95 << -26.3129252545 << -13.6766920047 << 1e-9;
    QTest::newRow("40 SDs below 5 controls")
        << -40.0 << 5.0 << l95 << -66.7753191460663 << -13.9019702190982 << 1e-9;
    QTest::newRow("half an SD above 4 controls")
        << 0.5 << 4.0 << l95 << -0.584919028650526 << 1.51804763912553 << 1e-9;
    // Beyond the reach of Boost's series: two controls, 2121 and a million SDs out.
    QTest::newRow("2121 SDs above two controls")
        << 2121.3203435596424 << 2.0 << l95 << 66.4779024813751 << 4754.73346833028 << 1e-9;
    QTest::newRow("a million SDs below two controls")
        << -1e6 << 2.0 << l95 << -2241402.72760551 << -31337.9820214344 << 1e-9;
}

void TestSingleCase::intervalsAgainstAnIndependentComputation() {
    QFETCH(double, zcc);
    QFETCH(double, controls);
    QFETCH(Level, level);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, relative);
    const Interval interval = sc::zccInterval(zcc, controls, level);
    QVERIFY2(within(interval.low, low, relative),
             qPrintable(QString::number(interval.low, 'g', 15)));
    QVERIFY2(within(interval.high, high, relative),
             qPrintable(QString::number(interval.high, 'g', 15)));
}

// P(T ≤ t) against the independent computation, by Boost's series and by the integral, where
// both reach: the series loses digits as δ and the degrees of freedom grow, which is why the
// window turns to the integral beyond seriesReach.
void TestSingleCase::nonCentralTBySeriesAndByIntegralAgree_data() {
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("degreesOfFreedom");
    QTest::addColumn<double>("delta");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("seriesTolerance");
    QTest::newRow("3000, 1 df, δ 6000") << 3000.0 << 1.0 << 6000.0 << 0.0455002758943513 << 1e-8;
    QTest::newRow("20000, 1 df, δ 20000") << 20000.0 << 1.0 << 20000.0 << 0.317310508467841 << 1e-7;
    QTest::newRow("-20000, 100 df, δ -20000")
        << -20000.0 << 100.0 << -20000.0 << 0.518808308431421 << 1e-7;
    QTest::newRow("10000, 10^6 df, δ 10000")
        << 10000.0 << 1e6 << 10000.0 << 0.499814702483152 << 1e-5;
}

void TestSingleCase::nonCentralTBySeriesAndByIntegralAgree() {
    QFETCH(double, t);
    QFETCH(double, degreesOfFreedom);
    QFETCH(double, delta);
    QFETCH(double, expected);
    QFETCH(double, seriesTolerance);
    const double integral = sc::nonCentralTBelowByIntegral(t, degreesOfFreedom, delta);
    QVERIFY2(std::abs(integral - expected) <= 1e-11,
             qPrintable(QString::number(integral, 'g', 15)));
    const double series = sc::nonCentralTBelowBySeries(t, degreesOfFreedom, delta);
    QVERIFY2(std::abs(series - expected) <= seriesTolerance,
             qPrintable(QString::number(series, 'g', 15)));
}

// On either side of |Z-CC·√n| = seriesReach (series, then integral) and of 10^6 degrees of
// freedom (root finding, then the expansion) the limits meet.
void TestSingleCase::intervalsJoinWhereTheMethodChanges_data() {
    QTest::addColumn<double>("zcc");
    QTest::addColumn<double>("controls");
    QTest::addColumn<double>("otherZcc");
    QTest::addColumn<double>("otherControls");
    QTest::addColumn<double>("relative");
    const double reach = sc::seriesReach;
    for (const double controls : {2.0, 5.0, 101.0, 10001.0}) {
        const double edge = reach / std::sqrt(controls);
        QTest::addRow("series to integral, %g controls", controls)
            << std::nextafter(edge, 0.0) << controls << std::nextafter(edge, 2 * edge) << controls
            << 1e-8;
        QTest::addRow("series to integral, %g controls, below the mean", controls)
            << -std::nextafter(edge, 0.0) << controls << -std::nextafter(edge, 2 * edge) << controls
            << 1e-8;
    }
    for (const double zcc : {-0.01, 3.0, 1e4}) {
        QTest::addRow("root finding to expansion, Z-CC %g", zcc)
            << zcc << 1e6 + 1 << zcc << 1e6 + 2 << 1e-8;
    }
}

void TestSingleCase::intervalsJoinWhereTheMethodChanges() {
    QFETCH(double, zcc);
    QFETCH(double, controls);
    QFETCH(double, otherZcc);
    QFETCH(double, otherControls);
    QFETCH(double, relative);
    for (const Level level : {l90, l95, l99}) {
        const Interval one = sc::zccInterval(zcc, controls, level);
        const Interval other = sc::zccInterval(otherZcc, otherControls, level);
        QVERIFY2(
            within(one.low, other.low, relative),
            qPrintable(
                QStringLiteral("%1 and %2").arg(one.low, 0, 'g', 15).arg(other.low, 0, 'g', 15)));
        QVERIFY2(
            within(one.high, other.high, relative),
            qPrintable(
                QStringLiteral("%1 and %2").arg(one.high, 0, 'g', 15).arg(other.high, 0, 'g', 15)));
    }
}

// However far out the case and however many the controls: finite figures, Z-CC within its
// interval, p a share that agrees with t and the verdict, intervals that widen with the level,
// and texts that are numbers.
void TestSingleCase::extremeCasesGiveFiniteFigures_data() {
    QTest::addColumn<QByteArray>("scoreMeanSd");
    const QByteArray tiny = "0." + repeated('0', 300) + "1";
    QTest::newRow("at the mean") << QByteArray("50|50|10");
    QTest::newRow("a hair below the mean") << QByteArray("49.9999999|50|10");
    QTest::newRow("a little below") << QByteArray("45|50|10");
    QTest::newRow("20 SDs below") << QByteArray("0|30|1.5");
    QTest::newRow("20 SDs above") << QByteArray("60|30|1.5");
    QTest::newRow("10^4 SDs below") << QByteArray("-99950|50|10");
    QTest::newRow("10^6 SDs above") << QByteArray("1000000|0|1");
    QTest::newRow("10^300 SDs below") << "-" + powerOfTen(300) + "|0|1";
    QTest::newRow("an SD of 10^-301") << "1|0|" + tiny;
    QTest::newRow("a score and mean at opposite ends of the doubles")
        << "-" + powerOfTen(307) + "|" + powerOfTen(307) + "|" + powerOfTen(300);
}

void TestSingleCase::extremeCasesGiveFiniteFigures() {
    QFETCH(QByteArray, scoreMeanSd);
    for (const QByteArray& controls : {QByteArray("2"), QByteArray("20"), QByteArray("1000"),
                                       QByteArray("1000002"), powerOfTen(300)}) {
        for (const bool lowerIsDeficit : {true, false}) {
            Interval previous{0.0, 0.0};
            for (const Level level : {l90, l95, l99}) {
                const QByteArray entries = "|" + scoreMeanSd + "|||||" + controls;
                const QString what =
                    QString::fromLatin1(entries) + QStringLiteral(", level %1, lower %2")
                                                       .arg(quorvel::percentOf(level))
                                                       .arg(lowerIsDeficit);
                const Outcome outcome = compute(entries, {level, lowerIsDeficit});
                const auto* results = std::get_if<Results>(&outcome);
                QVERIFY2(results, qPrintable(what + QStringLiteral(": ") + describe(outcome)));
                const sc::TaskResults& task = *results->tasks[Task::First];
                const double alpha = quorvel::alphaOf(level);
                const bool finite = std::isfinite(task.zcc) && std::isfinite(task.t) &&
                                    std::isfinite(task.zInterval.low) &&
                                    std::isfinite(task.zInterval.high);
                QVERIFY2(finite, qPrintable(what));
                QVERIFY2(task.zInterval.low <= task.zcc && task.zcc <= task.zInterval.high,
                         qPrintable(what));
                QVERIFY2(task.oneTailedP >= 0 && task.oneTailedP <= 1 && task.twoTailedP >= 0 &&
                             task.twoTailedP <= 1,
                         qPrintable(what));
                QVERIFY2((task.verdict == Verdict::Deficit) == (task.oneTailedP < alpha),
                         qPrintable(what));
                // The one-tailed p lies on the deficit's side of 1/2 exactly when t does.
                const bool towardsDeficit = lowerIsDeficit ? task.t < 0 : task.t > 0;
                QVERIFY2(task.t == 0 || towardsDeficit == (task.oneTailedP < 0.5),
                         qPrintable(what));
                QVERIFY2(task.shareInterval.low <= task.shareInterval.high, qPrintable(what));
                if (level != l90) {
                    QVERIFY2(task.zInterval.low <= previous.low &&
                                 previous.high <= task.zInterval.high,
                             qPrintable(what + QStringLiteral(": narrower than the lower level")));
                }
                previous = task.zInterval;
                static const QRegularExpression figure(
                    QStringLiteral("^-?[0-9]+\\.[0-9]{2}( to -?[0-9]+\\.[0-9]{2})?$"));
                const QStringList row = rowOf(*results, Task::First);
                for (const Column column : {Column::T, Column::Zcc, Column::ZccInterval}) {
                    const QString cell = row[int(column)];
                    QVERIFY2(figure.match(cell).hasMatch(),
                             qPrintable(what + QStringLiteral(": ") + cell));
                }
            }
        }
    }
}

// A case mirrored about the controls' mean, judged with the other direction, shows the same p,
// verdict and shares, and t, Z-CC and its interval with the other sign.
void TestSingleCase::mirrorCasesJudgeTheSame_data() {
    QTest::addColumn<QByteArray>("lowerEntries");
    QTest::addColumn<QByteArray>("higherEntries");
    QTest::newRow("singcar example, as times")
        << QByteArray(dfVisual) + "|||||28" << QByteArray("|1.754857|0|1|||||28");
    QTest::newRow("a slow case among 12 controls")
        << QByteArray("Errors|4|10|2|||||12") << QByteArray("Errors|16|10|2|||||12");
    QTest::newRow("20 SDs out") << QByteArray("|0|30|1.5|||||20")
                                << QByteArray("|60|30|1.5|||||20");
    QTest::newRow("two tasks") << QByteArray("|85|100|15||8|10|3|25|.6")
                               << QByteArray("|115|100|15||12|10|3|25|.6");
}

void TestSingleCase::mirrorCasesJudgeTheSame() {
    QFETCH(QByteArray, lowerEntries);
    QFETCH(QByteArray, higherEntries);
    const Outcome lower = compute(lowerEntries, {l95, true});
    const Outcome higher = compute(higherEntries, {l95, false});
    const auto* low = std::get_if<Results>(&lower);
    const auto* high = std::get_if<Results>(&higher);
    QVERIFY2(low && high, qPrintable(describe(lower) + describe(higher)));
    const auto negated = [](QString text) {
        return text.startsWith(QLatin1Char('-')) ? text.mid(1) : QLatin1Char('-') + text;
    };
    for (const Task task : quorvel::allOf<Task>()) {
        const QStringList one = rowOf(*low, task);
        const QStringList other = rowOf(*high, task);
        if (one.size() == 1) {
            QCOMPARE(other.size(), 1);
            continue;
        }
        for (const Column column : {Column::OneTailedP, Column::TwoTailedP, Column::Verdict,
                                    Column::Share, Column::DegreesOfFreedom}) {
            QCOMPARE(other[int(column)], one[int(column)]);
        }
        QCOMPARE(other[int(Column::T)], negated(one[int(Column::T)]));
        QCOMPARE(other[int(Column::Zcc)], negated(one[int(Column::Zcc)]));
        const QStringList limits = one[int(Column::ZccInterval)].split(QStringLiteral(" to "));
        QCOMPARE(other[int(Column::ZccInterval)],
                 negated(limits[1]) + QStringLiteral(" to ") + negated(limits[0]));
    }
    if (low->difference) {
        QCOMPARE(high->difference->dissociation, low->difference->dissociation);
        QCOMPARE(linesOf(*high)[int(Line::LargerDifference)],
                 linesOf(*low)[int(Line::LargerDifference)]);
    }
}

// The stable form against the textbook one, worked out independently with 30 digits where the
// textbook one in doubles would cancel or overflow.
void TestSingleCase::revisedTestNeitherCancelsNorOverflows_data() {
    QTest::addColumn<double>("z1");
    QTest::addColumn<double>("z2");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("controls");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("relative");
    QTest::newRow("singcar example")
        << -1.7548574 << -0.7836956 << 0.5840643 << 28.0 << -1.01498745938782 << 1e-6;
    QTest::newRow("neuropsytools example")
        << 2.0 << -1.0 << 0.5 << 30.0 << 2.86691557113591 << 1e-13;
    QTest::newRow("a classical dissociation")
        << -3.0 << 0.0 << 0.5 << 20.0 << -2.79547430670068 << 1e-13;
    QTest::newRow("a strong dissociation")
        << -8.0 << -2.5 << 0.5 << 20.0 << -5.06143010079704 << 1e-13;
    // b² − 4ad would lose every digit here: 4ad is 10^-17 of b².
    QTest::newRow("a tiny difference at r near 1")
        << 1e-10 << 0.0 << 0.999999 << 20.0 << 6.53929513142663e-8 << 1e-12;
    QTest::newRow("no difference") << 2.5 << 2.5 << 0.3 << 10.0 << 0.0 << 0.0;
}

void TestSingleCase::revisedTestNeitherCancelsNorOverflows() {
    QFETCH(double, z1);
    QFETCH(double, z2);
    QFETCH(double, r);
    QFETCH(double, controls);
    QFETCH(double, expected);
    QFETCH(double, relative);
    const double t = sc::revisedStandardizedDifferenceT(z1, z2, r, controls);
    QVERIFY2(std::abs(t - expected) <= relative * std::abs(expected),
             qPrintable(QString::number(t, 'g', 15)));
    // Entries at the ends of the double range give finite figures of the right size: for huge
    // samples t tends to Z-DCC, for huge differences it grows as its square root.
    const double huge = 1e300;
    const double many = sc::revisedStandardizedDifferenceT(3.0, 0.0, 0.5, huge);
    QVERIFY2(within(many, sc::standardizedDifference(3.0, 0.0, 0.5), 1e-12),
             qPrintable(QString::number(many, 'g', 17)));
    for (const double difference : {1e150, 1e300, 1.7e308}) {
        for (const double correlation : {-0.999999, 0.0, 0.9999999999999999}) {
            const double far = sc::revisedStandardizedDifferenceT(difference, 0.0, correlation, 20);
            QVERIFY2(std::isfinite(far) && far > 0, qPrintable(QString::number(far)));
        }
    }
}

void TestSingleCase::dissociations_data() {
    QTest::addColumn<bool>("firstDeficit");
    QTest::addColumn<bool>("secondDeficit");
    QTest::addColumn<bool>("significant");
    QTest::addColumn<Dissociation>("expected");
    QTest::newRow("a deficit on the first only, significant")
        << true << false << true << Dissociation::Classical;
    QTest::newRow("a deficit on the second only, significant")
        << false << true << true << Dissociation::Classical;
    QTest::newRow("deficits on both, significant") << true << true << true << Dissociation::Strong;
    QTest::newRow("no deficit, significant") << false << false << true << Dissociation::None;
    QTest::newRow("a deficit on one, not significant")
        << true << false << false << Dissociation::None;
    QTest::newRow("deficits on both, not significant")
        << true << true << false << Dissociation::None;
}

void TestSingleCase::dissociations() {
    QFETCH(bool, firstDeficit);
    QFETCH(bool, secondDeficit);
    QFETCH(bool, significant);
    QFETCH(Dissociation, expected);
    QCOMPARE(sc::dissociationOf(firstDeficit, secondDeficit, significant), expected);
}

// Worked out independently: a case at z -3 and 0 (t -2.93, p .0043; RSDT t -2.80, p .012),
// and at -8 and -2.5 (t -7.81 and -2.44, p .00000012 and .012; RSDT t -5.06, p .00007).
void TestSingleCase::dissociationsFromTheEntries_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("lowerIsDeficit");
    QTest::addColumn<Level>("level");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("classical") << QByteArray("|-3|0|1||0|0|1|20|.5") << true << l95
                               << texts({"-3.00", "t = 2.80, p = .012", "0.58 %",
                                         "classical dissociation"});
    QTest::newRow("classical, but not at 99 %")
        << QByteArray("|-3|0|1||0|0|1|20|.5") << true << l99
        << texts({"-3.00", "t = 2.80, p = .012", "0.58 %", "no dissociation"});
    QTest::newRow("strong") << QByteArray("|-8|0|1||-2.5|0|1|20|.5") << true << l95
                            << texts({"-5.50", "t = 5.06, p < .001", "< 0.01 %",
                                      "strong dissociation"});
    QTest::newRow("strong, as times")
        << QByteArray("|8|0|1||2.5|0|1|20|.5") << false << l95
        << texts({"5.50", "t = 5.06, p < .001", "< 0.01 %", "strong dissociation"});
    QTest::newRow("a large difference the wrong way for a deficit")
        << QByteArray("|8|0|1||2.5|0|1|20|.5") << true << l95
        << texts({"5.50", "t = 5.06, p < .001", "< 0.01 %", "no dissociation"});
}

void TestSingleCase::dissociationsFromTheEntries() {
    QFETCH(QByteArray, entries);
    QFETCH(bool, lowerIsDeficit);
    QFETCH(Level, level);
    QFETCH(QStringList, lines);
    const Outcome outcome = compute(entries, {level, lowerIsDeficit});
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(linesOf(*results), lines);
}

void TestSingleCase::refusalsComeOneAtATimeInOrder_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const QByteArray& entries, Entry entry,
                        const char* message) {
        QTest::newRow(name) << entries << entry << QString::fromUtf8(message);
    };
    const QByteArray beyond = powerOfTen(400);
    // 1. Empty or no number, entry by entry; the second task all or nothing.
    row("all empty", "", Entry::FirstScore, "Please enter the score of the case on the first task");
    row("a name alone", "Naming", Entry::FirstScore,
        "Please enter the score of the case on the first task");
    row("mean empty", "|12||3|||||20", Entry::FirstMean,
        "Please enter the mean of the controls on the first task");
    row("SD empty", "|12|20|||||20", Entry::FirstSd,
        "Please enter the SD of the controls on the first task");
    row("number of controls empty", "|12|20|3", Entry::Controls,
        "Please enter the number of controls");
    row("a score that is no number, before an empty mean", "|1e2||3|||||20", Entry::FirstScore,
        "The score of the case on the first task must be a number");
    row("a comma in the SD", "|12|20|3,5|||||20", Entry::FirstSd,
        "The SD of the controls on the first task must be a number: type it with a point, as 3.5");
    row("a lone minus as the number of controls", "|12|20|3|||||-", Entry::Controls,
        "The number of controls must be a number");
    row("the second task's name alone", "|12|20|3|Reading||||20", Entry::SecondScore,
        "Please enter the score of the case on the second task, or leave the second task empty");
    row("the correlation alone", "|12|20|3|||||20|.5", Entry::SecondScore,
        "Please enter the score of the case on the second task, or leave the second task empty");
    row("the second SD missing", "|12|20|3||7|9||20|.5", Entry::SecondSd,
        "Please enter the SD of the controls on the second task, or leave the second task empty");
    row("the correlation missing", "|12|20|3||7|9|2|20", Entry::Correlation,
        "Please enter the correlation between the tasks in the controls, or leave the second "
        "task empty");
    row("a missing entry of the second task before an SD of 0", "|12|20|0||7||2|20|.5",
        Entry::SecondMean,
        "Please enter the mean of the controls on the second task, or leave the second task "
        "empty");
    row("a correlation that is no number", "|12|20|3||7|9|2|20|.5.", Entry::Correlation,
        "The correlation between the tasks in the controls must be a number");
    row("the number of controls missing before a second task's empty entry", "|12|20|3||7",
        Entry::SecondMean,
        "Please enter the mean of the controls on the second task, or leave the second task "
        "empty");
    // 2. SDs above 0, a whole number of controls of at least 2, |r| below 1, in order.
    row("SD of 0", "|12|20|0|||||1", Entry::FirstSd,
        "The SD of the controls on the first task must be greater than 0");
    row("SD of -0, pasted", "|12|20|-0|||||20", Entry::FirstSd,
        "The SD of the controls on the first task must be greater than 0");
    row("a positive SD too small for a double", "|12|20|0." + repeated('0', 400) + "1|||||20",
        Entry::FirstSd, "The SD of the controls on the first task must be greater than 0");
    row("second SD negative", "|12|20|3||7|9|-2|20|.5", Entry::SecondSd,
        "The SD of the controls on the second task must be greater than 0");
    row("one control", "|12|20|3|||||1", Entry::Controls,
        "The number of controls must be a whole number of at least 2");
    row("2.5 controls, pasted", "|12|20|3|||||2.5", Entry::Controls,
        "The number of controls must be a whole number of at least 2");
    row("controls beyond the double range", "|12|20|3|||||" + beyond, Entry::Controls,
        "The number of controls must be a whole number of at least 2");
    row("a correlation above 1", "|12|20|3||7|9|2|20|1.5", Entry::Correlation,
        "Correlation between the tasks in the controls must range from -1.00 to 1.00");
    row("a correlation below -1", "|12|20|3||7|9|2|20|-1.01", Entry::Correlation,
        "Correlation between the tasks in the controls must range from -1.00 to 1.00");
    row("a correlation of 1", "|12|20|3||7|9|2|20|1", Entry::Correlation,
        "The difference between the tasks cannot be tested when their correlation is 1.00 or "
        "-1.00");
    row("a correlation of -1.000", "|12|20|3||7|9|2|20|-1.000", Entry::Correlation,
        "The difference between the tasks cannot be tested when their correlation is 1.00 or "
        "-1.00");
    row("an SD of 0 before one control", "|12|20|3||7|9|0|1|.5", Entry::SecondSd,
        "The SD of the controls on the second task must be greater than 0");
    // 3. Entries beyond the double range, once everything else is right.
    row("a score beyond the double range", "|-" + beyond + "|20|3|||||20", Entry::FirstScore,
        "The score of the case on the first task is too large to compute with");
    row("a second mean beyond it", "|12|20|3||7|" + beyond + "|2|20|.5", Entry::SecondMean,
        "The mean of the controls on the second task is too large to compute with");
    row("an SD beyond it", "|12|20|" + beyond + "|||||20", Entry::FirstSd,
        "The SD of the controls on the first task is too large to compute with");
    row("a score beyond it after one control", "|" + beyond + "|20|3|||||1", Entry::Controls,
        "The number of controls must be a whole number of at least 2");
}

void TestSingleCase::refusalsComeOneAtATimeInOrder() {
    QFETCH(QByteArray, entries);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    coretest::checkRefusal(compute(entries), entry, message);
}

// Entries within the double range whose figures are not.
void TestSingleCase::figuresBeyondTheDoubleRangeAreRefused_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    const QByteArray e307 = powerOfTen(307);
    const QByteArray tiny = "0." + repeated('0', 300) + "1";
    QTest::newRow("Z-CC of a tiny SD, the larger of score and mean named")
        << "|" + e307 + "|1|" + tiny + "|||||20" << Entry::FirstScore
        << "The score of the case on the first task is too large to compute with";
    QTest::newRow("its limits, near the end of the doubles")
        << QByteArray("|0|") + "17" + repeated('0', 307) + "|1|||||20" << Entry::FirstMean
        << "The mean of the controls on the first task is too large to compute with";
    QTest::newRow("the difference of two Z-CCs each at the end of the doubles")
        << "|-" + e307 + "|0|.1||" + e307 + "|0|.1|10000000|.5" << Entry::FirstScore
        << "The score of the case on the first task is too large to compute with";
    QTest::newRow("Z-DCC at r near 1")
        << "|" + e307 + "|0|1||0|0|1|20|.9999999999" << Entry::FirstScore
        << "The score of the case on the first task is too large to compute with";
}

void TestSingleCase::figuresBeyondTheDoubleRangeAreRefused() {
    QFETCH(QByteArray, entries);
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    coretest::checkRefusal(compute(entries), entry, message);
}

void TestSingleCase::oneTaskLeavesTheSecondRowAndTheLinesOut() {
    // Blanks in the second task's name are no second task.
    const Outcome outcome = compute("Naming|12|20|3| \t||||20");
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QVERIFY(!results->tasks[Task::Second]);
    QVERIFY(!results->difference);
    const DisplayTexts shown = sc::formatResults(*results);
    QVERIFY(!shown.rows[Task::Second]);
    QVERIFY(!shown.lines);
    QCOMPARE(shown.note, std::string("A deficit: a one-tailed p below .05."));
    const Outcome two = compute("|12|20|3||7|9|2|20|.5", {l99, true});
    const auto* both = std::get_if<Results>(&two);
    QVERIFY2(both, qPrintable(describe(two)));
    QCOMPARE(sc::formatResults(*both).note,
             std::string("A deficit: a one-tailed p below .01. A dissociation: a deficit on one "
                         "task or both, and the difference test's two-tailed p below .01."));
}

void TestSingleCase::shares_data() {
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none at all") << 0.0 << "< 0.01 %";
    QTest::newRow("10^-300") << 1e-300 << "< 0.01 %";
    QTest::newRow("just below half a hundredth of a percent") << 0.0000499 << "< 0.01 %";
    QTest::newRow("half a hundredth of a percent") << 0.0000500001 << "0.01 %";
    QTest::newRow("4.80 %") << 0.04804 << "4.80 %";
    QTest::newRow("a hair below all") << 0.9999501 << "> 99.99 %";
    QTest::newRow("all") << 1.0 << "> 99.99 %";
    QTest::newRow("99.99 %") << 0.99994 << "99.99 %";
}

void TestSingleCase::shares() {
    QFETCH(double, share);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(sc::formatShare(share)), shown);
}

void TestSingleCase::namesOfTasksOnOneLine_data() {
    QTest::addColumn<Task>("task");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << Task::First << QByteArray() << "First task";
    QTest::newRow("blanks") << Task::Second << QByteArray(" \t ") << "Second task";
    QTest::newRow("a name") << Task::First << QByteArray("Naming") << "Naming";
    QTest::newRow("blanks around and within")
        << Task::Second << QByteArray("  Trail\tMaking \n B ") << "Trail Making B";
    QTest::newRow("letters beyond ASCII") << Task::First << QByteArray("Wörter") << "Wörter";
}

void TestSingleCase::namesOfTasksOnOneLine() {
    QFETCH(Task, task);
    QFETCH(QByteArray, typed);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(sc::taskName(task, view(typed))), shown);
}

void TestSingleCase::labelsHeadersLinesAndWords() {
    QStringList labels;
    for (const Entry entry : quorvel::allOf<Entry>()) {
        labels.append(QString::fromStdString(sc::labelOf(entry)));
    }
    QCOMPARE(
        labels,
        texts({"Name of the first task", "Score of the case on the first task",
               "Mean of the controls on the first task", "SD of the controls on the first task",
               "Name of the second task", "Score of the case on the second task",
               "Mean of the controls on the second task", "SD of the controls on the second task",
               "Number of controls", "Correlation between the tasks in the controls"}));
    QCOMPARE(fromView(sc::lowerIsDeficitLabel), QStringLiteral("Lower scores show a deficit"));
    QStringList headers;
    for (const Column column : quorvel::allOf<Column>()) {
        headers.append(fromView(sc::headerOf(column, true)));
    }
    QCOMPARE(headers, texts({"Task", "t", "df", "p (one-tailed)", "p (two-tailed)", "Verdict",
                             "Z-CC", "Interval of Z-CC", "People below the case"}));
    QCOMPARE(fromView(sc::headerOf(Column::Share, false)), QStringLiteral("People above the case"));
    QStringList lines;
    for (const Line line : quorvel::allOf<Line>()) {
        lines.append(fromView(sc::nameOf(line)));
    }
    QCOMPARE(lines,
             texts({"Standardized difference (Z-DCC)", "Revised standardized difference test",
                    "Controls with a larger difference", "Dissociation"}));
    QCOMPARE(fromView(sc::wordsOf(Verdict::Deficit)), QStringLiteral("deficit"));
    QCOMPARE(fromView(sc::wordsOf(Verdict::NoDeficit)), QStringLiteral("no deficit"));
    QCOMPARE(fromView(sc::wordsOf(Dissociation::Classical)),
             QStringLiteral("classical dissociation"));
    QCOMPARE(fromView(sc::wordsOf(Dissociation::Strong)), QStringLiteral("strong dissociation"));
    QCOMPARE(fromView(sc::wordsOf(Dissociation::None)), QStringLiteral("no dissociation"));
}

void TestSingleCase::keyCodes_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("accepted");
    for (const Entry entry : quorvel::allOf<Entry>()) {
        if (sc::isName(entry)) {
            continue;
        }
        const std::string noun(sc::nounOf(entry));
        const bool minus = entry == Entry::FirstScore || entry == Entry::FirstMean ||
                           entry == Entry::SecondScore || entry == Entry::SecondMean ||
                           entry == Entry::Correlation;
        const bool point = entry != Entry::Controls;
        const auto row = [&](const char* key, char32_t code, bool accepted) {
            QTest::addRow("%s: %s", noun.c_str(), key) << entry << uint(code) << accepted;
        };
        row("7", U'7', true);
        row("point", U'.', point);
        row("minus", U'-', minus);
        row("comma", U',', false);
        row("e", U'e', false);
    }
}

void TestSingleCase::keyCodes() {
    QFETCH(Entry, entry);
    QFETCH(uint, code);
    QFETCH(bool, accepted);
    QCOMPARE(quorvel::acceptsKeyCode(sc::charactersOf(entry), char32_t(code)), accepted);
}

QTEST_GUILESS_MAIN(TestSingleCase)
#include "tst_single_case.moc"
