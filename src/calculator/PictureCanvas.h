#pragma once

#include <QIcon>
#include <QWidget>

// Draws `picture` from the widget's top-left corner, in the version that best fits the
// screen's pixels, never stretched beyond the widget.
void drawBackdrop(QWidget* widget, const QIcon& picture);

// A picture and nothing more: it lets the window show through where the picture leaves it
// uncovered, never takes the keyboard focus, and is announced to assistive technology as a
// graphic by its accessible name.
class PictureCanvas : public QWidget {
    Q_OBJECT

  public:
    explicit PictureCanvas(QWidget* parent);

    void setBackdrop(const QIcon& picture);
    const QIcon& backdrop() const { return backdrop_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QIcon backdrop_;
};
