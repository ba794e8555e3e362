#include "retestfile.h"

#include "figurefile.h"

#include <QJsonObject>

#include <optional>

namespace quorvel::retestfile {

namespace {

namespace rc = reliablechange;
using figurefiles::jsonNumber;
using figurefiles::jsonString;
using rc::Entry;
using rc::TestFigures;

const figurefiles::FileKind testKind{formatName, currentVersion, largestFile, "test", "test file"};

// Where the file keeps a figure: a member of its own, or one of an object's two.
struct Place {
    const char* member; // "reliability", or the object's: "firstTesting"
    std::optional<Entry> number;
    std::optional<Entry> mean; // of an object
    std::optional<Entry> sd;
};

const Place places[] = {
    {"reliability", Entry::Reliability, {}, {}},
    {"firstTesting", {}, Entry::FirstMean, Entry::FirstSd},
    {"secondTesting", {}, Entry::SecondMean, Entry::SecondSd},
    {"sampleSize", Entry::SampleSize, {}, {}},
    {"clinicalSample", {}, Entry::ClinicalMean, Entry::ClinicalSd},
    {"healthySample", {}, Entry::HealthyMean, Entry::HealthySd},
};

QString figureNoun(Entry entry) {
    return QString::fromUtf8(rc::nounOf(entry).data(),
                             static_cast<qsizetype>(rc::nounOf(entry).size()));
}

// Reads a test member by member, stopping at the first thing wrong, which `reason` says.
class Parser {
  public:
    ReadOutcome parse(const QByteArray& bytes) {
        if (members_.readDocument(bytes) && readName() && readDirection() && readSamplesBoth() &&
            readFigures() && checkTest() && checkDigits()) {
            return test_;
        }
        return members_.reason();
    }

  private:
    QJsonValue member(const char* name) const { return members_.root().value(QLatin1String(name)); }
    bool readName() {
        return members_.readName(member("name"), QStringLiteral("the name of the test"),
                                 test_.name);
    }
    bool readDirection();
    bool readSamplesBoth();
    bool readFigures();
    bool readPlace(const Place& place);
    bool readNumber(const QJsonValue& value, Entry entry) {
        double number = 0.0;
        if (!members_.readNumber(value, figureNoun(entry), number)) {
            return false;
        }
        test_.values[entry] = number;
        return true;
    }
    bool checkTest();
    bool checkDigits();

    figurefiles::MemberReader members_{testKind};
    TestFigures test_;
};

bool Parser::readDirection() {
    const QJsonValue direction = member("higherIsBetter");
    if (!direction.isBool()) {
        return members_.damaged(
            QStringLiteral("its \"higherIsBetter\" is missing or not true or false"));
    }
    test_.higherIsBetter = direction.toBool();
    return true;
}

// The clinical and the healthy sample come together, or not at all.
bool Parser::readSamplesBoth() {
    const bool clinical = !member("clinicalSample").isUndefined();
    const bool healthy = !member("healthySample").isUndefined();
    if (clinical == healthy) {
        return true;
    }
    return members_.damaged(
        QStringLiteral("it must hold both \"clinicalSample\" and \"healthySample\", or neither, "
                       "and holds only \"%1\"")
            .arg(clinical ? QStringLiteral("clinicalSample") : QStringLiteral("healthySample")));
}

bool Parser::readFigures() {
    for (const Place& place : places) {
        if (!readPlace(place)) {
            return false;
        }
    }
    return true;
}

bool Parser::readPlace(const Place& place) {
    const QJsonValue value = member(place.member);
    const bool optional =
        place.number == Entry::SampleSize || (place.mean && rc::factsOf(*place.mean).ofTheSamples);
    if (optional && value.isUndefined()) {
        return true;
    }
    if (place.number) {
        return readNumber(value, *place.number);
    }
    QJsonObject object;
    return members_.readObject(value, QLatin1String(place.member), object) &&
           readNumber(object.value(QLatin1String("mean")), *place.mean) &&
           readNumber(object.value(QLatin1String("sd")), *place.sd);
}

bool Parser::checkTest() {
    if (const auto refusal = rc::checkTestFigures(test_)) {
        return members_.unusableAsRefused(refusal->message);
    }
    return true;
}

// A number is shown in its entry whole, or the file is refused.
bool Parser::checkDigits() {
    for (const Entry entry : allOf<Entry>()) {
        if (test_.values[entry] && !members_.checkDigits(figureNoun(entry), *test_.values[entry])) {
            return false;
        }
    }
    return true;
}

QByteArray memberLine(const Place& place, const TestFigures& test) {
    const QByteArray name = "    \"" + QByteArray(place.member) + "\": ";
    if (place.number) {
        return name + jsonNumber(*test.values[*place.number]);
    }
    return name + "{ \"mean\": " + jsonNumber(*test.values[*place.mean]) +
           ", \"sd\": " + jsonNumber(*test.values[*place.sd]) + " }";
}

} // namespace

ReadOutcome parseTest(const QByteArray& bytes) {
    return Parser().parse(bytes);
}

QByteArray serializeTest(const TestFigures& test) {
    QByteArrayList members = {
        "    \"format\": " + jsonString(QLatin1String(formatName)),
        "    \"version\": " + QByteArray::number(currentVersion),
        "    \"name\": " + jsonString(QString::fromStdString(test.name)),
        "    \"higherIsBetter\": " + QByteArray(test.higherIsBetter ? "true" : "false"),
    };
    for (const Place& place : places) {
        if (test.values[place.number ? *place.number : *place.mean]) {
            members.append(memberLine(place, test));
        }
    }
    return "{\n" + members.join(",\n") + "\n}\n";
}

ReadOutcome readTestFile(const QString& path) {
    const auto bytes = figurefiles::readSmallFile(path, testKind);
    if (const auto* reason = std::get_if<QString>(&bytes)) {
        return *reason;
    }
    return parseTest(std::get<QByteArray>(bytes));
}

QString writeTestFile(const QString& path, const TestFigures& test) {
    return figurefiles::writeWholeFile(path, serializeTest(test), testKind);
}

} // namespace quorvel::retestfile
