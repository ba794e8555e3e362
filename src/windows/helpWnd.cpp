#include "helpWnd.h"

#include "AccessibleWindow.h"
#include "DesignSettings.h"
#include "HelpText.h"
#include "quorvel_facts.h"

#include <QKeyEvent>
#include <QTextEdit>

helpWnd::helpWnd() : QWidget(nullptr, Qt::Window) {
    // A window of its own to assistive technology, as the calculator is, rather than a bare area.
    announceAsWindow(QStringLiteral("helpWnd"));
    setObjectName(QStringLiteral("helpWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    design::closeOnKeys(this, design::helpCloseKeys());
    show();
}

void helpWnd::Layout() {
    setWindowTitle(QString::fromUtf8(quorvel::facts::helpTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(550, 500);
    // Opened from the calculator, so on the screen that shows the calculator.
    design::centreOnScreenOfActiveWindow(this, size());
}

void helpWnd::CreateControls() {
    CreateControls0();
}

void helpWnd::CreateControls0() {
    editField1_ = new QTextEdit(this);
    editField1_->setObjectName(QStringLiteral("EditField1"));
    editField1_->setGeometry(-1, -1, 551, 498);
    editField1_->setAcceptRichText(true);
    editField1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editField1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editField1_->setLineWrapMode(QTextEdit::WidgetWidth);
    editField1_->setTabChangesFocus(true);
    editField1_->installEventFilter(this);
    editField1_->setFont(design::systemFont(12));
    design::setColours(editField1_, Qt::black, Qt::white);
    // The text area separates paragraphs with a plain line feed.
    editField1_->setPlainText(helpText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The text area is the window's only control, so Tab has nowhere to move the focus to; it must
// still never type a tab into the text.
bool helpWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editField1_ && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
            focusNextPrevChild(key.key() == Qt::Key_Tab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
