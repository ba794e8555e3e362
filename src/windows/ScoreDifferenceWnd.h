#pragma once

#include "ToolWnd.h"
#include "scoredifference.h"

class QLineEdit;
class QPushButton;

// The Score Difference window: is the gap between a person's scores on two tests larger than
// measurement error alone would make it, and how many people show a gap that large? It takes
// the calculator's three coefficients (copied from the calculator when the window is made),
// the tests' means and SDs, the two scores and a confidence level, and shows eight results.
class ScoreDifferenceWnd : public ToolWnd {
    Q_OBJECT

  public:
    using Entry = quorvel::scoredifference::Entry;
    using Result = quorvel::scoredifference::Result;

    ScoreDifferenceWnd();

    QLineEdit* entryField(Entry entry) const { return entries_[entry]; }
    QLineEdit* resultField(Result result) const { return results_[result]; }

    // Each entry and each shown result on a line of its own, "name: value".
    QString resultsReport() const override;

  protected:
    // Shows the results, or refuses the entries.
    void compute() override;
    // Empties the scores and the results, and puts the cursor into the first score.
    void clearForNextPerson() override;

  private:
    void CreateControls();
    QWidget* makeEntries();
    QWidget* makeResults();
    void takeCoefficientsFromCalculator();
    QWidget* firstEmptyEntry() const;
    QList<QWidget*> tabOrder() const;
    void showResults(const quorvel::scoredifference::Results& results);
    void clearResults();

    quorvel::EnumArray<Entry, QLineEdit*> entries_{};
    quorvel::EnumArray<Result, QLineEdit*> results_{};
};
