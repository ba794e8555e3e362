#include "DesignSettings.h"

#include <QApplication>
#include <QWidget>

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

} // namespace design
