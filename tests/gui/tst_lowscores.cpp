// The Profile window's table of low scores: counted off the window's thread after Compute while
// the other results show at once, read through its model, the person's line under it, another
// percentile counting the table again, and every way a running count is cancelled (typing,
// Escape, Clear, a new Compute, closing the window) without its result ever appearing.
#include "GuiTestSupport.h"
#include "LowScoresView.h"
#include "ProfileWnd.h"
#include "ResultsTable.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using guitest::focusedName;
using EntryId = ProfileWnd::EntryId;

namespace {

// The Profile's worked example, but with Memory at 72 and Speed at 74: two scores below the 5th
// percentile (z -1.87 and -1.73).
constexpr const char* names[] = {"Verbal", "Visual", "Fluid", "Memory", "Speed"};
constexpr const char* scores[] = {"112", "95", "104", "72", "74"};
constexpr const char* reliabilities[] = {".92", ".89", ".93", ".92", ".88"};
// Row by row of the lower triangle: with Visual; with Fluid; with Memory; with Speed.
constexpr const char* correlations[][4] = {
    {".52"}, {".55", ".63"}, {".56", ".45", ".53"}, {".33", ".40", ".35", ".40"}};

// Long enough for a count under the sanitizers on a busy machine.
constexpr int countTimeout = 60000;

// Ways a person makes a running count stale.
enum class Cancel { Typing, Escape, Clear, NewCompute };

} // namespace

Q_DECLARE_METATYPE(Cancel)

class TestLowScores : public guitest::ToolWindowFixture<ProfileWnd> {
    Q_OBJECT

  public:
    TestLowScores() : ToolWindowFixture(Qt::Key_P) {}

  private Q_SLOTS:
    void theBoxAndItsLabel();
    void theTableFillsInAfterTheOtherResults();
    void anotherPercentileCountsTheTableAgain_data();
    void anotherPercentileCountsTheTableAgain();
    void aRunningCountIsCancelled_data();
    void aRunningCountIsCancelled();
    void closingTheWindowWhileCountingIsSafe();
    void copyResultsCarriesTheTable();

  private:
    LowScoresView* view() const { return window_->findChild<LowScoresView*>(); }
    QLineEdit* entry(const EntryId& id) const { return window_->entryField(id); }
    void fillBattery();
    bool waitForCount();
    QString row(int index) const;
};

void TestLowScores::fillBattery() {
    while (window_->testCount() < 5) {
        QTest::mouseClick(window_->AddTestBtn(), Qt::LeftButton);
    }
    for (int test = 0; test < 5; ++test) {
        entry(EntryId::name(test))->setText(QString::fromLatin1(names[test]));
        entry(EntryId::score(test))->setText(QString::fromLatin1(scores[test]));
        entry(EntryId::reliability(test))->setText(QString::fromLatin1(reliabilities[test]));
    }
    for (int second = 1; second < 5; ++second) {
        for (int first = 0; first < second; ++first) {
            entry(EntryId::correlation({first, second}))
                ->setText(QString::fromLatin1(correlations[second - 1][first]));
        }
    }
}

bool TestLowScores::waitForCount() {
    return QTest::qWaitFor([this] { return !view()->isCounting(); }, countTimeout);
}

// A row of the table as its model holds it, its cells separated by tabs.
QString TestLowScores::row(int index) const {
    const QAbstractItemModel* model = view()->Table()->model();
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
        cells.append(model->index(index, column).data().toString());
    }
    return cells.join(QLatin1Char('\t'));
}

// The box is named by its label, which a mnemonic free in the window reaches; it offers the five
// percentiles, the 5th at first; with no results it counts nothing.
void TestLowScores::theBoxAndItsLabel() {
    QVERIFY(openFromMenu());
    QComboBox* box = view()->PercentileBox();
    QCOMPARE(box->accessibleName(), QStringLiteral("Unusually low: below the"));
    QStringList items;
    for (int item = 0; item < box->count(); ++item) {
        items.append(box->itemText(item));
    }
    QCOMPARE(items,
             (QStringList{QStringLiteral("1st percentile"), QStringLiteral("2nd percentile"),
                          QStringLiteral("5th percentile"), QStringLiteral("10th percentile"),
                          QStringLiteral("16th percentile")}));
    QCOMPARE(box->currentText(), QStringLiteral("5th percentile"));
    const QLabel* buddy = nullptr;
    for (const QLabel* label : window_->findChildren<QLabel*>()) {
        buddy = label->buddy() == box ? label : buddy;
    }
    QVERIFY(buddy);
    QCOMPARE(buddy->text(), QStringLiteral("&Unusually low: below the"));
    // No other label or button of the window takes Alt+U.
    for (const QLabel* label : window_->findChildren<QLabel*>()) {
        QVERIFY2(label == buddy ||
                     !label->text().contains(QStringLiteral("&U"), Qt::CaseInsensitive),
                 qPrintable(label->text()));
    }
    for (const QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
        QVERIFY2(!button->text().contains(QStringLiteral("&U"), Qt::CaseInsensitive),
                 qPrintable(button->text()));
    }
    window_->ScaleBox()->setFocus();
    QTest::keyClick(window_->windowHandle(), Qt::Key_U, Qt::AltModifier);
    QCOMPARE(focusedName(), QStringLiteral("PercentileBox"));
    // Without results another choice counts nothing.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), QStringLiteral("10th percentile"));
    QVERIFY(!view()->isCounting());
    QVERIFY(view()->Table()->isEmpty());
    QCOMPARE(view()->Table()->rowCount(), 3);
}

void TestLowScores::theTableFillsInAfterTheOtherResults() {
    QVERIFY(openFromMenu());
    fillBattery();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    // The other results are there at once; the table says it is counting, to a screen reader too.
    QCOMPARE(window_->DeviationsTable()->cellText(3, 5), QStringLiteral("weakness"));
    QVERIFY(!window_->WholeProfileFld()->text().isEmpty());
    ResultsTable* table = view()->Table();
    QVERIFY(view()->isCounting());
    QCOMPARE(view()->PersonLine()->text(), QStringLiteral("Counting…"));
    QCOMPARE(QAccessible::queryAccessibleInterface(table)->text(QAccessible::Description),
             QStringLiteral("Counting…"));
    QCOMPARE(table->rowCount(), 5);
    QVERIFY(table->isEmpty());

    QVERIFY(waitForCount());
    const QAbstractItemModel* model = table->model();
    QCOMPARE(model->columnCount(), 3);
    QStringList headers;
    for (int column = 0; column < 3; ++column) {
        headers.append(model->headerData(column, Qt::Horizontal).toString());
    }
    QCOMPARE(headers, (QStringList{QStringLiteral("At least"), QStringLiteral("Low scores"),
                                   QStringLiteral("Low deviations")}));
    QCOMPARE(model->rowCount(), 5);
    // Independent of the person: the battery's correlations and the 5th percentile.
    const QStringList expected = {
        QStringLiteral("1\t16.9 %\t24.2 %"), QStringLiteral("2\t5.5 %\t0.8 %"),
        QStringLiteral("3\t1.9 %\t< 0.1 %"), QStringLiteral("4\t0.6 %\t0.0 %"),
        QStringLiteral("5\t0.1 %\t0.0 %"),
    };
    for (int index = 0; index < 5; ++index) {
        QCOMPARE(row(index), expected[index]);
    }
    for (int column = 0; column < 3; ++column) {
        const int alignment = model->index(0, column).data(Qt::TextAlignmentRole).toInt();
        QVERIFY2(alignment & Qt::AlignRight, qPrintable(QString::number(column)));
    }
    const QString personLine = QStringLiteral("This person has 2 low scores (at least that many: "
                                              "5.5 % of people) and 1 low deviation (24.2 %)");
    QCOMPARE(view()->PersonLine()->text(), personLine);
    QVERIFY(view()->Note()->text().contains(QStringLiteral("1,000,000 draws")));
    QVERIFY(QAccessible::queryAccessibleInterface(table)
                ->text(QAccessible::Description)
                .startsWith(personLine));
    QCOMPARE(QAccessible::queryAccessibleInterface(table)->text(QAccessible::Name),
             QStringLiteral("How common is this many"));
}

// Another percentile counts this table again, and leaves the other results alone.
void TestLowScores::anotherPercentileCountsTheTableAgain_data() {
    QTest::addColumn<int>("steps"); // Down (positive) or Up from the 5th
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("personLine");
    QTest::newRow("the 1st") << -2 << QStringLiteral("1\t4.0 %\t5.0 %")
                             << QStringLiteral("This person has no low scores and no low "
                                               "deviations");
    QTest::newRow("the 10th") << 1 << QStringLiteral("1\t29.7 %\t45.8 %")
                              << QStringLiteral("This person has 2 low scores (at least that "
                                                "many: 12.4 % of people) and 2 low deviations "
                                                "(4.2 %)");
    QTest::newRow("the 16th") << 2 << QStringLiteral("1\t42.4 %\t67.0 %")
                              << QStringLiteral("This person has 2 low scores (at least that "
                                                "many: 21.2 % of people) and 2 low deviations "
                                                "(12.7 %)");
}

void TestLowScores::anotherPercentileCountsTheTableAgain() {
    QFETCH(int, steps);
    QFETCH(QString, firstRow);
    QFETCH(QString, personLine);
    QVERIFY(openFromMenu());
    fillBattery();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(waitForCount());
    const QString deviations = window_->DeviationsTable()->asTabSeparated();
    QComboBox* box = view()->PercentileBox();
    box->setFocus();
    for (int step = 0; step < std::abs(steps); ++step) {
        QTest::keyClick(box, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    QTRY_COMPARE_WITH_TIMEOUT(row(0), firstRow, countTimeout);
    QCOMPARE(view()->PersonLine()->text(), personLine);
    QCOMPARE(window_->DeviationsTable()->asTabSeparated(), deviations);
    QCOMPARE(focusedName(), QStringLiteral("PercentileBox"));
}

void TestLowScores::aRunningCountIsCancelled_data() {
    QTest::addColumn<Cancel>("cancel");
    QTest::newRow("typing into a score") << Cancel::Typing;
    QTest::newRow("Escape") << Cancel::Escape;
    QTest::newRow("Clear") << Cancel::Clear;
    QTest::newRow("a new Compute") << Cancel::NewCompute;
}

// The count stops at once, and its result never shows: only the next count's does.
void TestLowScores::aRunningCountIsCancelled() {
    QFETCH(Cancel, cancel);
    QVERIFY(openFromMenu());
    fillBattery();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(view()->isCounting());
    QSignalSpy counted(view(), &LowScoresView::counted);
    switch (cancel) {
    case Cancel::Typing:
        guitest::typeInto(entry(EntryId::score(3)), QStringLiteral("1"));
        break;
    case Cancel::Escape:
        QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
        break;
    case Cancel::Clear:
        QTest::mouseClick(window_->ClearBtn(), Qt::LeftButton);
        break;
    case Cancel::NewCompute:
        QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
        break;
    }
    if (cancel == Cancel::NewCompute) {
        QVERIFY(view()->isCounting());
    } else {
        QVERIFY(!view()->isCounting());
        QVERIFY(view()->Table()->isEmpty());
        QCOMPARE(view()->PersonLine()->text(), QString());
        // The scores again (Escape and Clear empty them), then a new count, whose result is the
        // only one that comes.
        fillBattery();
        QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    }
    QVERIFY(waitForCount());
    QCOMPARE(counted.size(), 1);
    QCOMPARE(row(0), QStringLiteral("1\t16.9 %\t24.2 %"));
    QVERIFY(view()->PersonLine()->text().startsWith(QStringLiteral("This person has 2 low")));
}

// The window goes while its count runs: nothing is left running and nothing is delivered to it;
// a window opened afterwards counts as ever.
void TestLowScores::closingTheWindowWhileCountingIsSafe() {
    QVERIFY(openFromMenu());
    fillBattery();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QPointer<LowScoresView> closed = view();
    QVERIFY(closed->isCounting());
    QTest::keyClick(window_->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(closed.isNull());
    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QVERIFY(openFromMenu());
    fillBattery();
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(waitForCount());
    QCOMPARE(row(1), QStringLiteral("2\t5.5 %\t0.8 %"));
}

// Copy Results right after Compute finishes the count first (a fraction of a second), so that
// the report is whole; its title names the percentile.
void TestLowScores::copyResultsCarriesTheTable() {
    QVERIFY(openFromMenu());
    fillBattery();
    view()->PercentileBox()->setCurrentIndex(3);
    QTest::mouseClick(window_->ComputeBtn(), Qt::LeftButton);
    QVERIFY(view()->isCounting());
    QApplication::clipboard()->clear();
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    const QStringList report = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    const qsizetype title = report.indexOf(
        QStringLiteral("How common is this many (unusually low: below the 10th percentile)"));
    QVERIFY(title > 0);
    QCOMPARE(report.mid(title + 1, 7),
             (QStringList{QStringLiteral("At least\tLow scores\tLow deviations"),
                          QStringLiteral("1\t29.7 %\t45.8 %"), QStringLiteral("2\t12.4 %\t4.2 %"),
                          QStringLiteral("3\t5.3 %\t< 0.1 %"), QStringLiteral("4\t2.0 %\t< 0.1 %"),
                          QStringLiteral("5\t0.5 %\t0.0 %"),
                          QStringLiteral("This person has 2 low scores (at least that many: "
                                         "12.4 % of people) and 2 low deviations (4.2 %)")}));
    QVERIFY(report.value(title + 8).startsWith(
        QStringLiteral("A low score lies below the 10th percentile: z below -1.282.")));
    QVERIFY(report.value(title + 8).contains(QStringLiteral("Crawford, Garthwaite & Gault, 2007")));
    // The window shows what was copied.
    QVERIFY(!view()->isCounting());
    QCOMPARE(row(0), QStringLiteral("1\t29.7 %\t45.8 %"));
}

QUORVEL_GUI_TEST_MAIN(TestLowScores)
#include "tst_lowscores.moc"
