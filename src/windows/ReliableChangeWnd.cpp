#include "ReliableChangeWnd.h"

#include "DesignSettings.h"
#include "FittedScrollArea.h"
#include "RefusalBox.h"
#include "ResultsTable.h"
#include "Texts.h"
#include "formatting.h"
#include "quorvel_facts.h"
#include "retestfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace rc = quorvel::reliablechange;

namespace {

using Entry = rc::Entry;
using Clinical = rc::Clinical;

// Each entry is labelled with its noun in the core (entryLabel): "Score at the &first testing".
struct EntryDesign {
    Entry entry;
    const char* name;
    std::string_view mnemonicAt; // the mnemonic's letter starts this part of the noun
    const char* start;
};

constexpr EntryDesign entryDesigns[] = {
    {Entry::FirstScore, "FirstScoreFld", "first", ""},
    {Entry::SecondScore, "SecondScoreFld", "second", ""},
    {Entry::Reliability, "ReliabilityFld", "test", ""},
    {Entry::FirstMean, "FirstMeanFld", "mean", "100"},
    {Entry::SecondMean, "SecondMeanFld", "ean", "100"},
    {Entry::FirstSd, "FirstSdFld", "D", "15"},
    {Entry::SecondSd, "SecondSdFld", "ond", "15"},
    {Entry::SampleSize, "SampleSizeFld", "ze", ""},
    {Entry::ClinicalMean, "ClinicalMeanFld", "n of", ""},
    {Entry::ClinicalSd, "ClinicalSdFld", "inical", ""},
    {Entry::HealthyMean, "HealthyMeanFld", "healthy", ""},
    {Entry::HealthySd, "HealthySdFld", "y sample", ""},
};
static_assert(quorvel::rowsFollowEnumeration(entryDesigns, &EntryDesign::entry));

constexpr bool everyMnemonicInItsNoun() {
    for (const EntryDesign& design : entryDesigns) {
        if (rc::nounOf(design.entry).find(design.mnemonicAt) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}
static_assert(everyMnemonicInItsNoun());

QString labelOf(const EntryDesign& design) {
    return entryLabel(rc::nounOf(design.entry), design.mnemonicAt);
}

// The entries of the retest, in the first group; the samples' entries follow in the second.
constexpr Entry lastRetestEntry = Entry::SampleSize;

struct ClinicalDesign {
    Clinical figure;
    const char* name;
};

constexpr ClinicalDesign clinicalDesigns[] = {
    {Clinical::CutoffA, "CutoffAFld"},
    {Clinical::CutoffB, "CutoffBFld"},
    {Clinical::CutoffC, "CutoffCFld"},
    {Clinical::Classification, "ClassificationFld"},
};
static_assert(quorvel::rowsFollowEnumeration(clinicalDesigns, &ClinicalDesign::figure));

QStringList columnHeaders() {
    QStringList headers;
    for (const rc::Column column : quorvel::allOf<rc::Column>()) {
        headers.append(fromStd(rc::nameOf(column)));
    }
    return headers;
}

QStringList methodNames() {
    QStringList names;
    for (const rc::Method method : quorvel::allOf<rc::Method>()) {
        names.append(fromStd(rc::nameOf(method)));
    }
    return names;
}

// What each method assumes, and which reliability to enter.
QStringList explanation() {
    const char* lines[] = {
        "<b>Jacobson-Truax</b> (1991) expects the first score again; its standard error, "
        "\u221a2\u00b7SD1\u00b7\u221a(1 \u2212 r), is measurement error alone.",
        "<b>Practice-adjusted</b> (Chelune et al., 1993) adds the practice effect, the retest "
        "sample's M2 \u2212 M1; <b>both SDs</b> (Iverson, 2001) takes the error of both testings, "
        "\u221a((SD1\u00b2 + SD2\u00b2)(1 \u2212 r)).",
        "<b>Regression-based</b> (McSweeny et al., 1993) predicts the second score from the "
        "first by the retest sample's regression, which allows for regression to the mean too; "
        "<b>small sample</b> (Crawford &amp; Garthwaite, 2007) adds the error of a new case and "
        "judges t on N \u2212 2 degrees of freedom.",
        "Enter the <b>test-retest reliability</b> over an interval like this person's, from the "
        "test manual or a published retest study, not internal consistency (alpha); the means, "
        "SDs and size are of the same retest sample.",
        "A change is <b>reliable</b> when it is significant, two-sided, at the level the "
        "confidence level leaves out (at 95 %: the .05 level); the range without real change is "
        "\u0176 \u00b1 z (or t) \u00b7 standard error at the confidence level.",
        "<b>Cutoffs</b> (Jacobson &amp; Truax, 1991): a lies 2 SDs beyond the clinical mean "
        "towards health, b 2 SDs from the healthy mean towards the clinical range, c between "
        "the samples; <b>recovered</b> is a reliable improvement (Jacobson-Truax) from the "
        "clinical side of c to past it.",
        "All of them assume normally distributed scores and errors. F1 opens the help: how to "
        "type each entry, the formulas and their sources.",
    };
    QStringList paragraphs;
    for (const char* line : lines) {
        paragraphs.append(QString::fromUtf8(line));
    }
    return paragraphs;
}

} // namespace

ReliableChangeWnd::ReliableChangeWnd()
    : ToolWnd(QStringLiteral("ReliableChangeWnd"),
              QString::fromUtf8(quorvel::facts::reliableChangeTitle),
              QStringLiteral(":/help/reliable-change.html")) {
    CreateControls();
    fitToScreen(table_);
    open(entries_[Entry::FirstScore]);
}

void ReliableChangeWnd::CreateControls() {
    auto* groups = new QHBoxLayout;
    groups->addWidget(makeEntries());
    groups->addWidget(makeSamples(), 0, Qt::AlignTop);
    // Everything in a scroll area: the window asks for room for all of it, and on a screen too
    // small (a laptop's with a taskbar) it is resized to fit, the rest reached by scrolling.
    auto* content = new QWidget;
    auto* window = new QVBoxLayout(content);
    window->addLayout(groups);
    QHBoxLayout* buttons = makeResultButtons();
    buttons->addStretch();
    // Every letter of "Save Test" and "Open Test" is another control's mnemonic here (V is Save
    // Report's, in every Tools window): Ctrl+S saves and Ctrl+O opens, as in a document.
    saveTestBtn_ = addButton(buttons, "SaveTestBtn", QStringLiteral("Save Test..."));
    openTestBtn_ = addButton(buttons, "OpenTestBtn", QStringLiteral("Open Test..."));
    window->addLayout(buttons);
    window->addWidget(makeStatusLine());
    window->addWidget(makeTable());
    window->addWidget(makeExplanation(explanation(), QStringLiteral("What the methods assume")));
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(new FittedScrollArea(content));
    setTabOrderOf(tabOrder());

    // The level and the direction compute the results again.
    computeAgainOnChange(higherIsBetterBox_);
    connect(saveTestBtn_, &QPushButton::clicked, this, &ReliableChangeWnd::SaveTestBtn_Action);
    connect(openTestBtn_, &QPushButton::clicked, this, &ReliableChangeWnd::OpenTestBtn_Action);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &ReliableChangeWnd::SaveTestBtn_Action);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
            &ReliableChangeWnd::OpenTestBtn_Action);
}

QWidget* ReliableChangeWnd::makeEntries() {
    auto* group = new QGroupBox(QStringLiteral("Two testings and a retest sample"));
    auto* form = new QFormLayout(group);
    testNameFld_ = addTextEntry(form, "TestNameFld", QStringLiteral("Name of the test:"), QString(),
                                static_cast<int>(quorvel::testNameLength));
    for (const EntryDesign& design : entryDesigns) {
        if (design.entry > lastRetestEntry) {
            break;
        }
        entries_[design.entry] =
            addNumberEntry(form, design.name, labelOf(design), QString::fromLatin1(design.start),
                           rc::charactersOf(design.entry));
    }
    addLevelBox(form);
    higherIsBetterBox_ = new QCheckBox(QStringLiteral("Higher scores are &better"));
    higherIsBetterBox_->setObjectName(QStringLiteral("HigherIsBetterBox"));
    higherIsBetterBox_->setChecked(true);
    computeOnReturn(higherIsBetterBox_);
    form->addRow(higherIsBetterBox_);
    return group;
}

QWidget* ReliableChangeWnd::makeSamples() {
    auto* group = new QGroupBox(QStringLiteral("Clinical significance (optional)"));
    auto* form = new QFormLayout(group);
    for (const EntryDesign& design : entryDesigns) {
        if (design.entry <= lastRetestEntry) {
            continue;
        }
        entries_[design.entry] =
            addNumberEntry(form, design.name, labelOf(design), QString::fromLatin1(design.start),
                           rc::charactersOf(design.entry));
    }
    for (const ClinicalDesign& design : clinicalDesigns) {
        const QString name = fromStd(rc::nameOf(design.figure));
        QLineEdit* field = makeResultField(QLatin1String(design.name), name);
        // Wide enough from the start for the longest classification, so that the window does
        // not widen when it comes.
        field->setMinimumWidth(design::widthToShowWhole(
            field,
            QString::fromStdString(rc::classificationText(rc::Classification::Improved, true))));
        auto* label = new QLabel(name + QLatin1Char(':'));
        label->setBuddy(field);
        form->addRow(label, field);
        clinical_[design.figure] = field;
    }
    return group;
}

QWidget* ReliableChangeWnd::makeTable() {
    table_ = new ResultsTable(QStringLiteral("Results"), columnHeaders(), methodNames());
    table_->setObjectName(QStringLiteral("ResultsTable"));
    table_->setFigureColumns({rc::Column::ExpectedScore, rc::Column::StandardError,
                              rc::Column::ChangeIndex, rc::Column::P});
    return table_;
}

// Tab goes from the test's name down the retest's entries, the level and the check box, then down
// the samples' entries, then to the buttons, the table and the samples' figures.
QList<QWidget*> ReliableChangeWnd::tabOrder() const {
    QList<QWidget*> order{testNameFld_};
    for (const Entry entry : quorvel::allOf<Entry>()) {
        order.append(entries_[entry]);
        if (entry == lastRetestEntry) {
            order << LevelBox() << higherIsBetterBox_;
        }
    }
    order << ComputeBtn() << ClearBtn() << CopyResultsBtn() << SaveReportBtn() << saveTestBtn_
          << openTestBtn_ << table_;
    order.append(QList<QWidget*>(clinical_.begin(), clinical_.end()));
    return order;
}

void ReliableChangeWnd::compute(WhenRefused whenRefused) {
    const TypedEntries<Entry> typed(entries_);
    const auto outcome =
        rc::computeReliableChange(typed.texts, level(), higherIsBetterBox_->isChecked());
    if (const auto* refusal = std::get_if<rc::Refusal>(&outcome)) {
        // Whether told or not, results of other entries must not stay beside refused ones.
        clearResults();
        refuse(entryField(refusal->entry), fromStd(refusal->message), whenRefused);
        return;
    }
    showResults(std::get<rc::Results>(outcome));
}

void ReliableChangeWnd::showResults(const rc::Results& results) {
    const rc::DisplayTexts texts = rc::formatResults(results);
    QList<QStringList> rows;
    for (const rc::RowTexts& row : texts.rows) {
        QStringList cells;
        for (const std::string& cell : row) {
            cells.append(QString::fromStdString(cell));
        }
        rows.append(cells);
    }
    table_->setRows(rows);
    for (const Clinical figure : quorvel::allOf<Clinical>()) {
        showWhole(clinical_[figure],
                  texts.clinical ? QString::fromStdString((*texts.clinical)[figure]) : QString());
    }
    // A table or a line that needs more room widens the window, as far as the screen allows.
    fitToScreen(table_);
}

void ReliableChangeWnd::clearResults() {
    table_->clearCells();
    for (QLineEdit* field : clinical_) {
        field->clear();
    }
}

void ReliableChangeWnd::clearForNextPerson() {
    entryField(Entry::FirstScore)->clear();
    entryField(Entry::SecondScore)->clear();
    clearResults();
    entryField(Entry::FirstScore)->setFocus(Qt::OtherFocusReason);
}

bool ReliableChangeWnd::hasResults() const {
    return !table_->isEmpty();
}

// As a line of a report or a cell of a tab-separated row takes it: on one line, without tabs.
QString ReliableChangeWnd::testName() const {
    return testNameFld_->text().simplified();
}

// "Score at the first testing" becomes "Score on VCI at the first testing", and "Test-retest
// reliability" "Test-retest reliability of VCI", once the test has a name.
QString ReliableChangeWnd::reportName(Entry entry) const {
    const QString name = entries_[entry]->accessibleName();
    const QString test = testName();
    if (test.isEmpty()) {
        return name;
    }
    switch (entry) {
    case Entry::FirstScore:
    case Entry::SecondScore:
        return QString(name).replace(QLatin1String("Score at"),
                                     QStringLiteral("Score on %1 at").arg(test));
    case Entry::Reliability:
        return QStringLiteral("%1 of %2").arg(name, test);
    default:
        return name;
    }
}

quorvel::report::Lines ReliableChangeWnd::entryLines() const {
    quorvel::report::Lines lines;
    for (const Entry entry : quorvel::allOf<Entry>()) {
        addFilled(lines, reportName(entry), entries_[entry]->text());
    }
    addFilled(lines, higherIsBetterBox_->text().remove(QLatin1Char('&')),
              higherIsBetterBox_->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"));
    return lines;
}

// The table with the level in the header of the range, which depends on it, and a note on the
// level its verdicts are reached at.
quorvel::report::Table ReliableChangeWnd::tableReport() const {
    quorvel::report::Table table = table_->asReportTable(QStringLiteral("Method"));
    const std::string range(rc::nameOf(rc::Column::Range));
    std::replace(table.header.begin(), table.header.end(), range,
                 withLevel(fromStd(range)).toStdString());
    const QString alpha = QString::fromStdString(quorvel::formatAlpha(level()));
    table.notes.push_back(QStringLiteral("A change is reliable when it is significant at the %1 "
                                         "level (two-sided p below %1).")
                              .arg(alpha)
                              .toStdString());
    return table;
}

// The cutoffs, and the classification, which follows the verdict at the level.
quorvel::report::Lines ReliableChangeWnd::clinicalLines() const {
    quorvel::report::Lines lines;
    for (const Clinical figure : quorvel::allOf<Clinical>()) {
        const QLineEdit* field = clinical_[figure];
        const QString name = figure == Clinical::Classification ? withLevel(field->accessibleName())
                                                                : field->accessibleName();
        addFilled(lines, name, field->text());
    }
    return lines;
}

quorvel::report::Report ReliableChangeWnd::buildReport() const {
    quorvel::report::Report report = startReport();
    report.parts = {{"Entries", {entryLines()}}, {"Results", {tableReport()}}};
    const quorvel::report::Lines clinical = clinicalLines();
    if (!clinical.lines.empty()) {
        report.parts.push_back({"Clinical significance", {clinical}});
    }
    return report;
}

// ---- the test in a file ----------------------------------------------------------------------

// Saves the test's figures, never the scores; entries the window would refuse are refused here
// first, so that every file saved opens.
void ReliableChangeWnd::SaveTestBtn_Action() {
    const TypedEntries<Entry> typed(entries_);
    const QByteArray name = testNameFld_->text().trimmed().toUtf8();
    const auto outcome =
        rc::readTestFigures(typed.texts, viewOf(name), higherIsBetterBox_->isChecked());
    if (const auto* refusal = std::get_if<rc::Refusal>(&outcome)) {
        refuseAt(entryField(refusal->entry), fromStd(refusal->message));
        return;
    }
    files_.saveWith([&outcome](const QString& path) {
        return quorvel::retestfile::writeTestFile(path, std::get<rc::TestFigures>(outcome));
    });
}

void ReliableChangeWnd::OpenTestBtn_Action() {
    const QString path = files_.askWhichToOpen();
    if (!path.isEmpty()) {
        openTest(path);
    }
}

bool ReliableChangeWnd::openTest(const QString& path) {
    const auto outcome = quorvel::retestfile::readTestFile(path);
    if (const auto* reason = std::get_if<QString>(&outcome)) {
        files_.refuseToOpen(path, *reason);
        return false;
    }
    applyTest(std::get<rc::TestFigures>(outcome));
    // The cursor in the first score, the next thing to type.
    entryField(Entry::FirstScore)->setFocus(Qt::OtherFocusReason);
    return true;
}

// Everything but the scores, which stay; an entry the file leaves out is emptied. The results,
// which belonged to the figures before, go first, so that the direction's change computes none.
void ReliableChangeWnd::applyTest(const rc::TestFigures& test) {
    clearResults();
    testNameFld_->setText(QString::fromStdString(test.name));
    testNameFld_->setCursorPosition(0); // a long name shows its beginning
    for (const Entry entry : quorvel::allOf<Entry>()) {
        if (rc::isTestEntry(entry)) {
            entries_[entry]->setText(
                test.values[entry] ? fromStd(quorvel::entryText(*test.values[entry])) : QString());
        }
    }
    higherIsBetterBox_->setChecked(test.higherIsBetter);
}
