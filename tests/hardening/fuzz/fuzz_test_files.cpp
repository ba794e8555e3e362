// Feeds the readers of the Reliable Change window's test files and the Score Difference window's
// files of a pair of tests the same bytes. Whatever they are, neither reader may crash; each must
// either refuse them with a sentence of one of its known kinds, or give figures its window takes
// as they are: every check of the entries passed, names trimmed and fitting their entries, every
// number short enough for its entry, and written out and read again, the very same figures.

#include "formatting.h"
#include "numbers.h"
#include "retestfile.h"
#include "testpairfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace rc = quorvel::reliablechange;
namespace sd = quorvel::scoredifference;

[[noreturn]] void violated(const char* what, const QByteArray& bytes, const QString& detail = {}) {
    std::fprintf(stderr, "violated (test file): %s\n  %s\n  input: %s\n", what,
                 detail.toUtf8().constData(), bytes.toPercentEncoding().constData());
    std::abort();
}

void checkReason(const QString& reason, const QString& noun, const QByteArray& bytes) {
    const QString kinds[] = {
        QStringLiteral("The file is not a %1: ").arg(noun), QStringLiteral("The file is damaged: "),
        QStringLiteral("The %1 in the file cannot be used: ").arg(noun),
        QStringLiteral("The file was written by a newer version of Quorvel: ")};
    bool known = false;
    for (const QString& kind : kinds) {
        known = known || reason.startsWith(kind);
    }
    if (!known || !reason.endsWith(QLatin1Char('.'))) {
        violated("a refusal of an unknown kind", bytes, reason);
    }
}

void checkName(const std::string& name, const QByteArray& bytes) {
    if (QString::fromStdString(name).trimmed().toStdString() != name || quorvel::nameFault(name)) {
        violated("a name its entry cannot show as it is", bytes, QString::fromStdString(name));
    }
}

void checkNumber(double number, const QByteArray& bytes) {
    if (quorvel::entryText(number).size() > quorvel::numberEntryLength) {
        violated("a number longer than its entry", bytes,
                 QString::fromStdString(quorvel::entryText(number)));
    }
}

void checkRetest(const QByteArray& bytes) {
    namespace file = quorvel::retestfile;
    const file::ReadOutcome outcome = file::parseTest(bytes);
    if (const auto* reason = std::get_if<QString>(&outcome)) {
        checkReason(*reason, QStringLiteral("test"), bytes);
        return;
    }
    const rc::TestFigures& test = std::get<rc::TestFigures>(outcome);
    if (const auto refusal = rc::checkTestFigures(test)) {
        violated("a test the window refuses", bytes, QString::fromStdString(refusal->message));
    }
    checkName(test.name, bytes);
    for (const rc::Entry entry : quorvel::allOf<rc::Entry>()) {
        if (test.values[entry]) {
            if (!rc::isTestEntry(entry)) {
                violated("a person's score in a test file", bytes);
            }
            checkNumber(*test.values[entry], bytes);
        }
    }
    const QByteArray written = file::serializeTest(test);
    const file::ReadOutcome again = file::parseTest(written);
    if (!std::holds_alternative<rc::TestFigures>(again) ||
        !(std::get<rc::TestFigures>(again) == test)) {
        violated("a test written out does not read back as itself", bytes,
                 QString::fromUtf8(written));
    }
}

void checkTestPair(const QByteArray& bytes) {
    namespace file = quorvel::testpairfile;
    const file::ReadOutcome outcome = file::parseTests(bytes);
    if (const auto* reason = std::get_if<QString>(&outcome)) {
        checkReason(*reason, QStringLiteral("pair of tests"), bytes);
        return;
    }
    const sd::TestFigures& tests = std::get<sd::TestFigures>(outcome);
    if (const auto refusal = sd::checkTestFigures(tests)) {
        violated("tests the window refuses", bytes, QString::fromStdString(refusal->message));
    }
    checkName(tests.firstName, bytes);
    checkName(tests.secondName, bytes);
    for (const sd::Entry entry : quorvel::allOf<sd::Entry>()) {
        if (sd::isTestEntry(entry)) {
            checkNumber(tests.values[entry], bytes);
        } else if (tests.values[entry] != 0.0) {
            violated("a person's score in a file of tests", bytes);
        }
    }
    const QByteArray written = file::serializeTests(tests);
    const file::ReadOutcome again = file::parseTests(written);
    if (!std::holds_alternative<sd::TestFigures>(again) ||
        !(std::get<sd::TestFigures>(again) == tests)) {
        violated("tests written out do not read back as themselves", bytes,
                 QString::fromUtf8(written));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkRetest(bytes);
    checkTestPair(bytes);
    return 0;
}
