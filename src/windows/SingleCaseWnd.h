#pragma once

#include "ToolWnd.h"
#include "singlecase.h"

class QCheckBox;
class QFormLayout;
class QLineEdit;
class ResultsTable;

// The Single Case window: does one person, the case, show a deficit against a small control
// sample, and is the gap between two tasks a dissociation? It takes the case's score and the
// controls' mean and SD on a task, optionally on a second one, the number of controls and the
// correlation between the tasks in the controls, and shows a row per task in a table (Crawford
// and Howell's t, its p both ways, the verdict, Z-CC with its interval and the share of people
// beyond the case) and, for two tasks, the revised standardized difference test's lines. The
// tasks may be named: the names head their rows and the report.
class SingleCaseWnd : public ToolWnd {
    Q_OBJECT

  public:
    using Entry = quorvel::singlecase::Entry;
    using Line = quorvel::singlecase::Line;

    SingleCaseWnd();

    // Every entry, the tasks' names included.
    QLineEdit* entryField(Entry entry) const { return entries_[entry]; }
    QLineEdit* lineField(Line line) const { return lines_[line]; }
    QCheckBox* LowerIsDeficitBox() const { return lowerIsDeficitBox_; }
    ResultsTable* Table() const { return table_; }

    // Each filled entry (the tasks called by their names where they have them) and the
    // direction as "name: value" lines; the table as tab-separated rows under a header row; for
    // two tasks the difference's lines; then a note on the level of the verdicts. Each part after
    // an empty line.
    quorvel::report::Report buildReport() const override;
    bool hasResults() const override;

  protected:
    // Shows the results, or refuses the entries.
    void compute(WhenRefused whenRefused) override;
    // Empties the case's two scores and the results, and puts the cursor into the first score;
    // the controls' figures, the names and the options stay for the next case.
    void clearForNextPerson() override;
    void clearResults() override;

  private:
    void CreateControls();
    QWidget* makeTaskGroup(quorvel::singlecase::Task task);
    QFormLayout* makeSharedEntries();
    QWidget* makeTable();
    QWidget* makeLines();
    void addEntry(QFormLayout* form, Entry entry);
    QList<QWidget*> tabOrder() const;
    quorvel::singlecase::Options options() const;
    void showResults(const quorvel::singlecase::Results& results);
    void showDirection();
    void renameTasks();
    QString givenName(quorvel::singlecase::Task task) const;
    QString withTaskNames(QString text) const;
    quorvel::report::Lines entryLines() const;
    quorvel::report::Table tableReport() const;
    quorvel::report::Lines lineReport() const;

    quorvel::EnumArray<Entry, QLineEdit*> entries_{};
    quorvel::EnumArray<Line, QLineEdit*> lines_{};
    QCheckBox* lowerIsDeficitBox_ = nullptr;
    ResultsTable* table_ = nullptr;
    // The core's note on the verdicts of the results shown, for the report.
    QString note_;
};
