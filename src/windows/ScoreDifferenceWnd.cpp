#include "ScoreDifferenceWnd.h"

#include "DesignSettings.h"
#include "FittedScrollArea.h"
#include "RefusalBox.h"
#include "Texts.h"
#include "formatting.h"
#include "quorvel_facts.h"
#include "testpairfile.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace sd = quorvel::scoredifference;

namespace {

using Entry = sd::Entry;
using Result = sd::Result;

struct EntryDesign {
    Entry entry;
    const char* name;
    const char* label; // with its mnemonic; without it, the entry's accessible name too
    const char* start; // what it holds at first; the coefficients come from the calculator
};

constexpr EntryDesign entryDesigns[] = {
    {Entry::Rxx, "FirstReliabilityFld", "&Reliability of the first test", ""},
    {Entry::Ryy, "SecondReliabilityFld", "R&eliability of the second test", ""},
    {Entry::Rxy, "CorrelationFld", "C&orrelation between the tests", ""},
    {Entry::MeanX, "FirstMeanFld", "&Mean of the first test", "100"},
    {Entry::MeanY, "SecondMeanFld", "Mea&n of the second test", "100"},
    {Entry::SdX, "FirstSdFld", "&SD of the first test", "15"},
    {Entry::SdY, "SecondSdFld", "S&D of the second test", "15"},
    {Entry::ScoreX, "FirstScoreFld", "Score on the first &test", ""},
    {Entry::ScoreY, "SecondScoreFld", "Score on t&he second test", ""},
};
static_assert(quorvel::rowsFollowEnumeration(entryDesigns, &EntryDesign::entry));

struct ResultDesign {
    Result result;
    const char* name;
    const char* label;
};

constexpr ResultDesign resultDesigns[] = {
    {Result::Reliability, "DifferenceReliabilityFld", "Reliability of the difference"},
    {Result::SdOfDifference, "DifferenceSdFld", "SD of the difference"},
    {Result::StandardError, "StandardErrorFld", "Standard error of the difference"},
    {Result::CriticalDifference, "CriticalDifferenceFld", "Critical difference"},
    {Result::SecondOnFirstScale, "SecondScoreOnFirstScaleFld",
     "Second score on the first test's scale"},
    {Result::Difference, "ScoreDifferenceFld", "Difference between the scores"},
    {Result::Significance, "SignificanceFld", "Significance"},
    {Result::Frequency, "FrequencyFld", "Frequency of such a difference"},
    {Result::Interval, "IntervalFld", "Interval of the true difference"},
};
static_assert(quorvel::rowsFollowEnumeration(resultDesigns, &ResultDesign::result));

// Room for the longest of the usual texts of the results, with a little to spare.
int widthForUsualResults(QLineEdit* field) {
    constexpr int breathingRoom = 8;
    int width = 0;
    for (const char* text : {"p = .000, not significant at the .05 level",
                             "100.0 % either way, 50.0 % in this direction"}) {
        width = std::max(width, design::widthToShowWhole(field, QString::fromUtf8(text)));
    }
    return width + breathingRoom;
}

// A layout that honours it keeps the widget's room while it is hidden.
void keepRoomWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// What each result means, one line each, and what they all assume.
QStringList explanation() {
    const char* lines[] = {
        "Raw points of two scales cannot be subtracted: where the tests' means or SDs differ, the "
        "<b>second score is put on the first test's scale</b>, y\u2032 = meanX + (y \u2212 "
        "meanY)\u00b7SDx/SDy, and every figure is in the first test's points.",
        "<b>Reliability of the difference</b>: the share of the spread of differences that is "
        "true difference rather than measurement error, (Rxx + Ryy \u2212 2\u00b7Rxy) / (2 "
        "\u2212 2\u00b7Rxy).",
        "<b>SD of the difference</b>: how far differences spread in the population, "
        "SDx\u00b7\u221a(2 \u2212 2\u00b7Rxy).",
        "<b>Standard error of the difference</b>: how far measurement error alone spreads a "
        "person's difference, SDx\u00b7\u221a(2 \u2212 Rxx \u2212 Ryy).",
        "<b>Critical difference</b>: z \u00b7 standard error, the smallest difference that is "
        "significant at the level of significance, 1 \u2212 the confidence level.",
        "<b>Difference between the scores</b>: d = x \u2212 y\u2032, judged against 0, the mean "
        "difference on the common scale.",
        "<b>Significance</b>: the two-sided chance p that measurement error alone makes a "
        "difference at least this far from 0; significant when p is below 1 \u2212 the level.",
        "<b>Frequency</b>: the share of people whose difference lies at least this far from 0, "
        "either way, and in the direction of this person's difference.",
        "<b>Interval of the true difference</b>: the difference moved towards 0 by the "
        "reliability Rdd, Rdd\u00b7d \u00b1 z \u00b7 SD of the difference \u00b7 "
        "\u221a(Rdd\u00b7(1 \u2212 Rdd)).",
        "All of them assume classical test theory, with normally distributed scores. F1 opens the "
        "help: what to type, the formulas and their sources.",
    };
    QStringList paragraphs;
    for (const char* line : lines) {
        paragraphs.append(QString::fromUtf8(line));
    }
    return paragraphs;
}

} // namespace

ScoreDifferenceWnd::ScoreDifferenceWnd(const std::optional<Coefficients>& fromCalculator)
    : ToolWnd(QStringLiteral("ScoreDifferenceWnd"),
              QString::fromUtf8(quorvel::facts::scoreDifferenceTitle),
              QStringLiteral(":/help/score-difference.html")) {
    CreateControls();
    if (fromCalculator) {
        takeCoefficients(*fromCalculator);
    }
    fitToScreen(resultField(Result::Reliability));
    open(firstEmptyEntry());
}

void ScoreDifferenceWnd::CreateControls() {
    auto* columns = new QHBoxLayout;
    columns->addWidget(makeEntries());
    columns->addWidget(makeResults());
    // Everything in a scroll area: the window asks for room for all of it, and on a screen too
    // small (a laptop's with a taskbar) it is resized to fit, the rest reached by scrolling.
    auto* content = new QWidget;
    auto* window = new QVBoxLayout(content);
    window->addLayout(columns);
    QHBoxLayout* buttons = makeResultButtons();
    buttons->addStretch();
    // Every letter of "Save Tests" and "Open Tests" is another control's mnemonic here (V is Save
    // Report's, in every Tools window): Ctrl+S saves and Ctrl+O opens, as in a document.
    saveTestsBtn_ = addButton(buttons, "SaveTestsBtn", QStringLiteral("Save Tests..."));
    openTestsBtn_ = addButton(buttons, "OpenTestsBtn", QStringLiteral("Open Tests..."));
    window->addLayout(buttons);
    window->addWidget(makeStatusLine());
    window->addWidget(makeExplanation(explanation(), QStringLiteral("What the results mean")));
    // Room the window keeps after a line of results is hidden again goes below it all, so that
    // nothing above moves.
    window->addStretch(1);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(new FittedScrollArea(content));
    setTabOrderOf(tabOrder());
    connect(saveTestsBtn_, &QPushButton::clicked, this, &ScoreDifferenceWnd::SaveTestsBtn_Action);
    connect(openTestsBtn_, &QPushButton::clicked, this, &ScoreDifferenceWnd::OpenTestsBtn_Action);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &ScoreDifferenceWnd::SaveTestsBtn_Action);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
            &ScoreDifferenceWnd::OpenTestsBtn_Action);
}

QWidget* ScoreDifferenceWnd::makeEntries() {
    auto* group = new QGroupBox(QStringLiteral("Entries"));
    auto* form = new QFormLayout(group);
    constexpr int nameLength = static_cast<int>(quorvel::testNameLength);
    firstNameFld_ = addTextEntry(form, "FirstNameFld", QStringLiteral("Name of the first test:"),
                                 QString(), nameLength);
    secondNameFld_ = addTextEntry(form, "SecondNameFld", QStringLiteral("Name of the second test:"),
                                  QString(), nameLength);
    for (const EntryDesign& design : entryDesigns) {
        entries_[design.entry] =
            addNumberEntry(form, design.name, QString::fromUtf8(design.label) + QLatin1Char(':'),
                           QString::fromLatin1(design.start), sd::charactersOf(design.entry));
    }
    addLevelBox(form);
    return group;
}

// A grid rather than a form: a form closes up a hidden row, a grid keeps the room of a widget
// that asks for it, so that the results below the converted score stay put whether the scales
// differ or not.
QWidget* ScoreDifferenceWnd::makeResults() {
    auto* group = new QGroupBox(QStringLiteral("Results"));
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const ResultDesign& design : resultDesigns) {
        QLineEdit* field =
            makeResultField(QLatin1String(design.name), QString::fromUtf8(design.label));
        field->setMinimumWidth(widthForUsualResults(field));
        auto* label = new QLabel(QString::fromUtf8(design.label) + QLatin1Char(':'));
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
        results_[design.result] = field;
        resultLabels_[design.result] = label;
    }
    // The rows keep their heights; what the group has to spare lies below them.
    grid->setRowStretch(row, 1);
    keepRoomWhenHidden(resultLabels_[Result::SecondOnFirstScale]);
    keepRoomWhenHidden(results_[Result::SecondOnFirstScale]);
    showSecondOnFirstScale(false);
    return group;
}

// The line of the converted score, seen and read only where the tests' scales differ.
void ScoreDifferenceWnd::showSecondOnFirstScale(bool shown) {
    resultLabels_[Result::SecondOnFirstScale]->setVisible(shown);
    resultField(Result::SecondOnFirstScale)->setVisible(shown);
}

// The coefficients the user has just typed into the calculator.
void ScoreDifferenceWnd::takeCoefficients(const Coefficients& coefficients) {
    entryField(Entry::Rxx)->setText(coefficients.rxx);
    entryField(Entry::Ryy)->setText(coefficients.ryy);
    entryField(Entry::Rxy)->setText(coefficients.rxy);
}

// Tab goes down the entries and the level, then to the buttons, then to the results.
QList<QWidget*> ScoreDifferenceWnd::tabOrder() const {
    QList<QWidget*> order{firstNameFld_, secondNameFld_};
    order.append(QList<QWidget*>(entries_.begin(), entries_.end()));
    order << LevelBox() << ComputeBtn() << ClearBtn() << CopyResultsBtn() << SaveReportBtn()
          << saveTestsBtn_ << openTestsBtn_;
    order.append(QList<QWidget*>(results_.begin(), results_.end()));
    return order;
}

// Where the user starts typing: most often the first score, once the coefficients have come from
// the calculator.
QWidget* ScoreDifferenceWnd::firstEmptyEntry() const {
    const auto empty = std::find_if(entries_.begin(), entries_.end(),
                                    [](const QLineEdit* entry) { return entry->text().isEmpty(); });
    return empty != entries_.end() ? *empty : entries_[Entry::Rxx];
}

void ScoreDifferenceWnd::compute(WhenRefused whenRefused) {
    const TypedEntries<Entry> typed(entries_);
    const auto outcome = sd::computeScoreDifference(typed.texts, level());
    if (const auto* refusal = std::get_if<sd::Refusal>(&outcome)) {
        refuse(entryField(refusal->entry), fromStd(refusal->message), whenRefused);
        return;
    }
    showResults(std::get<sd::Results>(outcome));
}

void ScoreDifferenceWnd::showResults(const sd::Results& results) {
    const sd::DisplayTexts texts = sd::formatResults(results);
    for (const Result result : quorvel::allOf<Result>()) {
        const auto& shown = texts[result];
        showWhole(resultField(result), shown ? QString::fromStdString(*shown) : QString());
    }
    showSecondOnFirstScale(texts[Result::SecondOnFirstScale].has_value());
    // A result that needs more room widens the window, as far as the screen allows. The fields
    // share their column: any one of them tells the parts around it to ask again.
    fitToScreen(resultField(Result::Reliability));
}

void ScoreDifferenceWnd::clearResults() {
    for (QLineEdit* field : results_) {
        field->clear();
    }
    showSecondOnFirstScale(false);
}

void ScoreDifferenceWnd::clearForNextPerson() {
    entryField(Entry::ScoreX)->clear();
    entryField(Entry::ScoreY)->clear();
    clearResults();
    entryField(Entry::ScoreX)->setFocus(Qt::OtherFocusReason);
}

bool ScoreDifferenceWnd::secondScoreConverted() const {
    return !resultField(Result::SecondOnFirstScale)->text().isEmpty();
}

bool ScoreDifferenceWnd::hasResults() const {
    return !resultField(Result::Reliability)->text().isEmpty();
}

// "Score on the first test" becomes "Score on VCI" once the first test has a name.
QString ScoreDifferenceWnd::withTestNames(QString text) const {
    const QString first = firstNameFld_->text().simplified();
    const QString second = secondNameFld_->text().simplified();
    if (!first.isEmpty() && !second.isEmpty()) {
        text.replace(QLatin1String("between the tests"),
                     QStringLiteral("between %1 and %2").arg(first, second));
    }
    if (!first.isEmpty()) {
        text.replace(QLatin1String("the first test"), first);
    }
    if (!second.isEmpty()) {
        text.replace(QLatin1String("the second test"), second);
    }
    return text;
}

// A result's name as the report gives it: with the level where the figure depends on it, and
// with the direction of the difference (and its scale, where the second score was converted).
QString ScoreDifferenceWnd::reportName(Result result) const {
    const QString name = resultField(result)->accessibleName();
    switch (result) {
    case Result::CriticalDifference:
    case Result::Interval:
        return withLevel(name);
    case Result::Difference: {
        QString direction = QStringLiteral(" (the first test minus the second test");
        if (secondScoreConverted()) {
            direction += QStringLiteral(" on the first test's scale");
        }
        return withTestNames(name + direction + QLatin1Char(')'));
    }
    case Result::SecondOnFirstScale:
        return withTestNames(name);
    default:
        return name;
    }
}

quorvel::report::Report ScoreDifferenceWnd::buildReport() const {
    quorvel::report::Report report = startReport();
    report.blankLineBetweenBlocks = false;
    quorvel::report::Lines entries;
    for (const QLineEdit* entry : entries_) {
        addFilled(entries, withTestNames(entry->accessibleName()), entry->text());
    }
    quorvel::report::Lines results;
    for (const Result result : quorvel::allOf<Result>()) {
        addFilled(results, reportName(result), resultField(result)->text());
    }
    report.parts = {{"Entries", {entries}}, {"Results", {results}}};
    return report;
}

// ---- the tests in a file ---------------------------------------------------------------------

// Saves the tests' figures, never the scores; entries the window would refuse are refused here
// first, so that every file saved opens and computes.
void ScoreDifferenceWnd::SaveTestsBtn_Action() {
    const TypedEntries<Entry> typed(entries_);
    const QByteArray firstName = firstNameFld_->text().trimmed().toUtf8();
    const QByteArray secondName = secondNameFld_->text().trimmed().toUtf8();
    const auto outcome = sd::readTestFigures(typed.texts, viewOf(firstName), viewOf(secondName));
    if (const auto* refusal = std::get_if<sd::Refusal>(&outcome)) {
        refuseAt(entryField(refusal->entry), fromStd(refusal->message));
        return;
    }
    files_.saveWith([&outcome](const QString& path) {
        return quorvel::testpairfile::writeTestsFile(path, std::get<sd::TestFigures>(outcome));
    });
}

void ScoreDifferenceWnd::OpenTestsBtn_Action() {
    const QString path = files_.askWhichToOpen();
    if (!path.isEmpty()) {
        openTests(path);
    }
}

bool ScoreDifferenceWnd::openTests(const QString& path) {
    const auto outcome = quorvel::testpairfile::readTestsFile(path);
    if (const auto* reason = std::get_if<QString>(&outcome)) {
        files_.refuseToOpen(path, *reason);
        return false;
    }
    applyTests(std::get<sd::TestFigures>(outcome));
    // The cursor in the first score, the next thing to type.
    entryField(Entry::ScoreX)->setFocus(Qt::OtherFocusReason);
    return true;
}

// Everything but the scores, which stay. The results belonged to the figures before.
void ScoreDifferenceWnd::applyTests(const sd::TestFigures& tests) {
    clearResults();
    firstNameFld_->setText(QString::fromStdString(tests.firstName));
    secondNameFld_->setText(QString::fromStdString(tests.secondName));
    for (QLineEdit* name : {firstNameFld_, secondNameFld_}) {
        name->setCursorPosition(0); // a long name shows its beginning
    }
    for (const Entry entry : quorvel::allOf<Entry>()) {
        if (sd::isTestEntry(entry)) {
            entries_[entry]->setText(fromStd(quorvel::entryText(tests.values[entry])));
        }
    }
}
