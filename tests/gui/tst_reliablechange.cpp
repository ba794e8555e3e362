// The Reliable Change window: reached from the Tools menu, driven from the keyboard, its
// refusals, its table of results, the clinical samples' figures, what it copies and says about
// it, computing again on a change of the level or the direction, and its help.
#include "../support/ResizableWindow.h"
#include "../support/TextLists.h"
#include "ControlWnd.h"
#include "GuiTestSupport.h"
#include "Instances.h"
#include "ReliableChangeWnd.h"
#include "ResultsTable.h"
#include "SystemBeep.h"
#include "ToolHelpWnd.h"
#include "quorvel_facts.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>

using guitest::focusedName;
using Entry = ReliableChangeWnd::Entry;
using Clinical = ReliableChangeWnd::Clinical;
using Method = quorvel::reliablechange::Method;
using Column = quorvel::reliablechange::Column;

namespace {

const QStringList entryNames = {
    QStringLiteral("FirstScoreFld"),   QStringLiteral("SecondScoreFld"),
    QStringLiteral("ReliabilityFld"),  QStringLiteral("FirstMeanFld"),
    QStringLiteral("SecondMeanFld"),   QStringLiteral("FirstSdFld"),
    QStringLiteral("SecondSdFld"),     QStringLiteral("SampleSizeFld"),
    QStringLiteral("ClinicalMeanFld"), QStringLiteral("ClinicalSdFld"),
    QStringLiteral("HealthyMeanFld"),  QStringLiteral("HealthySdFld"),
};

const QStringList clinicalNames = {QStringLiteral("CutoffAFld"), QStringLiteral("CutoffBFld"),
                                   QStringLiteral("CutoffCFld"),
                                   QStringLiteral("ClassificationFld")};

// The worked example: 92 then 84, r .85, means 100 and 104, SDs 15, N 60 (at 90 %).
const QStringList workedExample =
    texts({"92", "84", ".85", "100", "104", "15", "15", "60", "", "", "", ""});

const QList<QStringList> workedExampleRows = {
    texts({"92.00", "8.22", "-0.97", ".330", "no reliable change", "78.49 to 105.51"}),
    texts({"96.00", "8.22", "-1.46", ".144", "no reliable change", "82.49 to 109.51"}),
    texts({"96.00", "8.22", "-1.46", ".144", "no reliable change", "82.49 to 109.51"}),
    texts({"97.20", "7.90", "-1.67", ".095", "reliable decline", "84.20 to 110.20"}),
    texts({"97.20", "8.05", "-1.64", ".107", "no reliable change", "83.74 to 110.66"}),
};

constexpr int ninety = 0;
constexpr int ninetyNine = 2;

// The worked example with a clinical sample at 70 (SD 10) and a healthy one at 100 (SD 10).
QStringList withSamples() {
    QStringList texts = workedExample;
    texts[8] = QStringLiteral("70");
    texts[9] = QStringLiteral("10");
    texts[10] = QStringLiteral("100");
    texts[11] = QStringLiteral("10");
    return texts;
}

// The worked example's table as the report gives it, at 90 %.
const QStringList workedExampleTable = {
    QStringLiteral("Method\tExpected second score\tStandard error\tChange index\tp\tVerdict\t"
                   "Range without real change (90 %)"),
    QStringLiteral("Jacobson-Truax\t92.00\t8.22\t-0.97\t.330\tno reliable change\t"
                   "78.49 to 105.51"),
    QStringLiteral("Practice-adjusted\t96.00\t8.22\t-1.46\t.144\tno reliable change\t"
                   "82.49 to 109.51"),
    QStringLiteral("Practice-adjusted, both SDs\t96.00\t8.22\t-1.46\t.144\t"
                   "no reliable change\t82.49 to 109.51"),
    QStringLiteral("Regression-based\t97.20\t7.90\t-1.67\t.095\treliable decline\t"
                   "84.20 to 110.20"),
    QStringLiteral("Regression-based, small sample\t97.20\t8.05\t-1.64\t.107\t"
                   "no reliable change\t83.74 to 110.66"),
    QStringLiteral("A change is reliable when it is significant at the .10 level "
                   "(two-sided p below .10)."),
};

const QString nothingCopied = QStringLiteral("Nothing copied: there are no results yet");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestReliableChange : public guitest::ToolWindowFixture<ReliableChangeWnd> {
    Q_OBJECT

  public:
    TestReliableChange() : ToolWindowFixture(Qt::Key_R, entryNames) {}

  private Q_SLOTS:
    void opensFromTheToolsMenuOneWindowAtATime();
    void results_data();
    void results();
    void refusals_data();
    void refusals();
    void returnShowsTheRefusalAndTheCursorGoesToTheEntry();
    void keysOfTheEntries_data();
    void keysOfTheEntries();
    void returnComputesFromEveryControlAndEscapeClearsTheScores();
    void editingAnEntryClearsTheResults();
    void theLevelAndTheDirectionComputeAgain_data();
    void theLevelAndTheDirectionComputeAgain();
    void entriesNoLongerValidEmptyTheResultsWithoutABox_data();
    void entriesNoLongerValidEmptyTheResultsWithoutABox();
    void samplesOnTheWrongSidesAreRefused_data();
    void samplesOnTheWrongSidesAreRefused();
    void theClassificationSaysWhenTheFirstScoreWasPastC();
    void ctrlWClosesTheWindow();
    void report_data();
    void report();
    void copyResultsSaysWhatItCopied();
    void copyResultsWithoutResultsCopiesNothing_data();
    void copyResultsWithoutResultsCopiesNothing();
    void f1OpensTheHelpAndEscapeClosesIt();
    void tabOrder();
    void whatAssistiveTechnologySees();
    void resultsAreShownWhole();
    void theWindowCanBeResizedAndFitsTheScreen();
    void aTestSavedAndOpenedAgain();
    void aDamagedFileLeavesTheWindowAsItWas_data();
    void aDamagedFileLeavesTheWindowAsItWas();
    void savingRefusesEntriesThatMakeNoTest();
    void keysOfSaveAndOpen_data();
    void keysOfSaveAndOpen();

  private:
    QStringList snapshot() const;
    void fill(const QStringList& texts);
    QList<QStringList> shownRows() const;
    QStringList shownClinical() const;
    QWidget* option(const QString& name) const;
    void computeWorkedExample(const QStringList& texts);
};

// The level or the check box, by the object name.
QWidget* TestReliableChange::option(const QString& name) const {
    return window_->findChild<QWidget*>(name);
}

// `texts` computed at 90 %, as the window's results at the start of a test.
void TestReliableChange::computeWorkedExample(const QStringList& texts) {
    fill(texts);
    window_->LevelBox()->setCurrentIndex(ninety);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
}

void TestReliableChange::fill(const QStringList& texts) {
    for (int index = 0; index < entryNames.size(); ++index) {
        entry(index)->setText(texts[index]);
    }
}

QList<QStringList> TestReliableChange::shownRows() const {
    QList<QStringList> rows;
    const ResultsTable* table = window_->Table();
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            cells.append(table->cellText(row, column));
        }
        rows.append(cells);
    }
    return rows;
}

QStringList TestReliableChange::shownClinical() const {
    QStringList shown;
    for (const QString& name : clinicalNames) {
        shown.append(window_->findChild<QLineEdit*>(name)->text());
    }
    return shown;
}

void TestReliableChange::opensFromTheToolsMenuOneWindowAtATime() {
    QVERIFY(openFromMenu());
    QCOMPARE(window_->windowTitle(), QString::fromUtf8(quorvel::facts::reliableChangeTitle));
    QStringList held;
    for (int index = 0; index < entryNames.size(); ++index) {
        held.append(entry(index)->text());
    }
    QCOMPARE(held, (texts({"", "", "", "100", "100", "15", "15", "", "", "", "", ""})));
    QCOMPARE(window_->LevelBox()->currentText(), QStringLiteral("95 %"));
    QVERIFY(window_->HigherIsBetterBox()->isChecked());
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(window_->Table()->rowCount(), 5);
    QCOMPARE(shownClinical(), QStringList(4, QString()));
    // The test's name comes first, but the cursor starts in the first score.
    QCOMPARE(window_->TestNameFld()->text(), QString());
    QCOMPARE(window_->TestNameFld()->maxLength(), 40);
    QCOMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    // The samples' figures line up on the right, as the entries do.
    for (const QString& name : clinicalNames) {
        const QLineEdit* field = window_->findChild<QLineEdit*>(name);
        QVERIFY2(field->isReadOnly(), qPrintable(name));
        QVERIFY2(field->alignment() & Qt::AlignRight, qPrintable(name));
    }

    // Asked for again, the same window comes forward with what it holds.
    QPointer<ReliableChangeWnd> first = window_;
    entry(0)->setText(QStringLiteral("92"));
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QVERIFY(openFromMenu());
    QCOMPARE(window_.data(), first.data());
    QCOMPARE(entry(0)->text(), QStringLiteral("92"));

    // Closed, it is gone; the menu makes a new one, which shows what the closed one held.
    window_->close();
    QTRY_VERIFY(first.isNull());
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QVERIFY(openFromMenu());
    QVERIFY(window_.data() != first.data());
    QCOMPARE(entry(0)->text(), QStringLiteral("92"));
    QVERIFY(calculator_->isVisible());
}

void TestReliableChange::results_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("higherIsBetter");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("clinical");
    QTest::newRow("worked example at 90 %")
        << workedExample << ninety << true << workedExampleRows << QStringList(4, QString());

    QStringList withoutSize = workedExample;
    withoutSize[7].clear();
    QList<QStringList> lastRowInWords = workedExampleRows;
    lastRowInWords[4] = texts({"needs the size of the retest sample", "", "", "", "", ""});
    QTest::newRow("without the size of the retest sample")
        << withoutSize << ninety << true << lastRowInWords << QStringList(4, QString());

    // Lower scores better: the same fall is an improvement. With a clinical sample at 70 (SD 10)
    // and a healthy one at 100 (SD 10), cutoff c is 85, and 84 lies past it; but only the
    // regression-based method calls the change reliable, so by Jacobson-Truax it is unchanged.
    QStringList withSamples = workedExample;
    withSamples[8] = QStringLiteral("100");
    withSamples[9] = QStringLiteral("10");
    withSamples[10] = QStringLiteral("70");
    withSamples[11] = QStringLiteral("10");
    QList<QStringList> improvement = workedExampleRows;
    improvement[3][4] = QStringLiteral("reliable improvement");
    QTest::newRow("lower is better, with the samples")
        << withSamples << ninety << false << improvement
        << texts({"80.00", "90.00", "85.00", "unchanged"});
}

void TestReliableChange::results() {
    QFETCH(QStringList, texts);
    QFETCH(int, level);
    QFETCH(bool, higherIsBetter);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, clinical);
    QVERIFY(openFromMenu());
    fill(texts);
    window_->LevelBox()->setCurrentIndex(level);
    window_->HigherIsBetterBox()->setChecked(higherIsBetter);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownRows(), rows);
    QCOMPARE(shownClinical(), clinical);
    for (int index = 0; index < entryNames.size(); ++index) {
        QCOMPARE(entry(index)->text(), texts[index]);
    }
}

void TestReliableChange::refusals_data() {
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("atFault");
    const auto row = [](const char* name, int changed, const char* text, const char* message,
                        int atFault) {
        QTest::newRow(name) << changed << QString::fromLatin1(text) << QString::fromUtf8(message)
                            << entryNames[atFault];
    };
    row("first score missing", 0, "", "Please enter the score at the first testing", 0);
    row("reliability missing", 2, "", "Please enter the test-retest reliability", 2);
    row("second SD missing", 6, "", "Please enter the SD at the second testing", 6);
    row("a lone point is no number", 3, ".", "The mean at the first testing must be a number", 3);
    row("reliability above one", 2, "1.5", "Test-retest reliability must range from 0.00 to 1.00",
        2);
    row("reliability of one", 2, "1",
        "The change cannot be judged when the test-retest reliability is 1.00", 2);
    row("first SD of zero", 5, "0", "The SD at the first testing must be greater than 0", 5);
    row("a retest sample of two", 7, "2",
        "The size of the retest sample must be a whole number of at least 3", 7);
    row("one sample's entry alone", 10, "70", "Please enter the mean of a clinical sample", 8);
    // A score more than 6 SDs from the mean of its testing is taken for a slip of the keys, and
    // the cursor goes to the score, whichever entry made it one.
    row("1120 for 112 at the first testing", 0, "1120",
        "The score at the first testing lies more than 6 SDs from its mean: please check it", 0);
    row("a slip below the mean at the second testing", 1, "-8",
        "The score at the second testing lies more than 6 SDs from its mean: please check it", 1);
    row("a second SD that makes the second score a slip", 6, "2",
        "The score at the second testing lies more than 6 SDs from its mean: please check it", 1);
    row("a first mean that makes the first score a slip", 3, "1000",
        "The score at the first testing lies more than 6 SDs from its mean: please check it", 0);
}

void TestReliableChange::refusals() {
    QFETCH(int, changed);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, atFault);
    QVERIFY(openFromMenu());
    fill(workedExample);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(!window_->Table()->isEmpty());
    // Changed as a person changes it: the results of the old entries go at once.
    QLineEdit* field = entry(changed);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QCOMPARE(field->text(), text);
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()), message);
    QTRY_COMPARE(focusedName(), atFault);
    QCOMPARE(QApplication::activeWindow(), window_.data());
    // Nothing else changed.
    QVERIFY(window_->Table()->isEmpty());
    QStringList held = workedExample;
    held[changed] = text;
    for (int index = 0; index < entryNames.size(); ++index) {
        QCOMPARE(entry(index)->text(), held[index]);
    }
}

void TestReliableChange::returnShowsTheRefusalAndTheCursorGoesToTheEntry() {
    QVERIFY(openFromMenu());
    fill(workedExample);
    entry(1)->clear();
    QCOMPARE(boxes_.keyExpectingBox(entry(7), Qt::Key_Return),
             QStringLiteral("Please enter the score at the second testing"));
    QTRY_COMPARE(focusedName(), entryNames[1]);
}

void TestReliableChange::keysOfTheEntries_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    QTest::newRow("a leading minus in a score") << 0 << "-12.5"
                                                << "-12.5" << 0;
    QTest::newRow("a minus after digits") << 1 << "12-"
                                          << "12" << 1;
    QTest::newRow("a minus in the reliability") << 2 << "-.8"
                                                << ".8" << 1;
    QTest::newRow("a leading minus in a clinical mean") << 8 << "-3"
                                                        << "-3" << 0;
    QTest::newRow("a minus in a healthy SD") << 11 << "-5"
                                             << "5" << 1;
    QTest::newRow("digits only in the size") << 7 << "6.0-x"
                                             << "60" << 3;
    QTest::newRow("letters, blanks and commas") << 4 << "a1 0,4"
                                                << "104" << 3;
}

void TestReliableChange::keysOfTheEntries() {
    QFETCH(int, index);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    QVERIFY(openFromMenu());
    QLineEdit* field = entry(index);
    field->clear();
    field->setFocus();
    const int beepsBefore = systemBeepsSounded();
    for (const QChar key : keys) {
        QTest::keyClick(field, key.toLatin1());
    }
    QCOMPARE(field->text(), after);
    QCOMPARE(systemBeepsSounded() - beepsBefore, beeps);
    // The keypad's decimal key types a point where a point is taken, whatever the layout.
    if (index != 7) {
        field->clear();
        QTest::keyClick(field, Qt::Key_1, Qt::KeypadModifier);
        QTest::keyClick(field, Qt::Key_Comma, Qt::KeypadModifier);
        QTest::keyClick(field, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(field->text(), QStringLiteral("1.5"));
    }
}

void TestReliableChange::returnComputesFromEveryControlAndEscapeClearsTheScores() {
    QVERIFY(openFromMenu());
    QList<QWidget*> controls{window_->TestNameFld()};
    for (int index = 0; index < entryNames.size(); ++index) {
        controls.append(entry(index));
    }
    controls << window_->LevelBox() << window_->HigherIsBetterBox();
    for (int index = 0; index < controls.size(); ++index) {
        window_->TestNameFld()->setText(QStringLiteral("VCI"));
        fill(workedExample);
        window_->LevelBox()->setCurrentIndex(ninety);
        controls[index]->setFocus();
        const Qt::Key key = index % 2 ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), key);
        QCOMPARE(shownRows(), workedExampleRows);

        QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Escape);
        QVERIFY(window_->Table()->isEmpty());
        QStringList kept = workedExample;
        kept[0].clear();
        kept[1].clear();
        for (int other = 0; other < entryNames.size(); ++other) {
            QCOMPARE(entry(other)->text(), kept[other]);
        }
        // The same test for the next person.
        QCOMPARE(window_->TestNameFld()->text(), QStringLiteral("VCI"));
        QCOMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    }
}

void TestReliableChange::editingAnEntryClearsTheResults() {
    QVERIFY(openFromMenu());
    computeWorkedExample(withSamples());
    QVERIFY(!window_->Table()->isEmpty());
    guitest::typeInto(entry(7), QStringLiteral("0"));
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(shownClinical(), QStringList(4, QString()));
    // The name is not a figure of the computation: the results stay.
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    guitest::typeInto(window_->TestNameFld(), QStringLiteral("VCI"));
    QVERIFY(!window_->Table()->isEmpty());
}

// A change of the level or of the direction, from the keyboard, computes the results shown
// again at once, as Compute would, without a message box and with the cursor where it was.
void TestReliableChange::theLevelAndTheDirectionComputeAgain_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QStringList>("regressionRow");
    QTest::addColumn<QStringList>("clinical");
    // At 95 % the regression-based p of .095 is no longer below .05.
    QTest::newRow("the level from 90 to 95 %")
        << withSamples() << QStringLiteral("LevelBox") << Qt::Key_Down
        << texts({"97.20", "7.90", "-1.67", ".095", "no reliable change", "81.71 to 112.69"})
        << texts({"90.00", "80.00", "85.00", "unchanged"});
    // With lower scores better the fall is an improvement. (The samples would lie on the wrong
    // sides: see samplesOnTheWrongSidesAreRefused.)
    QTest::newRow("higher scores no longer better")
        << workedExample << QStringLiteral("HigherIsBetterBox") << Qt::Key_Space
        << texts({"97.20", "7.90", "-1.67", ".095", "reliable improvement", "84.20 to 110.20"})
        << QStringList(4, QString());
}

void TestReliableChange::theLevelAndTheDirectionComputeAgain() {
    QFETCH(QStringList, entries);
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    QFETCH(QStringList, regressionRow);
    QFETCH(QStringList, clinical);
    QVERIFY(openFromMenu());
    const auto setting = [this] {
        return window_->LevelBox()->currentText() + (window_->HigherIsBetterBox()->isChecked()
                                                         ? QStringLiteral(", higher better")
                                                         : QStringLiteral(", lower better"));
    };
    computeWorkedExample(entries);
    QCOMPARE(shownRows(), workedExampleRows);
    QString before = setting();
    option(control)->setFocus();
    QTest::keyClick(option(control), key);
    QVERIFY(setting() != before);
    QCOMPARE(shownRows().at(3), regressionRow);
    QCOMPARE(shownClinical(), clinical);
    QCOMPARE(focusedName(), control);
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    // The same as Compute gives for the entries and the new setting.
    const QList<QStringList> recomputed = shownRows();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownRows(), recomputed);
    QCOMPARE(shownClinical(), clinical);

    // With no results shown there is nothing to bring up to date: the empty scores that Escape
    // leaves are not refused.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    before = setting();
    option(control)->setFocus();
    QTest::keyClick(option(control), key == Qt::Key_Down ? Qt::Key_Up : key);
    QVERIFY(setting() != before);
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
}

// Entries set without an edit (as a program sets them, not a person) leave the results of the
// entries before them; a change of the level or the direction then finds the entries refused,
// and only empties the results, without a message box.
void TestReliableChange::entriesNoLongerValidEmptyTheResultsWithoutABox_data() {
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("no second score, then the level")
        << 1 << QString() << QStringLiteral("LevelBox") << Qt::Key_End;
    QTest::newRow("a slip, then the direction")
        << 0 << QStringLiteral("1120") << QStringLiteral("HigherIsBetterBox") << Qt::Key_Space;
    QTest::newRow("a reliability of 1, then the level")
        << 2 << QStringLiteral("1") << QStringLiteral("LevelBox") << Qt::Key_Down;
    // The entries as they were: unchecked, the healthy sample lies on the clinical side.
    QTest::newRow("the samples on the wrong sides once the direction changes")
        << 10 << QStringLiteral("100") << QStringLiteral("HigherIsBetterBox") << Qt::Key_Space;
}

void TestReliableChange::entriesNoLongerValidEmptyTheResultsWithoutABox() {
    QFETCH(int, changed);
    QFETCH(QString, text);
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    QVERIFY(openFromMenu());
    computeWorkedExample(withSamples());
    entry(changed)->setText(text);
    QVERIFY(!window_->Table()->isEmpty());
    const bool wasChecked = window_->HigherIsBetterBox()->isChecked();
    const int wasLevel = window_->LevelBox()->currentIndex();
    option(control)->setFocus();
    QTest::keyClick(option(control), key);
    QVERIFY(window_->HigherIsBetterBox()->isChecked() != wasChecked ||
            window_->LevelBox()->currentIndex() != wasLevel);
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(shownClinical(), QStringList(4, QString()));
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(focusedName(), control);
    QCOMPARE(entry(changed)->text(), text);
}

// A healthy sample on the clinical sample's side for the direction, or at its mean: Compute
// refuses it in a message box, with the cursor in the healthy mean; the check box, computing
// again, finds the entries fit or refused without a box.
void TestReliableChange::samplesOnTheWrongSidesAreRefused_data() {
    QTest::addColumn<QStringList>("samples");
    QTest::addColumn<bool>("higherIsBetter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("otherWay"); // the figures with the box changed, if any
    QTest::newRow("the healthy mean below the clinical one, higher scores better")
        << texts({"100", "10", "70", "10"}) << true
        << QStringLiteral("The mean of a healthy sample must be above the mean of a clinical "
                          "sample when Higher scores are better is checked")
        << texts({"80.00", "90.00", "85.00", "unchanged"});
    QTest::newRow("the healthy mean above the clinical one, lower scores better")
        << texts({"70", "10", "100", "10"}) << false
        << QStringLiteral("The mean of a healthy sample must be below the mean of a clinical "
                          "sample when Higher scores are better is unchecked")
        << texts({"90.00", "80.00", "85.00", "unchanged"});
    QTest::newRow("equal means")
        << texts({"85", "10", "85", "5"}) << true
        << QStringLiteral("The mean of a healthy sample must differ from the mean of a clinical "
                          "sample: no cutoff can lie between two equal means")
        << QStringList();
}

void TestReliableChange::samplesOnTheWrongSidesAreRefused() {
    QFETCH(QStringList, samples);
    QFETCH(bool, higherIsBetter);
    QFETCH(QString, message);
    QFETCH(QStringList, otherWay);
    QVERIFY(openFromMenu());
    QStringList held = workedExample;
    for (int index = 0; index < samples.size(); ++index) {
        held[8 + index] = samples[index];
    }
    fill(held);
    window_->LevelBox()->setCurrentIndex(ninety);
    window_->HigherIsBetterBox()->setChecked(higherIsBetter);
    // Return in the first score, as a person computes.
    QCOMPARE(boxes_.keyExpectingBox(entry(0), Qt::Key_Return), message);
    QTRY_COMPARE(focusedName(), QStringLiteral("HealthyMeanFld"));
    QCOMPARE(QApplication::activeWindow(), window_.data());
    QCOMPARE(
        QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
        QStringLiteral("Mean of a healthy sample"));
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(shownClinical(), QStringList(4, QString()));
    for (int index = 0; index < entryNames.size(); ++index) {
        QCOMPARE(entry(index)->text(), held[index]);
    }
    if (otherWay.isEmpty()) {
        // Either way, two equal means are refused.
        window_->HigherIsBetterBox()->setChecked(!higherIsBetter);
        QCOMPARE(boxes_.keyExpectingBox(entry(0), Qt::Key_Return), message);
        QTRY_COMPARE(focusedName(), QStringLiteral("HealthyMeanFld"));
        return;
    }
    // With the box changed the same samples fit, and Return computes from the box.
    QCheckBox* box = window_->HigherIsBetterBox();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), !higherIsBetter);
    QVERIFY(window_->Table()->isEmpty());
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!window_->Table()->isEmpty());
    QCOMPARE(shownClinical(), otherWay);
    // Changed back, the entries are refused again, and the results only go, without a box.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), higherIsBetter);
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(shownClinical(), QStringList(4, QString()));
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(focusedName(), QStringLiteral("HigherIsBetterBox"));
}

// With the issue's samples (c = 85), r .9 and SDs 15, a reliable rise from 90 to 110 starts
// past c: improved, and the classification says why it is no recovery; from 70 it is one. The
// field holds the longer words whole.
void TestReliableChange::theClassificationSaysWhenTheFirstScoreWasPastC() {
    QVERIFY(openFromMenu());
    fill(texts({"90", "110", ".9", "100", "100", "15", "15", "", "70", "10", "100", "10"}));
    QLineEdit* field = window_->findChild<QLineEdit*>(QStringLiteral("ClassificationFld"));
    QTest::keyClick(entry(1), Qt::Key_Return);
    const QString improved = QStringLiteral("improved, already past c at the first testing");
    QCOMPARE(shownClinical(), (QStringList{QStringLiteral("90.00"), QStringLiteral("80.00"),
                                           QStringLiteral("85.00"), improved}));
    QCOMPARE(window_->Table()->cellText(0, 4), QStringLiteral("reliable improvement"));
    QTRY_VERIFY(field->fontMetrics().horizontalAdvance(field->text()) <
                field->contentsRect().width());
    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral("\nClassification (95 %): ") +
                                                       improved));

    entry(0)->setFocus();
    QTest::keyClick(entry(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(entry(0), QStringLiteral("70"));
    QVERIFY(window_->Table()->isEmpty());
    QTest::keyClick(entry(0), Qt::Key_Return);
    QCOMPARE(shownClinical().last(), QStringLiteral("recovered"));
}

void TestReliableChange::ctrlWClosesTheWindow() {
    QVERIFY(openFromMenu());
    QTest::keyClick(window_->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(window_.isNull());
    QVERIFY(calculator_->isVisible());
}

// What Copy Results puts on the clipboard, line by line: the heading with the level, the entries
// (the scores and the reliability named by the test, where it has a name), the table with the
// level in the header of the range and a note on the level of its verdicts, and the samples'
// figures, the classification with its level.
void TestReliableChange::report_data() {
    QTest::addColumn<QString>("name"); // pasted into the name's entry
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("higherIsBetter");
    QTest::addColumn<QStringList>("lines");
    const QStringList retest = {
        QStringLiteral("Mean at the first testing: 100"),
        QStringLiteral("Mean at the second testing: 104"),
        QStringLiteral("SD at the first testing: 15"),
        QStringLiteral("SD at the second testing: 15"),
    };
    const QStringList samples =
        texts({"Mean of a clinical sample: 70", "SD of a clinical sample: 10",
               "Mean of a healthy sample: 100", "SD of a healthy sample: 10"});
    const QStringList clinical = texts({"Cutoff a: 90.00", "Cutoff b: 80.00", "Cutoff c: 85.00",
                                        "Classification (90 %): unchanged"});
    const auto report = [&](const QString& score, const QString& reliability) {
        QStringList lines{QStringLiteral("Reliable Change, confidence level 90 %"),
                          score.arg(QStringLiteral("first"), QStringLiteral("92")),
                          score.arg(QStringLiteral("second"), QStringLiteral("84")),
                          reliability + QStringLiteral(": .85")};
        lines << retest << QStringLiteral("Size of the retest sample: 60") << samples
              << QStringLiteral("Higher scores are better: yes") << QString() << workedExampleTable
              << QString() << clinical;
        return lines;
    };
    QTest::newRow("the worked example, the test unnamed")
        << QString() << withSamples() << ninety << true
        << report(QStringLiteral("Score at the %1 testing: %2"),
                  QStringLiteral("Test-retest reliability"));
    QTest::newRow("the worked example, the test named")
        << QStringLiteral("VCI") << withSamples() << ninety << true
        << report(QStringLiteral("Score on VCI at the %1 testing: %2"),
                  QStringLiteral("Test-retest reliability of VCI"));
    // A name pasted with a tab and line breaks breaks neither a line nor a row of the table.
    QTest::newRow("a name pasted with a tab and line breaks")
        << QStringLiteral(" Verbal\tComprehension\r\nIndex ") << withSamples() << ninety << true
        << report(QStringLiteral("Score on Verbal Comprehension Index at the %1 testing: %2"),
                  QStringLiteral("Test-retest reliability of Verbal Comprehension Index"));

    // At 99 %, lower scores better, without the size and the samples: no change is reliable at
    // the .01 level, and the last row says what it needs.
    QStringList withoutSize = workedExample;
    withoutSize[7].clear();
    QStringList lines =
        texts({"Reliable Change, confidence level 99 %", "Score at the first testing: 92",
               "Score at the second testing: 84", "Test-retest reliability: .85"});
    lines << retest << QStringLiteral("Higher scores are better: no") << QString()
          << QStringLiteral("Method\tExpected second score\tStandard error\tChange index\tp\t"
                            "Verdict\tRange without real change (99 %)")
          << QStringLiteral("Jacobson-Truax\t92.00\t8.22\t-0.97\t.330\tno reliable change\t"
                            "70.84 to 113.16")
          << QStringLiteral("Practice-adjusted\t96.00\t8.22\t-1.46\t.144\tno reliable change\t"
                            "74.84 to 117.16")
          << QStringLiteral("Practice-adjusted, both SDs\t96.00\t8.22\t-1.46\t.144\t"
                            "no reliable change\t74.84 to 117.16")
          << QStringLiteral("Regression-based\t97.20\t7.90\t-1.67\t.095\tno reliable change\t"
                            "76.85 to 117.55")
          << QStringLiteral("Regression-based, small sample\tneeds the size of the retest "
                            "sample\t\t\t\t\t")
          << QStringLiteral("A change is reliable when it is significant at the .01 level "
                            "(two-sided p below .01).");
    QTest::newRow("99 %, lower scores better, without the size and the samples")
        << QString() << withoutSize << ninetyNine << false << lines;
}

void TestReliableChange::report() {
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    QFETCH(int, level);
    QFETCH(bool, higherIsBetter);
    QFETCH(QStringList, lines);
    QVERIFY(openFromMenu());
    if (!name.isEmpty()) {
        guitest::pasteInto(window_->TestNameFld(), name);
    }
    fill(texts);
    window_->LevelBox()->setCurrentIndex(level);
    window_->HigherIsBetterBox()->setChecked(higherIsBetter);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n')), lines);
}

// The line under the buttons says what Copy Results copied, anew at each copy, and goes quiet
// once an entry is edited.
void TestReliableChange::copyResultsSaysWhatItCopied() {
    QVERIFY(openFromMenu());
    computeWorkedExample(withSamples());
    QLabel* status = window_->StatusLine();
    QVERIFY(status->isHidden());
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')) + 1, 27);
    QCOMPARE(status->text(), QStringLiteral("Copied 27 lines"));
    QVERIFY(status->isVisible());
    // Under the buttons, above the table.
    const auto top = [this](const QWidget* widget) { return widget->mapTo(window_, QPoint()).y(); };
    QVERIFY(top(status) >= top(window_->CopyResultsBtn()) + window_->CopyResultsBtn()->height());
    QVERIFY(top(status) + status->height() <= top(window_->Table()));

    guitest::typeInto(entry(11), QStringLiteral("0"));
    QVERIFY(status->isHidden());
    // Alt+P, the button's mnemonic, from the keyboard.
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    // A mnemonic presses the button as a click shown for a moment.
    QTest::keyClick(window_->windowHandle(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(status->text(), QStringLiteral("Copied 27 lines"));
    QVERIFY(status->isVisible());
    QVERIFY(QApplication::clipboard()->text().contains(
        QStringLiteral("\nSD of a healthy sample: 100\n")));
}

// Without results Copy Results beeps, leaves the clipboard as it was and says why.
void TestReliableChange::copyResultsWithoutResultsCopiesNothing_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("a fresh window") << QString();
    QTest::newRow("after Escape") << QStringLiteral("escape");
    QTest::newRow("after an entry is edited") << QStringLiteral("edit");
    QTest::newRow("after a refusal") << QStringLiteral("refusal");
}

void TestReliableChange::copyResultsWithoutResultsCopiesNothing() {
    QFETCH(QString, before);
    QVERIFY(openFromMenu());
    if (!before.isEmpty()) {
        computeWorkedExample(workedExample);
        QVERIFY(!window_->Table()->isEmpty());
    }
    if (before == QLatin1String("escape")) {
        QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    } else if (before == QLatin1String("edit")) {
        guitest::typeInto(entry(0), QStringLiteral("1"));
    } else if (before == QLatin1String("refusal")) {
        entry(1)->clear();
        QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()),
                 QStringLiteral("Please enter the score at the second testing"));
        QTRY_COMPARE(focusedName(), entryNames[1]);
    }
    QVERIFY(window_->Table()->isEmpty());
    const QString kept = QStringLiteral("what was on the clipboard");
    QApplication::clipboard()->setText(kept);
    const int beepsBefore = systemBeepsSounded();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(systemBeepsSounded() - beepsBefore, 1);
    QCOMPARE(QApplication::clipboard()->text(), kept);
    QCOMPARE(window_->StatusLine()->text(), nothingCopied);
    QVERIFY(window_->StatusLine()->isVisible());
}

// F1 opens the window's help, which says how to type a coefficient and names every method and
// column of the table and its sources; Escape closes it, and the window is as it was.
void TestReliableChange::f1OpensTheHelpAndEscapeClosesIt() {
    QVERIFY(openFromMenu());
    computeWorkedExample(workedExample);
    entry(2)->setFocus();
    QTest::keyClick(window_->windowHandle(), Qt::Key_F1);
    QList<ToolHelpWnd*> helps = guitest::openWindows<ToolHelpWnd>();
    QCOMPARE(helps.size(), 1);
    QPointer<ToolHelpWnd> help = helps.front();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(help->windowTitle(), QStringLiteral("Reliable Change Help"));
    QVERIFY(help->HelpText()->isReadOnly());
    const QString text = help->HelpText()->toPlainText();
    QStringList named = texts(
        {".85", "0,85", "not 85", "Name of the test", "Test-retest reliability",
         "Size of the retest sample", "6 SDs", "Cutoff c", "standard error of estimate",
         "improved, already past c at the first testing", "Jacobson, N. S., & Truax, P. (1991)",
         "Crawford, J. R., & Garthwaite, P. H. (2007)"});
    for (const Method method : quorvel::allOf<Method>()) {
        named.append(fromStd(quorvel::reliablechange::nameOf(method)));
    }
    for (const Column column : quorvel::allOf<Column>()) {
        named.append(fromStd(quorvel::reliablechange::nameOf(column)));
    }
    for (const QString& words : named) {
        QVERIFY2(text.contains(words), qPrintable(words));
    }

    // F1 again brings the same help forward.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(window_->windowHandle(), Qt::Key_F1);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(guitest::openWindows<ToolHelpWnd>().size(), 1);

    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(help.isNull());
    QVERIFY(window_->isVisible());
    QCOMPARE(shownRows(), workedExampleRows);
}

void TestReliableChange::tabOrder() {
    QVERIFY(openFromMenu());
    window_->TestNameFld()->setFocus();
    QStringList visited{focusedName()};
    for (int step = 0; step < 26; ++step) {
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    QStringList expected{QStringLiteral("TestNameFld")};
    expected << entryNames.mid(0, 8) << QStringLiteral("LevelBox")
             << QStringLiteral("HigherIsBetterBox") << entryNames.mid(8)
             << QStringLiteral("ComputeBtn") << QStringLiteral("ClearBtn")
             << QStringLiteral("CopyResultsBtn") << QStringLiteral("SaveReportBtn")
             << QStringLiteral("SaveTestBtn") << QStringLiteral("OpenTestBtn")
             << QStringLiteral("ResultsTable") << clinicalNames << QStringLiteral("TestNameFld");
    QCOMPARE(visited, expected);
}

void TestReliableChange::whatAssistiveTechnologySees() {
    QVERIFY(openFromMenu());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name),
             QString::fromUtf8(quorvel::facts::reliableChangeTitle));

    const QStringList names =
        texts({"Name of the test", "Score at the first testing", "Score at the second testing",
               "Test-retest reliability", "Mean at the first testing", "Mean at the second testing",
               "SD at the first testing", "SD at the second testing", "Size of the retest sample",
               "Mean of a clinical sample", "SD of a clinical sample", "Mean of a healthy sample",
               "SD of a healthy sample", "Cutoff a", "Cutoff b", "Cutoff c", "Classification"});
    QList<QWidget*> named{window_->TestNameFld()};
    for (int index = 0; index < entryNames.size(); ++index) {
        named.append(entry(index));
    }
    for (const QString& name : clinicalNames) {
        named.append(window_->findChild<QLineEdit*>(name));
    }
    // Each is named by its label, its buddy, whose text is the name with a colon.
    for (int index = 0; index < named.size(); ++index) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(named[index]);
        QCOMPARE(read->text(QAccessible::Name), names[index]);
        QLabel* label = nullptr;
        for (const auto& relation : read->relations(QAccessible::Label)) {
            if (auto* candidate = qobject_cast<QLabel*>(relation.first->object())) {
                label = candidate;
            }
        }
        QVERIFY2(label, qPrintable(names[index]));
        QCOMPARE(label->buddy(), named[index]);
        QCOMPARE(label->text().remove(QLatin1Char('&')), names[index] + QLatin1Char(':'));
    }
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(window_->HigherIsBetterBox());
    QCOMPARE(box->role(), QAccessible::CheckBox);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Higher scores are better"));
    QVERIFY(box->state().checked);
    for (QPushButton* button :
         {window_->ComputeBtn(), window_->ClearBtn(), window_->CopyResultsBtn()}) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(read->role(), QAccessible::Button);
        QVERIFY(read->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    // What Copy Results did is an alert, which a screen reader announces.
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(window_->StatusLine());
    QCOMPARE(status->role(), QAccessible::AlertMessage);
    QCOMPARE(status->text(QAccessible::Name), nothingCopied);

    // The results are a table with named column and row headers, every cell readable.
    fill(workedExample);
    window_->LevelBox()->setCurrentIndex(ninety);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window_->Table());
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* asTable = table->tableInterface();
    QCOMPARE(asTable->rowCount(), 5);
    QCOMPARE(asTable->columnCount(), 6);
    QCOMPARE(asTable->columnDescription(5), QStringLiteral("Range without real change"));
    QCOMPARE(asTable->rowDescription(3), QStringLiteral("Regression-based"));
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 6; ++column) {
            QCOMPARE(asTable->cellAt(row, column)->text(QAccessible::Name),
                     workedExampleRows[row][column]);
        }
    }
}

// Extreme entries: every cell and every field still shows its text whole, and a window the user
// made smaller grows again to take them.
void TestReliableChange::resultsAreShownWhole() {
    QVERIFY(openFromMenu());
    window_->resize(500, 400);
    QTRY_COMPARE(window_->size(), QSize(500, 400));
    // Each score within 6 SDs of its mean, so that neither is taken for a slip.
    fill(texts({"-999999999", "999999999", ".5", "999999999", "999999999", "999999999", ".001", "3",
                "-999999999", "999999999", "999999999", ".001"}));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(!window_->Table()->isEmpty());
    ResultsTable* table = window_->Table();
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QRect cell = table->visualItemRect(table->item(row, column));
            const QString text = table->cellText(row, column);
            QVERIFY2(table->viewport()->rect().contains(cell), qPrintable(text));
            QVERIFY2(table->fontMetrics().horizontalAdvance(text) < cell.width(), qPrintable(text));
        }
    }
    // What holds the table grows to take it whole; the window grows as far as the screen allows
    // (the offscreen screen is smaller than the table), the rest reached by scrolling.
    QTRY_VERIFY(table->parentWidget()->rect().contains(table->geometry()));
    const QSize room = window_->screen()->availableGeometry().size();
    QVERIFY(window_->width() <= room.width() && window_->height() <= room.height());
    QVERIFY(window_->width() > room.width() - 100);
    for (const QString& name : clinicalNames) {
        QLineEdit* field = window_->findChild<QLineEdit*>(name);
        QVERIFY2(!field->text().isEmpty(), qPrintable(name));
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <
                     field->contentsRect().width(),
                 qPrintable(name + QStringLiteral(": ") + field->text()));
    }
}

// The window can be made smaller than all it holds, which then scrolls, and it opens within the
// screen's free room; computing again keeps the size the user gave it where the results fit.
void TestReliableChange::theWindowCanBeResizedAndFitsTheScreen() {
    QVERIFY(openFromMenu());
    fill(workedExample);
    guitest::checkResizableWithinTheScreen(window_, window_->Table());
}

// Everything the window shows that a file could change: the name, the entries, the direction
// and the results.
QStringList TestReliableChange::snapshot() const {
    QStringList shown{window_->TestNameFld()->text(), window_->HigherIsBetterBox()->isChecked()
                                                          ? QStringLiteral("higher")
                                                          : QStringLiteral("lower")};
    for (int index = 0; index < entryNames.size(); ++index) {
        shown.append(entry(index)->text());
    }
    for (const QStringList& row : shownRows()) {
        shown.append(row.join(QLatin1Char('|')));
    }
    return shown + shownClinical();
}

// Saved through the dialog without typing ".json", then another test typed, then the saved one
// opened: the test comes back, the scores stay, the old results go.
void TestReliableChange::aTestSavedAndOpenedAgain() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(openFromMenu());
    window_->TestNameFld()->setText(QStringLiteral("VCI"));
    computeWorkedExample(withSamples());
    guitest::FileDialogs dialogs;
    QCOMPARE(dialogs.answer(window_->SaveTestBtn(), folder.filePath(QStringLiteral("vci"))),
             QStringLiteral("Save Test"));
    QFile saved(folder.filePath(QStringLiteral("vci.json")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.startsWith("{\n    \"format\": \"quorvel-retest\",\n    \"version\": 1,"));
    QVERIFY(bytes.contains("\"clinicalSample\": { \"mean\": 70, \"sd\": 10 }"));
    QVERIFY(!bytes.contains("92") && !bytes.contains("84")); // never the scores

    window_->TestNameFld()->setText(QStringLiteral("Other"));
    const QStringList other = texts({"55", "60", ".7", "50", "50", "10", "10", "", "", "", "", ""});
    fill(other);
    QTest::mouseClick(window_->HigherIsBetterBox(), Qt::LeftButton);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(dialogs.answer(window_->OpenTestBtn(), folder.filePath(QStringLiteral("vci.json"))),
             QStringLiteral("Open Test"));
    QCOMPARE(window_->TestNameFld()->text(), QStringLiteral("VCI"));
    QVERIFY(window_->HigherIsBetterBox()->isChecked());
    QStringList expected = withSamples();
    expected[0] = QStringLiteral("55");
    expected[1] = QStringLiteral("60");
    for (int index = 0; index < entryNames.size(); ++index) {
        QCOMPARE(entry(index)->text(), expected[index]);
    }
    QTRY_COMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    fill(withSamples());
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownRows(), workedExampleRows);
}

// The results were computed from the same test: a file that cannot be opened changes nothing.
void TestReliableChange::aDamagedFileLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("r = .85")
                              << QStringLiteral("bad.json cannot be opened. The file is not a "
                                                "test: it is not JSON (illegal value at "
                                                "character 2).");
    QTest::newRow("a pair of tests")
        << QByteArray(R"({"format": "quorvel-test-pair", "version": 1})")
        << QStringLiteral("bad.json cannot be opened. The file is not a test: its \"format\" is "
                          "not \"quorvel-retest\".");
    QTest::newRow("a reliability of 1")
        << QByteArray(R"({"format": "quorvel-retest", "version": 1, "name": "T",
            "higherIsBetter": false, "reliability": 1,
            "firstTesting": {"mean": 50, "sd": 10}, "secondTesting": {"mean": 50, "sd": 10}})")
        << QStringLiteral("bad.json cannot be opened. The test in the file cannot be used: the "
                          "change cannot be judged when the test-retest reliability is 1.00.");
}

void TestReliableChange::aDamagedFileLeavesTheWindowAsItWas() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("bad.json"));
    writeFile(path, bytes);
    QVERIFY(openFromMenu());
    window_->TestNameFld()->setText(QStringLiteral("VCI"));
    computeWorkedExample(withSamples());
    const QStringList before = snapshot();
    bool opened = true;
    QCOMPARE(boxes_.expectingBox([&] { opened = window_->openTest(path); }), message);
    QVERIFY(!opened);
    QCOMPARE(snapshot(), before);
}

// Save asks for no file while the entries make no test, and names what to correct.
void TestReliableChange::savingRefusesEntriesThatMakeNoTest() {
    QVERIFY(openFromMenu());
    fill(withSamples());
    entry(2)->setText(QStringLiteral("1"));
    QCOMPARE(boxes_.pressExpectingBox(window_->SaveTestBtn()),
             QStringLiteral("The change cannot be judged when the test-retest reliability is "
                            "1.00"));
    QTRY_COMPARE(focusedName(), QStringLiteral("ReliabilityFld"));
    entry(2)->setText(QStringLiteral(".85"));
    entry(10)->clear();
    QCOMPARE(boxes_.pressExpectingBox(window_->SaveTestBtn()),
             QStringLiteral("Please enter the mean of a healthy sample"));
    QTRY_COMPARE(focusedName(), QStringLiteral("HealthyMeanFld"));
    QVERIFY(!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
}

// Ctrl+S saves, Ctrl+O opens (every letter of "Save Test" and "Open Test" has its control here);
// the entry with the cursor takes none of these keys.
void TestReliableChange::keysOfSaveAndOpen_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier)
                            << QStringLiteral("Save Test");
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier)
                            << QStringLiteral("Open Test");
}

void TestReliableChange::keysOfSaveAndOpen() {
    QFETCH(int, key);
    QFETCH(int, modifier);
    QFETCH(QString, title);
    QVERIFY(openFromMenu());
    fill(workedExample);
    entry(2)->setFocus();
    QCOMPARE(guitest::FileDialogs::titleOfCancelled([key, modifier] {
                 QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key(key),
                                 Qt::KeyboardModifiers(modifier));
             }),
             title);
    QCOMPARE(entry(2)->text(), QStringLiteral(".85"));
}

QUORVEL_GUI_TEST_MAIN(TestReliableChange)
#include "tst_reliablechange.moc"
