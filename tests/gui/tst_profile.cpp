// The Profile window: reached from the Tools menu, its tests added and removed, the worked
// example computed and copied, its refusals, its keys, batteries saved and opened through the
// file dialogs (and a damaged file refused with the window left as it was), and what assistive
// technology finds in it.
#include "../support/FileSizeLimit.h"
#include "ControlWnd.h"
#include "GuiTestSupport.h"
#include "Instances.h"
#include "LowScoresView.h"
#include "ProfileChart.h"
#include "ProfileWnd.h"
#include "ResultsTable.h"
#include "SystemBeep.h"
#include "ToolHelpWnd.h"
#include "batteryfile.h"
#include "quorvel_facts.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <algorithm>

using guitest::FileDialogs;
using guitest::focusedName;
using EntryId = ProfileWnd::EntryId;

namespace {

using Column = quorvel::profile::DeviationColumn;

// The column of the table of deviations.
int dev(Column column) {
    return static_cast<int>(column);
}

struct TestEntries {
    const char* name;
    const char* score;
    const char* reliability;
};

// The worked example: five tests on the scale of index scores.
constexpr TestEntries workedTests[] = {
    {"Verbal", "112", ".92"}, {"Visual", "95", ".89"}, {"Fluid", "104", ".93"},
    {"Memory", "86", ".92"},  {"Speed", "91", ".88"},
};
// Row by row of the lower triangle: with Visual; with Fluid; with Memory; with Speed.
constexpr const char* workedCorrelations[][4] = {
    {".52"}, {".55", ".63"}, {".56", ".45", ".53"}, {".33", ".40", ".35", ".40"}};

const QString workedReport = QString::fromUtf8(
    "Profile, confidence level 95 %\n"
    "Mean of the scale\t100\n"
    "SD of the scale\t15\n"
    "\n"
    "Test\tScore\tReliability\n"
    "Verbal\t112\t.92\n"
    "Visual\t95\t.89\n"
    "Fluid\t104\t.93\n"
    "Memory\t86\t.92\n"
    "Speed\t91\t.88\n"
    "\n"
    "Correlations\tVerbal\tVisual\tFluid\tMemory\n"
    "Visual\t.52\n"
    "Fluid\t.55\t.63\n"
    "Memory\t.56\t.45\t.53\n"
    "Speed\t.33\t.40\t.35\t.40\n"
    "\n"
    "Each score against the person's mean (95 %)\n"
    "Test\tScore\tInterval of the true score\tDeviation\tCritical value\tp\tVerdict\tFrequency\tIn "
    "this direction\t"
    "Reliability of the deviation\n"
    "Verbal\t112.00\t103.06 to 119.02\t14.40\t7.58\t< .001\tstrength\t12.6 %\t6.3 %\t.8313\n"
    "Visual\t95.00\t86.35 to 104.75\t-2.60\t8.54\t.551\tneither\t77.8 %\t38.9 %\t.7765\n"
    "Fluid\t104.00\t96.22 to 111.22\t6.40\t7.23\t.083\tneither\t47.3 %\t23.7 %\t.8292\n"
    "Memory\t86.00\t79.14 to 95.10\t-11.60\t7.58\t.003\tweakness\t22.2 %\t11.1 %\t.8347\n"
    "Speed\t91.00\t82.53 to 101.63\t-6.60\t8.84\t.143\tneither\t56.5 %\t28.3 %\t.8456\n"
    "The person's mean: 97.60. A strength or weakness is a deviation significant at the .05 "
    "level, not adjusted for 5 comparisons. Frequency: the share of people whose score lies at "
    "least this far from their own mean, either way; in this direction: at least this far above "
    "their own mean for a score above it, below it for a score below.\n"
    "\n"
    "Each pair of scores (95 %)\n"
    "Pair\tDifference\tCritical difference\tp\tVerdict\tFrequency\tIn this direction\n"
    "Verbal - Visual\t17.00\t12.81\t.009\tsignificant at the .05 level\t24.7 %\t12.4 %\n"
    "Verbal - Fluid\t8.00\t11.39\t.168\tnot significant at the .05 level\t57.4 %\t28.7 %\n"
    "Verbal - Memory\t26.00\t11.76\t< .001\tsignificant at the .05 level\t6.5 %\t3.2 %\n"
    "Verbal - Speed\t21.00\t13.15\t.002\tsignificant at the .05 level\t22.7 %\t11.3 %\n"
    "Visual - Fluid\t-9.00\t12.47\t.157\tnot significant at the .05 level\t48.5 %\t24.3 %\n"
    "Visual - Memory\t9.00\t12.81\t.169\tnot significant at the .05 level\t56.7 %\t28.4 %\n"
    "Visual - Speed\t4.00\t14.10\t.578\tnot significant at the .05 level\t80.8 %\t40.4 %\n"
    "Fluid - Memory\t18.00\t11.39\t.002\tsignificant at the .05 level\t21.6 %\t10.8 %\n"
    "Fluid - Speed\t13.00\t12.81\t.047\tsignificant at the .05 level\t44.7 %\t22.4 %\n"
    "Memory - Speed\t-5.00\t13.15\t.456\tnot significant at the .05 level\t76.1 %\t38.0 %\n"
    "Each difference judged at the .05 level, not adjusted for 10 comparisons. Frequency: the "
    "share of people whose two scores differ at least this much, either way; in this direction: "
    "whose first score exceeds the second by at least this much, or falls short of it by at "
    "least this much for a negative difference.\n"
    "\n"
    "Unusualness of the whole profile\tD² = 4.25, p = .514, not significant at the .05 level: "
    "51.4 % of people have a more unusual profile\n"
    "\n"
    "How common is this many (unusually low: below the 5th percentile)\n"
    "At least\tLow scores\tLow deviations\n"
    "1\t16.9 %\t24.2 %\n"
    "2\t5.5 %\t0.8 %\n"
    "3\t1.9 %\t< 0.1 %\n"
    "4\t0.6 %\t0.0 %\n"
    "5\t0.1 %\t0.0 %\n"
    "This person has no low scores and no low deviations\n"
    "A low score lies below the 5th percentile: z below -1.645. A low deviation is a score's "
    "deviation from the person's own mean that lies below the 5th percentile of its own spread "
    "among people: divided by its SD (the spread the Frequency column uses), below -1.645 too. "
    "Each percentage is the share of people with at least that many, among people whose scores "
    "correlate as the battery's do: estimated by Monte Carlo simulation from 1,000,000 draws, "
    "within 0.1 of the exact percentage (method of Crawford, Garthwaite & Gault, 2007, "
    "Neuropsychology, 21, 419–430).");

const QString workedWholeProfile = QString::fromUtf8(
    "D² = 4.25, p = .514, not significant at the .05 level: 51.4 % of people have a more unusual "
    "profile");

} // namespace

class TestProfile : public guitest::ToolWindowFixture<ProfileWnd> {
    Q_OBJECT

  public:
    TestProfile() : ToolWindowFixture(Qt::Key_P) {}

  private Q_SLOTS:
    void opensFromTheToolsMenuAsItStarts();
    void oneWindowAtATime();
    void addingAndRemovingTests();
    void aMatrixPastedAtOnce_data();
    void aMatrixPastedAtOnce();
    void aBlockThatDoesNotFitChangesNothing();
    void ctrlZUndoesAPastedMatrixAsOneStep_data();
    void ctrlZUndoesAPastedMatrixAsOneStep();
    void afterAPasteTypingOrMovingTestsEndsItsUndo_data();
    void afterAPasteTypingOrMovingTestsEndsItsUndo();
    void removingAndMovingTheTestWithTheCursor_data();
    void removingAndMovingTheTestWithTheCursor();
    void theGridNamesEveryColumnWhole();
    void theWorkedExample();
    void theWorkedExampleAdjustedAt99();
    void oneCorrelationForEveryPair();
    void twoTestsAreOneComparison();
    void singularCorrelationsAreJudgedButNotTheWholeProfile();
    void anExtremeScaleNeverHangsTheChart_data();
    void anExtremeScaleNeverHangsTheChart();
    void refusals_data();
    void refusals();
    void editingClearsTheResults();
    void theLevelAndTheAdjustmentComputeAgain_data();
    void theLevelAndTheAdjustmentComputeAgain();
    void entriesNoLongerValidEmptyTheResultsWithoutABox_data();
    void entriesNoLongerValidEmptyTheResultsWithoutABox();
    void theScaleBoxFillsMeanAndSd();
    void returnComputesAndEscapeClearsTheScoresOnly();
    void tabOrder();
    void ctrlWClosesTheWindow();
    void copyResultsGivesTheReport();
    void theReportSaysTheLevelAndTheAdjustment_data();
    void theReportSaysTheLevelAndTheAdjustment();
    void copyResultsWithoutResults_data();
    void copyResultsWithoutResults();
    void f1OpensTheHelp();
    void openingABatteryNeverTakesTheScoresForSlips();
    void aBatteryOnAnotherScaleAsksAboutTheScores_data();
    void aBatteryOnAnotherScaleAsksAboutTheScores();
    void aBatterySavedAndOpenedAgain();
    void aBatteryOfTheFirstVersionOpens();
    void aDamagedFileLeavesTheWindowAsItWas_data();
    void aDamagedFileLeavesTheWindowAsItWas();
    void savingRefusesEntriesThatAreNoBattery();
    void savingOverAnEarlierFileAsksAboutTheFileWritten();
    void aFailedSaveSaysWhyAndKeepsTheEarlierFile();
    void twelveTestsFitTheScreen();
    void whatAssistiveTechnologySees();

  private:
    QLineEdit* entry(const EntryId& id) const { return window_->entryField(id); }
    void fillWorkedExample();
    void fillTests(const QList<TestEntries>& tests, const QString& sameCorrelation);
    QString copiedReport();
    QStringList snapshot() const;
    QStringList testRows() const;
    QMap<QString, QString> correlationsByNames() const;
};

// Each test's name, score and reliability, in the window's order.
QStringList TestProfile::testRows() const {
    QStringList rows;
    for (int test = 0; test < window_->testCount(); ++test) {
        rows.append(entry(EntryId::name(test))->text() + QLatin1Char(' ') +
                    entry(EntryId::score(test))->text() + QLatin1Char(' ') +
                    entry(EntryId::reliability(test))->text());
    }
    return rows;
}

// Each correlation under the names of its two tests, the lower name first: what a test moved or
// removed must leave as it was.
QMap<QString, QString> TestProfile::correlationsByNames() const {
    QMap<QString, QString> byNames;
    for (const quorvel::profile::TestPair pair : quorvel::profile::pairsOf(window_->testCount())) {
        QStringList names{entry(EntryId::name(pair.first))->text(),
                          entry(EntryId::name(pair.second))->text()};
        names.sort();
        byNames.insert(names.join(QStringLiteral(" with ")),
                       entry(EntryId::correlation(pair))->text());
    }
    return byNames;
}

void TestProfile::fillWorkedExample() {
    while (window_->testCount() < 5) {
        QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    }
    for (int test = 0; test < 5; ++test) {
        entry(EntryId::name(test))->setText(QString::fromLatin1(workedTests[test].name));
        entry(EntryId::score(test))->setText(QString::fromLatin1(workedTests[test].score));
        entry(EntryId::reliability(test))
            ->setText(QString::fromLatin1(workedTests[test].reliability));
    }
    for (int second = 1; second < 5; ++second) {
        for (int first = 0; first < second; ++first) {
            entry(EntryId::correlation({first, second}))
                ->setText(QString::fromLatin1(workedCorrelations[second - 1][first]));
        }
    }
}

// The tests' names, scores and reliabilities on the scale the window shows, with one correlation
// for every pair.
void TestProfile::fillTests(const QList<TestEntries>& tests, const QString& sameCorrelation) {
    while (window_->testCount() < tests.size()) {
        QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    }
    while (window_->testCount() > tests.size()) {
        QTest::mouseClick(window_->RemoveTestBtn(), Qt::LeftButton);
    }
    for (int test = 0; test < tests.size(); ++test) {
        entry(EntryId::name(test))->setText(QString::fromLatin1(tests[test].name));
        entry(EntryId::score(test))->setText(QString::fromLatin1(tests[test].score));
        entry(EntryId::reliability(test))->setText(QString::fromLatin1(tests[test].reliability));
    }
    window_->SameCorrelationBox()->setChecked(true);
    entry(EntryId::correlationForEveryPair())->setText(sameCorrelation);
}

QString TestProfile::copiedReport() {
    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    return QApplication::clipboard()->text();
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Everything the window holds, to tell whether anything changed.
QStringList TestProfile::snapshot() const {
    QStringList held;
    for (const QLineEdit* edit : window_->findChildren<QLineEdit*>()) {
        held.append(edit->objectName() + QLatin1Char('=') + edit->text());
    }
    for (const QCheckBox* box : window_->findChildren<QCheckBox*>()) {
        held.append(box->objectName() + QLatin1Char('=') + QString::number(box->isChecked()));
    }
    for (const QComboBox* box : window_->findChildren<QComboBox*>()) {
        held.append(box->objectName() + QLatin1Char('=') + box->currentText());
    }
    held.append(window_->DeviationsTable()->asTabSeparated());
    held.append(window_->PairsTable()->asTabSeparated());
    held.append(QString::number(window_->testCount()));
    held.sort();
    return held;
}

void TestProfile::opensFromTheToolsMenuAsItStarts() {
    QVERIFY(openFromMenu());
    QCOMPARE(window_->windowTitle(), QString::fromUtf8(quorvel::facts::profileTitle));
    QCOMPARE(window_->testCount(), 3);
    for (int test = 0; test < 3; ++test) {
        QCOMPARE(entry(EntryId::name(test))->text(), QStringLiteral("Test %1").arg(test + 1));
        QCOMPARE(entry(EntryId::score(test))->text(), QString());
        QCOMPARE(entry(EntryId::reliability(test))->text(), QString());
    }
    QCOMPARE(entry(EntryId::scaleMean())->text(), QStringLiteral("100"));
    QCOMPARE(entry(EntryId::scaleSd())->text(), QStringLiteral("15"));
    QCOMPARE(window_->ScaleBox()->currentText(), QStringLiteral("Index scores: mean 100, SD 15"));
    QCOMPARE(window_->LevelBox()->currentText(), QStringLiteral("95 %"));
    QVERIFY(!window_->AdjustBox()->isChecked());
    QVERIFY(!window_->SameCorrelationBox()->isChecked());
    QVERIFY(window_->DeviationsTable()->isEmpty());
    QVERIFY(window_->PairsTable()->isEmpty());
    QVERIFY(window_->Chart()->isEmpty());
    QCOMPARE(window_->WholeProfileFld()->text(), QString());
    // The next thing to type is the first score.
    QCOMPARE(focusedName(), QStringLiteral("ScoreFld1"));
}

void TestProfile::oneWindowAtATime() {
    QVERIFY(openFromMenu());
    QPointer<ProfileWnd> first = window_;
    entry(EntryId::name(0))->setText(QStringLiteral("Reading"));
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    // From the menu by its keys this time.
    calculator_->ToolsProfile()->trigger();
    QTRY_VERIFY(QApplication::activeWindow() == first.data());
    QCOMPARE(guitest::openWindows<ProfileWnd>().size(), 1);
    QCOMPARE(entry(EntryId::name(0))->text(), QStringLiteral("Reading"));
    window_->close();
    QTRY_VERIFY(first.isNull());
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    // Made anew, it shows what the closed one held.
    QVERIFY(openFromMenu());
    QCOMPARE(entry(EntryId::name(0))->text(), QStringLiteral("Reading"));
}

void TestProfile::addingAndRemovingTests() {
    QVERIFY(openFromMenu());
    entry(EntryId::score(1))->setText(QStringLiteral("88"));
    entry(EntryId::correlation({0, 2}))->setText(QStringLiteral(".4"));
    QVERIFY(window_->RemoveTestBtn()->isEnabled());
    // Adding a test puts the cursor in its name, ready to be typed over.
    QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    QCOMPARE(window_->testCount(), 4);
    QCOMPARE(focusedName(), QStringLiteral("NameFld4"));
    QCOMPARE(entry(EntryId::name(3))->selectedText(), QStringLiteral("Test 4"));
    while (window_->AddTestBtn()->isEnabled()) {
        QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    }
    QCOMPARE(window_->testCount(), 12);
    QCOMPARE(entry(EntryId::reliability(11))->accessibleName(),
             QStringLiteral("Reliability of test 12"));
    QCOMPARE(entry(EntryId::correlation({10, 11}))->accessibleName(),
             QStringLiteral("Correlation of test 11 with test 12"));
    int cells = 0;
    for (const QLineEdit* edit : window_->findChildren<QLineEdit*>()) {
        cells += edit->objectName().startsWith(QLatin1String("CorrelationFld")) &&
                 edit->objectName() != QLatin1String("CorrelationForEveryPairFld");
    }
    QCOMPARE(cells, 66);
    while (window_->RemoveTestBtn()->isEnabled()) {
        QTest::mouseClick(window_->RemoveTestBtn(), Qt::LeftButton);
    }
    QCOMPARE(window_->testCount(), 2);
    QVERIFY(window_->AddTestBtn()->isEnabled());
    QVERIFY(!entry(EntryId::name(2)));
    QVERIFY(!entry(EntryId::correlation({0, 2})));
    // What was typed for the tests that stay, stays.
    QCOMPARE(entry(EntryId::score(1))->text(), QStringLiteral("88"));
    // A test added again starts afresh.
    QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    QCOMPARE(entry(EntryId::correlation({0, 2}))->text(), QString());
    QCOMPARE(entry(EntryId::name(2))->text(), QStringLiteral("Test 3"));
}

// Ctrl+V in any correlation entry with a block on the clipboard fills the whole matrix, the
// worked example's correlations here, and empties the results.
void TestProfile::aMatrixPastedAtOnce_data() {
    QTest::addColumn<QString>("pastedInto");
    QTest::addColumn<bool>("sameForEveryPair");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("said");
    const auto row = [](const char* name, const char* pastedInto, bool same, const char* block,
                        const char* said) {
        QTest::newRow(name) << QString::fromLatin1(pastedInto) << same << QString::fromLatin1(block)
                            << QString::fromLatin1(said);
    };
    row("a lower triangle from a manual, two digits, into the last cell", "CorrelationFld4_5",
        false, "52\n55 63\n56 45 53\n33 40 35 40",
        "Pasted the correlations of the 5 tests; Ctrl+Z undoes the paste");
    row("a spreadsheet's full matrix with names, into the first cell", "CorrelationFld1_2", false,
        "\tVerbal\tVisual\tFluid\tMemory\tSpeed\n"
        "Verbal\t1\t.52\t.55\t.56\t.33\n"
        "Visual\t.52\t1\t.63\t.45\t.40\n"
        "Fluid\t.55\t.63\t1\t.53\t.35\n"
        "Memory\t.56\t.45\t.53\t1\t.40\n"
        "Speed\t.33\t.40\t.35\t.40\t1\n",
        "Pasted the correlations of the 5 tests; Ctrl+Z undoes the paste");
    row("into the correlation for every pair: the box unchecked", "CorrelationForEveryPairFld",
        true, ".52\n.55 .63\n.56 .45 .53\n.33 .40 .35 .40",
        "Pasted the correlations of the 5 tests: Same correlation for every pair is unchecked; "
        "Ctrl+Z undoes the paste");
}

void TestProfile::aMatrixPastedAtOnce() {
    QFETCH(QString, pastedInto);
    QFETCH(bool, sameForEveryPair);
    QFETCH(QString, block);
    QFETCH(QString, said);
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QStringList expected;
    for (const auto pair : quorvel::profile::pairsOf(5)) {
        expected.append(entry(EntryId::correlation(pair))->text());
        entry(EntryId::correlation(pair))->setText(QStringLiteral(".1"));
    }
    window_->SameCorrelationBox()->setChecked(sameForEveryPair);
    entry(EntryId::correlationForEveryPair())->setText(QStringLiteral(".5"));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(window_->hasResults());
    guitest::pasteInto(field(pastedInto), block);
    QStringList shown;
    for (const auto pair : quorvel::profile::pairsOf(5)) {
        shown.append(entry(EntryId::correlation(pair))->text());
    }
    QCOMPARE(shown, expected);
    QVERIFY(!window_->SameCorrelationBox()->isChecked());
    QCOMPARE(window_->StatusLine()->text(), said);
    QVERIFY(!window_->hasResults());
    QVERIFY(boxes_.takeUnexpected().isEmpty());
    // Computed from the pasted matrix, the worked example's figures.
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(window_->WholeProfileFld()->text(), workedWholeProfile);
}

// A block that does not fit is refused with a message naming the row and column, the cursor
// back in the entry, and nothing changed; a single number pastes into the entry as ever.
void TestProfile::aBlockThatDoesNotFitChangesNothing() {
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    const QStringList before = snapshot();
    QLineEdit* cell = entry(EntryId::correlation({1, 2}));
    QApplication::clipboard()->setText(QStringLiteral("1 .52 .55\n.50 1 .63\n.55 .63 1"));
    cell->setFocus();
    QCOMPARE(boxes_.expectingBox([cell] { QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier); }),
             QStringLiteral("The pasted matrix has 3 rows of numbers, and the correlations of 5 "
                            "tests take 5 (a full matrix, or a triangle with its diagonal) or 4 "
                            "(a triangle without it)."));
    QCOMPARE(snapshot(), before);
    QTRY_COMPARE(focusedName(), QStringLiteral("CorrelationFld2_3"));
    QApplication::clipboard()->setText(
        QStringLiteral(".52\n.55 .63\n.56 .45 .53\n.33 .40 .35 .4O"));
    QCOMPARE(boxes_.expectingBox([cell] { QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier); }),
             QStringLiteral("Row 5, column 4 of the pasted matrix, \".4O\", is no number."));
    QCOMPARE(snapshot(), before);
    cell->clear();
    guitest::pasteInto(cell, QStringLiteral(".61"));
    QCOMPARE(cell->text(), QStringLiteral(".61"));
}

// Ctrl+Z right after a pasted matrix puts back, in one step, every correlation as typed before
// it, the same-correlation box and its entry where the paste unchecked the box, and the results
// that were shown; the status line says so, and the next Ctrl+Z is the entry's own again.
void TestProfile::ctrlZUndoesAPastedMatrixAsOneStep_data() {
    QTest::addColumn<bool>("sameForEveryPair");
    QTest::addColumn<QString>("pastedInto");
    QTest::addColumn<QString>("cursorAfter");
    QTest::addColumn<QString>("said");
    QTest::newRow("a 3x3 block over typed correlations")
        << false << "CorrelationFld2_3"
        << "CorrelationFld2_3"
        << "Pasted the correlations of the 3 tests; Ctrl+Z undoes the paste";
    QTest::newRow("a paste that unchecked the same-correlation box")
        << true << "CorrelationForEveryPairFld"
        << "CorrelationForEveryPairFld"
        << "Pasted the correlations of the 3 tests: Same correlation for every pair is "
           "unchecked; Ctrl+Z undoes the paste";
}

void TestProfile::ctrlZUndoesAPastedMatrixAsOneStep() {
    QFETCH(bool, sameForEveryPair);
    QFETCH(QString, pastedInto);
    QFETCH(QString, cursorAfter);
    QFETCH(QString, said);
    QVERIFY(openFromMenu());
    QCOMPARE(window_->testCount(), 3);
    const char* scores[] = {"104", "97", "88"};
    for (int test = 0; test < 3; ++test) {
        entry(EntryId::score(test))->setText(QString::fromLatin1(scores[test]));
        entry(EntryId::reliability(test))->setText(QStringLiteral(".9"));
    }
    guitest::typeInto(entry(EntryId::correlation({0, 1})), QStringLiteral(".41"));
    guitest::typeInto(entry(EntryId::correlation({0, 2})), QStringLiteral(".38"));
    guitest::typeInto(entry(EntryId::correlation({1, 2})), QStringLiteral(".52"));
    if (sameForEveryPair) {
        QCheckBox* same = window_->SameCorrelationBox();
        QTest::mouseClick(same, Qt::LeftButton, Qt::NoModifier, QPoint(8, same->height() / 2));
        QVERIFY(same->isChecked());
        guitest::typeInto(entry(EntryId::correlationForEveryPair()), QStringLiteral(".6"));
    }
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(window_->hasResults());
    const QStringList before = snapshot();

    guitest::pasteInto(field(pastedInto), QStringLiteral("1 .7 .6\n.7 1 .5\n.6 .5 1"));
    QCOMPARE(entry(EntryId::correlation({0, 1}))->text(), QStringLiteral(".7"));
    QCOMPARE(entry(EntryId::correlation({0, 2}))->text(), QStringLiteral(".6"));
    QCOMPARE(entry(EntryId::correlation({1, 2}))->text(), QStringLiteral(".5"));
    QVERIFY(!window_->SameCorrelationBox()->isChecked());
    QCOMPARE(window_->StatusLine()->text(), said);

    QTest::keyClick(window_->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(snapshot(), before);
    QVERIFY(window_->hasResults());
    QCOMPARE(window_->StatusLine()->text(),
             QStringLiteral("Paste undone: the correlations are as they were"));
    QTRY_COMPARE(focusedName(), cursorAfter);
    // Undone once: the next Ctrl+Z is the entry's own, and never brings the paste back.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry(EntryId::correlation({0, 1}))->text(), QStringLiteral(".41"));
    QCOMPARE(entry(EntryId::correlation({0, 2}))->text(), QStringLiteral(".38"));
    QCOMPARE(entry(EntryId::correlation({1, 2}))->text(), QStringLiteral(".52"));
    QCOMPARE(window_->SameCorrelationBox()->isChecked(), sameForEveryPair);
    QVERIFY(boxes_.takeUnexpected().isEmpty());
}

// Once the entries change after a paste, Ctrl+Z never puts old correlations over them: typed
// into a cell, it undoes the typing only; with a test moved or removed, the cells hold other
// tests' correlations, and it leaves them be.
void TestProfile::afterAPasteTypingOrMovingTestsEndsItsUndo_data() {
    QTest::addColumn<QKeyCombination>("key"); // none: ".9" typed at the end of the cell
    QTest::newRow("typing in a cell") << QKeyCombination();
    QTest::newRow("a test moved with Alt+Shift+Down")
        << QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Down);
    QTest::newRow("a test removed with Ctrl+Delete")
        << QKeyCombination(Qt::ControlModifier, Qt::Key_Delete);
}

void TestProfile::afterAPasteTypingOrMovingTestsEndsItsUndo() {
    QFETCH(QKeyCombination, key);
    QVERIFY(openFromMenu());
    fillWorkedExample();
    for (const auto pair : quorvel::profile::pairsOf(5)) {
        entry(EntryId::correlation(pair))->setText(QStringLiteral(".1"));
    }
    QLineEdit* cell = entry(EntryId::correlation({0, 1}));
    guitest::pasteInto(cell, QStringLiteral(".52\n.55 .63\n.56 .45 .53\n.33 .40 .35 .40"));
    QCOMPARE(cell->text(), QStringLiteral(".52"));
    if (key.key() == Qt::Key_unknown) {
        QTest::keyClick(cell, Qt::Key_End);
        QTest::keyClicks(cell, QStringLiteral("9"));
        QCOMPARE(cell->text(), QStringLiteral(".529"));
        QVERIFY(window_->StatusLine()->isHidden());
    } else {
        entry(EntryId::name(1))->setFocus();
        QTRY_COMPARE(focusedName(), QStringLiteral("NameFld2"));
        QTest::keyClick(window_->windowHandle(), key.key(), key.keyboardModifiers());
    }
    const QMap<QString, QString> correlations = correlationsByNames();
    QTest::keyClick(window_->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    if (key.key() == Qt::Key_unknown) {
        QCOMPARE(cell->text(), QStringLiteral(".52"));
        QCOMPARE(entry(EntryId::correlation({3, 4}))->text(), QStringLiteral(".40"));
    } else {
        QCOMPARE(correlationsByNames(), correlations);
        QVERIFY(!correlations.values().contains(QStringLiteral(".1")));
    }
}

// Ctrl+Delete, Remove Test and Alt+Shift+Up/Down act on the test whose entry has the cursor or
// last had it, take its score, reliability and correlations along, keep the cursor in the same
// entry of the row that now holds it (or takes its place), and say what they did.
void TestProfile::removingAndMovingTheTestWithTheCursor_data() {
    QTest::addColumn<QString>("cursorIn");
    QTest::addColumn<QKeyCombination>("key"); // none: Remove Test clicked
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("cursorAfter");
    QTest::addColumn<QString>("said");
    const QKeyCombination ctrlDelete(Qt::ControlModifier, Qt::Key_Delete);
    const QKeyCombination up(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Up);
    const QKeyCombination down(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Down);
    const auto row = [](const char* name, const char* cursorIn, QKeyCombination key,
                        const char* order, const char* cursorAfter, const char* said) {
        QTest::newRow(name) << QString::fromLatin1(cursorIn) << key
                            << QString::fromLatin1(order).split(QLatin1Char(' '))
                            << QString::fromLatin1(cursorAfter) << QString::fromLatin1(said);
    };
    const char* fluidRemoved = "Verbal Visual Memory Speed";
    row("Ctrl+Delete in Fluid's score, not the entry's own delete of a word", "ScoreFld3",
        ctrlDelete, fluidRemoved, "ScoreFld3", "Removed Fluid");
    row("Ctrl+Delete in a name", "NameFld3", ctrlDelete, fluidRemoved, "NameFld3", "Removed Fluid");
    row("Remove Test after the cursor left Fluid's reliability", "ReliabilityFld3",
        QKeyCombination(), fluidRemoved, "RemoveTestBtn", "Removed Fluid");
    row("Ctrl+Delete in the last test: the one before takes the cursor", "ReliabilityFld5",
        ctrlDelete, "Verbal Visual Fluid Memory", "ReliabilityFld4", "Removed Speed");
    row("Alt+Shift+Up in Memory's reliability", "ReliabilityFld4", up,
        "Verbal Visual Memory Fluid Speed", "ReliabilityFld3", "Moved Memory up, to place 3 of 5");
    row("Alt+Shift+Down in Verbal's name", "NameFld1", down, "Visual Verbal Fluid Memory Speed",
        "NameFld2", "Moved Verbal down, to place 2 of 5");
    row("Alt+Shift+Up on the first test: nothing moves", "ScoreFld1", up,
        "Verbal Visual Fluid Memory Speed", "ScoreFld1", "Verbal is the first test already");
}

void TestProfile::removingAndMovingTheTestWithTheCursor() {
    QFETCH(QString, cursorIn);
    QFETCH(QKeyCombination, key);
    QFETCH(QStringList, order);
    QFETCH(QString, cursorAfter);
    QFETCH(QString, said);
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QMap<QString, QString> rowOf;
    for (const QString& row : testRows()) {
        rowOf.insert(row.section(QLatin1Char(' '), 0, 0), row);
    }
    const QMap<QString, QString> correlations = correlationsByNames();
    const QStringList snapshotRows = testRows();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(window_->hasResults());
    field(cursorIn)->setFocus();
    QTRY_COMPARE(focusedName(), cursorIn);
    if (key.key() == Qt::Key_unknown) {
        QTest::mouseClick(window_->RemoveTestBtn(), Qt::LeftButton);
    } else {
        QTest::keyClick(window_->windowHandle(), key.key(), key.keyboardModifiers());
    }
    QStringList expectedRows;
    for (const QString& name : order) {
        expectedRows.append(rowOf.value(name));
    }
    QCOMPARE(testRows(), expectedRows);
    const QMap<QString, QString> after = correlationsByNames();
    QCOMPARE(after.size(), order.size() * (order.size() - 1) / 2);
    for (auto pair = after.cbegin(); pair != after.cend(); ++pair) {
        QCOMPARE(pair.value(), correlations.value(pair.key()));
    }
    QCOMPARE(focusedName(), cursorAfter);
    QCOMPARE(window_->StatusLine()->text(), said);
    // Moved or removed, the tests the results were computed from are gone.
    QCOMPARE(window_->hasResults(), testRows() == snapshotRows);
}

// With 12 tests and a battery's usual names the matrix's columns can be told apart: each header
// shows the whole name (turned upright), and says it in its tip and to a screen reader, as each
// cell's tip and description name its two tests.
void TestProfile::theGridNamesEveryColumnWhole() {
    QVERIFY(openFromMenu());
    const QStringList names =
        QStringLiteral("Similarities,Vocabulary,Information,Comprehension,Block Design,"
                       "Visual Puzzles,Matrix Reasoning,Figure Weights,Digit Span,Picture Span,"
                       "Coding,Symbol Search")
            .split(QLatin1Char(','));
    while (window_->testCount() < 12) {
        QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    }
    for (int test = 0; test < 12; ++test) {
        QLineEdit* name = entry(EntryId::name(test));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, names[test]);
    }
    for (int test = 0; test < 11; ++test) {
        const auto* header =
            window_->findChild<QWidget*>(QStringLiteral("ColumnHeader%1").arg(test + 1));
        QVERIFY(header);
        QCOMPARE(header->accessibleName(), names[test]);
        QCOMPARE(header->toolTip(), names[test]);
        // Turned upright, the whole name fits the header's height.
        QVERIFY(header->height() >= header->fontMetrics().horizontalAdvance(names[test]));
        QVERIFY(header->width() <= entry(EntryId::correlation({0, 1}))->width());
    }
    const QLineEdit* cell = entry(EntryId::correlation({6, 7}));
    QCOMPARE(cell->toolTip(),
             QStringLiteral("Correlation of Matrix Reasoning with Figure Weights"));
    QCOMPARE(cell->accessibleDescription(), cell->toolTip());
}

void TestProfile::theWorkedExample() {
    QVERIFY(openFromMenu());
    fillWorkedExample();
    entry(EntryId::score(4))->setFocus();
    QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
    QCOMPARE(window_->DeviationsTable()->rowCount(), 5);
    QCOMPARE(window_->DeviationsTable()->cellText(0, dev(Column::Deviation)),
             QStringLiteral("14.40"));
    QCOMPARE(window_->DeviationsTable()->cellText(3, dev(Column::Verdict)),
             QStringLiteral("weakness"));
    QCOMPARE(window_->PairsTable()->rowCount(), 10);
    QCOMPARE(window_->PairsTable()->cellText(2, 0), QStringLiteral("Verbal - Memory"));
    QCOMPARE(window_->PairsTable()->cellText(8, 4), QStringLiteral("significant at the .05 level"));
    QCOMPARE(window_->WholeProfileFld()->text(), workedWholeProfile);
    // Its figures line up on the right, as the tables' do.
    QVERIFY(window_->WholeProfileFld()->alignment() & Qt::AlignRight);
    QVERIFY(!window_->Chart()->isEmpty());
    // The chart's bars are the table's intervals of the true scores, to the digit.
    const auto& points = window_->Chart()->profile()->points;
    QCOMPARE(points.size(), 5);
    for (int test = 0; test < 5; ++test) {
        const auto& interval = points[test].interval;
        QCOMPARE(
            QStringLiteral("%1 to %2").arg(interval.low, 0, 'f', 2).arg(interval.high, 0, 'f', 2),
            window_->DeviationsTable()->cellText(test, dev(Column::TrueScoreInterval)));
    }
    QCOMPARE(window_->DeviationsTable()->cellText(0, dev(Column::TrueScoreInterval)),
             QStringLiteral("103.06 to 119.02"));
    QCOMPARE(window_->Chart()->accessibleDescription(),
             QStringLiteral(
                 "The 5 scores, each with the 95 % interval of its true score, "
                 "against the person's mean of 97.60 and the scale's mean of 100.00. Strengths: "
                 "Verbal. Weaknesses: Memory. A strength or weakness is a deviation "
                 "significant at the .05 level, not adjusted for 5 comparisons."));
    // Computing changes no entry, and leaves the cursor where it was.
    QCOMPARE(entry(EntryId::score(4))->text(), QStringLiteral("91"));
    QCOMPARE(focusedName(), QStringLiteral("ScoreFld5"));
}

void TestProfile::theWorkedExampleAdjustedAt99() {
    QVERIFY(openFromMenu());
    fillWorkedExample();
    window_->LevelBox()->setCurrentIndex(2);
    window_->AdjustBox()->setFocus();
    QTest::keyClick(window_->AdjustBox(), Qt::Key_Space);
    QVERIFY(window_->AdjustBox()->isChecked());
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    // z for .01 / 5 = .002 is 3.0902, for .01 / 10 = .001 3.2905, times the standard errors
    // 3.8652 (Verbal's deviation) and 15·√(2 − .92 − .92) = 6 (Verbal - Memory).
    QCOMPARE(window_->DeviationsTable()->cellText(0, dev(Column::CriticalValue)),
             QStringLiteral("11.94"));
    QCOMPARE(window_->PairsTable()->cellText(2, 2), QStringLiteral("19.74"));
    const QLabel* note = nullptr;
    for (const QLabel* label : window_->findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("adjusted for 5"))) {
            note = label;
        }
    }
    QVERIFY(note);
    QCOMPARE(note->text(),
             QStringLiteral("The person's mean: 97.60. A strength or weakness is a deviation "
                            "significant at the .002 level: .01 / 5, adjusted for 5 comparisons. "
                            "Frequency: the share of people whose score lies at least this far "
                            "from their own mean, either way; in this direction: at least this "
                            "far above their own mean for a score above it, below it for a score "
                            "below."));
    QCOMPARE(window_->DeviationsTable()->accessibleDescription(), note->text());
}

void TestProfile::oneCorrelationForEveryPair() {
    QVERIFY(openFromMenu());
    QLineEdit* everyPair = field(QStringLiteral("CorrelationForEveryPairFld"));
    QVERIFY(!everyPair->isVisible());
    QVERIFY(entry(EntryId::correlation({0, 1}))->isVisible());
    window_->SameCorrelationBox()->setFocus();
    QTest::keyClick(window_->SameCorrelationBox(), Qt::Key_Space);
    QVERIFY(window_->SameCorrelationBox()->isChecked());
    QVERIFY(everyPair->isVisible());
    QVERIFY(!entry(EntryId::correlation({0, 1}))->isVisible());
    const char* scores[] = {"112", "97", "104"};
    for (int test = 0; test < 3; ++test) {
        entry(EntryId::score(test))->setText(QString::fromLatin1(scores[test]));
        entry(EntryId::reliability(test))->setText(QStringLiteral(".9"));
    }
    QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()),
             QStringLiteral("Please enter the correlation for every pair"));
    QTRY_COMPARE(focusedName(), QStringLiteral("CorrelationForEveryPairFld"));
    QTest::keyClicks(everyPair, QStringLiteral(".5"));
    QTest::keyClick(everyPair, Qt::Key_Enter);
    // As in the core's own example of one correlation: 112 - 97 and its critical difference.
    QCOMPARE(window_->PairsTable()->cellText(0, 1), QStringLiteral("15.00"));
    QCOMPARE(window_->PairsTable()->cellText(0, 2), QStringLiteral("13.15"));
    // The report holds the correlation, so that it can be computed again.
    const QStringList report = copiedReport().split(QLatin1Char('\n'));
    const qsizetype tests = report.indexOf(QStringLiteral("Test 3\t104\t.9"));
    QVERIFY(tests > 0);
    QCOMPARE(report.mid(tests + 1, 3),
             (QStringList{QString(), QStringLiteral("Correlation for every pair\t.5"), QString()}));
}

// Two tests' deviations are each half their difference: with the pair, one comparison, which
// the adjustment leaves at .05. A 12 and B 8.1 differ significantly (p = .040), and A is a
// strength, B a weakness, as the pair says; judged at .025, both were "neither".
void TestProfile::twoTestsAreOneComparison() {
    QVERIFY(openFromMenu());
    window_->ScaleBox()->setCurrentIndex(1);
    Q_EMIT window_->ScaleBox()->activated(1);
    fillTests({{"A", "12", ".8"}, {"B", "8.1", ".8"}}, QStringLiteral(".5"));
    window_->AdjustBox()->setChecked(true);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(window_->DeviationsTable()->cellText(0, dev(Column::Verdict)),
             QStringLiteral("strength"));
    QCOMPARE(window_->DeviationsTable()->cellText(1, dev(Column::Verdict)),
             QStringLiteral("weakness"));
    QCOMPARE(window_->PairsTable()->cellText(0, 3), QStringLiteral(".040"));
    QCOMPARE(window_->PairsTable()->cellText(0, 4), QStringLiteral("significant at the .05 level"));
    const QStringList report = copiedReport().split(QLatin1Char('\n'));
    // One comparison: the titles name no adjustment.
    QVERIFY(report.contains(QStringLiteral("Each score against the person's mean (95 %)")));
    QVERIFY(report.contains(QStringLiteral("Each pair of scores (95 %)")));
    QVERIFY(report.contains(QStringLiteral(
        "The person's mean: 10.05. With two tests each deviation is half their difference, one "
        "comparison with the pair: a strength or weakness is a deviation significant at the .05 "
        "level, for the only comparison. Frequency: the share of people whose score lies at least "
        "this far from their own mean, either way; in this direction: at least this far above "
        "their own mean for a score above it, below it for a score below.")));
}

// Correlations a group of people can show, though they leave a score fully determined by the
// others, give every deviation and pair without a box; the line of the whole profile says why
// it cannot be judged, and a difference without spread among people says so in its cells.
void TestProfile::singularCorrelationsAreJudgedButNotTheWholeProfile() {
    QVERIFY(openFromMenu());
    fillWorkedExample();
    // Verbal and Visual one test: they correlate 1, and alike with every other.
    entry(EntryId::correlation({0, 1}))->setText(QStringLiteral("1"));
    entry(EntryId::correlation({1, 2}))->setText(QStringLiteral(".55"));
    entry(EntryId::correlation({1, 3}))->setText(QStringLiteral(".56"));
    entry(EntryId::correlation({1, 4}))->setText(QStringLiteral(".33"));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(window_->WholeProfileFld()->text(),
             QStringLiteral("Cannot be judged: with these correlations the scores of some tests "
                            "are fully determined by the others"));
    QCOMPARE(window_->PairsTable()->cellText(0, 0), QStringLiteral("Verbal - Visual"));
    QCOMPARE(window_->PairsTable()->cellText(0, 1), QStringLiteral("17.00"));
    QCOMPARE(window_->PairsTable()->cellText(0, 5), QStringLiteral("no spread"));
    QCOMPARE(window_->PairsTable()->cellText(0, 6), QStringLiteral("no spread"));
    QVERIFY(window_->PairsTable()->accessibleDescription().endsWith(
        QStringLiteral("No spread: the correlations leave no spread among people in this "
                       "difference (its SD is 0), so how common it is has no value.")));
    QCOMPARE(window_->DeviationsTable()->cellText(0, dev(Column::Verdict)),
             QStringLiteral("strength"));
    QVERIFY(!window_->Chart()->isEmpty());
    // The report says it too, and holds the correlations that led to it.
    const QString report = copiedReport();
    QVERIFY(report.contains(QStringLiteral("\nVisual\t1\n")));
    QVERIFY(report.contains(QStringLiteral("Unusualness of the whole profile\tCannot be judged: "
                                           "with these correlations the scores of some tests are "
                                           "fully determined by the others\n")));
    // Low scores are counted all the same; the deviations of Verbal and Visual still vary.
    QVERIFY(report.contains(QStringLiteral("\nHow common is this many (unusually low: below the "
                                           "5th percentile)\n")));
    QVERIFY(!report.contains(QStringLiteral("cannot be counted")));
}

// Scales a chart can hardly divide: the results come, and the chart draws at once (no axis, with
// its reason, where the doubles cannot divide the span) instead of adding up steps too small to
// tell from nothing.
void TestProfile::anExtremeScaleNeverHangsTheChart_data() {
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("sd");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("deviation");
    QTest::newRow("mean 1000000000, SD .00000005: no axis")
        << QStringLiteral("1000000000") << QStringLiteral(".00000005")
        << QStringLiteral("1000000000") << QStringLiteral("0.0000000000");
    QTest::newRow("mean 1000000000, SD .0001: an axis of long figures")
        << QStringLiteral("1000000000") << QStringLiteral(".0001") << QStringLiteral("1000000000")
        << QStringLiteral("0.000000");
}

void TestProfile::anExtremeScaleNeverHangsTheChart() {
    QFETCH(QString, mean);
    QFETCH(QString, sd);
    QFETCH(QString, score);
    QFETCH(QString, deviation);
    QVERIFY(openFromMenu());
    const QByteArray scoreText = score.toLatin1();
    fillTests({{"A", scoreText.constData(), ".9"},
               {"B", scoreText.constData(), ".9"},
               {"C", scoreText.constData(), ".9"}},
              QStringLiteral(".5"));
    entry(EntryId::scaleMean())->setText(mean);
    entry(EntryId::scaleSd())->setText(sd);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(window_->DeviationsTable()->cellText(0, dev(Column::Deviation)), deviation);
    QVERIFY(!window_->Chart()->isEmpty());
    // Painted now, whatever the platform's own painting: this returns only once it is done.
    window_->Chart()->resize(window_->Chart()->sizeHint());
    QVERIFY(!window_->Chart()->grab().isNull());
    QVERIFY(window_->isVisible());
}

void TestProfile::refusals_data() {
    QTest::addColumn<QString>("changed"); // object name of the entry changed
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("atFault");
    const auto row = [](const char* name, const char* changed, const char* text,
                        const char* message, const char* atFault) {
        QTest::newRow(name) << QString::fromLatin1(changed) << QString::fromLatin1(text)
                            << QString::fromUtf8(message) << QString::fromLatin1(atFault);
    };
    row("a score missing, named by its test", "ScoreFld4", "", "Please enter the score on Memory",
        "ScoreFld4");
    row("a reliability above 1", "ReliabilityFld2", "1.5",
        "Reliability of Visual must range from 0.00 to 1.00", "ReliabilityFld2");
    row("a reliability of 1: no measurement error", "ReliabilityFld3", "1",
        "The reliability of Fluid of 1.00 leaves no room for measurement error", "ReliabilityFld3");
    row("a reliability of 1.00", "ReliabilityFld1", "1.00",
        "The reliability of Verbal of 1.00 leaves no room for measurement error",
        "ReliabilityFld1");
    row("a correlation that is no number", "CorrelationFld2_3", ".",
        "The correlation of Visual with Fluid must be a number", "CorrelationFld2_3");
    row("a correlation below -1", "CorrelationFld1_5", "-1.5",
        "Correlation of Verbal with Speed must range from -1.00 to 1.00", "CorrelationFld1_5");
    row("an SD of the scale of 0", "ScaleSdFld", "0", "The SD of the scale must be greater than 0",
        "ScaleSdFld");
    row("correlations that cannot hold, at the first", "CorrelationFld3_4", "-.99",
        "These correlations cannot all hold at once: no group of people could show them",
        "CorrelationFld1_2");
    row("a test without a name, by its number", "NameFld3", "", "Please enter the score on test 3",
        "ScoreFld3");
    row("a slip: 1120 for 112", "ScoreFld1", "1120",
        "The score on Verbal lies more than 6 SDs from its mean: please check it", "ScoreFld1");
    row("a slip below the scale's mean", "ScoreFld4", "-86",
        "The score on Memory lies more than 6 SDs from its mean: please check it", "ScoreFld4");
    row("a scale that makes a score a slip: the cursor in the score", "ScaleSdFld", "1.5",
        "The score on Verbal lies more than 6 SDs from its mean: please check it", "ScoreFld1");
}

void TestProfile::refusals() {
    QFETCH(QString, changed);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, atFault);
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(!window_->DeviationsTable()->isEmpty());
    // Changed as a person changes it: the results of the old entries go at once.
    QLineEdit* edited = field(changed);
    edited->setFocus();
    QTest::keyClick(edited, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edited, Qt::Key_Delete);
    QTest::keyClicks(edited, text);
    if (changed == QLatin1String("NameFld3")) {
        entry(EntryId::score(2))->clear();
    }
    QCOMPARE(edited->text(), text);
    QVERIFY(window_->DeviationsTable()->isEmpty());
    const QStringList before = snapshot();
    QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()), message);
    QTRY_COMPARE(focusedName(), atFault);
    QCOMPARE(QApplication::activeWindow(), window_.data());
    QCOMPARE(snapshot(), before);
    QVERIFY(window_->Chart()->isEmpty());
}

void TestProfile::editingClearsTheResults() {
    QVERIFY(openFromMenu());
    fillWorkedExample();
    const auto computed = [this] {
        QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
        return !window_->WholeProfileFld()->text().isEmpty() && !window_->Chart()->isEmpty();
    };
    const auto cleared = [this] {
        return window_->WholeProfileFld()->text().isEmpty() && window_->Chart()->isEmpty() &&
               window_->DeviationsTable()->isEmpty() && window_->PairsTable()->isEmpty();
    };
    QVERIFY(computed());
    guitest::typeInto(entry(EntryId::name(0)), QStringLiteral("x"));
    QVERIFY(cleared());
    QVERIFY(computed());
    // One correlation for every pair in place of the matrix changes the entries.
    window_->SameCorrelationBox()->setFocus();
    QTest::keyClick(window_->SameCorrelationBox(), Qt::Key_Space);
    QVERIFY(cleared());
    QTest::keyClick(window_->SameCorrelationBox(), Qt::Key_Space);
    QVERIFY(computed());
    QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    QVERIFY(cleared());
}

// The results shown follow the level and the adjustment at once, without Return, and the cursor
// stays where the change was made.
void TestProfile::theLevelAndTheAdjustmentComputeAgain_data() {
    QTest::addColumn<QString>("control"); // "level" or "adjust"
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("verbalCritical");
    QTest::addColumn<QString>("fluidSpeedVerdict");
    QTest::addColumn<QString>("wholeProfile");
    const QString level = QStringLiteral("level");
    // z of .10, .05 and .01 times Verbal's standard error, 3.8652.
    QTest::newRow("the level down to 90 %")
        << level << int(Qt::Key_Up) << QStringLiteral("6.36")
        << QStringLiteral("significant at the .10 level")
        << QString::fromUtf8("D² = 4.25, p = .514, not significant at the .10 level: 51.4 % of "
                             "people have a more unusual profile");
    QTest::newRow("the level up to 99 %")
        << level << int(Qt::Key_Down) << QStringLiteral("9.96")
        << QStringLiteral("not significant at the .01 level")
        << QString::fromUtf8("D² = 4.25, p = .514, not significant at the .01 level: 51.4 % of "
                             "people have a more unusual profile");
    // Adjusted, each pair is judged at .05 / 10; the whole profile, one test, is not adjusted.
    QTest::newRow("the adjustment")
        << QStringLiteral("adjust") << int(Qt::Key_Space) << QStringLiteral("9.96")
        << QStringLiteral("not significant at the .005 level") << workedWholeProfile;
}

void TestProfile::theLevelAndTheAdjustmentComputeAgain() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, verbalCritical);
    QFETCH(QString, fluidSpeedVerdict);
    QFETCH(QString, wholeProfile);
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(window_->DeviationsTable()->cellText(0, dev(Column::CriticalValue)),
             QStringLiteral("7.58"));
    QWidget* changed = control == QLatin1String("level")
                           ? static_cast<QWidget*>(window_->LevelBox())
                           : static_cast<QWidget*>(window_->AdjustBox());
    changed->setFocus();
    QTest::keyClick(changed, static_cast<Qt::Key>(key));
    QCOMPARE(window_->DeviationsTable()->cellText(0, dev(Column::CriticalValue)), verbalCritical);
    QCOMPARE(window_->PairsTable()->cellText(8, 4), fluidSpeedVerdict);
    QCOMPARE(window_->WholeProfileFld()->text(), wholeProfile);
    QVERIFY(!window_->Chart()->isEmpty());
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(QApplication::focusWidget(), changed);
}

// An entry changed without the window hearing of it, as a program's setText is, leaves results
// that the entries no longer give: a change of the level then empties them, and no box
// interrupts the choice of a level.
void TestProfile::entriesNoLongerValidEmptyTheResultsWithoutABox_data() {
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("text");
    QTest::newRow("a slip") << QStringLiteral("ScoreFld1") << QStringLiteral("1120");
    QTest::newRow("a reliability left empty") << QStringLiteral("ReliabilityFld3") << QString();
    QTest::newRow("correlations that cannot hold")
        << QStringLiteral("CorrelationFld3_4") << QStringLiteral("-.99");
}

void TestProfile::entriesNoLongerValidEmptyTheResultsWithoutABox() {
    QFETCH(QString, changed);
    QFETCH(QString, text);
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(!window_->WholeProfileFld()->text().isEmpty());
    field(changed)->setText(text);
    window_->LevelBox()->setFocus();
    QTest::keyClick(window_->LevelBox(), Qt::Key_Up);
    QCOMPARE(window_->LevelBox()->currentText(), QStringLiteral("90 %"));
    QVERIFY(window_->WholeProfileFld()->text().isEmpty());
    QVERIFY(window_->DeviationsTable()->isEmpty());
    QVERIFY(window_->PairsTable()->isEmpty());
    QVERIFY(window_->Chart()->isEmpty());
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(QApplication::focusWidget(), window_->LevelBox());
    // With no results shown, the adjustment has nothing to bring up to date: still no box.
    window_->AdjustBox()->setFocus();
    QTest::keyClick(window_->AdjustBox(), Qt::Key_Space);
    QVERIFY(window_->WholeProfileFld()->text().isEmpty());
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
}

void TestProfile::theScaleBoxFillsMeanAndSd() {
    QVERIFY(openFromMenu());
    QComboBox* scale = window_->ScaleBox();
    QCOMPARE(scale->count(), 4);
    scale->setFocus();
    // Down chooses the next scale, as a person chooses it from the keyboard.
    QTest::keyClick(scale, Qt::Key_Down);
    QCOMPARE(scale->currentText(), QStringLiteral("Scaled scores: mean 10, SD 3"));
    QCOMPARE(entry(EntryId::scaleMean())->text(), QStringLiteral("10"));
    QCOMPARE(entry(EntryId::scaleSd())->text(), QStringLiteral("3"));
    QTest::keyClick(scale, Qt::Key_Down);
    QCOMPARE(entry(EntryId::scaleMean())->text(), QStringLiteral("50"));
    QCOMPARE(entry(EntryId::scaleSd())->text(), QStringLiteral("10"));
    // Typed values name their scale, or none.
    guitest::typeInto(entry(EntryId::scaleSd()), QStringLiteral("1"));
    QCOMPARE(scale->currentText(), QStringLiteral("Other"));
    QTest::keyClick(entry(EntryId::scaleSd()), Qt::Key_Backspace);
    QCOMPARE(scale->currentText(), QStringLiteral("T scores: mean 50, SD 10"));
    // "Other" leaves the entries as they are.
    scale->setCurrentIndex(3);
    Q_EMIT scale->activated(3);
    QCOMPARE(entry(EntryId::scaleMean())->text(), QStringLiteral("50"));
}

void TestProfile::returnComputesAndEscapeClearsTheScoresOnly() {
    QVERIFY(openFromMenu());
    fillWorkedExample();
    const QList<QWidget*> fromHere = {entry(EntryId::scaleMean()),
                                      entry(EntryId::name(2)),
                                      entry(EntryId::reliability(4)),
                                      entry(EntryId::correlation({3, 4})),
                                      window_->LevelBox(),
                                      window_->AdjustBox(),
                                      window_->SameCorrelationBox()};
    for (QWidget* control : fromHere) {
        QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
        QVERIFY(window_->WholeProfileFld()->text().isEmpty());
        fillWorkedExample();
        control->setFocus();
        QTest::keyClick(window_->windowHandle(),
                        control == window_->LevelBox() ? Qt::Key_Enter : Qt::Key_Return);
        QVERIFY2(!window_->WholeProfileFld()->text().isEmpty(), qPrintable(control->objectName()));
    }
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    for (int test = 0; test < 5; ++test) {
        QCOMPARE(entry(EntryId::score(test))->text(), QString());
        QCOMPARE(entry(EntryId::name(test))->text(), QString::fromLatin1(workedTests[test].name));
        QCOMPARE(entry(EntryId::reliability(test))->text(),
                 QString::fromLatin1(workedTests[test].reliability));
    }
    QCOMPARE(entry(EntryId::correlation({0, 1}))->text(), QStringLiteral(".52"));
    QVERIFY(window_->DeviationsTable()->isEmpty());
    QVERIFY(window_->Chart()->isEmpty());
    QCOMPARE(focusedName(), QStringLiteral("ScoreFld1"));
}

void TestProfile::tabOrder() {
    QVERIFY(openFromMenu());
    window_->ScaleBox()->setFocus();
    QStringList visited{focusedName()};
    for (int step = 0; step < 27; ++step) {
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    const QStringList expected = {
        QStringLiteral("ScaleBox"),           QStringLiteral("ScaleMeanFld"),
        QStringLiteral("ScaleSdFld"),         QStringLiteral("NameFld1"),
        QStringLiteral("ScoreFld1"),          QStringLiteral("ReliabilityFld1"),
        QStringLiteral("NameFld2"),           QStringLiteral("ScoreFld2"),
        QStringLiteral("ReliabilityFld2"),    QStringLiteral("NameFld3"),
        QStringLiteral("ScoreFld3"),          QStringLiteral("ReliabilityFld3"),
        QStringLiteral("SameCorrelationBox"), QStringLiteral("CorrelationFld1_2"),
        QStringLiteral("CorrelationFld1_3"),  QStringLiteral("CorrelationFld2_3"),
        QStringLiteral("LevelBox"),           QStringLiteral("AdjustBox"),
        QStringLiteral("ComputeBtn"),         QStringLiteral("ClearBtn"),
        QStringLiteral("CopyResultsBtn"),     QStringLiteral("SaveReportBtn"),
        QStringLiteral("AddTestBtn"),         QStringLiteral("RemoveTestBtn"),
        QStringLiteral("SaveBatteryBtn"),     QStringLiteral("OpenBatteryBtn"),
        QStringLiteral("WholeProfileFld"),    QStringLiteral("DeviationsTable"),
    };
    QCOMPARE(visited, expected);
    QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("PairsTable"));
}

void TestProfile::ctrlWClosesTheWindow() {
    QVERIFY(openFromMenu());
    QTest::keyClick(window_->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(window_.isNull());
    QVERIFY(calculator_->isVisible());
}

void TestProfile::copyResultsGivesTheReport() {
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QApplication::clipboard()->clear();
    const int beeps = systemBeepsSounded();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), workedReport);
    QCOMPARE(systemBeepsSounded(), beeps);
    QVERIFY(window_->StatusLine()->isVisible());
    QCOMPARE(window_->StatusLine()->text(), QStringLiteral("Copied 51 lines"));
    // The status line sits under the buttons.
    QVERIFY(window_->StatusLine()->mapTo(window_, QPoint(0, 0)).y() >
            window_->OpenBatteryBtn()->mapTo(window_, QPoint(0, 0)).y());
    // Typing again takes the message away: it spoke of the copy just made.
    guitest::typeInto(entry(EntryId::name(0)), QStringLiteral("x"));
    QVERIFY(!window_->StatusLine()->isVisible());
}

// Each line whose figures or verdicts depend on the level says it, and where the adjustment
// changes them, the adjustment too; the tests keep their names.
void TestProfile::theReportSaysTheLevelAndTheAdjustment_data() {
    QTest::addColumn<int>("level"); // index in the box
    QTest::addColumn<bool>("adjusted");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("at 90 %, not adjusted")
        << 0 << false
        << QStringList{
               QStringLiteral("Profile, confidence level 90 %"),
               QStringLiteral("Each score against the person's mean (90 %)"),
               QStringLiteral("The person's mean: 97.60. A strength or weakness is a deviation "
                              "significant at the .10 level, not adjusted for 5 comparisons. "
                              "Frequency: the share of people whose score lies at least this far "
                              "from their own mean, either way; in this direction: at least this "
                              "far above their own mean for a score above it, below it for a "
                              "score below."),
               QStringLiteral("Each pair of scores (90 %)"),
               QStringLiteral("Visual - Fluid\t-9.00\t10.47\t.157\tnot significant at the .10 "
                              "level\t48.5 %\t24.3 %"),
               QString::fromUtf8("Unusualness of the whole profile\tD² = 4.25, p = .514, not "
                                 "significant at the .10 level: 51.4 % of people have a more "
                                 "unusual profile")};
    QTest::newRow("at 99 %, adjusted")
        << 2 << true
        << QStringList{
               QStringLiteral("Profile, confidence level 99 %"),
               QStringLiteral("Each score against the person's mean (99 %, adjusted for 5 "
                              "comparisons)"),
               QStringLiteral("Verbal\t112.00\t100.56 to 121.52\t14.40\t11.94\t< "
                              ".001\tstrength\t12.6 %\t6.3 %\t.8313"),
               QStringLiteral("Each pair of scores (99 %, adjusted for 10 comparisons)"),
               QStringLiteral("Verbal - Memory\t26.00\t19.74\t< .001\tsignificant at the .001 "
                              "level\t6.5 %\t3.2 %"),
               QStringLiteral("Each difference judged at the .001 level: .01 / 10, adjusted for 10 "
                              "comparisons. Frequency: the share of people whose two scores "
                              "differ at least this much, either way; in this direction: whose "
                              "first score exceeds the second by at least this much, or falls "
                              "short of it by at least this much for a negative difference."),
               QString::fromUtf8("Unusualness of the whole profile\tD² = 4.25, p = .514, not "
                                 "significant at the .01 level: 51.4 % of people have a more "
                                 "unusual profile")};
}

void TestProfile::theReportSaysTheLevelAndTheAdjustment() {
    QFETCH(int, level);
    QFETCH(bool, adjusted);
    QFETCH(QStringList, lines);
    QVERIFY(openFromMenu());
    fillWorkedExample();
    window_->LevelBox()->setCurrentIndex(level);
    window_->AdjustBox()->setChecked(adjusted);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(copied.front(), lines.front());
    for (const QString& line : lines) {
        // The copied row of the same test or pair, to show what differs.
        const QString start = line.section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t');
        const auto sameRow = [&start](const QString& copiedLine) {
            return copiedLine.startsWith(start);
        };
        const auto row = std::find_if(copied.begin(), copied.end(), sameRow);
        QVERIFY2(copied.contains(line),
                 qPrintable(line + QStringLiteral(", copied: ") +
                            (row != copied.end() ? *row : QStringLiteral("nothing like it"))));
    }
}

// Without results on show, Copy Results leaves the clipboard alone, beeps once and says why.
void TestProfile::copyResultsWithoutResults_data() {
    QTest::addColumn<QString>("after");
    QTest::newRow("before computing") << QStringLiteral("nothing");
    QTest::newRow("after an entry changed") << QStringLiteral("an entry");
    QTest::newRow("after Escape") << QStringLiteral("Escape");
}

void TestProfile::copyResultsWithoutResults() {
    QFETCH(QString, after);
    QVERIFY(openFromMenu());
    fillWorkedExample();
    if (after != QLatin1String("nothing")) {
        QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
        QVERIFY(!window_->WholeProfileFld()->text().isEmpty());
    }
    if (after == QLatin1String("an entry")) {
        guitest::typeInto(entry(EntryId::score(2)), QStringLiteral("5"));
    } else if (after == QLatin1String("Escape")) {
        QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    }
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    const int beeps = systemBeepsSounded();
    window_->CopyResultsBtn()->setFocus();
    QTest::keyClick(window_->CopyResultsBtn(), Qt::Key_Space);
    QCOMPARE(systemBeepsSounded() - beeps, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QVERIFY(window_->StatusLine()->isVisible());
    QCOMPARE(window_->StatusLine()->text(),
             QStringLiteral("Nothing copied: there are no results yet"));
    QCOMPARE(window_->resultsReport(), QString());
}

void TestProfile::f1OpensTheHelp() {
    QVERIFY(openFromMenu());
    QTest::keyClick(window_->windowHandle(), Qt::Key_F1);
    const QList<ToolHelpWnd*> open = guitest::openWindows<ToolHelpWnd>();
    QCOMPARE(open.size(), 1);
    QPointer<ToolHelpWnd> help = open.front();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(help->windowTitle(), QStringLiteral("Profile Help"));
    const QString text = help->HelpText()->toPlainText();
    // How to type a coefficient, the slip guard and the sources, at the least.
    for (const char* said : {".85", "0,85", "more than 6 SDs", "either way", "Mahalanobis",
                             "Davis, F. B. (1959)", "Silverstein, A. B. (1984)"}) {
        QVERIFY2(text.contains(QString::fromLatin1(said)), said);
    }
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(help.isNull());
    QVERIFY(window_->isVisible());
}

// A battery holds no scores: opening one on another scale, the scores kept, takes the battery
// and leaves the scores as typed, until Compute judges them on the new scale.
void TestProfile::openingABatteryNeverTakesTheScoresForSlips() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("t-scores.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "quorvel-battery", "version": 1, "scale": {"mean": 50, "sd": 10},
        "tests": [{"name": "A", "reliability": 0.9}, {"name": "B", "reliability": 0.9},
                  {"name": "C", "reliability": 0.9}, {"name": "D", "reliability": 0.9},
                  {"name": "E", "reliability": 0.9}],
        "sameCorrelation": 0.5})");
    file.close();
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    bool opened = false;
    boxes_.expectingBox([&] { opened = window_->openBattery(path); }, QMessageBox::No);
    QVERIFY(opened);
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(window_->ScaleBox()->currentText(), QStringLiteral("T scores: mean 50, SD 10"));
    QCOMPARE(entry(EntryId::score(0))->text(), QStringLiteral("112"));
    QVERIFY(window_->WholeProfileFld()->text().isEmpty());
    // Nothing is shown, so a change of the level computes nothing.
    window_->LevelBox()->setFocus();
    QTest::keyClick(window_->LevelBox(), Qt::Key_Down);
    QVERIFY(window_->WholeProfileFld()->text().isEmpty());
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()),
             QStringLiteral("The score on A lies more than 6 SDs from its mean: please check it"));
    QTRY_COMPARE(focusedName(), QStringLiteral("ScoreFld1"));
}

// Scores typed on one scale, a battery opened on another: the user is asked, "Clear the scores"
// the default, and never finds the scores kept silently; on the same scale nobody is asked.
void TestProfile::aBatteryOnAnotherScaleAsksAboutTheScores_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("answer"); // QMessageBox::NoButton: no question
    QTest::addColumn<QString>("firstScore");
    QTest::addColumn<QString>("scaleShown");
    const QString scaled = QStringLiteral("Scaled scores: mean 10, SD 3");
    const QString index = QStringLiteral("Index scores: mean 100, SD 15");
    QTest::newRow("cleared, the default") << QStringLiteral("\"mean\": 10, \"sd\": 3")
                                          << int(QMessageBox::Yes) << QString() << scaled;
    QTest::newRow("kept: an index of 112 becomes a scaled score of 112")
        << QStringLiteral("\"mean\": 10, \"sd\": 3") << int(QMessageBox::No)
        << QStringLiteral("112") << scaled;
    QTest::newRow("cancelled: the battery is not opened")
        << QStringLiteral("\"mean\": 10, \"sd\": 3") << int(QMessageBox::Cancel)
        << QStringLiteral("112") << index;
    QTest::newRow("the same scale: no question")
        << QStringLiteral("\"mean\": 100, \"sd\": 15") << int(QMessageBox::NoButton)
        << QStringLiteral("112") << index;
}

void TestProfile::aBatteryOnAnotherScaleAsksAboutTheScores() {
    QFETCH(QString, scale);
    QFETCH(int, answer);
    QFETCH(QString, firstScore);
    QFETCH(QString, scaleShown);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("battery.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"format": "quorvel-battery", "version": 1, "scale": {%1},
        "tests": [{"name": "A", "reliability": 0.9}, {"name": "B", "reliability": 0.9}],
        "sameCorrelation": 0.5})")
                   .arg(scale)
                   .toUtf8());
    file.close();
    QVERIFY(openFromMenu());
    fillWorkedExample();
    bool opened = false;
    if (answer == QMessageBox::NoButton) {
        opened = window_->openBattery(path);
    } else {
        QCOMPARE(boxes_.expectingBox([&] { opened = window_->openBattery(path); },
                                     static_cast<QMessageBox::StandardButton>(answer)),
                 QStringLiteral("The scores typed are on a scale of mean 100 and SD 15, and the "
                                "battery is on one of mean 10 and SD 3. Kept, each score is read "
                                "on the battery's scale as it stands: 112 stays 112."));
    }
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(opened, answer != QMessageBox::Cancel);
    QCOMPARE(window_->testCount(), opened ? 2 : 5);
    QCOMPARE(entry(EntryId::score(0))->text(), firstScore);
    QCOMPARE(window_->ScaleBox()->currentText(), scaleShown);
}

void TestProfile::aBatterySavedAndOpenedAgain() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(openFromMenu());
    fillWorkedExample();
    // Low scores judged below the 16th percentile: the battery keeps it.
    QComboBox* lowScoresBox = window_->findChild<LowScoresView*>()->PercentileBox();
    lowScoresBox->setCurrentIndex(4);
    FileDialogs dialogs;
    // Saved without typing ".json": the window adds it.
    QCOMPARE(dialogs.answer(window_->SaveBatteryBtn(), folder.filePath(QStringLiteral("worked"))),
             QStringLiteral("Save Battery"));
    QFile saved(folder.filePath(QStringLiteral("worked.json")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.startsWith("{\n    \"format\": \"quorvel-battery\",\n    \"version\": 2,"));
    QVERIFY(!bytes.contains("112")); // never the scores
    QVERIFY(bytes.contains("{ \"name\": \"Memory\", \"reliability\": 0.92 }"));
    QVERIFY(bytes.contains("\n    \"lowScoresBelowPercentile\": 16\n}"));

    // Another battery in the window, then the saved one opened: all of it comes back but the
    // scores, which stay in their rows when the user keeps them on the battery's scale.
    QTest::mouseClick(window_->RemoveTestBtn(), Qt::LeftButton);
    entry(EntryId::name(0))->setText(QStringLiteral("Other"));
    entry(EntryId::correlation({0, 1}))->setText(QStringLiteral(".1"));
    window_->ScaleBox()->setCurrentIndex(2);
    Q_EMIT window_->ScaleBox()->activated(2);
    QTest::mouseClick(window_->SameCorrelationBox(), Qt::LeftButton);
    lowScoresBox->setCurrentIndex(0);
    QString dialogTitle;
    QCOMPARE(boxes_.expectingBox(
                 [&] {
                     dialogTitle = dialogs.answer(window_->OpenBatteryBtn(),
                                                  folder.filePath(QStringLiteral("worked.json")));
                 },
                 QMessageBox::No),
             QStringLiteral("The scores typed are on a scale of mean 50 and SD 10, and the "
                            "battery is on one of mean 100 and SD 15. Kept, each score is read on "
                            "the battery's scale as it stands: 112 stays 112."));
    QCOMPARE(dialogTitle, QStringLiteral("Open Battery"));
    QCOMPARE(window_->testCount(), 5);
    QVERIFY(!window_->SameCorrelationBox()->isChecked());
    QCOMPARE(entry(EntryId::name(0))->text(), QStringLiteral("Verbal"));
    QCOMPARE(entry(EntryId::correlation({0, 1}))->text(), QStringLiteral(".52"));
    QCOMPARE(entry(EntryId::correlation({3, 4}))->text(), QStringLiteral(".4"));
    QCOMPARE(entry(EntryId::scaleMean())->text(), QStringLiteral("100"));
    QCOMPARE(window_->ScaleBox()->currentText(), QStringLiteral("Index scores: mean 100, SD 15"));
    QCOMPARE(lowScoresBox->currentText(), QStringLiteral("16th percentile"));
    QCOMPARE(entry(EntryId::score(0))->text(), QStringLiteral("112"));
    QCOMPARE(entry(EntryId::score(4))->text(), QString()); // its row was made anew
    QTRY_COMPARE(focusedName(), QStringLiteral("ScoreFld1"));
    entry(EntryId::score(4))->setText(QStringLiteral("91"));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(window_->WholeProfileFld()->text(), workedWholeProfile);
}

// A battery saved before battery files kept the percentile of low scores opens as ever, judging
// them below the 5th percentile, whatever the box showed.
void TestProfile::aBatteryOfTheFirstVersionOpens() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("first.json"));
    writeFile(path, R"({"format": "quorvel-battery", "version": 1,
        "scale": {"mean": 50, "sd": 10},
        "tests": [{"name": "A", "reliability": 0.9}, {"name": "B", "reliability": 0.8}],
        "sameCorrelation": 0.5})");
    QVERIFY(openFromMenu());
    QComboBox* lowScoresBox = window_->findChild<LowScoresView*>()->PercentileBox();
    lowScoresBox->setCurrentIndex(0);
    FileDialogs dialogs;
    QCOMPARE(dialogs.answer(window_->OpenBatteryBtn(), path), QStringLiteral("Open Battery"));
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(window_->testCount(), 2);
    QCOMPARE(entry(EntryId::name(1))->text(), QStringLiteral("B"));
    QCOMPARE(lowScoresBox->currentText(), QStringLiteral("5th percentile"));
}

void TestProfile::aDamagedFileLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("scale 100 15")
                              << QStringLiteral("bad.json cannot be opened. The file is not a "
                                                "battery: it is not JSON (illegal value at "
                                                "character 2).");
    QTest::newRow("a newer version")
        << QByteArray(R"({"format": "quorvel-battery", "version": 3})")
        << QStringLiteral("bad.json cannot be opened. The file was written by a newer version "
                          "of Quorvel: it is a battery of format version 3, and this version "
                          "reads versions up to 2.");
    QTest::newRow("a reliability out of range")
        << QByteArray(R"({"format": "quorvel-battery", "version": 1,
            "scale": {"mean": 100, "sd": 15},
            "tests": [{"name": "A", "reliability": 0.9}, {"name": "B", "reliability": 9}],
            "sameCorrelation": 0.5})")
        << QStringLiteral("bad.json cannot be opened. The battery in the file cannot be used: "
                          "reliability of B must range from 0.00 to 1.00.");
}

void TestProfile::aDamagedFileLeavesTheWindowAsItWas() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("bad.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(openFromMenu());
    fillWorkedExample();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    const QStringList before = snapshot();
    FileDialogs dialogs;
    QString title;
    QCOMPARE(boxes_.expectingBox([&] { title = dialogs.answer(window_->OpenBatteryBtn(), path); }),
             message);
    QCOMPARE(title, QStringLiteral("Open Battery"));
    QCOMPARE(snapshot(), before);
    QVERIFY(!window_->Chart()->isEmpty());
}

void TestProfile::savingRefusesEntriesThatAreNoBattery() {
    QVERIFY(openFromMenu());
    fillWorkedExample();
    entry(EntryId::reliability(2))->setText(QStringLiteral("2"));
    // No file dialog opens: the box names what to correct first.
    QCOMPARE(boxes_.pressExpectingBox(window_->SaveBatteryBtn()),
             QStringLiteral("Reliability of Fluid must range from 0.00 to 1.00"));
    QTRY_COMPARE(focusedName(), QStringLiteral("ReliabilityFld3"));
    QVERIFY(!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
}

// The dialog adds ".json" to a name typed without it, and asks before replacing that file: No
// leaves it as it was and the dialog open, Yes replaces it. Nothing named without the suffix is
// ever written.
void TestProfile::savingOverAnEarlierFileAsksAboutTheFileWritten() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString earlier = folder.filePath(QStringLiteral("norms.json"));
    writeFile(earlier, "the earlier norms");
    QVERIFY(openFromMenu());
    fillWorkedExample();
    FileDialogs dialogs;
    const QString typed = folder.filePath(QStringLiteral("norms"));
    const QString question =
        QStringLiteral("norms.json already exists.\nDo you want to replace it?");
    QString title;
    QCOMPARE(boxes_.expectingBox([&] { title = dialogs.answer(window_->SaveBatteryBtn(), typed); },
                                 QMessageBox::No),
             question);
    QCOMPARE(title, QStringLiteral("Save Battery"));
    QVERIFY(dialogs.stayedOpen());
    QCOMPARE(readAll(earlier), QStringLiteral("the earlier norms"));

    QCOMPARE(boxes_.expectingBox([&] { dialogs.answer(window_->SaveBatteryBtn(), typed); },
                                 QMessageBox::Yes),
             question);
    QVERIFY(!dialogs.stayedOpen());
    QVERIFY(readAll(earlier).contains(
        QStringLiteral("{ \"name\": \"Memory\", \"reliability\": 0.92 }")));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("norms.json")});
}

// A save that fails part way says why, and leaves the file it was to replace as it was. The
// write is made to fail by a limit on the size of files, which holds for root too.
void TestProfile::aFailedSaveSaysWhyAndKeepsTheEarlierFile() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString earlier = folder.filePath(QStringLiteral("norms.json"));
    writeFile(earlier, "the earlier norms");
    if (!FileSizeLimit::available) {
        QSKIP("This system sets no limit on the size of files a process writes");
    }
    QVERIFY(openFromMenu());
    fillWorkedExample();
    FileDialogs dialogs;
    QStringList boxes;
    {
        const FileSizeLimit limit(64);
        QVERIFY2(limit.held(), "the limit on the size of files could not be set");
        boxes = boxes_.expectingBoxes([&] { dialogs.answer(window_->SaveBatteryBtn(), earlier); },
                                      {QMessageBox::Yes, QMessageBox::Ok});
    }
    QCOMPARE(boxes,
             (QStringList{QStringLiteral("norms.json already exists.\nDo you want to replace it?"),
                          QStringLiteral("The battery could not be saved: not all of it could be "
                                         "written.")}));
    QCOMPARE(readAll(earlier), QStringLiteral("the earlier norms"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("norms.json")});
}

// However many tests, the window stays on its screen: the entries and results scroll instead.
void TestProfile::twelveTestsFitTheScreen() {
    QVERIFY(openFromMenu());
    while (window_->AddTestBtn()->isEnabled()) {
        QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    }
    const QRect available = window_->screen()->availableGeometry();
    QVERIFY2(window_->width() <= available.width() && window_->height() <= available.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(window_->width())
                            .arg(window_->height())
                            .arg(available.width())
                            .arg(available.height())));
    // The last entry, far down the entries, is scrolled into view as the cursor goes there.
    QLineEdit* last = entry(EntryId::correlation({10, 11}));
    QScrollArea* area = nullptr;
    for (QWidget* parent = last->parentWidget(); parent && !area; parent = parent->parentWidget()) {
        area = qobject_cast<QScrollArea*>(parent);
    }
    QVERIFY(area);
    const auto shown = [&] {
        const QRect place(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
        return area->viewport()->rect().contains(place);
    };
    QVERIFY(!shown());
    last->setFocus();
    QTRY_VERIFY(shown());
    // On a laptop's 1366×768 screen less its taskbar, the window fits with its chart at least
    // 200 pixels high, the names turned over the matrix and all.
    window_->resize(1366, 728);
    QTRY_COMPARE(window_->size(), QSize(1366, 728));
    QTRY_VERIFY2(window_->Chart()->height() >= 200,
                 qPrintable(QString::number(window_->Chart()->height())));
}

void TestProfile::whatAssistiveTechnologySees() {
    QVERIFY(openFromMenu());
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window_);
    QCOMPARE(read->role(), QAccessible::Window);
    QCOMPARE(read->text(QAccessible::Name), QString::fromUtf8(quorvel::facts::profileTitle));

    // Each entry of a test is named by its label, which labels it to a screen reader too.
    const QList<QPair<EntryId, QString>> labelled = {
        {EntryId::scaleMean(), QStringLiteral("Mean of the scale")},
        {EntryId::scaleSd(), QStringLiteral("SD of the scale")},
        {EntryId::name(0), QStringLiteral("Name of test 1")},
        {EntryId::score(1), QStringLiteral("Score on test 2")},
        {EntryId::reliability(2), QStringLiteral("Reliability of test 3")},
        {EntryId::correlationForEveryPair(), QStringLiteral("Correlation for every pair")},
    };
    for (const auto& [id, name] : labelled) {
        QLineEdit* control = entry(id);
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(control);
        QCOMPARE(named->text(QAccessible::Name), name);
        QLabel* label = nullptr;
        for (const auto& relation : named->relations(QAccessible::Label)) {
            if (auto* candidate = qobject_cast<QLabel*>(relation.first->object())) {
                label = candidate;
            }
        }
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->buddy(), control);
        QCOMPARE(label->text().remove(QLatin1Char('&')), name + QLatin1Char(':'));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(entry(EntryId::correlation({1, 2})))
                 ->text(QAccessible::Name),
             QStringLiteral("Correlation of test 2 with test 3"));
    for (QCheckBox* box : {window_->SameCorrelationBox(), window_->AdjustBox()}) {
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::CheckBox);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->AdjustBox())->text(QAccessible::Name),
             QStringLiteral("Adjust for the number of comparisons"));
    for (QPushButton* button :
         {window_->ComputeBtn(), window_->ClearBtn(), window_->CopyResultsBtn(),
          window_->AddTestBtn(), window_->RemoveTestBtn(), window_->SaveBatteryBtn(),
          window_->OpenBatteryBtn()}) {
        QAccessibleInterface* pressable = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(pressable->role(), QAccessible::Button);
        QVERIFY(pressable->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    QCOMPARE(
        QAccessible::queryAccessibleInterface(window_->SaveBatteryBtn())->text(QAccessible::Name),
        QStringLiteral("Save Battery..."));

    // The tables are tables with named headers; the chart is a chart that says what it shows.
    fillWorkedExample();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window_->DeviationsTable());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name),
             QStringLiteral("Each score against the person's mean"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 5);
    // Qt makes a header cell afresh for each question and leaves it to the asker.
    const QList<QAccessibleInterface*> headers =
        cells->cellAt(0, dev(Column::Reliability))->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    const QString header = headers.front()->text(QAccessible::Name);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(headers.front()));
    QCOMPARE(header, QStringLiteral("Reliability of the deviation"));
    QCOMPARE(cells->cellAt(0, dev(Column::Verdict))->text(QAccessible::Name),
             QStringLiteral("strength"));
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(window_->Chart());
    QCOMPARE(chart->role(), QAccessible::Chart);
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Profile chart"));
    QVERIFY(chart->text(QAccessible::Description).contains(QStringLiteral("Weaknesses: Memory")));
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(window_->WholeProfileFld());
    QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Unusualness of the whole profile"));
    QVERIFY(line->state().readOnly);
}

QUORVEL_GUI_TEST_MAIN(TestProfile)
#include "tst_profile.moc"
