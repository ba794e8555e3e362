#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of a Tools window that keeps figures in files (a test, a pair of tests): Save
// asks with ".json" as the default suffix, so that the question before replacing a file is
// about the file that will be written; both start in the folder last used in the window, at
// first the user's documents (else the home folder); and the window is the active one again once a
// dialog closes, so that its keys work at once even where no window manager hands the focus back.
class FigureFileDialogs {
  public:
    // `noun` names what the file holds, as the titles say it ("Test": "Save Test", "Open Test"),
    // `kind` the files in the dialog's filter ("Tests": "Tests (*.json)"); `suggestedName` is the
    // name Save first offers.
    FigureFileDialogs(QWidget& window, const QString& noun, const QString& kind,
                      const QString& suggestedName);

    // The path to save to, or empty when cancelled.
    QString askWhereToSave();
    // The file to open, or empty when cancelled.
    QString askWhichToOpen();

    // Asks where to save and writes there with `write`, which answers a failure's message or
    // an empty text; a failure is shown. Nothing is written when the dialog is cancelled.
    void saveWith(const std::function<QString(const QString& path)>& write);
    // Tells why the file at `path` cannot be opened; the window stays as it was.
    void refuseToOpen(const QString& path, const QString& reason);

  private:
    QString startFolder() const;
    void remember(const QString& path);

    QWidget& window_;
    QString noun_;
    QString kind_;
    QString suggestedName_;
    QString folder_;
};
