#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of a Tools window that keeps figures in files (a test, a pair of tests) or
// saves its report: Save asks with the kind's suffix (".json", ".pdf") as the default, so that the
// question before replacing a file is about the file that will be written; both start in the folder
// last used in the window, at first the user's documents (else the home folder); and the window is
// the active one again once a dialog closes, so that its keys work at once even where no window
// manager hands the focus back.
class FigureFileDialogs {
  public:
    // `noun` names what the file holds, as the titles say it ("Test": "Save Test", "Open Test"),
    // `kind` the files in the dialog's filter ("Tests": "Tests (*.json)"); `suggestedName` is the
    // name Save first offers, `suffix` the files' ending without its point.
    FigureFileDialogs(QWidget& window, const QString& noun, const QString& kind,
                      const QString& suggestedName, const QString& suffix = QStringLiteral("json"));

    // The path to save to, or empty when cancelled.
    QString askWhereToSave();
    // The file to open, or empty when cancelled.
    QString askWhichToOpen();

    // Asks where to save and writes there with `write`, which answers a failure's message or
    // an empty text; a failure is shown. Nothing is written when the dialog is cancelled. The
    // path saved to; empty when cancelled or failed.
    QString saveWith(const std::function<QString(const QString& path)>& write);
    // Tells why the file at `path` cannot be opened; the window stays as it was.
    void refuseToOpen(const QString& path, const QString& reason);

  private:
    QString startFolder() const;
    void remember(const QString& path);

    QWidget& window_;
    QString noun_;
    QString kind_;
    QString suggestedName_;
    QString suffix_;
    QString folder_;
};
