// Processor time per keystroke in a score entry of the Profile window, with 2, 6 and 12 tests:
// what a person typing a battery's scores waits for after each key. The keys are real key events
// sent through the window system's path (shortcuts and all) into the last test's score, and the
// event loop runs after each until it has nothing left to do, layouts and painting included, on
// Qt's offscreen platform. Also the one key that empties results shown, which costs more once.
//
//   keystroke_bench [keys]      three hundred keys a battery unless told otherwise

#include "ProfileWnd.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using EntryId = ProfileWnd::EntryId;
namespace pf = quorvel::profile;

double processorMs() {
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Everything the key set off: posted events, layouts, painting.
void settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void pressKey(QWindow* window, Qt::Key key) {
    QTest::keyClick(window, key);
    settle();
}

// A battery as a person has it when the scores come: names, reliabilities and correlations.
ProfileWnd* windowWith(int tests) {
    auto* window = new ProfileWnd;
    while (window->testCount() < tests) {
        window->AddTestBtn_Action();
    }
    while (window->testCount() > tests) {
        window->RemoveTestBtn_Action();
    }
    for (int test = 0; test < tests; ++test) {
        window->entryField(EntryId::name(test))->setText(QStringLiteral("Subtest %1").arg(test));
        window->entryField(EntryId::reliability(test))->setText(QStringLiteral(".88"));
    }
    for (const pf::TestPair pair : pf::pairsOf(tests)) {
        window->entryField(EntryId::correlation(pair))->setText(QStringLiteral(".45"));
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        std::fprintf(stderr, "the window with %d tests never became active\n", tests);
        std::exit(1);
    }
    settle();
    return window;
}

// The keys of scores typed and taken back: 1 1 2, then Backspace three times, and again.
Qt::Key keyAt(int index) {
    constexpr Qt::Key cycle[] = {Qt::Key_1,         Qt::Key_1,         Qt::Key_2,
                                 Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
    return cycle[index % 6];
}

// What the score shows after the first `keys` keys of the cycle.
QString textAfter(int keys) {
    QString text;
    for (int index = 0; index < keys; ++index) {
        if (keyAt(index) == Qt::Key_Backspace) {
            text.chop(1);
        } else {
            text.append(QLatin1Char(keyAt(index) == Qt::Key_1 ? '1' : '2'));
        }
    }
    return text;
}

struct Figures {
    double typing;      // ms a key, without results shown
    double emptyingKey; // ms of the key that empties results shown
};

Figures measure(int tests, int keys) {
    ProfileWnd* window = windowWith(tests);
    QLineEdit* score = window->entryField(EntryId::score(tests - 1));
    score->setFocus(Qt::OtherFocusReason);
    settle();
    QWindow* handle = window->windowHandle();
    for (int index = 0; index < 12; ++index) { // warming up
        pressKey(handle, keyAt(index));
    }
    const double start = processorMs();
    for (int index = 0; index < keys; ++index) {
        pressKey(handle, keyAt(index));
    }
    const double typing = (processorMs() - start) / keys;
    if (score->text() != textAfter(keys)) {
        std::fprintf(stderr, "with %d tests the score shows \"%s\", not what was typed\n", tests,
                     qPrintable(score->text()));
        std::exit(1);
    }

    // The same key after Compute, five times: the best of them.
    double emptying = 1e9;
    for (int round = 0; round < 5; ++round) {
        for (int test = 0; test < tests; ++test) {
            window->entryField(EntryId::score(test))->setText(QStringLiteral("100"));
        }
        // A refusal's box would wait for a person: it is told and closed, and the run stops.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                std::fprintf(stderr, "refused: %s\n", qPrintable(box->text()));
                box->reject();
            }
        });
        QTest::mouseClick(window->ComputeBtn(), Qt::LeftButton);
        score->setFocus(Qt::OtherFocusReason);
        settle();
        if (!window->hasResults()) {
            std::fprintf(stderr, "no results with %d tests\n", tests);
            std::exit(1);
        }
        const double before = processorMs();
        pressKey(handle, Qt::Key_Backspace);
        emptying = std::min(emptying, processorMs() - before);
    }
    delete window;
    settle();
    return {typing, emptying};
}

} // namespace

int main(int argc, char* argv[]) {
    const int keys = argc > 1 ? std::atoi(argv[1]) : 300;
    if (keys <= 0) {
        std::fprintf(stderr, "usage: keystroke_bench [keys]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    std::printf("keys %d\n", keys);
    for (const int tests : {2, 6, 12}) {
        const Figures figures = measure(tests, keys);
        std::printf("tests %d ms_per_key %.2f ms_emptying_key %.2f\n", tests, figures.typing,
                    figures.emptyingKey);
    }
    return 0;
}
