#include "ToolWnd.h"

#include "AccessibleWindow.h"
#include "DesignSettings.h"
#include "EntryKeyFilter.h"
#include "HelpText.h"
#include "RefusalBox.h"
#include "SystemBeep.h"
#include "ToolHelpWnd.h"
#include "figurefile.h"
#include "formatting.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace {

// What the messages call a report when it cannot be saved.
const quorvel::figurefiles::FileKind reportFile{"", 0, 0, "report", "report"};

// The name a window's report is offered under: its title in lower case, the words joined by
// hyphens ("score-difference.pdf").
QString reportFileName(const QString& windowTitle) {
    return windowTitle.toLower().simplified().replace(QLatin1Char(' '), QLatin1Char('-')) +
           QStringLiteral(".pdf");
}

constexpr quorvel::Level levels[] = {quorvel::Level::Ninety, quorvel::Level::NinetyFive,
                                     quorvel::Level::NinetyNine};
constexpr int defaultLevel = 1; // 95 %
// The property of an entry of a number that says which characters it takes.
constexpr char charactersProperty[] = "quorvelCharacters";

// What a label says aloud: its text without the colon and the mnemonic's ampersand.
QString spokenName(QString label) {
    if (label.endsWith(QLatin1Char(':'))) {
        label.chop(1);
    }
    return label.remove(QLatin1Char('&'));
}

QLabel* makeBuddy(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ToolWnd::ToolWnd(const QString& className, const QString& title, const QString& helpPage)
    : QWidget(nullptr, Qt::Window), helpPage_(helpPage),
      reportFiles_(*this, QStringLiteral("Report"), QStringLiteral("PDF documents"),
                   reportFileName(title), QStringLiteral("pdf")) {
    announceAsWindow(className);
    setObjectName(className);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, design::navy);
    setPalette(colours);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &ToolWnd::clearAsAsked);
    // Where the focus is on no entry (an entry takes Ctrl+Z itself: the key filter catches it).
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
            &ToolWnd::bringBackCleared);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &ToolWnd::openHelp);
    addCloseKeys();
}

void ToolWnd::openHelp() {
    ToolHelpWnd::open(helpPage_, this);
}

quorvel::report::Report ToolWnd::startReport() const {
    quorvel::report::Report report;
    report.window = windowTitle().toStdString();
    report.level = quorvel::formatLevel(level());
    report.explanationHeading = explanationHeading_.toStdString();
    for (const QString& paragraph : explanation_) {
        report.explanationHtml.push_back(paragraph.toStdString());
    }
    for (const QString& source : helpSources(helpPage_)) {
        report.sourcesHtml.push_back(source.toStdString());
    }
    return report;
}

void ToolWnd::addFilled(quorvel::report::Lines& lines, const QString& name, const QString& value) {
    if (!value.isEmpty()) {
        lines.lines.push_back({name.toStdString(), value.toStdString()});
    }
}

QString ToolWnd::withLevel(const QString& name) const {
    return QStringLiteral("%1 (%2)").arg(name,
                                         QString::fromStdString(quorvel::formatLevel(level())));
}

// The platform's keys for closing a window, and Ctrl+W everywhere.
void ToolWnd::addCloseKeys() {
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W))) {
        closeKeys.append(QKeySequence(Qt::CTRL | Qt::Key_W));
    }
    design::closeOnKeys(this, closeKeys);
}

QLineEdit* ToolWnd::addNumberEntry(QFormLayout* form, const char* objectName, const QString& label,
                                   const QString& start, quorvel::Characters characters) {
    const LabelledEntry made = makeNumberEntry(QLatin1String(objectName), label, start, characters);
    form->addRow(made.label, made.entry);
    return made.entry;
}

QLineEdit* ToolWnd::addTextEntry(QFormLayout* form, const char* objectName, const QString& label,
                                 const QString& start, int maxLength) {
    const LabelledEntry made = makeTextEntry(QLatin1String(objectName), label, start, maxLength);
    form->addRow(made.label, made.entry);
    return made.entry;
}

ToolWnd::LabelledEntry ToolWnd::makeNumberEntry(const QString& objectName, const QString& label,
                                                const QString& start,
                                                quorvel::Characters characters) {
    QLineEdit* entry = makeNamedNumberEntry(objectName, spokenName(label), start, characters);
    return {makeBuddy(label, entry), entry};
}

ToolWnd::LabelledEntry ToolWnd::makeTextEntry(const QString& objectName, const QString& label,
                                              const QString& start, int maxLength) {
    auto* entry = new QLineEdit(start);
    entry->setObjectName(objectName);
    entry->setAccessibleName(spokenName(label));
    entry->setMaxLength(maxLength);
    computeOnReturn(entry);
    connect(entry, &QLineEdit::textEdited, this, &ToolWnd::entryEdited);
    return {makeBuddy(label, entry), entry};
}

QLineEdit* ToolWnd::makeNamedNumberEntry(const QString& objectName, const QString& accessibleName,
                                         const QString& start, quorvel::Characters characters) {
    auto* entry = new QLineEdit(start);
    entry->setObjectName(objectName);
    entry->setAccessibleName(accessibleName);
    entry->setMaxLength(static_cast<int>(quorvel::numberEntryLength));
    computeOnReturn(entry);
    // What is shown always belongs to what is entered: an edited number empties the results.
    connect(entry, &QLineEdit::textEdited, this, [this] {
        entryEdited();
        clearResults();
    });
    entry->setAlignment(Qt::AlignRight);
    entry->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("-000000.000")));
    // Kept on the entry itself, so that it goes with it.
    entry->setProperty(charactersProperty, static_cast<int>(characters));
    return entry;
}

QComboBox* ToolWnd::addLevelBox(QFormLayout* form) {
    levelBox_ = new QComboBox;
    levelBox_->setObjectName(QStringLiteral("LevelBox"));
    for (quorvel::Level level : levels) {
        levelBox_->addItem(QString::fromStdString(quorvel::formatLevel(level)));
    }
    levelBox_->setCurrentIndex(defaultLevel);
    const QString label = QStringLiteral("Confidence &level:");
    levelBox_->setAccessibleName(spokenName(label));
    form->addRow(makeBuddy(label, levelBox_), levelBox_);
    computeOnReturn(levelBox_);
    connect(levelBox_, &QComboBox::currentIndexChanged, this, &ToolWnd::computeAgain);
    return levelBox_;
}

void ToolWnd::computeAgainOnChange(QCheckBox* option) {
    connect(option, &QCheckBox::toggled, this, &ToolWnd::computeAgain);
}

// Compute, Return and Enter: the status line's word on the last copy goes with the old results.
void ToolWnd::computeAsAsked() {
    say(QString());
    compute(WhenRefused::Tell);
}

// Clear and Escape, undoable as one step. Escape again on a window it has emptied empties
// nothing more, and Ctrl+Z still brings back what the first took.
void ToolWnd::clearAsAsked() {
    say(QString());
    noteBeforeUndoableStep();
    clearForNextPerson();
    noteAfterUndoableStep(QStringLiteral("Scores cleared: Ctrl+Z brings them back"),
                          QStringLiteral("Scores brought back"));
    say(cleared_.holdsAny() ? cleared_.said() : QString());
}

void ToolWnd::noteBeforeUndoableStep() {
    cleared_.noteBefore(*this, hasResults());
}

bool ToolWnd::noteAfterUndoableStep(const QString& said, const QString& broughtBack) {
    return cleared_.noteAfter(said, broughtBack);
}

// Ctrl+Z right after Clear, Escape or another step undoable at once: every entry and check box
// the step changed, and the results it cleared computed again; false, leaving the key to the
// entry, when there is nothing to bring back.
bool ToolWnd::bringBackCleared() {
    if (!cleared_.holdsAny()) {
        return false;
    }
    const bool hadResults = cleared_.hadResults();
    const QString broughtBack = cleared_.broughtBack();
    cleared_.bringBack();
    say(broughtBack);
    if (hadResults) {
        compute(WhenRefused::ClearResults);
    }
    return true;
}

// Once the user types, Ctrl+Z is the entry's own again: old scores never come back over new.
void ToolWnd::entryEdited() {
    cleared_.forget();
    say(QString());
}

// The results shown were computed from these entries, so they are computed again at once; with
// none shown there is nothing to bring up to date.
void ToolWnd::computeAgain() {
    say(QString());
    if (hasResults()) {
        compute(WhenRefused::ClearResults);
    }
}

QLineEdit* ToolWnd::makeResultField(const QString& objectName, const QString& accessibleName) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    return field;
}

quorvel::Level ToolWnd::level() const {
    const int index = levelBox_ ? levelBox_->currentIndex() : -1;
    return levels[index >= 0 ? index : defaultLevel];
}

QPushButton* ToolWnd::addButton(QHBoxLayout* row, const char* objectName, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(true);
    row->addWidget(button);
    return button;
}

QHBoxLayout* ToolWnd::makeResultButtons() {
    auto* row = new QHBoxLayout;
    computeBtn_ = addButton(row, "ComputeBtn", QStringLiteral("&Compute"));
    clearBtn_ = addButton(row, "ClearBtn", QStringLiteral("Cle&ar"));
    copyResultsBtn_ = addButton(row, "CopyResultsBtn", QStringLiteral("Co&py Results"));
    saveReportBtn_ = addButton(row, "SaveReportBtn", QStringLiteral("Sa&ve Report..."));
    connect(computeBtn_, &QPushButton::clicked, this, &ToolWnd::computeAsAsked);
    connect(clearBtn_, &QPushButton::clicked, this, &ToolWnd::clearAsAsked);
    connect(copyResultsBtn_, &QPushButton::clicked, this, &ToolWnd::copyResults);
    connect(saveReportBtn_, &QPushButton::clicked, this, &ToolWnd::saveReport);
    return row;
}

QLabel* ToolWnd::makeStatusLine() {
    statusLine_ = new QLabel;
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    announceAsAlert(statusLine_);
    // Hidden while it has nothing to say, without the window moving when it speaks.
    QSizePolicy keepsItsPlace = statusLine_->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    statusLine_->setSizePolicy(keepsItsPlace);
    statusLine_->hide();
    return statusLine_;
}

// Shown anew each time, so that a screen reader announces even a message said twice.
void ToolWnd::say(const QString& message) {
    if (!statusLine_) {
        return;
    }
    statusLine_->hide();
    statusLine_->setText(message);
    statusLine_->setVisible(!message.isEmpty());
}

void ToolWnd::copyResults() {
    if (!hasResults()) {
        soundSystemBeep();
        say(QStringLiteral("Nothing copied: there are no results yet"));
        return;
    }
    const quorvel::report::Report built = buildReport();
    const QString report = fromStd(quorvel::report::plainText(built));
    // The text for a plain editor or a spreadsheet, the same with real tables for a word
    // processor.
    auto* data = new QMimeData;
    data->setText(report);
    data->setHtml(fromStd(quorvel::report::clipboardHtml(built)));
    QApplication::clipboard()->setMimeData(data);
    const qsizetype lines = report.count(QLatin1Char('\n')) + 1;
    say(lines == 1 ? QStringLiteral("Copied 1 line")
                   : QStringLiteral("Copied %1 lines").arg(lines));
}

QString ToolWnd::resultsReport() const {
    return hasResults() ? fromStd(quorvel::report::plainText(buildReport())) : QString();
}

QByteArray ToolWnd::reportAsPdf(const QLocale& locale) const {
    return reportPdf(buildReport(), {pageSizeFor(locale), QDate::currentDate(), reportChart()});
}

void ToolWnd::saveReport() {
    if (!hasResults()) {
        soundSystemBeep();
        say(QStringLiteral("Nothing saved: there are no results yet"));
        return;
    }
    say(QString());
    const QString saved = reportFiles_.saveWith([this](const QString& path) {
        return quorvel::figurefiles::writeWholeFile(path, reportAsPdf(QLocale::system()),
                                                    reportFile);
    });
    if (!saved.isEmpty()) {
        say(QStringLiteral("Saved %1").arg(QFileInfo(saved).fileName()));
    }
}

QLabel* ToolWnd::makeExplanation(const QStringList& paragraphs, const QString& accessibleName) {
    explanationHeading_ = accessibleName;
    explanation_ = paragraphs;
    auto* text = new QLabel(paragraphs.join(QStringLiteral("<br>")));
    text->setTextFormat(Qt::RichText);
    text->setObjectName(QStringLiteral("ExplanationText"));
    text->setAccessibleName(accessibleName);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
}

void ToolWnd::computeOnReturn(QWidget* control) {
    control->installEventFilter(this);
}

void ToolWnd::showWhole(QLineEdit* field, const QString& text) {
    field->setMinimumWidth(std::max(field->minimumWidth(), design::widthToShowWhole(field, text)));
    field->setText(text);
    field->setCursorPosition(0);
}

// Whatever results were shown belong to other entries, so they go either way.
void ToolWnd::refuse(QWidget* entry, const QString& message, WhenRefused whenRefused) {
    clearResults();
    if (whenRefused == WhenRefused::Tell) {
        refuseAt(entry, message);
    }
}

void ToolWnd::refuseAt(QWidget* entry, const QString& message) {
    showRefusal(this, message);
    // Back to this window, with the cursor in the entry to correct.
    activateWindow();
    entry->setFocus(Qt::OtherFocusReason);
}

void ToolWnd::setTabOrderOf(const QList<QWidget*>& controls) {
    for (qsizetype index = 1; index < controls.size(); ++index) {
        setTabOrder(controls[index - 1], controls[index]);
    }
}

namespace {

// What each Tools window, by its class name, held when it was last closed in this run.
QHash<QString, KeptEntries>& keptWindows() {
    static QHash<QString, KeptEntries> kept;
    return kept;
}

} // namespace

void ToolWnd::forgetClosedWindows() {
    keptWindows().clear();
}

void ToolWnd::closeEvent(QCloseEvent* event) {
    keptWindows().insert(objectName(), keepEntriesOf(*this, hasResults()));
    QWidget::closeEvent(event);
}

void ToolWnd::open(QWidget* first) {
    if (const auto kept = keptWindows().constFind(objectName()); kept != keptWindows().cend()) {
        makeEntriesFor(kept->entryNames());
        restoreEntries(*this, *kept);
        if (kept->hadResults) {
            compute(WhenRefused::ClearResults);
        }
    }
    // Opened from the calculator, so on the screen that shows the calculator: centred as it will
    // be shown, fitted to the screen and in its frame.
    design::centreOnScreenOfActiveWindow(this, size() + frameAdded());
    show();
    first->setFocus(Qt::OtherFocusReason);
}

bool ToolWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        computeAsAsked();
        return true;
    }
    if (key.matches(QKeySequence::Undo) && qobject_cast<QLineEdit*>(watched) &&
        bringBackCleared()) {
        return true;
    }
    const auto* entry = qobject_cast<const QLineEdit*>(watched);
    if (!entry || !entry->property(charactersProperty).isValid() || isCaretKey(key)) {
        return false;
    }
    if (typeKeypadDecimalAsPoint(watched, key)) {
        return true;
    }
    return refuseKey(*entry, key);
}

// An entry takes the characters of its number, and a minus sign only in front.
bool ToolWnd::refuseKey(const QLineEdit& entry, const QKeyEvent& key) const {
    const auto characters =
        static_cast<quorvel::Characters>(entry.property(charactersProperty).toInt());
    return refuseEntryKey(key, [characters, &entry](char32_t code) {
        if (code != U'-') {
            return quorvel::acceptsKeyCode(characters, code);
        }
        const int start = entry.hasSelectedText() ? entry.selectionStart() : entry.cursorPosition();
        const bool replacesMinus = entry.hasSelectedText() && start == 0;
        return quorvel::acceptsKeyCode(characters, code) && start == 0 &&
               (replacesMinus || !entry.text().startsWith(QLatin1Char('-')));
    });
}

// The frame and title bar a window manager adds, known only once the window is shown.
QSize ToolWnd::frameAdded() const {
    return isVisible() ? frameGeometry().size() - geometry().size() : QSize(16, 40);
}

void ToolWnd::fitToScreen(QWidget* grown) {
    const QWidget* opener = QApplication::activeWindow();
    const QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // A part that widened has told only the layout around it: each part up to the window asks
    // again, through the scroll area, which passes on no change of what it holds.
    for (QWidget* part = grown; part && part != this; part = part->parentWidget()) {
        part->updateGeometry();
    }
    // A size the user gave stays while all the window holds asks for no more width than before.
    const QSize wanted = sizeHint();
    if (wanted.width() <= widestFitted_) {
        return;
    }
    widestFitted_ = wanted.width();
    resize(size().expandedTo(wanted).boundedTo(screen->availableGeometry().size() - frameAdded()));
}
