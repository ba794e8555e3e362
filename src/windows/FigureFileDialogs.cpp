/*
 * Runs Qt's file dialogs for one kind of file, with the noun in their titles and the kind and
 * suffix in their filters. Each dialog starts in the folder of the last path chosen, or in
 * Documents at first. saveWith asks for a path and hands it to a writer, which returns an empty
 * text on success or the reason it failed, shown as a refusal.
 */
#include "FigureFileDialogs.h"

#include "RefusalBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

FigureFileDialogs::FigureFileDialogs(QWidget& window, const QString& noun, const QString& kind,
                                     const QString& suggestedName, const QString& suffix)
    : window_(window), noun_(noun), kind_(kind), suggestedName_(suggestedName), suffix_(suffix),
      folder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}

QString FigureFileDialogs::startFolder() const {
    // The documents location can be empty, so the home folder is used instead.
    return folder_.isEmpty() ? QDir::homePath() : folder_;
}

void FigureFileDialogs::remember(const QString& path) {
    // This runs after a cancelled dialog too; an empty path keeps the folder.
    window_.activateWindow();
    if (!path.isEmpty()) {
        folder_ = QFileInfo(path).absolutePath();
    }
}

QString FigureFileDialogs::askWhereToSave() {
    QFileDialog dialog(&window_, QStringLiteral("Save %1").arg(noun_), startFolder(),
                       QStringLiteral("%1 (*.%2)").arg(kind_, suffix_));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the suffix.
    dialog.setDefaultSuffix(suffix_);
    dialog.selectFile(suggestedName_);
    // A cancelled dialog, or one with nothing selected, gives an empty path.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    const QString path = chosen ? dialog.selectedFiles().constFirst() : QString();
    remember(path);
    return path;
}

QString FigureFileDialogs::askWhichToOpen() {
    const QString path = QFileDialog::getOpenFileName(
        &window_, QStringLiteral("Open %1").arg(noun_), startFolder(),
        QStringLiteral("%1 (*.%2);;All files (*)").arg(kind_, suffix_));
    remember(path);
    return path;
}

QString FigureFileDialogs::saveWith(const std::function<QString(const QString& path)>& write) {
    const QString path = askWhereToSave();
    if (path.isEmpty()) {
        return {};
    }
    // Both a cancel and a failed write return empty, so the caller sees nothing was saved.
    if (const QString failure = write(path); !failure.isEmpty()) {
        showRefusal(&window_, failure);
        return {};
    }
    return path;
}

void FigureFileDialogs::refuseToOpen(const QString& path, const QString& reason) {
    showRefusal(&window_,
                QStringLiteral("%1 cannot be opened. %2").arg(QFileInfo(path).fileName(), reason));
}
