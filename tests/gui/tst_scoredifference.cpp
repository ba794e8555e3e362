// The Score Difference window: reached from the Tools menu, filled from the calculator, driven
// from the keyboard, its refusals, its results and what it copies.
#include "../support/ResizableWindow.h"
#include "ControlWnd.h"
#include "GuiTestSupport.h"
#include "Instances.h"
#include "ScoreDifferenceWnd.h"
#include "SystemBeep.h"
#include "ToolHelpWnd.h"
#include "quorvel_facts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTextBrowser>

using guitest::focusedName;
using guitest::typeInto;
using Entry = ScoreDifferenceWnd::Entry;
using Result = ScoreDifferenceWnd::Result;

namespace {

const QStringList entryNames = {
    QStringLiteral("FirstReliabilityFld"), QStringLiteral("SecondReliabilityFld"),
    QStringLiteral("CorrelationFld"),      QStringLiteral("FirstMeanFld"),
    QStringLiteral("SecondMeanFld"),       QStringLiteral("FirstSdFld"),
    QStringLiteral("SecondSdFld"),         QStringLiteral("FirstScoreFld"),
    QStringLiteral("SecondScoreFld"),
};

const QStringList resultNames = {
    QStringLiteral("DifferenceReliabilityFld"),
    QStringLiteral("DifferenceSdFld"),
    QStringLiteral("StandardErrorFld"),
    QStringLiteral("CriticalDifferenceFld"),
    QStringLiteral("SecondScoreOnFirstScaleFld"),
    QStringLiteral("ScoreDifferenceFld"),
    QStringLiteral("SignificanceFld"),
    QStringLiteral("FrequencyFld"),
    QStringLiteral("IntervalFld"),
};

// The worked example: the calculator's coefficients, the usual scale, a gap of 15 points.
const QStringList workedExample = {
    QStringLiteral(".88"), QStringLiteral(".84"), QStringLiteral(".55"),
    QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("15"),
    QStringLiteral("15"),  QStringLiteral("112"), QStringLiteral("97"),
};

// Tests on different scales: 110 on the second (100, 10) is 115 on the first (100, 15).
const QStringList differentScales = {
    QStringLiteral(".95"), QStringLiteral(".95"), QStringLiteral(".6"),
    QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("15"),
    QStringLiteral("10"),  QStringLiteral("130"), QStringLiteral("110"),
};

const QString secondOnFirstScale = QStringLiteral("SecondScoreOnFirstScaleFld");

} // namespace

class TestScoreDifference : public guitest::ToolWindowFixture<ScoreDifferenceWnd> {
    Q_OBJECT

  public:
    TestScoreDifference() : ToolWindowFixture(Qt::Key_D, entryNames) {}

  private Q_SLOTS:
    void opensFromTheToolsMenuWithTheCalculatorsCoefficients();
    void oneWindowThatKeepsItsOwnEntries();
    void results_data();
    void results();
    void refusals_data();
    void refusals();
    void returnShowsTheRefusalAndTheCursorGoesToTheEntry();
    void pastedTextIsJudgedByCompute_data();
    void pastedTextIsJudgedByCompute();
    void keysOfTheEntries_data();
    void keysOfTheEntries();
    void keypadDecimalKeyTypesAPointOnEveryLayout();
    void returnComputesFromEveryEntryAndEscapeClearsTheScores();
    void buttonsTakeReturnWhenTheyHaveTheFocus();
    void ctrlWClosesTheWindow();
    void editingAnEntryClearsTheResultsAndTheLevelComputesAgain();
    void copyResultsGivesAReport_data();
    void copyResultsGivesAReport();
    void copyWithoutResultsCopiesNothingAndSaysWhy();
    void f1OpensTheWindowsHelp_data();
    void f1OpensTheWindowsHelp();
    void tabOrder();
    void whatAssistiveTechnologySees();
    void resultsAreShownWhole();
    void theWindowCanBeResizedAndFitsTheScreen();
    void theConvertedScoreIsShownOnlyWhereTheScalesDiffer();
    void testsSavedAndOpenedAgain();
    void aDamagedFileLeavesTheWindowAsItWas_data();
    void aDamagedFileLeavesTheWindowAsItWas();
    void savingRefusesEntriesThatMakeNoPair();
    void keysOfSaveAndOpen_data();
    void keysOfSaveAndOpen();

  private:
    QStringList snapshot() const;
    void fill(const QStringList& texts);
    QStringList shownResults() const;
    QLineEdit* result(const QString& name) const;
    QLabel* labelOf(const QString& name) const;
};

void TestScoreDifference::fill(const QStringList& texts) {
    for (int index = 0; index < entryNames.size(); ++index) {
        entry(index)->setText(texts[index]);
    }
}

QLineEdit* TestScoreDifference::result(const QString& name) const {
    return window_->findChild<QLineEdit*>(name);
}

QLabel* TestScoreDifference::labelOf(const QString& name) const {
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        if (label->buddy() == result(name)) {
            return label;
        }
    }
    return nullptr;
}

QStringList TestScoreDifference::shownResults() const {
    QStringList shown;
    for (const QString& name : resultNames) {
        shown.append(window_->findChild<QLineEdit*>(name)->text());
    }
    return shown;
}

void TestScoreDifference::opensFromTheToolsMenuWithTheCalculatorsCoefficients() {
    typeInto(calculator_->RxxFld(), QStringLiteral(".88"));
    typeInto(calculator_->RyyFld(), QStringLiteral(".84"));
    typeInto(calculator_->RxyFld(), QStringLiteral("-.55"));
    QVERIFY(openFromMenu());
    QCOMPARE(window_->windowTitle(), QString::fromUtf8(quorvel::facts::scoreDifferenceTitle));
    QStringList held;
    for (int index = 0; index < entryNames.size(); ++index) {
        held.append(entry(index)->text());
    }
    QCOMPARE(held,
             (QStringList{QStringLiteral(".88"), QStringLiteral(".84"), QStringLiteral("-.55"),
                          QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("15"),
                          QStringLiteral("15"), QString(), QString()}));
    QCOMPARE(window_->LevelBox()->currentText(), QStringLiteral("95 %"));
    QCOMPARE(window_->LevelBox()->count(), 3);
    QCOMPARE(window_->LevelBox()->itemText(0), QStringLiteral("90 %"));
    QCOMPARE(window_->LevelBox()->itemText(2), QStringLiteral("99 %"));
    QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
    // The next thing to type is the first score.
    QCOMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    // Opening it beeps nowhere: the shortcut is no refused key in the calculator's entry.
    QCOMPARE(calculator_->RxyFld()->text(), QStringLiteral("-.55"));
}

void TestScoreDifference::oneWindowThatKeepsItsOwnEntries() {
    typeInto(calculator_->RxxFld(), QStringLiteral(".9"));
    QVERIFY(openFromMenu());
    QPointer<ScoreDifferenceWnd> first = window_;
    entry(3)->setText(QStringLiteral("50"));
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    typeInto(calculator_->RxxFld(), QStringLiteral("5"));

    QVERIFY(openFromMenu());
    QCOMPARE(window_.data(), first.data());
    QCOMPARE(entry(0)->text(), QStringLiteral(".9"));
    QCOMPARE(entry(3)->text(), QStringLiteral("50"));

    window_->close();
    QTRY_VERIFY(first.isNull());
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    // Made anew, it comes back as it was closed: the calculator's coefficients are taken only
    // when the window is first made in a run.
    QVERIFY(openFromMenu());
    QVERIFY(window_.data() != nullptr);
    QCOMPARE(entry(0)->text(), QStringLiteral(".9"));
    QCOMPARE(entry(3)->text(), QStringLiteral("50"));
    QVERIFY(calculator_->isVisible());
}

void TestScoreDifference::results_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("expected");
    const QStringList noScores = QStringList(workedExample.mid(0, 7)) << QString() << QString();
    QTest::newRow("worked example at 95 %")
        << workedExample << 1
        << QStringList{QStringLiteral(".6889"),
                       QStringLiteral("14.23"),
                       QStringLiteral("7.94"),
                       QStringLiteral("15.56"),
                       QString(),
                       QStringLiteral("15.00"),
                       QStringLiteral("p = .059, not significant at the .05 level"),
                       QStringLiteral("29.2 % either way, 14.6 % in this direction"),
                       QStringLiteral("-2.58 to 23.25")};
    QTest::newRow("worked example at 90 %")
        << workedExample << 0
        << QStringList{QStringLiteral(".6889"),
                       QStringLiteral("14.23"),
                       QStringLiteral("7.94"),
                       QStringLiteral("13.06"),
                       QString(),
                       QStringLiteral("15.00"),
                       QStringLiteral("p = .059, significant at the .10 level"),
                       QStringLiteral("29.2 % either way, 14.6 % in this direction"),
                       QStringLiteral("-0.50 to 21.17")};
    QTest::newRow("without scores, the figures of the tests alone")
        << noScores << 1
        << QStringList{QStringLiteral(".6889"),
                       QStringLiteral("14.23"),
                       QStringLiteral("7.94"),
                       QStringLiteral("15.56"),
                       QString(),
                       QString(),
                       QString(),
                       QString(),
                       QString()};
    QStringList unreliable = workedExample;
    unreliable[2] = QStringLiteral(".9");
    QTest::newRow("a difference that is not reliable has no interval")
        << unreliable << 1
        << QStringList{QStringLiteral("-.4000"),
                       QStringLiteral("6.71"),
                       QStringLiteral("7.94"),
                       QStringLiteral("15.56"),
                       QString(),
                       QStringLiteral("15.00"),
                       QStringLiteral("p = .059, not significant at the .05 level"),
                       QStringLiteral("2.5 % either way, 1.3 % in this direction"),
                       QStringLiteral("none: the difference is not reliable")};
    QTest::newRow("different scales, the second score put on the first test's")
        << differentScales << 1
        << QStringList{QStringLiteral(".8750"),
                       QStringLiteral("13.42"),
                       QStringLiteral("4.74"),
                       QStringLiteral("9.30"),
                       QStringLiteral("115.00"),
                       QStringLiteral("15.00"),
                       QStringLiteral("p = .002, significant at the .05 level"),
                       QStringLiteral("26.4 % either way, 13.2 % in this direction"),
                       QStringLiteral("4.43 to 21.82")};
    QStringList bothAtPlusTwoSds = differentScales;
    bothAtPlusTwoSds[8] = QStringLiteral("120");
    QTest::newRow("2 SDs above the mean on both scales: no difference")
        << bothAtPlusTwoSds << 1
        << QStringList{QStringLiteral(".8750"),
                       QStringLiteral("13.42"),
                       QStringLiteral("4.74"),
                       QStringLiteral("9.30"),
                       QStringLiteral("130.00"),
                       QStringLiteral("0.00"),
                       QStringLiteral("p = 1.000, not significant at the .05 level"),
                       QStringLiteral("100.0 % either way, 50.0 % in this direction"),
                       QStringLiteral("-8.70 to 8.70")};
}

void TestScoreDifference::results() {
    QFETCH(QStringList, texts);
    QFETCH(int, level);
    QFETCH(QStringList, expected);
    QVERIFY(openFromMenu());
    fill(texts);
    window_->LevelBox()->setCurrentIndex(level);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownResults(), expected);
    // The converted score is seen only where there is one.
    const bool converted = !expected[4].isEmpty();
    QCOMPARE(result(secondOnFirstScale)->isVisible(), converted);
    QCOMPARE(labelOf(secondOnFirstScale)->isVisible(), converted);
    // The entries are as they were.
    for (int index = 0; index < entryNames.size(); ++index) {
        QCOMPARE(entry(index)->text(), texts[index]);
    }
}

void TestScoreDifference::refusals_data() {
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("atFault");
    const auto row = [](const char* name, int changed, const char* text, const char* message,
                        int atFault) {
        QTest::newRow(name) << changed << QString::fromLatin1(text) << QString::fromUtf8(message)
                            << entryNames[atFault];
    };
    row("first reliability missing", 0, "", "Please enter the reliability of the first test", 0);
    row("correlation missing", 2, "", "Please enter the correlation between the tests", 2);
    row("second mean missing", 4, "", "Please enter the mean of the second test", 4);
    row("first SD missing", 5, "", "Please enter the SD of the first test", 5);
    row("one score without the other", 8, "", "Please enter both scores, or neither", 8);
    row("second reliability above one", 1, "1.5",
        "Reliability of the second test must range from 0.00 to 1.00", 1);
    row("correlation below minus one", 2, "-1.5",
        "Correlation between the tests must range from -1.00 to 1.00", 2);
    row("correlation of one", 2, "1",
        "The reliability of the difference score is undefined when the correlation between "
        "tests is 1.00",
        2);
    row("second SD of zero", 6, "0", "The SD of the second test must be greater than 0", 6);
    row("a lone point is no number", 3, ".", "The mean of the first test must be a number", 3);
    row("a lone minus is no number", 7, "-", "The score on the first test must be a number", 7);
    row("1120 typed for 112", 7, "1120",
        "The score on the first test lies more than 6 SDs from its mean: please check it", 7);
    row("a second score far below its mean", 8, "9",
        "The score on the second test lies more than 6 SDs from its mean: please check it", 8);
}

void TestScoreDifference::refusals() {
    QFETCH(int, changed);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, atFault);
    QVERIFY(openFromMenu());
    fill(workedExample);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    // The entry changed as a person changes it: the results of the old entries go at once.
    QLineEdit* field = entry(changed);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QCOMPARE(field->text(), text);
    QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
    QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()), message);
    QTRY_COMPARE(focusedName(), atFault);
    QCOMPARE(QApplication::activeWindow(), window_.data());
    // Nothing else changed: no results, and every entry as it was.
    QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
    QStringList held = workedExample;
    held[changed] = text;
    for (int index = 0; index < entryNames.size(); ++index) {
        QCOMPARE(entry(index)->text(), held[index]);
    }
}

void TestScoreDifference::returnShowsTheRefusalAndTheCursorGoesToTheEntry() {
    QVERIFY(openFromMenu());
    fill(workedExample);
    entry(1)->clear();
    QCOMPARE(boxes_.keyExpectingBox(entry(7), Qt::Key_Return),
             QStringLiteral("Please enter the reliability of the second test"));
    QTRY_COMPARE(focusedName(), entryNames[1]);
}

void TestScoreDifference::pastedTextIsJudgedByCompute_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message"); // empty: the pasted number is taken
    QTest::newRow("letters after digits")
        << 3 << QStringLiteral("12abc")
        << QStringLiteral("The mean of the first test must be a number");
    QTest::newRow("a comma for a point: the message says how to type it")
        << 5 << QStringLiteral("1,5")
        << QStringLiteral("The SD of the first test must be a number: type it with a point, as "
                          "1.5");
    QTest::newRow("a coefficient with a comma, without its zero")
        << 1 << QStringLiteral(",84")
        << QStringLiteral("The reliability of the second test must be a number: type it with a "
                          "point, as .84");
    QTest::newRow("blanks in a number") << 8 << QStringLiteral("9 7")
                                        << QStringLiteral("The score on the second test must be "
                                                          "a number");
    QTest::newRow("a number") << 8 << QStringLiteral("97") << QString();
    // Blanks around a number, as a PDF or a spreadsheet's cell puts it on the clipboard.
    QTest::newRow("blanks around a number") << 8 << QStringLiteral(" 97 ") << QString();
    QTest::newRow("a tab and a no-break space around a coefficient")
        << 1 << QStringLiteral("\t.84\u00a0") << QString();
    QTest::newRow("a line break after a number") << 8 << QStringLiteral("97\n") << QString();
}

// Pasting bypasses the key filter; what is not a number is refused at Compute, never read as 0.
void TestScoreDifference::pastedTextIsJudgedByCompute() {
    QFETCH(int, index);
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    QVERIFY(openFromMenu());
    fill(workedExample);
    entry(index)->clear();
    guitest::pasteInto(entry(index), pasted);
    QCOMPARE(entry(index)->text(), pasted);
    if (message.isEmpty()) {
        QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
        QCOMPARE(shownResults().at(5), QStringLiteral("15.00"));
        return;
    }
    QCOMPARE(boxes_.pressExpectingBox(window_->ComputeBtn()), message);
    QTRY_COMPARE(focusedName(), entryNames[index]);
    QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
}

void TestScoreDifference::keysOfTheEntries_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys"); // typed one by one; "<" is Home
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    const auto row = [](const char* name, int index, const char* before, const char* keys,
                        const char* after, int beeps) {
        QTest::newRow(name) << index << QString::fromLatin1(before) << QString::fromLatin1(keys)
                            << QString::fromLatin1(after) << beeps;
    };
    row("digits and a point in a reliability", 0, "", ".85", ".85", 0);
    row("a minus sign in a reliability", 1, "", "-.8", ".8", 1);
    row("a minus sign in an SD", 5, "", "-15", "15", 1);
    row("a leading minus in the correlation", 2, "", "-.5", "-.5", 0);
    row("a leading minus in a mean", 3, "", "-1", "-1", 0);
    row("a leading minus in a score", 8, "", "-2.5", "-2.5", 0);
    row("a minus sign after digits", 7, "", "12-", "12", 1);
    row("a second minus sign", 7, "", "--3", "-3", 1);
    row("a minus sign typed in front with Home", 7, "", "4<-", "-4", 0);
    row("letters, blanks, commas and plus signs", 3, "", "a1 2,+", "12", 4);
}

void TestScoreDifference::keysOfTheEntries() {
    QFETCH(int, index);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    QVERIFY(openFromMenu());
    QLineEdit* field = entry(index);
    field->setText(before);
    field->setFocus();
    const int beepsBefore = systemBeepsSounded();
    for (const QChar key : keys) {
        if (key == QLatin1Char('<')) {
            QTest::keyClick(field, Qt::Key_Home);
        } else {
            QTest::keyClick(field, key.toLatin1());
        }
    }
    QCOMPARE(field->text(), after);
    QCOMPARE(systemBeepsSounded() - beepsBefore, beeps);
}

// On a German layout the keypad's decimal key types a comma (Qt: Key_Comma with the keypad
// modifier); in every entry it types the point. A comma from the main keys is still refused.
void TestScoreDifference::keypadDecimalKeyTypesAPointOnEveryLayout() {
    QVERIFY(openFromMenu());
    for (int index = 0; index < entryNames.size(); ++index) {
        QLineEdit* field = entry(index);
        field->clear();
        field->setFocus();
        const int beepsBefore = systemBeepsSounded();
        QTest::keyClick(field, Qt::Key_0, Qt::KeypadModifier);
        QTest::keyClick(field, Qt::Key_Comma, Qt::KeypadModifier);
        QTest::keyClick(field, Qt::Key_8, Qt::KeypadModifier);
        QCOMPARE(field->text(), QStringLiteral("0.8"));
        QCOMPARE(systemBeepsSounded(), beepsBefore);
        QTest::keyClick(field, Qt::Key_Comma);
        QCOMPARE(field->text(), QStringLiteral("0.8"));
        QCOMPARE(systemBeepsSounded(), beepsBefore + 1);
    }
}

void TestScoreDifference::returnComputesFromEveryEntryAndEscapeClearsTheScores() {
    QVERIFY(openFromMenu());
    for (int index = 0; index < entryNames.size(); ++index) {
        fill(workedExample);
        entry(index)->setFocus();
        const Qt::Key key = index % 2 ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), key);
        QCOMPARE(shownResults().constLast(), QStringLiteral("-2.58 to 23.25"));

        QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Escape);
        QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
        QStringList kept = workedExample;
        kept[7].clear();
        kept[8].clear();
        for (int other = 0; other < entryNames.size(); ++other) {
            QCOMPARE(entry(other)->text(), kept[other]);
        }
        QCOMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    }
    // Return from the level computes too.
    fill(workedExample);
    window_->LevelBox()->setFocus();
    QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Return);
    QCOMPARE(shownResults().constFirst(), QStringLiteral(".6889"));
}

void TestScoreDifference::buttonsTakeReturnWhenTheyHaveTheFocus() {
    QVERIFY(openFromMenu());
    fill(workedExample);
    window_->ComputeBtn()->setFocus();
    QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Return);
    QCOMPARE(shownResults().constFirst(), QStringLiteral(".6889"));
    window_->CopyResultsBtn()->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Return);
    QCOMPARE(QApplication::clipboard()->text(), window_->resultsReport());
    window_->ClearBtn()->setFocus();
    QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Return);
    QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
    QCOMPARE(entry(7)->text(), QString());
}

void TestScoreDifference::ctrlWClosesTheWindow() {
    QVERIFY(openFromMenu());
    // No key belongs to two of the window's shortcuts: Qt would leave such a key to neither.
    QList<QKeySequence> keys;
    for (const QShortcut* shortcut : window_->findChildren<QShortcut*>()) {
        for (const QKeySequence& key : shortcut->keys()) {
            QVERIFY2(!keys.contains(key), qPrintable(key.toString()));
            keys.append(key);
        }
    }
    QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
    QTest::keyClick(window_->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(window_.isNull());
    QVERIFY(calculator_->isVisible());
}

void TestScoreDifference::editingAnEntryClearsTheResultsAndTheLevelComputesAgain() {
    QVERIFY(openFromMenu());
    fill(workedExample);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownResults().constFirst(), QStringLiteral(".6889"));
    typeInto(entry(7), QStringLiteral("0"));
    QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
    entry(7)->setText(QStringLiteral("120"));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownResults().at(5), QStringLiteral("23.00"));

    // A new level, and the results of these entries at that level, without pressing Return.
    window_->LevelBox()->setFocus();
    QTest::keyClick(window_->LevelBox(), Qt::Key_Down);
    QCOMPARE(window_->LevelBox()->currentText(), QStringLiteral("99 %"));
    QCOMPARE(shownResults(),
             (QStringList{QStringLiteral(".6889"), QStringLiteral("14.23"), QStringLiteral("7.94"),
                          QStringLiteral("20.45"), QString(), QStringLiteral("23.00"),
                          QStringLiteral("p = .004, significant at the .01 level"),
                          QStringLiteral("10.6 % either way, 5.3 % in this direction"),
                          QStringLiteral("-1.12 to 32.81")}));
    QCOMPARE(focusedName(), QStringLiteral("LevelBox"));

    // Entries that no longer compute, set by the program rather than typed (so that the results
    // stayed): a new level empties the results without a message box.
    entry(6)->setText(QString());
    window_->LevelBox()->setFocus();
    QTest::keyClick(window_->LevelBox(), Qt::Key_Up);
    QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
    QCOMPARE(focusedName(), QStringLiteral("LevelBox"));
}

void TestScoreDifference::copyResultsGivesAReport_data() {
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<QString>("report");
    const auto report = [](const char* first, const char* second, const char* firstTest,
                           const char* secondTest, const char* tests) {
        QTest::newRow(first[0] ? "the tests named" : "the tests unnamed")
            << QString::fromUtf8(first) << QString::fromUtf8(second)
            << QStringLiteral("Score Difference, confidence level 95 %\n"
                              "Reliability of %1: .88\n"
                              "Reliability of %2: .84\n"
                              "Correlation between %3: .55\n"
                              "Mean of %1: 100\n"
                              "Mean of %2: 100\n"
                              "SD of %1: 15\n"
                              "SD of %2: 15\n"
                              "Score on %1: 112\n"
                              "Score on %2: 97\n"
                              "Reliability of the difference: .6889\n"
                              "SD of the difference: 14.23\n"
                              "Standard error of the difference: 7.94\n"
                              "Critical difference (95 %): 15.56\n"
                              "Difference between the scores (%1 minus %2): 15.00\n"
                              "Significance: p = .059, not significant at the .05 level\n"
                              "Frequency of such a difference: 29.2 % either way, 14.6 % in "
                              "this direction\n"
                              "Interval of the true difference (95 %): -2.58 to 23.25")
                   .arg(QString::fromUtf8(firstTest), QString::fromUtf8(secondTest),
                        QString::fromUtf8(tests));
    };
    report("", "", "the first test", "the second test", "the tests");
    // Blanks around a name and inside it are tidied, a tab among them too.
    report("  Verbal\tComprehension ", "PSI", "Verbal Comprehension", "PSI",
           "Verbal Comprehension and PSI");
}

void TestScoreDifference::copyResultsGivesAReport() {
    QFETCH(QString, firstName);
    QFETCH(QString, secondName);
    QFETCH(QString, report);
    QVERIFY(openFromMenu());
    fill(workedExample);
    window_->FirstNameFld()->setText(firstName);
    typeInto(window_->SecondNameFld(), secondName);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), report);
    QCOMPARE(window_->StatusLine()->text(), QStringLiteral("Copied 18 lines"));
    QVERIFY(window_->StatusLine()->isVisible());

    // Without scores, neither they nor the results that need them; the names stay for the
    // next person. The word on the copy goes with the results, and the line says how to bring
    // the scores back.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    QCOMPARE(window_->StatusLine()->text(),
             QStringLiteral("Scores cleared: Ctrl+Z brings them back"));
    QCOMPARE(window_->SecondNameFld()->text(), secondName);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.last(), QStringLiteral("Critical difference (95 %): 15.56"));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("Score on")));
    QCOMPARE(window_->StatusLine()->text(), QStringLiteral("Copied 12 lines"));
}

// With no results shown, Copy Results leaves the clipboard alone, beeps once and says why; the
// line goes as soon as the user types.
void TestScoreDifference::copyWithoutResultsCopiesNothingAndSaysWhy() {
    QVERIFY(openFromMenu());
    fill(workedExample);
    QApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    const int beeps = systemBeepsSounded();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(systemBeepsSounded(), beeps + 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's own text"));
    QCOMPARE(window_->StatusLine()->text(),
             QStringLiteral("Nothing copied: there are no results yet"));
    QVERIFY(window_->StatusLine()->isVisible());
    QTest::keyClick(entry(7), Qt::Key_Backspace);
    QVERIFY(!window_->StatusLine()->isVisible());

    // Results emptied by an edit are no results either.
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QTest::keyClick(entry(7), Qt::Key_Backspace);
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(systemBeepsSounded(), beeps + 2);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's own text"));
}

// F1 opens the window's own help, once however often it is pressed; Escape and Ctrl+W close it.
void TestScoreDifference::f1OpensTheWindowsHelp_data() {
    QTest::addColumn<QKeyCombination>("closeKey");
    QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeyCombination(Qt::ControlModifier, Qt::Key_W);
}

void TestScoreDifference::f1OpensTheWindowsHelp() {
    QFETCH(QKeyCombination, closeKey);
    QVERIFY(openFromMenu());
    QTest::keyClick(entry(7), Qt::Key_F1);
    QTest::keyClick(entry(7), Qt::Key_F1);
    const QList<ToolHelpWnd*> helps = guitest::openWindows<ToolHelpWnd>();
    QCOMPARE(helps.size(), 1);
    QPointer<ToolHelpWnd> help = helps.constFirst();
    QCOMPARE(help->windowTitle(), QStringLiteral("Score Difference Help"));
    QVERIFY(QTest::qWaitForWindowActive(help));
    const QString text = help->HelpText()->toPlainText();
    for (const char* needed :
         {"Reliability of the first test", ".85", "Payne", "Critical difference", "Frequency",
          "6 SDs", "Second score on the first test's scale", "in this direction"}) {
        QVERIFY2(text.contains(QLatin1String(needed)), needed);
    }
    QTest::keyClick(help->windowHandle(), closeKey.key(), closeKey.keyboardModifiers());
    QTRY_VERIFY(help.isNull());
    QVERIFY(window_->isVisible());
}

void TestScoreDifference::tabOrder() {
    QVERIFY(openFromMenu());
    entry(0)->setFocus();
    QStringList visited{focusedName()};
    for (int step = 0; step < 26; ++step) {
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    // The converted score is hidden until the scales differ, and Tab passes it by.
    QStringList results = resultNames;
    results.removeOne(secondOnFirstScale);
    QStringList expected = entryNames;
    expected << QStringLiteral("LevelBox") << QStringLiteral("ComputeBtn")
             << QStringLiteral("ClearBtn") << QStringLiteral("CopyResultsBtn")
             << QStringLiteral("SaveReportBtn") << QStringLiteral("SaveTestsBtn")
             << QStringLiteral("OpenTestsBtn") << results << QStringLiteral("FirstNameFld")
             << QStringLiteral("SecondNameFld") << entryNames[0];
    QCOMPARE(visited, expected);
}

void TestScoreDifference::whatAssistiveTechnologySees() {
    QVERIFY(openFromMenu());
    // Tests on different scales, so that every result is shown.
    fill(differentScales);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name),
             QString::fromUtf8(quorvel::facts::scoreDifferenceTitle));

    const QStringList entryLabels = {
        QStringLiteral("Reliability of the first test"),
        QStringLiteral("Reliability of the second test"),
        QStringLiteral("Correlation between the tests"),
        QStringLiteral("Mean of the first test"),
        QStringLiteral("Mean of the second test"),
        QStringLiteral("SD of the first test"),
        QStringLiteral("SD of the second test"),
        QStringLiteral("Score on the first test"),
        QStringLiteral("Score on the second test"),
    };
    QList<QWidget*> named{window_->FirstNameFld(), window_->SecondNameFld()};
    for (int index = 0; index < entryNames.size(); ++index) {
        named.append(entry(index));
    }
    named.append(window_->LevelBox());
    QStringList names{QStringLiteral("Name of the first test"),
                      QStringLiteral("Name of the second test")};
    names.append(entryLabels);
    names.append(QStringLiteral("Confidence level"));
    for (const QString& result : resultNames) {
        named.append(window_->findChild<QLineEdit*>(result));
    }
    const QStringList resultLabels = {
        QStringLiteral("Reliability of the difference"),
        QStringLiteral("SD of the difference"),
        QStringLiteral("Standard error of the difference"),
        QStringLiteral("Critical difference"),
        QStringLiteral("Second score on the first test's scale"),
        QStringLiteral("Difference between the scores"),
        QStringLiteral("Significance"),
        QStringLiteral("Frequency of such a difference"),
        QStringLiteral("Interval of the true difference"),
    };
    names.append(resultLabels);
    // Each control has a label, its buddy, whose text without the colon and the mnemonic is
    // the control's accessible name, and which a screen reader finds as the control's label.
    for (int index = 0; index < named.size(); ++index) {
        QWidget* control = named[index];
        QCOMPARE(control->accessibleName(), names[index]);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
        // Qt names a combo box on Linux by its current item, and leaves its label to the
        // relation below.
        if (control != window_->LevelBox()) {
            QCOMPARE(read->text(QAccessible::Name), names[index]);
        }
        // Its group ("Entries" or "Results") labels it too.
        QLabel* label = nullptr;
        for (const auto& relation : read->relations(QAccessible::Label)) {
            if (auto* candidate = qobject_cast<QLabel*>(relation.first->object())) {
                QVERIFY2(!label, qPrintable(names[index]));
                label = candidate;
            }
        }
        QVERIFY2(label, qPrintable(names[index]));
        QCOMPARE(label->buddy(), control);
        QCOMPARE(label->text().remove(QLatin1Char('&')), names[index] + QLatin1Char(':'));
    }
    for (QPushButton* button :
         {window_->ComputeBtn(), window_->ClearBtn(), window_->CopyResultsBtn()}) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(read->role(), QAccessible::Button);
        QVERIFY(read->actionInterface());
        QVERIFY(read->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    QCOMPARE(
        QAccessible::queryAccessibleInterface(window_->CopyResultsBtn())->text(QAccessible::Name),
        QStringLiteral("Copy Results"));
    for (const QString& result : resultNames) {
        auto* field = window_->findChild<QLineEdit*>(result);
        QVERIFY(QAccessible::queryAccessibleInterface(field)->state().readOnly);
        // Figures line up by their last digit, as the entries' do.
        QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
    // What Copy Results did is an alert, spoken as it appears, named by what it says.
    fill(workedExample);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(window_->StatusLine());
    QCOMPARE(status->role(), QAccessible::AlertMessage);
    QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Copied 18 lines"));
}

void TestScoreDifference::resultsAreShownWhole() {
    QVERIFY(openFromMenu());
    fill({QStringLiteral(".5"), QStringLiteral(".5"), QStringLiteral("-.99"),
          QStringLiteral("-999999999"), QStringLiteral("999999999"), QStringLiteral("999999999"),
          QStringLiteral("999999999"), QStringLiteral("999999999"), QStringLiteral("-999999999")});
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(shownResults().constLast().contains(QStringLiteral(" to ")));
    for (const QString& name : resultNames) {
        QLineEdit* field = window_->findChild<QLineEdit*>(name);
        QVERIFY2(!field->text().isEmpty(), qPrintable(name));
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <
                     field->contentsRect().width(),
                 qPrintable(name + QStringLiteral(": ") + field->text()));
    }
}

// The window can be made smaller than all it holds, which then scrolls, and it opens within the
// screen's free room; computing again keeps the size the user gave it where the results fit.
void TestScoreDifference::theWindowCanBeResizedAndFitsTheScreen() {
    QVERIFY(openFromMenu());
    fill(differentScales);
    guitest::checkResizableWithinTheScreen(window_, result(QStringLiteral("IntervalFld")));
    if (QTest::currentTestFailed()) {
        return;
    }
    QLineEdit* firstScore = window_->entryField(ScoreDifferenceWnd::Entry::ScoreX);
    firstScore->setFocus();
    QTest::keyClick(firstScore, Qt::Key_Return);
    QVERIFY(window_->hasResults());
    QCOMPARE(window_->size(), QSize(500, 400));
}

// Where the tests' scales differ, a line shows the second score on the first test's scale, in
// the window and in the report; where they are the same it is hidden, and the results below it
// stay where they are either way.
void TestScoreDifference::theConvertedScoreIsShownOnlyWhereTheScalesDiffer() {
    QVERIFY(openFromMenu());
    QLineEdit* converted = result(secondOnFirstScale);
    QLabel* label = labelOf(secondOnFirstScale);
    QVERIFY(label);
    QVERIFY(!converted->isVisible());
    QVERIFY(!label->isVisible());
    QLineEdit* difference = result(QStringLiteral("ScoreDifferenceFld"));
    const QPoint differenceAt = difference->mapTo(window_, QPoint(0, 0));
    // The buttons under the results: the window itself may change its height as wider results
    // rewrap the explanation under the buttons, which differs with the platform's fonts.
    const QPoint buttonsAt = window_->ComputeBtn()->mapTo(window_, QPoint(0, 0));

    fill(differentScales);
    window_->FirstNameFld()->setText(QStringLiteral("VCI"));
    window_->SecondNameFld()->setText(QStringLiteral("PSI"));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(converted->isVisible());
    QVERIFY(label->isVisible());
    QCOMPARE(converted->text(), QStringLiteral("115.00"));
    QCOMPARE(label->text(), QStringLiteral("Second score on the first test's scale:"));
    QCOMPARE(difference->mapTo(window_, QPoint(0, 0)), differenceAt);
    QCOMPARE(window_->ComputeBtn()->mapTo(window_, QPoint(0, 0)), buttonsAt);
    // It lines up with the other results, whole.
    QCOMPARE(converted->geometry().left(), difference->geometry().left());
    QCOMPARE(converted->width(), difference->width());
    QVERIFY(converted->fontMetrics().horizontalAdvance(converted->text()) <
            converted->contentsRect().width());
    // Tab reaches it between the critical difference and the difference.
    result(QStringLiteral("CriticalDifferenceFld"))->setFocus();
    QTest::keyClick(window_->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusedName(), secondOnFirstScale);
    QTest::keyClick(window_->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("ScoreDifferenceFld"));

    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    const QStringList report = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(
        report.mid(13),
        (QStringList{
            QStringLiteral("Critical difference (95 %): 9.30"),
            QStringLiteral("Second score on VCI's scale: 115.00"),
            QStringLiteral("Difference between the scores (VCI minus PSI on VCI's scale): 15.00"),
            QStringLiteral("Significance: p = .002, significant at the .05 level"),
            QStringLiteral(
                "Frequency of such a difference: 26.4 % either way, 13.2 % in this direction"),
            QStringLiteral("Interval of the true difference (95 %): 4.43 to 21.82")}));
    QCOMPARE(window_->StatusLine()->text(), QStringLiteral("Copied 19 lines"));

    // An edit empties the results, the line with them.
    typeInto(entry(6), QStringLiteral("5"));
    QVERIFY(!converted->isVisible());
    QCOMPARE(converted->text(), QString());
    // The same scale: nothing converted, nothing moved.
    entry(6)->setText(QStringLiteral("15"));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(result(QStringLiteral("ScoreDifferenceFld"))->text(), QStringLiteral("20.00"));
    QVERIFY(!converted->isVisible());
    QVERIFY(!label->isVisible());
    QCOMPARE(converted->text(), QString());
    QCOMPARE(difference->mapTo(window_, QPoint(0, 0)), differenceAt);
    QCOMPARE(window_->ComputeBtn()->mapTo(window_, QPoint(0, 0)), buttonsAt);
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    const QString sameScale = QApplication::clipboard()->text();
    QVERIFY(!sameScale.contains(QStringLiteral("scale")));
    QVERIFY(
        sameScale.contains(QStringLiteral("Difference between the scores (VCI minus PSI): 20.00")));

    // Means apart on equal SDs are different scales too.
    entry(4)->setText(QStringLiteral("90"));
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(converted->isVisible());
    QCOMPARE(converted->text(), QStringLiteral("120.00"));
}

// Everything the window shows that a file could change: the names, the entries and the results.
QStringList TestScoreDifference::snapshot() const {
    QStringList shown{window_->FirstNameFld()->text(), window_->SecondNameFld()->text()};
    for (int index = 0; index < entryNames.size(); ++index) {
        shown.append(entry(index)->text());
    }
    return shown + shownResults();
}

// Saved through the dialog without typing ".json", then other tests typed, then the saved ones
// opened: the tests come back, the scores stay, the old results go.
void TestScoreDifference::testsSavedAndOpenedAgain() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(openFromMenu());
    window_->FirstNameFld()->setText(QStringLiteral("VCI"));
    window_->SecondNameFld()->setText(QStringLiteral("PSI"));
    fill(workedExample);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    const QStringList workedResults = shownResults();
    guitest::FileDialogs dialogs;
    QCOMPARE(dialogs.answer(window_->SaveTestsBtn(), folder.filePath(QStringLiteral("pair"))),
             QStringLiteral("Save Tests"));
    QFile saved(folder.filePath(QStringLiteral("pair.json")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.startsWith("{\n    \"format\": \"quorvel-test-pair\",\n    \"version\": 1,"));
    QVERIFY(bytes.contains(
        "\"secondTest\": { \"name\": \"PSI\", \"reliability\": 0.84, \"mean\": 100, \"sd\": 15 }"));
    QVERIFY(!bytes.contains("112") && !bytes.contains("97")); // never the scores

    window_->FirstNameFld()->setText(QStringLiteral("Other"));
    window_->SecondNameFld()->clear();
    fill(differentScales);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(dialogs.answer(window_->OpenTestsBtn(), folder.filePath(QStringLiteral("pair.json"))),
             QStringLiteral("Open Tests"));
    QCOMPARE(window_->FirstNameFld()->text(), QStringLiteral("VCI"));
    QCOMPARE(window_->SecondNameFld()->text(), QStringLiteral("PSI"));
    QStringList expected = workedExample;
    expected[7] = differentScales[7];
    expected[8] = differentScales[8];
    for (int index = 0; index < entryNames.size(); ++index) {
        QCOMPARE(entry(index)->text(), expected[index]);
    }
    QCOMPARE(shownResults(), QStringList(resultNames.size(), QString()));
    QTRY_COMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    fill(workedExample);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QCOMPARE(shownResults(), workedResults);
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
}

void TestScoreDifference::aDamagedFileLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("a test of Reliable Change")
        << QByteArray(R"({"format": "quorvel-retest", "version": 1})")
        << QStringLiteral("bad.json cannot be opened. The file is not a pair of tests: its "
                          "\"format\" is not \"quorvel-test-pair\".");
    QTest::newRow("a correlation of 1")
        << QByteArray(R"({"format": "quorvel-test-pair", "version": 1,
            "firstTest": {"name": "A", "reliability": 0.9, "mean": 10, "sd": 3},
            "secondTest": {"name": "B", "reliability": 0.8, "mean": 10, "sd": 3},
            "correlation": 1})")
        << QStringLiteral("bad.json cannot be opened. The pair of tests in the file cannot be "
                          "used: the reliability of the difference score is undefined when the "
                          "correlation between tests is 1.00.");
}

void TestScoreDifference::aDamagedFileLeavesTheWindowAsItWas() {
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
    window_->FirstNameFld()->setText(QStringLiteral("VCI"));
    fill(workedExample);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    const QStringList before = snapshot();
    bool opened = true;
    QCOMPARE(boxes_.expectingBox([&] { opened = window_->openTests(path); }), message);
    QVERIFY(!opened);
    QCOMPARE(snapshot(), before);
}

// Save asks for no file while the entries make no pair of tests, and names what to correct.
void TestScoreDifference::savingRefusesEntriesThatMakeNoPair() {
    QVERIFY(openFromMenu());
    fill(workedExample);
    entry(5)->setText(QStringLiteral("0"));
    QCOMPARE(boxes_.pressExpectingBox(window_->SaveTestsBtn()),
             QStringLiteral("The SD of the first test must be greater than 0"));
    QTRY_COMPARE(focusedName(), QStringLiteral("FirstSdFld"));
    QVERIFY(!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
}

// Ctrl+S saves, Ctrl+O opens (every letter of "Save Tests" and "Open Tests" has its control here);
// the entry with the cursor takes none of these keys.
void TestScoreDifference::keysOfSaveAndOpen_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier)
                            << QStringLiteral("Save Tests");
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier)
                            << QStringLiteral("Open Tests");
}

void TestScoreDifference::keysOfSaveAndOpen() {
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
    QCOMPARE(entry(2)->text(), QStringLiteral(".55"));
}

QUORVEL_GUI_TEST_MAIN(TestScoreDifference)
#include "tst_scoredifference.moc"
