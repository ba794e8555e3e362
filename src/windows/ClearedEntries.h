#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QLineEdit;

// What Clear or Escape emptied, for Ctrl+Z right after it to bring back as one step: a hurried
// second Escape never costs the scores. The entries are noted before the clear and after it;
// those it emptied are held until they are brought back or the user edits an entry, after which
// old texts must never come back over new ones. A clear that empties nothing (Escape again on an
// empty window) leaves what the clear before it emptied.
class ClearedEntries {
  public:
    // Before a clear: what the entries hold.
    void noteBefore(const QList<QLineEdit*>& entries);
    // After it: true when it emptied an entry, whose text is then held in place of any earlier.
    bool noteAfter();
    bool holdsAny() const { return !emptied_.isEmpty(); }
    // Puts back every text the clear took, into the entries still there, and holds none.
    void bringBack();
    void forget() { emptied_.clear(); }

  private:
    struct Held {
        QPointer<QLineEdit> entry;
        QString text;
    };

    QList<Held> before_;
    QList<Held> emptied_;
};
