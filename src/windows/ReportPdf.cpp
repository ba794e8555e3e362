#include "ReportPdf.h"

#include "HelpText.h"
#include "Texts.h"
#include "quorvel_version.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>

namespace {

// Where the chart goes until it is put in place: a text no report holds.
constexpr char chartPlaceholder[] = "[[quorvel chart]]";
constexpr int chartObjectType = QTextFormat::UserObject + 1;
constexpr double logicalDpi = 96.0;
constexpr double bodyPoints = 10.0;
// Tables too wide for the page get smaller type, down to this.
constexpr double smallestTablePoints = 5.5;
constexpr double tablePointsStep = 0.5;
constexpr int pdfResolution = 1200;

// The report's type: the application's family, without ligatures, which a PDF's text would give
// as one character ("ﬀ") that a search for "ff" does not find.
QFont reportFont(double points) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setStyleStrategy(QFont::PreferNoShaping);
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

double widthOf(const QTextDocument& document, QTextTable* table) {
    return document.documentLayout()->frameBoundingRect(table).width();
}

// A table as wide as the page or less: as it is where it fits, in a smaller type where it does
// not (a Profile of twelve tests).
void fitTables(QTextDocument& document, double pageWidth) {
    for (QTextTable* table : tablesOf(document)) {
        double points = bodyPoints;
        while (widthOf(document, table) > pageWidth && points > smallestTablePoints) {
            points -= tablePointsStep;
            setTableType(table, points);
        }
    }
}

} // namespace

QPageSize pageSizeFor(const QLocale& locale) {
    static const QList<QLocale::Territory> letterTerritories = {
        QLocale::Belize,     QLocale::Canada,      QLocale::Chile,       QLocale::Colombia,
        QLocale::CostaRica,  QLocale::Guatemala,   QLocale::Mexico,      QLocale::Nicaragua,
        QLocale::Panama,     QLocale::Philippines, QLocale::PuertoRico,  QLocale::ElSalvador,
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
    fitTables(document, paper.width());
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
