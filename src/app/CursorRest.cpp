#include "CursorRest.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QStyleHints>

namespace {

bool isPress(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    // A key taken by a shortcut (a menu's Alt+letter) comes as this alone, never as a KeyPress.
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

CursorRest::CursorRest(QObject* application)
    : QObject(application), desktopFlashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    setObjectName(QStringLiteral("CursorRest"));
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(defaultRestTime);
    connect(&restTimer_, &QTimer::timeout, this, &CursorRest::rest);
    application->installEventFilter(this);
    restTimer_.start();
}

void CursorRest::setRestTime(std::chrono::milliseconds time) {
    restTimer_.setInterval(time);
    if (!resting_) {
        restTimer_.start();
    }
}

std::chrono::milliseconds CursorRest::restTime() const {
    return restTimer_.intervalAsDuration();
}

bool CursorRest::eventFilter(QObject* watched, QEvent* event) {
    if (isPress(event->type())) {
        wake();
    }
    return QObject::eventFilter(watched, event);
}

// The text controls follow the flash time as it changes: the one with the focus starts or
// stops its blink timer at once, and shows its cursor while it does not blink.
void CursorRest::wake() {
    if (resting_) {
        resting_ = false;
        QGuiApplication::styleHints()->setCursorFlashTime(desktopFlashTime_);
    }
    restTimer_.start();
}

void CursorRest::rest() {
    resting_ = true;
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // The cache of drawn pieces of controls trims itself on a timer for as long as it holds
    // anything, which would wake the resting program every few seconds. Whatever is drawn next
    // is drawn afresh.
    QPixmapCache::clear();
}
