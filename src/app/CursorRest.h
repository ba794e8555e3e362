#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Lets the text cursor blink as the desktop sets it while the user works, and shows it steadily
// once no key or mouse button has been pressed for a while, so that a window left alone costs
// no CPU time at all; at that moment it also empties the cache of drawn pieces of controls,
// which would otherwise wake the program to trim itself. The next key or mouse press anywhere
// in the program starts the blinking again. One is made with the application object and
// watches all of its input.
class CursorRest : public QObject {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds defaultRestTime{10'000};

    explicit CursorRest(QObject* application);

    // How long the program waits after the last press before the cursor stops blinking.
    void setRestTime(std::chrono::milliseconds time);
    std::chrono::milliseconds restTime() const;

    // The flash time the desktop asked for when the program started, in milliseconds.
    int desktopFlashTime() const { return desktopFlashTime_; }
    bool isResting() const { return resting_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void wake();
    void rest();

    int desktopFlashTime_;
    bool resting_ = false;
    QTimer restTimer_;
};
