#include "Quorvel.h"

#include "AltKeyGuard.h"

#include <QWidget>

Quorvel::Quorvel(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the calculator window's closing, or Exit, ends the run: closing the splash or the
    // help window never does, whatever else is visible.
    setQuitOnLastWindowClosed(false);
    // In every window, Alt and a letter no enabled control has does nothing and beeps.
    installEventFilter(new AltKeyGuard(this));
}

Quorvel* Quorvel::instance() {
    return qobject_cast<Quorvel*>(QCoreApplication::instance());
}

void Quorvel::setVersionData(const VersionData& data) {
    version_ = data;
    setApplicationName(data.package);
    setApplicationVersion(data.shortVersion);
}

void Quorvel::quitProgram() {
    if (quitting_) {
        return;
    }
    quitting_ = true;
    for (QWidget* window : topLevelWidgets()) {
        if (window->isWindow() && window != menuBar_) {
            window->close();
        }
    }
    exit(0);
}
