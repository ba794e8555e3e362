#pragma once

#include "enumarray.h"
#include "report.h"

#include <QTableWidget>

#include <initializer_list>

// A table of results as a screen reader reads a table: named column headers, a row header where
// the rows have names, read-only cells, every cell shown whole without scrolling, and copied as
// tab-separated rows under a header row, which word processors and spreadsheets paste as a
// table. Tab moves past it; the arrow keys move between its cells.
class ResultsTable : public QTableWidget {
    Q_OBJECT

  public:
    // `rowNames` empty: rows without names, as many as setRows is given.
    ResultsTable(const QString& accessibleName, const QStringList& columnHeaders,
                 const QStringList& rowNames = {}, QWidget* parent = nullptr);

    // Columns of figures: their cells line up by the last digit, as in a printed table; words
    // and ranges read from the left.
    void setFigureColumns(const QList<int>& columns);
    // The same for columns named by an enumeration of the core.
    template <typename Column> void setFigureColumns(std::initializer_list<Column> columns) {
        QList<int> indices;
        for (const Column column : columns) {
            indices.append(static_cast<int>(quorvel::indexOf(column)));
        }
        setFigureColumns(indices);
    }
    // The cells, row by row; a row shorter than the headers leaves the rest of its cells empty.
    void setRows(const QList<QStringList>& rows);
    // Empties every cell, keeping named rows (and dropping unnamed ones).
    void clearCells();
    bool isEmpty() const;

    QString cellText(int row, int column) const;
    // The header row, then one line per row, cells separated by tabs; the row names, where there
    // are some, in a first column headed by `cornerName`.
    QString asTabSeparated(const QString& cornerName = QString()) const;
    // The same as a table of a report, which says too which columns hold figures.
    quorvel::report::Table asReportTable(const QString& cornerName = QString()) const;

  private:
    void fillRows(const QList<QStringList>& rows);
    void fitToContents();

    QStringList rowNames_;
    QList<int> figureColumns_;
};
