#include "ReportPdf.h"

#include "HelpText.h"
#include "Texts.h"
#include "quorvel_version.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <numeric>

namespace {

// Where the chart goes until it is put in place: a text no report holds.
constexpr char chartPlaceholder[] = "[[quorvel chart]]";
constexpr int chartObjectType = QTextFormat::UserObject + 1;
constexpr double logicalDpi = 96.0;
constexpr double bodyPoints = 10.0;
// Tables too wide for the page get smaller type, down to the first of these; then their words
// wrap, and where even that is too wide, the type gets smaller still, down to the second.
constexpr double smallestUnwrappedPoints = 7.0;
constexpr double smallestTablePoints = 5.5;
// In points: the room around a cell's text, and its ruled border.
constexpr double tableCellPadding = 2.5;
constexpr double tableBorder = 0.75;
constexpr double tablePointsStep = 0.5;
constexpr int pdfResolution = 1200;

// The report's type: the application's family, without ligatures, which a PDF's text would give
// as one character ("ﬀ") that a search for "ff" does not find.
QFont reportFont(double points) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Where the window's family is only a generic name that a system does not know (Qt's
    // "Sans Serif" on the offscreen platform under Windows), a common sans-serif one stands in,
    // never the first family the system happens to list.
    font.setFamilies({font.family(), QStringLiteral("Segoe UI"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    return font;
}

// Draws the window's chart where the placeholder stood, at the page's width, with the page's
// own painter: lines and text, no picture.
class ChartObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

  public:
    ChartObject(ChartPainter chart, double width, int resolution, QObject* parent)
        : QObject(parent), chart_(std::move(chart)), width_(width), resolution_(resolution) {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override {
        return {width_, width_ * 0.6};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        const double scale = resolution_ / logicalDpi;
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(scale, scale);
        painter->setRenderHint(QPainter::Antialiasing);
        QFont font = reportFont(bodyPoints);
        // Pixels of the scaled painter: 12 of them are 9 points.
        font.setPixelSize(12);
        painter->setFont(font);
        chart_(*painter, QRectF(0, 0, rect.width() / scale, rect.height() / scale));
        painter->restore();
    }

  private:
    ChartPainter chart_;
    double width_;
    int resolution_;
};

void placeChart(QTextDocument& document, const ReportPage& page, double width, int resolution) {
    QTextCursor found = document.find(QString::fromLatin1(chartPlaceholder));
    if (found.isNull()) {
        return;
    }
    if (!page.chart) {
        found.removeSelectedText();
        return;
    }
    auto* chart = new ChartObject(page.chart, width, resolution, &document);
    document.documentLayout()->registerHandler(chartObjectType, chart);
    QTextCharFormat format;
    format.setObjectType(chartObjectType);
    found.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

QList<QTextTable*> tablesOf(const QTextDocument& document) {
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            tables.append(table);
        }
    }
    return tables;
}

void setTableType(QTextTable* table, double points) {
    QTextCursor cells = table->firstCursorPosition();
    cells.setPosition(table->lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontPointSize(points);
    cells.mergeCharFormat(format);
}

QString textOf(const QTextTableCell& cell) {
    QTextCursor text = cell.firstCursorPosition();
    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return text.selectedText();
}

// A cell that starts with a figure ("-1.46", ".144", "75.90 to 108.10", "4.80 % (0.96 % to
// 12.44 %)", "< .001") keeps it on one line; words wrap in names and verdicts.
bool isFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^[<>]?\\s?[-\u2212]?[.0-9]"));
    return figure.match(text).hasMatch();
}

// How wide each column of a table would be, in the units of the document's paint device: with
// every cell on one line; with the header's words wrapping but each figure, name and verdict on
// one line; and with the words of every cell wrapping but no figure's.
struct ColumnWidths {
    QList<double> whole;
    QList<double> headerWrapped;
    QList<double> wrapped;

    static double sum(const QList<double>& widths) {
        return std::accumulate(widths.begin(), widths.end(), 0.0);
    }
    void scale(double factor) {
        for (QList<double>* list : {&whole, &headerWrapped, &wrapped}) {
            for (double& width : *list) {
                width *= factor;
            }
        }
    }
};

ColumnWidths measure(const QTextDocument& document, QTextTable* table) {
    const QList<double> none(table->columns(), 0.0);
    ColumnWidths widths{none, none, none};
    QPaintDevice* device = document.documentLayout()->paintDevice();
    const int headerRows = table->format().headerRowCount();
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            const QFont font =
                cell.firstCursorPosition().charFormat().font().resolve(document.defaultFont());
            const QFontMetricsF metrics(font, device);
            const QString text = textOf(cell);
            const double whole = metrics.horizontalAdvance(text);
            double longestWord = 0;
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
            }
            const bool header = row < headerRows;
            widths.whole[column] = std::max(widths.whole[column], whole);
            widths.headerWrapped[column] =
                std::max(widths.headerWrapped[column], header ? longestWord : whole);
            widths.wrapped[column] =
                std::max(widths.wrapped[column], !header && isFigure(text) ? whole : longestWord);
        }
    }
    return widths;
}

// `least`, and the rest of `room` given to the columns in proportion to how much more `wanted`
// asks for them, but never more than that.
QList<double> widen(const QList<double>& least, const QList<double>& wanted, double room) {
    double more = 0;
    for (qsizetype column = 0; column < least.size(); ++column) {
        more += wanted[column] - least[column];
    }
    const double spare = std::max(room - ColumnWidths::sum(least), 0.0);
    const double share = more > 0 ? std::min(spare / more, 1.0) : 0.0;
    QList<double> widths = least;
    for (qsizetype column = 0; column < widths.size(); ++column) {
        widths[column] += share * (wanted[column] - least[column]);
    }
    return widths;
}

// A table within the page's width, in the largest type down to a smallest where it fits: every
// cell on one line, else the header's words wrapping; failing that, in a type smaller still,
// the words of names and verdicts wrapping too (a figure never wraps). Names and their values,
// two columns, wrap before their type gets smaller. A table's lengths are in
// logical pixels (1/96 inch), which the layout scales to the device; `deviceToLogical` turns the
// device's units, which text is measured in, into them.
void fitTable(const QTextDocument& document, QTextTable* table, double pageWidth,
              double deviceToLogical) {
    constexpr double pointToLogical = logicalDpi / 72.0;
    constexpr double slack = 1.02; // for the rounding of the layout at the printer's resolution
    QTextTableFormat format = table->format();
    format.setCellPadding(tableCellPadding * pointToLogical);
    format.setBorder(tableBorder * pointToLogical);
    format.setCellSpacing(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(170, 170, 185));
    const double perColumn = 2 * format.cellPadding() + 2 * format.border() + 1.0;
    const double room = (pageWidth - table->columns() * perColumn - 2 * format.border()) / slack;
    QList<double> chosen;
    for (double points = bodyPoints; chosen.isEmpty(); points -= tablePointsStep) {
        setTableType(table, points);
        ColumnWidths measured = measure(document, table);
        measured.scale(deviceToLogical);
        if (ColumnWidths::sum(measured.whole) <= room) {
            chosen = measured.whole;
        } else if (ColumnWidths::sum(measured.headerWrapped) <= room) {
            chosen = widen(measured.headerWrapped, measured.whole, room);
        } else if ((points <= smallestUnwrappedPoints || table->columns() <= 2) &&
                   ColumnWidths::sum(measured.wrapped) <= room) {
            // Names and their values keep the body's type; a long name wraps.
            chosen = widen(measured.wrapped, measured.headerWrapped, room);
        } else if (points <= smallestTablePoints) {
            // The matrix of twelve tests with long names: its header's longest words break too.
            chosen = measured.wrapped;
            for (double& column : chosen) {
                column *= room / ColumnWidths::sum(measured.wrapped);
            }
        }
    }
    QList<QTextLength> constraints;
    double width = 2 * format.border();
    for (const double column : chosen) {
        const double withRoom = column * slack + perColumn;
        constraints.append(QTextLength(QTextLength::FixedLength, withRoom));
        width += withRoom;
    }
    format.setColumnWidthConstraints(constraints);
    format.setWidth(QTextLength(QTextLength::FixedLength, std::min(width, pageWidth)));
    table->setFormat(format);
}

// `pageWidth` in the device's units.
void fitTables(QTextDocument& document, double pageWidth, double deviceToLogical) {
    for (QTextTable* table : tablesOf(document)) {
        fitTable(document, table, pageWidth * deviceToLogical, deviceToLogical);
    }
}

} // namespace

QPageSize pageSizeFor(const QLocale& locale) {
    static const QList<QLocale::Territory> letterTerritories = {
        QLocale::Belize,       QLocale::Canada,      QLocale::Chile,      QLocale::Colombia,
        QLocale::CostaRica,    QLocale::Guatemala,   QLocale::Mexico,     QLocale::Nicaragua,
        QLocale::Panama,       QLocale::Philippines, QLocale::PuertoRico, QLocale::ElSalvador,
        QLocale::UnitedStates, QLocale::Venezuela,
    };
    return QPageSize(letterTerritories.contains(locale.territory()) ? QPageSize::Letter
                                                                    : QPageSize::A4);
}

QStringList smallPrintOf(QDate date) {
    return {QStringLiteral("Saved on %1 by %2 %3")
                .arg(date.toString(Qt::ISODate), QStringLiteral(QUORVEL_PACKAGE),
                     QStringLiteral(QUORVEL_SHORT_VERSION)),
            QStringLiteral("To cite this program: ") + citation()};
}

namespace {

QPageLayout pageLayoutOf(const QPageSize& size) {
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                       QPageLayout::Millimeter);
}

// The document the page is printed from, laid out on the page at `resolution` dots per inch,
// which its layout's paint device has.
void layOutReport(QTextDocument& document, const quorvel::report::Report& report,
                  const ReportPage& page, int resolution) {
    const QSizeF paper = pageLayoutOf(page.size).paintRectPixels(resolution).size();
    document.setDefaultFont(reportFont(bodyPoints));
    document.setDocumentMargin(0);
    document.setPageSize(paper);
    quorvel::report::PageExtras extras;
    for (const QString& line : smallPrintOf(page.date)) {
        extras.smallPrint.push_back(line.toStdString());
    }
    extras.chartPlaceholder = chartPlaceholder;
    document.setHtml(fromStd(quorvel::report::pageHtml(report, extras)));
    placeChart(document, page, paper.width(), resolution);
    fitTables(document, paper.width(), logicalDpi / resolution);
    // The tables' new widths are laid out again all through, so that the pages are counted anew.
    document.markContentsDirty(0, document.characterCount());
}

} // namespace

QByteArray reportPdf(const quorvel::report::Report& report, const ReportPage& page) {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&bytes);
        writer.setResolution(pdfResolution);
        writer.setPageLayout(pageLayoutOf(page.size));
        writer.setTitle(fromStd(quorvel::report::heading(report)));
        writer.setCreator(QStringLiteral(QUORVEL_PACKAGE " " QUORVEL_SHORT_VERSION));
        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        layOutReport(document, report, page, writer.resolution());
        document.print(&writer);
    }
    return bytes.data();
}

#include "ReportPdf.moc"
