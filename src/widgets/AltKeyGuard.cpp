#include "AltKeyGuard.h"

#include "SystemBeep.h"

#include <QKeyEvent>
#include <QMenu>

AltKeyGuard::AltKeyGuard(QObject* parent) : QObject(parent) {}

bool typesWithAlt(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    return held == Qt::AltModifier && !key.text().isEmpty() && key.text().front().isPrint();
}

bool AltKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        qobject_cast<QMenu*>(watched)) {
        return false;
    }
    if (!typesWithAlt(static_cast<const QKeyEvent&>(*event))) {
        return false;
    }
    soundSystemBeep();
    return true;
}
