#pragma once

#include "ControlWnd.h"
#include "Quorvel.h"
#include "Startup.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

class QWidget;

// Every window test runs with the program's own application object, made the way start-up
// makes it, and with the number formats of a comma-decimal locale, which must not matter.
#define QUORVEL_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv) {                                                              \
        const auto application = NewAppInstance(argc, argv);                                       \
        guitest::pinEnvironment();                                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

namespace guitest {

void pinEnvironment();

// Watches for modal message boxes while a test runs, so that none can hang it: a box the test
// announced is read and dismissed with a click on its OK button (or the answer announced with
// it, for a question); any other box is recorded as unexpected and dismissed too, a question
// with its Escape button.
class ModalBoxes : public QObject {
  public:
    ModalBoxes();

    // Clicks `button` (the press opens a box) and returns the box's text.
    QString pressExpectingBox(QWidget* button);
    // Does `action`, which ends in a box (after a file dialog, say), and returns the box's text.
    // A question is answered with `answer`.
    QString expectingBox(const std::function<void()>& action,
                         QMessageBox::StandardButton answer = QMessageBox::Ok);
    // Does `action`, which ends in a box for each answer (a question, then what came of it),
    // and returns their texts in turn.
    QStringList expectingBoxes(const std::function<void()>& action,
                               const QList<QMessageBox::StandardButton>& answers);
    // Presses `key` in `widget` (the key opens a box), answers the box from the keyboard, as a
    // person without a mouse would: Tab to its text, Ctrl+A and Ctrl+C, then Return. Returns
    // the text copied.
    QString keyExpectingBox(QWidget* widget, Qt::Key key);
    QStringList takeUnexpected();

  private:
    void look();

    QTimer timer_;
    QList<QMessageBox::StandardButton> answers_; // of the boxes still expected

    bool answerWithReturn_ = false;
    QStringList answered_;
    QStringList unexpected_;
};

// Counts the events of one type that reach the objects it watches.
class EventCounter : public QObject {
  public:
    explicit EventCounter(QEvent::Type type) : type_(type) {}
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) {
            ++count;
        }
        return false;
    }

  private:
    QEvent::Type type_;
};

// The open top-level windows of one class, without making one.
template <typename Window> QList<Window*> openWindows() {
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget)) {
            found.append(window);
        }
    }
    return found;
}

// A window of the Tools menu, opened by its shortcut (Ctrl+Shift and `initial`) pressed in the
// calculator as a person would; null unless exactly one such window opened and became active.
template <typename Window> Window* openToolWindow(QWidget* calculator, Qt::Key initial) {
    QTest::keyClick(calculator->windowHandle(), initial, Qt::ControlModifier | Qt::ShiftModifier);
    const QList<Window*> open = openWindows<Window>();
    if (open.size() != 1 || !QTest::qWaitForWindowActive(open.front())) {
        return nullptr;
    }
    return open.front();
}

// What the window tests start from: before each test the calculator, open and active, as a run
// shows it once the splash has given way; after it, the help windows and the Tools windows the
// test opened deleted, and the calculator too (closing it would end the run), and no message box
// left that the test did not expect. A suite that needs more calls these from its own init and
// cleanup.
class CalculatorFixture : public QObject {
    Q_OBJECT

  protected Q_SLOTS:
    void init();
    void cleanup();

  protected:
    QPointer<ControlWnd> calculator_;
    ModalBoxes boxes_;
};

// The same for the tests of a Tools window, opened by Ctrl+Shift and `initial`. `entryNames`
// are the object names of its entries, in the order a test counts them.
template <typename Window> class ToolWindowFixture : public CalculatorFixture {
  protected:
    explicit ToolWindowFixture(Qt::Key initial, const QStringList& entryNames = {})
        : initial_(initial), entryNames_(entryNames) {}

    // The window opened from the calculator by its shortcut, as a person would; null unless
    // exactly one opened and became active.
    Window* openFromMenu() {
        window_ = openToolWindow<Window>(calculator_, initial_);
        return window_;
    }
    // A text field of the window, by its object name.
    QLineEdit* field(const QString& name) const {
        return window_->template findChild<QLineEdit*>(name);
    }
    // The entry at `index` of the entry names.
    QLineEdit* entry(int index) const { return field(entryNames_[index]); }

    QPointer<Window> window_;

  private:
    Qt::Key initial_;
    QStringList entryNames_;
};

// Answers the next file dialog as a person does: types the path into its name and presses
// Return, and Escape if the dialog is still open then (a question answered No). A file dialog
// is modal, so the answer comes from a timer while it is open.
class FileDialogs : public QObject {
  public:
    FileDialogs();
    // Clicks `button`, which opens a file dialog, and answers it with `path`; returns the
    // dialog's title, or nothing if none opened.
    QString answer(QWidget* button, const QString& path);
    // The same for `action`, which opens a file dialog (a key, say).
    QString answer(const std::function<void()>& action, const QString& path);
    // Whether the last dialog answered took Return without closing, and was cancelled.
    bool stayedOpen() const { return stayedOpen_; }
    // Does `action`, which opens a file dialog (a key, say), and cancels the dialog; returns its
    // title, or nothing if none opened.
    static QString titleOfCancelled(const std::function<void()>& action);

  private:
    void look();

    QTimer timer_;
    QString path_;
    QString title_;
    bool stayedOpen_ = false;
};

// The object name of the widget with the keyboard focus, or nothing.
QString focusedName();

// A click into the field, as a person would put the cursor there, then the keys.
void typeInto(QLineEdit* field, const QString& text);

// Text put on the clipboard, then Ctrl+V in the field.
void pasteInto(QLineEdit* field, const QString& text);

} // namespace guitest
