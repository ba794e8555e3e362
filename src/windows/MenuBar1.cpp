#include "MenuBar1.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>

#include <memory>

namespace {

// The editing commands, applied to whichever text control has the focus.
enum class Edit { Undo, Cut, Copy, Paste, Delete, SelectAll };

struct EditCommand {
    const char* name;
    Edit edit;
};

constexpr EditCommand editCommands[] = {
    {"EditUndo", Edit::Undo},   {"EditCut", Edit::Cut},      {"EditCopy", Edit::Copy},
    {"EditPaste", Edit::Paste}, {"EditClear", Edit::Delete}, {"EditSelectAll", Edit::SelectAll},
};

bool clipboardHasText() {
    return !QGuiApplication::clipboard()->text().isEmpty();
}

bool canAct(const QLineEdit& field, Edit edit) {
    const bool editable = !field.isReadOnly();
    switch (edit) {
    case Edit::Undo:
        return editable && field.isUndoAvailable();
    case Edit::Cut:
    case Edit::Delete:
        return editable && field.hasSelectedText();
    case Edit::Copy:
        return field.hasSelectedText() && field.echoMode() == QLineEdit::Normal;
    case Edit::Paste:
        return editable && clipboardHasText();
    case Edit::SelectAll:
        return !field.text().isEmpty();
    }
    return false;
}

bool canAct(const QTextEdit& area, Edit edit) {
    const bool editable = !area.isReadOnly();
    const bool selection = area.textCursor().hasSelection();
    switch (edit) {
    case Edit::Undo:
        return editable && area.document()->isUndoAvailable();
    case Edit::Cut:
    case Edit::Delete:
        return editable && selection;
    case Edit::Copy:
        return selection;
    case Edit::Paste:
        return editable && clipboardHasText();
    case Edit::SelectAll:
        return !area.document()->isEmpty();
    }
    return false;
}

void apply(QLineEdit& field, Edit edit) {
    switch (edit) {
    case Edit::Undo:
        return field.undo();
    case Edit::Cut:
        return field.cut();
    case Edit::Copy:
        return field.copy();
    case Edit::Paste:
        return field.paste();
    case Edit::Delete:
        return field.del();
    case Edit::SelectAll:
        return field.selectAll();
    }
}

void apply(QTextEdit& area, Edit edit) {
    switch (edit) {
    case Edit::Undo:
        return area.undo();
    case Edit::Cut:
        return area.cut();
    case Edit::Copy:
        return area.copy();
    case Edit::Paste:
        return area.paste();
    case Edit::Delete:
        return area.textCursor().removeSelectedText();
    case Edit::SelectAll:
        return area.selectAll();
    }
}

// The control that had the focus when it moved to the menu bar.
QPointer<QWidget> focusBeforeMenuBar;

// The control the commands act on: the one with the focus, or the one that had it before
// while the menu bar has it (a menu opened from the keyboard, or reached with the arrow keys
// from the menu next to it).
QWidget* editTarget() {
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QMenuBar*>(focus) && focusBeforeMenuBar) {
        return focusBeforeMenuBar;
    }
    return focus;
}

bool canActOnFocus(Edit edit) {
    QWidget* focus = editTarget();
    if (auto* field = qobject_cast<QLineEdit*>(focus)) {
        return canAct(*field, edit);
    }
    if (auto* area = qobject_cast<QTextEdit*>(focus)) {
        return canAct(*area, edit);
    }
    return false;
}

void applyToFocus(Edit edit) {
    QWidget* focus = editTarget();
    if (auto* field = qobject_cast<QLineEdit*>(focus); field && canAct(*field, edit)) {
        apply(*field, edit);
    } else if (auto* area = qobject_cast<QTextEdit*>(focus); area && canAct(*area, edit)) {
        apply(*area, edit);
    }
}

// Opening a menu from the keyboard (Alt+E) takes the focus to the menu bar, and a text field
// drops its selection when the focus leaves it that way: Cut, Copy and Delete would find
// nothing left to act on. The selection is noted as a menu opens and given back as it closes,
// before the command chosen in it runs.
struct KeptSelection {
    QPointer<QLineEdit> field;
    int start = -1;
    int length = 0;
    bool cursorAtStart = false;
};

void keepSelectionWhileOpen(QMenu* menu) {
    const auto kept = std::make_shared<KeptSelection>();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [kept] {
        kept->field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (kept->field) {
            kept->start = kept->field->selectionStart();
            kept->length = kept->field->selectionLength();
            kept->cursorAtStart = kept->field->cursorPosition() == kept->start;
        }
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [kept] {
        QLineEdit* field = kept->field;
        if (field && kept->start >= 0 && !field->hasSelectedText()) {
            if (kept->cursorAtStart) {
                field->setSelection(kept->start + kept->length, -kept->length);
            } else {
                field->setSelection(kept->start, kept->length);
            }
        }
        kept->field = nullptr;
    });
}

// The items of the Tools menu. Ctrl+Shift and the window's initial: no editing or other
// standard key of Linux or Windows.
struct ToolItem {
    ToolWindow window;
    const char* name;
    const char* text;
    Qt::Key initial;
};

constexpr ToolItem toolItems[] = {
    {ToolWindow::ScoreDifference, "ToolsScoreDifference", "&Score Difference...", Qt::Key_D},
    {ToolWindow::ReliableChange, "ToolsReliableChange", "&Reliable Change...", Qt::Key_R},
    {ToolWindow::Profile, "ToolsProfile", "&Profile...", Qt::Key_P},
    {ToolWindow::SingleCase, "ToolsSingleCase", "Single &Case...", Qt::Key_C},
};

} // namespace

MenuBar1::MenuBar1() {
    setObjectName(QStringLiteral("MenuBar1"));
    Constructor();
}

void MenuBar1::Constructor() {
    Untitled0();
    Untitled1();
    Untitled2();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this) {
            focusBeforeMenuBar = old;
        }
    });
}

void MenuBar1::Untitled0() {
    QMenu* file = addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    keepSelectionWhileOpen(file);
    QAction* quit = addItem(file, "FileQuit", QStringLiteral("E&xit"), QKeySequence());
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &MenuBar1::exitChosen);
}

void MenuBar1::Untitled1() {
    QMenu* edit = addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    keepSelectionWhileOpen(edit);
    addItem(edit, "EditUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    addSeparator(edit, "UntitledMenu1");
    addItem(edit, "EditCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(edit, "EditCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(edit, "EditPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    addItem(edit, "EditClear", QStringLiteral("&Delete"), QKeySequence());
    addSeparator(edit, "UntitledMenu0");
    addItem(edit, "EditSelectAll", QStringLiteral("Select &All"),
            QKeySequence(Qt::CTRL | Qt::Key_A));

    for (const EditCommand& command : editCommands) {
        QAction* item = findChild<QAction*>(QLatin1String(command.name));
        connect(item, &QAction::triggered, this, [edit = command.edit] { applyToFocus(edit); });
    }
    // Greyed out in the open menu where a command cannot act; the shortcuts always reach
    // the commands, which then do nothing where they cannot act.
    connect(edit, &QMenu::aboutToShow, this, &MenuBar1::enableWhatCanAct);
    connect(edit, &QMenu::aboutToHide, this, &MenuBar1::enableAll);
}

void MenuBar1::Untitled2() {
    QMenu* tools = addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    for (const ToolItem& tool : toolItems) {
        QAction* item = addItem(tools, tool.name, QString::fromLatin1(tool.text),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | tool.initial));
        // From every window of the program (a Tools window, any help window), not only the
        // calculator's, which holds the bar; a modal box still blocks it.
        item->setShortcutContext(Qt::ApplicationShortcut);
        connect(item, &QAction::triggered, this,
                [this, window = tool.window] { Q_EMIT toolChosen(window); });
    }
}

QAction* MenuBar1::addItem(QMenu* menu, const char* name, const QString& text,
                           const QKeySequence& shortcut) {
    auto* item = new QAction(text, menu);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    menu->addAction(item);
    return item;
}

void MenuBar1::addSeparator(QMenu* menu, const char* name) {
    // No text: a style may draw a separator's text as a section heading, and screen readers
    // read it out.
    auto* separator = new QAction(menu);
    separator->setObjectName(QLatin1String(name));
    separator->setSeparator(true);
    menu->addAction(separator);
}

void MenuBar1::enableWhatCanAct() {
    for (const EditCommand& command : editCommands) {
        findChild<QAction*>(QLatin1String(command.name))->setEnabled(canActOnFocus(command.edit));
    }
}

void MenuBar1::enableAll() {
    for (const EditCommand& command : editCommands) {
        findChild<QAction*>(QLatin1String(command.name))->setEnabled(true);
    }
}
