/*
 * Notes the window's editable line entries and all its check boxes before a step, then after it
 * keeps only the ones whose value changed, so that Ctrl+Z can put them back. noteBefore must run
 * before noteAfter, which compares against that snapshot and then clears it. QPointer lets entries
 * destroyed in between be skipped.
 */
#include "ClearedEntries.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

void ClearedEntries::noteBefore(const QWidget& window, bool resultsShown) {
    textsBefore_.clear();
    for (QLineEdit* entry : window.findChildren<QLineEdit*>()) {
        // Read-only entries are left out, so they are never compared or written back.
        if (!entry->isReadOnly()) {
            textsBefore_.append({entry, entry->text()});
        }
    }
    boxesBefore_.clear();
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
        boxesBefore_.append({box, box->isChecked()});
    }
    resultsBefore_ = resultsShown;
    focusBefore_ = QApplication::focusWidget();
}

bool ClearedEntries::noteAfter(const QString& said, const QString& broughtBack) {
    QList<HeldText> texts;
    for (const HeldText& held : textsBefore_) {
        // A destroyed entry reads as null here and is dropped; each kept item holds the text from
        // before the step.
        if (held.entry && held.entry->text() != held.text) {
            texts.append(held);
        }
    }
    QList<HeldBox> boxes;
    for (const HeldBox& held : boxesBefore_) {
        if (held.box && held.box->isChecked() != held.checked) {
            boxes.append(held);
        }
    }
    textsBefore_.clear();
    boxesBefore_.clear();
    // Returning before the assignments below leaves the changes held from the previous step as
    // they were.
    if (texts.isEmpty() && boxes.isEmpty()) {
        return false;
    }
    changedTexts_ = texts;
    changedBoxes_ = boxes;
    hadResults_ = resultsBefore_;
    hadFocus_ = focusBefore_;
    said_ = said;
    broughtBack_ = broughtBack;
    return true;
}

// The check boxes first: one may show the entries the texts go back into.
void ClearedEntries::bringBack() {
    const QPointer<QWidget> focused = QApplication::focusWidget();
    for (const HeldBox& held : changedBoxes_) {
        if (held.box) {
            held.box->setChecked(held.checked);
        }
    }
    for (const HeldText& held : changedTexts_) {
        if (held.entry) {
            held.entry->setText(held.text);
        }
    }
    // The cursor moves back only when the widget that has it was hidden by the restore and the one
    // that had it before is visible again.
    if (focused && !focused->isVisible() && hadFocus_ && hadFocus_->isVisible()) {
        hadFocus_->setFocus(Qt::OtherFocusReason);
    }
    forget();
}

void ClearedEntries::forget() {
    changedTexts_.clear();
    changedBoxes_.clear();
    hadFocus_.clear();
}
