#include "GuiTestSupport.h"

#include "Instances.h"
#include "ToolHelpWnd.h"
#include "ToolWnd.h"
#include "helpWnd.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace guitest {

void pinEnvironment() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void CalculatorFixture::init() {
    calculator_ = implicit::ControlWnd();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
}

void CalculatorFixture::cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    qDeleteAll(openWindows<ToolHelpWnd>());
    qDeleteAll(openWindows<helpWnd>());
    qDeleteAll(openWindows<ToolWnd>());
    ToolWnd::forgetClosedWindows();
    delete calculator_.data();
    QCOMPARE(boxes_.takeUnexpected(), QStringList());
}

ModalBoxes::ModalBoxes() {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &ModalBoxes::look);
    timer_.start();
}

void ModalBoxes::look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
        return;
    }
    if (!answers_.isEmpty()) {
        const QMessageBox::StandardButton answer = answers_.takeFirst();
        if (answerWithReturn_) {
            QWindow* window = box->windowHandle();
            QApplication::clipboard()->clear();
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
            answered_.append(QApplication::clipboard()->text());
            // A box that Return does not close is met again, as an unexpected one.
            QTest::keyClick(window, Qt::Key_Return);
            return;
        }
        answered_.append(box->text());
        QAbstractButton* button = box->button(answer);
        QTest::mouseClick(button ? button : box->escapeButton(), Qt::LeftButton);
        return;
    }
    unexpected_.append(box->text());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    QTest::mouseClick(ok ? ok : box->escapeButton(), Qt::LeftButton);
}

QString ModalBoxes::pressExpectingBox(QWidget* button) {
    return expectingBox([button] { QTest::mouseClick(button, Qt::LeftButton); });
}

QString ModalBoxes::expectingBox(const std::function<void()>& action,
                                 QMessageBox::StandardButton answer) {
    const QStringList texts = expectingBoxes(action, {answer});
    return texts.isEmpty() ? QStringLiteral("(no message box)") : texts.front();
}

QStringList ModalBoxes::expectingBoxes(const std::function<void()>& action,
                                       const QList<QMessageBox::StandardButton>& answers) {
    answered_.clear();
    answers_ = answers;
    action();
    answers_.clear();
    return answered_;
}

QString ModalBoxes::keyExpectingBox(QWidget* widget, Qt::Key key) {
    answered_.clear();
    answers_ = {QMessageBox::Ok};
    answerWithReturn_ = true;
    QTest::keyClick(widget, key);
    answers_.clear();
    answerWithReturn_ = false;
    return answered_.isEmpty() ? QStringLiteral("(no message box)") : answered_.front();
}

QStringList ModalBoxes::takeUnexpected() {
    return std::exchange(unexpected_, {});
}

QString focusedName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

void typeInto(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 4, 5));
    QTest::keyClicks(field, text);
}

void pasteInto(QLineEdit* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

FileDialogs::FileDialogs() {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &FileDialogs::look);
    timer_.start();
}

QString FileDialogs::answer(QWidget* button, const QString& path) {
    return answer([button] { QTest::mouseClick(button, Qt::LeftButton); }, path);
}

QString FileDialogs::answer(const std::function<void()>& action, const QString& path) {
    path_ = path;
    title_.clear();
    stayedOpen_ = false;
    action();
    // A mnemonic presses its button a moment after the key, as a click shown.
    static_cast<void>(QTest::qWaitFor([this] { return !title_.isEmpty(); }, 1000));
    path_.clear();
    return title_;
}

QString FileDialogs::titleOfCancelled(const std::function<void()>& action) {
    QString title;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, [&title] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    timer.start();
    action();
    // A mnemonic presses its button a moment after the key, as a click shown.
    static_cast<void>(QTest::qWaitFor([&title] { return !title.isEmpty(); }, 1000));
    return title;
}

void FileDialogs::look() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || path_.isEmpty()) {
        return;
    }
    title_ = dialog->windowTitle();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Typed where a person types: into the name, with the keyboard focus there, so that the
    // dialog follows the typing as it does for a person.
    dialog->activateWindow();
    name->setFocus();
    if (!QTest::qWaitFor([name] { return name->hasFocus(); })) {
        return;
    }
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, path_);
    // The completer's list, if it opened, would take Return for itself.
    if (name->completer() && name->completer()->popup()->isVisible()) {
        name->completer()->popup()->hide();
    }
    path_.clear();
    // The dialog checks what is typed as it can; Save or Open is pressable once it has.
    QPushButton* accept = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        accept = button->isDefault() ? button : accept;
    }
    if (!QTest::qWaitFor([accept] { return accept && accept->isEnabled(); })) {
        title_ = QStringLiteral("(the dialog did not take the name)");
        QTest::keyClick(name, Qt::Key_Escape);
        return;
    }
    QPointer<QFileDialog> open = dialog;
    QTest::keyClick(name, Qt::Key_Return);
    if (open && open->isVisible()) {
        stayedOpen_ = true;
        QTest::keyClick(name, Qt::Key_Escape);
    }
}

} // namespace guitest
