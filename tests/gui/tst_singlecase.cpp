// The Single Case window: reached from the Tools menu, driven from the keyboard, the published
// example shown and copied, its refusals, the direction and the level computing again, the names
// of the tasks, what Escape keeps, what it copies and says about it, its help, and what a screen
// reader finds.
#include "../support/ResizableWindow.h"
#include "../support/TextLists.h"
#include "ControlWnd.h"
#include "GuiTestSupport.h"
#include "ResultsTable.h"
#include "SingleCaseWnd.h"
#include "SystemBeep.h"
#include "Texts.h"
#include "ToolHelpWnd.h"
#include "quorvel_facts.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

using guitest::focusedName;
using Entry = SingleCaseWnd::Entry;
using Line = SingleCaseWnd::Line;
namespace sc = quorvel::singlecase;

namespace {

// In the order of the entries.
const QStringList entryNames = {
    QStringLiteral("FirstNameFld"),  QStringLiteral("FirstScoreFld"),
    QStringLiteral("FirstMeanFld"),  QStringLiteral("FirstSdFld"),
    QStringLiteral("SecondNameFld"), QStringLiteral("SecondScoreFld"),
    QStringLiteral("SecondMeanFld"), QStringLiteral("SecondSdFld"),
    QStringLiteral("ControlsFld"),   QStringLiteral("CorrelationFld"),
};

// The four read-only lines under the table, in the order shownLines reads them and the order they
// take focus after the table. bothIllusionsLines and noLines are matched against this order,
// position by position.
const QStringList lineNames = {
    QStringLiteral("StandardizedDifferenceFld"), QStringLiteral("DifferenceTestFld"),
    QStringLiteral("LargerDifferenceFld"), QStringLiteral("DissociationFld")};

// Positions in entryNames, and in every ten-item list passed to fill. They must follow entryNames,
// because fill, heldEntries and refusals all turn a position into an entry through that list. Each
// second-task entry sits four places after its first-task one (score 1 and 5, mean 2 and 6, SD 3
// and 7), and results_data relies on that when it swaps index with index + 4.
constexpr int firstName = 0;
constexpr int firstScore = 1;
constexpr int firstMean = 2;
constexpr int firstSd = 3;
constexpr int secondName = 4;
constexpr int secondScore = 5;
constexpr int secondMean = 6;
constexpr int secondSd = 7;
constexpr int controls = 8;
constexpr int correlation = 9;

// Item positions of the level box, passed to setCurrentIndex. The tests bear out their order: Home
// reaches "90 %", the default is "95 %", and Down from there gives "99 %".
constexpr int ninety = 0;
constexpr int ninetyFive = 1;
constexpr int ninetyNine = 2;

// The published example (the singcar R package's documentation): patient DF against 28 controls
// on the visual size-weight illusion, entered as a z score, and on the kinaesthetic one, with the
// controls' correlation between the two.
const QStringList bothIllusions =
    texts({"", "-1.754857", "0", "1", "", "-0.7836956", "0", "1", "28", ".5840643"});
// The second task and the correlation are left empty, so only one row and none of the difference
// lines are expected from this list.
const QStringList visualIllusion = texts({"", "-1.754857", "0", "1", "", "", "", "", "28", ""});

// Cells in the column order of headersBelow. The figures hang together as the other rows do. Z-CC
// is (score − mean) / SD: −1.754857 with mean 0 and SD 1 rounds to −1.75. df is one less than the
// number of controls: 28 gives 27. The two-tailed p is twice the one-tailed p: .048 gives .096.
// The share of people below is the one-tailed p as a percentage: .048 gives 4.80 %.
const QStringList visualRow = texts({"First task", "-1.72", "27", ".048", ".096", "deficit",
                                     "-1.75", "-2.34 to -1.15", "4.80 % (0.96 % to 12.44 %)"});
const QStringList kinaestheticRow =
    texts({"Second task", "-0.77", "27", ".224", ".448", "no deficit", "-0.78", "-1.20 to -0.35",
           "22.40 % (11.45 % to 36.19 %)"});
const QStringList bothIllusionsLines =
    texts({"-1.06", "t = 1.01, p = .319", "15.96 %", "no dissociation"});
// Four empty strings: what shownLines returns while no line shows anything. The size must stay
// equal to lineNames.
const QStringList noLines(4, QString());

// The headers while lower scores count as a deficit. Once the check box is cleared, the last one
// reads "People above the case" instead.
const QStringList headersBelow =
    texts({"Task", "t", "df", "p (one-tailed)", "p (two-tailed)", "Verdict", "Z-CC",
           "Interval of Z-CC", "People below the case"});

// A row under another name.
QStringList named(QStringList row, const char* name) {
    // The row is taken by value, so the shared constants are left as they are; only the Task cell
    // is replaced.
    row[0] = QString::fromUtf8(name);
    return row;
}

// Shared by the test of Copy Results without results and by the accessibility test, which clicks
// Copy Results before anything has been computed.
const QString nothingCopied = QStringLiteral("Nothing copied: there are no results yet");

} // namespace

// The fixture is built with Qt::Key_C and entryNames. Throughout this file, entry(index) and
// entryNames[index] are read as the same entry: refusals compares the focused name with
// entryNames[atFault] after acting on entry(atFault), and tabOrder expects entryNames in the order
// the entries take focus.
class TestSingleCase : public guitest::ToolWindowFixture<SingleCaseWnd> {
    Q_OBJECT

  public:
    TestSingleCase() : ToolWindowFixture(Qt::Key_C, entryNames) {}

  private Q_SLOTS:
    void opensFromTheToolsMenuOneWindowAtATime();
    // Each _data slot builds the table that QtTest runs its namesake over, once per row, with
    // QFETCH reading the columns by name and type.
    void results_data();
    void results();
    void refusals_data();
    void refusals();
    void keysOfTheEntries_data();
    void keysOfTheEntries();
    void mnemonicsReachEveryControl_data();
    void mnemonicsReachEveryControl();
    void returnComputesFromEveryControlAndEscapeKeepsTheControls();
    void editingANumberClearsTheResults();
    void theNamesHeadTheirRowsAsTheyAreTyped();
    void theDirectionFlipsTheHeaderAndTheShares();
    void theLevelComputesAgain();
    void ctrlWClosesTheWindow();
    void report_data();
    void report();
    void copyResultsSaysWhatItCopied();
    void copyResultsWithoutResultsCopiesNothing();
    void f1OpensTheHelpAndEscapeClosesIt();
    void tabOrder();
    void whatAssistiveTechnologySees();
    void resultsAreShownWhole();
    void theWindowCanBeResizedAndFitsTheScreen();

  private:
    void fill(const QStringList& texts);
    void replaceByKeys(int index, const QString& text);
    QList<QStringList> shownRows() const;
    QStringList shownLines() const;
    QStringList headers() const;
    QStringList heldEntries() const;
};

// Texts are set directly, without key events, so the entries' key filtering (see keysOfTheEntries)
// never sees them. The list needs at least as many items as entryNames; every list passed here has
// ten.
void TestSingleCase::fill(const QStringList& texts) {
    for (int index = 0; index < entryNames.size(); ++index) {
        entry(index)->setText(texts[index]);
    }
}

// What a person does to change an entry: select all it holds, delete it, type the new text.
void TestSingleCase::replaceByKeys(int index, const QString& text) {
    QLineEdit* field = entry(index);
    field->setFocus();
    // Ctrl+A selects all of it, so that Delete removes whatever the entry held before, not only
    // one character.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    // An empty text types nothing and leaves the entry empty; the refusal rows with "" depend on
    // this.
    QTest::keyClicks(field, text);
    // This catches an entry that refused some of the keys, so a refusal row cannot pass on text
    // the entry never took.
    QCOMPARE(field->text(), text);
}

// The rows that hold something.
QList<QStringList> TestSingleCase::shownRows() const {
    QList<QStringList> rows;
    const ResultsTable* table = window_->Table();
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            cells.append(table->cellText(row, column));
        }
        // A row whose cells are all empty is left out. The two rows the table holds from the start
        // therefore compare as no rows at all, while results still checks rowCount on its own.
        if (cells != QStringList(cells.size(), QString())) {
            rows.append(cells);
        }
    }
    return rows;
}

QStringList TestSingleCase::shownLines() const {
    QStringList shown;
    for (const QString& name : lineNames) {
        shown.append(field(name)->text());
    }
    return shown;
}

// Every column must have a header item; the text is read from each one without a check.
QStringList TestSingleCase::headers() const {
    QStringList shown;
    const ResultsTable* table = window_->Table();
    for (int column = 0; column < table->columnCount(); ++column) {
        shown.append(table->horizontalHeaderItem(column)->text());
    }
    return shown;
}

// Read in entryNames order, so it compares directly with the lists given to fill.
QStringList TestSingleCase::heldEntries() const {
    QStringList held;
    for (int index = 0; index < entryNames.size(); ++index) {
        held.append(entry(index)->text());
    }
    return held;
}

void TestSingleCase::opensFromTheToolsMenuOneWindowAtATime() {
    QVERIFY(openFromMenu());
    // The title is compared with both the shared fact and the literal text, so a change to either
    // one alone fails here.
    QCOMPARE(window_->windowTitle(), QString::fromUtf8(quorvel::facts::singleCaseTitle));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Single Case"));
    QCOMPARE(heldEntries(), QStringList(entryNames.size(), QString()));
    // The default level matches position ninetyFive; the check box starts ticked, which
    // mnemonicsReachEveryControl relies on.
    QCOMPARE(window_->LevelBox()->currentText(), QStringLiteral("95 %"));
    QVERIFY(window_->LowerIsDeficitBox()->isChecked());
    QVERIFY(window_->Table()->isEmpty());
    // Room for two tasks from the start.
    QCOMPARE(window_->Table()->rowCount(), 2);
    QCOMPARE(headers(), headersBelow);
    QCOMPARE(shownLines(), noLines);
    // The names come first in their groups, but the cursor starts in the first score.
    QCOMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    for (const int name : {firstName, secondName}) {
        // Both name entries are capped at 40 characters; resultsAreShownWhole fills them with
        // names of about that length.
        QCOMPARE(entry(name)->maxLength(), 40);
    }
    for (const QString& name : lineNames) {
        QVERIFY2(field(name)->isReadOnly(), qPrintable(name));
        // The lines are for reading only and are right-aligned like figures.
        QVERIFY2(field(name)->alignment() & Qt::AlignRight, qPrintable(name));
    }

    // Asked for again, the same window comes forward with what it holds.
    QPointer<SingleCaseWnd> first = window_;
    // A value is set whose survival shows that the same window, and later a new one, hold what was
    // entered.
    entry(firstScore)->setText(QStringLiteral("12"));
    // The calculator is made active, and the test waits until it is, before each further
    // openFromMenu, so the request starts from the calculator window as a user's would.
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QVERIFY(openFromMenu());
    // The same object, not merely an equal-looking window.
    QCOMPARE(window_.data(), first.data());
    QCOMPARE(entry(firstScore)->text(), QStringLiteral("12"));

    // Closed, it is gone; the menu makes a new one, with the entries it held.
    window_->close();
    // QTRY waits, because the QPointer turns null only once the closed window has actually been
    // destroyed.
    QTRY_VERIFY(first.isNull());
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QVERIFY(openFromMenu());
    QVERIFY(window_.data() != first.data());
    // The new window shows the old one's entry, so what the entries held outlives the window that
    // held them.
    QCOMPARE(entry(firstScore)->text(), QStringLiteral("12"));
    QVERIFY(calculator_->isVisible());
}

// Rows of the table and the lines against published output (the core's tests name the sources).
void TestSingleCase::results_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("lowerIsDeficit");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("DF, the visual illusion alone")
        << visualIllusion << ninetyFive << true << QList<QStringList>{visualRow} << noLines;
    QTest::newRow("DF, both illusions")
        << bothIllusions << ninetyFive << true << QList<QStringList>{visualRow, kinaestheticRow}
        << bothIllusionsLines;
    // The two tasks change places. Each first-task figure swaps with the second-task one four
    // positions later, and the names are set so the rows are headed by them. The rows are expected
    // in the other order. The t test and the share stay the same, and only the Z-DCC changes sign,
    // from −1.06 to 1.06.
    QStringList swapped = bothIllusions;
    swapped[firstName] = QStringLiteral("Kinaesthetic");
    swapped[secondName] = QStringLiteral("Visual");
    for (const int index : {firstScore, firstMean, firstSd}) {
        swapped[index].swap(swapped[index + 4]);
    }
    QTest::newRow("DF, both illusions named, the other way round")
        << swapped << ninetyFive << true
        << QList<QStringList>{named(kinaestheticRow, "Kinaesthetic"), named(visualRow, "Visual")}
        << texts({"1.06", "t = 1.01, p = .319", "15.96 %", "no dissociation"});
    // The published example's levels.
    QTest::newRow("DF at 99 %: no deficit")
        << visualIllusion << ninetyNine << true
        << QList<QStringList>{texts({"First task", "-1.72", "27", ".048", ".096", "no deficit",
                                     "-1.75", "-2.54 to -0.98", "4.80 % (0.56 % to 16.44 %)"})}
        << noLines;
    // Higher scores a deficit (neuropsytools' deficit()): 130 against 100 and 15, 30 controls.
    QTest::newRow("a fluency of 130, higher scores a deficit")
        << texts({"Fluency", "130", "100", "15", "", "", "", "", "30", ""}) << ninetyFive << false
        << QList<QStringList>{texts({"Fluency", "1.97", "29", ".029", ".059", "deficit", "2.00",
                                     "1.37 to 2.62", "2.94 % (0.44 % to 8.55 %)"})}
        << noLines;
    // A case 20 SDs below 20 controls at ceiling, and a second task in the normal range: a
    // classical dissociation. The figures of the second task and the difference were worked out
    // independently (Python's mpmath, 30 digits).
    QTest::newRow("20 SDs below 20 controls")
        << texts({"", "0", "30", "1.5", "", "29", "30", "1.5", "20", ".5"}) << ninetyFive << true
        << QList<QStringList>{texts({"First task", "-19.52", "19", "< .001", "< .001", "deficit",
                                     "-20.00", "-26.31 to -13.68",
                                     "< 0.01 % (< 0.01 % to < 0.01 %)"}),
                              texts({"Second task", "-0.65", "19", ".262", ".523", "no deficit",
                                     "-0.67", "-1.15 to -0.17", "26.15 % (12.59 % to 43.12 %)"})}
        << texts({"-19.33", "t = 15.60, p < .001", "< 0.01 %", "classical dissociation"});
}

// The order is entries, then level, then direction, and only then Compute. Level and direction are
// set without key events here, so only the click computes.
void TestSingleCase::results() {
    QFETCH(QStringList, entries);
    QFETCH(int, level);
    QFETCH(bool, lowerIsDeficit);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, lines);
    QVERIFY(openFromMenu());
    fill(entries);
    window_->LevelBox()->setCurrentIndex(level);
    window_->LowerIsDeficitBox()->setChecked(lowerIsDeficit);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownRows(), rows);
    // The table keeps only the rows used: it opens with two rows, but after one task it has one.
    QCOMPARE(window_->Table()->rowCount(), rows.size());
    QCOMPARE(shownLines(), lines);
    // Computing leaves every entry as it was.
    QCOMPARE(heldEntries(), entries);
}

// The first refusal only, from the entries changed by keys, in a message box; the cursor goes to
// the entry to correct.
void TestSingleCase::refusals_data() {
    // changed and typed pair up by position: the nth typed text goes into the nth changed entry.
    QTest::addColumn<QList<int>>("changed");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("atFault");
    const auto row = [](const char* name, const QList<int>& changed,
                        std::initializer_list<const char*> typed, const char* message,
                        int atFault) {
        QTest::newRow(name) << changed << texts(typed) << QString::fromUtf8(message) << atFault;
    };
    row("the case's first score missing", {firstScore}, {""},
        "Please enter the score of the case on the first task", firstScore);
    // Two faults at once; the message names the mean. Where two entries are at fault in these
    // rows, the one earlier in entryNames is reported: the mean before the SD here, and the SD
    // before the controls below.
    row("a missing mean before an SD of 0", {firstMean, firstSd}, {"", "0"},
        "Please enter the mean of the controls on the first task", firstMean);
    // A lone point is let through by the keys but refused as a number at Compute.
    row("a lone point is no number", {firstMean}, {"."},
        "The mean of the controls on the first task must be a number", firstMean);
    row("the number of controls missing", {controls}, {""}, "Please enter the number of controls",
        controls);
    row("the second task's SD missing", {secondSd}, {""},
        "Please enter the SD of the controls on the second task, or leave the second task empty",
        secondSd);
    // Clearing the rest of the second task and then naming it still counts as a begun second task,
    // so the score is asked for instead of the task being left out.
    row("the second task's name alone",
        {secondScore, secondMean, secondSd, correlation, secondName}, {"", "", "", "", "Reading"},
        "Please enter the score of the case on the second task, or leave the second task empty",
        secondScore);
    // The correlation is kept while the rest of the second task is cleared, and that alone also
    // asks for the second score.
    row("the correlation alone", {secondScore, secondMean, secondSd}, {"", "", ""},
        "Please enter the score of the case on the second task, or leave the second task empty",
        secondScore);
    row("the correlation missing", {correlation}, {""},
        "Please enter the correlation between the tasks in the controls, or leave the second task "
        "empty",
        correlation);
    row("an SD of 0", {firstSd}, {"0"},
        "The SD of the controls on the first task must be greater than 0", firstSd);
    row("an SD of 0 before one control", {secondSd, controls}, {"0", "1"},
        "The SD of the controls on the second task must be greater than 0", secondSd);
    row("one control", {controls}, {"1"},
        "The number of controls must be a whole number of at least 2", controls);
    // Out of range: 1.5 is refused with the range message.
    row("a correlation above 1", {correlation}, {"1.5"},
        "Correlation between the tasks in the controls must range from -1.00 to 1.00", correlation);
    // Within the range but at its end: ±1 gets a message of its own, about the difference test.
    row("a correlation of -1", {correlation}, {"-1"},
        "The difference between the tasks cannot be tested when their correlation is 1.00 or "
        "-1.00",
        correlation);
}

// Each row starts from a full, computed DF example, so the test can show that editing clears the
// results before Compute is pressed again.
void TestSingleCase::refusals() {
    QFETCH(QList<int>, changed);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(int, atFault);
    QVERIFY(openFromMenu());
    fill(bothIllusions);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(!window_->Table()->isEmpty());
    QStringList held = bothIllusions;
    for (int index = 0; index < changed.size(); ++index) {
        replaceByKeys(changed[index], typed[index]);
        held[changed[index]] = typed[index];
    }
    // The key edits alone emptied the table; the refusal has not been raised yet.
    QVERIFY(window_->Table()->isEmpty());
    // The returned text is the message the box showed after Compute was pressed.
    QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()), message);
    // QTRY waits, because the cursor reaches the entry at fault only after the box has gone.
    QTRY_COMPARE(focusedName(), entryNames[atFault]);
    QCOMPARE(QApplication::activeWindow(), window_.data());
    // Nothing else changed.
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(shownLines(), noLines);
    // The refusal leaves every entry holding what was typed; nothing is cleared or reset.
    QCOMPARE(heldEntries(), held);
}

void TestSingleCase::keysOfTheEntries_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    // In every row here, the beeps counted equal the keys refused. "12-" drops the minus after
    // digits: one beep. "2.8-x" in the controls drops the point, the minus and the x: three beeps,
    // leaving "28". "a1 0,4" drops the letter, the blank and the comma: three beeps, leaving
    // "104".
    QTest::newRow("a leading minus in a score") << firstScore << "-12.5"
                                                << "-12.5" << 0;
    QTest::newRow("a minus after digits in a mean") << secondMean << "12-"
                                                    << "12" << 1;
    QTest::newRow("no minus in an SD") << firstSd << "-2.5"
                                       << "2.5" << 1;
    QTest::newRow("digits only in the number of controls") << controls << "2.8-x"
                                                           << "28" << 3;
    QTest::newRow("a negative correlation") << correlation << "-.58"
                                            << "-.58" << 0;
    QTest::newRow("letters, blanks and commas in a score") << secondScore << "a1 0,4"
                                                           << "104" << 3;
    QTest::newRow("any text in a name") << firstName << "Trails B, -1"
                                        << "Trails B, -1" << 0;
}

void TestSingleCase::keysOfTheEntries() {
    QFETCH(int, index);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    QVERIFY(openFromMenu());
    QLineEdit* field = entry(index);
    field->setFocus();
    const int beepsBefore = systemBeepsSounded();
    for (const QChar key : keys) {
        // Each character goes through QTest's char overload, which is enough because every key in
        // the rows is plain ASCII.
        QTest::keyClick(field, key.toLatin1());
    }
    QCOMPARE(field->text(), after);
    // The count is taken as a difference, so beeps sounded earlier in the run do not count.
    QCOMPARE(systemBeepsSounded() - beepsBefore, beeps);
}

// Alt and each label's underlined letter: every entry, the check box and the level have one of
// their own. The check box's letter ticks or clears it too.
void TestSingleCase::mnemonicsReachEveryControl_data() {
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<QString>("control");
    // Twelve controls, each with a letter of its own; a letter used twice would make one of these
    // rows fail.
    const QList<std::pair<Qt::Key, const char*>> rows = {
        {Qt::Key_N, "FirstNameFld"},      {Qt::Key_S, "FirstScoreFld"},
        {Qt::Key_M, "FirstMeanFld"},      {Qt::Key_D, "FirstSdFld"},
        {Qt::Key_E, "SecondNameFld"},     {Qt::Key_O, "SecondScoreFld"},
        {Qt::Key_T, "SecondMeanFld"},     {Qt::Key_F, "SecondSdFld"},
        {Qt::Key_U, "ControlsFld"},       {Qt::Key_R, "CorrelationFld"},
        {Qt::Key_W, "LowerIsDeficitBox"}, {Qt::Key_L, "LevelBox"},
    };
    for (const auto& [letter, control] : rows) {
        QTest::newRow(control) << letter << QString::fromLatin1(control);
    }
}

void TestSingleCase::mnemonicsReachEveryControl() {
    QFETCH(Qt::Key, letter);
    QFETCH(QString, control);
    QVERIFY(openFromMenu());
    // Focus starts on the Clear button, which is not itself a target, so a move of focus shows the
    // mnemonic worked.
    window_->ClearBtn()->setFocus();
    QTest::keyClick(window_->windowHandle(), letter, Qt::AltModifier);
    QCOMPARE(focusedName(), control);
    // The check box starts ticked, so it is expected to be unticked only in its own row. QTRY
    // waits for a toggle that may come after the focus has moved.
    QTRY_COMPARE(window_->LowerIsDeficitBox()->isChecked(),
                 control != QLatin1String("LowerIsDeficitBox"));
}

void TestSingleCase::returnComputesFromEveryControlAndEscapeKeepsTheControls() {
    QVERIFY(openFromMenu());
    QList<QWidget*> controls;
    for (int index = 0; index < entryNames.size(); ++index) {
        controls.append(entry(index));
    }
    controls << window_->LowerIsDeficitBox() << window_->LevelBox();
    QStringList entries = bothIllusions;
    entries[firstName] = QStringLiteral("Visual");
    entries[secondName] = QStringLiteral("Kinaesthetic");
    for (int index = 0; index < controls.size(); ++index) {
        // The entries are filled again on each pass, because the previous Escape cleared the two
        // scores.
        fill(entries);
        controls[index]->setFocus();
        // Even positions use Return and odd ones the keypad's Enter, so both keys are tried across
        // the twelve controls.
        const Qt::Key key = index % 2 ? Qt::Key_Enter : Qt::Key_Return;
        // The key goes to whatever window is active, as a real key press would.
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), key);
        QCOMPARE(shownRows(), (QList<QStringList>{named(visualRow, "Visual"),
                                                  named(kinaestheticRow, "Kinaesthetic")}));
        QCOMPARE(shownLines(), bothIllusionsLines);

        QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Escape);
        QVERIFY(window_->Table()->isEmpty());
        QCOMPARE(shownLines(), noLines);
        // The controls' figures and the names stay for the next case; the options too.
        QStringList kept = entries;
        // Only the case's two scores are cleared; the names, the controls' figures, the number of
        // controls and the correlation stay.
        kept[firstScore].clear();
        kept[secondScore].clear();
        QCOMPARE(heldEntries(), kept);
        QVERIFY(window_->LowerIsDeficitBox()->isChecked());
        QCOMPARE(window_->LevelBox()->currentIndex(), ninetyFive);
        QCOMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    }
    // The next case's scores typed, and the same controls judge them.
    QTest::keyClicks(entry(firstScore), QStringLiteral("-1.754857"));
    QTest::keyClicks(entry(secondScore), QStringLiteral("-0.7836956"));
    QTest::keyClick(entry(secondScore), Qt::Key_Return);
    QCOMPARE(shownLines(), bothIllusionsLines);
}

void TestSingleCase::editingANumberClearsTheResults() {
    QVERIFY(openFromMenu());
    fill(bothIllusions);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(!window_->Table()->isEmpty());
    guitest::typeInto(entry(correlation), QStringLiteral("1"));
    // Editing a figure clears both the table and the lines.
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(shownLines(), noLines);
    // The edit raises no message box, even though the results are gone.
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
}

// A name heads its row as it is typed, without Compute; a name given to the second task alone
// asks for the rest of it, and the results go without a message box.
void TestSingleCase::theNamesHeadTheirRowsAsTheyAreTyped() {
    QVERIFY(openFromMenu());
    fill(bothIllusions);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    guitest::typeInto(entry(firstName), QStringLiteral("Visual"));
    // Cell (0, 0) follows the name at once; nothing was computed again.
    QCOMPARE(window_->Table()->cellText(0, 0), QStringLiteral("Visual"));
    guitest::typeInto(entry(secondName), QStringLiteral("Kinaes"));
    QCOMPARE(shownRows(),
             (QList<QStringList>{named(visualRow, "Visual"), named(kinaestheticRow, "Kinaes")}));
    QCOMPARE(shownLines(), bothIllusionsLines);
    // Emptied, the name gives way to the row's own.
    entry(firstName)->setFocus();
    QTest::keyClick(entry(firstName), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry(firstName), Qt::Key_Backspace);
    // With the name emptied, the row takes its own heading, "First task", again.
    QCOMPARE(window_->Table()->cellText(0, 0), QStringLiteral("First task"));

    fill(visualIllusion);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownRows(), QList<QStringList>{visualRow});
    // With only the first task computed, naming the second one makes it an incomplete task, so the
    // results go and the cursor stays in the name.
    guitest::typeInto(entry(secondName), QStringLiteral("R"));
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    QCOMPARE(focusedName(), QStringLiteral("SecondNameFld"));
    // With no results shown a name changes nothing, and Compute asks for the rest.
    QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()),
             QStringLiteral("Please enter the score of the case on the second task, or leave the "
                            "second task empty"));
    QTRY_COMPARE(focusedName(), QStringLiteral("SecondScoreFld"));
}

// The check box, from the keyboard, turns the last column's header round at once and computes
// the results shown again: the one-tailed p, the verdict and the shares look the other way.
void TestSingleCase::theDirectionFlipsTheHeaderAndTheShares() {
    QVERIFY(openFromMenu());
    QCheckBox* box = window_->LowerIsDeficitBox();
    // Without results, the header alone.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(!box->isChecked());
    // Without results, clearing the box changes only the last header; the table stays empty.
    QCOMPARE(headers().last(), QStringLiteral("People above the case"));
    QVERIFY(window_->Table()->isEmpty());
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(headers(), headersBelow);

    fill(visualIllusion);
    // Return on the check box computes, as it does from every control in
    // returnComputesFromEveryControlAndEscapeKeepsTheControls.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(shownRows(), QList<QStringList>{visualRow});
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(headers().last(), QStringLiteral("People above the case"));
    // The figures look the other way. The one-tailed p goes from .048 to 1 − .048 = .952, and the
    // share from 4.80 % to 95.20 %. Its interval is mirrored: 100 − 12.44 = 87.56 and 100 − 0.96 =
    // 99.04. t, the two-tailed p and Z-CC are unchanged.
    QCOMPARE(shownRows(), QList<QStringList>{
                              texts({"First task", "-1.72", "27", ".952", ".096", "no deficit",
                                     "-1.75", "-2.34 to -1.15", "95.20 % (87.56 % to 99.04 %)"})});
    QCOMPARE(focusedName(), QStringLiteral("LowerIsDeficitBox"));
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
    // The header fits its cells whichever way it reads.
    const ResultsTable* table = window_->Table();
    const int last = table->columnCount() - 1;
    // The header's size hint must fit the column width, so neither wording is cut off.
    QVERIFY(table->horizontalHeader()->sectionSizeHint(last) <= table->columnWidth(last));
    // And back, as Compute gives it.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(headers(), headersBelow);
    QCOMPARE(shownRows(), QList<QStringList>{visualRow});
}

// A change of the level from the keyboard computes the results shown again, without a box and
// with the cursor where it was; without results, there is nothing to bring up to date.
void TestSingleCase::theLevelComputesAgain() {
    QVERIFY(openFromMenu());
    fill(visualIllusion);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QComboBox* level = window_->LevelBox();
    level->setFocus();
    // Down from the default 95 % selects 99 %, and the rows match the 99 % row of results_data.
    QTest::keyClick(level, Qt::Key_Down);
    QCOMPARE(level->currentText(), QStringLiteral("99 %"));
    QCOMPARE(shownRows(),
             QList<QStringList>{texts({"First task", "-1.72", "27", ".048", ".096", "no deficit",
                                       "-1.75", "-2.54 to -0.98", "4.80 % (0.56 % to 16.44 %)"})});
    // Home selects 90 %. There, .048 is below .10, so the verdict is a deficit again, and the
    // intervals narrow.
    QTest::keyClick(level, Qt::Key_Home);
    QCOMPARE(level->currentText(), QStringLiteral("90 %"));
    QCOMPARE(shownRows(),
             QList<QStringList>{texts({"First task", "-1.72", "27", ".048", ".096", "deficit",
                                       "-1.75", "-2.24 to -1.25", "4.80 % (1.24 % to 10.66 %)"})});
    QCOMPARE(focusedName(), QStringLiteral("LevelBox"));
    QCOMPARE(boxes_.takeUnexpected(), QStringList());

    // Escape clears the results, so the next level change has nothing to compute and raises no
    // box.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Down);
    QVERIFY(window_->Table()->isEmpty());
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
}

void TestSingleCase::ctrlWClosesTheWindow() {
    QVERIFY(openFromMenu());
    QTest::keyClick(window_->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(window_.isNull());
    // Ctrl+W closes only this window; the calculator stays open.
    QVERIFY(calculator_->isVisible());
}

// What Copy Results puts on the clipboard, line by line.
void TestSingleCase::report_data() {
    QTest::addColumn<QStringList>("names"); // pasted into the names' entries
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("lowerIsDeficit");
    QTest::addColumn<QStringList>("lines");
    // In the copy, the level is appended to the interval and share headers, unlike the headers on
    // screen.
    const QString header95 = QStringLiteral(
        "Task\tt\tdf\tp (one-tailed)\tp (two-tailed)\tVerdict\tZ-CC\tInterval of Z-CC (95 %)\t"
        "People below the case (95 %)");
    const QString visualCells =
        QStringLiteral("\t-1.72\t27\t.048\t.096\tdeficit\t-1.75\t-2.34 to -1.15\t"
                       "4.80 % (0.96 % to 12.44 %)");
    const QString kinaestheticCells =
        QStringLiteral("\t-0.77\t27\t.224\t.448\tno deficit\t-0.78\t-1.20 to -0.35\t"
                       "22.40 % (11.45 % to 36.19 %)");
    const QString deficitNote = QStringLiteral("A deficit: a one-tailed p below .05.");
    const QStringList differenceLines =
        texts({"Standardized difference (Z-DCC): -1.06",
               "Revised standardized difference test: t = 1.01, p = .319",
               "Controls with a larger difference: 15.96 %", "Dissociation (95 %): no dissociation",
               "A deficit: a one-tailed p below .05. A dissociation: a deficit on one task or "
               "both, and the difference test's two-tailed p below .05."});

    // Two empty names, so report pastes nothing. The lines are the title, five settings, an empty
    // line, the header, one row and the note: ten in all.
    QTest::newRow("DF, the visual illusion alone")
        << QStringList(2) << visualIllusion << ninetyFive << true
        << (texts({"Single Case, confidence level 95 %",
                   "Score of the case on the first task: -1.754857",
                   "Mean of the controls on the first task: 0",
                   "SD of the controls on the first task: 1", "Number of controls: 28",
                   "Lower scores show a deficit: yes", ""})
            << header95 << QStringLiteral("First task") + visualCells << deficitNote);

    // Expected lines for both tasks. "the first task" and "the second task" stand for unnamed
    // tasks, whose rows read "First task" and "Second task". This gives 20 lines, the count
    // copyResultsSaysWhatItCopied expects: the title, six task lines, the controls, the
    // correlation, the direction, an empty line, the header, two rows, an empty line and five
    // difference lines.
    const auto bothNamed = [&](const QString& first, const QString& second,
                               const QString& between) {
        QStringList lines{QStringLiteral("Single Case, confidence level 95 %")};
        for (const QString& task : {first, second}) {
            lines << QStringLiteral("Score of the case on %1: ").arg(task) +
                         (task == first ? QStringLiteral("-1.754857")
                                        : QStringLiteral("-0.7836956"))
                  << QStringLiteral("Mean of the controls on %1: 0").arg(task)
                  << QStringLiteral("SD of the controls on %1: 1").arg(task);
        }
        // With both tasks named, `between` joins the two names. With one or neither named, it is
        // "the tasks".
        lines << QStringLiteral("Number of controls: 28")
              << QStringLiteral("Correlation between %1 in the controls: .5840643").arg(between)
              << QStringLiteral("Lower scores show a deficit: yes") << QString() << header95
              << (first == QLatin1String("the first task") ? QStringLiteral("First task") : first) +
                     visualCells
              << (second == QLatin1String("the second task") ? QStringLiteral("Second task")
                                                             : second) +
                     kinaestheticCells
              << QString() << differenceLines;
        return lines;
    };
    QTest::newRow("DF, both illusions")
        << QStringList(2) << bothIllusions << ninetyFive << true
        << bothNamed(QStringLiteral("the first task"), QStringLiteral("the second task"),
                     QStringLiteral("the tasks"));
    QTest::newRow("DF, both illusions named")
        << texts({"Visual", "Kinaesthetic"}) << bothIllusions << ninetyFive << true
        << bothNamed(QStringLiteral("Visual"), QStringLiteral("Kinaesthetic"),
                     QStringLiteral("Visual and Kinaesthetic"));
    // A name pasted with a tab and line breaks breaks neither a line nor a row of the table; one
    // task named leaves the correlation between the tasks.
    QStringList firstNamed =
        bothNamed(QStringLiteral("Size-weight illusion"), QStringLiteral("the second task"),
                  QStringLiteral("the tasks"));
    // The pasted name is expected as "Size-weight illusion": the outer blanks are dropped, and the
    // line break and tab become a single space.
    QTest::newRow("a name pasted with a tab and line breaks")
        << texts({" Size-weight\r\n\tillusion ", ""}) << bothIllusions << ninetyFive << true
        << firstNamed;

    // At 99 %, higher scores a deficit: the interval worked out independently (mpmath).
    QTest::newRow("130 against 100 and 15, higher scores a deficit, at 99 %")
        << texts({"Fluency", ""}) << texts({"", "130", "100", "15", "", "", "", "", "30", ""})
        << ninetyNine << false
        << texts({"Single Case, confidence level 99 %", "Score of the case on Fluency: 130",
                  "Mean of the controls on Fluency: 100", "SD of the controls on Fluency: 15",
                  "Number of controls: 30", "Lower scores show a deficit: no", "",
                  "Task\tt\tdf\tp (one-tailed)\tp (two-tailed)\tVerdict\tZ-CC\t"
                  "Interval of Z-CC (99 %)\tPeople above the case (99 %)",
                  "Fluency\t1.97\t29\t.029\t.059\tno deficit\t2.00\t1.18 to 2.83\t"
                  "2.94 % (0.24 % to 11.81 %)",
                  "A deficit: a one-tailed p below .01."});
}

void TestSingleCase::report() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, entries);
    QFETCH(int, level);
    QFETCH(bool, lowerIsDeficit);
    QFETCH(QStringList, lines);
    QVERIFY(openFromMenu());
    fill(entries);
    for (const int index : {firstName, secondName}) {
        // names[0] goes with the first task's entry, and names[1] with the second's.
        const QString name = names[index == firstName ? 0 : 1];
        if (!name.isEmpty()) {
            // The name is pasted rather than typed, so a tab and line breaks can reach the entry
            // whole.
            guitest::pasteInto(entry(index), name);
        }
    }
    window_->LevelBox()->setCurrentIndex(level);
    window_->LowerIsDeficitBox()->setChecked(lowerIsDeficit);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    // The clipboard is cleared first, so a leftover text cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    // The text is split on line breaks with no trailing empty item expected, so a copy ending in a
    // line break would fail.
    QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n')), lines);
    // The status line's count equals the number of lines on the clipboard.
    QCOMPARE(window_->StatusLine()->text(), QStringLiteral("Copied %1 lines").arg(lines.size()));
}

// The line under the buttons says what Copy Results copied, anew at each copy, and goes quiet
// once an entry is edited; Alt+P copies from the keyboard.
void TestSingleCase::copyResultsSaysWhatItCopied() {
    QVERIFY(openFromMenu());
    fill(bothIllusions);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QLabel* status = window_->StatusLine();
    // The status line stays hidden until the first copy, even though results are shown.
    QVERIFY(status->isHidden());
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(status->text(), QStringLiteral("Copied 20 lines"));
    QVERIFY(status->isVisible());
    // Under the buttons, above the table.
    const auto top = [this](const QWidget* widget) { return widget->mapTo(window_, QPoint()).y(); };
    QVERIFY(top(status) >= top(window_->CopyResultsBtn()) + window_->CopyResultsBtn()->height());
    QVERIFY(top(status) + status->height() <= top(window_->Table()));

    // Any edit of an entry hides the status line again.
    guitest::typeInto(entry(controls), QStringLiteral("0"));
    QVERIFY(status->isHidden());
    entry(controls)->setFocus();
    QTest::keyClick(entry(controls), Qt::Key_Backspace);
    // Return from the entry computes again, so Alt+P has results to copy.
    QTest::keyClick(entry(controls), Qt::Key_Return);
    QApplication::clipboard()->clear();
    QTest::keyClick(window_->windowHandle(), Qt::Key_P, Qt::AltModifier);
    // QTRY waits for the copy made through the mnemonic.
    QTRY_COMPARE(status->text(), QStringLiteral("Copied 20 lines"));
    QVERIFY(QApplication::clipboard()->text().endsWith(
        QStringLiteral("\nDissociation (95 %): no dissociation\nA deficit: a one-tailed p below "
                       ".05. A dissociation: a deficit on one task or both, and the difference "
                       "test's two-tailed p below .05.")));
}

// Without results Copy Results beeps, leaves the clipboard as it was and says why: after
// Escape, for one.
void TestSingleCase::copyResultsWithoutResultsCopiesNothing() {
    QVERIFY(openFromMenu());
    fill(visualIllusion);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    // Escape clears the results, which is the case without results checked here.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    // A known text is put on the clipboard first, so that leaving it untouched can be seen.
    const QString kept = QStringLiteral("what was on the clipboard");
    QApplication::clipboard()->setText(kept);
    const int beepsBefore = systemBeepsSounded();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    // Exactly one beep for the refused copy.
    QCOMPARE(systemBeepsSounded() - beepsBefore, 1);
    QCOMPARE(QApplication::clipboard()->text(), kept);
    QCOMPARE(window_->StatusLine()->text(), nothingCopied);
    QVERIFY(window_->StatusLine()->isVisible());
}

// F1 opens the window's help, which names every entry, column and line, the formulas' sources
// and the published example; Escape closes it, and the window is as it was.
void TestSingleCase::f1OpensTheHelpAndEscapeClosesIt() {
    QVERIFY(openFromMenu());
    fill(bothIllusions);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    // Focus is in an entry, so F1 is shown to work from within one.
    entry(controls)->setFocus();
    QTest::keyClick(window_->windowHandle(), Qt::Key_F1);
    QList<ToolHelpWnd*> helps = guitest::openWindows<ToolHelpWnd>();
    // A single help window opens, not one per key press.
    QCOMPARE(helps.size(), 1);
    QPointer<ToolHelpWnd> help = helps.front();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(help->windowTitle(), QStringLiteral("Single Case Help"));
    const QString text = help->HelpText()->toPlainText();
    QStringList named = texts(
        {"Number of controls", "Correlation between the tasks in the controls",
         "Lower scores show a deficit", "Crawford, J. R., & Howell, D. C. (1998)",
         "Crawford, J. R., & Garthwaite, P. H. (2002)",
         "Crawford, J. R., & Garthwaite, P. H. (2005)", "t = 1.01, p = .319",
         "4.80 % of the controls' population", "classical dissociation", "strong dissociation"});
    // Every column header and every line name, as sc gives them, must appear in the help text. The
    // Share column's header is taken with false, and every other column's with true.
    for (const sc::Column column : quorvel::allOf<sc::Column>()) {
        named.append(fromStd(sc::headerOf(column, column != sc::Column::Share)));
    }
    for (const Line line : quorvel::allOf<Line>()) {
        named.append(fromStd(sc::nameOf(line)));
    }
    for (const QString& words : named) {
        QVERIFY2(text.contains(words), qPrintable(words));
    }
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(help.isNull());
    QVERIFY(window_->isVisible());
    // After the help closes, the results shown are still those computed before F1.
    QCOMPARE(shownLines(), bothIllusionsLines);
}

void TestSingleCase::tabOrder() {
    QVERIFY(openFromMenu());
    entry(firstName)->setFocus();
    QStringList visited{focusedName()};
    QStringList expected = entryNames;
    // The list ends with FirstNameFld again, so Tab is expected to wrap round from the last line
    // to the first entry.
    expected << QStringLiteral("LowerIsDeficitBox") << QStringLiteral("LevelBox")
             << QStringLiteral("ComputeBtn") << QStringLiteral("ClearBtn")
             << QStringLiteral("CopyResultsBtn") << QStringLiteral("SaveReportBtn")
             << QStringLiteral("ResultsTable") << lineNames << QStringLiteral("FirstNameFld");
    // The loop starts at 1, because the first name was recorded before any Tab.
    for (qsizetype step = 1; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    QCOMPARE(visited, expected);
}

void TestSingleCase::whatAssistiveTechnologySees() {
    QVERIFY(openFromMenu());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Single Case"));

    QStringList names =
        texts({"Name of the first task", "Score of the case on the first task",
               "Mean of the controls on the first task", "SD of the controls on the first task",
               "Name of the second task", "Score of the case on the second task",
               "Mean of the controls on the second task", "SD of the controls on the second task",
               "Number of controls", "Correlation between the tasks in the controls"});
    names << texts({"Standardized difference (Z-DCC)", "Revised standardized difference test",
                    "Controls with a larger difference", "Dissociation", "Confidence level"});
    QList<QWidget*> controls;
    for (int index = 0; index < entryNames.size(); ++index) {
        controls.append(entry(index));
        // The labels sc gives the entries must read as the names listed here, in entry order.
        QCOMPARE(fromStd(sc::labelOf(sc::Entry(index))), names[index]);
    }
    for (const QString& name : lineNames) {
        controls.append(field(name));
    }
    // Fifteen controls in all: ten entries, four lines and the level box, matching the fifteen
    // names by position.
    controls.append(window_->LevelBox());
    // Each is named by its label, its buddy, whose text is the name with a colon.
    for (int index = 0; index < controls.size(); ++index) {
        QCOMPARE(controls[index]->accessibleName(), names[index]);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(controls[index]);
        // Qt names a combo box on Linux by its current item, and leaves its label to the
        // relation below.
        if (controls[index] != window_->LevelBox()) {
            QCOMPARE(read->text(QAccessible::Name), names[index]);
        }
        QLabel* label = nullptr;
        // If there are several Label relations, the last one that is a QLabel is kept.
        for (const auto& relation : read->relations(QAccessible::Label)) {
            if (auto* candidate = qobject_cast<QLabel*>(relation.first->object())) {
                label = candidate;
            }
        }
        QVERIFY2(label, qPrintable(names[index]));
        QCOMPARE(label->buddy(), controls[index]);
        // The '&' that marks a label's mnemonic letter is removed before the text is compared.
        QCOMPARE(label->text().remove(QLatin1Char('&')), names[index] + QLatin1Char(':'));
    }
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(window_->LowerIsDeficitBox());
    QCOMPARE(box->role(), QAccessible::CheckBox);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Lower scores show a deficit"));
    QVERIFY(box->state().checked);
    // What Copy Results did is an alert, which a screen reader announces.
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(window_->StatusLine());
    QCOMPARE(status->role(), QAccessible::AlertMessage);
    QCOMPARE(status->text(QAccessible::Name), nothingCopied);

    // The results are a table with named column headers, every cell readable.
    fill(bothIllusions);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window_->Table());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Results"));
    QAccessibleTableInterface* asTable = table->tableInterface();
    QCOMPARE(asTable->rowCount(), 2);
    // Nine columns, one for each header in headersBelow.
    QCOMPARE(asTable->columnCount(), 9);
    const QList<QStringList> rows{visualRow, kinaestheticRow};
    for (int column = 0; column < 9; ++column) {
        QCOMPARE(asTable->columnDescription(column), headersBelow[column]);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(asTable->cellAt(row, column)->text(QAccessible::Name), rows[row][column]);
        }
    }
    // The lines read as they show.
    for (int index = 0; index < lineNames.size(); ++index) {
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(field(lineNames[index]));
        QCOMPARE(line->textInterface()->text(0, line->textInterface()->characterCount()),
                 bothIllusionsLines[index]);
    }
}

// Extreme entries: every cell and every line still shows its text whole, and the window, made
// smaller by the user, grows again to take them.
void TestSingleCase::resultsAreShownWhole() {
    QVERIFY(openFromMenu());
    // The window is made smaller than its contents before computing. QTRY waits until the window
    // system has applied the size.
    window_->resize(500, 400);
    QTRY_COMPARE(window_->size(), QSize(500, 400));
    // Very large and very small figures, so the cells and lines carry the longest texts.
    fill(texts({"A first task's name of forty characters", "-999999999", "999999999", ".000000001",
                "A second task's name, forty characters", "999999999", "-999999999", ".000000001",
                "9999999999", "-.99999999"}));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownRows().size(), 2);
    ResultsTable* table = window_->Table();
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QRect cell = table->visualItemRect(table->item(row, column));
            const QString text = table->cellText(row, column);
            // Each cell lies wholly inside the viewport, and its text is narrower than the cell.
            QVERIFY2(table->viewport()->rect().contains(cell), qPrintable(text));
            QVERIFY2(table->fontMetrics().horizontalAdvance(text) < cell.width(), qPrintable(text));
        }
    }
    // What holds the table grows to take it whole; the window grows as far as the screen allows,
    // the rest reached by scrolling.
    QTRY_VERIFY(table->parentWidget()->rect().contains(table->geometry()));
    const QSize room = window_->screen()->availableGeometry().size();
    QVERIFY(window_->width() <= room.width() && window_->height() <= room.height());
    // The window has grown to within 100 pixels of the screen's free width.
    QVERIFY(window_->width() > room.width() - 100);
    for (const QString& name : lineNames) {
        QLineEdit* line = field(name);
        QVERIFY2(!line->text().isEmpty(), qPrintable(name));
        // Each line shows something, and its text is narrower than the line's contents.
        QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) < line->contentsRect().width(),
                 qPrintable(name + QStringLiteral(": ") + line->text()));
    }
}

// The window can be made smaller than all it holds, which then scrolls, and it opens within the
// screen's free room: a laptop's 1366×768 less its taskbar has room for less than all of it.
// Computing again keeps the size the user gave it where the results fit.
void TestSingleCase::theWindowCanBeResizedAndFitsTheScreen() {
    QVERIFY(openFromMenu());
    fill(bothIllusions);
    // The shared check is given the window and the last of the lines.
    guitest::checkResizableWithinTheScreen(window_, field(lineNames.last()));
}

QUORVEL_GUI_TEST_MAIN(TestSingleCase)
#include "tst_singlecase.moc"
