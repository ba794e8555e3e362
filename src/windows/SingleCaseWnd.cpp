#include "SingleCaseWnd.h"

#include "DesignSettings.h"
#include "FittedScrollArea.h"
#include "ResultsTable.h"
#include "Texts.h"
#include "formatting.h"
#include "quorvel_facts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sc = quorvel::singlecase;

namespace {

using Entry = sc::Entry;
using Task = sc::Task;
using Column = sc::Column;
using Line = sc::Line;

// Each entry is labelled with its noun in the core (entryLabel): "&Score of the case on the
// first task".
struct EntryDesign {
    Entry entry;
    const char* name;
    std::string_view mnemonicAt; // the mnemonic's letter starts this part of the noun
};

constexpr EntryDesign entryDesigns[] = {
    {Entry::FirstName, "FirstNameFld", "name"},
    {Entry::FirstScore, "FirstScoreFld", "score"},
    {Entry::FirstMean, "FirstMeanFld", "mean"},
    {Entry::FirstSd, "FirstSdFld", "D of"},
    {Entry::SecondName, "SecondNameFld", "econd"},
    {Entry::SecondScore, "SecondScoreFld", "ond task"},
    {Entry::SecondMean, "SecondMeanFld", "task"},
    {Entry::SecondSd, "SecondSdFld", "f the"},
    {Entry::Controls, "ControlsFld", "umber"},
    {Entry::Correlation, "CorrelationFld", "rrelation"},
};
static_assert(quorvel::rowsFollowEnumeration(entryDesigns, &EntryDesign::entry));

constexpr bool everyMnemonicInItsNoun() {
    for (const EntryDesign& design : entryDesigns) {
        if (sc::nounOf(design.entry).find(design.mnemonicAt) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}
static_assert(everyMnemonicInItsNoun());

// The entries of each task's group, from its name to its SD; the number of controls and the
// correlation follow under both groups.
struct TaskEntries {
    Entry first;
    Entry last;
    const char* title;
};

constexpr quorvel::EnumArray<Task, TaskEntries> taskEntries{{{
    {Entry::FirstName, Entry::FirstSd, "First task"},
    {Entry::SecondName, Entry::SecondSd, "Second task (optional)"},
}}};

struct LineDesign {
    Line line;
    const char* name;
};

constexpr LineDesign lineDesigns[] = {
    {Line::StandardizedDifference, "StandardizedDifferenceFld"},
    {Line::DifferenceTest, "DifferenceTestFld"},
    {Line::LargerDifference, "LargerDifferenceFld"},
    {Line::Dissociation, "DissociationFld"},
};
static_assert(quorvel::rowsFollowEnumeration(lineDesigns, &LineDesign::line));

// Until there are results the table keeps a row for each task, so that the window opens at the
// size two tasks take.
QList<QStringList> emptyRows() {
    return QList<QStringList>(static_cast<qsizetype>(quorvel::countOf<Task>));
}

QStringList columnHeaders(bool lowerIsDeficit) {
    QStringList headers;
    for (const Column column : quorvel::allOf<Column>()) {
        headers.append(fromStd(sc::headerOf(column, lowerIsDeficit)));
    }
    return headers;
}

constexpr int shareColumn = static_cast<int>(quorvel::indexOf(Column::Share));

// Room for the longest of the usual texts of the lines.
int widthForUsualLines(const QLineEdit* field) {
    int width = 0;
    for (const char* text : {"t = 10.00, p = .001", "classical dissociation"}) {
        width = std::max(width, design::widthToShowWhole(field, QString::fromUtf8(text)));
    }
    return width;
}

// What the results mean, and what they assume.
QStringList explanation() {
    const char* lines[] = {
        "<b>t</b> (Crawford &amp; Howell, 1998) compares the case with the controls as a sample "
        "of one, so that their mean and SD count as the estimates they are: (x \u2212 m) / "
        "(s\u00b7\u221a((n + 1)/n)) on n \u2212 1 degrees of freedom. A <b>deficit</b> is a "
        "one-tailed p, in the deficit's direction, below what the level leaves out (.05 at "
        "95 %).",
        "<b>Z-CC</b> = (x \u2212 m) / s, the case's distance from the controls' mean in their "
        "SDs, with its interval from the non-central t (Crawford &amp; Garthwaite, 2002). "
        "<b>People below the case</b> (or above it): the estimated share of the controls' "
        "population beyond the case in the deficit's direction, with \u03a6 of Z-CC's limits as "
        "its interval.",
        "For two tasks, <b>Z-DCC</b> = (z\u2081 \u2212 z\u2082) / \u221a(2 \u2212 2r), the first "
        "task minus the second; the <b>revised standardized difference test</b> (Crawford &amp; "
        "Garthwaite, 2005) judges that difference two-tailed on n \u2212 1 degrees of freedom. "
        "A <b>classical dissociation</b> is a deficit on one task only with the test "
        "significant, a <b>strong</b> one deficits on both.",
        "All of them assume normally distributed scores in the controls' population and controls "
        "matched to the case. F1 opens the help: how to type each entry, the formulas and their "
        "sources.",
    };
    QStringList paragraphs;
    for (const char* line : lines) {
        paragraphs.append(QString::fromUtf8(line));
    }
    return paragraphs;
}

} // namespace

SingleCaseWnd::SingleCaseWnd()
    : ToolWnd(QStringLiteral("SingleCaseWnd"), QString::fromUtf8(quorvel::facts::singleCaseTitle),
              QStringLiteral(":/help/single-case.html")) {
    CreateControls();
    fitToScreen(table_);
    open(entries_[Entry::FirstScore]);
}

void SingleCaseWnd::CreateControls() {
    auto* tasks = new QHBoxLayout;
    tasks->addWidget(makeTaskGroup(Task::First));
    tasks->addWidget(makeTaskGroup(Task::Second));
    // Everything in a scroll area: the window asks for room for all of it, and on a screen too
    // small (a laptop's with a taskbar) it is resized to fit, the rest reached by scrolling.
    auto* content = new QWidget;
    auto* window = new QVBoxLayout(content);
    window->addLayout(tasks);
    window->addLayout(makeSharedEntries());
    QHBoxLayout* buttons = makeResultButtons();
    buttons->addStretch();
    window->addLayout(buttons);
    window->addWidget(makeStatusLine());
    window->addWidget(makeTable());
    window->addWidget(makeLines());
    window->addWidget(makeExplanation(explanation(), QStringLiteral("What the results mean")));
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(new FittedScrollArea(content));
    setTabOrderOf(tabOrder());

    // The header follows the direction before the results are computed again for it.
    connect(lowerIsDeficitBox_, &QCheckBox::toggled, this, &SingleCaseWnd::showDirection);
    computeAgainOnChange(lowerIsDeficitBox_);
    // A name heads its row: the rows follow it as it is typed. A name given to the second task
    // alone asks for the rest of it, and the results go.
    for (const Entry name : {Entry::FirstName, Entry::SecondName}) {
        connect(entries_[name], &QLineEdit::textEdited, this, &SingleCaseWnd::renameTasks);
    }
}

void SingleCaseWnd::addEntry(QFormLayout* form, Entry entry) {
    const EntryDesign& design = entryDesigns[quorvel::indexOf(entry)];
    const QString label = entryLabel(sc::nounOf(entry), design.mnemonicAt);
    if (sc::isName(entry)) {
        entries_[entry] =
            addTextEntry(form, design.name, label, QString(), static_cast<int>(sc::nameLength));
    } else {
        entries_[entry] =
            addNumberEntry(form, design.name, label, QString(), sc::charactersOf(entry));
    }
}

QWidget* SingleCaseWnd::makeTaskGroup(Task task) {
    const TaskEntries& entries = taskEntries[task];
    auto* group = new QGroupBox(QString::fromLatin1(entries.title));
    auto* form = new QFormLayout(group);
    for (const Entry entry : quorvel::allOf<Entry>()) {
        if (entry >= entries.first && entry <= entries.last) {
            addEntry(form, entry);
        }
    }
    return group;
}

// The number of controls and the correlation, which both tasks share, then the options.
QFormLayout* SingleCaseWnd::makeSharedEntries() {
    auto* form = new QFormLayout;
    // The entries as wide as those of the tasks, not across the window.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    addEntry(form, Entry::Controls);
    addEntry(form, Entry::Correlation);
    // The core's words with the mnemonic on their first w, without the colon of a label.
    lowerIsDeficitBox_ = new QCheckBox(entryLabel(sc::lowerIsDeficitLabel, "w").chopped(1));
    lowerIsDeficitBox_->setObjectName(QStringLiteral("LowerIsDeficitBox"));
    lowerIsDeficitBox_->setChecked(true);
    computeOnReturn(lowerIsDeficitBox_);
    form->addRow(lowerIsDeficitBox_);
    addLevelBox(form);
    return form;
}

QWidget* SingleCaseWnd::makeTable() {
    table_ = new ResultsTable(QStringLiteral("Results"), columnHeaders(true));
    table_->setObjectName(QStringLiteral("ResultsTable"));
    table_->setFigureColumns(
        {Column::T, Column::DegreesOfFreedom, Column::OneTailedP, Column::TwoTailedP, Column::Zcc});
    table_->setRows(emptyRows());
    return table_;
}

QWidget* SingleCaseWnd::makeLines() {
    auto* group = new QGroupBox(QStringLiteral("Difference between the tasks"));
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (const LineDesign& design : lineDesigns) {
        const QString name = fromStd(sc::nameOf(design.line));
        QLineEdit* field = makeResultField(QLatin1String(design.name), name);
        field->setMinimumWidth(widthForUsualLines(field));
        auto* label = new QLabel(name + QLatin1Char(':'));
        label->setBuddy(field);
        form->addRow(label, field);
        lines_[design.line] = field;
    }
    return group;
}

// Tab goes down the entries in their order, the check box and the level, then to the buttons,
// the table and the lines.
QList<QWidget*> SingleCaseWnd::tabOrder() const {
    QList<QWidget*> order(entries_.begin(), entries_.end());
    order << lowerIsDeficitBox_ << LevelBox() << ComputeBtn() << ClearBtn() << CopyResultsBtn()
          << SaveReportBtn() << table_;
    order.append(QList<QWidget*>(lines_.begin(), lines_.end()));
    return order;
}

sc::Options SingleCaseWnd::options() const {
    return {level(), lowerIsDeficitBox_->isChecked()};
}

void SingleCaseWnd::compute(WhenRefused whenRefused) {
    const TypedEntries<Entry> typed(entries_);
    const auto outcome = sc::computeSingleCase(typed.texts, options());
    if (const auto* refusal = std::get_if<sc::Refusal>(&outcome)) {
        refuse(entryField(refusal->entry), fromStd(refusal->message), whenRefused);
        return;
    }
    showResults(std::get<sc::Results>(outcome));
}

void SingleCaseWnd::showResults(const sc::Results& results) {
    const sc::DisplayTexts texts = sc::formatResults(results);
    QList<QStringList> rows;
    for (const auto& row : texts.rows) {
        if (!row) {
            continue;
        }
        QStringList cells;
        for (const std::string& cell : *row) {
            cells.append(fromStd(cell));
        }
        rows.append(cells);
    }
    table_->setRows(rows);
    for (const Line line : quorvel::allOf<Line>()) {
        showWhole(lines_[line], texts.lines ? fromStd((*texts.lines)[line]) : QString());
    }
    // A table or a line that needs more room widens the window, as far as the screen allows.
    fitToScreen(table_);
    note_ = fromStd(texts.note);
}

void SingleCaseWnd::clearResults() {
    table_->setRows(emptyRows());
    for (QLineEdit* field : lines_) {
        field->clear();
    }
    note_.clear();
}

void SingleCaseWnd::clearForNextPerson() {
    entryField(Entry::FirstScore)->clear();
    entryField(Entry::SecondScore)->clear();
    clearResults();
    entryField(Entry::FirstScore)->setFocus(Qt::OtherFocusReason);
}

bool SingleCaseWnd::hasResults() const {
    return !table_->isEmpty();
}

// The last column's header says which way the share of people looks.
void SingleCaseWnd::showDirection() {
    table_->horizontalHeaderItem(shareColumn)
        ->setText(fromStd(sc::headerOf(Column::Share, lowerIsDeficitBox_->isChecked())));
    if (!hasResults()) {
        // Fitted to the new header.
        clearResults();
    }
}

void SingleCaseWnd::renameTasks() {
    if (hasResults()) {
        compute(WhenRefused::ClearResults);
    }
}

// The task's name as its row shows it, or nothing where it has none.
QString SingleCaseWnd::givenName(Task task) const {
    const Entry entry = task == Task::First ? Entry::FirstName : Entry::SecondName;
    const QByteArray typed = entries_[entry]->text().toUtf8();
    const std::string name = sc::taskName(task, viewOf(typed));
    return name == sc::taskName(task, {}) ? QString() : fromStd(name);
}

// "Score of the case on the first task" becomes "Score of the case on Naming", and
// "Correlation between the tasks in the controls" "Correlation between Naming and Copying in the
// controls", where the tasks have names.
QString SingleCaseWnd::withTaskNames(QString text) const {
    const QString first = givenName(Task::First);
    const QString second = givenName(Task::Second);
    const QLatin1String between("between the tasks");
    if (text.contains(between)) {
        return first.isEmpty() || second.isEmpty()
                   ? text
                   : text.replace(between, QStringLiteral("between %1 and %2").arg(first, second));
    }
    // A label names one task at most, so that a name is never replaced in turn.
    const QLatin1String firstTask("the first task");
    const QLatin1String secondTask("the second task");
    if (text.contains(firstTask)) {
        return first.isEmpty() ? text : text.replace(firstTask, first);
    }
    return second.isEmpty() ? text : text.replace(secondTask, second);
}

quorvel::report::Lines SingleCaseWnd::entryLines() const {
    quorvel::report::Lines lines;
    for (const Entry entry : quorvel::allOf<Entry>()) {
        const QLineEdit* field = entries_[entry];
        if (!sc::isName(entry)) {
            addFilled(lines, withTaskNames(field->accessibleName()), field->text());
        }
    }
    addFilled(lines, fromStd(sc::lowerIsDeficitLabel),
              lowerIsDeficitBox_->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"));
    return lines;
}

// The table with the level in the headers of the interval and the share, whose intervals depend
// on it.
quorvel::report::Table SingleCaseWnd::tableReport() const {
    quorvel::report::Table table = table_->asReportTable();
    for (const Column column : {Column::ZccInterval, Column::Share}) {
        std::string& header = table.header[quorvel::indexOf(column)];
        header = withLevel(fromStd(header)).toStdString();
    }
    return table;
}

// The lines of two tasks, the dissociation with the level it is judged at.
quorvel::report::Lines SingleCaseWnd::lineReport() const {
    quorvel::report::Lines lines;
    for (const Line line : quorvel::allOf<Line>()) {
        const QLineEdit* field = lines_[line];
        const QString name = line == Line::Dissociation ? withLevel(field->accessibleName())
                                                        : field->accessibleName();
        addFilled(lines, name, field->text());
    }
    return lines;
}

quorvel::report::Report SingleCaseWnd::buildReport() const {
    quorvel::report::Report report = startReport();
    quorvel::report::Table table = tableReport();
    quorvel::report::Lines difference = lineReport();
    report.parts = {{"Entries", {entryLines()}}, {"Results", {}}};
    std::vector<quorvel::report::Block>& results = report.parts.back().blocks;
    if (difference.lines.empty()) {
        table.notes.push_back(note_.toStdString());
        results.push_back(table);
    } else {
        difference.notes.push_back(note_.toStdString());
        results.push_back(table);
        results.push_back(difference);
    }
    return report;
}
