#include "ProfileWnd.h"

#include "BatteryEntries.h"
#include "FittedScrollArea.h"
#include "LowScoresView.h"
#include "ProfileChart.h"
#include "ProfileResultsView.h"
#include "ResultsTable.h"
#include "SystemBeep.h"
#include "Texts.h"
#include "formatting.h"
#include "matrixpaste.h"
#include "quorvel_facts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace pf = quorvel::profile;

namespace {

constexpr int firstTests = 3;

// A layout and the layouts within it forget the sizes they worked out.
void invalidateAll(QLayout* layout) {
    layout->invalidate();
    for (int index = 0; index < layout->count(); ++index) {
        if (QLayout* inner = layout->itemAt(index)->layout()) {
            invalidateAll(inner);
        }
    }
}

// Rows added before the window has had a moment to lay itself out again leave its layouts with
// the sizes they had before: from the widget that changed up to the window, each is told to ask
// its contents again.
void askAgainForSizes(QWidget* changed) {
    for (QWidget* widget = changed; widget; widget = widget->parentWidget()) {
        widget->updateGeometry();
        if (widget->layout()) {
            invalidateAll(widget->layout());
        }
        if (widget->isWindow()) {
            break;
        }
    }
}

} // namespace

ProfileWnd::ProfileWnd()
    : ToolWnd(QStringLiteral("ProfileWnd"), QString::fromUtf8(quorvel::facts::profileTitle),
              QStringLiteral(":/help/profile.html")) {
    CreateControls();
    addBatteryKeys();
    entries_->setTestCount(firstTests);
    fitToScreen();
    open(entries_->firstScore());
}

void ProfileWnd::CreateControls() {
    auto* left = new QVBoxLayout;
    entries_ = new BatteryEntries(*this);
    // The entries are never cut at the side while the screen is wide enough: the results give
    // way instead.
    entriesArea_ = new FittedScrollArea(entries_, FittedScrollArea::Width::Keeps);
    left->addWidget(entriesArea_, 1);
    left->addWidget(makeOptions());
    left->addWidget(makeButtons());
    results_ = new ProfileResultsView;
    // The entries take the width they ask for; the results and the chart take the rest.
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addWidget(results_, 1);

    computeAgainOnChange(adjustBox_);
    computeOnReturn(LowScores()->PercentileBox());
    connect(entries_, &BatteryEntries::batteryOpened, LowScores(), &LowScoresView::setPercentile);
    // Texts held for Ctrl+Z must never come back into entries that now belong to other tests.
    connect(entries_, &BatteryEntries::batteryOpened, this, &ProfileWnd::forgetUndoableStep);
    connect(entries_, &BatteryEntries::resultsOutdated, this, &ProfileWnd::clearResults);
    connect(entries_, &BatteryEntries::testCountChanged, this, &ProfileWnd::afterTestCountChanged);
    connect(addTestBtn_, &QPushButton::clicked, this, &ProfileWnd::AddTestBtn_Action);
    connect(removeTestBtn_, &QPushButton::clicked, this, &ProfileWnd::RemoveTestBtn_Action);
    connect(saveBatteryBtn_, &QPushButton::clicked, this, &ProfileWnd::SaveBatteryBtn_Action);
    connect(openBatteryBtn_, &QPushButton::clicked, this, &ProfileWnd::OpenBatteryBtn_Action);
}

QWidget* ProfileWnd::makeOptions() {
    auto* options = new QWidget;
    auto* form = new QFormLayout(options);
    form->setContentsMargins(0, 0, 0, 0);
    addLevelBox(form);
    adjustBox_ = new QCheckBox(QStringLiteral("Ad&just for the number of comparisons"));
    adjustBox_->setObjectName(QStringLiteral("AdjustBox"));
    computeOnReturn(adjustBox_);
    form->addRow(adjustBox_);
    return options;
}

// Two rows under the entries: what Compute, Clear and Copy Results do with a person's scores,
// then what changes the battery; the status line under them.
QWidget* ProfileWnd::makeButtons() {
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* person = makeResultButtons();
    person->addStretch();
    auto* battery = new QHBoxLayout;
    addTestBtn_ = addButton(battery, "AddTestBtn", QStringLiteral("Add &Test"));
    removeTestBtn_ = addButton(battery, "RemoveTestBtn", QStringLiteral("&Remove Test"));
    saveBatteryBtn_ = addButton(battery, "SaveBatteryBtn", QStringLiteral("&Save Battery..."));
    openBatteryBtn_ = addButton(battery, "OpenBatteryBtn", QStringLiteral("&Open Battery..."));
    battery->addStretch();
    layout->addLayout(person);
    layout->addLayout(battery);
    layout->addWidget(makeStatusLine());
    return rows;
}

// ---- the parts ---------------------------------------------------------------------------------

int ProfileWnd::testCount() const {
    return entries_->testCount();
}

QLineEdit* ProfileWnd::entryField(const EntryId& entry) const {
    return entries_->entryField(entry);
}

QComboBox* ProfileWnd::ScaleBox() const {
    return entries_->ScaleBox();
}

QCheckBox* ProfileWnd::SameCorrelationBox() const {
    return entries_->SameCorrelationBox();
}

ResultsTable* ProfileWnd::DeviationsTable() const {
    return results_->DeviationsTable();
}

ResultsTable* ProfileWnd::PairsTable() const {
    return results_->PairsTable();
}

QLineEdit* ProfileWnd::WholeProfileFld() const {
    return results_->WholeProfileFld();
}

ProfileChart* ProfileWnd::Chart() const {
    return results_->Chart();
}

LowScoresView* ProfileWnd::LowScores() const {
    return results_->LowScores();
}

// ---- the tests ---------------------------------------------------------------------------------

void ProfileWnd::makeEntriesFor(const QStringList& entryNames) {
    const auto tests = entryNames.filter(QRegularExpression(QStringLiteral("^NameFld\\d+$")));
    if (!tests.isEmpty()) {
        entries_->setTestCount(static_cast<int>(tests.size()));
        fitToScreen();
    }
}

void ProfileWnd::afterTestCountChanged() {
    forgetUndoableStep();
    addTestBtn_->setEnabled(testCount() < pf::mostTests);
    removeTestBtn_->setEnabled(testCount() > pf::fewestTests);
    setTabOrderOf(tabOrder());
    clearResults();
    if (isVisible()) {
        fitToScreen();
    }
}

void ProfileWnd::AddTestBtn_Action() {
    entries_->setTestCount(testCount() + 1);
    QLineEdit* name = entries_->lastName();
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
}

// The test whose entry has the cursor or last had it, or the last test; the cursor, where it
// was in the test's row, goes to the same entry of the row now in its place.
void ProfileWnd::RemoveTestBtn_Action() {
    if (testCount() <= pf::fewestTests) {
        soundSystemBeep();
        return;
    }
    const int test = entries_->currentTest();
    const QString name = entries_->testName(test);
    const EntryId hadCursor = cursorEntryOf(test);
    entries_->removeTest(test);
    const int now = std::min(test, testCount() - 1);
    placeCursor(hadCursor, now);
    say(QStringLiteral("Removed %1").arg(name));
}

// Alt+Shift+Up and Down: the test swaps places with the one above or below, the cursor going
// with it.
void ProfileWnd::moveCurrentTest(int by) {
    const int test = entries_->currentTest();
    const QString name = entries_->testName(test);
    const EntryId hadCursor = cursorEntryOf(test);
    if (!entries_->moveTest(test, by)) {
        soundSystemBeep();
        say(QStringLiteral("%1 is the %2 test already")
                .arg(name, by < 0 ? QStringLiteral("first") : QStringLiteral("last")));
        return;
    }
    forgetUndoableStep();
    placeCursor(hadCursor, test + by);
    say(QStringLiteral("Moved %1 %2, to place %3 of %4")
            .arg(name, by < 0 ? QStringLiteral("up") : QStringLiteral("down"))
            .arg(test + by + 1)
            .arg(testCount()));
}

// Which entry of the test's row has the cursor: its kind, or a scale's mean (none of a row's)
// when the cursor is elsewhere.
ProfileWnd::EntryId ProfileWnd::cursorEntryOf(int test) const {
    const QWidget* focused = QApplication::focusWidget();
    for (const EntryId entry :
         {EntryId::name(test), EntryId::score(test), EntryId::reliability(test)}) {
        if (focused && focused == entryField(entry)) {
            return entry;
        }
    }
    return EntryId::scaleMean();
}

void ProfileWnd::placeCursor(EntryId hadCursor, int test) {
    if (hadCursor.kind == pf::EntryKind::ScaleMean) {
        return;
    }
    hadCursor.test = test;
    if (QLineEdit* entry = entryField(hadCursor)) {
        entry->setFocus(Qt::OtherFocusReason);
    }
}

// Ctrl+Delete removes the current test, Alt+Shift+Up and Down move it.
const std::array<ProfileWnd::BatteryKey, 3>& ProfileWnd::batteryKeys() {
    static const std::array<BatteryKey, 3> keys{{
        {Qt::CTRL | Qt::Key_Delete, [](ProfileWnd& window) { window.RemoveTestBtn_Action(); }},
        {Qt::ALT | Qt::SHIFT | Qt::Key_Up, [](ProfileWnd& window) { window.moveCurrentTest(-1); }},
        {Qt::ALT | Qt::SHIFT | Qt::Key_Down,
         [](ProfileWnd& window) { window.moveCurrentTest(+1); }},
    }};
    return keys;
}

// The battery keys are shortcuts of the window where the cursor is in no entry, and caught by
// the filter on the entries where it is (a text entry takes Ctrl+Delete for itself).
void ProfileWnd::addBatteryKeys() {
    for (const BatteryKey& key : batteryKeys()) {
        connect(new QShortcut(QKeySequence(key.keys), this), &QShortcut::activated, this,
                [this, act = key.act] { act(*this); });
    }
}

bool ProfileWnd::batteryKey(const QKeyEvent& key) {
    // The arrows of the numeric keypad move a test as the others do.
    const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key()));
    for (const BatteryKey& battery : batteryKeys()) {
        if (pressed == battery.keys) {
            battery.act(*this);
            return true;
        }
    }
    return false;
}

bool ProfileWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (batteryKey(key) || (key.matches(QKeySequence::Paste) &&
                                entries_->isCorrelationEntry(watched) && pasteMatrix())) {
            return true;
        }
    }
    return ToolWnd::eventFilter(watched, event);
}

// Ctrl+V in a correlation with more than one number on the clipboard fills the whole matrix, as
// one step that Ctrl+Z right after it undoes, or refuses the block and changes nothing; false,
// leaving the key to the entry, for a single number.
bool ProfileWnd::pasteMatrix() {
    const QString text = QApplication::clipboard()->text();
    const QByteArray bytes = text.toUtf8();
    if (!pf::holdsSeveralNumbers(viewOf(bytes))) {
        return false;
    }
    const bool wasSame = SameCorrelationBox()->isChecked();
    QWidget* pastedInto = QApplication::focusWidget();
    noteBeforeUndoableStep();
    const QString refusal = entries_->pasteMatrix(text);
    if (!refusal.isEmpty()) {
        refuseAt(pastedInto, refusal);
        return true;
    }
    if (pastedInto == entryField(EntryId::correlationForEveryPair())) { // hidden now
        entryField(EntryId::correlation({0, 1}))->setFocus(Qt::OtherFocusReason);
    }
    QString said = QStringLiteral("Pasted the correlations of the %1 tests").arg(testCount());
    if (wasSame) {
        said += QStringLiteral(": Same correlation for every pair is unchecked");
    }
    const QString undoable = said + QStringLiteral("; Ctrl+Z undoes the paste");
    say(noteAfterUndoableStep(undoable,
                              QStringLiteral("Paste undone: the correlations are as they were"))
            ? undoable
            : said);
    return true;
}

void ProfileWnd::SaveBatteryBtn_Action() {
    entries_->save(LowScores()->percentile());
}

void ProfileWnd::OpenBatteryBtn_Action() {
    entries_->openFromDialog();
}

bool ProfileWnd::openBattery(const QString& path) {
    return entries_->open(path);
}

// Tab goes through the entries, the options, the buttons and the results.
QList<QWidget*> ProfileWnd::tabOrder() const {
    QList<QWidget*> order = entries_->tabOrder();
    order << LevelBox() << adjustBox_ << ComputeBtn() << ClearBtn() << CopyResultsBtn()
          << SaveReportBtn() << addTestBtn_ << removeTestBtn_ << saveBatteryBtn_ << openBatteryBtn_
          << WholeProfileFld() << DeviationsTable() << PairsTable() << LowScores()->PercentileBox()
          << LowScores()->Table();
    return order;
}

// ---- computing ---------------------------------------------------------------------------------

pf::Options ProfileWnd::options() const {
    return {level(), adjustBox_->isChecked()};
}

void ProfileWnd::compute(WhenRefused whenRefused) {
    const BatteryEntries::Typed typed = entries_->typedTexts();
    const auto outcome = pf::computeProfile(typed.texts, options());
    if (const auto* refusal = std::get_if<pf::Refusal>(&outcome)) {
        refuse(entryField(refusal->entry), fromStd(refusal->message), whenRefused);
        return;
    }
    results_->showResults(std::get<pf::Results>(outcome), entries_->testNames());
}

void ProfileWnd::clearResults() {
    results_->clearResults(testCount());
}

void ProfileWnd::clearForNextPerson() {
    entries_->clearScores();
    clearResults();
    entries_->firstScore()->setFocus(Qt::OtherFocusReason);
}

bool ProfileWnd::hasResults() const {
    return results_->hasResults();
}

// A table's title with the level its critical values and verdicts depend on, and the
// adjustment where there is one: "Each pair of scores (95 %, adjusted for 10 comparisons)".
QString ProfileWnd::reportTitle(const ResultsTable* table, int comparisons) const {
    const QString title = table->accessibleName();
    if (!adjustBox_->isChecked() || comparisons == 1) {
        return withLevel(title);
    }
    return QStringLiteral("%1 (%2, adjusted for %3 comparisons)")
        .arg(title, QString::fromStdString(quorvel::formatLevel(level())))
        .arg(comparisons);
}

quorvel::report::Report ProfileWnd::buildReport() const {
    // A report is whole: the count of low scores, a fraction of a second, is waited for.
    LowScores()->finishCounting();
    quorvel::report::Report report = startReport();
    report.parts = {
        {"Entries", entries_->report()},
        {"Results",
         results_->report(reportTitle(DeviationsTable(), pf::deviationComparisons(testCount())),
                          reportTitle(PairsTable(), pf::pairCount(testCount())))},
        {"How common this many low scores is", LowScores()->report()}};
    return report;
}

ChartPainter ProfileWnd::reportChart() const {
    const std::optional<ProfileChart::Profile>& profile = Chart()->profile();
    if (!profile) {
        return {};
    }
    return [shown = *profile](QPainter& painter, const QRectF& area) {
        ProfileChart::draw(painter, area.toRect(), shown);
    };
}

// ---- the window's size ------------------------------------------------------------------------

// The room the screen leaves the window, less the frame and title bar a window manager adds.
QSize ProfileWnd::room() const {
    const QScreen* shownOn = screen();
    if (!shownOn) {
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    }
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(16, 40);
    return shownOn->availableGeometry().size() - frame;
}

// As large as the controls ask, within the screen: the parts that scroll give way.
QSize ProfileWnd::sizeHint() const {
    return ToolWnd::sizeHint().boundedTo(room());
}

// A window grown past the bottom or the right of its screen moves back onto it.
void ProfileWnd::keepOnScreen() {
    const QScreen* shownOn = screen();
    if (!shownOn || !isVisible()) {
        return;
    }
    const QRect available = shownOn->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    move(frame.topLeft());
}

void ProfileWnd::fitToScreen() {
    QList<QWidget*> changed = entries_->partsSizedByTests();
    changed.append(PairsTable()->parentWidget());
    for (QWidget* part : changed) {
        askAgainForSizes(part);
    }
    // The entries keep their width as long as the results keep the least they need.
    const QMargins margins = layout()->contentsMargins();
    entriesArea_->keepAtMost(room().width() - margins.left() - margins.right() -
                             layout()->spacing() - results_->minimumSizeHint().width());
    askAgainForSizes(entriesArea_);
    resize(sizeHint());
    keepOnScreen();
}
