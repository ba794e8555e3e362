#include "PictureCanvas.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

QAccessibleInterface* accessibleAsGraphic(const QString& className, QObject* object) {
    if (className == QLatin1String("PictureCanvas") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

void drawBackdrop(QWidget* widget, const QIcon& picture) {
    if (picture.isNull()) {
        return;
    }
    const QPixmap pixmap = picture.pixmap(widget->size(), widget->devicePixelRatioF());
    QPainter painter(widget);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, pixmap);
}

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleAsGraphic);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::setBackdrop(const QIcon& picture) {
    backdrop_ = picture;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent*) {
    drawBackdrop(this, backdrop_);
}
