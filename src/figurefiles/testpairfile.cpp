#include "testpairfile.h"

#include "figurefile.h"

#include <QJsonObject>

namespace quorvel::testpairfile {

namespace {

namespace sd = scoredifference;
using figurefiles::jsonNumber;
using figurefiles::jsonString;
using sd::Entry;
using sd::TestFigures;

const figurefiles::FileKind testsKind{formatName, currentVersion, largestFile, "pair of tests",
                                      "file of a pair of tests"};

// Each test's object in the file, with the entries of its figures.
struct TestPlace {
    const char* member;
    const char* noun; // of its name: "the name of the first test"
    std::string TestFigures::*name;
    Entry reliability;
    Entry mean;
    Entry sd;
};

const TestPlace testPlaces[] = {
    {"firstTest", "the name of the first test", &TestFigures::firstName, Entry::Rxx, Entry::MeanX,
     Entry::SdX},
    {"secondTest", "the name of the second test", &TestFigures::secondName, Entry::Ryy,
     Entry::MeanY, Entry::SdY},
};

QString figureNoun(Entry entry) {
    return QString::fromUtf8(sd::nounOf(entry).data(),
                             static_cast<qsizetype>(sd::nounOf(entry).size()));
}

// Reads the tests member by member, stopping at the first thing wrong, which `reason` says.
class Parser {
  public:
    ReadOutcome parse(const QByteArray& bytes) {
        if (members_.readDocument(bytes) && readTest(testPlaces[0]) && readTest(testPlaces[1]) &&
            readNumber(members_.root().value(QLatin1String("correlation")), Entry::Rxy) &&
            checkTests() && checkDigits()) {
            return tests_;
        }
        return members_.reason();
    }

  private:
    bool readTest(const TestPlace& place);
    bool readNumber(const QJsonValue& value, Entry entry) {
        return members_.readNumber(value, figureNoun(entry), tests_.values[entry]);
    }
    bool checkTests();
    bool checkDigits();

    figurefiles::MemberReader members_{testsKind};
    TestFigures tests_;
};

bool Parser::readTest(const TestPlace& place) {
    QJsonObject object;
    return members_.readObject(members_.root().value(QLatin1String(place.member)),
                               QLatin1String(place.member), object) &&
           members_.readName(object.value(QLatin1String("name")), QLatin1String(place.noun),
                             tests_.*place.name) &&
           readNumber(object.value(QLatin1String("reliability")), place.reliability) &&
           readNumber(object.value(QLatin1String("mean")), place.mean) &&
           readNumber(object.value(QLatin1String("sd")), place.sd);
}

bool Parser::checkTests() {
    if (const auto refusal = sd::checkTestFigures(tests_)) {
        return members_.unusableAsRefused(refusal->message);
    }
    return true;
}

// A number is shown in its entry whole, or the file is refused.
bool Parser::checkDigits() {
    for (const Entry entry : allOf<Entry>()) {
        if (sd::isTestEntry(entry) &&
            !members_.checkDigits(figureNoun(entry), tests_.values[entry])) {
            return false;
        }
    }
    return true;
}

QByteArray testLine(const TestPlace& place, const TestFigures& tests) {
    return "    \"" + QByteArray(place.member) +
           "\": { \"name\": " + jsonString(QString::fromStdString(tests.*place.name)) +
           ", \"reliability\": " + jsonNumber(tests.values[place.reliability]) +
           ", \"mean\": " + jsonNumber(tests.values[place.mean]) +
           ", \"sd\": " + jsonNumber(tests.values[place.sd]) + " }";
}

} // namespace

ReadOutcome parseTests(const QByteArray& bytes) {
    return Parser().parse(bytes);
}

QByteArray serializeTests(const TestFigures& tests) {
    const QByteArrayList members = {
        "    \"format\": " + jsonString(QLatin1String(formatName)),
        "    \"version\": " + QByteArray::number(currentVersion),
        testLine(testPlaces[0], tests),
        testLine(testPlaces[1], tests),
        "    \"correlation\": " + jsonNumber(tests.values[Entry::Rxy]),
    };
    return "{\n" + members.join(",\n") + "\n}\n";
}

ReadOutcome readTestsFile(const QString& path) {
    const auto bytes = figurefiles::readSmallFile(path, testsKind);
    if (const auto* reason = std::get_if<QString>(&bytes)) {
        return *reason;
    }
    return parseTests(std::get<QByteArray>(bytes));
}

QString writeTestsFile(const QString& path, const TestFigures& tests) {
    return figurefiles::writeWholeFile(path, serializeTests(tests), testsKind);
}

} // namespace quorvel::testpairfile
