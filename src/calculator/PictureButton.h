#pragma once

#include <QAbstractButton>
#include <QIcon>

// A picture that acts as a push button. It acts at once on the press of any mouse button and
// on its shortcut, and never takes the keyboard focus: the keyboard reaches it through the
// shortcut. Assistive technology sees a push button with its accessible name, its shortcut and a
// press action. Every way of pressing it emits pressed(), and nothing else.
class PictureButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit PictureButton(QWidget* parent);

    void setBackdrop(const QIcon& picture);
    const QIcon& backdrop() const { return backdrop_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QIcon backdrop_;
};
