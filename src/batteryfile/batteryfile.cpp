#include "batteryfile.h"

#include "lowscores.h"
#include "numbers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace quorvel::batteryfile {

namespace {

using profile::Battery;
using profile::EntryId;
using profile::TestPair;

constexpr char lowScoresMember[] = "lowScoresBelowPercentile";

QString testName(int test) {
    return QStringLiteral("test %1").arg(test + 1);
}

// Reads a battery member by member, stopping at the first thing wrong, which `reason` says.
class Parser {
  public:
    ReadOutcome parse(const QByteArray& bytes) {
        if (readDocument(bytes) && readScale() && readTests() && readCorrelations() &&
            readLowScoresBelow() && checkBattery() && checkDigits()) {
            return battery_;
        }
        return reason_;
    }

  private:
    bool notABattery(const QString& what) {
        reason_ = QStringLiteral("The file is not a battery: %1.").arg(what);
        return false;
    }
    bool damaged(const QString& what) {
        reason_ = QStringLiteral("The file is damaged: %1.").arg(what);
        return false;
    }
    bool unusable(const QString& what) {
        reason_ = QStringLiteral("The battery in the file cannot be used: %1.").arg(what);
        return false;
    }

    bool readDocument(const QByteArray& bytes);
    bool readVersion();
    bool readNumber(const QJsonValue& value, const QString& what, double& into);
    bool readScale();
    bool readTest(const QJsonValue& value, int test);
    bool readTests();
    bool readTriangle(const QJsonValue& rows);
    bool readCorrelations();
    bool readLowScoresBelow();
    bool checkBattery();
    bool checkDigits();

    QJsonObject root_;
    int version_ = 0;
    Battery battery_;
    QString reason_;
};

bool Parser::readDocument(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return notABattery(QStringLiteral("it is not JSON (%1 at character %2)")
                               .arg(error.errorString())
                               .arg(error.offset + 1));
    }
    if (!document.isObject()) {
        return notABattery(QStringLiteral("it holds no JSON object"));
    }
    root_ = document.object();
    if (root_.value(QLatin1String("format")).toString() != QLatin1String(formatName)) {
        return notABattery(
            QStringLiteral("its \"format\" is not \"%1\"").arg(QLatin1String(formatName)));
    }
    return readVersion();
}

bool Parser::readVersion() {
    const QJsonValue version = root_.value(QLatin1String("version"));
    const double number = version.toDouble(-1.0);
    if (!version.isDouble() || number != std::floor(number) || number < 1.0) {
        return damaged(QStringLiteral("its \"version\" is not a whole number from 1 up"));
    }
    if (number > currentVersion) {
        reason_ = QStringLiteral("The file was written by a newer version of Quorvel: it is a "
                                 "battery of format version %1, and this version reads versions "
                                 "up to %2.")
                      .arg(number, 0, 'g', -1)
                      .arg(currentVersion);
        return false;
    }
    version_ = static_cast<int>(number);
    return true;
}

bool Parser::readNumber(const QJsonValue& value, const QString& what, double& into) {
    if (value.isUndefined()) {
        return damaged(QStringLiteral("it has no %1").arg(what));
    }
    if (!value.isDouble()) {
        return damaged(QStringLiteral("its %1 is not a number").arg(what));
    }
    into = value.toDouble();
    return true;
}

bool Parser::readScale() {
    const QJsonValue scale = root_.value(QLatin1String("scale"));
    if (!scale.isObject()) {
        return damaged(QStringLiteral("its \"scale\" is missing or not an object"));
    }
    const QJsonObject object = scale.toObject();
    return readNumber(object.value(QLatin1String("mean")), QStringLiteral("mean of the scale"),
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
    const QJsonValue tests = root_.value(QLatin1String("tests"));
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
    const QJsonValue rows = root_.value(QLatin1String("correlations"));
    const QJsonValue same = root_.value(QLatin1String("sameCorrelation"));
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
    const QJsonValue value = root_.value(QLatin1String(lowScoresMember));
    if (version_ < 2 || value.isUndefined()) {
        return true;
    }
    double number = 0.0;
    if (!readNumber(value, QStringLiteral("\"%1\"").arg(QLatin1String(lowScoresMember)), number)) {
        return false;
    }
    const auto percentile = lowscores::percentileNumbered(number);
    if (!percentile) {
        return unusable(QStringLiteral("its percentile of low scores, %1, is not one the "
                                       "window offers (1, 2, 5, 10 or 16)")
                            .arg(number, 0, 'g', QLocale::FloatingPointShortest));
    }
    battery_.lowScoresBelow = *percentile;
    return true;
}

bool Parser::checkBattery() {
    if (const auto refusal = profile::checkBattery(battery_)) {
        // The window's message, in the middle of a sentence.
        QString message = QString::fromStdString(refusal->message);
        message[0] = message[0].toLower();
        return unusable(message);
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
        const std::string text = profile::entryText(value);
        if (text.size() > numberEntryLength) {
            return unusable(QStringLiteral("the %1, %2, has more digits than its entry holds (%3)")
                                .arg(QString::fromStdString(profile::nounOf(entry, names)),
                                     QString::fromStdString(text))
                                .arg(numberEntryLength));
        }
    }
    return true;
}

// A text as a JSON string, quotes and escapes included.
QByteArray jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray jsonNumber(double value) {
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("The file cannot be read: %1.").arg(file.errorString());
    }
    // One byte more than a battery may take tells a file too large, whatever size it reports.
    const QByteArray bytes = file.read(largestFile + 1);
    if (bytes.size() > largestFile) {
        return QStringLiteral("The file is too large to be a battery: a battery file takes at "
                              "most %1 bytes.")
            .arg(largestFile);
    }
    return parseBattery(bytes);
}

namespace {

// Why a save failed, in Qt's words where it has any: a write cut short (a full disk, a limit on
// the size of files) leaves only its "Unknown error".
QString whySaveFailed(const QSaveFile& file) {
    const QString reason = file.errorString();
    if (reason.isEmpty() || reason == QFile().errorString()) {
        return QStringLiteral("The battery could not be saved: not all of it could be written.");
    }
    return QStringLiteral("The battery could not be saved: %1.").arg(reason);
}

} // namespace

QString writeBatteryFile(const QString& path, const Battery& battery) {
    QSaveFile file(path);
    const QByteArray bytes = serializeBattery(battery);
    if (!file.open(QIODevice::WriteOnly)) {
        return whySaveFailed(file);
    }
    // QSaveFile::commit overlooks a write that fails as the file closes, and would put a file cut
    // short in place of the earlier one: the bytes are flushed, and checked, before it. Left
    // uncommitted, what was written goes with the QSaveFile.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return whySaveFailed(file);
    }
    if (!file.commit()) {
        return whySaveFailed(file);
    }
    return {};
}

} // namespace quorvel::batteryfile
