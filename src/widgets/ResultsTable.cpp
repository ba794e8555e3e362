#include "ResultsTable.h"

#include <QHeaderView>

ResultsTable::ResultsTable(const QString& accessibleName, const QStringList& columnHeaders,
                           const QStringList& rowNames, QWidget* parent)
    : QTableWidget(static_cast<int>(rowNames.size()), static_cast<int>(columnHeaders.size()),
                   parent),
      rowNames_(rowNames) {
    setAccessibleName(accessibleName);
    setHorizontalHeaderLabels(columnHeaders);
    if (rowNames.isEmpty()) {
        verticalHeader()->hide();
    } else {
        setVerticalHeaderLabels(rowNames);
    }
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    clearCells();
}

void ResultsTable::setFigureColumns(const QList<int>& columns) {
    figureColumns_ = columns;
}

// The headers fit their sections to the cells once all are in: fitting them after each cell
// took a measure of the whole column each time, half a second for the 66 pairs of 12 tests.
void ResultsTable::setRows(const QList<QStringList>& rows) {
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Interactive);
    }
    fillRows(rows);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    fitToContents();
}

void ResultsTable::fillRows(const QList<QStringList>& rows) {
    if (rowNames_.isEmpty()) {
        setRowCount(static_cast<int>(rows.size()));
    }
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const QStringList cells = row < rows.size() ? rows[row] : QStringList();
            auto* item = new QTableWidgetItem(column < cells.size() ? cells[column] : QString());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (figureColumns_.contains(column)) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            setItem(row, column, item);
        }
    }
}

void ResultsTable::clearCells() {
    setRows({});
}

bool ResultsTable::isEmpty() const {
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (!cellText(row, column).isEmpty()) {
                return false;
            }
        }
    }
    return true;
}

QString ResultsTable::cellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

QString ResultsTable::asTabSeparated(const QString& cornerName) const {
    const quorvel::report::Table table = asReportTable(cornerName);
    const auto line = [](const std::vector<std::string>& cells) {
        QStringList texts;
        for (const std::string& cell : cells) {
            texts.append(QString::fromStdString(cell));
        }
        return texts.join(QLatin1Char('\t'));
    };
    QStringList lines{line(table.header)};
    for (const auto& row : table.rows) {
        lines.append(line(row));
    }
    return lines.join(QLatin1Char('\n'));
}

quorvel::report::Table ResultsTable::asReportTable(const QString& cornerName) const {
    quorvel::report::Table table;
    const int shift = rowNames_.isEmpty() ? 0 : 1;
    if (shift) {
        table.header.push_back(cornerName.toStdString());
    }
    for (int column = 0; column < columnCount(); ++column) {
        table.header.push_back(horizontalHeaderItem(column)->text().toStdString());
        if (figureColumns_.contains(column)) {
            table.figureColumns.push_back(static_cast<std::size_t>(column + shift));
        }
    }
    for (int row = 0; row < rowCount(); ++row) {
        std::vector<std::string> cells;
        if (shift) {
            cells.push_back(rowNames_[row].toStdString());
        }
        for (int column = 0; column < columnCount(); ++column) {
            cells.push_back(cellText(row, column).toStdString());
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// Every cell whole, and the table exactly as large as its cells: it never scrolls.
void ResultsTable::fitToContents() {
    resizeColumnsToContents();
    resizeRowsToContents();
    const int width = verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width();
    const int height = horizontalHeader()->sizeHint().height();
    int contentWidth = width;
    for (int column = 0; column < columnCount(); ++column) {
        contentWidth += columnWidth(column);
    }
    int contentHeight = height;
    for (int row = 0; row < rowCount(); ++row) {
        contentHeight += rowHeight(row);
    }
    const int frame = 2 * frameWidth();
    setFixedSize(contentWidth + frame, contentHeight + frame);
}
