// The menu bar of the calculator window and its editing commands.
#include "AboutWnd.h"
#include "ControlWnd.h"
#include "GuiTestSupport.h"
#include "Instances.h"
#include "MenuBar1.h"
#include "PictureButton.h"
#include "PictureCanvas.h"
#include "SystemBeep.h"
#include "helpWnd.h"
#include "quorvel_facts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>

using guitest::typeInto;

namespace {

QString textOf(const QWidget* control) {
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        return field->text();
    }
    return qobject_cast<const QTextEdit*>(control)->toPlainText();
}

QString selectionOf(const QWidget* control) {
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        return field->selectedText();
    }
    return qobject_cast<const QTextEdit*>(control)->textCursor().selectedText();
}

// The middle of the stretch of the field where a click puts the cursor before `position`.
QPoint pointBefore(QLineEdit* field, int position) {
    const int y = field->height() / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < field->width(); ++x) {
        if (field->cursorPositionAt(QPoint(x, y)) == position) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {(first + last) / 2, y};
}

// An item's name as the menu shows it.
const char* shownName(const char* item) {
    const struct {
        const char* item;
        const char* shown;
    } names[] = {{"EditUndo", "Undo"},   {"EditCut", "Cut"},      {"EditCopy", "Copy"},
                 {"EditPaste", "Paste"}, {"EditClear", "Delete"}, {"EditSelectAll", "Select All"}};
    for (const auto& name : names) {
        if (qstrcmp(name.item, item) == 0) {
            return name.shown;
        }
    }
    return item;
}

} // namespace

class TestMenu : public guitest::CalculatorFixture {
    Q_OBJECT

  public:
    // How a command is chosen: in its menu opened with Alt and the menu's letter, or with the
    // File menu opened so and then the Right key, or with clicks, or by its shortcut.
    enum Way { ByMenuKeys, ByMenuKeysFromFile, ByMenuClicks, ByShortcut };
    Q_ENUM(Way)

  private Q_SLOTS:
    void init();

    void menusOfTheBar();
    void toolsShortcutIsNoStandardKey();
    void menuItems_data();
    void menuItems();
    void menuBarOfTheCalculatorOnly();
    void contentBelowTheMenuBar();
    void altKeysOpenTheMenus_data();
    void altKeysOpenTheMenus();
    void clicksOpenTheMenus_data();
    void clicksOpenTheMenus();
    void editingCommands_data();
    void editingCommands();
    void enablingWhenTheEditMenuOpens_data();
    void enablingWhenTheEditMenuOpens();
    void undoInTheUntouchedTextAreas_data();
    void undoInTheUntouchedTextAreas();
    void pasteIntoAnEntryKeepsSevenCharacters_data();
    void pasteIntoAnEntryKeepsSevenCharacters();

  private:
    struct NamedWay {
        Way way;
        const char* name;
    };
    static QList<NamedWay> ways();
    static QList<NamedWay> menuWays();

    QMenuBar* bar() const { return calculator_->menuBar(); }
    void open(QMenu* menu, Way way);
    QWidget* control(const QString& name) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void openByKeys(QMenu* menu);
    void openByKeysFromFile(QMenu* menu);
    void openByClick(QMenu* menu);
    void closeMenus(Way way);
    void choose(QAction* item, Way way);
    void prepare(QWidget* control, const QString& typed, int selectLast, const QString& clipboard);
};

QList<TestMenu::NamedWay> TestMenu::menuWays() {
    return {{ByMenuKeys, "menu keys"},
            {ByMenuKeysFromFile, "menu keys from File"},
            {ByMenuClicks, "menu clicks"}};
}

QList<TestMenu::NamedWay> TestMenu::ways() {
    return menuWays() << NamedWay{ByShortcut, "shortcut"};
}

// Each test starts from an empty clipboard.
void TestMenu::init() {
    CalculatorFixture::init();
    QApplication::clipboard()->clear();
}

QWidget* TestMenu::control(const QString& name) const {
    return calculator_->centralWidget()->findChild<QWidget*>(name);
}

// A key pressed while the calculator window is active: the platform hands it to the window,
// which passes it to the open menu or the control with the focus.
void TestMenu::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(calculator_->windowHandle(), key, modifiers);
}

void TestMenu::openByKeys(QMenu* menu) {
    press(QKeySequence::mnemonic(menu->title())[0].key(), Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
}

void TestMenu::openByKeysFromFile(QMenu* menu) {
    openByKeys(calculator_->FileMenu());
    press(Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
}

void TestMenu::openByClick(QMenu* menu) {
    QTest::mouseClick(bar(), Qt::LeftButton, Qt::NoModifier,
                      bar()->actionGeometry(menu->menuAction()).center());
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
}

void TestMenu::open(QMenu* menu, Way way) {
    switch (way) {
    case ByMenuKeys:
        return openByKeys(menu);
    case ByMenuKeysFromFile:
        return openByKeysFromFile(menu);
    case ByMenuClicks:
        return openByClick(menu);
    case ByShortcut:
        break;
    }
    QFAIL("a shortcut opens no menu");
}

// Closes what is left open as a person would: a menu opened from the keyboard with Escape
// (and a second Escape leaves the menu bar), one opened with the mouse with a second click on
// its title.
void TestMenu::closeMenus(Way way) {
    if (way == ByMenuClicks) {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QTest::mouseClick(bar(), Qt::LeftButton, Qt::NoModifier,
                              bar()->actionGeometry(menu->menuAction()).center());
        }
    }
    for (int escapes = 0; escapes < 2; ++escapes) {
        if (QApplication::activePopupWidget() || QApplication::focusWidget() == bar()) {
            press(Qt::Key_Escape);
        }
    }
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(QApplication::focusWidget() != bar());
    // The offscreen platform activates every window it shows, menus too, where a window system
    // leaves the activation with the window the menu belongs to: give it back as one would.
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() != calculator_) {
        calculator_->activateWindow();
    }
    QTRY_COMPARE(QApplication::activeWindow(), calculator_.data());
}

void TestMenu::choose(QAction* item, Way way) {
    auto* menu = qobject_cast<QMenu*>(item->parent());
    QVERIFY(menu);
    switch (way) {
    case ByMenuKeys:
    case ByMenuKeysFromFile:
        open(menu, way);
        press(QKeySequence::mnemonic(item->text())[0].key());
        break;
    case ByMenuClicks:
        open(menu, way);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(item).center());
        break;
    case ByShortcut:
        QVERIFY(!item->shortcut().isEmpty());
        press(item->shortcut()[0].key(), item->shortcut()[0].keyboardModifiers());
        break;
    }
    closeMenus(way);
}

// The control as a person leaves it before choosing a command: `typed` typed at its end, the
// last characters selected (with the mouse in a field, with the keys in a text area) or the
// cursor at its end, and `clipboard` copied from elsewhere.
void TestMenu::prepare(QWidget* control, const QString& typed, int selectLast,
                       const QString& clipboard) {
    if (control == calculator_->RdFld()) {
        typeInto(calculator_->RxxFld(), QStringLiteral(".9"));
        typeInto(calculator_->RyyFld(), QStringLiteral(".8"));
        typeInto(calculator_->RxyFld(), QStringLiteral(".6"));
        QTest::mouseClick(calculator_->ComputeCanvas(), Qt::LeftButton);
        QCOMPARE(calculator_->RdFld()->text(), QStringLiteral(".6250"));
    }
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        typeInto(field, typed);
        const int end = field->text().size();
        const QPoint from = pointBefore(field, end);
        if (selectLast == 0) {
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, from);
        } else {
            const QPoint to = pointBefore(field, end - selectLast);
            QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(field, to);
            QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, to);
        }
    } else {
        auto* area = qobject_cast<QTextEdit*>(control);
        QTest::mouseClick(area->viewport(), Qt::LeftButton);
        QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(area, typed);
        for (int i = 0; i < selectLast; ++i) {
            QTest::keyClick(area, Qt::Key_Left, Qt::ShiftModifier);
        }
    }
    QCOMPARE(QApplication::focusWidget(), control);
    QCOMPARE(selectionOf(control), textOf(control).right(selectLast));
    QApplication::clipboard()->setText(clipboard);
}

void TestMenu::menusOfTheBar() {
    const QList<QAction*> menus = bar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
    QCOMPARE(menus[0]->menu(), calculator_->FileMenu());
    QCOMPARE(calculator_->FileMenu()->objectName(), QStringLiteral("FileMenu"));
    QCOMPARE(calculator_->FileMenu()->title(), QStringLiteral("&File"));
    QCOMPARE(menus[1]->text(), QStringLiteral("&Edit"));
    QCOMPARE(menus[1]->menu(), calculator_->EditMenu());
    QCOMPARE(calculator_->EditMenu()->objectName(), QStringLiteral("EditMenu"));
    QCOMPARE(calculator_->EditMenu()->title(), QStringLiteral("&Edit"));
    QCOMPARE(menus[2]->text(), QStringLiteral("&Tools"));
    QCOMPARE(menus[2]->menu(), calculator_->ToolsMenu());
    QCOMPARE(calculator_->ToolsMenu()->objectName(), QStringLiteral("ToolsMenu"));
    QCOMPARE(calculator_->FileMenu()->actions().size(), 1);
    QCOMPARE(calculator_->EditMenu()->actions().size(), 8);
    QCOMPARE(calculator_->ToolsMenu()->actions().size(), 4);
}

// The Tools shortcuts must never take a key that a text field or a window of the platform uses.
void TestMenu::toolsShortcutIsNoStandardKey() {
    const QList<QAction*> items = bar()->findChild<QMenu*>(QStringLiteral("ToolsMenu"))->actions();
    QVERIFY(!items.isEmpty());
    const QMetaEnum standardKeys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (const QAction* item : items) {
        const QKeySequence shortcut = item->shortcut();
        QVERIFY2(!shortcut.isEmpty(), qPrintable(item->objectName()));
        for (int index = 0; index < standardKeys.keyCount(); ++index) {
            const auto key = static_cast<QKeySequence::StandardKey>(standardKeys.value(index));
            QVERIFY2(!QKeySequence::keyBindings(key).contains(shortcut),
                     qPrintable(item->objectName() + QLatin1Char(' ') +
                                QLatin1String(standardKeys.key(index))));
        }
    }
}

void TestMenu::menuItems_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text"); // empty for a separator
    QTest::addColumn<QKeySequence>("shortcut");
    const auto row = [](const char* menu, int index, const char* name, const char* text,
                        const QKeySequence& shortcut) {
        QTest::newRow(name) << QString::fromLatin1(menu) << index << QString::fromLatin1(text)
                            << shortcut;
    };
    row("FileMenu", 0, "FileQuit", "E&xit", {});
    row("EditMenu", 0, "EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    row("EditMenu", 1, "UntitledMenu1", "", {});
    row("EditMenu", 2, "EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    row("EditMenu", 3, "EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    row("EditMenu", 4, "EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    row("EditMenu", 5, "EditClear", "&Delete", {});
    row("EditMenu", 6, "UntitledMenu0", "", {});
    row("EditMenu", 7, "EditSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));
    row("ToolsMenu", 0, "ToolsScoreDifference", "&Score Difference...",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    row("ToolsMenu", 1, "ToolsReliableChange", "&Reliable Change...",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    row("ToolsMenu", 2, "ToolsProfile", "&Profile...",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    row("ToolsMenu", 3, "ToolsSingleCase", "Single &Case...",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
}

void TestMenu::menuItems() {
    QFETCH(QString, menu);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto* owner = bar()->findChild<QMenu*>(menu);
    QVERIFY(owner);
    QVERIFY(index < owner->actions().size());
    QAction* item = owner->actions().at(index);
    QCOMPARE(item->objectName(), name);
    QCOMPARE(item->isSeparator(), text.isEmpty());
    // A separator has no text at all: a style would draw it as a section heading, and a screen
    // reader would read it out.
    QCOMPARE(item->text(), text);
    QAccessibleInterface* readMenu = QAccessible::queryAccessibleInterface(owner);
    QVERIFY(readMenu);
    QAccessibleInterface* readItem = readMenu->child(index);
    QVERIFY(readItem);
    QCOMPARE(readItem->text(QAccessible::Name).isEmpty(), item->isSeparator());
    QCOMPARE(item->shortcut(), shortcut);
    QCOMPARE(item->menuRole() == QAction::QuitRole, name == QStringLiteral("FileQuit"));

    const QHash<QString, QAction*> accessors = {
        {QStringLiteral("FileQuit"), calculator_->FileQuit()},
        {QStringLiteral("EditUndo"), calculator_->EditUndo()},
        {QStringLiteral("UntitledMenu1"), calculator_->UntitledMenu1()},
        {QStringLiteral("EditCut"), calculator_->EditCut()},
        {QStringLiteral("EditCopy"), calculator_->EditCopy()},
        {QStringLiteral("EditPaste"), calculator_->EditPaste()},
        {QStringLiteral("EditClear"), calculator_->EditClear()},
        {QStringLiteral("UntitledMenu0"), calculator_->UntitledMenu0()},
        {QStringLiteral("EditSelectAll"), calculator_->EditSelectAll()},
        {QStringLiteral("ToolsScoreDifference"), calculator_->ToolsScoreDifference()},
        {QStringLiteral("ToolsReliableChange"), calculator_->ToolsReliableChange()},
        {QStringLiteral("ToolsProfile"), calculator_->ToolsProfile()},
        {QStringLiteral("ToolsSingleCase"), calculator_->ToolsSingleCase()},
    };
    QCOMPARE(accessors.value(name), item);
}

void TestMenu::menuBarOfTheCalculatorOnly() {
    QMenuBar* menuBar = implicit::MenuBar1();
    QVERIFY(qobject_cast<MenuBar1*>(menuBar));
    QCOMPARE(calculator_->menuBar(), menuBar);
    QCOMPARE(menuBar->window(), calculator_.data());
    QVERIFY(menuBar->isVisible());

    QTest::mouseClick(calculator_->Help(), Qt::LeftButton);
    const QPointer<helpWnd> help = implicit::helpWnd();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QVERIFY(help->findChildren<QMenuBar*>().isEmpty());
    delete help.data();

    const QPointer<AboutWnd> splash = implicit::AboutWnd();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QVERIFY(splash->findChildren<QMenuBar*>().isEmpty());
    delete splash.data();

    QCOMPARE(implicit::MenuBar1(), menuBar);
    QCOMPARE(calculator_->menuBar(), menuBar);
}

void TestMenu::contentBelowTheMenuBar() {
    const QRect barArea = bar()->geometry();
    QVERIFY(barArea.height() > 0);
    QCOMPARE(barArea.top(), 0);
    QCOMPARE(calculator_->centralWidget()->geometry(), QRect(0, barArea.height(), 550, 500));
    QCOMPARE(calculator_->height(), barArea.height() + 500);
    QCOMPARE(calculator_->width(), 550);
}

void TestMenu::altKeysOpenTheMenus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Alt+F in an entry") << QStringLiteral("FileMenu") << QStringLiteral("RxxFld");
    QTest::newRow("Alt+E in an entry") << QStringLiteral("EditMenu") << QStringLiteral("RxxFld");
    QTest::newRow("Alt+F in the heading") << QStringLiteral("FileMenu") << QStringLiteral("Text5");
    QTest::newRow("Alt+E in the heading") << QStringLiteral("EditMenu") << QStringLiteral("Text5");
}

void TestMenu::altKeysOpenTheMenus() {
    QFETCH(QString, menu);
    QFETCH(QString, focus);
    QWidget* focused = control(focus);
    prepare(focused, QString(), 0, QString());
    const QString before = textOf(focused);
    const int beeps = systemBeepsSounded();
    auto* opened = bar()->findChild<QMenu*>(menu);
    openByKeys(opened);
    QVERIFY(opened->isVisible());
    QCOMPARE(bar()->activeAction(), opened->menuAction());
    closeMenus(ByMenuKeys);
    QVERIFY(!opened->isVisible());
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(textOf(focused), before);
    QCOMPARE(systemBeepsSounded(), beeps);
}

void TestMenu::clicksOpenTheMenus_data() {
    QTest::addColumn<QString>("menu");
    QTest::newRow("File") << QStringLiteral("FileMenu");
    QTest::newRow("Edit") << QStringLiteral("EditMenu");
}

void TestMenu::clicksOpenTheMenus() {
    QFETCH(QString, menu);
    auto* opened = bar()->findChild<QMenu*>(menu);
    openByClick(opened);
    QVERIFY(opened->isVisible());
    closeMenus(ByMenuClicks);
    QVERIFY(!opened->isVisible());
    QCOMPARE(QApplication::focusWidget(), calculator_->RxxFld());
}

void TestMenu::editingCommands_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selectLast");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("command");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboardAfter");
    QTest::addColumn<QString>("selectionAfter");

    struct Case {
        const char* control;
        QStringView typed;
        int selectLast;
        QStringView clipboard;
        const char* command;
        QStringView text;
        QStringView clipboardAfter;
        QStringView selectionAfter;
    };
    // RdFld shows the result .6250; Text5 starts as the program's name: head, then the three
    // letters of tail, which a selectLast of 3 selects.
    const QString name = QString::fromUtf8(quorvel::facts::programName);
    const QString head = name.chopped(3);
    const QString tail = name.right(3);
    const QString headAndNine = head + u'9';
    const Case cases[] = {
        {"RxxFld", u".567\b", 0, u"keep", "EditUndo", u".567", u"keep", u""},
        {"RxxFld", u".5678", 2, u"keep", "EditCut", u".56", u"78", u""},
        {"RxxFld", u".5678", 2, u"keep", "EditCopy", u".5678", u"78", u"78"},
        {"RxxFld", u".5678", 2, u"9", "EditPaste", u".569", u"9", u""},
        {"RxxFld", u".5678", 2, u"keep", "EditClear", u".56", u"keep", u""},
        {"RxxFld", u".5678", 0, u"keep", "EditSelectAll", u".5678", u"keep", u".5678"},
        {"RdFld", u"", 0, u"keep", "EditUndo", u".6250", u"keep", u""},
        {"RdFld", u"", 2, u"keep", "EditCut", u".6250", u"keep", u"50"},
        {"RdFld", u"", 2, u"keep", "EditCopy", u".6250", u"50", u"50"},
        {"RdFld", u"", 2, u"9", "EditPaste", u".6250", u"9", u"50"},
        {"RdFld", u"", 2, u"keep", "EditClear", u".6250", u"keep", u"50"},
        {"RdFld", u"", 0, u"keep", "EditSelectAll", u".6250", u"keep", u".6250"},
        {"Text5", u"!", 0, u"keep", "EditUndo", name, u"keep", u""},
        {"Text5", u"", 3, u"keep", "EditCut", head, tail, u""},
        {"Text5", u"", 3, u"keep", "EditCopy", name, tail, tail},
        {"Text5", u"", 3, u"9", "EditPaste", headAndNine, u"9", u""},
        {"Text5", u"", 3, u"keep", "EditClear", head, u"keep", u""},
        {"Text5", u"", 0, u"keep", "EditSelectAll", name, u"keep", name},
    };
    for (const Case& c : cases) {
        for (const NamedWay& way : ways()) {
            if (way.way == ByShortcut && qstrcmp(c.command, "EditClear") == 0) {
                continue; // Delete has no shortcut
            }
            QTest::addRow("%s %s by %s", c.control, shownName(c.command), way.name)
                << QString::fromLatin1(c.control) << c.typed.toString() << c.selectLast
                << c.clipboard.toString() << QString::fromLatin1(c.command) << way.way
                << c.text.toString() << c.clipboardAfter.toString() << c.selectionAfter.toString();
        }
    }
}

void TestMenu::editingCommands() {
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(int, selectLast);
    QFETCH(QString, clipboard);
    QFETCH(QString, command);
    QFETCH(Way, way);
    QFETCH(QString, text);
    QFETCH(QString, clipboardAfter);
    QFETCH(QString, selectionAfter);
    QWidget* target = this->control(control);
    QVERIFY(target);
    prepare(target, typed, selectLast, clipboard);
    const int beeps = systemBeepsSounded();

    choose(bar()->findChild<QAction*>(command), way);
    QCOMPARE(textOf(target), text);
    QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    QCOMPARE(selectionOf(target), selectionAfter);
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(systemBeepsSounded(), beeps);
}

void TestMenu::enablingWhenTheEditMenuOpens_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selectLast");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<Way>("opening");
    const auto row = [](const char* name, const char* control, const char* typed, int selectLast,
                        const char* clipboard, const QStringList& enabled) {
        for (const NamedWay& opening : menuWays()) {
            QTest::addRow("%s, by %s", name, opening.name)
                << QString::fromLatin1(control) << QString::fromLatin1(typed) << selectLast
                << QString::fromLatin1(clipboard) << enabled << opening.way;
        }
    };
    const QString undo = QStringLiteral("EditUndo");
    const QString cut = QStringLiteral("EditCut");
    const QString copy = QStringLiteral("EditCopy");
    const QString paste = QStringLiteral("EditPaste");
    const QString del = QStringLiteral("EditClear");
    const QString all = QStringLiteral("EditSelectAll");
    row("entry without selection", "RxxFld", ".5", 0, "1", {undo, paste, all});
    row("entry with selection, empty clipboard", "RxxFld", ".5", 1, "",
        {undo, cut, copy, del, all});
    row("entry with selection, text on clipboard", "RxxFld", ".5", 2, "1",
        {undo, cut, copy, paste, del, all});
    row("result without selection", "RdFld", "", 0, "1", {all});
    row("result with selection", "RdFld", "", 2, "1", {copy, all});
    row("heading without selection, empty clipboard", "Text5", "!", 0, "", {undo, all});
    row("heading with selection", "Text5", "!", 3, "1", {undo, cut, copy, paste, del, all});
}

void TestMenu::enablingWhenTheEditMenuOpens() {
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(int, selectLast);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, enabled);
    QFETCH(Way, opening);
    QWidget* target = this->control(control);
    QVERIFY(target);
    prepare(target, typed, selectLast, clipboard);
    const QString text = textOf(target);
    open(calculator_->EditMenu(), opening);
    QStringList enabledItems;
    for (QAction* item : calculator_->EditMenu()->actions()) {
        if (!item->isSeparator() && item->isEnabled()) {
            enabledItems.append(item->objectName());
        }
    }
    QCOMPARE(enabledItems, enabled);
    closeMenus(opening);
    // Looking changes nothing.
    QCOMPARE(textOf(target), text);
    QCOMPARE(selectionOf(target), text.right(selectLast));
    QCOMPARE(QApplication::focusWidget(), target);
}

void TestMenu::undoInTheUntouchedTextAreas_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<Way>("way");
    for (const char* area : {"Text5", "Text6"}) {
        for (const NamedWay& way : ways()) {
            QTest::addRow("%s by %s", area, way.name) << QString::fromLatin1(area) << way.way;
        }
    }
}

// The heading and the credit line as they are made have nothing to undo: their centring is
// part of the design.
void TestMenu::undoInTheUntouchedTextAreas() {
    QFETCH(QString, area);
    QFETCH(Way, way);
    auto* untouched = qobject_cast<QTextEdit*>(control(area));
    QVERIFY(untouched);
    const QString text = untouched->toPlainText();
    prepare(untouched, QString(), 0, QString());
    choose(calculator_->EditUndo(), way);
    QCOMPARE(untouched->toPlainText(), text);
    QCOMPARE(untouched->document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
}

void TestMenu::pasteIntoAnEntryKeepsSevenCharacters_data() {
    QTest::addColumn<Way>("way");
    for (const NamedWay& way : ways()) {
        QTest::newRow(way.name) << way.way;
    }
}

void TestMenu::pasteIntoAnEntryKeepsSevenCharacters() {
    QFETCH(Way, way);
    prepare(calculator_->RxxFld(), QString(), 0, QStringLiteral("abc123456"));
    const int beeps = systemBeepsSounded();
    choose(calculator_->EditPaste(), way);
    QCOMPARE(calculator_->RxxFld()->text(), QStringLiteral("abc1234"));
    QCOMPARE(systemBeepsSounded(), beeps);
}

QUORVEL_GUI_TEST_MAIN(TestMenu)
#include "tst_menu.moc"
