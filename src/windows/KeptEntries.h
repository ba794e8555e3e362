#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

// What a Tools window's entries hold when it closes, so that the window made anew in the same
// run shows them again: the text of each entry a person types into, the choice of each box and
// the mark of each check box, by their object names, and whether results were shown. The window
// itself is deleted as it closes; this small value is all that is kept of it.
struct KeptEntries {
    QList<QPair<QString, QString>> texts;
    QList<QPair<QString, int>> choices;
    QList<QPair<QString, bool>> marks;
    bool hadResults = false;

    // The object names of the kept entries' texts.
    QStringList entryNames() const;
};

KeptEntries keepEntriesOf(const QWidget& window, bool hadResults);
// The boxes' choices and the marks first (a scale chosen fills its mean and SD), then the texts,
// each into the child of its name that the window has.
void restoreEntries(QWidget& window, const KeptEntries& kept);
