#pragma once

#include <QWidget>

class QTextEdit;

// The help window: one editable text area with an explanation of the difference score, the
// formula, a reference and the terms of use.
class helpWnd : public QWidget {
    Q_OBJECT

  public:
    helpWnd();

    // The window's one control: the text area holding the help text, which the user may edit.
    QTextEdit* EditField1() const { return editField1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Sets the window's title, flags and fixed size, and centres it; the design's first step of
    // making a window, before CreateControls. It lays nothing out.
    void Layout();
    void CreateControls();
    void CreateControls0();

    QTextEdit* editField1_ = nullptr;
};
