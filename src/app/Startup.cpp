#include "Startup.h"

#include "AboutWnd.h"
#include "CursorRest.h"
#include "Instances.h"
#include "Quorvel.h"
#include "quorvel_version.h"

#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace {

// Runs a step from the event loop once a window has been exposed on screen for the first time,
// and the platform has drawn it.
class AfterFirstExposure : public QObject {
  public:
    AfterFirstExposure(QWindow* window, std::function<void()> step)
        : QObject(window), step_(std::move(step)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                step_();
                deleteLater();
            });
        }
        return false;
    }

  private:
    std::function<void()> step_;
};

void afterFirstExposure(QWidget* window, std::function<void()> step) {
    window->winId(); // makes the platform window, if showing the window has not made it yet
    new AfterFirstExposure(window->windowHandle(), std::move(step));
}

} // namespace

int Main(int& argc, char** argv) {
    const std::unique_ptr<Quorvel> application = EarlyStartup(argc, argv);
    QTimer::singleShot(0, application.get(), &LateStartup);
    return application->exec();
}

std::unique_ptr<Quorvel> EarlyStartup(int& argc, char** argv) {
    // Logical units everywhere, scaled by the exact factor of each screen.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    return NewAppInstance(argc, argv);
}

std::unique_ptr<Quorvel> NewAppInstance(int& argc, char** argv) {
    auto application = std::make_unique<Quorvel>(argc, argv);
    application->setVersionData({
        .major = QUORVEL_VERSION_MAJOR,
        .minor = QUORVEL_VERSION_MINOR,
        .bugFix = QUORVEL_VERSION_PATCH,
        .nonRelease = QUORVEL_VERSION_TWEAK,
        .stage = QUORVEL_STAGE_CODE,
        .longVersion = QStringLiteral(QUORVEL_LONG_VERSION),
        .shortVersion = QStringLiteral(QUORVEL_SHORT_VERSION),
        .package = QStringLiteral(QUORVEL_PACKAGE),
    });
    // Lets the desktop match the windows with the menu entry and its icon.
    application->setDesktopFileName(QStringLiteral("org.example.Quorvel"));
    // The menu bar follows once the splash is on screen (LateStartup).

    // Owned by the application: lets the text cursor stop blinking once the user leaves the
    // program alone.
    new CursorRest(application.get());
    // The threads that help draw larger pictures wait, asleep, for the next picture, rather than
    // waking up to end themselves after half a minute: a program at rest wakes for nothing.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    return application;
}

void LateStartup() {
    MakeDefaultView();
    // Nothing of the menu bar shows before the calculator window, and making it costs the splash
    // time: it is made once the splash has first been drawn on screen. Even a key pressed at once
    // reaches the splash only after that, so the bar is the application's before the splash can
    // give way to the calculator window.
    afterFirstExposure(implicit::AboutWnd(), [] { implicit::MenuBar1(); });
}

void MakeDefaultView() {
    implicit::AboutWnd();
}
