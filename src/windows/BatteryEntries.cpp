#include "BatteryEntries.h"

#include "CorrelationMatrixEditor.h"
#include "ProfileEntryWidths.h"
#include "Texts.h"
#include "ToolWnd.h"
#include "batteryfile.h"
#include "matrixpaste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <limits>

namespace pf = quorvel::profile;

namespace {

using pf::EntryId;
using pf::EntryKind;
using pf::TestPair;

// The scales the window offers to fill the mean and SD with; the box's last item is "Other".
struct ScaleChoice {
    const char* text;
    const char* mean;
    const char* sd;
};
constexpr ScaleChoice scaleChoices[] = {
    {"Index scores: mean 100, SD 15", "100", "15"},
    {"Scaled scores: mean 10, SD 3", "10", "3"},
    {"T scores: mean 50, SD 10", "50", "10"},
};
constexpr int otherScale = static_cast<int>(std::size(scaleChoices));

QString numbered(const char* pattern, int test) {
    return QString::fromLatin1(pattern).arg(test + 1);
}

} // namespace

std::string_view BatteryEntries::Typed::keep(const QString& text) {
    bytes.push_back(text.toUtf8());
    return viewOf(bytes.back());
}

BatteryEntries::BatteryEntries(ToolWnd& window)
    : window_(window), files_(window, QStringLiteral("Battery"), QStringLiteral("Batteries"),
                              QStringLiteral("battery.json")) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeScale());
    layout->addWidget(makeTests());
    layout->addWidget(makeCorrelations());
    layout->addStretch();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (const int test = testOf(now); test >= 0) {
            lastTest_ = test;
        }
    });
}

// ---- the scale ---------------------------------------------------------------------------------

QWidget* BatteryEntries::makeScale() {
    auto* group = new QGroupBox(QStringLiteral("Scale"));
    auto* grid = new QGridLayout(group);
    scaleBox_ = new QComboBox;
    scaleBox_->setObjectName(QStringLiteral("ScaleBox"));
    for (const ScaleChoice& choice : scaleChoices) {
        scaleBox_->addItem(QString::fromLatin1(choice.text));
    }
    scaleBox_->addItem(QStringLiteral("Other"));
    scaleBox_->setAccessibleName(QStringLiteral("Scale"));
    auto* scaleLabel = new QLabel(QStringLiteral("Scal&e:"));
    scaleLabel->setBuddy(scaleBox_);
    window_.computeOnReturn(scaleBox_);
    const auto mean = window_.makeNumberEntry(
        QStringLiteral("ScaleMeanFld"), QStringLiteral("&Mean of the scale:"),
        QString::fromLatin1(scaleChoices[0].mean), pf::charactersOf(EntryKind::ScaleMean));
    const auto sd = window_.makeNumberEntry(
        QStringLiteral("ScaleSdFld"), QStringLiteral("S&D of the scale:"),
        QString::fromLatin1(scaleChoices[0].sd), pf::charactersOf(EntryKind::ScaleSd));
    scaleMeanFld_ = mean.entry;
    scaleSdFld_ = sd.entry;
    grid->addWidget(scaleLabel, 0, 0);
    grid->addWidget(scaleBox_, 0, 1, 1, 3);
    grid->addWidget(mean.label, 1, 0);
    grid->addWidget(mean.entry, 1, 1);
    grid->addWidget(sd.label, 1, 2);
    grid->addWidget(sd.entry, 1, 3);
    grid->setColumnStretch(4, 1);
    for (QLineEdit* entry : {scaleMeanFld_, scaleSdFld_}) {
        entry->setMinimumWidth(profilewidths::toShow(entry, QStringLiteral("-00000.00")));
        connect(entry, &QLineEdit::textEdited, this, &BatteryEntries::matchScaleBox);
    }
    connect(scaleBox_, &QComboBox::activated, this, &BatteryEntries::chooseScale);
    return group;
}

void BatteryEntries::chooseScale(int index) {
    if (index >= 0 && index < otherScale) {
        scaleMeanFld_->setText(QString::fromLatin1(scaleChoices[index].mean));
        scaleSdFld_->setText(QString::fromLatin1(scaleChoices[index].sd));
        Q_EMIT resultsOutdated();
    }
}

// The box names the scale the mean and SD are, or "Other".
void BatteryEntries::matchScaleBox() {
    int match = otherScale;
    for (int index = 0; index < otherScale; ++index) {
        if (scaleMeanFld_->text() == QLatin1String(scaleChoices[index].mean) &&
            scaleSdFld_->text() == QLatin1String(scaleChoices[index].sd)) {
            match = index;
        }
    }
    scaleBox_->setCurrentIndex(match);
}

// ---- the tests and their correlations --------------------------------------------------------

QWidget* BatteryEntries::makeTests() {
    auto* tests = new QGroupBox(QStringLiteral("Tests"));
    rowsGrid_ = new QGridLayout(tests);
    rowsGrid_->setColumnStretch(6, 1);
    return tests;
}

QWidget* BatteryEntries::makeCorrelations() {
    auto* group = new QGroupBox(QStringLiteral("Correlations"));
    auto* layout = new QVBoxLayout(group);
    sameCorrelationBox_ = new QCheckBox(QStringLiteral("Same correlation for ever&y pair"));
    sameCorrelationBox_->setObjectName(QStringLiteral("SameCorrelationBox"));
    window_.computeOnReturn(sameCorrelationBox_);
    layout->addWidget(sameCorrelationBox_);
    everyPairRow_ = new QWidget;
    auto* everyPair = new QHBoxLayout(everyPairRow_);
    everyPair->setContentsMargins(0, 0, 0, 0);
    const auto entry = window_.makeNumberEntry(
        QStringLiteral("CorrelationForEveryPairFld"), QStringLiteral("Correlation for every pair:"),
        QString(), pf::charactersOf(EntryKind::CorrelationForEveryPair));
    correlationForEveryPairFld_ = entry.entry;
    correlationForEveryPairFld_->setMinimumWidth(profilewidths::ofCorrelation(entry.entry));
    everyPair->addWidget(entry.label);
    everyPair->addWidget(entry.entry);
    everyPair->addStretch();
    layout->addWidget(everyPairRow_);
    matrix_ = new CorrelationMatrixEditor(window_);
    layout->addWidget(matrix_);
    connect(sameCorrelationBox_, &QCheckBox::toggled, this, [this] {
        showCorrelationMode();
        Q_EMIT resultsOutdated();
    });
    showCorrelationMode();
    return group;
}

void BatteryEntries::showCorrelationMode() {
    const bool same = sameCorrelationBox_->isChecked();
    everyPairRow_->setVisible(same);
    matrix_->setVisible(!same);
}

void BatteryEntries::setTestCount(int tests) {
    tests = std::clamp(tests, pf::fewestTests, pf::mostTests);
    while (testCount() < tests) {
        addRow();
    }
    while (testCount() > tests) {
        removeRow();
    }
    matrix_->setTestCount(testCount());
    showNames();
    Q_EMIT testCountChanged();
}

void BatteryEntries::addRow() {
    const int test = testCount();
    const auto name =
        window_.makeTextEntry(numbered("NameFld%1", test), numbered("Name of test %1:", test),
                              numbered("Test %1", test), static_cast<int>(pf::longestName));
    const auto score =
        window_.makeNumberEntry(numbered("ScoreFld%1", test), numbered("Score on test %1:", test),
                                QString(), pf::charactersOf(EntryKind::Score));
    const auto reliability = window_.makeNumberEntry(
        numbered("ReliabilityFld%1", test), numbered("Reliability of test %1:", test), QString(),
        pf::charactersOf(EntryKind::Reliability));
    const TestRow row{name.label,  name.entry,        score.label,
                      score.entry, reliability.label, reliability.entry};
    row.name->setMinimumWidth(profilewidths::ofName(row.name));
    row.score->setFixedWidth(profilewidths::toShow(row.score, QStringLiteral("-0000.00")));
    row.reliability->setFixedWidth(
        profilewidths::toShow(row.reliability, QStringLiteral("0.0000")));
    const QList<QWidget*> cells = {row.nameLabel,        row.name,       row.scoreLabel, row.score,
                                   row.reliabilityLabel, row.reliability};
    for (int column = 0; column < cells.size(); ++column) {
        rowsGrid_->addWidget(cells[column], test, column);
        cells[column]->show(); // at once, so that the layout counts it before the window grows
    }
    // The tables and the chart call the tests by their names, so a new name outdates them too.
    connect(row.name, &QLineEdit::textEdited, this, &BatteryEntries::resultsOutdated);
    connect(row.name, &QLineEdit::textChanged, this, &BatteryEntries::showNames);
    rows_.append(row);
}

void BatteryEntries::removeRow() {
    const TestRow row = rows_.takeLast();
    for (QWidget* widget : QList<QWidget*>{row.nameLabel, row.name, row.scoreLabel, row.score,
                                           row.reliabilityLabel, row.reliability}) {
        rowsGrid_->removeWidget(widget);
        delete widget;
    }
}

// The headers of the matrix and the cells' tips show the tests' names as they are typed.
void BatteryEntries::showNames() {
    matrix_->showNames(testNames());
}

QList<QWidget*> BatteryEntries::partsSizedByTests() const {
    return {rowsGrid_->parentWidget(), matrix_};
}

int BatteryEntries::testOf(const QWidget* entry) const {
    for (int test = 0; test < testCount(); ++test) {
        const TestRow& row = rows_[test];
        if (entry && (entry == row.name || entry == row.score || entry == row.reliability)) {
            return test;
        }
    }
    return -1;
}

int BatteryEntries::currentTest() const {
    return lastTest_ >= 0 && lastTest_ < testCount() ? lastTest_ : testCount() - 1;
}

// The entries of the first from.size() tests take the texts of the tests `from` names (new test
// i is old test from[i]), their correlations too; the tests beyond go.
void BatteryEntries::takeTestsFrom(const std::vector<int>& from) {
    struct Texts {
        QString name, score, reliability;
    };
    QList<Texts> before;
    for (const TestRow& row : rows_) {
        before.append({row.name->text(), row.score->text(), row.reliability->text()});
    }
    QStringList cellsBefore;
    for (const QLineEdit* cell : matrix_->cells()) {
        cellsBefore.append(cell->text());
    }
    const std::vector<int> taken = pf::pairsTakenAlong(from, testCount());
    const int tests = static_cast<int>(from.size());
    if (tests < testCount()) {
        setTestCount(tests);
    }
    for (int test = 0; test < tests; ++test) {
        const Texts& texts = before[from[static_cast<std::size_t>(test)]];
        rows_[test].name->setText(texts.name);
        rows_[test].name->setCursorPosition(0);
        rows_[test].score->setText(texts.score);
        rows_[test].reliability->setText(texts.reliability);
    }
    const std::vector<TestPair> pairs = pf::pairsOf(tests);
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        matrix_->cell(pairs[index])->setText(cellsBefore[taken[index]]);
    }
}

bool BatteryEntries::isCorrelationEntry(const QObject* object) const {
    const auto& cells = matrix_->cells();
    return object == correlationForEveryPairFld_ ||
           std::find(cells.begin(), cells.end(), object) != cells.end();
}

QString BatteryEntries::pasteMatrix(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const auto read = pf::readPastedMatrix(viewOf(bytes), testCount());
    if (const auto* refusal = std::get_if<pf::PasteRefusal>(&read)) {
        return fromStd(refusal->message) + QLatin1Char('.');
    }
    sameCorrelationBox_->setChecked(false);
    const auto& correlations = std::get<std::vector<std::string>>(read);
    const std::vector<TestPair> pairs = pf::pairsOf(testCount());
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        matrix_->cell(pairs[index])->setText(QString::fromStdString(correlations[index]));
    }
    Q_EMIT resultsOutdated();
    return QString();
}

void BatteryEntries::removeTest(int test) {
    if (testCount() <= pf::fewestTests) {
        return;
    }
    std::vector<int> from;
    for (int kept = 0; kept < testCount(); ++kept) {
        if (kept != test) {
            from.push_back(kept);
        }
    }
    takeTestsFrom(from);
    lastTest_ = std::min(test, testCount() - 1);
}

bool BatteryEntries::moveTest(int test, int by) {
    const int to = test + by;
    if (to < 0 || to >= testCount()) {
        return false;
    }
    std::vector<int> from;
    for (int index = 0; index < testCount(); ++index) {
        from.push_back(index);
    }
    std::swap(from[static_cast<std::size_t>(test)], from[static_cast<std::size_t>(to)]);
    takeTestsFrom(from);
    lastTest_ = to;
    Q_EMIT resultsOutdated();
    return true;
}

QLineEdit* BatteryEntries::firstScore() const {
    return rows_.front().score;
}

QLineEdit* BatteryEntries::lastName() const {
    return rows_.back().name;
}

QList<QWidget*> BatteryEntries::tabOrder() const {
    QList<QWidget*> order{scaleBox_, scaleMeanFld_, scaleSdFld_};
    for (const TestRow& row : rows_) {
        order << row.name << row.score << row.reliability;
    }
    order << sameCorrelationBox_ << correlationForEveryPairFld_;
    for (const TestPair pair : pf::pairsByRow(testCount())) {
        order << matrix_->cell(pair);
    }
    return order;
}

void BatteryEntries::clearScores() {
    for (const TestRow& row : rows_) {
        row.score->clear();
    }
}

// ---- what the entries hold ---------------------------------------------------------------------

QString BatteryEntries::testName(int test) const {
    const QString typed = test < testCount() ? rows_[test].name->text() : QString();
    return fromStd(pf::testNoun(pf::trimmedName(typed.toStdString()), test));
}

QStringList BatteryEntries::testNames() const {
    QStringList names;
    for (int test = 0; test < testCount(); ++test) {
        names.append(testName(test));
    }
    return names;
}

BatteryEntries::Typed BatteryEntries::typedTexts() const {
    Typed typed;
    typed.bytes.reserve(static_cast<std::size_t>(4 + 3 * testCount() + pf::pairCount(testCount())));
    pf::Texts& texts = typed.texts;
    texts.scaleMean = typed.keep(scaleMeanFld_->text());
    texts.scaleSd = typed.keep(scaleSdFld_->text());
    for (const TestRow& row : rows_) {
        texts.tests.push_back({typed.keep(row.name->text()), typed.keep(row.score->text()),
                               typed.keep(row.reliability->text())});
    }
    texts.sameCorrelation = sameCorrelationBox_->isChecked();
    texts.correlationForEveryPair = typed.keep(correlationForEveryPairFld_->text());
    for (const QLineEdit* cell : matrix_->cells()) {
        texts.correlations.push_back(typed.keep(cell->text()));
    }
    return typed;
}

QLineEdit* BatteryEntries::entryField(const EntryId& entry) const {
    const bool ofATest = entry.test >= 0 && entry.test < testCount();
    switch (entry.kind) {
    case EntryKind::ScaleMean:
        return scaleMeanFld_;
    case EntryKind::ScaleSd:
        return scaleSdFld_;
    case EntryKind::Name:
        return ofATest ? rows_[entry.test].name : nullptr;
    case EntryKind::Score:
        return ofATest ? rows_[entry.test].score : nullptr;
    case EntryKind::Reliability:
        return ofATest ? rows_[entry.test].reliability : nullptr;
    case EntryKind::Correlation:
        return matrix_->cell({entry.test, entry.other});
    case EntryKind::CorrelationForEveryPair:
        break;
    }
    return correlationForEveryPairFld_;
}

std::vector<quorvel::report::Block> BatteryEntries::report() const {
    const quorvel::report::Lines scale{
        {{scaleMeanFld_->accessibleName().toStdString(), scaleMeanFld_->text().toStdString()},
         {scaleSdFld_->accessibleName().toStdString(), scaleSdFld_->text().toStdString()}},
        quorvel::report::Joint::Tab,
        {}};
    quorvel::report::Table tests{{}, {"Test", "Score", "Reliability"}, {}, {1, 2}, {}};
    for (int test = 0; test < testCount(); ++test) {
        tests.rows.push_back({testName(test).toStdString(), rows_[test].score->text().toStdString(),
                              rows_[test].reliability->text().toStdString()});
    }
    return {scale, tests, correlationsReport()};
}

// The correlations as typed: the one for every pair, or the lower triangle of the matrix under
// the tests' names, as the window lays it out.
quorvel::report::Block BatteryEntries::correlationsReport() const {
    if (sameCorrelationBox_->isChecked()) {
        return quorvel::report::Lines{{{correlationForEveryPairFld_->accessibleName().toStdString(),
                                        correlationForEveryPairFld_->text().toStdString()}},
                                      quorvel::report::Joint::Tab,
                                      {}};
    }
    return matrix_->report(testNames());
}

// ---- batteries in files ------------------------------------------------------------------------

void BatteryEntries::save(quorvel::lowscores::Percentile lowScoresBelow) {
    const Typed typed = typedTexts();
    auto outcome = pf::readBattery(typed.texts);
    if (const auto* refusal = std::get_if<pf::Refusal>(&outcome)) {
        window_.refuseAt(entryField(refusal->entry), fromStd(refusal->message));
        return;
    }
    std::get<pf::Battery>(outcome).lowScoresBelow = lowScoresBelow;
    files_.saveWith([&outcome](const QString& path) {
        return quorvel::batteryfile::writeBatteryFile(path, std::get<pf::Battery>(outcome));
    });
}

void BatteryEntries::openFromDialog() {
    if (const QString path = files_.askWhichToOpen(); !path.isEmpty()) {
        open(path);
    }
}

// A message box closed: the window is the active one again, so that its keys work at once even
// where no window manager hands the focus back.
void BatteryEntries::backFromDialog() {
    window_.activateWindow();
}

bool BatteryEntries::open(const QString& path) {
    const auto outcome = quorvel::batteryfile::readBatteryFile(path);
    if (const auto* reason = std::get_if<QString>(&outcome)) {
        files_.refuseToOpen(path, *reason);
        return false;
    }
    if (!scoresTakeTheScaleOf(std::get<pf::Battery>(outcome).scale)) {
        return false;
    }
    applyBattery(std::get<pf::Battery>(outcome));
    // The cursor in the first score, the next thing to type.
    firstScore()->setFocus(Qt::OtherFocusReason);
    return true;
}

// Scores typed on another scale than the battery's are never kept silently: the user clears
// them (the default) or keeps them, read on the battery's scale; false when the user cancels,
// and the battery is not opened.
bool BatteryEntries::scoresTakeTheScaleOf(const pf::Scale& battery) {
    const auto typed = std::find_if(rows_.begin(), rows_.end(), [](const TestRow& row) {
        return !row.score->text().isEmpty();
    });
    const QByteArray mean = scaleMeanFld_->text().toUtf8();
    const QByteArray sd = scaleSdFld_->text().toUtf8();
    // A scale that does not read as numbers is another scale.
    constexpr double unread = std::numeric_limits<double>::quiet_NaN();
    const pf::Scale scale{quorvel::readNumber(viewOf(mean)).value_or(unread),
                          quorvel::readNumber(viewOf(sd)).value_or(unread)};
    if (typed == rows_.end() || scale == battery) {
        return true;
    }
    const QByteArray example = typed->score->text().toUtf8();
    QMessageBox box(
        QMessageBox::Question, window_.windowTitle(),
        fromStd(pf::otherScaleQuestion(viewOf(mean), viewOf(sd), battery, viewOf(example))),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &window_);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Clear the scores"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Keep the scores"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    backFromDialog();
    if (answer == QMessageBox::Yes) {
        clearScores();
    }
    return answer != QMessageBox::Cancel;
}

// Everything but the scores, which stay in their rows.
void BatteryEntries::applyBattery(const pf::Battery& battery) {
    setTestCount(battery.testCount());
    scaleMeanFld_->setText(fromStd(pf::entryText(battery.scale.mean)));
    scaleSdFld_->setText(fromStd(pf::entryText(battery.scale.sd)));
    matchScaleBox();
    for (int test = 0; test < battery.testCount(); ++test) {
        rows_[test].name->setText(QString::fromStdString(battery.tests[test].name));
        rows_[test].name->setCursorPosition(0); // a long name shows its beginning
        rows_[test].reliability->setText(fromStd(pf::entryText(battery.tests[test].reliability)));
    }
    sameCorrelationBox_->setChecked(battery.correlationForEveryPair.has_value());
    correlationForEveryPairFld_->setText(
        battery.correlationForEveryPair ? fromStd(pf::entryText(*battery.correlationForEveryPair))
                                        : QString());
    for (const TestPair pair : pf::pairsOf(battery.testCount())) {
        matrix_->cell(pair)->setText(battery.correlationForEveryPair
                                         ? QString()
                                         : fromStd(pf::entryText(battery.correlation(pair))));
    }
    Q_EMIT resultsOutdated();
    Q_EMIT batteryOpened(battery.lowScoresBelow);
}
