#include "PictureButton.h"

#include "PictureCanvas.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace {

class AccessiblePictureButton : public QAccessibleWidget {
  public:
    explicit AccessiblePictureButton(PictureButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    // Pressed from the event loop, after the call returns: a press may open a modal message
    // box, and the assistive technology that asked must not wait for the box to close.
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            QMetaObject::invokeMethod(
                button(), [button = button()] { Q_EMIT button->pressed(); }, Qt::QueuedConnection);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action != pressAction() || button()->shortcut().isEmpty()) {
            return {};
        }
        return {button()->shortcut().toString(QKeySequence::NativeText)};
    }

  private:
    PictureButton* button() const { return static_cast<PictureButton*>(widget()); }
};

QAccessibleInterface* accessibleAsPushButton(const QString& className, QObject* object) {
    if (className == QLatin1String("PictureButton")) {
        return new AccessiblePictureButton(static_cast<PictureButton*>(object));
    }
    return nullptr;
}

} // namespace

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleAsPushButton);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::setBackdrop(const QIcon& picture) {
    backdrop_ = picture;
    update();
}

// The shortcut presses at once, every time: no animated click that swallows a second press
// made within its tenth of a second.
bool PictureButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        Q_EMIT pressed();
        return true;
    }
    return QAbstractButton::event(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    drawBackdrop(this, backdrop_);
}

// The button never goes down: what a press does may open a modal message box, which then takes
// the release.
void PictureButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT pressed();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
