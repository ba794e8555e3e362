#pragma once

#include "ToolWnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <cstdlib>

namespace guitest {

// Return in the entry with the cursor, as a person computes; the window shows results after it.
inline void computeByReturn(ToolWnd* window) {
    auto* entry = qobject_cast<QLineEdit*>(window->focusWidget());
    QVERIFY2(entry, "the cursor is in no entry");
    QTest::keyClick(entry, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(window->hasResults());
}

// The window opened whole on its screen, its frame and title bar within the free room, and centred
// there but for the frame a window manager adds (assumed before the window is shown).
inline void checkOpenedWholeOnTheScreen(const QWidget* window) {
    const QRect room = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const auto shown = [&] {
        return QStringLiteral("%1x%2 at %3,%4 on a screen of %5x%6 at %7,%8")
            .arg(frame.width())
            .arg(frame.height())
            .arg(frame.left())
            .arg(frame.top())
            .arg(room.width())
            .arg(room.height())
            .arg(room.left())
            .arg(room.top());
    };
    QVERIFY2(room.contains(frame), qPrintable(shown()));
    const int besideLeft = frame.left() - room.left();
    const int besideRight = room.right() - frame.right();
    const int above = frame.top() - room.top();
    const int below = room.bottom() - frame.bottom();
    QVERIFY2(std::abs(besideLeft - besideRight) <= 16 && std::abs(above - below) <= 40,
             qPrintable(shown()));
}

// A window that holds more than a small screen shows: it opens whole within the screen's free
// room (checkOpenedWholeOnTheScreen), it can be made smaller than all it holds (500 by 400),
// which then scrolls, computing again keeps that size, and Tab to a control out of sight at that
// size, `outOfSight`, scrolls it into view. The window's entries hold figures it computes from,
// and its cursor is in one of them. Call it last in a test: a failure returns from it alone.
inline void checkResizableWithinTheScreen(ToolWnd* window, QWidget* outOfSight) {
    QVERIFY(window && outOfSight);
    checkOpenedWholeOnTheScreen(window);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QSize room = window->screen()->availableGeometry().size();
    QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 on a screen of %3x%4")
                            .arg(window->width())
                            .arg(window->height())
                            .arg(room.width())
                            .arg(room.height())));
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(window->minimumSizeHint().height() < 400);
    computeByReturn(window);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QSize userSize(500, 400);
    window->resize(userSize);
    QTRY_COMPARE(window->size(), userSize);
    // The same results again need no more room than they had: the size the user gave stays.
    computeByReturn(window);
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(window->size(), userSize);
    QVERIFY2(outOfSight->visibleRegion().isEmpty(), qPrintable(outOfSight->objectName()));
    outOfSight->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY2(outOfSight->visibleRegion().boundingRect().height() > 0,
                 qPrintable(outOfSight->objectName()));
}

} // namespace guitest
