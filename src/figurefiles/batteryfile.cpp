#include "batteryfile.h"

#include "figurefile.h"
#include "lowscores.h"
#include "numbers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quorvel::batteryfile {

namespace {

using figurefiles::jsonNumber;
using figurefiles::jsonString;
using profile::Battery;
using profile::EntryId;
using profile::TestPair;

constexpr char lowScoresMember[] = "lowScoresBelowPercentile";
const figurefiles::FileKind batteryKind{formatName, currentVersion, largestFile, "battery",
                                        "battery file"};

QString testName(int test) {
    return QStringLiteral("test %1").arg(test + 1);
}

// Reads a battery member by member, stopping at the first thing wrong, which `reason` says.
class Parser {
  public:
    ReadOutcome parse(const QByteArray& bytes) {
        if (members_.readDocument(bytes) && readScale() && readTests() && readCorrelations() &&
            readLowScoresBelow() && checkBattery() && checkDigits()) {
            return battery_;
        }
        return members_.reason();
    }

  private:
    bool damaged(const QString& what) { return members_.damaged(what); }
    bool readNumber(const QJsonValue& value, const QString& what, double& into) {
        return members_.readNumber(value, what, into);
    }

    bool readScale();
    bool readTest(const QJsonValue& value, int test);
    bool readTests();
    bool readTriangle(const QJsonValue& rows);
    bool readCorrelations();
    bool readLowScoresBelow();
    bool checkBattery();
    bool checkDigits();

    figurefiles::MemberReader members_{batteryKind};
    Battery battery_;
};

bool Parser::readScale() {
    QJsonObject object;
    return members_.readObject(members_.root().value(QLatin1String("scale")),
                               QStringLiteral("scale"), object) &&
           readNumber(object.value(QLatin1String("mean")), QStringLiteral("mean of the scale"),
                      battery_.scale.mean) &&
           readNumber(object.value(QLatin1String("sd")), QStringLiteral("SD of the scale"),
                      battery_.scale.sd);
}

bool Parser::readTest(const QJsonValue& value, int test) {
    if (!value.isObject()) {
        return damaged(QStringLiteral("%1 is not an object").arg(testName(test)));
    }
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!name.isString()) {
        return damaged(QStringLiteral("the name of %1 is missing or not text").arg(testName(test)));
    }
    profile::BatteryTest& into = battery_.tests[test];
    into.name = std::string(profile::trimmedName(name.toString().toStdString()));
    return readNumber(object.value(QLatin1String("reliability")),
                      QStringLiteral("reliability of %1").arg(testName(test)), into.reliability);
}

bool Parser::readTests() {
    const QJsonValue tests = members_.root().value(QLatin1String("tests"));
    if (!tests.isArray()) {
        return damaged(QStringLiteral("its \"tests\" are missing or not a list"));
    }
    const QJsonArray list = tests.toArray();
    if (list.size() < profile::fewestTests || list.size() > profile::mostTests) {
        return damaged(QStringLiteral("it holds %1 tests, and a battery holds %2 to %3")
                           .arg(list.size())
                           .arg(profile::fewestTests)
                           .arg(profile::mostTests));
    }
    battery_.tests.resize(list.size());
    for (int test = 0; test < list.size(); ++test) {
        if (!readTest(list.at(test), test)) {
            return false;
        }
    }
    return true;
}

// The rows of the lower triangle: the row of test i (from the second on) holds i − 1 numbers.
bool Parser::readTriangle(const QJsonValue& rows) {
    const int tests = battery_.testCount();
    const QJsonArray list = rows.toArray();
    const QString shape =
        QStringLiteral("its \"correlations\" are not %1 rows of 1 to %1 numbers, the row "
                       "of each test from the second on holding its correlations with the "
                       "tests before it")
            .arg(tests - 1);
    if (!rows.isArray() || list.size() != tests - 1) {
        return damaged(shape);
    }
    battery_.correlations.assign(profile::pairCount(tests), 0.0);
    for (int second = 1; second < tests; ++second) {
        const QJsonValue row = list.at(second - 1);
        if (!row.isArray() || row.toArray().size() != second) {
            return damaged(shape);
        }
        for (int first = 0; first < second; ++first) {
            const TestPair pair{first, second};
            if (!readNumber(row.toArray().at(first),
                            QStringLiteral("correlation of %1 with %2")
                                .arg(testName(first), testName(second)),
                            battery_.correlations[profile::pairIndex(pair, tests)])) {
                return false;
            }
        }
    }
    return true;
}

bool Parser::readCorrelations() {
    const QJsonValue rows = members_.root().value(QLatin1String("correlations"));
    const QJsonValue same = members_.root().value(QLatin1String("sameCorrelation"));
    if (rows.isUndefined() == same.isUndefined()) {
        return damaged(
            QStringLiteral("it must hold either \"correlations\" or "
                           "\"sameCorrelation\", and holds %1")
                .arg(rows.isUndefined() ? QStringLiteral("neither") : QStringLiteral("both")));
    }
    if (!same.isUndefined()) {
        double value = 0.0;
        if (!readNumber(same, QStringLiteral("\"sameCorrelation\""), value)) {
            return false;
        }
        battery_.correlationForEveryPair = value;
        return true;
    }
    return readTriangle(rows);
}

// Version 1 knew no such member: there, as where it is left out, low means below the 5th
// percentile.
bool Parser::readLowScoresBelow() {
    const QJsonValue value = members_.root().value(QLatin1String(lowScoresMember));
    if (members_.version() < 2 || value.isUndefined()) {
        return true;
    }
    double number = 0.0;
    if (!readNumber(value, QStringLiteral("\"%1\"").arg(QLatin1String(lowScoresMember)), number)) {
        return false;
    }
    const auto percentile = lowscores::percentileNumbered(number);
    if (!percentile) {
        return members_.unusable(QStringLiteral("its percentile of low scores, %1, is not one the "
                                                "window offers (1, 2, 5, 10 or 16)")
                                     .arg(number, 0, 'g', QLocale::FloatingPointShortest));
    }
    battery_.lowScoresBelow = *percentile;
    return true;
}

bool Parser::checkBattery() {
    if (const auto refusal = profile::checkBattery(battery_)) {
        return members_.unusableAsRefused(refusal->message);
    }
    return true;
}

// A number is shown in its entry whole, or the file is refused.
bool Parser::checkDigits() {
    std::vector<std::pair<EntryId, double>> numbers = {
        {EntryId::scaleMean(), battery_.scale.mean},
        {EntryId::scaleSd(), battery_.scale.sd},
    };
    for (int test = 0; test < battery_.testCount(); ++test) {
        numbers.emplace_back(EntryId::reliability(test), battery_.tests[test].reliability);
    }
    if (battery_.correlationForEveryPair) {
        numbers.emplace_back(EntryId::correlationForEveryPair(), *battery_.correlationForEveryPair);
    } else {
        for (const TestPair pair : profile::pairsByRow(battery_.testCount())) {
            numbers.emplace_back(EntryId::correlation(pair), battery_.correlation(pair));
        }
    }
    const std::vector<std::string> names = profile::namesOf(battery_);
    for (const auto& [entry, value] : numbers) {
        if (!members_.checkDigits(QString::fromStdString(profile::nounOf(entry, names)), value)) {
            return false;
        }
    }
    return true;
}

QByteArray testsOf(const Battery& battery) {
    QByteArrayList lines;
    for (const profile::BatteryTest& test : battery.tests) {
        lines.append("        { \"name\": " + jsonString(QString::fromStdString(test.name)) +
                     ", \"reliability\": " + jsonNumber(test.reliability) + " }");
    }
    return "    \"tests\": [\n" + lines.join(",\n") + "\n    ]";
}

QByteArray lowScoresBelowOf(const Battery& battery) {
    return "    \"" + QByteArray(lowScoresMember) +
           "\": " + QByteArray::number(lowscores::wholeNumberOf(battery.lowScoresBelow));
}

QByteArray correlationsOf(const Battery& battery) {
    if (battery.correlationForEveryPair) {
        return "    \"sameCorrelation\": " + jsonNumber(*battery.correlationForEveryPair);
    }
    QByteArrayList rows;
    for (int second = 1; second < battery.testCount(); ++second) {
        QByteArrayList row;
        for (int first = 0; first < second; ++first) {
            row.append(jsonNumber(battery.correlation({first, second})));
        }
        rows.append("        [" + row.join(", ") + "]");
    }
    return "    \"correlations\": [\n" + rows.join(",\n") + "\n    ]";
}

} // namespace

ReadOutcome parseBattery(const QByteArray& bytes) {
    return Parser().parse(bytes);
}

QByteArray serializeBattery(const Battery& battery) {
    const QByteArrayList members = {
        "    \"format\": " + jsonString(QLatin1String(formatName)),
        "    \"version\": " + QByteArray::number(currentVersion),
        "    \"scale\": { \"mean\": " + jsonNumber(battery.scale.mean) +
            ", \"sd\": " + jsonNumber(battery.scale.sd) + " }",
        testsOf(battery),
        correlationsOf(battery),
        lowScoresBelowOf(battery),
    };
    return "{\n" + members.join(",\n") + "\n}\n";
}

ReadOutcome readBatteryFile(const QString& path) {
    const auto bytes = figurefiles::readSmallFile(path, batteryKind);
    if (const auto* reason = std::get_if<QString>(&bytes)) {
        return *reason;
    }
    return parseBattery(std::get<QByteArray>(bytes));
}

QString writeBatteryFile(const QString& path, const Battery& battery) {
    return figurefiles::writeWholeFile(path, serializeBattery(battery), batteryKind);
}

} // namespace quorvel::batteryfile
