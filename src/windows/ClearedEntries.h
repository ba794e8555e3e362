#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;

// What a step of the window changed, for Ctrl+Z right after it to put back at once: Clear or
// Escape (a hurried second Escape never costs the scores) and a correlation matrix pasted whole.
// The entries and check boxes are noted before the step and after it; those it changed are held
// until they are put back or the user edits an entry, after which old texts must never come back
// over new ones. A step that changes nothing (Escape again on an empty window) leaves what the
// step before it changed.
class ClearedEntries {
  public:
    // Before a step: what the window's editable entries and check boxes hold, whether it shows
    // results, and where the cursor is.
    void noteBefore(const QWidget& window, bool resultsShown);
    // After it: true when it changed an entry or a check box, which are then held in place of any
    // earlier step's, with what the window said of the step and will say when it is undone.
    bool noteAfter(const QString& said, const QString& broughtBack);
    bool holdsAny() const { return !changedTexts_.isEmpty() || !changedBoxes_.isEmpty(); }
    // Puts back every text and check box the step changed (the cursor too, where the step's undoing
    // hid the entry that had it), and holds none.
    void bringBack();
    void forget();

    // What the window said of the step held, and says when it is undone.
    const QString& said() const { return said_; }
    const QString& broughtBack() const { return broughtBack_; }
    // Whether results were shown before the step held: undone, it computes them again.
    bool hadResults() const { return hadResults_; }

  private:
    struct HeldText {
        QPointer<QLineEdit> entry;
        QString text;
    };
    struct HeldBox {
        QPointer<QCheckBox> box;
        bool checked;
    };

    QList<HeldText> textsBefore_;
    QList<HeldBox> boxesBefore_;
    bool resultsBefore_ = false;
    QPointer<QWidget> focusBefore_;

    QList<HeldText> changedTexts_;
    QList<HeldBox> changedBoxes_;
    bool hadResults_ = false;
    QPointer<QWidget> hadFocus_;
    QString said_;
    QString broughtBack_;
};
