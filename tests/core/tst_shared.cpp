// What every window's computation shares: reading entries, the keys an entry takes, the words of
// refusals, the distributions and the way figures are written.
#include "distributions.h"
#include "formatting.h"
#include "numbers.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <string>

using quorvel::Characters;
using quorvel::Level;

Q_DECLARE_METATYPE(Characters)
Q_DECLARE_METATYPE(Level)

namespace {

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

QByteArray repeated(char c, int count) {
    return QByteArray(count, c);
}

// 1 followed by `zeros` zeros, as typed.
QByteArray powerOfTen(int zeros) {
    return "1" + repeated('0', zeros);
}

} // namespace

class TestShared : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void readNumber_data();
    void readNumber();
    void readNumberBeyondTheDoubleRange();
    void wholeNumbersOfAtLeast_data();
    void wholeNumbersOfAtLeast();
    void keyCodes_data();
    void keyCodes();
    void wordingOfTheRefusals_data();
    void wordingOfTheRefusals();
    void namesAnEntryHolds_data();
    void namesAnEntryHolds();
    void levels_data();
    void levels();
    void normalQuantilesOfAnyLevel_data();
    void normalQuantilesOfAnyLevel();
    void twoSidedNormalTails();
    void tDistribution_data();
    void tDistribution();
    void chiSquaredUpperTail_data();
    void chiSquaredUpperTail();
    void formatFixed_data();
    void formatFixed();
    void decimalsForUnits_data();
    void decimalsForUnits();
    void formatP_data();
    void formatP();
    void formatPCell();
    void formatPercentage_data();
    void formatPercentage();
};

void TestShared::twoSidedNormalTails() {
    QCOMPARE(quorvel::twoSidedNormalTail(0.0, 0.0), 1.0);
    QCOMPARE(quorvel::twoSidedNormalTail(-0.5, 0.0), 0.0);
    QCOMPARE(quorvel::twoSidedNormalTail(0.0, 3.0), 1.0);
    QCOMPARE(quorvel::twoSidedNormalTail(-15.0, 7.5), quorvel::twoSidedNormalTail(15.0, 7.5));
    QVERIFY(std::abs(quorvel::twoSidedNormalTail(1.959963984540054, 1.0) - 0.05) < 1e-15);
    QCOMPARE(quorvel::twoSidedNormalTail(1e300, 1e-300), 0.0);
    QCOMPARE(quorvel::twoSidedNormalTail(0.0, 0.0), 1.0);
    QCOMPARE(quorvel::twoSidedNormalTail(1.0, 0.0), 0.0);
    QVERIFY(std::abs(quorvel::twoSidedNormalTail(-1.0, 1.0) - 0.3173105078629141) < 1e-15);
}

void TestShared::readNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    const auto number = [](const char* text, double value) {
        QTest::addRow("'%s' reads", text) << QByteArray(text) << true << value;
    };
    const auto none = [](const char* name, const QByteArray& text) {
        QTest::addRow("%s: no number", name) << text << false << 0.0;
    };
    number(".5", 0.5);
    number("5.", 5.0);
    number("-.5", -0.5);
    number("0", 0.0);
    number("-0", 0.0);
    number("007.250", 7.25);
    number("112", 112.0);
    number("-1234.5678", -1234.5678);
    none("empty", "");
    none("point", ".");
    none("minus", "-");
    none("minus point", "-.");
    none("two points", "1.2.3");
    none("exponent", "1e5");
    // Blanks around a number, as a PDF or a spreadsheet's cell hands them to the clipboard.
    number(" .85 ", 0.85);
    number("\t-2.5\r\n", -2.5);
    number("\xc2\xa0"
           "112\xe2\x80\xaf",
           112.0); // no-break spaces
    number("\xe2\x80\x89"
           "7\xe2\x80\x87",
           7.0); // thin and figure spaces
    none("only blanks", "  \t ");
    none("a blank inside", "1 000");
    none("a blank after the minus", "- 5");
    none("half a no-break space", "5\xc2");
    none("letters", "abc");
    none("decimal comma", "0,5");
    none("plus sign", "+5");
    none("two minus signs", "--5");
    none("minus after digits", "5-");
    none("minus inside", "1-2");
    none("not a number", "nan");
    none("infinity", "inf");
    none("hexadecimal", "0x10");
    none("Arabic-Indic digit", "\xd9\xa3");
    none("NUL inside", QByteArray("1\0002", 3));
}

void TestShared::readNumber() {
    QFETCH(QByteArray, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> read = quorvel::readNumber(view(text));
    QCOMPARE(read.has_value(), isNumber);
    if (isNumber) {
        QCOMPARE(*read, value);
    }
}

void TestShared::readNumberBeyondTheDoubleRange() {
    QCOMPARE(quorvel::readNumber(view(powerOfTen(400))), std::numeric_limits<double>::infinity());
    QCOMPARE(quorvel::readNumber(view("-" + powerOfTen(400))),
             -std::numeric_limits<double>::infinity());
    QCOMPARE(quorvel::readNumber(view("0." + repeated('0', 400) + "1")), 0.0);
    QCOMPARE(quorvel::readNumber(view(powerOfTen(308))), 1e308);
    QCOMPARE(quorvel::readNumber(view("0." + repeated('0', 299) + "1")), 1e-300);
    // A long run of digits that still fits.
    QCOMPARE(quorvel::readNumber(view("0.5" + repeated('0', 1000))), 0.5);
}

// The counts the windows refuse come from typed text, which never reads as not-a-number or as
// minus infinity; the rule holds for them too.
void TestShared::wholeNumbersOfAtLeast_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("least");
    QTest::addColumn<bool>("whole");
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("the least itself") << 3.0 << 3.0 << true;
    QTest::newRow("the largest double, a whole number")
        << std::numeric_limits<double>::max() << 2.0 << true;
    QTest::newRow("a hair above a whole number") << std::nextafter(4.0, 5.0) << 3.0 << false;
    QTest::newRow("a whole number below the least") << -5.0 << 2.0 << false;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2.0 << false;
    QTest::newRow("infinity") << infinity << 2.0 << false;
    QTest::newRow("minus infinity") << -infinity << 2.0 << false;
}

void TestShared::wholeNumbersOfAtLeast() {
    QFETCH(double, value);
    QFETCH(double, least);
    QFETCH(bool, whole);
    QCOMPARE(quorvel::isWholeNumberOfAtLeast(value, least), whole);
}

void TestShared::levels_data() {
    QTest::addColumn<Level>("level");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("90 %") << Level::Ninety << 90 << "90 %";
    QTest::newRow("95 %") << Level::NinetyFive << 95 << "95 %";
    QTest::newRow("99 %") << Level::NinetyNine << 99 << "99 %";
}

void TestShared::levels() {
    QFETCH(Level, level);
    QFETCH(int, percent);
    QFETCH(QString, text);
    QCOMPARE(quorvel::percentOf(level), percent);
    QCOMPARE(QString::fromStdString(quorvel::formatLevel(level)), text);
    // The share of a standard normal beyond ±z is what the level leaves out.
    const double z = quorvel::twoSidedNormalQuantile(level);
    const double outside = std::erfc(z / std::sqrt(2.0));
    QVERIFY2(std::abs(outside - (1 - percent / 100.0)) < 2e-15,
             qPrintable(QString::number(outside, 'g', 17)));
}

void TestShared::formatFixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("evenText"); // with Halves::ToEven, where it differs
    QTest::newRow("zero before the point") << 0.25 << 2 << "0.25" << QString();
    QTest::newRow("negative") << -2.578 << 2 << "-2.58" << QString();
    QTest::newRow("whole") << 15.0 << 2 << "15.00" << QString();
    QTest::newRow("zero") << 0.0 << 2 << "0.00" << QString();
    QTest::newRow("negative zero") << -0.0 << 2 << "0.00" << QString();
    QTest::newRow("rounds to negative zero") << -0.004 << 2 << "0.00" << QString();
    // Rounded from the double's exact value: 0.005 is stored just above the half, 2.675 and
    // 9.995 just below, which no rounding of halves changes.
    QTest::newRow("stored just above a half") << -0.005 << 2 << "-0.01" << QString();
    QTest::newRow("stored just below a half") << 2.675 << 2 << "2.67" << QString();
    QTest::newRow("stored just below a half, near 10") << 9.995 << 2 << "9.99" << QString();
    QTest::newRow("rounds up into the integer") << 9.996 << 2 << "10.00" << QString();
    // Exact halves go away from zero, as by hand; the calculator's even digit is kept apart.
    QTest::newRow("exact half, even below") << 0.125 << 2 << "0.13"
                                            << "0.12";
    QTest::newRow("exact half, even above") << 0.375 << 2 << "0.38"
                                            << "0.38";
    QTest::newRow("mean of 8 scores summing to 85") << 10.625 << 2 << "10.63"
                                                    << "10.62";
    QTest::newRow("negative exact half") << -0.625 << 2 << "-0.63"
                                         << "-0.62";
    QTest::newRow("exact half at four decimals") << 0.28125 << 4 << "0.2813"
                                                 << "0.2812";
    QTest::newRow("exact half, no decimals") << 2.5 << 0 << "3"
                                             << "2";
    QTest::newRow("half of the next decimal is no half here") << 0.0625 << 2 << "0.06"
                                                              << "0.06";
    QTest::newRow("exact half of a large number") << 4503599627370495.5 << 0 << "4503599627370496"
                                                  << "4503599627370496";
    QTest::newRow("no exponent for large values")
        << 1e20 << 2 << "100000000000000000000.00" << QString();
    QTest::newRow("five decimals") << 0.00094868 << 5 << "0.00095" << QString();
    QTest::newRow("eleven decimals, negative") << -1.5e-9 << 11 << "-0.00000000150" << QString();
    QTest::newRow("rounds to negative zero at four") << -0.00004 << 4 << "0.0000" << QString();
}

void TestShared::formatFixed() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(QString, evenText);
    QCOMPARE(QString::fromStdString(quorvel::formatFixed(value, decimals)), text);
    QCOMPARE(QString::fromStdString(quorvel::formatFixed(value, decimals, quorvel::Halves::ToEven)),
             evenText.isEmpty() ? text : evenText);
}

void TestShared::formatPercentage_data() {
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    QTest::newRow("one decimal") << 0.291840545144 << "29.2 %";
    QTest::newRow("all") << 1.0 << "100.0 %";
    QTest::newRow("rounds up to all") << 0.99999 << "100.0 %";
    QTest::newRow("a tenth of a percent") << 0.001 << "0.1 %";
    QTest::newRow("just above half a tenth") << 0.00051 << "0.1 %";
    QTest::newRow("just below half a tenth") << 0.00049 << "< 0.1 %";
    QTest::newRow("none") << 0.0 << "< 0.1 %";
}

void TestShared::formatPercentage() {
    QFETCH(double, share);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(quorvel::formatPercentage(share)), text);
}

void TestShared::keyCodes_data() {
    QTest::addColumn<Characters>("characters");
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("accepted");
    const struct {
        Characters characters;
        const char* name;
        bool point;
        bool minus;
    } kinds[] = {{Characters::Digits, "whole number", false, false},
                 {Characters::Decimal, "decimal", true, false},
                 {Characters::SignedDecimal, "signed decimal", true, true}};
    for (const auto& kind : kinds) {
        const auto row = [&](const char* key, char32_t code, bool accepted) {
            QTest::addRow("%s: %s", kind.name, key) << kind.characters << uint(code) << accepted;
        };
        row("0", U'0', true);
        row("9", U'9', true);
        row("backspace", 8, true);
        row("tab", 9, true);
        row("point", U'.', kind.point);
        row("minus", U'-', kind.minus);
        row("comma", U',', false);
        row("plus", U'+', false);
        row("e", U'e', false);
        row("space", U' ', false);
        row("slash (47)", U'/', false);
        row("colon (58)", U':', false);
        row("return", 13, false);
        row("NUL", 0, false);
        row("Arabic-Indic three", U'\u0663', false);
    }
}

void TestShared::keyCodes() {
    QFETCH(Characters, characters);
    QFETCH(uint, code);
    QFETCH(bool, accepted);
    QCOMPARE(quorvel::acceptsKeyCode(characters, char32_t(code)), accepted);
}

// Each kind of message, word for word, from the noun phrase that names the entry.
void TestShared::wordingOfTheRefusals_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const std::string& message, const char* expected) {
        QTest::newRow(name) << QString::fromStdString(message) << QString::fromUtf8(expected);
    };
    row("missing", quorvel::missingMessage("SD of the first test"),
        "Please enter the SD of the first test");
    row("not a number", quorvel::notANumberMessage("score at the first testing"),
        "The score at the first testing must be a number");
    row("not above 0", quorvel::notPositiveMessage("SD of a clinical sample"),
        "The SD of a clinical sample must be greater than 0");
    row("too large", quorvel::tooLargeMessage("mean of the second test"),
        "The mean of the second test is too large to compute with");
    row("range, capital first letter",
        quorvel::rangeMessage("test-retest reliability", "0.00", "1.00"),
        "Test-retest reliability must range from 0.00 to 1.00");
    using quorvel::Characters;
    row("a decimal comma, with the figure itself as the example",
        quorvel::notANumberMessage("reliability of the first test", "0,85", Characters::Decimal),
        "The reliability of the first test must be a number: type it with a point, as 0.85");
    row("a pasted comma without the zero, blanks dropped",
        quorvel::notANumberMessage("test-retest reliability", " ,85 ", Characters::Decimal),
        "The test-retest reliability must be a number: type it with a point, as .85");
    row("a signed figure with a comma",
        quorvel::notANumberMessage("correlation between the tests", "-0,3",
                                   Characters::SignedDecimal),
        "The correlation between the tests must be a number: type it with a point, as -0.3");
    row("two commas: no example",
        quorvel::notANumberMessage("mean of the scale", "1,000,5", Characters::SignedDecimal),
        "The mean of the scale must be a number");
    row("a comma and a point: no example",
        quorvel::notANumberMessage("mean of the scale", "1,000.5", Characters::SignedDecimal),
        "The mean of the scale must be a number");
    row("a comma that makes no number with a point",
        quorvel::notANumberMessage("SD of the first test", "a,5", Characters::Decimal),
        "The SD of the first test must be a number");
    row("a whole number with a thousands comma",
        quorvel::notANumberMessage("size of the retest sample", "1,000", Characters::Digits),
        "The size of the retest sample must be a number: type it without commas, as 1000");
    row("a whole number with two thousands commas",
        quorvel::notANumberMessage("size of the retest sample", "1,000,000", Characters::Digits),
        "The size of the retest sample must be a number: type it without commas, as 1000000");
    row("commas not between groups of three: no example",
        quorvel::notANumberMessage("size of the retest sample", "10,00", Characters::Digits),
        "The size of the retest sample must be a number");
    row("a decimal comma in a whole number: no example",
        quorvel::notANumberMessage("size of the retest sample", "60,5", Characters::Digits),
        "The size of the retest sample must be a number");
    row("a comma at the end of a whole number: no example",
        quorvel::notANumberMessage("size of the retest sample", "60,", Characters::Digits),
        "The size of the retest sample must be a number");
    row("no comma: the plain refusal",
        quorvel::notANumberMessage("score on Verbal", "11a", Characters::SignedDecimal),
        "The score on Verbal must be a number");
    row("range of a correlation",
        quorvel::rangeMessage("correlation between the tests", "-1.00", "1.00"),
        "Correlation between the tests must range from -1.00 to 1.00");
}

void TestShared::wordingOfTheRefusals() {
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(message, expected);
}

// A name fits its entry where the entry counts it (UTF-16 units) and shows it on one line.
void TestShared::namesAnEntryHolds_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("fault");
    const QString tooLong = QStringLiteral("must be at most 40 characters");
    const QString lines = QStringLiteral("must be on one line, without tabs");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("40 characters") << repeated('n', 40) << QString();
    QTest::newRow("41 characters") << repeated('n', 41) << tooLong;
    QTest::newRow("40 two-byte characters") << QByteArray("\xce\xa9").repeated(40) << QString();
    // A character beyond U+FFFF counts twice, as the entry counts it.
    QTest::newRow("20 emoji") << QByteArray("\xf0\x9f\x98\x80").repeated(20) << QString();
    QTest::newRow("20 emoji and one more")
        << QByteArray("\xf0\x9f\x98\x80").repeated(20) + "n" << tooLong;
    QTest::newRow("a tab") << QByteArray("Verbal\tIndex") << lines;
    QTest::newRow("a line break") << QByteArray("Verbal\n") << lines;
    QTest::newRow("DEL") << QByteArray("A\x7f") << lines;
    QTest::newRow("a C1 control") << QByteArray("A\xc2\x85") << lines;
    QTest::newRow("a line separator") << QByteArray("A\xe2\x80\xa8"
                                                    "B")
                                      << lines;
    QTest::newRow("a no-break space is a character") << QByteArray("A\xc2\xa0"
                                                                   "B")
                                                     << QString();
}

void TestShared::namesAnEntryHolds() {
    QFETCH(QByteArray, name);
    QFETCH(QString, fault);
    const std::optional<std::string> found = quorvel::nameFault(view(name));
    QCOMPARE(found ? QString::fromStdString(*found) : QString(), fault);
}

// Two-sided z for the alphas of the levels and of corrections for several comparisons, as
// tables of the standard normal give them to four decimals (e.g. Howell, Statistical Methods
// for Psychology, table E.10; .05 / 10 = .005 is the Bonferroni z of ten comparisons).
void TestShared::normalQuantilesOfAnyLevel_data() {
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QString>("z");
    QTest::newRow(".10") << 0.10 << "1.6449";
    QTest::newRow(".05") << 0.05 << "1.9600";
    QTest::newRow(".01") << 0.01 << "2.5758";
    QTest::newRow(".05 / 5") << 0.05 / 5 << "2.5758";
    QTest::newRow(".05 / 10") << 0.05 / 10 << "2.8070";
    QTest::newRow(".001") << 0.001 << "3.2905";
    QTest::newRow("1: no tail left out") << 1.0 << "0.0000";
}

void TestShared::normalQuantilesOfAnyLevel() {
    QFETCH(double, alpha);
    QFETCH(QString, z);
    const double quantile = quorvel::twoSidedNormalQuantile(alpha);
    QCOMPARE(QString::fromStdString(quorvel::formatFixed(quantile, 4)), z);
    // And back: the tail beyond it is alpha.
    QVERIFY(std::abs(quorvel::twoSidedNormalTail(quantile, 1.0) - alpha) < 1e-15);
}

// Critical values of Student's t, two-sided, from the usual table (e.g. Howell, table E.6):
// the tail beyond each is alpha.
void TestShared::tDistribution_data() {
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("df");
    QTest::addColumn<QString>("t");
    QTest::newRow("df 1, .05") << 0.05 << 1.0 << "12.706";
    QTest::newRow("df 10, .05") << 0.05 << 10.0 << "2.228";
    QTest::newRow("df 30, .01") << 0.01 << 30.0 << "2.750";
    QTest::newRow("df 58, .10") << 0.10 << 58.0 << "1.672";
    QTest::newRow("df 120, .05") << 0.05 << 120.0 << "1.980";
}

void TestShared::tDistribution() {
    QFETCH(double, alpha);
    QFETCH(double, df);
    QFETCH(QString, t);
    const double quantile = quorvel::twoSidedTQuantile(alpha, df);
    QCOMPARE(QString::fromStdString(quorvel::formatFixed(quantile, 3)), t);
    QVERIFY(std::abs(quorvel::twoSidedTTail(quantile, df) - alpha) < 1e-12);
    QCOMPARE(quorvel::twoSidedTTail(-quantile, df), quorvel::twoSidedTTail(quantile, df));
    QCOMPARE(quorvel::twoSidedTTail(0.0, df), 1.0);
}

// The upper 5 % and 1 % points of chi-squared from the usual table (e.g. Howell, table E.1),
// and the Profile window's worked example: D² 4.25 on 5 degrees of freedom leaves .514.
void TestShared::chiSquaredUpperTail_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("df");
    QTest::addColumn<QString>("tail");
    QTest::newRow("11.070 on 5") << 11.070 << 5.0 << "0.050";
    QTest::newRow("21.026 on 12") << 21.026 << 12.0 << "0.050";
    QTest::newRow("9.210 on 2") << 9.210 << 2.0 << "0.010";
    QTest::newRow("4.25 on 5") << 4.25 << 5.0 << "0.514";
    QTest::newRow("0 on 3") << 0.0 << 3.0 << "1.000";
}

void TestShared::chiSquaredUpperTail() {
    QFETCH(double, value);
    QFETCH(double, df);
    QFETCH(QString, tail);
    const double upper = quorvel::chiSquaredUpperTail(value, df);
    QCOMPARE(QString::fromStdString(quorvel::formatFixed(upper, 3)), tail);
}

void TestShared::decimalsForUnits_data() {
    QTest::addColumn<double>("smallerSd");
    QTest::addColumn<int>("decimals");
    QTest::newRow("15") << 15.0 << 2;
    QTest::newRow("1") << 1.0 << 2;
    QTest::newRow(".99") << 0.99 << 3;
    QTest::newRow(".5") << 0.5 << 3;
    QTest::newRow(".1") << 0.1 << 3;
    QTest::newRow(".09") << 0.09 << 4;
    QTest::newRow(".001") << 0.001 << 5;
    QTest::newRow(".0011") << 0.0011 << 5;
    QTest::newRow(".000000001, the smallest ten characters type") << 1e-9 << 11;
}

void TestShared::decimalsForUnits() {
    QFETCH(double, smallerSd);
    QFETCH(int, decimals);
    QCOMPARE(quorvel::decimalsForUnits(smallerSd), decimals);
    // With them, the smaller SD itself never shows as 0.
    QVERIFY(quorvel::formatFixed(smallerSd, decimals).find_first_not_of("0.") != std::string::npos);
}

void TestShared::formatP_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QString>("text");
    QTest::newRow("three decimals, no zero before the point") << 0.0588 << 0.05 << "p = .059";
    QTest::newRow("one") << 1.0 << 0.05 << "p = 1.000";
    QTest::newRow("below .0005") << 0.000499 << 0.05 << "p < .001";
    QTest::newRow("zero") << 0.0 << 0.01 << "p < .001";
    QTest::newRow("stored just above .0005 rounds up") << 0.0005 << 0.05 << "p = .001";
    // Where p rounds to alpha, the decimals that tell them apart.
    QTest::newRow("just below .05") << 0.04994 << 0.05 << "p = .0499";
    QTest::newRow("just above .05") << 0.0501 << 0.05 << "p = .0501";
    QTest::newRow("rounds to .0500 at four") << 0.04996 << 0.05 << "p = .04996";
    QTest::newRow("just below .10") << 0.0996 << 0.10 << "p = .0996";
    QTest::newRow("just above .01") << 0.01004 << 0.01 << "p = .01004";
    QTest::newRow("alpha itself") << 0.05 << 0.05 << "p = .050";
    QTest::newRow(".050 against .10 needs no more") << 0.0501 << 0.10 << "p = .050";
    // Against an alpha below .0005, as for twelve tests' 66 pairs at 99 %.
    QTest::newRow("tiny alpha, p above it") << 0.0003 << 0.01 / 66 << "p = .0003";
    QTest::newRow("tiny alpha, p below it") << 0.00001 << 0.01 / 66 << "p < .0001";
    // Against an alpha between .0005 and .001, as for 66 pairs at 95 %, "p < .001" would not
    // tell p from alpha.
    QTest::newRow("alpha under .001, p rounding to 0 at three")
        << 0.0004 << 0.05 / 66 << "p = .0004";
    QTest::newRow("alpha under .001, p far below it") << 0.00001 << 0.05 / 66 << "p < .0001";
    QTest::newRow("alpha under .001, p above it") << 0.0009 << 0.05 / 66 << "p = .0009";
    // An alpha of exactly .001 (.01 over 10 pairs): the bound .001 is not above it, on every
    // platform's arithmetic.
    QTest::newRow("alpha of .001, p far below it") << 0.000015 << 0.01 / 10 << "p < .001";
    QTest::newRow("alpha of .001, p just below it") << 0.00099 << 0.01 / 10 << "p = .00099";
}

void TestShared::formatP() {
    QFETCH(double, p);
    QFETCH(double, alpha);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(quorvel::formatP(p, alpha)), text);
}

// In a table's column headed "p" the same p, without its "p =".
void TestShared::formatPCell() {
    QCOMPARE(QString::fromStdString(quorvel::formatPCell(0.3301, 0.10)), QStringLiteral(".330"));
    QCOMPARE(QString::fromStdString(quorvel::formatPCell(0.0002, 0.05)), QStringLiteral("< .001"));
    QCOMPARE(QString::fromStdString(quorvel::formatPCell(0.04994, 0.05)), QStringLiteral(".0499"));
    QCOMPARE(QString::fromStdString(quorvel::formatPCell(1.0, 0.05)), QStringLiteral("1.000"));
}

QTEST_GUILESS_MAIN(TestShared)
#include "tst_shared.moc"
