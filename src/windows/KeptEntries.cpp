#include "KeptEntries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

QStringList KeptEntries::entryNames() const {
    QStringList names;
    for (const auto& [name, text] : texts) {
        names.append(name);
    }
    return names;
}

KeptEntries keepEntriesOf(const QWidget& window, bool hadResults) {
    KeptEntries kept;
    kept.hadResults = hadResults;
    for (const QLineEdit* entry : window.findChildren<QLineEdit*>()) {
        if (!entry->isReadOnly() && !entry->objectName().isEmpty()) {
            kept.texts.append({entry->objectName(), entry->text()});
        }
    }
    for (const QComboBox* box : window.findChildren<QComboBox*>()) {
        kept.choices.append({box->objectName(), box->currentIndex()});
    }
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        kept.marks.append({box->objectName(), box->isChecked()});
    }
    return kept;
}

void restoreEntries(QWidget& window, const KeptEntries& kept) {
    for (const auto& [name, index] : kept.choices) {
        if (auto* box = window.findChild<QComboBox*>(name)) {
            box->setCurrentIndex(index);
        }
    }
    for (const auto& [name, checked] : kept.marks) {
        if (auto* box = window.findChild<QCheckBox*>(name)) {
            box->setChecked(checked);
        }
    }
    for (const auto& [name, text] : kept.texts) {
        if (auto* entry = window.findChild<QLineEdit*>(name)) {
            entry->setText(text);
            entry->setCursorPosition(0);
        }
    }
}
