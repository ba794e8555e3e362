#include "DesignSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>

namespace design {

QFont systemFont(int size, bool bold) {
    QFont font = QApplication::font();
    if (size > 0) {
        font.setPixelSize(size);
    }
    font.setBold(bold);
    return font;
}

void setColours(QWidget* widget, const QColor& text, const QColor& background) {
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text}) {
        palette.setColor(role, text);
    }
    for (auto role : {QPalette::Window, QPalette::Base}) {
        palette.setColor(role, background);
    }
    widget->setPalette(palette);
}

int widthToShowWhole(const QLineEdit* field, const QString& text) {
    const QMargins margins = field->textMargins();
    constexpr int innerMargin = 2; // on each side, as QLineEdit lays out its text
    const int textWidth = field->fontMetrics().horizontalAdvance(text) + 2 * innerMargin +
                          margins.left() + margins.right() + 1; // the cursor
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    return field->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(textWidth, field->height()), field)
        .width();
}

void centreOnScreenOfActiveWindow(QWidget* window, const QSize& size) {
    const QWidget* opener = QApplication::activeWindow();
    const QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    // One larger than the screen keeps its title bar and left edge on it.
    window->move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

void closeOnKeys(QWidget* window, const QList<QKeySequence>& keys) {
    auto* close = new QShortcut(window);
    close->setKeys(keys);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
}

QList<QKeySequence> helpCloseKeys() {
    return {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
}

} // namespace design
