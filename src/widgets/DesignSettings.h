#pragma once

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QList>

class QLineEdit;
class QString;
class QWidget;

// What the windows share of their look.
namespace design {

inline const QColor navy(0, 0, 128);

// The system font at a design size. Design sizes count logical pixels, the unit the layout
// was drawn in: a point of 1/72 inch. At that size every text fits the box laid out for it,
// and high-resolution screens scale it with everything else.
QFont systemFont(int size = 0, bool bold = false);

// Text colour and background of a control, the same in every state, so that a disabled label
// keeps its navy.
void setColours(QWidget* widget, const QColor& text, const QColor& background);

// The width a line edit needs to show `text` whole, without scrolling it.
int widthToShowWhole(const QLineEdit* field, const QString& text);

// Moves a window that is about to open to the centre of the screen that shows the active
// window, the one it is opened from; `size` is the room it takes there, its frame included where
// the caller knows it. One larger than the screen's free room keeps its top left corner on it.
void centreOnScreenOfActiveWindow(QWidget* window, const QSize& size);

// Any of `keys` closes the window: one shortcut for all of them, since two shortcuts sharing a
// key would leave it to neither.
void closeOnKeys(QWidget* window, const QList<QKeySequence>& keys);
// The keys that close every help window of the program: Escape and Ctrl+W.
QList<QKeySequence> helpCloseKeys();

} // namespace design
