#pragma once

#include "reliability.h"

#include <QMainWindow>

#include <functional>

class PictureButton;
class PictureCanvas;
class QAction;
class QKeyEvent;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTextEdit;

// The calculator window: three entries, the Compute, Clear and Help picture buttons, and the
// reliability of the difference score under them.
class ControlWnd : public QMainWindow {
    Q_OBJECT

  public:
    // What the calculator takes from the program around it.
    struct Surroundings {
        // The application's one menu bar, which the window shows.
        QMenuBar* menuBar;
        // Opens the help window, or brings it to the front.
        std::function<void()> showHelp;
        // Ends the run.
        std::function<void()> quit;
    };

    explicit ControlWnd(Surroundings surroundings);

    QLineEdit* RdFld() const { return rdFld_; }
    QLabel* RdText() const { return rdText_; }
    QLabel* Text1() const { return text1_; }
    QLineEdit* RxxFld() const { return rxxFld_; }
    QLabel* Text2() const { return text2_; }
    QLineEdit* RyyFld() const { return ryyFld_; }
    QLabel* Text3() const { return text3_; }
    QLineEdit* RxyFld() const { return rxyFld_; }
    // The credit line under the heading: "by The Quorvel team".
    QTextEdit* Text6() const { return text6_; }
    PictureButton* Help() const { return help_; }
    PictureButton* ComputeCanvas() const { return computeCanvas_; }
    PictureButton* ClearCanvas() const { return clearCanvas_; }
    // The heading: the program's name along the top of the window.
    QTextEdit* Text5() const { return text5_; }
    // The logo at the top left.
    PictureCanvas* Canvas1() const { return canvas1_; }

    // Key filters of the entry fields: true consumes the key.
    bool RxxFld_KeyDown(const QKeyEvent& key);
    // Calls RxxFld_KeyDown: both reliabilities take the same keys.
    bool RyyFld_KeyDown(const QKeyEvent& key);
    bool RxyFld_KeyDown(const QKeyEvent& key);

    // What a press of each picture button does. Despite the names, each runs on a mouse press,
    // on the button's key (F1, Return or Enter, Escape) and on an assistive technology's press
    // action alike.
    void Help_MouseDown();          // opens the help window, or brings it to the front
    void ComputeCanvas_MouseDown(); // shows the result, or refuses the entries
    void ClearCanvas_MouseDown();   // empties the entries and hides the result

    QMenu* EditMenu() const;
    QAction* EditSelectAll() const;
    // The Edit menu's separator before Select All.
    QAction* UntitledMenu0() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    // The Edit menu's separator after Undo.
    QAction* UntitledMenu1() const;
    QAction* EditUndo() const;
    QMenu* FileMenu() const;
    QAction* FileQuit() const;
    QMenu* ToolsMenu() const;
    QAction* ToolsScoreDifference() const;
    QAction* ToolsReliableChange() const;
    QAction* ToolsProfile() const;
    QAction* ToolsSingleCase() const;

    // Ends the run.
    void Event_Close();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Sets the menu bar, the window's title and flags, and the content area of fixed size and
    // colours; the design's first step of making a window, before CreateControls. It lays no
    // controls out.
    void Layout();
    void CreateControls();
    void CreateControls0();

    QLineEdit* makeTextField(const char* name, QRect geometry);
    QLabel* makeLabel(const char* name, QRect geometry, const QString& text);
    QTextEdit* makeTextArea(const char* name, QRect geometry, const QString& text, int size,
                            bool bold);
    PictureCanvas* makeCanvas(const char* name, QRect geometry, const QIcon& picture,
                              const QString& accessibleName);
    PictureButton* makeButton(const char* name, QRect geometry, const QIcon& picture,
                              const QString& accessibleName, const QKeySequence& shortcut);
    QAction* menuItem(const char* name) const;
    QLineEdit* fieldAtFault(quorvel::Field field) const;
    void refuse(const quorvel::Refusal<quorvel::Field>& refusal);
    void showResult(double value);
    void resetResultField();

    Surroundings surroundings_;
    QWidget* content_ = nullptr;
    QLineEdit* rdFld_ = nullptr;
    QLabel* rdText_ = nullptr;
    QLabel* text1_ = nullptr;
    QLineEdit* rxxFld_ = nullptr;
    QLabel* text2_ = nullptr;
    QLineEdit* ryyFld_ = nullptr;
    QLabel* text3_ = nullptr;
    QLineEdit* rxyFld_ = nullptr;
    QTextEdit* text6_ = nullptr;
    PictureButton* help_ = nullptr;
    PictureButton* computeCanvas_ = nullptr;
    PictureButton* clearCanvas_ = nullptr;
    QTextEdit* text5_ = nullptr;
    PictureCanvas* canvas1_ = nullptr;
};
