// How a run ends: closing the calculator window or File > Exit ends it with exit code 0 and
// closes every window of the program; closing the help window does not.
//
// Quitting is one-way, so each scenario needs a process of its own: name it on the command
// line. Run without arguments, the suite runs each scenario in a process of its own.
#include "AboutWnd.h"
#include "ControlWnd.h"
#include "GuiTestSupport.h"
#include "PictureButton.h"
#include "PictureCanvas.h"
#include "Quorvel.h"
#include "helpWnd.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPointer>
#include <QProcess>

#include <functional>

namespace {

// The exit code of a run that has not ended by itself in time.
constexpr int runDidNotEnd = 97;
constexpr int runTimeout = 10000;

// Runs the event loop as the program does, with `act` as what the user does once it runs, and
// returns the run's exit code.
int runWhile(const std::function<void()>& act) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(runDidNotEnd); });
    watchdog.start(runTimeout);
    QTimer::singleShot(0, QCoreApplication::instance(), act);
    return QApplication::exec();
}

// The open window of one class, if there is one.
template <typename Window> Window* openWindow() {
    return guitest::openWindows<Window>().value(0);
}

struct WindowState {
    QPointer<QWidget> window;
    bool visible;

    bool operator==(const WindowState& other) const {
        return window == other.window && visible == other.visible;
    }
};

QList<WindowState> windowStates() {
    QList<WindowState> states;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        states.append({window, window->isVisible()});
    }
    return states;
}

} // namespace

class TestShutdown : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init();

    void closingTheCalculatorEndsTheRun();
    void closeButtonOfTheCalculatorEndsTheRun();
    void exitByMenuKeysEndsTheRun();
    void exitByMenuClicksEndsTheRun();
    void closingTheHelpWindowLeavesTheRunGoing();
    void secondQuitRequestChangesNothing();

  private:
    void chooseExitByKeys();
    void checkEveryWindowClosed();

    QPointer<AboutWnd> splash_;
    QPointer<ControlWnd> calculator_;
    QPointer<helpWnd> help_;
};

// The state of a run in which the user has pressed a key on the splash, then the Help button:
// the splash hidden, the calculator window and the help window open.
void TestShutdown::init() {
    QVERIFY2(!Quorvel::instance()->isQuitting(), "one scenario per process: quitting is one-way");
    LateStartup();
    splash_ = openWindow<AboutWnd>();
    QVERIFY(splash_);
    QVERIFY(QTest::qWaitForWindowExposed(splash_));
    QTest::keyClick(splash_->windowHandle(), Qt::Key_Space);
    calculator_ = openWindow<ControlWnd>();
    QVERIFY(calculator_);
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QTest::mouseClick(calculator_->Help(), Qt::LeftButton);
    help_ = openWindow<helpWnd>();
    QVERIFY(help_);
    QVERIFY(QTest::qWaitForWindowActive(help_));
    QVERIFY(!splash_->isVisible());
}

// The calculator window, the hidden splash and the help window are all closed, and gone.
void TestShutdown::checkEveryWindowClosed() {
    QVERIFY(Quorvel::instance()->isQuitting());
    QTRY_VERIFY(calculator_.isNull());
    QTRY_VERIFY(splash_.isNull());
    QTRY_VERIFY(help_.isNull());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
}

// Alt+F, then X, in the calculator window brought to the front.
void TestShutdown::chooseExitByKeys() {
    QTest::keyClick(calculator_->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), calculator_->FileMenu());
    QTest::keyClick(calculator_->windowHandle(), Qt::Key_X);
}

void TestShutdown::closingTheCalculatorEndsTheRun() {
    guitest::EventCounter splashCloses(QEvent::Close);
    splash_->installEventFilter(&splashCloses);
    const int exitCode = runWhile([this] { calculator_->close(); });
    QCOMPARE(exitCode, 0);
    QCOMPARE(splashCloses.count, 1);
    checkEveryWindowClosed();
}

void TestShutdown::closeButtonOfTheCalculatorEndsTheRun() {
    // The close request the platform sends for a press on the title bar's close button.
    const int exitCode = runWhile([this] { calculator_->windowHandle()->close(); });
    QCOMPARE(exitCode, 0);
    checkEveryWindowClosed();
}

void TestShutdown::exitByMenuKeysEndsTheRun() {
    calculator_->activateWindow(); // a click on its title bar
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    const int exitCode = runWhile([this] { chooseExitByKeys(); });
    QCOMPARE(exitCode, 0);
    checkEveryWindowClosed();
}

void TestShutdown::exitByMenuClicksEndsTheRun() {
    const int exitCode = runWhile([this] {
        QMenuBar* bar = calculator_->menuBar();
        QMenu* file = calculator_->FileMenu();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(file->menuAction()).center());
        QTRY_COMPARE(QApplication::activePopupWidget(), file);
        QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier,
                          file->actionGeometry(calculator_->FileQuit()).center());
    });
    QCOMPARE(exitCode, 0);
    checkEveryWindowClosed();
}

void TestShutdown::closingTheHelpWindowLeavesTheRunGoing() {
    bool lookedAfterwards = false;
    const int exitCode = runWhile([&] {
        QVERIFY(help_->close());
        // A moment later, the run goes on with the calculator window, and then the user
        // closes that too.
        QTimer::singleShot(250, QCoreApplication::instance(), [&] {
            lookedAfterwards = true;
            QVERIFY(help_.isNull());
            QVERIFY(!Quorvel::instance()->isQuitting());
            QVERIFY(calculator_);
            QVERIFY(calculator_->isVisible());
            QVERIFY(splash_);
            QVERIFY(!splash_->isVisible());
            calculator_->close();
        });
    });
    QVERIFY(lookedAfterwards);
    QCOMPARE(exitCode, 0);
    checkEveryWindowClosed();
}

void TestShutdown::secondQuitRequestChangesNothing() {
    guitest::EventCounter splashCloses(QEvent::Close);
    guitest::EventCounter helpCloses(QEvent::Close);
    splash_->installEventFilter(&splashCloses);
    help_->installEventFilter(&helpCloses);
    bool askedTwice = false;
    const int exitCode = runWhile([&] {
        calculator_->close();
        QVERIFY(Quorvel::instance()->isQuitting());
        const QList<WindowState> quitting = windowStates();
        // Exit chosen, and the close button pressed again, while the run ends.
        QVERIFY(calculator_);
        calculator_->FileQuit()->trigger();
        calculator_->close();
        askedTwice = true;
        QVERIFY(windowStates() == quitting);
    });
    QVERIFY(askedTwice);
    QCOMPARE(exitCode, 0);
    QCOMPARE(splashCloses.count, 1);
    QCOMPARE(helpCloses.count, 1);
    checkEveryWindowClosed();
    QVERIFY(!openWindow<ControlWnd>());
    QVERIFY(!openWindow<AboutWnd>());
    QVERIFY(!openWindow<helpWnd>());
}

namespace {

// The names of the scenarios: the test functions of the suite.
QStringList scenarios() {
    QStringList names;
    const QMetaObject& suite = TestShutdown::staticMetaObject;
    for (int i = suite.methodOffset(); i < suite.methodCount(); ++i) {
        const QMetaMethod method = suite.method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private &&
            method.parameterCount() == 0 && name != QStringLiteral("init")) {
            names.append(name);
        }
    }
    return names;
}

// Whether the command line names a scenario, or asks what the suite holds.
bool runsInThisProcess(int argc, char** argv) {
    const QStringList names = scenarios();
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (names.contains(argument.section(QLatin1Char(':'), 0, 0)) ||
            argument == QStringLiteral("-functions") || argument == QStringLiteral("-datatags") ||
            argument == QStringLiteral("-help") || argument == QStringLiteral("--help")) {
            return true;
        }
    }
    return false;
}

// Runs each scenario in a process of its own, with the options given; returns how many failed.
int runEachScenarioApart(int argc, char** argv) {
    QCoreApplication runner(argc, argv);
    const QStringList options = QCoreApplication::arguments().mid(1);
    int failed = 0;
    for (const QString& scenario : scenarios()) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QCoreApplication::applicationFilePath(), QStringList(options) << scenario);
        const bool ended = process.waitForFinished(4 * runTimeout);
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ++failed;
        }
    }
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    if (!runsInThisProcess(argc, argv)) {
        return runEachScenarioApart(argc, argv);
    }
    const auto application = NewAppInstance(argc, argv);
    guitest::pinEnvironment();
    TestShutdown test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shutdown.moc"
