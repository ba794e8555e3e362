#pragma once

#include "profile.h"
#include "report.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class ToolWnd;

// The correlations between the tests of the Profile window, one entry for each pair, laid out as
// the lower triangle of a matrix under the tests' names: the row of each test from the second on
// holds its correlations with the tests before it. The cells come and go with the tests, and are
// kept in the order of the core's pairs (quorvel::profile::pairIndex), the order in which the
// core reads them.
class CorrelationMatrixEditor : public QWidget {
  public:
    // The cells are entries of `window`, made and judged as its other entries are.
    explicit CorrelationMatrixEditor(ToolWnd& window);

    int testCount() const { return tests_; }
    // A cell for every pair of the first `tests` tests: the cells of the pairs kept stay as they
    // are, typed texts and all.
    void setTestCount(int tests);
    // The headers and the cells' tips call the tests by these names, one a test.
    void showNames(const QStringList& names);

    // The cell of a pair of the tests shown; nullptr for any other.
    QLineEdit* cell(quorvel::profile::TestPair pair) const;
    // Every cell, in the order of pairsOf.
    const std::vector<QLineEdit*>& cells() const { return cells_; }
    // The matrix as typed, as a table: the lower triangle under a header row of the tests'
    // names.
    quorvel::report::Table report(const QStringList& names) const;

  private:
    void keepCellsOf(int tests);
    void remakeHeadersAndCells();
    QLineEdit* makeCell(quorvel::profile::TestPair pair);

    ToolWnd& window_;
    QGridLayout* grid_ = nullptr;
    int tests_ = 0;
    std::vector<QLineEdit*> cells_;
    QList<QWidget*> columnHeaders_; // each a name turned upright, as wide as a cell
    QList<QLabel*> rowHeaders_;
};
