#pragma once

#include "profile.h"
#include "report.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class LowScoresView;
class ProfileChart;
class QLabel;
class QLineEdit;
class ResultsTable;

// The results of the Profile window: the chart above, and under it the line on the whole profile
// and the two tables, each score against the person's mean and each pair of scores, with their
// notes, then how common the person's number of low scores is (LowScoresView), which scroll. Until
// there are results, the tables keep an empty row for each test and each pair, so that the window
// does not move when they are filled.
class ProfileResultsView : public QWidget {
  public:
    ProfileResultsView();

    ResultsTable* DeviationsTable() const { return deviationsTable_; }
    ResultsTable* PairsTable() const { return pairsTable_; }
    QLineEdit* WholeProfileFld() const { return wholeProfileFld_; }
    ProfileChart* Chart() const { return chart_; }
    LowScoresView* LowScores() const { return lowScores_; }

    // The results, the tests called by `testNames`.
    void showResults(const quorvel::profile::Results& results, const QStringList& testNames);
    // No results, and empty rows for `tests` tests. Nothing to do, at once, where they are so
    // already: every key typed in an entry asks for it.
    void clearResults(int tests);
    bool hasResults() const;

    // The chart, each table under its title with its note, then the line of the whole profile,
    // as the report gives them.
    std::vector<quorvel::report::Block> report(const QString& deviationsTitle,
                                               const QString& pairsTitle) const;

  private:
    QWidget* makeResults();
    QWidget* makeTable(ResultsTable* table, const QString& title, QLabel* note);

    QLineEdit* wholeProfileFld_ = nullptr;
    ResultsTable* deviationsTable_ = nullptr;
    ResultsTable* pairsTable_ = nullptr;
    QLabel* deviationsNote_ = nullptr;
    QLabel* pairsNote_ = nullptr;
    ProfileChart* chart_ = nullptr;
    LowScoresView* lowScores_ = nullptr;
    // The tests the empty rows are for; none while results are shown.
    std::optional<int> emptyFor_;
};
