#include "ControlWnd.h"

#include "DesignSettings.h"
#include "EntryKeyFilter.h"
#include "PictureButton.h"
#include "PictureCanvas.h"
#include "Pictures.h"
#include "RefusalBox.h"
#include "Texts.h"
#include "quorvel_facts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

const QSize contentSize(550, 500);
const QRect resultFieldGeometry(235, 265, 80, 22);
constexpr int entryMaxLength = 7;

// Every paragraph of a text area, and any the user adds, one fixed height apart.
void setLineHeight(QTextEdit* area, int height) {
    QTextCursor everything(area->document());
    everything.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(height, QTextBlockFormat::FixedHeight);
    everything.mergeBlockFormat(spacing);
    area->document()->clearUndoRedoStacks();
}

} // namespace

ControlWnd::ControlWnd(Surroundings surroundings) : surroundings_(std::move(surroundings)) {
    setObjectName(QStringLiteral("ControlWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    show();
}

void ControlWnd::Layout() {
    setMenuBar(surroundings_.menuBar);
    setWindowTitle(QString::fromUtf8(quorvel::facts::calculatorTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setFixedSize(contentSize);
    content_->setAutoFillBackground(true);
    design::setColours(content_, design::navy, Qt::white);
    setCentralWidget(content_);
    // The window takes exactly the menu bar and the content: the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ControlWnd::CreateControls() {
    CreateControls0();
}

void ControlWnd::CreateControls0() {
    rdFld_ = makeTextField("RdFld", resultFieldGeometry);
    rdFld_->setReadOnly(true);
    rdFld_->setAccessibleName(QStringLiteral("Reliability of difference score"));
    rdFld_->hide();
    rdText_ =
        makeLabel("RdText", {235, 289, 80, 49}, QStringLiteral("Reliability of difference score"));
    rdText_->hide();
    text1_ = makeLabel("Text1", {112, 214, 80, 31}, QStringLiteral("Reliability of first test"));
    rxxFld_ = makeTextField("RxxFld", {112, 190, 80, 22});
    rxxFld_->setAccessibleName(text1_->text());
    text2_ = makeLabel("Text2", {235, 214, 80, 31}, QStringLiteral("Reliability of second test"));
    ryyFld_ = makeTextField("RyyFld", {235, 190, 80, 22});
    ryyFld_->setAccessibleName(text2_->text());
    text3_ = makeLabel("Text3", {358, 214, 80, 31}, QStringLiteral("Correlation between tests"));
    rxyFld_ = makeTextField("RxyFld", {358, 190, 80, 22});
    rxyFld_->setAccessibleName(text3_->text());
    text6_ =
        makeTextArea("Text6", {213, 39, 135, 20}, QStringLiteral("by The Quorvel team"), 10, false);
    text6_->setAcceptRichText(true);
    text6_->setAccessibleName(text6_->toPlainText());
    help_ = makeButton("Help", {235, 410, 72, 70}, pictures::Info(), QStringLiteral("Help"),
                       QKeySequence(QKeySequence::HelpContents));
    computeCanvas_ = makeButton("ComputeCanvas", {20, 442, 106, 38}, pictures::Compute2(),
                                QStringLiteral("Compute"), QKeySequence(Qt::Key_Return));
    clearCanvas_ = makeButton("ClearCanvas", {424, 441, 106, 39}, pictures::Clear2(),
                              QStringLiteral("Clear"), QKeySequence(Qt::Key_Escape));
    const QString programName = QString::fromUtf8(quorvel::facts::programName);
    text5_ = makeTextArea("Text5", {76, 0, 474, 42}, programName, 32, true);
    text5_->setAcceptRichText(false);
    text5_->setAccessibleName(text5_->toPlainText());
    setLineHeight(text5_, 40);
    canvas1_ = makeCanvas("Canvas1", {6, 1, 65, 65}, pictures::ImageSmaller(),
                          programName + QStringLiteral(" logo"));
    // The credit line's top edge lies under the heading's bottom edge: keep it readable.
    text6_->raise();

    for (QLineEdit* entry : {rxxFld_, ryyFld_, rxyFld_}) {
        entry->installEventFilter(this);
    }
    connect(help_, &PictureButton::pressed, this, &ControlWnd::Help_MouseDown);
    connect(computeCanvas_, &PictureButton::pressed, this, &ControlWnd::ComputeCanvas_MouseDown);
    connect(clearCanvas_, &PictureButton::pressed, this, &ControlWnd::ClearCanvas_MouseDown);
    // The keypad's Enter computes as Return does.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    connect(enter, &QShortcut::activated, computeCanvas_, &PictureButton::pressed);

    // Tab visits the entries left to right, and the result right after the first entry.
    setTabOrder(rxxFld_, rdFld_);
    setTabOrder(rdFld_, ryyFld_);
    setTabOrder(ryyFld_, rxyFld_);
}

QLineEdit* ControlWnd::makeTextField(const char* name, QRect geometry) {
    auto* field = new QLineEdit(content_);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(geometry);
    field->setFont(design::systemFont(0));
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(entryMaxLength);
    field->setFocusPolicy(Qt::StrongFocus);
    design::setColours(field, Qt::black, Qt::white);
    return field;
}

QLabel* ControlWnd::makeLabel(const char* name, QRect geometry, const QString& text) {
    auto* label = new QLabel(text, content_);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(design::systemFont(11));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->setEnabled(false);
    design::setColours(label, design::navy, Qt::white);
    return label;
}

QTextEdit* ControlWnd::makeTextArea(const char* name, QRect geometry, const QString& text, int size,
                                    bool bold) {
    auto* area = new QTextEdit(content_);
    area->setObjectName(QLatin1String(name));
    area->setGeometry(geometry);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QTextEdit::WidgetWidth);
    area->setTabChangesFocus(true);
    area->setFocusPolicy(Qt::ClickFocus);
    area->setFont(design::systemFont(size, bold));
    design::setColours(area, design::navy, Qt::white);
    area->document()->setDocumentMargin(0);
    area->setPlainText(text);
    QTextCursor everything(area->document());
    everything.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    everything.mergeBlockFormat(centred);
    // The design's own text and centring are no edit of the user's to undo.
    area->document()->clearUndoRedoStacks();
    return area;
}

PictureCanvas* ControlWnd::makeCanvas(const char* name, QRect geometry, const QIcon& picture,
                                      const QString& accessibleName) {
    auto* canvas = new PictureCanvas(content_);
    canvas->setObjectName(QLatin1String(name));
    canvas->setBackdrop(picture);
    canvas->setGeometry(geometry);
    canvas->setAccessibleName(accessibleName);
    return canvas;
}

PictureButton* ControlWnd::makeButton(const char* name, QRect geometry, const QIcon& picture,
                                      const QString& accessibleName, const QKeySequence& shortcut) {
    auto* button = new PictureButton(content_);
    button->setObjectName(QLatin1String(name));
    button->setBackdrop(picture);
    button->setGeometry(geometry);
    button->setAccessibleName(accessibleName);
    button->setShortcut(shortcut);
    return button;
}

bool ControlWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (isCaretKey(key)) {
            return false;
        }
        if (typeKeypadDecimalAsPoint(watched, key)) {
            return true;
        }
        if (watched == rxxFld_) {
            return RxxFld_KeyDown(key);
        }
        if (watched == ryyFld_) {
            return RyyFld_KeyDown(key);
        }
        if (watched == rxyFld_) {
            return RxyFld_KeyDown(key);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool ControlWnd::RxxFld_KeyDown(const QKeyEvent& key) {
    return refuseEntryKey(quorvel::Field::Rxx, key);
}

bool ControlWnd::RyyFld_KeyDown(const QKeyEvent& key) {
    return RxxFld_KeyDown(key);
}

bool ControlWnd::RxyFld_KeyDown(const QKeyEvent& key) {
    return refuseEntryKey(quorvel::Field::Rxy, key);
}

void ControlWnd::Help_MouseDown() {
    surroundings_.showHelp();
}

void ControlWnd::ComputeCanvas_MouseDown() {
    const QByteArray rxx = rxxFld_->text().toUtf8();
    const QByteArray ryy = ryyFld_->text().toUtf8();
    const QByteArray rxy = rxyFld_->text().toUtf8();
    const quorvel::ReliabilityOutcome outcome =
        quorvel::computeDifferenceReliability({viewOf(rxx), viewOf(ryy), viewOf(rxy)});
    if (const auto* refusal = std::get_if<quorvel::Refusal<quorvel::Field>>(&outcome)) {
        refuse(*refusal);
        return;
    }
    showResult(std::get<double>(outcome));
}

void ControlWnd::refuse(const quorvel::Refusal<quorvel::Field>& refusal) {
    showRefusal(this, fromStd(refusal.message));
    // Back to this window, with the cursor in the entry to correct.
    activateWindow();
    fieldAtFault(refusal.entry)->setFocus(Qt::OtherFocusReason);
}

QLineEdit* ControlWnd::fieldAtFault(quorvel::Field field) const {
    switch (field) {
    case quorvel::Field::Rxx:
        return rxxFld_;
    case quorvel::Field::Ryy:
        return ryyFld_;
    case quorvel::Field::Rxy:
        break;
    }
    return rxyFld_;
}

void ControlWnd::showResult(double value) {
    rdFld_->show();
    rdText_->show();
    const QString text =
        QString::fromStdString(quorvel::formatCoefficient(value, quorvel::Halves::ToEven));
    // The result is always shown whole: its field grows about its centre when a text is longer
    // than the field was laid out for.
    rdFld_->setMaxLength(std::max<int>(entryMaxLength, text.size()));
    constexpr int breathingRoom = 8;
    const int width = std::max(resultFieldGeometry.width(),
                               design::widthToShowWhole(rdFld_, text) + breathingRoom);
    QRect geometry(0, resultFieldGeometry.y(), width, resultFieldGeometry.height());
    geometry.moveCenter({resultFieldGeometry.center().x(), geometry.center().y()});
    rdFld_->setGeometry(geometry);
    rdFld_->setText(text);
    rdFld_->setCursorPosition(0);
}

void ControlWnd::resetResultField() {
    rdFld_->setGeometry(resultFieldGeometry);
    rdFld_->setMaxLength(entryMaxLength);
}

void ControlWnd::ClearCanvas_MouseDown() {
    rdFld_->hide();
    rdText_->hide();
    rxxFld_->clear();
    ryyFld_->clear();
    rxyFld_->clear();
    rdFld_->clear();
    resetResultField();
    rxxFld_->setFocus(Qt::OtherFocusReason);
}

QAction* ControlWnd::menuItem(const char* name) const {
    return menuBar()->findChild<QAction*>(QLatin1String(name));
}

QMenu* ControlWnd::EditMenu() const {
    return menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
}
QAction* ControlWnd::EditSelectAll() const {
    return menuItem("EditSelectAll");
}
QAction* ControlWnd::UntitledMenu0() const {
    return menuItem("UntitledMenu0");
}
QAction* ControlWnd::EditClear() const {
    return menuItem("EditClear");
}
QAction* ControlWnd::EditPaste() const {
    return menuItem("EditPaste");
}
QAction* ControlWnd::EditCopy() const {
    return menuItem("EditCopy");
}
QAction* ControlWnd::EditCut() const {
    return menuItem("EditCut");
}
QAction* ControlWnd::UntitledMenu1() const {
    return menuItem("UntitledMenu1");
}
QAction* ControlWnd::EditUndo() const {
    return menuItem("EditUndo");
}
QMenu* ControlWnd::FileMenu() const {
    return menuBar()->findChild<QMenu*>(QStringLiteral("FileMenu"));
}
QAction* ControlWnd::FileQuit() const {
    return menuItem("FileQuit");
}
QMenu* ControlWnd::ToolsMenu() const {
    return menuBar()->findChild<QMenu*>(QStringLiteral("ToolsMenu"));
}
QAction* ControlWnd::ToolsScoreDifference() const {
    return menuItem("ToolsScoreDifference");
}
QAction* ControlWnd::ToolsReliableChange() const {
    return menuItem("ToolsReliableChange");
}
QAction* ControlWnd::ToolsProfile() const {
    return menuItem("ToolsProfile");
}
QAction* ControlWnd::ToolsSingleCase() const {
    return menuItem("ToolsSingleCase");
}

void ControlWnd::Event_Close() {
    surroundings_.quit();
}

void ControlWnd::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}
