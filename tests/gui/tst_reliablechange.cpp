// The Reliable Change window: reached from the Tools menu, driven from the keyboard, its
// refusals, its table of results, the clinical samples' figures and what it copies.
#include "ControlWnd.h"
#include "GuiTestSupport.h"
#include "Instances.h"
#include "ReliableChangeWnd.h"
#include "ResultsTable.h"
#include "SystemBeep.h"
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

using guitest::focusedName;
using Entry = ReliableChangeWnd::Entry;
using Clinical = ReliableChangeWnd::Clinical;

namespace {

// A list of texts written as plain literals.
QStringList texts(std::initializer_list<const char*> literals) {
    QStringList list;
    for (const char* literal : literals) {
        list.append(QString::fromUtf8(literal));
    }
    return list;
}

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

} // namespace

class TestReliableChange : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void opensFromTheToolsMenuOneWindowAtATime();
    void results_data();
    void results();
    void refusals_data();
    void refusals();
    void returnShowsTheRefusalAndTheCursorGoesToTheEntry();
    void keysOfTheEntries_data();
    void keysOfTheEntries();
    void returnComputesFromEveryControlAndEscapeClearsTheScores();
    void changingAnEntryTheLevelOrTheDirectionClearsTheResults();
    void ctrlWClosesTheWindow();
    void copyResultsGivesEntriesAndATable();
    void tabOrder();
    void whatAssistiveTechnologySees();
    void resultsAreShownWhole();

  private:
    ReliableChangeWnd* openFromMenu();
    void fill(const QStringList& texts);
    QList<QStringList> shownRows() const;
    QStringList shownClinical() const;
    QLineEdit* entry(int index) const;

    QPointer<ControlWnd> calculator_;
    QPointer<ReliableChangeWnd> window_;
    guitest::ModalBoxes boxes_;
};

void TestReliableChange::init() {
    calculator_ = implicit::ControlWnd();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
}

void TestReliableChange::cleanup() {
    qDeleteAll(guitest::openWindows<ReliableChangeWnd>());
    delete calculator_.data();
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
}

ReliableChangeWnd* TestReliableChange::openFromMenu() {
    window_ = guitest::openToolWindow<ReliableChangeWnd>(calculator_, Qt::Key_R);
    return window_;
}

QLineEdit* TestReliableChange::entry(int index) const {
    return window_->findChild<QLineEdit*>(entryNames[index]);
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
    QCOMPARE(focusedName(), QStringLiteral("FirstScoreFld"));

    // Asked for again, the same window comes forward with what it holds.
    QPointer<ReliableChangeWnd> first = window_;
    entry(0)->setText(QStringLiteral("92"));
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QVERIFY(openFromMenu());
    QCOMPARE(window_.data(), first.data());
    QCOMPARE(entry(0)->text(), QStringLiteral("92"));

    // Closed, it is gone; the menu makes a fresh one.
    window_->close();
    QTRY_VERIFY(first.isNull());
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QVERIFY(openFromMenu());
    QCOMPARE(entry(0)->text(), QString());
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
    QList<QWidget*> controls;
    for (int index = 0; index < entryNames.size(); ++index) {
        controls.append(entry(index));
    }
    controls << window_->LevelBox() << window_->HigherIsBetterBox();
    for (int index = 0; index < controls.size(); ++index) {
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
        QCOMPARE(focusedName(), QStringLiteral("FirstScoreFld"));
    }
}

void TestReliableChange::changingAnEntryTheLevelOrTheDirectionClearsTheResults() {
    QVERIFY(openFromMenu());
    fill(workedExample);
    const auto computed = [this] {
        QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
        return !window_->Table()->isEmpty();
    };
    QVERIFY(computed());
    guitest::typeInto(entry(7), QStringLiteral("0"));
    QVERIFY(window_->Table()->isEmpty());
    QVERIFY(computed());
    window_->LevelBox()->setCurrentIndex(2);
    QVERIFY(window_->Table()->isEmpty());
    QVERIFY(computed());
    window_->HigherIsBetterBox()->setFocus();
    QTest::keyClick(window_->HigherIsBetterBox(), Qt::Key_Space);
    QVERIFY(!window_->HigherIsBetterBox()->isChecked());
    QVERIFY(window_->Table()->isEmpty());
}

void TestReliableChange::ctrlWClosesTheWindow() {
    QVERIFY(openFromMenu());
    QTest::keyClick(window_->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(window_.isNull());
    QVERIFY(calculator_->isVisible());
}

void TestReliableChange::copyResultsGivesEntriesAndATable() {
    QVERIFY(openFromMenu());
    QStringList texts = workedExample;
    texts[8] = QStringLiteral("70");
    texts[9] = QStringLiteral("10");
    texts[10] = QStringLiteral("100");
    texts[11] = QStringLiteral("10");
    fill(texts);
    window_->LevelBox()->setCurrentIndex(ninety);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral(
                 "Score at the first testing: 92\n"
                 "Score at the second testing: 84\n"
                 "Test-retest reliability: .85\n"
                 "Mean at the first testing: 100\n"
                 "Mean at the second testing: 104\n"
                 "SD at the first testing: 15\n"
                 "SD at the second testing: 15\n"
                 "Size of the retest sample: 60\n"
                 "Mean of a clinical sample: 70\n"
                 "SD of a clinical sample: 10\n"
                 "Mean of a healthy sample: 100\n"
                 "SD of a healthy sample: 10\n"
                 "Confidence level: 90 %\n"
                 "Higher scores are better: yes\n"
                 "\n"
                 "Method\tExpected second score\tStandard error\tChange index\tp\tVerdict\t"
                 "Range without real change\n"
                 "Jacobson-Truax\t92.00\t8.22\t-0.97\t.330\tno reliable change\t78.49 to 105.51\n"
                 "Practice-adjusted\t96.00\t8.22\t-1.46\t.144\tno reliable change\t"
                 "82.49 to 109.51\n"
                 "Practice-adjusted, both SDs\t96.00\t8.22\t-1.46\t.144\tno reliable change\t"
                 "82.49 to 109.51\n"
                 "Regression-based\t97.20\t7.90\t-1.67\t.095\treliable decline\t"
                 "84.20 to 110.20\n"
                 "Regression-based, small sample\t97.20\t8.05\t-1.64\t.107\tno reliable change\t"
                 "83.74 to 110.66\n"
                 "\n"
                 "Cutoff a: 90.00\n"
                 "Cutoff b: 80.00\n"
                 "Cutoff c: 85.00\n"
                 "Classification: unchanged"));

    // Before Compute, the entries alone.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    const QString entriesOnly = QApplication::clipboard()->text();
    QVERIFY(!entriesOnly.contains(QLatin1Char('\t')));
    QVERIFY(!entriesOnly.contains(QStringLiteral("Score at")));
    QVERIFY(entriesOnly.endsWith(QStringLiteral("Higher scores are better: yes")));
}

void TestReliableChange::tabOrder() {
    QVERIFY(openFromMenu());
    entry(0)->setFocus();
    QStringList visited{focusedName()};
    for (int step = 0; step < 22; ++step) {
        QTest::keyClick(QApplication::activeWindow()->windowHandle(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    QStringList expected = entryNames.mid(0, 8);
    expected << QStringLiteral("LevelBox") << QStringLiteral("HigherIsBetterBox")
             << entryNames.mid(8) << QStringLiteral("ComputeBtn") << QStringLiteral("ClearBtn")
             << QStringLiteral("CopyResultsBtn") << QStringLiteral("ResultsTable") << clinicalNames
             << entryNames[0];
    QCOMPARE(visited, expected);
}

void TestReliableChange::whatAssistiveTechnologySees() {
    QVERIFY(openFromMenu());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name),
             QString::fromUtf8(quorvel::facts::reliableChangeTitle));

    const QStringList names =
        texts({"Score at the first testing", "Score at the second testing",
               "Test-retest reliability", "Mean at the first testing", "Mean at the second testing",
               "SD at the first testing", "SD at the second testing", "Size of the retest sample",
               "Mean of a clinical sample", "SD of a clinical sample", "Mean of a healthy sample",
               "SD of a healthy sample", "Cutoff a", "Cutoff b", "Cutoff c", "Classification"});
    QList<QWidget*> named;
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

// Extreme entries: every cell and every field still shows its text whole.
void TestReliableChange::resultsAreShownWhole() {
    QVERIFY(openFromMenu());
    fill(texts({"-999999999", "999999999", ".5", "999999999", "-999999999", "999999999", ".001",
                "3", "-999999999", "999999999", "999999999", ".001"}));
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
    // The window grows to take the table whole.
    QTRY_VERIFY2(window_->rect().contains(table->geometry()),
                 qPrintable(QStringLiteral("%1x%2 window, table at %3,%4 %5x%6")
                                .arg(window_->width())
                                .arg(window_->height())
                                .arg(table->x())
                                .arg(table->y())
                                .arg(table->width())
                                .arg(table->height())));
    for (const QString& name : clinicalNames) {
        QLineEdit* field = window_->findChild<QLineEdit*>(name);
        QVERIFY2(!field->text().isEmpty(), qPrintable(name));
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <
                     field->contentsRect().width(),
                 qPrintable(name + QStringLiteral(": ") + field->text()));
    }
}

QUORVEL_GUI_TEST_MAIN(TestReliableChange)
#include "tst_reliablechange.moc"
