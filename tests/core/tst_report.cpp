// The report written three ways: the plain text Copy Results has always given, the clipboard's
// HTML read back as XML, and a page's HTML with what only a page has.

#include "report.h"

#include <QString>
#include <QTest>
#include <QXmlStreamReader>

namespace rp = quorvel::report;

namespace {

// A report with a bit of everything: lines of both joints, a table with a short row, notes, a
// chart, and text that HTML must escape.
rp::Report sample() {
    rp::Report report;
    report.window = "Profile";
    report.level = "95 %";
    rp::Table table{"Each pair of scores (95 %)",
                    {"Pair", "Difference", "p"},
                    {{"A & B", "-7.00", "< .001"}, {"<C> \"D\""}},
                    {1, 2},
                    {"Each difference judged at the .05 level."}};
    report.parts = {
        {"Entries",
         {rp::Lines{
             {{"Mean of the scale", "100"}, {"SD of the scale", "15"}}, rp::Joint::Tab, {}}}},
        {"Results",
         {rp::Chart{}, table,
          rp::Lines{{{"Dissociation (95 %)", "no dissociation"}},
                    rp::Joint::Colon,
                    {"A note under the lines."}}}}};
    report.explanationHeading = "What the results mean";
    report.explanationHtml = {"<b>t</b> compares the case."};
    report.sourcesHtml = {"Crawford, J. R. (1998). <i>The Clinical Neuropsychologist</i>."};
    return report;
}

struct Cell {
    QString tag;
    QString text;
    bool right;
};

// The cells of every table in `html`, each table's rows in turn; a parse error fails the test.
QList<QList<Cell>> tableRows(const std::string& html, QString* error) {
    QList<QList<Cell>> rows;
    QXmlStreamReader reader(QString::fromStdString(html));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (reader.name() == QLatin1String("tr")) {
            rows.append(QList<Cell>());
        } else if (reader.name() == QLatin1String("td") || reader.name() == QLatin1String("th")) {
            const bool right =
                reader.attributes().value(QLatin1String("align")) == QLatin1String("right");
            const QString tag = reader.name().toString();
            rows.last().append({tag, reader.readElementText(), right});
        }
    }
    *error = reader.hasError() ? reader.errorString() : QString();
    return rows;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void plainTextIsCopyResultsText();
    void blocksMayFollowLineByLine();
    void clipboardHtmlHoldsTheTablesCellByCell();
    void aPageAddsSmallPrintChartExplanationAndSources();
};

// The heading, each block after an empty line, lines joined as asked, a table's title, rows and
// notes; the chart has no text and no empty block of its own; no line break at the end.
void TestReport::plainTextIsCopyResultsText() {
    QCOMPARE(QString::fromStdString(rp::plainText(sample())),
             QStringLiteral("Profile, confidence level 95 %\n"
                            "Mean of the scale\t100\n"
                            "SD of the scale\t15\n"
                            "\n"
                            "Each pair of scores (95 %)\n"
                            "Pair\tDifference\tp\n"
                            "A & B\t-7.00\t< .001\n"
                            "<C> \"D\"\n"
                            "Each difference judged at the .05 level.\n"
                            "\n"
                            "Dissociation (95 %): no dissociation\n"
                            "A note under the lines."));
}

void TestReport::blocksMayFollowLineByLine() {
    rp::Report report = sample();
    report.blankLineBetweenBlocks = false;
    QVERIFY(!QString::fromStdString(rp::plainText(report)).contains(QStringLiteral("\n\n")));
}

// XHTML that reads as XML: the heading once, the lines as rows of a name and a right-aligned
// value, the table's header in <th>, a short row filled out with empty cells, the figure columns
// right-aligned, and the characters of markup escaped, not taken as markup.
void TestReport::clipboardHtmlHoldsTheTablesCellByCell() {
    const std::string html = rp::clipboardHtml(sample());
    QString error;
    const QList<QList<Cell>> rows = tableRows(html, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(rows.size(), 2 + 3 + 1);
    QCOMPARE(rows[0][0].text, QStringLiteral("Mean of the scale"));
    QVERIFY(!rows[0][0].right && rows[0][1].right);
    QCOMPARE(rows[2][0].tag, QStringLiteral("th"));
    QCOMPARE(rows[2][1].text, QStringLiteral("Difference"));
    QVERIFY(!rows[2][0].right && rows[2][1].right && rows[2][2].right);
    QCOMPARE(rows[3][0].text, QStringLiteral("A & B"));
    QCOMPARE(rows[3][2].text, QStringLiteral("< .001"));
    QCOMPARE(rows[4].size(), 3);
    QCOMPARE(rows[4][0].text, QStringLiteral("<C> \"D\""));
    QCOMPARE(rows[4][1].text, QString());
    QCOMPARE(rows[5][1].text, QStringLiteral("no dissociation"));
    QCOMPARE(QString::fromStdString(html).count(QStringLiteral("<h1>")), 1);
    QVERIFY(html.find("Sources") == std::string::npos);
    QVERIFY(html.find("<p></p>") == std::string::npos); // nothing stands for the chart
}

void TestReport::aPageAddsSmallPrintChartExplanationAndSources() {
    const std::string html = rp::pageHtml(sample(), {{"Saved on 2026-12-14", "To cite"}, "CHART"});
    QString error;
    tableRows(html, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString page = QString::fromStdString(html);
    QVERIFY(page.contains(QStringLiteral("Saved on 2026-12-14<br/>To cite")));
    QVERIFY(page.indexOf(QStringLiteral("CHART")) < page.indexOf(QStringLiteral("A &amp; B")));
    QVERIFY(page.contains(QStringLiteral("<h2>What the results mean</h2>")));
    QVERIFY(page.contains(QStringLiteral("<b>t</b> compares the case.")));
    QVERIFY(page.contains(
        QStringLiteral("<li>Crawford, J. R. (1998). <i>The Clinical Neuropsychologist</i>.</li>")));
}

QTEST_APPLESS_MAIN(TestReport)
#include "tst_report.moc"
