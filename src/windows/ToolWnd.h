#pragma once

#include "ClearedEntries.h"
#include "FigureFileDialogs.h"
#include "KeptEntries.h"
#include "ReportPdf.h"
#include "Texts.h"
#include "distributions.h"
#include "enumarray.h"
#include "numbers.h"
#include "report.h"

#include <QByteArray>
#include <QWidget>

#include <string_view>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QLocale;
class QPushButton;

// What the windows of the Tools menu share: a white window of its own, entries that take only
// the characters of a number (refused keys beep once), Return and Enter computing from any entry
// or the level, Escape clearing (Ctrl+Z right after it bringing back all it emptied), Ctrl+W
// closing, F1 opening the window's help, refusals shown in
// a message box that puts the cursor back into the entry to correct, a change of the level (or
// of another option) computing again, Copy Results saying in a status line what it copied, and
// Save Report saving the report as a PDF. A window class derives from it and builds its controls
// with these parts; it gives its report through buildReport() (and reportChart(), where it has a
// chart), which Copy Results and Save Report both take.
class ToolWnd : public QWidget {
    Q_OBJECT

  public:
    QComboBox* LevelBox() const { return levelBox_; }
    QPushButton* ComputeBtn() const { return computeBtn_; }
    QPushButton* ClearBtn() const { return clearBtn_; }
    QPushButton* CopyResultsBtn() const { return copyResultsBtn_; }
    QPushButton* SaveReportBtn() const { return saveReportBtn_; }
    // A short line under the buttons on what Copy Results or Save Report did, which a screen
    // reader announces.
    QLabel* StatusLine() const { return statusLine_; }

    // The report of the results shown: a first line naming the window and the level, the entries
    // and the results; each line that depends on the level says it. Called only while there are
    // results; a window starts it with startReport().
    virtual quorvel::report::Report buildReport() const = 0;
    // What draws the window's chart on a report's page; none for a window without a chart.
    virtual ChartPainter reportChart() const { return {}; }
    // Each window closed in this run comes back as it was when opened again (open); this
    // forgets them all, so that each opens as new, as the window tests need.
    static void forgetClosedWindows();
    virtual bool hasResults() const = 0;
    // What Copy Results puts on the clipboard as plain text (beside the same in HTML). Empty
    // while no results are shown.
    QString resultsReport() const;
    // The report as Save Report writes it, on the paper `locale` uses (A4 or US Letter).
    QByteArray reportAsPdf(const QLocale& locale) const;

    // The parts of a window: what the window builds itself with, and what parts of it made by
    // classes of their own (the Profile window's) build theirs with, so that they behave alike.

    // An entry of a number and one of a text of a few words, with their labels, for the caller
    // to place, like those of addNumberEntry and addTextEntry; and an entry of a number whose
    // name only assistive technology hears, for a place that other labels explain (a cell
    // of a matrix under its headers). Entries may come and go while the window is open. Editing
    // an entry of a number empties the results, so that what is shown always belongs to what is
    // entered; a text entry leaves them to the window.
    struct LabelledEntry {
        QLabel* label;
        QLineEdit* entry;
    };
    LabelledEntry makeNumberEntry(const QString& objectName, const QString& label,
                                  const QString& start, quorvel::Characters characters);
    LabelledEntry makeTextEntry(const QString& objectName, const QString& label,
                                const QString& start, int maxLength);
    QLineEdit* makeNamedNumberEntry(const QString& objectName, const QString& accessibleName,
                                    const QString& start, quorvel::Characters characters);
    // Return and Enter compute from `control`, which is not an entry.
    void computeOnReturn(QWidget* control);
    // A read-only field of a result, its figures right-aligned as in a report's table.
    static QLineEdit* makeResultField(const QString& objectName, const QString& accessibleName);
    // Shows `text` in a read-only field of results, whole: the field grows when it needs more
    // room.
    static void showWhole(QLineEdit* field, const QString& text);
    // Shows the message, then puts the cursor into `entry`.
    void refuseAt(QWidget* entry, const QString& message);

  protected:
    // `className` names the window to assistive technology and to tests; `helpPage` is the
    // resource of its help, opened by F1.
    ToolWnd(const QString& className, const QString& title, const QString& helpPage);

    // Whether a refusal is told in a message box (Compute, Return, Enter) or only empties the
    // results (a change of the level or of an option, where no box should interrupt).
    enum class WhenRefused { Tell, ClearResults };

    // What Compute, Return and Enter do (from an entry or the level), and what Clear and Escape
    // do.
    virtual void compute(WhenRefused whenRefused) = 0;
    virtual void clearForNextPerson() = 0;
    virtual void clearResults() = 0;

    // A report of this window at its level, with what its results mean (the explanation under
    // them) and the sources of the methods its help gives, for the window to add its parts to.
    quorvel::report::Report startReport() const;
    // A line "name: value" for a value there is; none for an empty one.
    static void addFilled(quorvel::report::Lines& lines, const QString& name, const QString& value);
    // "Critical difference (95 %)": a result's name with the level it depends on.
    QString withLevel(const QString& name) const;

    // An entry of a number in `form`, with its label as buddy; the label's text without the
    // colon and the mnemonic is the entry's accessible name.
    QLineEdit* addNumberEntry(QFormLayout* form, const char* objectName, const QString& label,
                              const QString& start, quorvel::Characters characters);
    // The same for a text of a few words.
    QLineEdit* addTextEntry(QFormLayout* form, const char* objectName, const QString& label,
                            const QString& start, int maxLength);
    // "Confidence level": 90, 95 (at first) or 99 %. A change computes again.
    QComboBox* addLevelBox(QFormLayout* form);
    quorvel::Level level() const;
    // A change of `option` computes again, as a change of the level does.
    void computeAgainOnChange(QCheckBox* option);
    // A push button that takes Return when it has the focus, as in a dialog.
    QPushButton* addButton(QHBoxLayout* row, const char* objectName, const QString& text);
    // The buttons Compute, Clear, Copy Results and Save Report... in a row, for the window to
    // place.
    QHBoxLayout* makeResultButtons();
    // The status line, for the window to place under its buttons.
    QLabel* makeStatusLine();
    // A few lines under the results on what they mean; `paragraphs` in rich text.
    QLabel* makeExplanation(const QStringList& paragraphs, const QString& accessibleName);

    // Shows the message and puts the cursor into `entry`, as refuseAt does, or only empties the
    // results, as `whenRefused` says.
    void refuse(QWidget* entry, const QString& message, WhenRefused whenRefused);
    // Tab goes through `controls` in this order.
    void setTabOrderOf(const QList<QWidget*>& controls);
    // Centred on the screen of the window it is opened from, shown, the cursor in `first`. A
    // window of the same class closed earlier in the run comes back as it was: its entries,
    // boxes and check boxes, and its results computed again where it showed some.
    void open(QWidget* first);
    // Before a closed window's entries come back: a window whose entries come and go (the
    // Profile's tests) makes those named.
    virtual void makeEntriesFor(const QStringList& entryNames) { Q_UNUSED(entryNames); }

    void closeEvent(QCloseEvent* event) override;
    // Says `message` in the status line, which a screen reader announces; empty hides it.
    void say(const QString& message);
    // For a window whose parts sit in a scroll area: the size all of it asks for (or the size
    // the user gave it, if larger), no larger than the screen leaves free, less the frame the
    // window manager adds (known only once shown). `grown` is a part that may have asked for
    // more room, a table that widened, say. Only a window whose contents ask for more width than
    // at any fit before is resized: one the user made smaller stays so while its results fit
    // the width they had.
    void fitToScreen(QWidget* grown);
    // Around a change of the entries that Ctrl+Z right after it undoes as one step, as it undoes
    // Clear and Escape: before it, what every entry and check box holds; after it, true when it
    // changed any. Ctrl+Z then puts back all it changed, computes again where results were shown,
    // and says `broughtBack`; `said` is what the window says of the change.
    void noteBeforeUndoableStep();
    bool noteAfterUndoableStep(const QString& said, const QString& broughtBack);
    // Ctrl+Z no longer undoes the last step: the entries it changed now hold other things (a
    // test removed or moved, a battery opened).
    void forgetUndoableStep() { cleared_.forget(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addCloseKeys();
    bool refuseKey(const QLineEdit& entry, const QKeyEvent& key) const;
    void computeAsAsked();
    void clearAsAsked();
    bool bringBackCleared();
    void entryEdited();
    void computeAgain();
    void copyResults();
    void saveReport();
    void openHelp();
    QSize frameAdded() const;

    QString helpPage_;
    QLabel* statusLine_ = nullptr;
    QComboBox* levelBox_ = nullptr;
    QPushButton* computeBtn_ = nullptr;
    QPushButton* clearBtn_ = nullptr;
    QPushButton* copyResultsBtn_ = nullptr;
    ClearedEntries cleared_;
    QPushButton* saveReportBtn_ = nullptr;
    QString explanationHeading_;
    QStringList explanation_;
    FigureFileDialogs reportFiles_;
    int widestFitted_ = 0; // the widest the contents asked to be at a fit
};

// What the entries hold, as the core reads it: their texts in UTF-8, kept while `texts` is used.
template <typename Entry> class TypedEntries {
  public:
    explicit TypedEntries(const quorvel::EnumArray<Entry, QLineEdit*>& fields) {
        for (const Entry entry : quorvel::allOf<Entry>()) {
            bytes_[entry] = fields[entry]->text().toUtf8();
            texts[entry] = viewOf(bytes_[entry]);
        }
    }
    TypedEntries(const TypedEntries&) = delete;
    TypedEntries& operator=(const TypedEntries&) = delete;

    quorvel::EnumArray<Entry, std::string_view> texts;

  private:
    quorvel::EnumArray<Entry, QByteArray> bytes_;
};
