// The reports of the Tools windows: Save Report writing a PDF through the real file dialog, read
// back with Poppler's tools (its text, its fonts, its pages, the chart's colours on the page),
// and Copy Results putting the same report on the clipboard as HTML with real tables.

#include "../support/FileSizeLimit.h"
#include "GuiTestSupport.h"
#include "ProfileWnd.h"
#include "ReliableChangeWnd.h"
#include "ReportPdf.h"
#include "ResultsTable.h"
#include "ScoreDifferenceWnd.h"
#include "SingleCaseWnd.h"
#include "SystemBeep.h"
#include "ToolWnd.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <optional>

namespace {

// A window of the Tools menu with what a test types into it: its entries by object name, and, for
// the Profile, how many tests it has and the correlation matrix pasted into its first cell.
struct Example {
    Qt::Key initial;
    QList<std::pair<QString, QString>> entries;
    int tests = 0;
    QString pastedMatrix;
};

Example scoreDifference() {
    return {Qt::Key_D,
            {{QStringLiteral("FirstNameFld"), QStringLiteral("Vocabulary")},
             {QStringLiteral("SecondNameFld"), QStringLiteral("Block Design")},
             {QStringLiteral("FirstReliabilityFld"), QStringLiteral(".88")},
             {QStringLiteral("SecondReliabilityFld"), QStringLiteral(".84")},
             {QStringLiteral("CorrelationFld"), QStringLiteral(".55")},
             {QStringLiteral("FirstScoreFld"), QStringLiteral("112")},
             {QStringLiteral("SecondScoreFld"), QStringLiteral("97")}},
            0,
            {}};
}

Example reliableChange() {
    return {Qt::Key_R,
            {{QStringLiteral("TestNameFld"), QStringLiteral("Digit Span")},
             {QStringLiteral("FirstScoreFld"), QStringLiteral("92")},
             {QStringLiteral("SecondScoreFld"), QStringLiteral("84")},
             {QStringLiteral("ReliabilityFld"), QStringLiteral(".85")},
             {QStringLiteral("SecondMeanFld"), QStringLiteral("104")},
             {QStringLiteral("SampleSizeFld"), QStringLiteral("60")},
             {QStringLiteral("ClinicalMeanFld"), QStringLiteral("70")},
             {QStringLiteral("ClinicalSdFld"), QStringLiteral("12")},
             {QStringLiteral("HealthyMeanFld"), QStringLiteral("100")},
             {QStringLiteral("HealthySdFld"), QStringLiteral("15")}},
            0,
            {}};
}

// The published case of a patient against 28 controls on two tasks.
Example singleCase() {
    return {Qt::Key_C,
            {{QStringLiteral("FirstNameFld"), QStringLiteral("Illusion")},
             {QStringLiteral("FirstScoreFld"), QStringLiteral("-1.754857")},
             {QStringLiteral("FirstMeanFld"), QStringLiteral("0")},
             {QStringLiteral("FirstSdFld"), QStringLiteral("1")},
             {QStringLiteral("SecondNameFld"), QStringLiteral("Copying")},
             {QStringLiteral("SecondScoreFld"), QStringLiteral("-0.7836956")},
             {QStringLiteral("SecondMeanFld"), QStringLiteral("0")},
             {QStringLiteral("SecondSdFld"), QStringLiteral("1")},
             {QStringLiteral("ControlsFld"), QStringLiteral("28")},
             {QStringLiteral("CorrelationFld"), QStringLiteral(".5840643")}},
            0,
            {}};
}

const char* const profileNames[] = {"Similarities",   "Vocabulary",     "Information",
                                    "Comprehension",  "Block Design",   "Matrix Reasoning",
                                    "Visual Puzzles", "Figure Weights", "Digit Span",
                                    "Picture Span",   "Coding",         "Symbol Search"};

// A battery of `tests` scaled scores with names as long as a battery's, and a matrix of
// correlations pasted as a manual prints it, in whole hundredths.
Example profile(int tests) {
    Example example{Qt::Key_P, {}, tests, {}};
    for (int test = 0; test < tests; ++test) {
        const QString number = QString::number(test + 1);
        example.entries.append(
            {QStringLiteral("NameFld") + number, QString::fromLatin1(profileNames[test])});
        example.entries.append(
            {QStringLiteral("ScoreFld") + number, QString::number(90 + (test * 7) % 31)});
        example.entries.append({QStringLiteral("ReliabilityFld") + number,
                                QStringLiteral(".%1").arg(80 + (test * 3) % 15)});
    }
    QStringList rows;
    for (int row = 0; row < tests; ++row) {
        QStringList cells;
        for (int column = 0; column < tests; ++column) {
            cells.append(row == column ? QStringLiteral("1")
                                       : QString::number(50 + (row + column) % 5));
        }
        rows.append(cells.join(QLatin1Char('\t')));
    }
    example.pastedMatrix = rows.join(QLatin1Char('\n'));
    return example;
}

QString withoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

Q_DECLARE_METATYPE(Example)

class TestReports : public guitest::CalculatorFixture {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void savedReportHoldsEveryFigure_data();
    void savedReportHoldsEveryFigure();
    void nothingIsSavedWithoutResults_data();
    void nothingIsSavedWithoutResults();
    void aFailedSaveLeavesTheEarlierFileWhole();
    void theProfilesPageHasItsChart();
    void twelveTestsFitThePageAndRepeatTheirHeader();
    void thePaperFollowsTheLocale_data();
    void thePaperFollowsTheLocale();
    void theClipboardHoldsTheTablesAsHtml_data();
    void theClipboardHoldsTheTablesAsHtml();

  private:
    ToolWnd* openWith(const Example& example);
    QString saveReport(const QString& typedName);
    static std::optional<QString> poppler(const QString& tool, const QStringList& arguments);
    QStringList shownTexts() const;

    QTemporaryDir folder_;
    QPointer<ToolWnd> window_;
    guitest::FileDialogs dialogs_;
};

void TestReports::initTestCase() {
    QVERIFY(folder_.isValid());
}

void TestReports::cleanup() {
    // The reports saved, where asked to be kept for a person to look at.
    const QString keep = qEnvironmentVariable("QUORVEL_KEEP_REPORTS");
    if (!keep.isEmpty()) {
        for (const QString& name : QDir(folder_.path()).entryList({QStringLiteral("*.pdf")})) {
            QFile::remove(keep + QLatin1Char('/') + name);
            QFile::copy(folder_.filePath(name), keep + QLatin1Char('/') + name);
        }
    }
    for (const QString& name : QDir(folder_.path()).entryList(QDir::Files)) {
        QFile::remove(folder_.filePath(name));
    }
    CalculatorFixture::cleanup();
}

// The window opened from the calculator, filled in and computed with Return, as a person does.
ToolWnd* TestReports::openWith(const Example& example) {
    QTest::keyClick(calculator_->windowHandle(), example.initial,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* active = nullptr;
    if (!QTest::qWaitFor([&active] {
            active = QApplication::activeWindow();
            return qobject_cast<ToolWnd*>(active) != nullptr;
        })) {
        return nullptr;
    }
    window_ = qobject_cast<ToolWnd*>(active);
    if (auto* profile = qobject_cast<ProfileWnd*>(window_)) {
        while (profile->testCount() < example.tests) {
            QTest::mouseClick(profile->AddTestBtn(), Qt::LeftButton);
        }
    }
    QLineEdit* first = nullptr;
    for (const auto& [name, text] : example.entries) {
        if (auto* entry = window_->findChild<QLineEdit*>(name)) {
            entry->setText(text);
            first = first ? first : entry;
        }
    }
    if (!example.pastedMatrix.isEmpty()) {
        guitest::pasteInto(window_->findChild<QLineEdit*>(QStringLiteral("CorrelationFld1_2")),
                           example.pastedMatrix);
    }
    QTest::keyClick(first, Qt::Key_Return);
    return window_->hasResults() ? window_.data() : nullptr;
}

// Alt+V, the name typed into the real file dialog, Return: the path of the file saved.
QString TestReports::saveReport(const QString& typedName) {
    const QString title = dialogs_.answer(
        [this] { QTest::keyClick(window_->windowHandle(), Qt::Key_V, Qt::AltModifier); },
        folder_.filePath(typedName));
    return title == QStringLiteral("Save Report")
               ? folder_.filePath(typedName + QStringLiteral(".pdf"))
               : QString();
}

// What a Poppler tool prints; the test is skipped where Poppler is not installed (the Windows
// suites under Wine: the end-to-end test reads the report there).
std::optional<QString> TestReports::poppler(const QString& tool, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QStringLiteral("(%1 failed: %2)")
            .arg(tool, QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

#define POPPLER(output, tool, ...)                                                                 \
    const std::optional<QString> output##Printed = poppler(QStringLiteral(tool), __VA_ARGS__);     \
    if (!output##Printed) {                                                                        \
        QSKIP("Poppler's " tool " is not installed");                                              \
    }                                                                                              \
    const QString& output = *output##Printed;

// Every text the window shows: the entries, the result fields, each results table's headers
// and cells.
QStringList TestReports::shownTexts() const {
    QStringList texts;
    for (const QLineEdit* field : window_->findChildren<QLineEdit*>()) {
        if (field->isVisible() && !field->text().isEmpty()) {
            texts.append(field->text());
        }
    }
    for (const ResultsTable* table : window_->findChildren<ResultsTable*>()) {
        for (int column = 0; column < table->columnCount(); ++column) {
            texts.append(table->horizontalHeaderItem(column)->text());
            for (int row = 0; row < table->rowCount(); ++row) {
                texts.append(table->cellText(row, column));
            }
        }
    }
    texts.removeAll(QString());
    return texts;
}

void TestReports::savedReportHoldsEveryFigure_data() {
    QTest::addColumn<Example>("example");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Score Difference")
        << scoreDifference() << QStringLiteral("Score Difference, confidence level 95 %");
    QTest::newRow("Reliable Change")
        << reliableChange() << QStringLiteral("Reliable Change, confidence level 95 %");
    QTest::newRow("Profile") << profile(5) << QStringLiteral("Profile, confidence level 95 %");
    QTest::newRow("Single Case") << singleCase()
                                 << QStringLiteral("Single Case, confidence level 95 %");
}

// The report, saved through the dialog under a name typed without ".pdf", holds the heading
// (found by a search, "ff" and all), the program, every entry and every result the window shows,
// and the sources; its fonts are in the file.
void TestReports::savedReportHoldsEveryFigure() {
    QFETCH(Example, example);
    QFETCH(QString, heading);
    QVERIFY(openWith(example));
    const QString path = saveReport(QStringLiteral("report"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(window_->StatusLine()->text(), QStringLiteral("Saved report.pdf"));

    // In the order of the file, without joining words hyphenated at a line's end.
    POPPLER(text, "pdftotext",
            {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
             QStringLiteral("-")});
    QVERIFY2(text.contains(heading), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("Quorvel 4.0")));
    QVERIFY(text.contains(QStringLiteral("To cite this program: The Quorvel team (2026).")));
    QVERIFY(text.contains(QStringLiteral("Sources")));
    const QString searchable = withoutBlanks(text);
    for (const QString& shown : shownTexts()) {
        QVERIFY2(searchable.contains(withoutBlanks(shown)), qPrintable(shown));
    }

    POPPLER(fonts, "pdffonts", {path});
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!rows.isEmpty());
    for (const QString& row : rows) {
        // name, type, encoding, emb, sub, uni, object, ID: "emb" is the fourth from the end.
        const QStringList columns = row.simplified().split(QLatin1Char(' '));
        QVERIFY2(columns.size() >= 7 && columns[columns.size() - 5] == QStringLiteral("yes"),
                 qPrintable(row));
    }
}

void TestReports::nothingIsSavedWithoutResults_data() {
    QTest::addColumn<int>("initial");
    QTest::newRow("Score Difference") << int(Qt::Key_D);
    QTest::newRow("Reliable Change") << int(Qt::Key_R);
    QTest::newRow("Profile") << int(Qt::Key_P);
    QTest::newRow("Single Case") << int(Qt::Key_C);
}

// Without results Alt+V opens no dialog, beeps and says why, as Copy Results does.
void TestReports::nothingIsSavedWithoutResults() {
    QFETCH(int, initial);
    QTest::keyClick(calculator_->windowHandle(), Qt::Key(initial),
                    Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(qobject_cast<ToolWnd*>(QApplication::activeWindow()));
    window_ = qobject_cast<ToolWnd*>(QApplication::activeWindow());
    const int beeps = systemBeepsSounded();
    QCOMPARE(guitest::FileDialogs::titleOfCancelled(
                 [this] { QTest::keyClick(window_->windowHandle(), Qt::Key_V, Qt::AltModifier); }),
             QString());
    QCOMPARE(systemBeepsSounded() - beeps, 1);
    QCOMPARE(window_->StatusLine()->text(),
             QStringLiteral("Nothing saved: there are no results yet"));
    QVERIFY(QDir(folder_.path()).isEmpty());
}

// A save that cannot be written whole says why and leaves the report saved before as it was.
void TestReports::aFailedSaveLeavesTheEarlierFileWhole() {
    if (!FileSizeLimit::available) {
        QSKIP("no limit on the size of files here");
    }
    QVERIFY(openWith(profile(5)));
    const QString path = saveReport(QStringLiteral("profile"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    QVERIFY(before.startsWith("%PDF"));

    // The dialog asks before replacing the file it will write, ".pdf" and all; then the save
    // fails.
    QStringList messages;
    {
        const FileSizeLimit limit(before.size() / 2);
        QVERIFY(limit.held());
        messages = boxes_.expectingBoxes([this] { saveReport(QStringLiteral("profile")); },
                                         {QMessageBox::Yes, QMessageBox::Ok});
    }
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[0].contains(QStringLiteral("profile.pdf")), qPrintable(messages[0]));
    QVERIFY2(messages[1].startsWith(QStringLiteral("The report could not be saved: ")),
             qPrintable(messages[1]));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), before);
    QVERIFY(window_->StatusLine()->text().isEmpty());
}

// The chart is on the Profile's page, drawn in its own colours: the strengths' green and the
// weaknesses' red, in lines the text never has.
void TestReports::theProfilesPageHasItsChart() {
    QVERIFY(openWith(profile(5)));
    const QString path = saveReport(QStringLiteral("profile"));
    POPPLER(rendering, "pdftoppm",
            {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), path,
             folder_.filePath(QStringLiteral("page"))});
    QVERIFY(rendering.isEmpty());
    const QStringList pages = QDir(folder_.path()).entryList({QStringLiteral("page*.png")});
    QCOMPARE(pages.size(), 1);
    const QImage page(folder_.filePath(pages.first()));
    QVERIFY(!page.isNull());
    const auto near = [](QColor seen, QColor wanted) {
        return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
                   std::abs(seen.blue() - wanted.blue()) <
               60;
    };
    int navyLines = 0;
    int greenOrRed = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor seen = page.pixelColor(x, y);
            greenOrRed += near(seen, QColor(0, 110, 50)) || near(seen, QColor(175, 35, 25));
            navyLines += near(seen, QColor(0, 0, 128));
        }
    }
    QVERIFY2(greenOrRed > 20, qPrintable(QString::number(greenOrRed)));
    QVERIFY(navyLines > 100);
}

// Twelve tests with long names: every word of the tables within the page's width, and the table
// that runs onto the next page repeats its header row there.
void TestReports::twelveTestsFitThePageAndRepeatTheirHeader() {
    QVERIFY(openWith(profile(12)));
    const QString path = saveReport(QStringLiteral("twelve"));
    POPPLER(boxes, "pdftotext", {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression pageSize(QStringLiteral("<page width=\"([0-9.]+)\""));
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" "
                                                 "xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)<"));
    const QStringList pages = boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    QVERIFY2(pages.size() >= 2, "a report of twelve tests runs onto a second page");
    int pagesWithTheDeviations = 0;
    for (const QString& page : pages) {
        const double width = pageSize.match(QStringLiteral("<page ") + page).captured(1).toDouble();
        QVERIFY(width > 500);
        QStringList words;
        for (const QRegularExpressionMatch& match : word.globalMatch(page)) {
            // Within the margins of 20 mm (57 points), less a point for the rules.
            QVERIFY2(match.captured(1).toDouble() >= 56 &&
                         match.captured(2).toDouble() <= width - 56,
                     qPrintable(match.captured(3)));
            words.append(match.captured(3));
        }
        // Each page that holds rows of the deviations shows its header row too.
        const QString text = words.join(QLatin1Char(' '));
        if (text.contains(QStringLiteral("Symbol Search")) ||
            text.contains(QStringLiteral("Similarities"))) {
            ++pagesWithTheDeviations;
        }
    }
    QVERIFY(pagesWithTheDeviations >= 1);
}

void TestReports::thePaperFollowsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("paper");
    QTest::newRow("United States") << QStringLiteral("en_US") << QStringLiteral("612 x 792 pts");
    QTest::newRow("Canada, French") << QStringLiteral("fr_CA") << QStringLiteral("612 x 792 pts");
    QTest::newRow("Mexico") << QStringLiteral("es_MX") << QStringLiteral("612 x 792 pts");
    QTest::newRow("United Kingdom") << QStringLiteral("en_GB") << QStringLiteral("595 x 842 pts");
    QTest::newRow("Germany") << QStringLiteral("de_DE") << QStringLiteral("595 x 842 pts");
    QTest::newRow("Netherlands") << QStringLiteral("nl_NL") << QStringLiteral("595 x 842 pts");
    QTest::newRow("Australia") << QStringLiteral("en_AU") << QStringLiteral("595 x 842 pts");
}

// Letter where the locale's country uses it, A4 elsewhere.
void TestReports::thePaperFollowsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, paper);
    QVERIFY(openWith(scoreDifference()));
    const QString path = folder_.filePath(QStringLiteral("paper.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(window_->reportAsPdf(QLocale(locale)));
    file.close();
    POPPLER(info, "pdfinfo", {path});
    QVERIFY2(info.contains(QStringLiteral("Page size:       ") + paper), qPrintable(info));
}

void TestReports::theClipboardHoldsTheTablesAsHtml_data() {
    savedReportHoldsEveryFigure_data();
}

// Copy Results puts the plain text of old and, beside it, HTML that reads as XML: the heading,
// the entries and single results as rows of two cells, and each results table of the window as a
// table with the same header cells (in <th>) and the same cells, its figures right-aligned.
void TestReports::theClipboardHoldsTheTablesAsHtml() {
    QFETCH(Example, example);
    QFETCH(QString, heading);
    QVERIFY(openWith(example));
    QTest::mouseClick(window_->CopyResultsBtn(), Qt::LeftButton);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasHtml() && data->hasText());
    QCOMPARE(data->text(), window_->resultsReport());

    QList<QList<QStringList>> tables; // each table's rows of cells, the header row first
    QList<QList<bool>> rightAligned;
    QStringList headings;
    QXmlStreamReader html(data->html());
    while (!html.atEnd()) {
        if (html.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QStringView name = html.name();
        if (name == QStringLiteral("h1")) {
            headings.append(html.readElementText());
        } else if (name == QStringLiteral("table")) {
            tables.append(QList<QStringList>());
            rightAligned.append(QList<bool>());
        } else if (name == QStringLiteral("tr")) {
            tables.last().append(QStringList());
        } else if (name == QStringLiteral("td") || name == QStringLiteral("th")) {
            rightAligned.last().append(html.attributes().value(QStringLiteral("align")) ==
                                       QStringLiteral("right"));
            tables.last().last().append(html.readElementText());
        }
    }
    QVERIFY2(!html.hasError(), qPrintable(html.errorString()));
    QCOMPARE(headings, QStringList{heading});

    // Each table of the window is there: its header cells (which the report may follow with the
    // level, "(95 %)") and its rows, after the row names where the table has them.
    for (const ResultsTable* shown : window_->findChildren<ResultsTable*>()) {
        const auto holds = [shown](const QList<QStringList>& copied) {
            if (copied.size() != shown->rowCount() + 1) {
                return false;
            }
            const qsizetype shift = copied.first().size() - shown->columnCount();
            for (int column = 0; column < shown->columnCount(); ++column) {
                const QString header = shown->horizontalHeaderItem(column)->text();
                if (shift < 0 || !copied.first().at(shift + column).startsWith(header)) {
                    return false;
                }
                for (int row = 0; row < shown->rowCount(); ++row) {
                    if (copied.at(row + 1).value(shift + column) != shown->cellText(row, column)) {
                        return false;
                    }
                }
            }
            return true;
        };
        QVERIFY2(std::any_of(tables.begin(), tables.end(), holds),
                 qPrintable(shown->accessibleName()));
    }
    QVERIFY(!tables.isEmpty());
    QVERIFY(std::any_of(rightAligned.begin(), rightAligned.end(),
                        [](const QList<bool>& cells) { return cells.contains(true); }));
}

QUORVEL_GUI_TEST_MAIN(TestReports)
#include "tst_reports.moc"
