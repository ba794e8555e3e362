// Feeds the reader of battery files any bytes. Whatever they are, the reader must not crash, and
// must either refuse them with a sentence of one of its known kinds, or give a battery the window
// takes as it is: 2 to 12 tests, names trimmed, every check of the battery passed, every number
// short enough for its entry, and written out and read again, the very same battery.

#include "batteryfile.h"
#include "numbers.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace bf = quorvel::batteryfile;
namespace pf = quorvel::profile;

[[noreturn]] void violated(const char* what, const QByteArray& bytes, const QString& detail = {}) {
    std::fprintf(stderr, "violated (battery file): %s\n  %s\n  input: %s\n", what,
                 detail.toUtf8().constData(), bytes.toPercentEncoding().constData());
    std::abort();
}

void checkReason(const QString& reason, const QByteArray& bytes) {
    const char* kinds[] = {"The file is not a battery: ", "The file is damaged: ",
                           "The battery in the file cannot be used: ",
                           "The file was written by a newer version of Quorvel: "};
    bool known = false;
    for (const char* kind : kinds) {
        known = known || reason.startsWith(QLatin1String(kind));
    }
    if (!known || !reason.endsWith(QLatin1Char('.'))) {
        violated("a refusal of an unknown kind", bytes, reason);
    }
}

void checkBattery(const pf::Battery& battery, const QByteArray& bytes) {
    const int tests = battery.testCount();
    if (tests < pf::fewestTests || tests > pf::mostTests) {
        violated("a battery of a number of tests the window cannot show", bytes);
    }
    if (battery.correlationForEveryPair
            ? !battery.correlations.empty()
            : static_cast<int>(battery.correlations.size()) != pf::pairCount(tests)) {
        violated("correlations that do not fit the tests", bytes);
    }
    if (const auto refusal = pf::checkBattery(battery)) {
        violated("a battery the window refuses", bytes, QString::fromStdString(refusal->message));
    }
    std::vector<double> numbers = {battery.scale.mean, battery.scale.sd};
    for (const pf::BatteryTest& test : battery.tests) {
        if (pf::trimmedName(test.name) != test.name) {
            violated("a name with blanks around it", bytes, QString::fromStdString(test.name));
        }
        numbers.push_back(test.reliability);
    }
    numbers.insert(numbers.end(), battery.correlations.begin(), battery.correlations.end());
    if (battery.correlationForEveryPair) {
        numbers.push_back(*battery.correlationForEveryPair);
    }
    for (const double number : numbers) {
        if (pf::entryText(number).size() > quorvel::numberEntryLength) {
            violated("a number longer than its entry", bytes,
                     QString::fromStdString(pf::entryText(number)));
        }
    }
    const QByteArray written = bf::serializeBattery(battery);
    const bf::ReadOutcome again = bf::parseBattery(written);
    if (!std::holds_alternative<pf::Battery>(again) || std::get<pf::Battery>(again) != battery) {
        violated("a battery written out does not read back as itself", bytes,
                 QString::fromUtf8(written));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bf::ReadOutcome outcome = bf::parseBattery(bytes);
    if (const auto* reason = std::get_if<QString>(&outcome)) {
        checkReason(*reason, bytes);
        return 0;
    }
    checkBattery(std::get<pf::Battery>(outcome), bytes);
    return 0;
}
