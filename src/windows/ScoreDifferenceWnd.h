#pragma once

#include "FigureFileDialogs.h"
#include "ToolWnd.h"
#include "scoredifference.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The Score Difference window: is the gap between a person's scores on two tests larger than
// measurement error alone would make it, and how many people show a gap that large? It takes
// the calculator's three coefficients (copied from the calculator when the window is made),
// the tests' means and SDs, the two scores and a confidence level, and shows eight results, and
// a ninth, the second score on the first test's scale, where the tests' scales differ. It can be
// resized; on a small screen it fits the room left free, the rest reached by scrolling.
class ScoreDifferenceWnd : public ToolWnd {
    Q_OBJECT

  public:
    using Entry = quorvel::scoredifference::Entry;
    using Result = quorvel::scoredifference::Result;

    // The calculator's three entries as typed: the reliabilities of the two tests and the
    // correlation between them.
    struct Coefficients {
        QString rxx;
        QString ryy;
        QString rxy;
    };

    // Starts with the coefficients of the calculator, where one is open.
    explicit ScoreDifferenceWnd(const std::optional<Coefficients>& fromCalculator);

    QLineEdit* entryField(Entry entry) const { return entries_[entry]; }
    QLineEdit* resultField(Result result) const { return results_[result]; }
    // The tests' names, which the report uses in place of "the first test" and "the second
    // test"; either may stay empty.
    QLineEdit* FirstNameFld() const { return firstNameFld_; }
    QLineEdit* SecondNameFld() const { return secondNameFld_; }
    QPushButton* SaveTestsBtn() const { return saveTestsBtn_; }
    QPushButton* OpenTestsBtn() const { return openTestsBtn_; }

    // Takes the tests from the file (their names, coefficients, means and SDs; the scores
    // stay), or leaves the window exactly as it was and says what is wrong with the file; true
    // when they were taken.
    bool openTests(const QString& path);

    // The entries, then the results, each on a line of its own, "name: value", the tests called
    // by their names where they have them.
    quorvel::report::Report buildReport() const override;
    bool hasResults() const override;

  protected:
    // Shows the results, or refuses the entries.
    void compute(WhenRefused whenRefused) override;
    // Empties the scores and the results, and puts the cursor into the first score; the tests,
    // their names included, stay for the next person.
    void clearForNextPerson() override;
    void clearResults() override;

  private:
    void CreateControls();
    QWidget* makeEntries();
    QWidget* makeResults();
    void takeCoefficients(const Coefficients& coefficients);
    QWidget* firstEmptyEntry() const;
    QList<QWidget*> tabOrder() const;
    void showResults(const quorvel::scoredifference::Results& results);
    QString withTestNames(QString text) const;
    QString reportName(Result result) const;
    void showSecondOnFirstScale(bool shown);
    bool secondScoreConverted() const;
    void SaveTestsBtn_Action();
    void OpenTestsBtn_Action();
    void applyTests(const quorvel::scoredifference::TestFigures& tests);

    QLineEdit* firstNameFld_ = nullptr;
    QLineEdit* secondNameFld_ = nullptr;
    quorvel::EnumArray<Entry, QLineEdit*> entries_{};
    quorvel::EnumArray<Result, QLineEdit*> results_{};
    quorvel::EnumArray<Result, QLabel*> resultLabels_{};
    QPushButton* saveTestsBtn_ = nullptr;
    QPushButton* openTestsBtn_ = nullptr;
    FigureFileDialogs files_{*this, QStringLiteral("Tests"), QStringLiteral("Pairs of tests"),
                             QStringLiteral("tests.json")};
};
