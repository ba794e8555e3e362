#pragma once

#include <QObject>

class QKeyEvent;

// Alt never types a letter. Alt and a letter is a mnemonic: it reaches a widget as a key press
// only when no enabled control of the window has it (its control disabled, say Add Test with
// twelve tests, or no control at all), and an entry would then type the letter in place of what
// it holds. Installed on the application, the guard takes every such key before any widget
// does, does nothing with it and beeps. AltGr still types: Linux reports it without Alt, Windows
// as Ctrl+Alt, which the guard lets through. So are keys with Alt that type nothing
// (Alt+Shift+Up), and the keys of an open menu, where Alt and a letter chooses an item.
class AltKeyGuard : public QObject {
    Q_OBJECT

  public:
    explicit AltKeyGuard(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Whether a key pressed would type its text with Alt held (and Shift, maybe), but not Ctrl.
bool typesWithAlt(const QKeyEvent& key);
