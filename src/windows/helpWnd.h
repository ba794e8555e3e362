#pragma once

#include <QWidget>

class QTextEdit;

// The help window: one editable text area with an explanation of the difference score, the
// formula, a reference and the terms of use.
class helpWnd : public QWidget {
    Q_OBJECT

  public:
    helpWnd();

    QTextEdit* EditField1() const { return editField1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Layout();
    void CreateControls();
    void CreateControls0();
    void centreOnScreenOfActiveWindow();

    QTextEdit* editField1_ = nullptr;
};
