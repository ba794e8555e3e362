#pragma once

#include "FigureFileDialogs.h"
#include "ToolWnd.h"
#include "reliablechange.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class ResultsTable;

// The Reliable Change window: has a person really changed between two testings with the same
// test? It takes the two scores and the retest sample's reliability, means, SDs and size, and
// shows how five methods judge the change, side by side in a table; given a clinical and a
// healthy sample, it places the second score against their cutoffs too. The test may be named
// for the report.
class ReliableChangeWnd : public ToolWnd {
    Q_OBJECT

  public:
    using Entry = quorvel::reliablechange::Entry;
    using Clinical = quorvel::reliablechange::Clinical;

    ReliableChangeWnd();

    QLineEdit* entryField(Entry entry) const { return entries_[entry]; }
    // The test's name, which the report uses for the scores and the reliability; may stay empty.
    QLineEdit* TestNameFld() const { return testNameFld_; }
    QLineEdit* clinicalField(Clinical figure) const { return clinical_[figure]; }
    QCheckBox* HigherIsBetterBox() const { return higherIsBetterBox_; }
    ResultsTable* Table() const { return table_; }
    QPushButton* SaveTestBtn() const { return saveTestBtn_; }
    QPushButton* OpenTestBtn() const { return openTestBtn_; }

    // Takes the test from the file (its name, direction and figures; the scores stay), or leaves
    // the window exactly as it was and says what is wrong with the file; true when it was taken.
    bool openTest(const QString& path);

    // Each filled entry and the direction as "name: value" lines, then the table as
    // tab-separated rows under a header row with a note on its verdicts, then the figures of the
    // clinical samples, each part after an empty line.
    quorvel::report::Report buildReport() const override;
    bool hasResults() const override;

  protected:
    // Shows the results, or refuses the entries.
    void compute(WhenRefused whenRefused) override;
    // Empties the two scores and the results, and puts the cursor into the first score; the
    // test, its name included, stays for the next person.
    void clearForNextPerson() override;
    void clearResults() override;

  private:
    void CreateControls();
    QWidget* makeEntries();
    QWidget* makeSamples();
    QWidget* makeTable();
    QList<QWidget*> tabOrder() const;
    void showResults(const quorvel::reliablechange::Results& results);
    QString testName() const;
    QString reportName(Entry entry) const;
    quorvel::report::Lines entryLines() const;
    quorvel::report::Table tableReport() const;
    quorvel::report::Lines clinicalLines() const;
    void SaveTestBtn_Action();
    void OpenTestBtn_Action();
    void applyTest(const quorvel::reliablechange::TestFigures& test);

    QLineEdit* testNameFld_ = nullptr;
    quorvel::EnumArray<Entry, QLineEdit*> entries_{};
    quorvel::EnumArray<Clinical, QLineEdit*> clinical_{};
    QCheckBox* higherIsBetterBox_ = nullptr;
    ResultsTable* table_ = nullptr;
    QPushButton* saveTestBtn_ = nullptr;
    QPushButton* openTestBtn_ = nullptr;
    FigureFileDialogs files_{*this, QStringLiteral("Test"), QStringLiteral("Tests"),
                             QStringLiteral("test.json")};
};
