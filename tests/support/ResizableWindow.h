#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace guitest {

// A window that holds more than a small screen shows: it opens within the screen's free room, it
// can be made smaller than all it holds (500 by 400), which then scrolls, and Tab to a control
// out of sight at that size, `outOfSight`, scrolls it into view. Call it last in a test: a
// failure returns from it alone.
inline void checkResizableWithinTheScreen(QWidget* window, QWidget* outOfSight) {
    QVERIFY(window && outOfSight);
    const QSize room = window->screen()->availableGeometry().size();
    QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 on a screen of %3x%4")
                            .arg(window->width())
                            .arg(window->height())
                            .arg(room.width())
                            .arg(room.height())));
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(window->minimumSizeHint().height() < 400);
    window->resize(500, 400);
    QTRY_COMPARE(window->size(), QSize(500, 400));
    QVERIFY2(outOfSight->visibleRegion().isEmpty(), qPrintable(outOfSight->objectName()));
    outOfSight->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY2(outOfSight->visibleRegion().boundingRect().height() > 0,
                 qPrintable(outOfSight->objectName()));
}

} // namespace guitest
