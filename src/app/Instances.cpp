#include "Instances.h"

#include "AboutWnd.h"
#include "ControlWnd.h"
#include "ImplicitInstance.h"
#include "MenuBar1.h"
#include "ProfileWnd.h"
#include "Quorvel.h"
#include "ReliableChangeWnd.h"
#include "ScoreDifferenceWnd.h"
#include "SingleCaseWnd.h"
#include "helpWnd.h"

#include <QLineEdit>

#include <optional>

namespace {

// Shows a window, made when first asked for, in front, with the keyboard.
void bringForward(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* toolWindow(ToolWindow window) {
    switch (window) {
    case ToolWindow::ScoreDifference:
        return implicit::ScoreDifferenceWnd();
    case ToolWindow::ReliableChange:
        return implicit::ReliableChangeWnd();
    case ToolWindow::Profile:
        return implicit::ProfileWnd();
    case ToolWindow::SingleCase:
        break;
    }
    return implicit::SingleCaseWnd();
}

// The bar's Exit ends the run; its Tools items open their windows.
::MenuBar1* makeMenuBar() {
    auto* bar = new ::MenuBar1;
    QObject::connect(bar, &::MenuBar1::exitChosen, bar, [] { Quorvel::instance()->quitProgram(); });
    QObject::connect(bar, &::MenuBar1::toolChosen, bar,
                     [](ToolWindow window) { bringForward(toolWindow(window)); });
    return bar;
}

::ControlWnd* makeControlWnd() {
    const auto showHelp = [] { bringForward(implicit::helpWnd()); };
    const auto quit = [] { Quorvel::instance()->quitProgram(); };
    return new ::ControlWnd({implicit::MenuBar1(), showHelp, quit});
}

// The Score Difference window starts with the coefficients typed into the calculator, if it is
// open.
::ScoreDifferenceWnd* makeScoreDifferenceWnd() {
    std::optional<::ScoreDifferenceWnd::Coefficients> coefficients;
    if (const ::ControlWnd* calculator = implicit::openControlWnd()) {
        coefficients = {calculator->RxxFld()->text(), calculator->RyyFld()->text(),
                        calculator->RxyFld()->text()};
    }
    return new ::ScoreDifferenceWnd(coefficients);
}

} // namespace

namespace implicit {

::AboutWnd* AboutWnd() {
    return implicitInstance<::AboutWnd>();
}
::ControlWnd* ControlWnd() {
    return implicitInstance<::ControlWnd>(makeControlWnd);
}
::helpWnd* helpWnd() {
    return implicitInstance<::helpWnd>();
}
::ScoreDifferenceWnd* ScoreDifferenceWnd() {
    return implicitInstance<::ScoreDifferenceWnd>(makeScoreDifferenceWnd);
}
::ReliableChangeWnd* ReliableChangeWnd() {
    return implicitInstance<::ReliableChangeWnd>();
}
::ProfileWnd* ProfileWnd() {
    return implicitInstance<::ProfileWnd>();
}
::SingleCaseWnd* SingleCaseWnd() {
    return implicitInstance<::SingleCaseWnd>();
}
::ControlWnd* openControlWnd() {
    return openInstance<::ControlWnd>().data();
}

// The bar is the application's from the moment it is made, whoever asks for it first.
::MenuBar1* MenuBar1() {
    ::MenuBar1* bar = implicitInstance<::MenuBar1>(makeMenuBar);
    Quorvel* application = Quorvel::instance();
    if (application && application->menuBar() != bar) {
        application->setMenuBar(bar);
    }
    return bar;
}

} // namespace implicit
