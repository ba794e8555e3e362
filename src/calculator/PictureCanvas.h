#pragma once

#include <QIcon>
#include <QWidget>

// An area that shows a picture from its top-left corner, lets the window show through where
// the picture leaves it uncovered, never takes the keyboard focus, and reports mouse presses.
class PictureCanvas : public QWidget {
    Q_OBJECT

  public:
    explicit PictureCanvas(QWidget* parent);

    void setBackdrop(const QIcon& picture);
    const QIcon& backdrop() const { return backdrop_; }

  Q_SIGNALS:
    void mouseDown(QPoint position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QIcon backdrop_;
};
