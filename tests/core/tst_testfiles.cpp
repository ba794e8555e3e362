// The Reliable Change window's test files and the Score Difference window's files of a pair of
// tests: what is written, that it reads back as it was, a table of damaged files for each reader,
// each refused with a sentence that says what is wrong, and a save that fails leaving the earlier
// file whole.
#include "retestfile.h"
#include "testpairfile.h"

#include "../support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace rc = quorvel::reliablechange;
namespace sd = quorvel::scoredifference;
namespace retest = quorvel::retestfile;
namespace pair = quorvel::testpairfile;

namespace {

rc::TestFigures workedTest() {
    using rc::Entry;
    rc::TestFigures test{"VCI", true, {}};
    test.values[Entry::Reliability] = .85;
    test.values[Entry::FirstMean] = 100;
    test.values[Entry::FirstSd] = 15;
    test.values[Entry::SecondMean] = 104;
    test.values[Entry::SecondSd] = 15;
    test.values[Entry::SampleSize] = 60;
    test.values[Entry::ClinicalMean] = 70;
    test.values[Entry::ClinicalSd] = 10;
    test.values[Entry::HealthyMean] = 100;
    test.values[Entry::HealthySd] = 10;
    return test;
}

// The worked test as the window saves it: the file retestfile.h and the README show.
const char* const workedTestFile = R"({
    "format": "quorvel-retest",
    "version": 1,
    "name": "VCI",
    "higherIsBetter": true,
    "reliability": 0.85,
    "firstTesting": { "mean": 100, "sd": 15 },
    "secondTesting": { "mean": 104, "sd": 15 },
    "sampleSize": 60,
    "clinicalSample": { "mean": 70, "sd": 10 },
    "healthySample": { "mean": 100, "sd": 10 }
}
)";

sd::TestFigures workedPair() {
    using sd::Entry;
    sd::TestFigures tests{"VCI", "PSI", {}};
    tests.values[Entry::Rxx] = .88;
    tests.values[Entry::Ryy] = .84;
    tests.values[Entry::Rxy] = .55;
    tests.values[Entry::MeanX] = 100;
    tests.values[Entry::MeanY] = 100;
    tests.values[Entry::SdX] = 15;
    tests.values[Entry::SdY] = 15;
    return tests;
}

const char* const workedPairFile = R"({
    "format": "quorvel-test-pair",
    "version": 1,
    "firstTest": { "name": "VCI", "reliability": 0.88, "mean": 100, "sd": 15 },
    "secondTest": { "name": "PSI", "reliability": 0.84, "mean": 100, "sd": 15 },
    "correlation": 0.55
}
)";

// A small test, member by member; a row replaces the members it is about, and an empty member
// is left out.
struct TestMembers {
    QByteArray head = R"("format": "quorvel-retest", "version": 1)";
    QByteArray name = R"("name": "T", "higherIsBetter": true)";
    QByteArray reliability = R"("reliability": 0.8)";
    QByteArray testings = R"("firstTesting": {"mean": 50, "sd": 10},
                             "secondTesting": {"mean": 52, "sd": 10})";
    QByteArray samples{};

    QByteArray bytes() const {
        QByteArrayList members = {head, name, reliability, testings, samples};
        members.removeAll(QByteArray());
        return "{" + members.join(", ") + "}";
    }
};

struct PairMembers {
    QByteArray head = R"("format": "quorvel-test-pair", "version": 1)";
    QByteArray first = R"("firstTest": {"name": "A", "reliability": 0.9, "mean": 10, "sd": 3})";
    QByteArray second = R"("secondTest": {"name": "B", "reliability": 0.8, "mean": 10, "sd": 3})";
    QByteArray correlation = R"("correlation": 0.5)";

    QByteArray bytes() const {
        QByteArrayList members = {head, first, second, correlation};
        members.removeAll(QByteArray());
        return "{" + members.join(", ") + "}";
    }
};

template <typename Figures> QString reasonOf(const std::variant<Figures, QString>& outcome) {
    const auto* reason = std::get_if<QString>(&outcome);
    return reason ? *reason : QStringLiteral("(read)");
}

void row(const char* name, const QByteArray& bytes, const char* reason) {
    QTest::newRow(name) << bytes << QString::fromUtf8(reason);
}

} // namespace

class TestTestFiles : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void theWorkedFilesAreWrittenAsDocumented();
    void testsReadBackAsTheyWere_data();
    void testsReadBackAsTheyWere();
    void pairsReadBackAsTheyWere_data();
    void pairsReadBackAsTheyWere();
    void damagedTestFilesAreRefused_data();
    void damagedTestFilesAreRefused();
    void damagedPairFilesAreRefused_data();
    void damagedPairFilesAreRefused();
    void eachReaderRefusesTheOthersFile();
    void aFileTooLargeIsNotReadWhole();
    void aFailedSaveLeavesTheEarlierFileWhole();
};

void TestTestFiles::theWorkedFilesAreWrittenAsDocumented() {
    QCOMPARE(QString::fromUtf8(retest::serializeTest(workedTest())),
             QString::fromUtf8(workedTestFile));
    const retest::ReadOutcome test = retest::parseTest(workedTestFile);
    QVERIFY2(std::holds_alternative<rc::TestFigures>(test), qPrintable(reasonOf(test)));
    QVERIFY(std::get<rc::TestFigures>(test) == workedTest());

    QCOMPARE(QString::fromUtf8(pair::serializeTests(workedPair())),
             QString::fromUtf8(workedPairFile));
    const pair::ReadOutcome tests = pair::parseTests(workedPairFile);
    QVERIFY2(std::holds_alternative<sd::TestFigures>(tests), qPrintable(reasonOf(tests)));
    QVERIFY(std::get<sd::TestFigures>(tests) == workedPair());
}

void TestTestFiles::testsReadBackAsTheyWere_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("the worked test with both samples") << 0;
    QTest::newRow("lower is better, no size, no samples") << 1;
    QTest::newRow("a name JSON must escape, digits that need every bit") << 2;
    QTest::newRow("no name, a name of 40 characters beyond U+FFFF") << 3;
}

void TestTestFiles::testsReadBackAsTheyWere() {
    QFETCH(int, which);
    using rc::Entry;
    rc::TestFigures test = workedTest();
    if (which == 1) {
        test.higherIsBetter = false;
        test.values[Entry::ClinicalMean] = 130;
        test.values[Entry::HealthyMean] = 80;
        for (const Entry entry : {Entry::SampleSize, Entry::ClinicalMean, Entry::ClinicalSd,
                                  Entry::HealthyMean, Entry::HealthySd}) {
            test.values[entry].reset();
        }
    } else if (which == 2) {
        test.name = "Quote \" backslash \\ Ω 統計";
        test.values[Entry::Reliability] = .123456789; // ten characters, the most an entry holds
        test.values[Entry::FirstMean] = -2.5;
    } else if (which == 3) {
        test.name.clear();
        for (int character = 0; character < 20; ++character) {
            test.name += "\xf0\x9f\x98\x80";
        }
    }
    QVERIFY(!rc::checkTestFigures(test));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("test.json"));
    QCOMPARE(retest::writeTestFile(path, test), QString());
    const retest::ReadOutcome read = retest::readTestFile(path);
    QVERIFY2(std::holds_alternative<rc::TestFigures>(read), qPrintable(reasonOf(read)));
    QVERIFY(std::get<rc::TestFigures>(read) == test);
}

void TestTestFiles::pairsReadBackAsTheyWere_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("the worked pair") << 0;
    QTest::newRow("scaled scores, a negative correlation, no names") << 1;
    QTest::newRow("names JSON must escape") << 2;
}

void TestTestFiles::pairsReadBackAsTheyWere() {
    QFETCH(int, which);
    using sd::Entry;
    sd::TestFigures tests = workedPair();
    if (which == 1) {
        tests.firstName.clear();
        tests.secondName.clear();
        tests.values[Entry::MeanX] = 10;
        tests.values[Entry::SdX] = 3;
        tests.values[Entry::Rxy] = -.2;
    } else if (which == 2) {
        tests.firstName = "\"Digit\" Span é";
        tests.secondName = "Coding \\ B\u00a0/";
    }
    QVERIFY(!sd::checkTestFigures(tests));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tests.json"));
    QCOMPARE(pair::writeTestsFile(path, tests), QString());
    const pair::ReadOutcome read = pair::readTestsFile(path);
    QVERIFY2(std::holds_alternative<sd::TestFigures>(read), qPrintable(reasonOf(read)));
    QVERIFY(std::get<sd::TestFigures>(read) == tests);
}

void TestTestFiles::damagedTestFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    row("empty", "", "The file is not a test: it is not JSON (illegal value at character 1).");
    row("cut short", QByteArray(workedTestFile).left(60),
        "The file is not a test: it is not JSON (unterminated string at character 62).");
    row("a list, not an object", "[0.85]", "The file is not a test: it holds no JSON object.");
    row("a battery", R"({"format": "quorvel-battery", "version": 1})",
        "The file is not a test: its \"format\" is not \"quorvel-retest\".");
    row("a newer version",
        TestMembers{.head = R"("format": "quorvel-retest", "version": 2)"}.bytes(),
        "The file was written by a newer version of Quorvel: it is a test of format version 2, "
        "and this version reads version 1.");
    row("version 1.5", TestMembers{.head = R"("format": "quorvel-retest", "version": 1.5)"}.bytes(),
        "The file is damaged: its \"version\" is not a whole number from 1 up.");
    row("no name", TestMembers{.name = R"("higherIsBetter": true)"}.bytes(),
        "The file is damaged: the name of the test is missing or not text.");
    row("no direction", TestMembers{.name = R"("name": "T")"}.bytes(),
        "The file is damaged: its \"higherIsBetter\" is missing or not true or false.");
    row("a direction in words",
        TestMembers{.name = R"("name": "T", "higherIsBetter": "yes")"}.bytes(),
        "The file is damaged: its \"higherIsBetter\" is missing or not true or false.");
    row("no reliability", TestMembers{.reliability = {}}.bytes(),
        "The file is damaged: it has no test-retest reliability.");
    row("a reliability in words", TestMembers{.reliability = R"("reliability": ".8")"}.bytes(),
        "The file is damaged: its test-retest reliability is not a number.");
    row("no second testing",
        TestMembers{.testings = R"("firstTesting": {"mean": 50, "sd": 10})"}.bytes(),
        "The file is damaged: its \"secondTesting\" is missing or not an object.");
    row("a testing without its SD",
        TestMembers{.testings = R"("firstTesting": {"mean": 50},
                                   "secondTesting": {"mean": 52, "sd": 10})"}
            .bytes(),
        "The file is damaged: it has no SD at the first testing.");
    row("a clinical sample alone",
        TestMembers{.samples = R"("clinicalSample": {"mean": 30, "sd": 10})"}.bytes(),
        "The file is damaged: it must hold both \"clinicalSample\" and \"healthySample\", or "
        "neither, and holds only \"clinicalSample\".");
    row("a sample size in words", TestMembers{.samples = R"("sampleSize": "60")"}.bytes(),
        "The file is damaged: its size of the retest sample is not a number.");
    row("a name on two lines",
        TestMembers{.name = R"("name": "A\nB", "higherIsBetter": true)"}.bytes(),
        "The test in the file cannot be used: the name of the test must be on one line, without "
        "tabs.");
    row("a reliability of 1", TestMembers{.reliability = R"("reliability": 1)"}.bytes(),
        "The test in the file cannot be used: the change cannot be judged when the test-retest "
        "reliability is 1.00.");
    row("an SD of 0",
        TestMembers{.testings = R"("firstTesting": {"mean": 50, "sd": 0},
                                   "secondTesting": {"mean": 52, "sd": 10})"}
            .bytes(),
        "The test in the file cannot be used: the SD at the first testing must be greater than "
        "0.");
    row("a sample of 2", TestMembers{.samples = R"("sampleSize": 2)"}.bytes(),
        "The test in the file cannot be used: the size of the retest sample must be a whole "
        "number of at least 3.");
    row("samples on the wrong sides",
        TestMembers{.samples = R"("clinicalSample": {"mean": 70, "sd": 10},
                                  "healthySample": {"mean": 30, "sd": 10})"}
            .bytes(),
        "The test in the file cannot be used: the mean of a healthy sample must be above the mean "
        "of a clinical sample when Higher scores are better is checked.");
    row("more digits than an entry holds",
        TestMembers{.reliability = R"("reliability": 0.123456789012)"}.bytes(),
        "The test in the file cannot be used: the test-retest reliability, .123456789012, has "
        "more digits than its entry holds (10).");
}

void TestTestFiles::damagedTestFilesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QCOMPARE(reasonOf(retest::parseTest(bytes)), reason);
}

void TestTestFiles::damagedPairFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    row("not JSON", "VCI .88",
        "The file is not a pair of tests: it is not JSON (illegal value at character 2).");
    row("another format",
        PairMembers{.head = R"("format": "quorvel-retest", "version": 1)"}.bytes(),
        "The file is not a pair of tests: its \"format\" is not \"quorvel-test-pair\".");
    row("a newer version",
        PairMembers{.head = R"("format": "quorvel-test-pair", "version": 3)"}.bytes(),
        "The file was written by a newer version of Quorvel: it is a pair of tests of format "
        "version 3, and this version reads version 1.");
    row("no second test", PairMembers{.second = {}}.bytes(),
        "The file is damaged: its \"secondTest\" is missing or not an object.");
    row("a test without a name",
        PairMembers{.first = R"("firstTest": {"reliability": 0.9, "mean": 10, "sd": 3})"}.bytes(),
        "The file is damaged: the name of the first test is missing or not text.");
    row("a test without a mean",
        PairMembers{.second = R"("secondTest": {"name": "B", "reliability": 0.8, "sd": 3})"}
            .bytes(),
        "The file is damaged: it has no mean of the second test.");
    row("no correlation", PairMembers{.correlation = {}}.bytes(),
        "The file is damaged: it has no correlation between the tests.");
    row("a correlation in words", PairMembers{.correlation = R"("correlation": null)"}.bytes(),
        "The file is damaged: its correlation between the tests is not a number.");
    row("a name too long",
        PairMembers{.second = R"("secondTest": {"name": "12345678901234567890123456789012345678901",
                                                "reliability": 0.8, "mean": 10, "sd": 3})"}
            .bytes(),
        "The pair of tests in the file cannot be used: the name of the second test must be at "
        "most 40 characters.");
    row("a reliability above 1",
        PairMembers{.first =
                        R"("firstTest": {"name": "A", "reliability": 90, "mean": 10, "sd": 3})"}
            .bytes(),
        "The pair of tests in the file cannot be used: reliability of the first test must range "
        "from 0.00 to 1.00.");
    row("a correlation of 1", PairMembers{.correlation = R"("correlation": 1)"}.bytes(),
        "The pair of tests in the file cannot be used: the reliability of the difference score is "
        "undefined when the correlation between tests is 1.00.");
    row("an SD of 0",
        PairMembers{.second =
                        R"("secondTest": {"name": "B", "reliability": 0.8, "mean": 10, "sd": 0})"}
            .bytes(),
        "The pair of tests in the file cannot be used: the SD of the second test must be greater "
        "than 0.");
    row("a mean too long to type",
        PairMembers{.first =
                        R"("firstTest": {"name": "A", "reliability": 0.9, "mean": 1e22, "sd": 3})"}
            .bytes(),
        "The pair of tests in the file cannot be used: the mean of the first test, "
        "10000000000000000000000, has more digits than its entry holds (10).");
}

void TestTestFiles::damagedPairFilesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QCOMPARE(reasonOf(pair::parseTests(bytes)), reason);
}

// A test file opened in the Score Difference window, or a pair in Reliable Change, is no file of
// that window's, whatever it holds.
void TestTestFiles::eachReaderRefusesTheOthersFile() {
    QCOMPARE(reasonOf(pair::parseTests(workedTestFile)),
             QStringLiteral("The file is not a pair of tests: its \"format\" is not "
                            "\"quorvel-test-pair\"."));
    QCOMPARE(reasonOf(retest::parseTest(workedPairFile)),
             QStringLiteral("The file is not a test: its \"format\" is not \"quorvel-retest\"."));
}

void TestTestFiles::aFileTooLargeIsNotReadWhole() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("large.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(workedTestFile);
    file.write(QByteArray(retest::largestFile, ' '));
    file.close();
    QCOMPARE(reasonOf(retest::readTestFile(path)),
             QStringLiteral("The file is too large to be a test: a test file takes at most 16384 "
                            "bytes."));
    QCOMPARE(reasonOf(pair::readTestsFile(path)),
             QStringLiteral("The file is too large to be a pair of tests: a file of a pair of "
                            "tests takes at most 16384 bytes."));
    QVERIFY(reasonOf(retest::readTestFile(folder.filePath(QStringLiteral("missing.json"))))
                .startsWith(QStringLiteral("The file cannot be read: ")));
}

// A write that fails part way leaves the earlier file as it was, and nothing else in its folder.
void TestTestFiles::aFailedSaveLeavesTheEarlierFileWhole() {
    if (!FileSizeLimit::available) {
        QSKIP("This system sets no limit on the size of files a process writes");
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString testPath = folder.filePath(QStringLiteral("test.json"));
    const QString pairPath = folder.filePath(QStringLiteral("tests.json"));
    rc::TestFigures earlierTest = workedTest();
    earlierTest.name = "Earlier";
    sd::TestFigures earlierPair = workedPair();
    earlierPair.firstName = "Earlier";
    QCOMPARE(retest::writeTestFile(testPath, earlierTest), QString());
    QCOMPARE(pair::writeTestsFile(pairPath, earlierPair), QString());
    QString testFailure;
    QString pairFailure;
    {
        const FileSizeLimit limit(64);
        QVERIFY2(limit.held(), "the limit on the size of files could not be set");
        testFailure = retest::writeTestFile(testPath, workedTest());
        pairFailure = pair::writeTestsFile(pairPath, workedPair());
    }
    QCOMPARE(testFailure,
             QStringLiteral("The test could not be saved: not all of it could be written."));
    QCOMPARE(pairFailure, QStringLiteral("The pair of tests could not be saved: not all of it "
                                         "could be written."));
    QVERIFY(std::get<rc::TestFigures>(retest::readTestFile(testPath)) == earlierTest);
    QVERIFY(std::get<sd::TestFigures>(pair::readTestsFile(pairPath)) == earlierPair);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("test.json"), QStringLiteral("tests.json")}));
}

QTEST_GUILESS_MAIN(TestTestFiles)
#include "tst_testfiles.moc"
