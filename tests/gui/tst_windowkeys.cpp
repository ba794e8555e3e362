// The keys every window of the program shares: Clear and Escape undone by Ctrl+Z as one step in
// every Tools window; Alt and a letter no enabled control has never
// types the letter into the entry with the cursor (it beeps and does nothing), while AltGr still
// types what it types on its layout; and the Tools menu's shortcuts open their windows from
// every window, not only from the calculator, which holds the menu bar.
#include "ControlWnd.h"
#include "GuiTestSupport.h"
#include "ProfileWnd.h"
#include "ReliableChangeWnd.h"
#include "ScoreDifferenceWnd.h"
#include "SystemBeep.h"
#include "ToolHelpWnd.h"
#include "ToolWnd.h"
#include "helpWnd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum class Window { Calculator, ScoreDifference, ReliableChange, ProfileOfTwo, ProfileOfTwelve };

// The windows a Tools shortcut is pressed in.
enum class Source {
    CalculatorHelp,
    ScoreDifference,
    ScoreDifferenceHelp,
    ReliableChange,
    ReliableChangeHelp,
    Profile,
    ProfileHelp
};

} // namespace

class TestWindowKeys : public guitest::CalculatorFixture {
    Q_OBJECT

  private Q_SLOTS:
    void altNeverTypesALetter_data();
    void altNeverTypesALetter();
    void altGrStillTypes_data();
    void altGrStillTypes();
    void clearAndEscapeAreUndoneAsOneStep_data();
    void clearAndEscapeAreUndoneAsOneStep();
    void typingAfterAClearLeavesCtrlZToTheEntry_data();
    void typingAfterAClearLeavesCtrlZToTheEntry();
    void escapeOnAWindowWithoutScoresChangesNothing_data();
    void escapeOnAWindowWithoutScoresChangesNothing();
    void aWindowClosedComesBackAsItWas_data();
    void aWindowClosedComesBackAsItWas();
    void toolShortcutsWorkFromEveryWindow_data();
    void toolShortcutsWorkFromEveryWindow();

  private:
    QWidget* open(Window window);
    QWidget* open(Source source);
    ToolWnd* openFilled(Window window, const QStringList& scores);
};

// The window, opened as a person opens it and made ready: the Profile with two tests or twelve.
QWidget* TestWindowKeys::open(Window window) {
    switch (window) {
    case Window::Calculator:
        return calculator_;
    case Window::ScoreDifference:
        return guitest::openToolWindow<ScoreDifferenceWnd>(calculator_, Qt::Key_D);
    case Window::ReliableChange:
        return guitest::openToolWindow<ReliableChangeWnd>(calculator_, Qt::Key_R);
    case Window::ProfileOfTwo:
    case Window::ProfileOfTwelve:
        break;
    }
    auto* profile = guitest::openToolWindow<ProfileWnd>(calculator_, Qt::Key_P);
    if (!profile) {
        return nullptr;
    }
    const bool twelve = window == Window::ProfileOfTwelve;
    QPushButton* button = twelve ? profile->AddTestBtn() : profile->RemoveTestBtn();
    while (button->isEnabled()) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return profile;
}

void TestWindowKeys::altNeverTypesALetter_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected"); // else the cursor at the end
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int alt = Qt::AltModifier;
    // Alt+T is Add Test, disabled with twelve tests, Alt+R Remove Test, disabled with two.
    QTest::newRow("Profile of 12: Alt+T over a selected name")
        << Window::ProfileOfTwelve << QStringLiteral("NameFld12") << QStringLiteral("Test 12")
        << true << int(Qt::Key_T) << alt;
    QTest::newRow("Profile of 2: Alt+R after a name")
        << Window::ProfileOfTwo << QStringLiteral("NameFld1") << QStringLiteral("Verbal") << false
        << int(Qt::Key_R) << alt;
    QTest::newRow("Profile of 2: Alt+Shift+R after a name")
        << Window::ProfileOfTwo << QStringLiteral("NameFld2") << QStringLiteral("Visual") << false
        << int(Qt::Key_R) << int(alt | Qt::ShiftModifier);
    QTest::newRow("Score Difference: Alt+Q, no control's")
        << Window::ScoreDifference << QStringLiteral("FirstNameFld") << QStringLiteral("VCI")
        << false << int(Qt::Key_Q) << alt;
    QTest::newRow("Reliable Change: Alt+K in the name, no control's")
        << Window::ReliableChange << QStringLiteral("TestNameFld") << QStringLiteral("VCI") << true
        << int(Qt::Key_K) << alt;
    QTest::newRow("Reliable Change: Alt+4 in a score")
        << Window::ReliableChange << QStringLiteral("FirstScoreFld") << QStringLiteral("92")
        << false << int(Qt::Key_4) << alt;
    QTest::newRow("calculator: Alt+K in a reliability")
        << Window::Calculator << QStringLiteral("RxxFld") << QStringLiteral(".8") << false
        << int(Qt::Key_K) << alt;
}

// The key is pressed in the window as a person presses it, through the window's shortcuts.
void TestWindowKeys::altNeverTypesALetter() {
    QFETCH(Window, window);
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QWidget* shown = open(window);
    QVERIFY(shown);
    auto* field = shown->findChild<QLineEdit*>(entry);
    QVERIFY(field);
    field->setText(text);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    if (selected) {
        field->selectAll();
    } else {
        field->end(false);
    }
    const int beeps = systemBeepsSounded();
    QTest::keyClick(shown->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field->text(), text);
    QVERIFY(field->hasFocus());
    QCOMPARE(systemBeepsSounded(), beeps + 1);
}

// AltGr reaches an entry as Ctrl+Alt on Windows and as a key of its own level on Linux, with the
// character the layout gives it: "@" on a German keyboard's Q.
void TestWindowKeys::altGrStillTypes_data() {
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Alt, as Windows reports it") << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("without Alt, as X11 reports it") << int(Qt::GroupSwitchModifier);
}

void TestWindowKeys::altGrStillTypes() {
    QFETCH(int, modifiers);
    QWidget* shown = open(Window::ProfileOfTwo);
    QVERIFY(shown);
    auto* field = shown->findChild<QLineEdit*>(QStringLiteral("NameFld1"));
    field->setText(QStringLiteral("Verbal "));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->end(false);
    const int beeps = systemBeepsSounded();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::KeyboardModifiers(modifiers),
                    QStringLiteral("@"));
    QApplication::sendEvent(field, &press);
    QCOMPARE(field->text(), QStringLiteral("Verbal @"));
    QCOMPARE(systemBeepsSounded(), beeps);
}

// The window, opened from the calculator, and for a help window F1 pressed there; null unless it
// became the active window.
QWidget* TestWindowKeys::open(Source source) {
    QWidget* window = calculator_;
    switch (source) {
    case Source::CalculatorHelp:
        break;
    case Source::ScoreDifference:
    case Source::ScoreDifferenceHelp:
        window = open(Window::ScoreDifference);
        break;
    case Source::ReliableChange:
    case Source::ReliableChangeHelp:
        window = open(Window::ReliableChange);
        break;
    case Source::Profile:
    case Source::ProfileHelp:
        window = open(Window::ProfileOfTwo);
        break;
    }
    const bool help = source == Source::CalculatorHelp || source == Source::ScoreDifferenceHelp ||
                      source == Source::ReliableChangeHelp || source == Source::ProfileHelp;
    if (window && help) {
        QTest::keyClick(window->windowHandle(), Qt::Key_F1);
        window = QApplication::activeWindow();
        const bool isHelp = qobject_cast<helpWnd*>(window) || qobject_cast<ToolHelpWnd*>(window);
        return isHelp ? window : nullptr;
    }
    return window && QTest::qWaitForWindowActive(window) ? window : nullptr;
}

void TestWindowKeys::toolShortcutsWorkFromEveryWindow_data() {
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("initial");
    QTest::addColumn<QString>("opened"); // the class of the window that comes to the front
    const struct {
        const char* name;
        Source source;
    } sources[] = {
        {"the calculator's help", Source::CalculatorHelp},
        {"Score Difference", Source::ScoreDifference},
        {"Score Difference's help", Source::ScoreDifferenceHelp},
        {"Reliable Change", Source::ReliableChange},
        {"Reliable Change's help", Source::ReliableChangeHelp},
        {"Profile", Source::Profile},
        {"Profile's help", Source::ProfileHelp},
    };
    const struct {
        const char* key;
        Qt::Key initial;
        const char* opened;
        Source itself;
    } targets[] = {
        {"Ctrl+Shift+D", Qt::Key_D, "ScoreDifferenceWnd", Source::ScoreDifference},
        {"Ctrl+Shift+R", Qt::Key_R, "ReliableChangeWnd", Source::ReliableChange},
        {"Ctrl+Shift+P", Qt::Key_P, "ProfileWnd", Source::Profile},
    };
    for (const auto& source : sources) {
        for (const auto& target : targets) {
            if (source.source == target.itself) {
                continue; // the window itself, already in front
            }
            QTest::addRow("%s from %s", target.key, source.name)
                << source.source << int(target.initial) << QString::fromLatin1(target.opened);
        }
    }
}

void TestWindowKeys::toolShortcutsWorkFromEveryWindow() {
    QFETCH(Source, source);
    QFETCH(int, initial);
    QFETCH(QString, opened);
    QWidget* window = open(source);
    QVERIFY(window);
    QTest::keyClick(window->windowHandle(), Qt::Key(initial),
                    Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(QApplication::activeWindow() &&
                QLatin1String(QApplication::activeWindow()->metaObject()->className()) == opened);
    int windowsOfTheClass = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        windowsOfTheClass +=
            widget->isVisible() && QLatin1String(widget->metaObject()->className()) == opened;
    }
    QCOMPARE(windowsOfTheClass, 1);
}

namespace {

// Each Tools window's entries for a computation, object name and text, its scores first.
QList<QPair<QString, QString>> filling(Window window) {
    const auto pairs = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        QList<QPair<QString, QString>> made;
        for (const auto& [name, text] : list) {
            made.append({QString::fromLatin1(name), QString::fromLatin1(text)});
        }
        return made;
    };
    switch (window) {
    case Window::ScoreDifference:
        return pairs({{"FirstScoreFld", "112"},
                      {"SecondScoreFld", "97"},
                      {"FirstReliabilityFld", ".88"},
                      {"SecondReliabilityFld", ".84"},
                      {"CorrelationFld", ".55"}});
    case Window::ReliableChange:
        return pairs(
            {{"FirstScoreFld", "92"}, {"SecondScoreFld", "84"}, {"ReliabilityFld", ".85"}});
    default:
        return pairs({{"ScoreFld1", "112"},
                      {"ScoreFld2", "95"},
                      {"ReliabilityFld1", ".92"},
                      {"ReliabilityFld2", ".89"},
                      {"CorrelationFld1_2", ".52"}});
    }
}

// The names of the window's two score entries.
QStringList scoreNames(Window window) {
    const auto entries = filling(window);
    return {entries[0].first, entries[1].first};
}

} // namespace

// The Tools window opened and filled, its results computed; null if it could not be.
ToolWnd* TestWindowKeys::openFilled(Window window, const QStringList& scores) {
    auto* tool = qobject_cast<ToolWnd*>(open(window));
    if (!tool) {
        return nullptr;
    }
    auto entries = filling(window);
    entries[0].second = scores[0];
    entries[1].second = scores[1];
    for (const auto& [name, text] : entries) {
        tool->findChild<QLineEdit*>(name)->setText(text);
    }
    QTest::mouseClick(tool->ComputeBtn(), Qt::LeftButton);
    return tool->hasResults() ? tool : nullptr;
}

void TestWindowKeys::clearAndEscapeAreUndoneAsOneStep_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("escapes"); // 0: the Clear button
    const struct {
        const char* name;
        Window window;
    } windows[] = {
        {"Score Difference", Window::ScoreDifference},
        {"Reliable Change", Window::ReliableChange},
        {"Profile", Window::ProfileOfTwo},
    };
    for (const auto& window : windows) {
        QTest::addRow("%s, Clear", window.name) << window.window << 0;
        QTest::addRow("%s, Escape", window.name) << window.window << 1;
        QTest::addRow("%s, Escape twice by a hurried hand", window.name) << window.window << 2;
    }
}

void TestWindowKeys::clearAndEscapeAreUndoneAsOneStep() {
    QFETCH(Window, window);
    QFETCH(int, escapes);
    const QStringList scores = {filling(window)[0].second, filling(window)[1].second};
    ToolWnd* tool = openFilled(window, scores);
    QVERIFY(tool);
    const QStringList names = scoreNames(window);
    const auto shownScores = [&] {
        return QStringList{tool->findChild<QLineEdit*>(names[0])->text(),
                           tool->findChild<QLineEdit*>(names[1])->text()};
    };
    if (escapes == 0) {
        QTest::mouseClick(tool->ClearBtn(), Qt::LeftButton);
    }
    for (int escape = 0; escape < escapes; ++escape) {
        QTest::keyClick(tool->windowHandle(), Qt::Key_Escape);
    }
    QCOMPARE(shownScores(), QStringList(2, QString()));
    QVERIFY(!tool->hasResults());
    QCOMPARE(tool->StatusLine()->text(), QStringLiteral("Scores cleared: Ctrl+Z brings them back"));
    QTRY_COMPARE(guitest::focusedName(), names[0]);

    // One Ctrl+Z brings back both scores, and the results computed from them.
    QTest::keyClick(tool->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownScores(), scores);
    QVERIFY(tool->hasResults());
    QCOMPARE(tool->StatusLine()->text(), QStringLiteral("Scores brought back"));
    // The next Ctrl+Z is the entry's own again, with nothing of its own to undo.
    QTest::keyClick(tool->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shownScores(), scores);
}

// Typed after a clear, a new score keeps Ctrl+Z for the entry: it undoes the typing, and the
// old scores never come back over the new.
void TestWindowKeys::typingAfterAClearLeavesCtrlZToTheEntry_data() {
    QTest::addColumn<Window>("window");
    QTest::newRow("Score Difference") << Window::ScoreDifference;
    QTest::newRow("Reliable Change") << Window::ReliableChange;
    QTest::newRow("Profile") << Window::ProfileOfTwo;
}

void TestWindowKeys::typingAfterAClearLeavesCtrlZToTheEntry() {
    QFETCH(Window, window);
    const QStringList scores = {filling(window)[0].second, filling(window)[1].second};
    ToolWnd* tool = openFilled(window, scores);
    QVERIFY(tool);
    const QStringList names = scoreNames(window);
    QTest::keyClick(tool->windowHandle(), Qt::Key_Escape);
    QTRY_COMPARE(guitest::focusedName(), names[0]);
    auto* first = tool->findChild<QLineEdit*>(names[0]);
    QTest::keyClicks(first, QStringLiteral("7"));
    QVERIFY(tool->StatusLine()->text().isEmpty() || tool->StatusLine()->isHidden());
    QTest::keyClick(tool->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(first->text(), QString());
    QCOMPARE(tool->findChild<QLineEdit*>(names[1])->text(), QString());
    QVERIFY(!tool->hasResults());
}

// Escape on a window with nothing to clear empties nothing, and leaves Ctrl+Z nothing to do.
void TestWindowKeys::escapeOnAWindowWithoutScoresChangesNothing_data() {
    typingAfterAClearLeavesCtrlZToTheEntry_data();
}

void TestWindowKeys::escapeOnAWindowWithoutScoresChangesNothing() {
    QFETCH(Window, window);
    auto* tool = qobject_cast<ToolWnd*>(open(window));
    QVERIFY(tool);
    QStringList before;
    for (const QLineEdit* entry : tool->findChildren<QLineEdit*>()) {
        before.append(entry->text());
    }
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(tool->windowHandle(), Qt::Key_Escape);
        QVERIFY(tool->StatusLine()->isHidden());
        QTest::keyClick(tool->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    }
    QStringList after;
    for (const QLineEdit* entry : tool->findChildren<QLineEdit*>()) {
        after.append(entry->text());
    }
    QCOMPARE(after, before);
}

namespace {

// Every entry a person types into, every box and check box of the window, by name.
QStringList everythingEntered(const QWidget& window) {
    QStringList shown;
    for (const QLineEdit* entry : window.findChildren<QLineEdit*>()) {
        if (!entry->isReadOnly()) {
            shown.append(entry->objectName() + QLatin1Char('=') + entry->text());
        }
    }
    for (const QComboBox* box : window.findChildren<QComboBox*>()) {
        shown.append(box->objectName() + QLatin1Char('=') + box->currentText());
    }
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        shown.append(box->objectName() + (box->isChecked() ? QStringLiteral("=checked")
                                                           : QStringLiteral("=unchecked")));
    }
    shown.sort();
    return shown;
}

} // namespace

// Closed with Ctrl+W and opened again by its shortcut, a window shows what it held: names,
// numbers, the level, check boxes, the Profile's number of tests; its results are computed
// again.
void TestWindowKeys::aWindowClosedComesBackAsItWas_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("initial");
    QTest::addColumn<QString>("name");   // an entry of a name, given a name here
    QTest::addColumn<QString>("option"); // a check box, marked the other way here
    QTest::newRow("Score Difference")
        << Window::ScoreDifference << int(Qt::Key_D) << QStringLiteral("FirstNameFld") << QString();
    QTest::newRow("Reliable Change")
        << Window::ReliableChange << int(Qt::Key_R) << QStringLiteral("TestNameFld")
        << QStringLiteral("HigherIsBetterBox");
    QTest::newRow("Profile of two tests, not the three it starts with")
        << Window::ProfileOfTwo << int(Qt::Key_P) << QStringLiteral("NameFld2")
        << QStringLiteral("AdjustBox");
}

void TestWindowKeys::aWindowClosedComesBackAsItWas() {
    QFETCH(Window, window);
    QFETCH(int, initial);
    QFETCH(QString, name);
    QFETCH(QString, option);
    const QStringList scores = {filling(window)[0].second, filling(window)[1].second};
    QPointer<ToolWnd> tool = openFilled(window, scores);
    QVERIFY(tool);
    tool->findChild<QLineEdit*>(name)->setText(QStringLiteral("Named \u00e9"));
    tool->LevelBox()->setCurrentIndex(2);
    if (!option.isEmpty()) {
        auto* box = tool->findChild<QCheckBox*>(option);
        QVERIFY(box);
        box->setChecked(!box->isChecked());
    }
    QTest::mouseClick(tool->ComputeBtn(), Qt::LeftButton);
    QVERIFY(tool->hasResults());
    const QStringList before = everythingEntered(*tool);
    const QString className = QString::fromLatin1(tool->metaObject()->className());
    QTest::keyClick(tool->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(tool.isNull());

    calculator_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(calculator_));
    QTest::keyClick(calculator_->windowHandle(), Qt::Key(initial),
                    Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(QApplication::activeWindow() &&
                QLatin1String(QApplication::activeWindow()->metaObject()->className()) ==
                    className);
    auto* again = qobject_cast<ToolWnd*>(QApplication::activeWindow());
    QCOMPARE(everythingEntered(*again), before);
    QVERIFY(again->hasResults());
}

QUORVEL_GUI_TEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
