#include "PictureCanvas.h"

#include <QMouseEvent>
#include <QPainter>

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::setBackdrop(const QIcon& picture) {
    backdrop_ = picture;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent*) {
    if (backdrop_.isNull()) {
        return;
    }
    // The version that best fits the screen's pixels; never stretched beyond the area.
    const QPixmap pixmap = backdrop_.pixmap(size(), devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, pixmap);
}

void PictureCanvas::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT mouseDown(event->position().toPoint());
}
