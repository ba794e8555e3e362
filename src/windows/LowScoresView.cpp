#include "LowScoresView.h"

#include "ResultsTable.h"
#include "Texts.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <stop_token>
#include <thread>
#include <utility>

namespace ls = quorvel::lowscores;

// A count under way: the thread that counts, and where it leaves its result, which is read only
// once the thread has been joined.
struct LowScoresView::Count {
    std::optional<ls::BaseRates> rates;
    std::jthread thread;
};

namespace {

QStringList headers() {
    QStringList names;
    for (const ls::Column column : quorvel::allOf<ls::Column>()) {
        names.append(fromStd(ls::headerOf(column)));
    }
    return names;
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* wrappedLine(const QString& objectName) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

LowScoresView::LowScoresView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeChoice());
    const QString title = fromStd(ls::tableTitle);
    layout->addWidget(heading(title));
    table_ = new ResultsTable(title, headers());
    table_->setObjectName(QStringLiteral("LowScoresTable"));
    table_->setFigureColumns(
        {ls::Column::AtLeast, ls::Column::LowScores, ls::Column::LowDeviations});
    layout->addWidget(table_);
    table_->installEventFilter(this);
    personLine_ = wrappedLine(QStringLiteral("LowScoresPersonLine"));
    note_ = wrappedLine(QStringLiteral("LowScoresNote"));
    layout->addWidget(personLine_);
    layout->addWidget(note_);
}

// The thread stops before the view goes, and what it may have posted goes with the view.
LowScoresView::~LowScoresView() {
    stop();
}

// The table reached by the keyboard brings the whole part into view where the results scroll, so
// that its rows and the person's line under it are seen, not the table's head alone.
bool LowScoresView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::FocusIn) {
        bringWholeIntoView();
    }
    return QWidget::eventFilter(watched, event);
}

void LowScoresView::bringWholeIntoView() {
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(above)) {
            area->ensureWidgetVisible(this, 0, 0);
            return;
        }
    }
}

// "Unusually low: below the [5th percentile]", read as one phrase.
QWidget* LowScoresView::makeChoice() {
    percentileBox_ = new QComboBox;
    percentileBox_->setObjectName(QStringLiteral("PercentileBox"));
    for (const ls::Percentile percentile : quorvel::allOf<ls::Percentile>()) {
        percentileBox_->addItem(fromStd(ls::textOf(percentile)));
    }
    percentileBox_->setCurrentIndex(static_cast<int>(quorvel::indexOf(ls::firstPercentile)));
    const QString label = fromStd(ls::percentileLabel);
    percentileBox_->setAccessibleName(label);
    auto* buddy = new QLabel(QLatin1Char('&') + label);
    buddy->setBuddy(percentileBox_);
    connect(percentileBox_, &QComboBox::currentIndexChanged, this, &LowScoresView::countAgain);

    auto* choice = new QWidget;
    auto* row = new QHBoxLayout(choice);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buddy);
    row->addWidget(percentileBox_);
    row->addStretch();
    return choice;
}

ls::Percentile LowScoresView::percentile() const {
    return quorvel::allOf<ls::Percentile>()[static_cast<std::size_t>(
        std::max(percentileBox_->currentIndex(), 0))];
}

void LowScoresView::setPercentile(ls::Percentile percentile) {
    percentileBox_->setCurrentIndex(static_cast<int>(quorvel::indexOf(percentile)));
}

// ---- counting ----------------------------------------------------------------------------------

void LowScoresView::count(const ls::Person& person) {
    person_ = person;
    start();
}

void LowScoresView::countAgain() {
    if (person_) {
        start();
    }
}

// The thread takes copies of what it counts from, touches nothing of the view's, and posts its
// number back to the window's thread when done.
void LowScoresView::start() {
    stop();
    showCounting();
    running_ = std::make_unique<Count>();
    running_->thread = std::jthread([this, number = countNumber_, rates = &running_->rates,
                                     tests = person_->tests, correlations = person_->correlations,
                                     percentile = percentile()](std::stop_token stop) {
        *rates = ls::computeBaseRates(tests, correlations, percentile, stop);
        QMetaObject::invokeMethod(
            this, [this, number] { finished(number); }, Qt::QueuedConnection);
    });
}

// Asks a count under way to stop and waits for it, a few thousand draws at most; whatever it
// posted is stale from now on.
void LowScoresView::stop() {
    ++countNumber_;
    if (running_) {
        running_->thread.request_stop();
        running_->thread.join();
        running_.reset();
    }
}

void LowScoresView::finished(unsigned number) {
    if (number != countNumber_ || !running_) {
        return;
    }
    running_->thread.join();
    const std::optional<ls::BaseRates> rates = std::move(running_->rates);
    running_.reset();
    show(rates);
}

// The count's own posting finds it done, and is dropped.
void LowScoresView::finishCounting() {
    finished(countNumber_);
}

bool LowScoresView::isCounting() const {
    return running_ != nullptr;
}

// ---- what is shown -----------------------------------------------------------------------------

void LowScoresView::showCounting() {
    table_->setRows(QList<QStringList>(person_->tests));
    const QString counting = fromStd(ls::countingText);
    personLine_->setText(counting);
    note_->clear();
    table_->setAccessibleDescription(counting);
}

void LowScoresView::show(const std::optional<ls::BaseRates>& rates) {
    if (!rates) {
        const QString notCounted = fromStd(ls::notCountedText);
        personLine_->setText(notCounted);
        table_->setAccessibleDescription(notCounted);
        Q_EMIT counted();
        return;
    }
    const ls::Shown shown = ls::describe(*rates, *person_, percentile());
    QList<QStringList> rows;
    for (const auto& row : shown.rows) {
        QStringList cells;
        for (const std::string& cell : row) {
            cells.append(QString::fromStdString(cell));
        }
        rows.append(cells);
    }
    table_->setRows(rows);
    personLine_->setText(fromStd(shown.personLine));
    note_->setText(fromStd(shown.note));
    table_->setAccessibleDescription(personLine_->text() + QStringLiteral(". ") + note_->text());
    Q_EMIT counted();
}

// Typing empties the results key by key: once they are empty, nothing more is done.
void LowScoresView::clear(int tests) {
    stop();
    person_.reset();
    if (table_->rowCount() == tests && personLine_->text().isEmpty() && table_->isEmpty()) {
        return;
    }
    table_->setRows(QList<QStringList>(tests));
    personLine_->clear();
    note_->clear();
    table_->setAccessibleDescription(QString());
}

std::vector<quorvel::report::Block> LowScoresView::report() const {
    if (!person_) {
        return {};
    }
    quorvel::report::Table table = table_->asReportTable();
    table.title = ls::reportTitle(percentile());
    table.notes.push_back(personLine_->text().toStdString());
    if (!note_->text().isEmpty()) {
        table.notes.push_back(note_->text().toStdString());
    }
    return {table};
}
