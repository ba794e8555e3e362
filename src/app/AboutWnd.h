#pragma once

#include <QDialog>

class PictureCanvas;
class QLabel;
class QTimer;

// The splash window every run opens on. It gives way to the calculator window after four
// seconds, or at once at the first key or mouse press, by hiding itself: it stays open, hidden,
// until the program ends.
class AboutWnd : public QDialog {
    Q_OBJECT

  public:
    AboutWnd();

    QLabel* StaticText1() const { return staticText1_; }
    QLabel* StaticText2() const { return staticText2_; }
    PictureCanvas* Canvas1() const { return canvas1_; }
    QTimer* Timer1() const { return timer1_; }
    QLabel* Label1() const { return label1_; }

    void Timer1_Action();
    void Event_KeyDown();
    void Event_MouseDown();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Layout();
    void CreateControls();
    void CreateControls0();
    QLabel* makeLabel(const char* name, QRect geometry, const QString& text, int size, bool bold);
    static void giveWay();

    QLabel* staticText1_ = nullptr;
    QLabel* staticText2_ = nullptr;
    PictureCanvas* canvas1_ = nullptr;
    QTimer* timer1_ = nullptr;
    QLabel* label1_ = nullptr;
};
