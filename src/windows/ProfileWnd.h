#pragma once

#include "ToolWnd.h"
#include "profile.h"

#include <QKeyCombination>
#include <QList>

#include <array>

class BatteryEntries;
class FittedScrollArea;
class LowScoresView;
class ProfileChart;
class ProfileResultsView;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class ResultsTable;

// The Profile window: which of a person's scores on a battery of 2 to 12 tests stand out against
// the person's own mean, which pairs of scores really differ, and how unusual the whole profile
// is. It takes the scale, each test's name, score and reliability, the correlations between the
// tests (or one for every pair), a confidence level and whether to adjust for the number of
// comparisons; it shows two tables, a line and a chart. The battery (all but the scores) is
// saved to and opened from a small JSON file.
//
// Its parts are classes of their own: the entries (BatteryEntries, with the matrix of
// correlations, CorrelationMatrixEditor), which scroll in a FittedScrollArea, and the results
// (ProfileResultsView). The window lays them out with the options and the buttons, wires them,
// and keeps itself on the screen.
class ProfileWnd : public ToolWnd {
    Q_OBJECT

  public:
    using EntryId = quorvel::profile::EntryId;

    ProfileWnd();

    int testCount() const;
    // The entry a refusal names; nullptr for one the window does not have.
    QLineEdit* entryField(const EntryId& entry) const;
    QComboBox* ScaleBox() const;
    QCheckBox* SameCorrelationBox() const;
    QCheckBox* AdjustBox() const { return adjustBox_; }
    QPushButton* AddTestBtn() const { return addTestBtn_; }
    QPushButton* RemoveTestBtn() const { return removeTestBtn_; }
    QPushButton* SaveBatteryBtn() const { return saveBatteryBtn_; }
    QPushButton* OpenBatteryBtn() const { return openBatteryBtn_; }
    ResultsTable* DeviationsTable() const;
    ResultsTable* PairsTable() const;
    QLineEdit* WholeProfileFld() const;
    ProfileChart* Chart() const;
    LowScoresView* LowScores() const;

    // The handlers of the buttons that change the battery.
    void AddTestBtn_Action();
    void RemoveTestBtn_Action();
    void SaveBatteryBtn_Action();
    void OpenBatteryBtn_Action();

    // Takes the battery from the file, or leaves the window exactly as it was and says what is
    // wrong with the file; true when it was taken.
    bool openBattery(const QString& path);
    // The scale, the tests with their scores and reliabilities, the correlations (the one for
    // every pair, or the lower triangle under the tests' names), the chart, both tables under a
    // title that names the level (and the adjustment), their notes, and the line of the whole
    // profile.
    quorvel::report::Report buildReport() const override;
    ChartPainter reportChart() const override;
    bool hasResults() const override;

    QSize sizeHint() const override;

  protected:
    // Fills the tables, the line and the chart, or refuses the entries.
    void compute(WhenRefused whenRefused) override;
    // Empties the scores and the results; the battery stays.
    void clearForNextPerson() override;
    // As many tests as the names of their entries ("NameFld7") say.
    void makeEntriesFor(const QStringList& entryNames) override;
    // Ctrl+Delete and Alt+Shift+Up/Down in an entry, before the entry takes them.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    QWidget* makeOptions();
    QWidget* makeButtons();
    void afterTestCountChanged();
    // A key that changes the battery, and what it does.
    struct BatteryKey {
        QKeyCombination keys;
        void (*act)(ProfileWnd& window);
    };
    static const std::array<BatteryKey, 3>& batteryKeys();
    void addBatteryKeys();
    bool batteryKey(const QKeyEvent& key);
    void moveCurrentTest(int by);
    bool pasteMatrix();
    EntryId cursorEntryOf(int test) const;
    void placeCursor(EntryId hadCursor, int test);
    QList<QWidget*> tabOrder() const;
    QSize room() const;
    void fitToScreen();
    void keepOnScreen();

    quorvel::profile::Options options() const;
    QString reportTitle(const ResultsTable* table, int comparisons) const;
    void clearResults() override;

    BatteryEntries* entries_ = nullptr;
    FittedScrollArea* entriesArea_ = nullptr;
    ProfileResultsView* results_ = nullptr;
    QCheckBox* adjustBox_ = nullptr;
    QPushButton* addTestBtn_ = nullptr;
    QPushButton* removeTestBtn_ = nullptr;
    QPushButton* saveBatteryBtn_ = nullptr;
    QPushButton* openBatteryBtn_ = nullptr;
};
