#pragma once

#include "report.h"

#include <QByteArray>
#include <QDate>
#include <QPageSize>
#include <QRectF>
#include <QStringList>

#include <functional>

class QLocale;
class QPainter;

// A report saved as a PDF: a page a psychologist can attach or print. The window's name and the
// level head it; under them, in small print, the date, the program and how to cite it; then the
// entries, every result with its tables as tables (a header row, figures right-aligned, each
// table within the page's width, its header repeated on every page it runs onto), the window's
// chart drawn as vector graphics at the page's width, the notes and the sources of the methods.
// Its text is real text, with the fonts embedded, and without ligatures, so that a search for
// "Difference" finds it.

// Draws a chart into `area` of the painter, whose units are logical pixels (1/96 inch).
using ChartPainter = std::function<void(QPainter& painter, const QRectF& area)>;

struct ReportPage {
    QPageSize size;
    QDate date;
    ChartPainter chart; // empty for a report without a chart
};

// A4, or US Letter where the locale's territory uses it, as the Unicode locale data has it: the
// United States, Canada, Mexico, the Philippines and a few countries of Central and South
// America.
QPageSize pageSizeFor(const QLocale& locale);

// The small print under the heading: the date and the program, then how to cite it.
QStringList smallPrintOf(QDate date);

// The PDF's bytes. Tables too wide for the page are set in a smaller type until they fit.
QByteArray reportPdf(const quorvel::report::Report& report, const ReportPage& page);
