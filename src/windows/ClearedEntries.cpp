#include "ClearedEntries.h"

#include <QLineEdit>

void ClearedEntries::noteBefore(const QList<QLineEdit*>& entries) {
    before_.clear();
    for (QLineEdit* entry : entries) {
        if (!entry->text().isEmpty()) {
            before_.append({entry, entry->text()});
        }
    }
}

bool ClearedEntries::noteAfter() {
    QList<Held> emptied;
    for (const Held& held : before_) {
        if (held.entry && held.entry->text().isEmpty()) {
            emptied.append(held);
        }
    }
    before_.clear();
    if (emptied.isEmpty()) {
        return false;
    }
    emptied_ = emptied;
    return true;
}

void ClearedEntries::bringBack() {
    for (const Held& held : emptied_) {
        if (held.entry) {
            held.entry->setText(held.text);
        }
    }
    emptied_.clear();
}
