#pragma once

// What every file of figures shares (batteries, a test of the Reliable Change window, the two
// tests of the Score Difference window): a small JSON object with a format name and a version,
// read whole only if it is no larger than its kind allows, member by member, stopping at the
// first thing wrong with a sentence that says what it is; and written whole or not at all.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <variant>

class QJsonValue;

namespace quorvel::figurefiles {

// A kind of file: how it names itself, and how the messages call it.
struct FileKind {
    const char* format;   // "quorvel-battery"
    int currentVersion;   // the newest version this program reads and the one it writes
    qint64 largest;       // bytes
    const char* noun;     // "battery", as in "The file is not a battery"
    const char* fileNoun; // "battery file", as in "a battery file takes at most 65536 bytes"
};

// The bytes of the file at `path`, read whole only if it is no larger than a file of its kind
// may be (one byte more than that tells a file too large, whatever size it reports), or why
// not: "The file is too large to be a battery: a battery file takes at most 65536 bytes."
std::variant<QByteArray, QString> readSmallFile(const QString& path, const FileKind& kind);

// Saves the whole file or nothing, through QSaveFile, its bytes flushed and checked before it is
// put in place: a failure (a full disk, a folder without the right to write) leaves the file
// that was there as it was. Empty on success, else "The battery could not be saved: ...".
QString writeWholeFile(const QString& path, const QByteArray& bytes, const FileKind& kind);

// A text as a JSON string, quotes and escapes included; a number as JSON writes it, in the
// fewest digits that read back as the same double.
QByteArray jsonString(const QString& text);
QByteArray jsonNumber(double value);

// Reads the members of a file's JSON object, each step true while nothing is wrong; the first
// thing wrong ends the reading, and reason() says what it is.
class MemberReader {
  public:
    explicit MemberReader(const FileKind& kind) : kind_(kind) {}

    // The document: JSON, an object, of the kind's format, of a version this program reads.
    bool readDocument(const QByteArray& bytes);
    const QJsonObject& root() const { return root_; }
    // The file's format version, once readDocument has read it.
    int version() const { return version_; }
    const QString& reason() const { return reason_; }

    // "The file is damaged: <what>."
    bool damaged(const QString& what);
    // "The battery in the file cannot be used: <what>.", for a value the window would refuse.
    bool unusable(const QString& what);
    // The window's refusal, in the middle of that sentence.
    bool unusableAsRefused(const std::string& message);

    // A member that must be a number; `what` names it ("mean of the scale").
    bool readNumber(const QJsonValue& value, const QString& what, double& into);
    // A member that must be an object: "its \"scale\" is missing or not an object".
    bool readObject(const QJsonValue& value, const QString& member, QJsonObject& into);
    // A test's name: text, taken without the blanks around it, which must fit the entry that
    // shows it (nameFault). `what` names it ("the name of test 2").
    bool readName(const QJsonValue& value, const QString& what, std::string& into);
    // A number is shown in its entry whole: its entry's text (entryText) is no longer than an
    // entry holds. `noun` names the entry ("reliability of A").
    bool checkDigits(const QString& noun, double value);

  private:
    bool notAFileOfTheKind(const QString& what);
    bool readVersion();

    const FileKind& kind_;
    QJsonObject root_;
    int version_ = 0;
    QString reason_;
};

} // namespace quorvel::figurefiles
