// Batteries in files: what is written, that it reads back as it was (singular correlations too),
// files of the first version opening as ever, a table of damaged files, each refused with a
// sentence that says what is wrong with it, and a save that fails leaving the earlier file whole.
#include "batteryfile.h"

#include "../support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(quorvel::lowscores::Percentile)

namespace bf = quorvel::batteryfile;
namespace pf = quorvel::profile;

namespace {

pf::Battery workedBattery() {
    pf::Battery battery;
    battery.scale = {100, 15};
    battery.tests = {
        {"Verbal", .92}, {"Visual", .89}, {"Fluid", .93}, {"Memory", .92}, {"Speed", .88}};
    battery.correlations = {.52, .55, .56, .33, .63, .45, .40, .53, .35, .40};
    return battery;
}

// The worked example's battery as the window saves it: the file the README shows.
const char* const workedFile = R"({
    "format": "quorvel-battery",
    "version": 2,
    "scale": { "mean": 100, "sd": 15 },
    "tests": [
        { "name": "Verbal", "reliability": 0.92 },
        { "name": "Visual", "reliability": 0.89 },
        { "name": "Fluid", "reliability": 0.93 },
        { "name": "Memory", "reliability": 0.92 },
        { "name": "Speed", "reliability": 0.88 }
    ],
    "correlations": [
        [0.52],
        [0.55, 0.63],
        [0.56, 0.45, 0.53],
        [0.33, 0.4, 0.35, 0.4]
    ],
    "lowScoresBelowPercentile": 5
}
)";

// A small battery of two tests, member by member; a row replaces the members it is about, and an
// empty member is left out.
struct Members {
    QByteArray head = R"("format": "quorvel-battery", "version": 2)";
    QByteArray scale = R"("scale": {"mean": 50, "sd": 10})";
    QByteArray tests = R"("tests": [{"name": "A", "reliability": 0.9},
                                    {"name": "B", "reliability": 0.8}])";
    QByteArray correlations = R"("correlations": [[0.5]])";
    QByteArray lowScores{}; // left out unless a row gives it

    QByteArray bytes() const {
        QByteArrayList members = {head, scale, tests, correlations, lowScores};
        members.removeAll(QByteArray());
        return "{" + members.join(", ") + "}";
    }
};

QByteArray testsOf(int count) {
    QByteArrayList tests;
    for (int test = 0; test < count; ++test) {
        tests.append(R"({"name": "T", "reliability": 0.9})");
    }
    return R"("tests": [)" + tests.join(", ") + "]";
}

QString reasonOf(const bf::ReadOutcome& outcome) {
    const auto* reason = std::get_if<QString>(&outcome);
    return reason ? *reason : QStringLiteral("(read as a battery)");
}

} // namespace

class TestBatteryFile : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void theWorkedBatteryIsWrittenAsDocumented();
    void batteriesReadBackAsTheyWere_data();
    void batteriesReadBackAsTheyWere();
    void thePercentileOfLowScoresByVersion_data();
    void thePercentileOfLowScoresByVersion();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void aFileTooLargeIsNotReadWhole();
    void savingReplacesTheFileWholeOrReportsWhy();
    void aFailedSaveLeavesTheEarlierFileWhole_data();
    void aFailedSaveLeavesTheEarlierFileWhole();
};

void TestBatteryFile::theWorkedBatteryIsWrittenAsDocumented() {
    QCOMPARE(QString::fromUtf8(bf::serializeBattery(workedBattery())),
             QString::fromUtf8(workedFile));
    const bf::ReadOutcome read = bf::parseBattery(workedFile);
    QVERIFY2(std::holds_alternative<pf::Battery>(read), qPrintable(reasonOf(read)));
    QVERIFY(std::get<pf::Battery>(read) == workedBattery());
}

void TestBatteryFile::batteriesReadBackAsTheyWere_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("the worked example") << 0;
    QTest::newRow("one correlation for every pair, T scores") << 1;
    QTest::newRow("names that JSON must escape, and digits that need every bit") << 2;
    QTest::newRow("twelve tests with names of 40 characters") << 3;
    // Singular correlations, which a group of people can show, open and save.
    QTest::newRow("two tests correlating 1") << 4;
    QTest::newRow("three tests at -.5 each") << 5;
    // Low scores judged below each percentile the window offers.
    QTest::newRow("low below the 1st percentile") << 6;
    QTest::newRow("low below the 2nd percentile") << 7;
    QTest::newRow("low below the 5th percentile") << 8;
    QTest::newRow("low below the 10th percentile") << 9;
    QTest::newRow("low below the 16th percentile") << 10;
}

// Files of version 1, written before the percentile of low scores was kept, open as ever: low is
// below the 5th percentile, and a member of that name, unknown then, is ignored like any other.
// From version 2 the member is read where it is, and may be left out.
void TestBatteryFile::thePercentileOfLowScoresByVersion_data() {
    using quorvel::lowscores::Percentile;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Percentile>("percentile");
    const QByteArray version1 = R"("format": "quorvel-battery", "version": 1)";
    QTest::newRow("version 1") << Members{.head = version1}.bytes() << Percentile::Fifth;
    QTest::newRow("version 1 with the member of version 2")
        << Members{.head = version1, .lowScores = R"("lowScoresBelowPercentile": "anything")"}
               .bytes()
        << Percentile::Fifth;
    QTest::newRow("version 2 without it") << Members{}.bytes() << Percentile::Fifth;
    QTest::newRow("version 2, the 16th")
        << Members{.lowScores = R"("lowScoresBelowPercentile": 16)"}.bytes()
        << Percentile::Sixteenth;
    QTest::newRow("version 2, the 1st written 1.0")
        << Members{.lowScores = R"("lowScoresBelowPercentile": 1.0)"}.bytes() << Percentile::First;
}

void TestBatteryFile::thePercentileOfLowScoresByVersion() {
    using quorvel::lowscores::Percentile;
    QFETCH(QByteArray, bytes);
    QFETCH(Percentile, percentile);
    const bf::ReadOutcome read = bf::parseBattery(bytes);
    QVERIFY2(std::holds_alternative<pf::Battery>(read), qPrintable(reasonOf(read)));
    const pf::Battery& battery = std::get<pf::Battery>(read);
    QCOMPARE(battery.lowScoresBelow, percentile);
    QCOMPARE(battery.tests[1].name, std::string("B"));
    QCOMPARE(battery.correlations, std::vector<double>{0.5});
}

void TestBatteryFile::batteriesReadBackAsTheyWere() {
    QFETCH(int, which);
    pf::Battery battery = workedBattery();
    if (which == 1) {
        battery.scale = {50, 10};
        battery.correlations.clear();
        battery.correlationForEveryPair = -.2;
    } else if (which == 2) {
        battery.tests[0].name = "Quote \" backslash \\ slash / Ω 統計 😀";
        battery.tests[1].name = "";
        battery.tests[2].reliability = .123456789; // ten characters, the most an entry holds
        battery.scale = {-2.5, .0001};
        battery.correlations[4] = -.0000001;
    } else if (which == 3) {
        battery.tests.assign(pf::mostTests, {std::string(pf::longestName, 'n'), .85});
        battery.correlations.clear();
        for (int pair = 0; pair < pf::pairCount(pf::mostTests); ++pair) {
            battery.correlations.push_back((300 + pair % 50) / 1000.0);
        }
    } else if (which == 4) {
        battery.tests.resize(2);
        battery.correlations = {1};
    } else if (which == 5) {
        battery.tests.resize(3);
        battery.correlations.clear();
        battery.correlationForEveryPair = -.5;
    } else if (which >= 6) {
        battery.lowScoresBelow = quorvel::allOf<quorvel::lowscores::Percentile>()[which - 6];
    }
    QVERIFY(!pf::checkBattery(battery));
    const bf::ReadOutcome read = bf::parseBattery(bf::serializeBattery(battery));
    QVERIFY2(std::holds_alternative<pf::Battery>(read), qPrintable(reasonOf(read)));
    QVERIFY(std::get<pf::Battery>(read) == battery);
}

void TestBatteryFile::damagedFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char* name, const QByteArray& bytes, const char* reason) {
        QTest::newRow(name) << bytes << QString::fromUtf8(reason);
    };
    row("empty", "", "The file is not a battery: it is not JSON (illegal value at character 1).");
    row("not JSON", "scale: 100, 15",
        "The file is not a battery: it is not JSON (illegal value at character 2).");
    row("cut short", QByteArray(workedFile).left(120),
        "The file is not a battery: it is not JSON (unterminated string at character 122).");
    row("nested beyond reason", QByteArray(3000, '[') + QByteArray(3000, ']'),
        "The file is not a battery: it is not JSON (too deeply nested document at character "
        "1026).");
    row("a number beyond the double range",
        Members{.scale = R"("scale": {"mean": 1e400, "sd": 15})"}.bytes(),
        "The file is not a battery: it is not JSON (illegal number at character 68).");
    row("a list, not an object", "[1, 2]", "The file is not a battery: it holds no JSON object.");
    row("another format", Members{.head = R"("format": "quorvel-scores", "version": 1)"}.bytes(),
        "The file is not a battery: its \"format\" is not \"quorvel-battery\".");
    row("no format", Members{.head = R"("version": 1)"}.bytes(),
        "The file is not a battery: its \"format\" is not \"quorvel-battery\".");
    row("a newer version", Members{.head = R"("format": "quorvel-battery", "version": 3)"}.bytes(),
        "The file was written by a newer version of Quorvel: it is a battery of format version "
        "3, and this version reads versions up to 2.");
    row("no version", Members{.head = R"("format": "quorvel-battery")"}.bytes(),
        "The file is damaged: its \"version\" is not a whole number from 1 up.");
    row("a version in words",
        Members{.head = R"("format": "quorvel-battery", "version": "1")"}.bytes(),
        "The file is damaged: its \"version\" is not a whole number from 1 up.");
    row("version 1.5", Members{.head = R"("format": "quorvel-battery", "version": 1.5)"}.bytes(),
        "The file is damaged: its \"version\" is not a whole number from 1 up.");
    row("version 0", Members{.head = R"("format": "quorvel-battery", "version": 0)"}.bytes(),
        "The file is damaged: its \"version\" is not a whole number from 1 up.");
    row("no scale", Members{.scale = {}}.bytes(),
        "The file is damaged: its \"scale\" is missing or not an object.");
    row("a scale of two numbers", Members{.scale = R"("scale": [100, 15])"}.bytes(),
        "The file is damaged: its \"scale\" is missing or not an object.");
    row("no mean", Members{.scale = R"("scale": {"sd": 15})"}.bytes(),
        "The file is damaged: it has no mean of the scale.");
    row("an SD in words", Members{.scale = R"("scale": {"mean": 100, "sd": "15"})"}.bytes(),
        "The file is damaged: its SD of the scale is not a number.");
    row("no tests", Members{.tests = {}}.bytes(),
        "The file is damaged: its \"tests\" are missing or not a list.");
    row("one test", Members{.tests = testsOf(1)}.bytes(),
        "The file is damaged: it holds 1 tests, and a battery holds 2 to 12.");
    row("thirteen tests", Members{.tests = testsOf(13)}.bytes(),
        "The file is damaged: it holds 13 tests, and a battery holds 2 to 12.");
    row("a test that is a name alone", Members{.tests = R"("tests": ["A", "B"])"}.bytes(),
        "The file is damaged: test 1 is not an object.");
    row("a test without a name",
        Members{.tests = R"("tests": [{"name": "A", "reliability": 0.9}, {"reliability": 0.8}])"}
            .bytes(),
        "The file is damaged: the name of test 2 is missing or not text.");
    row("a name that is a number",
        Members{
            .tests =
                R"("tests": [{"name": 1, "reliability": 0.9}, {"name": "B", "reliability": 0.8}])"}
            .bytes(),
        "The file is damaged: the name of test 1 is missing or not text.");
    row("a test without a reliability",
        Members{.tests = R"("tests": [{"name": "A"}, {"name": "B", "reliability": 0.8}])"}.bytes(),
        "The file is damaged: it has no reliability of test 1.");
    row("a reliability in words",
        Members{
            .tests =
                R"("tests": [{"name": "A", "reliability": ".9"}, {"name": "B", "reliability": 0.8}])"}
            .bytes(),
        "The file is damaged: its reliability of test 1 is not a number.");
    row("neither correlations nor one for all", Members{.correlations = {}}.bytes(),
        "The file is damaged: it must hold either \"correlations\" or \"sameCorrelation\", and "
        "holds neither.");
    row("both",
        Members{.correlations = R"("correlations": [[0.5]], "sameCorrelation": 0.5)"}.bytes(),
        "The file is damaged: it must hold either \"correlations\" or \"sameCorrelation\", and "
        "holds both.");
    const char* shape =
        "The file is damaged: its \"correlations\" are not 1 rows of 1 to 1 numbers, "
        "the row of each test from the second on holding its correlations with "
        "the tests before it.";
    row("correlations as one list", Members{.correlations = R"("correlations": [0.5])"}.bytes(),
        shape);
    row("a row too long", Members{.correlations = R"("correlations": [[0.5, 0.5]])"}.bytes(),
        shape);
    row("a row too many", Members{.correlations = R"("correlations": [[0.5], [0.5]])"}.bytes(),
        shape);
    row("a correlation in words", Members{.correlations = R"("correlations": [["0.5"]])"}.bytes(),
        "The file is damaged: its correlation of test 1 with test 2 is not a number.");
    row("one for all in words", Members{.correlations = R"("sameCorrelation": null)"}.bytes(),
        "The file is damaged: its \"sameCorrelation\" is not a number.");
    row("a name too long",
        Members{.tests = R"("tests": [{"name": "A", "reliability": 0.9},
                    {"name": "12345678901234567890123456789012345678901", "reliability": 0.8}])"}
            .bytes(),
        "The battery in the file cannot be used: the name of test 2 must be at most 40 "
        "characters.");
    row("a name on two lines",
        Members{
            .tests =
                R"("tests": [{"name": "A\nB", "reliability": 0.9}, {"name": "B", "reliability": 0.8}])"}
            .bytes(),
        "The battery in the file cannot be used: the name of test 1 must be on one line, without "
        "tabs.");
    row("a reliability above 1",
        Members{
            .tests =
                R"("tests": [{"name": "A", "reliability": 0.9}, {"name": "B", "reliability": 80}])"}
            .bytes(),
        "The battery in the file cannot be used: reliability of B must range from 0.00 to "
        "1.00.");
    row("a reliability of 1",
        Members{
            .tests =
                R"("tests": [{"name": "A", "reliability": 1}, {"name": "B", "reliability": 0.8}])"}
            .bytes(),
        "The battery in the file cannot be used: the reliability of A of 1.00 leaves no room for "
        "measurement error.");
    row("a correlation below -1", Members{.correlations = R"("correlations": [[-1.5]])"}.bytes(),
        "The battery in the file cannot be used: correlation of A with B must range from -1.00 "
        "to 1.00.");
    row("an SD of 0", Members{.scale = R"("scale": {"mean": 100, "sd": 0})"}.bytes(),
        "The battery in the file cannot be used: the SD of the scale must be greater than 0.");
    row("correlations that cannot hold",
        Members{.tests = testsOf(3), .correlations = R"("correlations": [[0.9], [0.9, -0.9]])"}
            .bytes(),
        "The battery in the file cannot be used: these correlations cannot all hold at once: no "
        "group of people could show them.");
    row("more digits than an entry holds",
        Members{
            .tests =
                R"("tests": [{"name": "A", "reliability": 0.123456789012}, {"name": "B", "reliability": 0.8}])"}
            .bytes(),
        "The battery in the file cannot be used: the reliability of A, .123456789012, has more "
        "digits than its entry holds (10).");
    row("a percentile of low scores in words",
        Members{.lowScores = R"("lowScoresBelowPercentile": "5th")"}.bytes(),
        "The file is damaged: its \"lowScoresBelowPercentile\" is not a number.");
    row("a percentile of low scores the window does not offer",
        Members{.lowScores = R"("lowScoresBelowPercentile": 7)"}.bytes(),
        "The battery in the file cannot be used: its percentile of low scores, 7, is not one the "
        "window offers (1, 2, 5, 10 or 16).");
    row("a share for a percentile",
        Members{.lowScores = R"("lowScoresBelowPercentile": 0.05)"}.bytes(),
        "The battery in the file cannot be used: its percentile of low scores, 0.05, is not one "
        "the window offers (1, 2, 5, 10 or 16).");
    row("a mean too long to type", Members{.scale = R"("scale": {"mean": 1e22, "sd": 15})"}.bytes(),
        "The battery in the file cannot be used: the mean of the scale, 10000000000000000000000, "
        "has more digits than its entry holds (10).");
}

void TestBatteryFile::damagedFilesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QCOMPARE(reasonOf(bf::parseBattery(bytes)), reason);
}

// A file larger than any battery is refused after reading one byte more than a battery may
// take, whatever it holds.
void TestBatteryFile::aFileTooLargeIsNotReadWhole() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("large.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A valid battery padded with blanks, which JSON allows.
    file.write(bf::serializeBattery(workedBattery()));
    file.write(QByteArray(bf::largestFile, ' '));
    file.close();
    QCOMPARE(reasonOf(bf::readBatteryFile(path)),
             QStringLiteral("The file is too large to be a battery: a battery file takes at most "
                            "65536 bytes."));
    QVERIFY(reasonOf(bf::readBatteryFile(folder.filePath(QStringLiteral("missing.json"))))
                .startsWith(QStringLiteral("The file cannot be read: ")));
}

void TestBatteryFile::savingReplacesTheFileWholeOrReportsWhy() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("battery.json"));
    pf::Battery first = workedBattery();
    QCOMPARE(bf::writeBatteryFile(path, first), QString());
    pf::Battery second = workedBattery();
    second.tests.pop_back();
    second.correlations.resize(pf::pairCount(4));
    QCOMPARE(bf::writeBatteryFile(path, second), QString());
    const bf::ReadOutcome read = bf::readBatteryFile(path);
    QVERIFY2(std::holds_alternative<pf::Battery>(read), qPrintable(reasonOf(read)));
    QVERIFY(std::get<pf::Battery>(read) == second);
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("battery.json")});

    const QString nowhere = folder.filePath(QStringLiteral("no such folder/battery.json"));
    QVERIFY(bf::writeBatteryFile(nowhere, first)
                .startsWith(QStringLiteral("The battery could not be saved: ")));
    QVERIFY(!QFile::exists(nowhere));
}

// Whatever stops a save part way, the file that was there stays as it was, and nothing else is
// left in its folder.
void TestBatteryFile::aFailedSaveLeavesTheEarlierFileWhole_data() {
    QTest::addColumn<bool>("sizeLimit"); // else a folder without the right to write
    QTest::newRow("a file-size limit: the write fails part way") << true;
    QTest::newRow("a folder that cannot be written") << false;
}

void TestBatteryFile::aFailedSaveLeavesTheEarlierFileWhole() {
    QFETCH(bool, sizeLimit);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("battery.json"));
    pf::Battery earlier = workedBattery();
    earlier.tests.pop_back();
    earlier.correlations.resize(pf::pairCount(4));
    QCOMPARE(bf::writeBatteryFile(path, earlier), QString());
    const QByteArray before = bf::serializeBattery(earlier);
    QString failure;
    if (sizeLimit) {
        if (!FileSizeLimit::available) {
            QSKIP("This system sets no limit on the size of files a process writes");
        }
        // Smaller than a battery, larger than nothing: the write begins, then fails.
        const FileSizeLimit limit(64);
        QVERIFY2(limit.held(), "the limit on the size of files could not be set");
        failure = bf::writeBatteryFile(path, workedBattery());
    } else {
        QVERIFY(
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QFile probe(folder.filePath(QStringLiteral("probe")));
        const bool blocks = !probe.open(QIODevice::WriteOnly);
        if (blocks) {
            failure = bf::writeBatteryFile(path, workedBattery());
        }
        probe.remove();
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        if (!blocks) {
            QSKIP("This user may still write in the folder (root, or Windows, which ignores a "
                  "folder's read-only mark): the file-size limit checks the same promise");
        }
    }
    QVERIFY2(failure.startsWith(QStringLiteral("The battery could not be saved: ")),
             qPrintable(failure));
    if (sizeLimit) {
        QCOMPARE(failure,
                 QStringLiteral("The battery could not be saved: not all of it could be written."));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("battery.json")});
}

QTEST_GUILESS_MAIN(TestBatteryFile)
#include "tst_batteryfile.moc"
