#include "Startup.h"

#include "CursorRest.h"
#include "Instances.h"
#include "MenuBar1.h"
#include "Quorvel.h"
#include "quorvel_version.h"

#include <QTimer>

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
    application->setMenuBar(implicit::MenuBar1());
    // Owned by the application: lets the text cursor stop blinking once the user leaves the
    // program alone.
    new CursorRest(application.get());
    return application;
}

void LateStartup() {
    MakeDefaultView();
}

void MakeDefaultView() {
    implicit::AboutWnd();
}
