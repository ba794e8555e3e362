#include "CorrelationMatrixEditor.h"

#include "ProfileEntryWidths.h"
#include "ToolWnd.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <cstddef>

namespace pf = quorvel::profile;

namespace {

using pf::TestPair;

std::size_t indexOf(TestPair pair, int tests) {
    return static_cast<std::size_t>(pf::pairIndex(pair, tests));
}

// A test's name over a column of the matrix, turned to read upwards so that the whole name fits
// over a narrow cell: a name longer than the header's height ends in an ellipsis, whole in the
// tip and to a screen reader. As high whatever the name, so that typing one never moves the
// matrix.
class TurnedName : public QWidget {
  public:
    void setName(const QString& name, int width) {
        setFixedSize(width, longest() + fontMetrics().height() / 2);
        shown_ = fontMetrics().elidedText(name, Qt::ElideRight, longest());
        setToolTip(name);
        setAccessibleName(name);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics = fontMetrics();
        painter.translate((width() + metrics.ascent() - metrics.descent()) / 2.0, height() - 2.0);
        painter.rotate(-90);
        painter.drawText(0, 0, shown_);
    }

  private:
    int longest() const { return profilewidths::toShow(this, QStringLiteral("Processing Speed")); }

    QString shown_;
};

} // namespace

CorrelationMatrixEditor::CorrelationMatrixEditor(ToolWnd& window) : window_(window) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(fontMetrics().height() / 4);
}

void CorrelationMatrixEditor::setTestCount(int tests) {
    keepCellsOf(tests);
    remakeHeadersAndCells();
    for (int column = 0; column <= pf::mostTests; ++column) {
        grid_->setColumnStretch(column, column == tests ? 1 : 0);
    }
}

// The cells of the pairs of the first `tests` tests move to their places among that many tests;
// the others go.
void CorrelationMatrixEditor::keepCellsOf(int tests) {
    std::vector<QLineEdit*> kept(static_cast<std::size_t>(pf::pairCount(tests)), nullptr);
    for (const TestPair pair : pf::pairsOf(tests_)) {
        QLineEdit* cell = cells_[indexOf(pair, tests_)];
        if (pair.second < tests) {
            kept[indexOf(pair, tests)] = cell;
        } else {
            delete cell;
        }
    }
    cells_ = std::move(kept);
    tests_ = tests;
}

// A header over each column and beside each row, and a cell for each pair that has none yet.
void CorrelationMatrixEditor::remakeHeadersAndCells() {
    qDeleteAll(columnHeaders_);
    columnHeaders_.clear();
    qDeleteAll(rowHeaders_);
    rowHeaders_.clear();
    for (int test = 0; test + 1 < tests_; ++test) {
        auto* column = new TurnedName;
        column->setObjectName(QStringLiteral("ColumnHeader%1").arg(test + 1));
        grid_->addWidget(column, 0, test + 1, Qt::AlignBottom);
        column->show();
        columnHeaders_.append(column);
    }
    for (int second = 1; second < tests_; ++second) {
        auto* row = new QLabel;
        grid_->addWidget(row, second, 0);
        row->show();
        rowHeaders_.append(row);
        for (int first = 0; first < second; ++first) {
            QLineEdit*& cell = cells_[indexOf({first, second}, tests_)];
            if (cell) {
                continue; // in its place already
            }
            cell = makeCell({first, second});
            grid_->addWidget(cell, second, first + 1);
            cell->show();
        }
    }
}

QLineEdit* CorrelationMatrixEditor::makeCell(TestPair pair) {
    QLineEdit* cell = window_.makeNamedNumberEntry(
        QStringLiteral("CorrelationFld%1_%2").arg(pair.first + 1).arg(pair.second + 1),
        QStringLiteral("Correlation of test %1 with test %2")
            .arg(pair.first + 1)
            .arg(pair.second + 1),
        QString(), pf::charactersOf(pf::EntryKind::Correlation));
    cell->setFixedWidth(profilewidths::ofCorrelation(cell));
    return cell;
}

// The headers are as wide and high whatever the name, so that typing one never moves the
// matrix; a cell's tip and description name its two tests.
void CorrelationMatrixEditor::showNames(const QStringList& names) {
    const int cellWidth = profilewidths::ofCorrelation(this);
    for (int test = 0; test < columnHeaders_.size(); ++test) {
        static_cast<TurnedName*>(columnHeaders_[test])->setName(names[test], cellWidth);
    }
    const int rowWidth = profilewidths::ofName(this);
    for (int index = 0; index < rowHeaders_.size(); ++index) {
        QLabel* header = rowHeaders_[index];
        const QString& name = names[index + 1];
        header->setText(header->fontMetrics().elidedText(name, Qt::ElideRight, rowWidth));
        header->setToolTip(name);
        header->setFixedWidth(rowWidth);
    }
    for (const TestPair pair : pf::pairsOf(tests_)) {
        const QString both =
            QStringLiteral("Correlation of %1 with %2").arg(names[pair.first], names[pair.second]);
        cell(pair)->setToolTip(both);
        cell(pair)->setAccessibleDescription(both);
    }
}

QLineEdit* CorrelationMatrixEditor::cell(TestPair pair) const {
    if (pair.first < 0 || pair.second <= pair.first || pair.second >= tests_) {
        return nullptr;
    }
    return cells_[indexOf(pair, tests_)];
}

quorvel::report::Table CorrelationMatrixEditor::report(const QStringList& names) const {
    quorvel::report::Table table;
    table.header.push_back("Correlations");
    for (int test = 0; test + 1 < tests_; ++test) {
        table.header.push_back(names[test].toStdString());
        table.figureColumns.push_back(static_cast<std::size_t>(test + 1));
    }
    for (int second = 1; second < tests_; ++second) {
        std::vector<std::string> row{names[second].toStdString()};
        for (int first = 0; first < second; ++first) {
            row.push_back(cell({first, second})->text().toStdString());
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}
