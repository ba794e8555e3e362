#pragma once

#include "ToolWindow.h"

#include <QMenuBar>

class QAction;
class QMenu;

// The application's one menu bar: File with Exit, Edit with the standard editing commands,
// which act on the text field or text area that has the keyboard focus, and Tools with the
// Score Difference, Reliable Change, Profile and Single Case windows. What Exit and the Tools
// items do is the application's: the bar says what was chosen.
class MenuBar1 : public QMenuBar {
    Q_OBJECT

  public:
    MenuBar1();

  Q_SIGNALS:
    // File > Exit.
    void exitChosen();
    // An item of the Tools menu, by the window it names.
    void toolChosen(ToolWindow window);

  private:
    void Constructor();
    // Builds the File menu: Exit.
    void Untitled0();
    // Builds the Edit menu: Undo, Cut, Copy, Paste, Delete and Select All, with their shortcuts.
    void Untitled1();
    // Builds the Tools menu: an item for each window of ToolWindow, with its shortcut.
    void Untitled2();

    QAction* addItem(QMenu* menu, const char* name, const QString& text,
                     const QKeySequence& shortcut);
    void addSeparator(QMenu* menu, const char* name);
    void enableWhatCanAct();
    void enableAll();
};
