#include "ProfileResultsView.h"

#include "FittedScrollArea.h"
#include "LowScoresView.h"
#include "ProfileChart.h"
#include "ResultsTable.h"
#include "Texts.h"
#include "ToolWnd.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace pf = quorvel::profile;

namespace {

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QStringList cellsOf(const auto& row) {
    QStringList cells;
    for (const std::string& cell : row) {
        cells.append(QString::fromStdString(cell));
    }
    return cells;
}

// Rows as wide as the results usually are, to give the tables room before they are filled.
QStringList typicalDeviation() {
    return {QStringLiteral("Processing Speed"),
            QStringLiteral("100.00"),
            QStringLiteral("100.00 to 100.00"),
            QStringLiteral("-10.00"),
            QStringLiteral("10.00"),
            QStringLiteral("p = .000"),
            QStringLiteral("weakness"),
            QStringLiteral("100.0 %"),
            QStringLiteral("100.0 %"),
            QStringLiteral(".0000")};
}

QStringList typicalPair() {
    return {QStringLiteral("Processing Speed - Working Memory"),
            QStringLiteral("-10.00"),
            QStringLiteral("10.00"),
            QStringLiteral("p = .000"),
            QStringLiteral("not significant at the .05 level"),
            QStringLiteral("100.0 %"),
            QStringLiteral("100.0 %")};
}

// The width of a table showing the row, which it shows only to be measured.
int filledWidth(ResultsTable* table, const QStringList& row) {
    table->setRows({row});
    const int width = table->width();
    table->clearCells();
    return width;
}

template <typename Column> QStringList headersOf() {
    QStringList headers;
    for (const Column column : quorvel::allOf<Column>()) {
        headers.append(fromStd(pf::headerOf(column)));
    }
    return headers;
}

} // namespace

// The chart takes two parts of the height, the tables three.
ProfileResultsView::ProfileResultsView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chart_ = new ProfileChart;
    chart_->clear(fromStd(pf::emptyChartDescription()));
    layout->addWidget(chart_, 2);
    layout->addWidget(makeResults(), 3);
}

QWidget* ProfileResultsView::makeTable(ResultsTable* table, const QString& title, QLabel* note) {
    auto* part = new QWidget;
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(title));
    layout->addWidget(table);
    note->setWordWrap(true);
    layout->addWidget(note);
    return part;
}

QWidget* ProfileResultsView::makeResults() {
    auto* results = new QWidget;
    auto* layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label above its line, which grows to show the line whole once there is one.
    wholeProfileFld_ = ToolWnd::makeResultField(QStringLiteral("WholeProfileFld"),
                                                QStringLiteral("Unusualness of the whole profile"));
    auto* lineLabel = new QLabel(QStringLiteral("Unusualness of the &whole profile:"));
    lineLabel->setBuddy(wholeProfileFld_);
    layout->addWidget(lineLabel);
    layout->addWidget(wholeProfileFld_);

    const QString deviationsTitle = QStringLiteral("Each score against the person's mean");
    deviationsTable_ = new ResultsTable(deviationsTitle, headersOf<pf::DeviationColumn>());
    deviationsTable_->setObjectName(QStringLiteral("DeviationsTable"));
    const QString pairsTitle = QStringLiteral("Each pair of scores");
    pairsTable_ = new ResultsTable(pairsTitle, headersOf<pf::PairColumn>());
    pairsTable_->setObjectName(QStringLiteral("PairsTable"));
    deviationsTable_->setFigureColumns(
        {pf::DeviationColumn::Score, pf::DeviationColumn::TrueScoreInterval,
         pf::DeviationColumn::Deviation, pf::DeviationColumn::CriticalValue, pf::DeviationColumn::P,
         pf::DeviationColumn::Frequency, pf::DeviationColumn::InThisDirection,
         pf::DeviationColumn::Reliability});
    pairsTable_->setFigureColumns({pf::PairColumn::Difference, pf::PairColumn::CriticalDifference,
                                   pf::PairColumn::P, pf::PairColumn::Frequency,
                                   pf::PairColumn::InThisDirection});
    deviationsNote_ = new QLabel;
    pairsNote_ = new QLabel;
    auto* tables = new QVBoxLayout;
    tables->addWidget(makeTable(deviationsTable_, deviationsTitle, deviationsNote_));
    tables->addWidget(makeTable(pairsTable_, pairsTitle, pairsNote_));
    lowScores_ = new LowScoresView;
    tables->addWidget(lowScores_);
    tables->addStretch();
    auto* content = new QWidget;
    content->setLayout(tables);
    content->setMinimumWidth(std::max(filledWidth(deviationsTable_, typicalDeviation()),
                                      filledWidth(pairsTable_, typicalPair())));
    layout->addWidget(new FittedScrollArea(content), 1);
    return results;
}

void ProfileResultsView::showResults(const pf::Results& results, const QStringList& testNames) {
    emptyFor_.reset();
    const pf::DisplayTexts texts = pf::formatResults(results);
    QList<QStringList> deviations;
    for (const auto& row : texts.deviations) {
        deviations.append(cellsOf(row));
    }
    deviationsTable_->setRows(deviations);
    QList<QStringList> pairs;
    for (const auto& row : texts.pairs) {
        pairs.append(cellsOf(row));
    }
    pairsTable_->setRows(pairs);
    const QString deviationsNote = QStringLiteral("The person's mean: %1. %2. %3.")
                                       .arg(fromStd(texts.personMean), fromStd(texts.deviationNote),
                                            fromStd(texts.deviationFrequencies));
    deviationsNote_->setText(deviationsNote);
    deviationsTable_->setAccessibleDescription(deviationsNote);
    pairsNote_->setText(
        QStringLiteral("%1. %2.").arg(fromStd(texts.pairNote), fromStd(texts.pairFrequencies)));
    pairsTable_->setAccessibleDescription(pairsNote_->text());
    const QString line = fromStd(texts.wholeProfile);
    ToolWnd::showWhole(wholeProfileFld_, line);

    ProfileChart::Profile profile{{},
                                  results.personMean,
                                  results.battery.scale.mean,
                                  results.battery.scale.sd,
                                  quorvel::percentOf(results.options.level),
                                  results.decimals};
    for (int test = 0; test < results.battery.testCount(); ++test) {
        profile.points.append({testNames[test], results.scores[test], results.intervals[test],
                               pf::verdictOf(results.deviations[test])});
    }
    chart_->setProfile(profile, fromStd(texts.chartDescription));
    lowScores_->count(quorvel::lowscores::personOf(results.battery, results.scores));
}

void ProfileResultsView::clearResults(int tests) {
    if (emptyFor_ == tests) {
        return;
    }
    emptyFor_ = tests;
    deviationsTable_->setRows(QList<QStringList>(tests));
    pairsTable_->setRows(QList<QStringList>(pf::pairCount(tests)));
    deviationsNote_->clear();
    pairsNote_->clear();
    deviationsTable_->setAccessibleDescription(QString());
    pairsTable_->setAccessibleDescription(QString());
    wholeProfileFld_->clear();
    chart_->clear(fromStd(pf::emptyChartDescription()));
    lowScores_->clear(tests);
}

bool ProfileResultsView::hasResults() const {
    return !wholeProfileFld_->text().isEmpty();
}

std::vector<quorvel::report::Block> ProfileResultsView::report(const QString& deviationsTitle,
                                                               const QString& pairsTitle) const {
    const auto table = [](const ResultsTable* shown, const QString& title, const QLabel* note) {
        quorvel::report::Table table = shown->asReportTable();
        table.title = title.toStdString();
        table.notes.push_back(note->text().toStdString());
        return table;
    };
    const quorvel::report::Lines whole{{{wholeProfileFld_->accessibleName().toStdString(),
                                         wholeProfileFld_->text().toStdString()}},
                                       quorvel::report::Joint::Tab,
                                       {}};
    return {quorvel::report::Chart{}, table(deviationsTable_, deviationsTitle, deviationsNote_),
            table(pairsTable_, pairsTitle, pairsNote_), whole};
}
