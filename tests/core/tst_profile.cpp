// The computation behind the Profile window: the worked example, published examples, the
// identities with the calculator and the Score Difference window, the refusals in their order,
// correlations that cannot hold together and singular ones that can, the texts, and the axis of
// its chart.
#include "CoreTestSupport.h"
#include "battery.h"
#include "chartaxis.h"
#include "matrixpaste.h"
#include "profile.h"
#include "reliability.h"
#include "scoredifference.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <string>

using quorvel::Level;
namespace pf = quorvel::profile;
using pf::DeviationColumn;
using pf::EntryId;
using pf::PairColumn;
using pf::Results;
using pf::TestPair;
using Outcome = quorvel::Outcome<Results, EntryId>;

Q_DECLARE_METATYPE(Level)
Q_DECLARE_METATYPE(EntryId)
Q_DECLARE_METATYPE(pf::CorrelationsKind)
Q_DECLARE_METATYPE(quorvel::chart::AxisKind)

namespace {

// A battery and a person's scores written in one text, '|' between the parts:
//   mean|SD|name score reliability|...|r c c c ...
// the correlations in the order of pf::pairsOf, or "same c" for one for every pair. In a name,
// '_' stands for a blank, "-" for no name at all, "~long" for 41 letters and "~tab" for a name
// with a tab in it; a number "~huge" is 1 with 400 zeros, "~tiny" 10^-300, "~subnormal" twice the
// smallest double (2 · 4.9e-324); "~" is an empty entry.
class Entries {
  public:
    explicit Entries(const QByteArray& written) {
        const QList<QByteArray> parts = written.split('|');
        for (const QByteArray& part : parts) {
            for (const QByteArray& word : part.split(' ')) {
                storage_.append(expanded(word));
            }
        }
        // Views into the stored texts, which no longer move.
        qsizetype next = 0;
        const auto take = [&] { return view(storage_[next++]); };
        texts_.scaleMean = take();
        texts_.scaleSd = take();
        for (qsizetype part = 2; part + 1 < parts.size(); ++part) {
            const auto name = take();
            const auto score = take();
            texts_.tests.push_back({name, score, take()});
        }
        const QByteArray kind = storage_[next++];
        texts_.sameCorrelation = kind == "same";
        if (texts_.sameCorrelation) {
            texts_.correlationForEveryPair = take();
            return;
        }
        while (next < storage_.size()) {
            texts_.correlations.push_back(take());
        }
    }
    Entries(const Entries&) = delete;

    const pf::Texts& texts() const { return texts_; }

  private:
    static std::string_view view(const QByteArray& bytes) {
        return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
    }
    static QByteArray expanded(QByteArray word) {
        if (word == "~long") {
            return QByteArray(41, 'x');
        }
        if (word == "~tab") {
            return "Tab\tName";
        }
        if (word == "~huge") {
            return "1" + QByteArray(400, '0');
        }
        if (word == "~tiny") {
            return "0." + QByteArray(299, '0') + "1";
        }
        if (word == "~subnormal") {
            return "0." + QByteArray(323, '0') + "9881312916824930";
        }
        if (word == "~" || word == "-") {
            return {};
        }
        return word.replace('_', ' ');
    }

    QList<QByteArray> storage_;
    pf::Texts texts_;
};

const QByteArray workedExampleEntries =
    "100|15|Verbal 112 .92|Visual 95 .89|Fluid 104 .93|Memory 86 .92|"
    "Speed 91 .88|r .52 .55 .56 .33 .63 .45 .40 .53 .35 .40";

Outcome compute(const QByteArray& written, Level level = Level::NinetyFive, bool adjusted = false) {
    const Entries entries(written);
    return pf::computeProfile(entries.texts(), {level, adjusted});
}

QString describe(const Outcome& outcome) {
    if (const auto* refusal = std::get_if<pf::Refusal>(&outcome)) {
        return QStringLiteral("refused: ") + QString::fromStdString(refusal->message);
    }
    return QStringLiteral("computed");
}

// Which text of the window a row checks.
enum class Shown {
    Deviation,
    Pair,
    DeviationNote,
    PairNote,
    DeviationFrequencies,
    PairFrequencies,
    WholeProfile,
    PersonMean,
    Chart
};

QString shownText(const Results& results, Shown shown, int row, int column) {
    const pf::DisplayTexts texts = pf::formatResults(results);
    const auto text = [&]() -> std::string {
        switch (shown) {
        case Shown::Deviation:
            return texts.deviations.at(row).items.at(column);
        case Shown::Pair:
            return texts.pairs.at(row).items.at(column);
        case Shown::DeviationNote:
            return texts.deviationNote;
        case Shown::PairNote:
            return texts.pairNote;
        case Shown::DeviationFrequencies:
            return texts.deviationFrequencies;
        case Shown::PairFrequencies:
            return texts.pairFrequencies;
        case Shown::WholeProfile:
            return texts.wholeProfile;
        case Shown::PersonMean:
            return texts.personMean;
        case Shown::Chart:
            break;
        }
        return texts.chartDescription;
    };
    return QString::fromStdString(text());
}

// A figure as published, for the published examples.
enum class Figure {
    PersonMean,
    Deviation,
    DeviationLow, // the deviation less its critical value
    DeviationHigh,
    DeviationFrequencyPercent,
    DeviationInDirectionPercent,
    DeviationReliability,
    PairP,
    PairFrequency,
    PairStandardError,
    PairCritical,
    PairFrequencyPercent,
    Distance,
    DistanceP,
    DistancePercent,
};

// A figure without a value reads as not a number, which matches nothing published.
double figureOf(const Results& results, Figure figure, int index) {
    const auto deviation = [&] { return results.deviations.at(index); };
    const auto pair = [&] { return results.pairs.at(index); };
    const auto shown = [](const std::optional<double>& figure) {
        return figure.value_or(std::numeric_limits<double>::quiet_NaN());
    };
    const auto unusualness = [&] {
        return results.unusualness.value_or(Results::Unusualness{
            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()});
    };
    switch (figure) {
    case Figure::PersonMean:
        return results.personMean;
    case Figure::Deviation:
        return deviation().value;
    case Figure::DeviationLow:
        return deviation().value - deviation().criticalValue;
    case Figure::DeviationHigh:
        return deviation().value + deviation().criticalValue;
    case Figure::DeviationFrequencyPercent:
        return 100 * shown(deviation().frequency);
    case Figure::DeviationInDirectionPercent:
        return 100 * shown(deviation().frequencyInDirection);
    case Figure::DeviationReliability:
        return shown(deviation().reliability);
    case Figure::PairP:
        return pair().p;
    case Figure::PairFrequency:
        return shown(pair().frequency);
    case Figure::PairStandardError:
        return pair().standardError;
    case Figure::PairCritical:
        return pair().criticalValue;
    case Figure::PairFrequencyPercent:
        return 100 * shown(pair().frequency);
    case Figure::Distance:
        return unusualness().distance;
    case Figure::DistanceP:
        return unusualness().p;
    case Figure::DistancePercent:
        break;
    }
    return 100 * unusualness().p;
}

// Every text the window would show of the results, to look for figures that are none.
QStringList everyText(const Results& results) {
    const pf::DisplayTexts texts = pf::formatResults(results);
    QStringList all;
    for (const auto& row : texts.deviations) {
        for (const std::string& cell : row) {
            all.append(QString::fromStdString(cell));
        }
    }
    for (const auto& row : texts.pairs) {
        for (const std::string& cell : row) {
            all.append(QString::fromStdString(cell));
        }
    }
    for (const std::string* line :
         {&texts.deviationNote, &texts.pairNote, &texts.deviationFrequencies,
          &texts.pairFrequencies, &texts.wholeProfile, &texts.personMean,
          &texts.chartDescription}) {
        all.append(QString::fromStdString(*line));
    }
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Shown)
Q_DECLARE_METATYPE(Figure)

class TestProfile : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void workedExample_data();
    void workedExample();
    void publishedExamples_data();
    void publishedExamples();
    void contrastSpreads_data();
    void contrastSpreads();
    void twoTestsAgreeWithTheCalculatorAndScoreDifference_data();
    void twoTestsAgreeWithTheCalculatorAndScoreDifference();
    void trueScoreIntervals_data();
    void trueScoreIntervals();
    void refusalsComeOneAtATimeInOrder_data();
    void refusalsComeOneAtATimeInOrder();
    void noSlipWithinSixSds_data();
    void noSlipWithinSixSds();
    void whatCorrelationsAllow_data();
    void whatCorrelationsAllow();
    void singularCorrelationsStillJudgeDeviationsAndPairs_data();
    void singularCorrelationsStillJudgeDeviationsAndPairs();
    void aContrastWithoutSpreadHasNoFrequencyNorReliability();
    void savingABatteryReadsNoScores();
    void pairsAreNumberedTheSameEverywhere();
    void pastedMatrices_data();
    void pastedMatrices();
    void severalNumbersMakeABlock_data();
    void severalNumbersMakeABlock();
    void correlationsGoWithTheirTests_data();
    void correlationsGoWithTheirTests();
    void verdictsFollowPAndTheAlphaShown();
    void formatAlpha_data();
    void formatAlpha();
    void entryText_data();
    void entryText();
    void chartAxis_data();
    void chartAxis();
};

void TestProfile::workedExample_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<bool>("adjusted");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, bool adjusted, Shown shown, int row, auto column,
                        const char* expected) {
        QTest::newRow(name) << workedExampleEntries << adjusted << shown << row
                            << static_cast<int>(column) << QString::fromUtf8(expected);
    };
    using D = DeviationColumn;
    using P = PairColumn;
    const Shown dev = Shown::Deviation;
    const Shown pair = Shown::Pair;
    row("person's mean", false, Shown::PersonMean, 0, 0, "97.60");
    row("Verbal: deviation", false, dev, 0, D::Deviation, "14.40");
    row("Verbal: critical value", false, dev, 0, D::CriticalValue, "7.58");
    row("Verbal: critical value adjusted", true, dev, 0, D::CriticalValue, "9.96");
    row("Verbal: p", false, dev, 0, D::P, "< .001");
    row("Verbal: verdict", false, dev, 0, D::Verdict, "strength");
    row("Verbal: frequency", false, dev, 0, D::Frequency, "12.6 %");
    // Half of them lie that far above their own mean, the other half that far below.
    row("Verbal: above the mean, in this direction", false, dev, 0, D::InThisDirection, "6.3 %");
    row("Verbal: reliability of the deviation", false, dev, 0, D::Reliability, ".8313");
    row("Verbal: score", false, dev, 0, D::Score, "112.00");
    // Around the estimated true score 100 + .92·12 = 111.04, ± 1.96·15·√(.92·.08) = 7.98.
    row("Verbal: interval of the true score", false, dev, 0, D::TrueScoreInterval,
        "103.06 to 119.02");
    row("Verbal: the interval is one score's, never adjusted", true, dev, 0, D::TrueScoreInterval,
        "103.06 to 119.02");
    // Below the scale's mean the estimate rises toward it: 100 − .92·14 = 87.12.
    row("Memory: interval of the true score", false, dev, 3, D::TrueScoreInterval,
        "79.14 to 95.10");
    row("Visual: interval of the true score, a lower reliability", false, dev, 1,
        D::TrueScoreInterval, "86.35 to 104.75");
    row("Memory: deviation", false, dev, 3, D::Deviation, "-11.60");
    row("Memory: critical value", false, dev, 3, D::CriticalValue, "7.58");
    row("Memory: p", false, dev, 3, D::P, ".003");
    row("Memory: verdict", false, dev, 3, D::Verdict, "weakness");
    row("Memory: frequency", false, dev, 3, D::Frequency, "22.2 %");
    row("Memory: below the mean, in this direction", false, dev, 3, D::InThisDirection, "11.1 %");
    row("Visual: deviation", false, dev, 1, D::Deviation, "-2.60");
    row("Visual: critical value", false, dev, 1, D::CriticalValue, "8.54");
    row("Visual: p", false, dev, 1, D::P, ".551");
    row("Visual: verdict", false, dev, 1, D::Verdict, "neither");
    row("Visual: frequency", false, dev, 1, D::Frequency, "77.8 %");
    row("Visual: reliability of the deviation", false, dev, 1, D::Reliability, ".7765");
    // Pairs in the order (0, 1), (0, 2), (0, 3), ...: Verbal - Memory is the third.
    row("Verbal - Memory: name", false, pair, 2, P::Pair, "Verbal - Memory");
    row("Verbal - Memory: difference", false, pair, 2, P::Difference, "26.00");
    row("Verbal - Memory: critical difference", false, pair, 2, P::CriticalDifference, "11.76");
    row("Verbal - Memory: critical difference adjusted", true, pair, 2, P::CriticalDifference,
        "16.84");
    row("Verbal - Memory: frequency", false, pair, 2, P::Frequency, "6.5 %");
    row("Verbal - Memory: in this direction", false, pair, 2, P::InThisDirection, "3.2 %");
    row("Visual - Fluid: a negative difference, in this direction", false, pair, 4,
        P::InThisDirection, "24.3 %");
    row("Fluid - Speed: name", false, pair, 8, P::Pair, "Fluid - Speed");
    row("Fluid - Speed: difference", false, pair, 8, P::Difference, "13.00");
    row("Fluid - Speed: critical difference", false, pair, 8, P::CriticalDifference, "12.81");
    row("Fluid - Speed: p", false, pair, 8, P::P, ".047");
    row("Fluid - Speed: significant", false, pair, 8, P::Verdict, "significant at the .05 level");
    row("Fluid - Speed: not significant adjusted", true, pair, 8, P::Verdict,
        "not significant at the .005 level");
    row("Fluid - Speed: critical difference adjusted", true, pair, 8, P::CriticalDifference,
        "18.35");
    row("whole profile", false, Shown::WholeProfile, 0, 0,
        "D² = 4.25, p = .514, not significant at the .05 level: 51.4 % of people have a more "
        "unusual profile");
    // One test of the whole profile: nothing to adjust for.
    row("whole profile, whatever the adjustment", true, Shown::WholeProfile, 0, 0,
        "D² = 4.25, p = .514, not significant at the .05 level: 51.4 % of people have a more "
        "unusual profile");
    row("note of the deviations", false, Shown::DeviationNote, 0, 0,
        "A strength or weakness is a deviation significant at the .05 level, not adjusted for 5 "
        "comparisons");
    row("note of the deviations adjusted", true, Shown::DeviationNote, 0, 0,
        "A strength or weakness is a deviation significant at the .01 level: .05 / 5, adjusted "
        "for 5 comparisons");
    row("note of the pairs", false, Shown::PairNote, 0, 0,
        "Each difference judged at the .05 level, not adjusted for 10 comparisons");
    row("note of the pairs adjusted", true, Shown::PairNote, 0, 0,
        "Each difference judged at the .005 level: .05 / 10, adjusted for 10 comparisons");
    row("what the deviations' frequencies count", false, Shown::DeviationFrequencies, 0, 0,
        "Frequency: the share of people whose score lies at least this far from their own mean, "
        "either way; in this direction: at least this far above their own mean for a score above "
        "it, below it for a score below");
    row("what the pairs' frequencies count", false, Shown::PairFrequencies, 0, 0,
        "Frequency: the share of people whose two scores differ at least this much, either way; in "
        "this direction: whose first score exceeds the second by at least this much, or falls "
        "short of it by at least this much for a negative difference");
    row("the chart in words", false, Shown::Chart, 0, 0,
        "The 5 scores, each with the 95 % interval of its true score, against the person's "
        "mean of 97.60 and the scale's mean of 100.00. Strengths: Verbal. Weaknesses: Memory. A "
        "strength "
        "or weakness is a deviation significant at the .05 level, not adjusted for 5 "
        "comparisons.");
    row("the chart in words, adjusted", true, Shown::Chart, 0, 0,
        "The 5 scores, each with the 95 % interval of its true score, against the person's "
        "mean of 97.60 and the scale's mean of 100.00. Strengths: Verbal. Weaknesses: Memory. A "
        "strength "
        "or weakness is a deviation significant at the .01 level: .05 / 5, adjusted for 5 "
        "comparisons.");

    // The same battery with one correlation for every pair, worked out by hand: deviations and
    // pairs then share their spreads, and the unadjusted pair verdicts all use .05.
    const QByteArray same = "100|15|A 112 .9|B 95 .9|C 104 .9|same .5";
    QTest::newRow("same correlation: deviation of A")
        << same << false << dev << 0 << static_cast<int>(D::Deviation) << QStringLiteral("8.33");
    // SD of a deviation: 15·√(1 + (3 + 6·.5)/9 − 2·(2/3)) = 15·√(1/3) = 8.66; z 8.33/8.66.
    QTest::newRow("same correlation: frequency of A")
        << same << false << dev << 0 << static_cast<int>(D::Frequency) << QStringLiteral("33.6 %");
    QTest::newRow("same correlation: pair A - B")
        << same << false << pair << 0 << static_cast<int>(P::Difference) << QStringLiteral("17.00");
    // SD of a pair 15·√(2 − 2·.5) = 15; SE 15·√.2 = 6.71, critical 13.15.
    QTest::newRow("same correlation: critical difference")
        << same << false << pair << 1 << static_cast<int>(P::CriticalDifference)
        << QStringLiteral("13.15");
    QTest::newRow("scores at the scale's mean: the most usual profile")
        << QByteArray("50|10|A 50 .8|B 50 .8|same .3") << false << Shown::WholeProfile << 0 << 0
        << QStringLiteral("D² = 0.00, p = 1.000, not significant at the .05 level: 100.0 % of "
                          "people have a more unusual profile");
    QTest::newRow("an unusual whole profile")
        << QByteArray("100|15|A 145 .9|B 55 .9|r .8") << false << Shown::WholeProfile << 0 << 0
        << QStringLiteral("D² = 90.00, p < .001, significant at the .05 level: < 0.1 % of people "
                          "have a more unusual profile");
    QTest::newRow("two tests: one comparison needs no adjustment")
        << QByteArray("10|3|A 12 .8|B 7 .8|r .5") << true << Shown::PairNote << 0 << 0
        << QStringLiteral("The difference judged at the .05 level, for the only comparison");
    // Two tests' deviations are each half their difference: with the pair, one comparison, which
    // the adjustment leaves at .05. Judged at .025 they were "neither" beside a significant pair
    // (p = .040).
    const QByteArray twoTests = "10|3|A 12 .8|B 8.1 .8|r .5";
    const QString twoTestsNote = QStringLiteral(
        "With two tests each deviation is half their difference, one comparison with the pair: a "
        "strength or weakness is a deviation significant at the .05 level, for the only "
        "comparison");
    QTest::newRow("two tests adjusted: the higher a strength")
        << twoTests << true << dev << 0 << static_cast<int>(D::Verdict)
        << QStringLiteral("strength");
    QTest::newRow("two tests adjusted: the lower a weakness")
        << twoTests << true << dev << 1 << static_cast<int>(D::Verdict)
        << QStringLiteral("weakness");
    QTest::newRow("two tests adjusted: the deviation's p is the pair's")
        << twoTests << true << dev << 1 << static_cast<int>(D::P) << QStringLiteral(".040");
    QTest::newRow("two tests adjusted: the pair significant")
        << twoTests << true << pair << 0 << static_cast<int>(P::Verdict)
        << QStringLiteral("significant at the .05 level");
    QTest::newRow("two tests adjusted: the note says why")
        << twoTests << true << Shown::DeviationNote << 0 << 0 << twoTestsNote;
    QTest::newRow("two tests not adjusted: the same one comparison")
        << twoTests << false << Shown::DeviationNote << 0 << 0 << twoTestsNote;
    QTest::newRow("the alpha of a verdict with the decimals of the p beside it")
        << QByteArray("100|15|A 115 .9|B 100 .9|C 90 .9|r .5 .5 .5") << true << pair << 0
        << static_cast<int>(P::Verdict) << QStringLiteral("not significant at the .0167 level");
    // Three thirds of 1000000000 add up to a digit more or less, 2.4 of these SDs: equal scores
    // were shown to deviate, significantly.
    const QByteArray fine = "1000000000|.00000005|A 1000000000 .9|B 1000000000 .9|"
                            "C 1000000000 .9|same .5";
    QTest::newRow("equal scores far from 0 on a fine scale: no deviation")
        << fine << false << dev << 0 << static_cast<int>(D::Deviation)
        << QStringLiteral("0.0000000000");
    QTest::newRow("equal scores far from 0 on a fine scale: neither")
        << fine << false << dev << 2 << static_cast<int>(D::Verdict) << QStringLiteral("neither");
    QTest::newRow("equal scores far from 0 on a fine scale: their own mean")
        << fine << false << Shown::PersonMean << 0 << 0 << QStringLiteral("1000000000.0000000000");
    QTest::newRow("an SD of .5: three decimals")
        << QByteArray("0|.5|A 1 .8|B 0 .8|r 0") << false << dev << 0
        << static_cast<int>(D::Deviation) << QStringLiteral("0.500");
    QTest::newRow("a test without a name is called by its number")
        << QByteArray("100|15|- 110 .9|Memory 90 .9|r .5") << false << pair << 0
        << static_cast<int>(P::Pair) << QStringLiteral("test 1 - Memory");
    QTest::newRow("a name without the blanks around it")
        << QByteArray("100|15|__Verbal_Comprehension_ 110 .9|B 90 .9|r .5") << false << dev << 0
        << static_cast<int>(D::Test) << QStringLiteral("Verbal Comprehension");
}

void TestProfile::workedExample() {
    QFETCH(QByteArray, written);
    QFETCH(bool, adjusted);
    QFETCH(Shown, shown);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);
    const Outcome outcome = compute(written, Level::NinetyFive, adjusted);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(shownText(*results, shown, row, column), expected);
}

// Each figure rounded as its source prints it.
void TestProfile::publishedExamples_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const QByteArray& written, Figure figure, int index,
                        int decimals, const char* expected) {
        QTest::newRow(name) << written << figure << index << decimals
                            << QString::fromLatin1(expected);
    };
    // chris-gaskell.github.io/neuropsytools/reference/discreps_from_mean.html, the example:
    // scores 118, 107, 77, 68 with SEMs 3, 3.354102, 3.674235, 4.743416 (reliabilities .96,
    // .95, .94, .90 on SD 15), correlations .61 .64 .45 .62 .52 .51, at 95 %: mean 92.50,
    // deviations 25.50, 14.50, -15.50, -24.50 with confidence intervals 19.95 to 31.05, 8.57 to
    // 20.43, -21.78 to -9.22, -32.03 to -16.97 (each deviation ± its critical value), and
    // two-tailed abnormality 0.26, 7.45, 5.24, 1.26 %.
    const QByteArray index = "100|15|VC 118 .96|PR 107 .95|WM 77 .94|PS 68 .90|"
                             "r .61 .64 .45 .62 .52 .51";
    const char* name[] = {"VC", "PR", "WM", "PS"};
    const char* deviation[] = {"25.50", "14.50", "-15.50", "-24.50"};
    const char* low[] = {"19.95", "8.57", "-21.78", "-32.03"};
    const char* high[] = {"31.05", "20.43", "-9.22", "-16.97"};
    const char* abnormal[] = {"0.26", "7.45", "5.24", "1.26"};
    row("neuropsytools discreps_from_mean: case's mean", index, Figure::PersonMean, 0, 2, "92.50");
    for (int test = 0; test < 4; ++test) {
        const auto add = [&](const char* what, Figure figure, const char* expected) {
            QTest::addRow("neuropsytools discreps_from_mean: %s %s", name[test], what)
                << index << figure << test << 2 << QString::fromLatin1(expected);
        };
        add("deviation", Figure::Deviation, deviation[test]);
        add("interval from", Figure::DeviationLow, low[test]);
        add("interval to", Figure::DeviationHigh, high[test]);
        add("abnormality", Figure::DeviationFrequencyPercent, abnormal[test]);
    }
    // The same example's one-tailed abnormality ("Abnormal 1d") of VC's deviation, above the
    // case's mean: 0.13 %.
    row("neuropsytools discreps_from_mean: VC abnormality one-tailed", index,
        Figure::DeviationInDirectionPercent, 0, 2, "0.13");

    // chris-gaskell.github.io/neuropsytools/reference/mdi.html, the example: uncorrelated
    // tests, scores 118, 107, 77, 68 on 100/15: chi-square 8.56 on 4 df, p 0.0730893, 7.3089 %
    // of the population with a more unusual profile.
    const QByteArray uncorrelated = "100|15|A 118 .9|B 107 .9|C 77 .9|D 68 .9|same 0";
    row("neuropsytools mdi: chi-square", uncorrelated, Figure::Distance, 0, 2, "8.56");
    row("neuropsytools mdi: p", uncorrelated, Figure::DistanceP, 0, 7, "0.0730893");
    row("neuropsytools mdi: percentage", uncorrelated, Figure::DistancePercent, 0, 4, "7.3089");

    // wjschne.github.io/psycheval/reference/difference_score.html, the example: reliabilities
    // .95 and .92, correlation .65, scores 120 and 110 on 100/15: p 0.06445772, prevalence
    // 0.4255561, r_dd 0.8142857. With two tests the deviation from their mean is half their
    // difference, and as reliable.
    const QByteArray psycheval = "100|15|X 120 .95|Y 110 .92|r .65";
    row("psycheval difference_score: p", psycheval, Figure::PairP, 0, 8, "0.06445772");
    row("psycheval difference_score: prevalence", psycheval, Figure::PairFrequency, 0, 7,
        "0.4255561");
    row("psycheval difference_score: r_dd as the deviation's reliability", psycheval,
        Figure::DeviationReliability, 1, 7, "0.8142857");

    // jazznbass.github.io/wmisc/reference/critical_difference.html: rtt .9, sd 15, ci .95 give
    // a standard error of the difference of 6.708204 and a critical difference of 13.14784.
    const QByteArray wmisc = "100|15|X 100 .9|Y 100 .9|r 0";
    row("wmisc critical_difference: standard error", wmisc, Figure::PairStandardError, 0, 6,
        "6.708204");
    row("wmisc critical_difference: critical difference", wmisc, Figure::PairCritical, 0, 5,
        "13.14784");

    // alpha.fdu.edu/psychology/WISCIV_hypothetical_percent.htm, the worked example (after Payne
    // & Jones): 15 · 1.96 · √(2 − 2·.85) = 16.1 points apart for 5 % of the population.
    row("Willis & Dumont, WISC-IV worked example: 16.1 points for 5 %",
        "100|15|VCI 116.1 .9|FSIQ 100 .9|r .85", Figure::PairFrequencyPercent, 0, 1, "5.0");
}

void TestProfile::publishedExamples() {
    QFETCH(QByteArray, written);
    QFETCH(Figure, figure);
    QFETCH(int, index);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    const Outcome outcome = compute(written);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QCOMPARE(
        QString::fromStdString(quorvel::formatFixed(figureOf(*results, figure, index), decimals)),
        expected);
}

// wjschne/psycheval README, "Composite covariance": five variables correlating .6, the sum of
// the first two has a variance of 3.2, the sum of the other three 6.6, and they covary 3.6, so
// that the first sum less the second has 3.2 + 6.6 − 2·3.6 = 2.6.
void TestProfile::contrastSpreads_data() {
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<double>("variance");
    QTest::newRow("sum of the first two") << QList<double>{1, 1, 0, 0, 0} << 3.2;
    QTest::newRow("sum of the other three") << QList<double>{0, 0, 1, 1, 1} << 6.6;
    QTest::newRow("the first sum less the second") << QList<double>{1, 1, -1, -1, -1} << 2.6;
    // The deviation of a test from the mean of five: 1 + .6 − 2·.68.
    QTest::newRow("a deviation from the mean") << QList<double>{.8, -.2, -.2, -.2, -.2} << 0.32;
}

void TestProfile::contrastSpreads() {
    QFETCH(QList<double>, weights);
    QFETCH(double, variance);
    pf::Battery battery;
    battery.tests.assign(5, {"", 0.75});
    battery.correlationForEveryPair = 0.6;
    const pf::Spread spread = pf::spreadOf({weights.begin(), weights.end()}, battery);
    QVERIFY2(std::abs(spread.sd * spread.sd - variance) < 1e-12,
             qPrintable(QString::number(spread.sd * spread.sd, 'g', 17)));
    // Error adds up test by test: Σ w² · (1 − .75).
    double squares = 0;
    for (const double weight : weights) {
        squares += weight * weight;
    }
    QVERIFY(std::abs(spread.standardError * spread.standardError - 0.25 * squares) < 1e-12);
}

// With two tests the deviation from their mean is half their difference: its reliability is the
// calculator's reliability of the difference, and the pair is judged as the Score Difference
// window judges it with equal means and SDs.
void TestProfile::twoTestsAgreeWithTheCalculatorAndScoreDifference_data() {
    QTest::addColumn<QByteArray>("rxx");
    QTest::addColumn<QByteArray>("ryy");
    QTest::addColumn<QByteArray>("rxy");
    const auto row = [](const char* rxx, const char* ryy, const char* rxy) {
        QTest::addRow("%s, %s, %s", rxx, ryy, rxy)
            << QByteArray(rxx) << QByteArray(ryy) << QByteArray(rxy);
    };
    row(".88", ".84", ".55");
    row(".9", ".8", ".6");
    row(".9", ".8", "-.6");
    row(".95", ".92", ".65");
    row(".5", ".5", ".8");
    // A reliability of 1 is refused here (refusalsComeOneAtATimeInOrder): the highest taken.
    row(".9999", ".9999", "-.99");
    row("0", "0", ".9");
    row(".255", ".495", "-.101");
    row(".711", ".936", "-.156");
    row(".9", ".9", ".999");
}

void TestProfile::twoTestsAgreeWithTheCalculatorAndScoreDifference() {
    QFETCH(QByteArray, rxx);
    QFETCH(QByteArray, ryy);
    QFETCH(QByteArray, rxy);
    const auto view = [](const QByteArray& bytes) {
        return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    const auto calculator =
        quorvel::computeDifferenceReliability({view(rxx), view(ryy), view(rxy)});
    const double calculated = std::get<double>(calculator);
    const Outcome outcome = compute("100|15|X 112 " + rxx + "|Y 97 " + ryy + "|r " + rxy);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    // The contrast's own reliability, 1 − SE² / SD², is the calculator's but for rounding, which
    // grows as the correlation nears 1; the window shows the calculator's digits.
    const pf::Spread spread = pf::spreadOf(pf::deviationWeights(0, 2), results->battery);
    const double contrast = 1.0 - std::pow(spread.standardError / spread.sd, 2);
    QVERIFY2(std::abs(contrast - calculated) <= 1e-12 / (1.0 - rxy.toDouble()),
             qPrintable(QString::number(contrast, 'g', 17)));
    for (const pf::Judgement& deviation : results->deviations) {
        QVERIFY(deviation.reliability);
        QCOMPARE(quorvel::formatCoefficient(*deviation.reliability),
                 quorvel::formatCoefficient(calculated));
    }

    namespace sd = quorvel::scoredifference;
    sd::Texts texts;
    texts[sd::Entry::Rxx] = view(rxx);
    texts[sd::Entry::Ryy] = view(ryy);
    texts[sd::Entry::Rxy] = view(rxy);
    texts[sd::Entry::MeanX] = texts[sd::Entry::MeanY] = "100";
    texts[sd::Entry::SdX] = texts[sd::Entry::SdY] = "15";
    texts[sd::Entry::ScoreX] = "112";
    texts[sd::Entry::ScoreY] = "97";
    const auto scored = sd::computeScoreDifference(texts, Level::NinetyFive);
    const auto& difference = std::get<sd::Results>(scored);
    const pf::Judgement& pair = results->pairs.front();
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-12 * std::max(1.0, b);
    };
    QVERIFY(near(pair.criticalValue, difference.criticalDifference));
    QVERIFY(near(pair.standardError, difference.standardError));
    QVERIFY(near(pair.sd, difference.sdOfDifference));
    QVERIFY(near(pair.p, difference.scores->p));
    QVERIFY(pair.frequency && near(*pair.frequency, difference.scores->frequency));
    QCOMPARE(pair.significant, difference.scores->significant);
}

// The interval of the true score, M + r(X − M) ± z·SD·√(r(1 − r)), at each level and at the
// ends of the reliabilities; the chart draws these very figures.
void TestProfile::trueScoreIntervals_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<Level>("level");
    QTest::addColumn<int>("test");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("90 %: Verbal of the worked example")
        << workedExampleEntries << Level::Ninety << 0 << 104.346436 << 117.733564;
    QTest::newRow("99 %: Memory of the worked example")
        << workedExampleEntries << Level::NinetyNine << 3 << 76.637925 << 97.602075;
    // No reliability: the best estimate of the true score is the scale's mean, and no more.
    QTest::newRow("a reliability of 0: the scale's mean alone")
        << QByteArray("100|15|A 130 0|B 90 .9|r .5") << Level::NinetyFive << 0 << 100.0 << 100.0;
    // Dudek (1979), Psychological Bulletin, 86, 335-337: mean 500, SD 100, r .9, a score of 700
    // has the estimated true score 680 and the standard error of estimation 30.
    QTest::newRow("Dudek's example at 95 %: 680 ± 1.96·30")
        << QByteArray("500|100|A 700 .9|B 500 .9|r .5") << Level::NinetyFive << 0 << 621.201080
        << 738.798920;
    // Half the score's variance true: 10 + .5·6 ± 1.96·3·.5.
    QTest::newRow("scaled scores, a reliability of .5")
        << QByteArray("10|3|A 16 .5|B 9 .8|r .5") << Level::NinetyFive << 0 << 10.06005 << 15.93995;
}

void TestProfile::trueScoreIntervals() {
    QFETCH(QByteArray, written);
    QFETCH(Level, level);
    QFETCH(int, test);
    QFETCH(double, low);
    QFETCH(double, high);
    const Outcome outcome = compute(written, level);
    const auto* results = std::get_if<Results>(&outcome);
    QVERIFY2(results, qPrintable(describe(outcome)));
    QVERIFY(std::abs(results->intervals.at(test).low - low) < 1e-5);
    QVERIFY(std::abs(results->intervals.at(test).high - high) < 1e-5);
}

void TestProfile::refusalsComeOneAtATimeInOrder_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<EntryId>("entry");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, const char* written, EntryId entry, const char* message) {
        QTest::newRow(name) << QByteArray(written) << entry << QString::fromUtf8(message);
    };
    const auto correlation = [](int first, int second) {
        return EntryId::correlation(TestPair{first, second});
    };
    row("mean of the scale empty", "~|15|A 1 .9|B 2 .9|r .5", EntryId::scaleMean(),
        "Please enter the mean of the scale");
    row("SD of the scale a lone point", "100|.|A 1 .9|B 2 .9|r .5", EntryId::scaleSd(),
        "The SD of the scale must be a number");
    row("a score named by its test's name", "100|15|Verbal 1 .9|Visual ~ .9|r .5",
        EntryId::score(1), "Please enter the score on Visual");
    row("a test without a name, by its number", "100|15|A 1 .9|- ~ .9|r .5", EntryId::score(1),
        "Please enter the score on test 2");
    row("blanks alone are no name", "100|15|A 1 .9|___ ~ .9|r .5", EntryId::score(1),
        "Please enter the score on test 2");
    row("a score that is no number", "100|15|A 1 .9|B 1e5 .9|r .5", EntryId::score(1),
        "The score on B must be a number");
    row("a reliability that is no number", "100|15|A 1 .9|B 2 -|r .5", EntryId::reliability(1),
        "Please enter the reliability of B");
    row("the score of a row before its reliability", "100|15|A ~ ~|B 2 .9|r .5", EntryId::score(0),
        "Please enter the score on A");
    row("a missing score before a reliability out of range", "100|15|A 1 1.5|B ~ .9|r .5",
        EntryId::score(1), "Please enter the score on B");
    row("correlations in the order of the matrix's rows",
        "100|15|A 1 .9|B 2 .9|C 3 .9|D 4 .9|r .5 .5 ~ ~ .5 .5", correlation(1, 2),
        "Please enter the correlation of B with C");
    row("the correlation for every pair", "100|15|A 1 .9|B 2 .9|same ~",
        EntryId::correlationForEveryPair(), "Please enter the correlation for every pair");
    row("a name too long", "100|15|A 1 .9|~long 2 .9|r .5", EntryId::name(1),
        "The name of test 2 must be at most 40 characters");
    row("a name with a tab", "100|15|~tab 1 .9|B 2 .9|r .5", EntryId::name(0),
        "The name of test 1 must be on one line, without tabs");
    row("a reliability above 1", "100|15|A 1 .9|B 2 1.01|r .5", EntryId::reliability(1),
        "Reliability of B must range from 0.00 to 1.00");
    // A reliability of 1 leaves no measurement error: every critical value would be 0.
    row("a reliability of 1", "100|15|A 1 .9|B 2 1|r .5", EntryId::reliability(1),
        "The reliability of B of 1.00 leaves no room for measurement error");
    row("a reliability of 1.00 before correlations out of range", "100|15|A 1 1.00|B 2 .9|r 3",
        EntryId::reliability(0),
        "The reliability of A of 1.00 leaves no room for measurement error");
    row("every reliability 1, the first named", "100|15|A 1 1|B 2 1|r .5", EntryId::reliability(0),
        "The reliability of A of 1.00 leaves no room for measurement error");
    row("reliabilities before correlations", "100|15|A 1 .9|B 2 7|r -3", EntryId::reliability(1),
        "Reliability of B must range from 0.00 to 1.00");
    row("a correlation below -1", "100|15|A 1 .9|B 2 .9|r -1.01", correlation(0, 1),
        "Correlation of A with B must range from -1.00 to 1.00");
    row("one for every pair above 1", "100|15|A 1 .9|B 2 .9|same 1.5",
        EntryId::correlationForEveryPair(),
        "Correlation for every pair must range from -1.00 to 1.00");
    row("an SD of 0, after the ranges", "100|0|A 1 .9|B 2 .9|r .5", EntryId::scaleSd(),
        "The SD of the scale must be greater than 0");
    row("a correlation out of range before the SD", "100|0|A 1 .9|B 2 .9|r 2", correlation(0, 1),
        "Correlation of A with B must range from -1.00 to 1.00");
    row("a mean of the scale beyond the double range", "~huge|15|A 1 .9|B 2 .9|r .5",
        EntryId::scaleMean(), "The mean of the scale is too large to compute with");
    row("correlations that cannot hold, at the first correlation",
        "100|15|A 1 .9|B 2 .9|C 3 .9|r .9 .9 -.9", correlation(0, 1),
        "These correlations cannot all hold at once: no group of people could show them");
    row("A with B and B with C high, A with C low", "100|15|A 1 .9|B 2 .9|C 3 .9|r .95 .2 .95",
        correlation(0, 1),
        "These correlations cannot all hold at once: no group of people could show them");
    row("one for every pair too far below 0", "100|15|A 1 .9|B 2 .9|C 3 .9|same -.6",
        EntryId::correlationForEveryPair(),
        "These correlations cannot all hold at once: no group of people could show them");
    row("a score beyond the double range", "100|15|A 1 .9|Memory ~huge .9|r .5", EntryId::score(1),
        "The score on Memory is too large to compute with");
    row("a score beyond the double range before a slip", "100|15|A 1120 .9|Memory ~huge .9|r .5",
        EntryId::score(1), "The score on Memory is too large to compute with");
    row("a slip: 1120 for 112", "100|15|Verbal 1120 .92|Visual 95 .89|r .5", EntryId::score(0),
        "The score on Verbal lies more than 6 SDs from its mean: please check it");
    row("a slip below the scale's mean", "10|3|A 10 .9|B -8.5 .9|r .5", EntryId::score(1),
        "The score on B lies more than 6 SDs from its mean: please check it");
    row("a hair beyond 6 SDs", "100|15|A 100 .9|B 190.001 .9|r .5", EntryId::score(1),
        "The score on B lies more than 6 SDs from its mean: please check it");
    row("the first slip in the window's order, not the farthest",
        "100|15|A 100 .9|B 200 .9|C 5000 .9|r .5 .5 .5", EntryId::score(1),
        "The score on B lies more than 6 SDs from its mean: please check it");
    row("a slip of a test without a name, by its number", "100|15|A 100 .9|- 1120 .9|r .5",
        EntryId::score(1),
        "The score on test 2 lies more than 6 SDs from its mean: please check it");
    row("the battery's checks before a slip", "100|15|A 1120 .9|B 100 1.5|r .5",
        EntryId::reliability(1), "Reliability of B must range from 0.00 to 1.00");
    row("correlations that cannot hold before a slip",
        "100|15|A 1120 .9|B 100 .9|C 100 .9|r .9 .9 -.9", correlation(0, 1),
        "These correlations cannot all hold at once: no group of people could show them");
    row("a slip before scores too far apart to subtract",
        "0|15|A 1" + QByteArray(307, '0') + " .9|Memory -17" + QByteArray(307, '0') + " .9|r 0",
        EntryId::score(0), "The score on A lies more than 6 SDs from its mean: please check it");
    row("a slip where the SD is so small a score lies infinitely far",
        "100|~tiny|A 1000 .9|Memory 100 .9|r 0", EntryId::score(0),
        "The score on A lies more than 6 SDs from its mean: please check it");
    // On a scale wide enough for both, two scores within 6 SDs whose difference overflows.
    row("scores too far apart: the farthest from the scale's mean",
        "0|1" + QByteArray(308, '0') + "|A 17" + QByteArray(307, '0') + " .9|Memory -175" +
            QByteArray(306, '0') + " .9|r 0",
        EntryId::score(1), "The score on Memory is too large to compute with");
    row("an SD so large the critical values overflow",
        "0|1" + QByteArray(308, '0') + "|A 1 0|B 2 0|r -.9", EntryId::scaleSd(),
        "The SD of the scale is too large to compute with");
    // Half the difference of two tests correlating .9 spreads √.05 SDs among people: of an SD of
    // 2 · 4.9e-324 that is below the smallest double, and the deviations' SD came out 0.
    row("an SD so small a spread falls below the doubles", "0|~subnormal|A 0 .3|B 0 0|r .9",
        EntryId::scaleSd(), "The SD of the scale is too small to compute with");
    // Every spread of an SD of 10^-304 is a normal double, but A's interval ± 1.96·10^-309 is not.
    row("an SD so small an interval falls below the doubles",
        "0|0." + QByteArray(303, '0') + "1|A 0 .9999999999|B 0 .5|r 0", EntryId::scaleSd(),
        "The SD of the scale is too small to compute with");
}

void TestProfile::refusalsComeOneAtATimeInOrder() {
    QFETCH(QByteArray, written);
    QFETCH(EntryId, entry);
    QFETCH(QString, message);
    coretest::checkRefusal(compute(written), entry, message);
}

// A score as far as 6 SDs from the scale's mean, either way and on any scale, is no slip.
void TestProfile::noSlipWithinSixSds_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("index scores, 6 SDs above and below")
        << QByteArray("100|15|A 190 .9|B 10 .9|r .5");
    QTest::newRow("scaled scores, 6 SDs above and below")
        << QByteArray("10|3|A 28 .9|B -8 .9|r .5");
    QTest::newRow("T scores, a hair within") << QByteArray("50|10|A 109.999 .9|B -9.999 .9|r .5");
    QTest::newRow("a scale of fractions") << QByteArray("0|.25|A 1.5 .9|B -1.5 .9|r 0");
}

void TestProfile::noSlipWithinSixSds() {
    QFETCH(QByteArray, written);
    const Outcome outcome = compute(written);
    QVERIFY2(std::holds_alternative<Results>(outcome), qPrintable(describe(outcome)));
}

void TestProfile::whatCorrelationsAllow_data() {
    QTest::addColumn<int>("tests");
    QTest::addColumn<QList<double>>("correlations"); // one for all, or one a pair
    QTest::addColumn<pf::CorrelationsKind>("kind");
    using K = pf::CorrelationsKind;
    QTest::newRow("uncorrelated") << 4 << QList<double>{0} << K::Invertible;
    QTest::newRow("all .99") << 6 << QList<double>{.99} << K::Invertible;
    QTest::newRow("three, each -.49") << 3 << QList<double>{-.49} << K::Invertible;
    QTest::newRow("twelve, each -.09") << 12 << QList<double>{-.09} << K::Invertible;
    QTest::newRow("the worked example's")
        << 5 << QList<double>{.52, .55, .56, .33, .63, .45, .40, .53, .35, .40} << K::Invertible;
    QTest::newRow("two tests at .9999") << 2 << QList<double>{.9999} << K::Invertible;
    // A group of people can show these, with the scores of some tests fully determined by the
    // others: three tests whose sum cannot vary, two tests that are one, twelve whose sum cannot
    // vary (-1/11 as near as a double holds it, its rounding no more than the tolerance).
    QTest::newRow("three, each -.5: their sum cannot vary")
        << 3 << QList<double>{-.5} << K::Singular;
    QTest::newRow("two tests correlating 1") << 2 << QList<double>{1} << K::Singular;
    QTest::newRow("two tests correlating -1") << 2 << QList<double>{-1} << K::Singular;
    QTest::newRow("A and B correlating 1 among three")
        << 3 << QList<double>{1, .5, .5} << K::Singular;
    QTest::newRow("twelve, each -1/11") << 12 << QList<double>{-1.0 / 11} << K::Singular;
    QTest::newRow("a null vector off the diagonal: .6, .8, 0")
        << 3 << QList<double>{.6, .8, 0} << K::Singular;
    QTest::newRow("two tests too close to 1 to tell apart")
        << 2 << QList<double>{1 - 1e-12} << K::NearlySingular;
    QTest::newRow("twelve, each -.0909090909: 1e-10 above singular")
        << 12 << QList<double>{-.0909090909} << K::NearlySingular;
    // No group of people could show these.
    QTest::newRow("twelve, each -.1") << 12 << QList<double>{-.1} << K::Impossible;
    QTest::newRow("twelve, each -.09090909091: 1e-10 below singular")
        << 12 << QList<double>{-.09090909091} << K::Impossible;
    QTest::newRow("each pair in range, yet no matrix")
        << 3 << QList<double>{.9, .9, -.9} << K::Impossible;
    QTest::newRow("A with B and B with C high, A with C low")
        << 3 << QList<double>{.95, .2, .95} << K::Impossible;
}

void TestProfile::whatCorrelationsAllow() {
    QFETCH(int, tests);
    QFETCH(QList<double>, correlations);
    QFETCH(pf::CorrelationsKind, kind);
    pf::Battery battery;
    battery.tests.assign(tests, {"", 0.9});
    if (correlations.size() == 1) {
        battery.correlationForEveryPair = correlations.front();
    } else {
        battery.correlations.assign(correlations.begin(), correlations.end());
    }
    QCOMPARE(pf::correlationsKind(battery), kind);
    // Only those no group could show are refused, with the message that says so.
    const auto refusal = pf::checkBattery(battery);
    QCOMPARE(refusal.has_value(), kind == pf::CorrelationsKind::Impossible);
    if (refusal) {
        QCOMPARE(refusal->message, std::string(pf::messages::notPositiveDefinite));
    }
}

// Singular and nearly singular correlations still judge every deviation and pair, which need no
// inverse; the line of the whole profile says in words why it cannot be judged; and no text holds
// a figure that is none.
void TestProfile::singularCorrelationsStillJudgeDeviationsAndPairs_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("wholeProfile");
    const QString singular = QString::fromUtf8(pf::singularProfile.data());
    QTest::newRow("three at -.5, a profile whose sum is the scale's")
        << QByteArray("100|15|A 110 .9|B 95 .9|C 95 .9|same -.5") << singular;
    QTest::newRow("A and B correlating 1")
        << QByteArray("100|15|A 110 .9|B 95 .9|C 100 .8|r 1 .5 .5") << singular;
    QTest::newRow("two tests correlating 1")
        << QByteArray("100|15|A 110 .9|B 95 .9|r 1") << singular;
    QTest::newRow("twelve at -1/11")
        << QByteArray("100|15|A 110 .9|B 95 .9|C 95 .9|D 100 .9|E 100 .9|F 100 .9|G 100 .9|"
                      "H 100 .9|I 100 .9|J 100 .9|K 100 .9|L 100 .9|same -0.09090909090909091")
        << singular;
    QTest::newRow("two tests too close to 1 to tell apart")
        << QByteArray("100|15|A 110 .9|B 95 .9|r .999999999999")
        << QString::fromUtf8(pf::nearlySingularProfile.data());
}

void TestProfile::singularCorrelationsStillJudgeDeviationsAndPairs() {
    QFETCH(QByteArray, written);
    QFETCH(QString, wholeProfile);
    for (const bool adjusted : {false, true}) {
        const Outcome outcome = compute(written, Level::NinetyFive, adjusted);
        const auto* results = std::get_if<Results>(&outcome);
        QVERIFY2(results, qPrintable(describe(outcome)));
        QVERIFY(!results->unusualness);
        const QStringList texts = everyText(*results);
        QCOMPARE(texts.at(texts.size() - 3), wholeProfile);
        for (const QString& text : texts) {
            QVERIFY2(!text.contains(QStringLiteral("nan")) && !text.contains(QStringLiteral("inf")),
                     qPrintable(text));
        }
        // The deviations and pairs are judged as ever: A lies 15 above B, and above the mean.
        QCOMPARE(results->pairs.front().value, 15.0);
        QVERIFY(results->deviations.front().value > 0);
        QVERIFY(results->pairs.front().p > 0 && results->pairs.front().p < 1);
        QVERIFY(std::isfinite(results->deviations.front().criticalValue));
    }
}

// Two tests correlating 1 differ by the same amount in everyone: their difference has an SD of 0
// among people, so how common a difference is, and how reliable, have no value; the tables say
// "no spread" and their notes what that means. Their p and verdict, from measurement error
// alone, stand.
void TestProfile::aContrastWithoutSpreadHasNoFrequencyNorReliability() {
    const Outcome outcome = compute("100|15|A 110 .9|B 95 .9|C 100 .8|r 1 .5 .5");
    const auto& results = std::get<Results>(outcome);
    const pf::Judgement& spreadless = results.pairs.front(); // A - B
    QCOMPARE(spreadless.sd, 0.0);
    QVERIFY(!spreadless.frequency && !spreadless.frequencyInDirection && !spreadless.reliability);
    QVERIFY(spreadless.significant); // 15 points against a critical difference of 13.15
    // The other pairs and every deviation spread.
    QVERIFY(results.pairs[1].frequency && results.pairs[2].frequency);
    for (const pf::Judgement& deviation : results.deviations) {
        QVERIFY(deviation.sd > 0 && deviation.frequency && deviation.reliability);
    }
    const pf::DisplayTexts texts = pf::formatResults(results);
    QCOMPARE(texts.pairs[0][PairColumn::Frequency], std::string("no spread"));
    QCOMPARE(texts.pairs[0][PairColumn::InThisDirection], std::string("no spread"));
    QCOMPARE(texts.pairs[0][PairColumn::Verdict], std::string("significant at the .05 level"));
    QVERIFY(texts.pairFrequencies.ends_with(
        ". No spread: the correlations leave no spread among people in this difference (its SD "
        "is 0), so how common it is has no value"));
    QCOMPARE(texts.deviationFrequencies, std::string(pf::deviationFrequencyNote));

    // With two tests, their deviations are half that difference, without spread too.
    const Outcome two = compute("100|15|A 110 .9|B 95 .9|r 1");
    const pf::DisplayTexts twoTexts = pf::formatResults(std::get<Results>(two));
    for (const auto& row : twoTexts.deviations) {
        QCOMPARE(row[DeviationColumn::Frequency], std::string("no spread"));
        QCOMPARE(row[DeviationColumn::Reliability], std::string("no spread"));
    }
    QVERIFY(twoTexts.deviationFrequencies.ends_with(
        ". No spread: the correlations leave no spread among people in this deviation (its SD is "
        "0), so how common it is and how reliable it is have no value"));
}

// A battery is what the window saves: its scores may be anything, even empty.
void TestProfile::savingABatteryReadsNoScores() {
    const Entries entries("50|10|Reading ~ .91|Writing abc .88|r .6");
    const auto outcome = pf::readBattery(entries.texts());
    const auto* battery = std::get_if<pf::Battery>(&outcome);
    QVERIFY(battery);
    QCOMPARE(battery->scale.mean, 50.0);
    QCOMPARE(battery->tests.at(1).name, std::string("Writing"));
    QCOMPARE(battery->tests.at(1).reliability, 0.88);
    QCOMPARE(battery->correlation({0, 1}), 0.6);
    // Nor is a score from another scale, which reading the battery alone never takes for a slip.
    const Entries otherScale("50|10|Reading 112 .91|Writing 1120 .88|r .6");
    QVERIFY(std::holds_alternative<pf::Battery>(pf::readBattery(otherScale.texts())));
    // The battery's own checks still hold.
    const Entries bad("50|10|Reading ~ .91|Writing ~ .88|r 1.5");
    const auto refused = pf::readBattery(bad.texts());
    QVERIFY(std::holds_alternative<pf::Refusal>(refused));
}

// The table's pairs, the correlations' order and the pair index agree for every battery size.
void TestProfile::pairsAreNumberedTheSameEverywhere() {
    for (int tests = pf::fewestTests; tests <= pf::mostTests; ++tests) {
        const std::vector<TestPair> pairs = pf::pairsOf(tests);
        QCOMPARE(static_cast<int>(pairs.size()), pf::pairCount(tests));
        for (int index = 0; index < static_cast<int>(pairs.size()); ++index) {
            QVERIFY(pairs[index].first < pairs[index].second);
            QCOMPARE(pf::pairIndex(pairs[index], tests), index);
        }
        std::vector<TestPair> byRow = pf::pairsByRow(tests);
        QCOMPARE(byRow.size(), pairs.size());
        std::vector<bool> seen(pairs.size());
        for (const TestPair pair : byRow) {
            seen[pf::pairIndex(pair, tests)] = true;
        }
        QVERIFY(std::all_of(seen.begin(), seen.end(), [](bool was) { return was; }));
    }
    QVERIFY((pf::pairsByRow(4)[2] == TestPair{1, 2}));
}

// Whatever the scores, a verdict is p below the alpha the note names, and the p shown lies on the
// same side of that alpha as written.
// A block pasted into a correlation: every shape and way of writing it, and every refusal. Three
// tests unless told: the correlations expected in pairsOf order (1-2, 1-3, 2-3), or the message.
void TestProfile::pastedMatrices_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("tests");
    QTest::addColumn<QString>("expected"); // the correlations, blank-separated, or the refusal
    const auto row = [](const char* name, const char* pasted, const char* expected, int tests = 3) {
        QTest::newRow(name) << QString::fromUtf8(pasted) << tests << QString::fromUtf8(expected);
    };
    row("full matrix, tabs", "1\t.52\t.45\n.52\t1\t.60\n.45\t.60\t1", ".52 .45 .60");
    row("full matrix, blanks and 1.00", "1.00 0.52 0.45\n0.52 1.00 0.60\n0.45 0.60 1.00",
        "0.52 0.45 0.60");
    row("lower triangle with the diagonal", "1\n.52 1\n.45 .60 1", ".52 .45 .60");
    row("lower triangle without it", ".52\n.45 .60", ".52 .45 .60");
    row("upper triangle with the diagonal", "1 .52 .45\n1 .60\n1", ".52 .45 .60");
    row("upper triangle without it", ".52 .45\n.60", ".52 .45 .60");
    row("upper triangle from a spreadsheet, empty cells below", "1\t.52\t.45\n\t1\t.60\n\t\t1",
        ".52 .45 .60");
    row("lower triangle, dashes on the diagonal and empty cells after",
        "-\t\t\n.52\t\u2013\t\n.45\t.60\t\u2014", ".52 .45 .60");
    row("names in a first row and column, blanks in the names",
        "\tBlock Design\tSimilarities\tDigit Span\nBlock Design\t1\t\t\n"
        "Similarities\t.52\t1\t\nDigit Span\t.45\t.60\t1",
        ".52 .45 .60");
    row("names before the numbers, separated by blanks",
        "Verbal Visual Memory\nVisual Comprehension .52\nWorking Memory .45 .60", ".52 .45 .60");
    row("a manual's two-digit table", "52\n45 60", ".52 .45 .60");
    row("two digits with 100 on the diagonal and a negative one", "100\n52 100\n-5 60 100",
        ".52 -.05 .60");
    row("a decimal comma with semicolons", "1;0,52;0,45\n0,52;1;0,60\n0,45;0,60;1",
        "0.52 0.45 0.60");
    row("a decimal comma with tabs", "0,52\n0,45\t0,60", "0.52 0.45 0.60");
    row("Windows line ends and blank lines", "\r\n.52\r\n\r\n.45 .60\r\n", ".52 .45 .60");
    row("two tests: one number with its diagonal", "1 .3\n.3 1", ".3", 2);
    // Refusals, nothing filled.
    row("a block of the wrong size", ".52\n.45 .60 .7",
        "Row 2 of the pasted matrix holds 3 numbers, where a lower triangle without its "
        "diagonal of 3 tests holds 2");
    row("too many rows", ".1\n.2\n.3\n.4\n.5",
        "The pasted matrix has 5 rows of numbers, and the correlations of 3 tests take 3 (a "
        "full matrix, or a triangle with its diagonal) or 2 (a triangle without it)");
    row("a row that fits no shape", "1 .5\n.5 1\n.1 .2",
        "Row 1 of the pasted matrix holds 2 numbers, which fits no matrix of 3 tests: a full "
        "matrix or a triangle of them starts with 3, 2 or 1");
    row("a short row in a full matrix", "1 .52 .45\n.52 1\n.45 .60 1",
        "Row 2 of the pasted matrix holds 2 numbers, where a full matrix of 3 tests holds 3");
    row("a cell that is no number", ".52\n.45 abc",
        "Row 3, column 2 of the pasted matrix, \"abc\", is no number");
    row("a decimal comma between blanks", ".52\n0,45 .60",
        "Row 3, column 1 of the pasted matrix, \"0,45\", is no number: between blanks a decimal "
        "comma cannot be told from a separator, so type a point, or separate the numbers by "
        "tabs or semicolons");
    row("a dash off the diagonal", ".52\n- .60",
        "Row 3, column 1 of the pasted matrix, \"-\", is no number");
    row("a full matrix that is not symmetric", "1 .52 .45\n.54 1 .60\n.45 .60 1",
        "Row 2, column 1 of the pasted matrix, .54, differs from row 1, column 2, .52: a full "
        "matrix must be symmetric");
    row("a diagonal that is not 1", ".9\n.52 1\n.45 .60 1",
        "Row 1, column 1 of the pasted matrix lies on the diagonal, and must be 1, 100 or a dash");
    row("a correlation above 1", ".52\n1.45 .60",
        "Row 3, column 1 of the pasted matrix, 1.45, is no correlation: correlations range from "
        "-1 to 1");
    row("three digits are no two-digit table", "52\n45 600",
        "Row 2, column 1 of the pasted matrix, 52, is no correlation: correlations range from -1 "
        "to 1");
    row("names alone", "Verbal Visual\nMemory", "The pasted text holds no numbers");
}

void TestProfile::pastedMatrices() {
    QFETCH(QString, pasted);
    QFETCH(int, tests);
    QFETCH(QString, expected);
    const QByteArray bytes = pasted.toUtf8();
    const auto read =
        pf::readPastedMatrix(std::string_view(bytes.constData(), bytes.size()), tests);
    if (const auto* refusal = std::get_if<pf::PasteRefusal>(&read)) {
        QCOMPARE(QString::fromStdString(refusal->message), expected);
        return;
    }
    QStringList correlations;
    for (const std::string& text : std::get<std::vector<std::string>>(read)) {
        correlations.append(QString::fromStdString(text));
    }
    QCOMPARE(correlations.join(QLatin1Char(' ')), expected);
}

// Ctrl+V pastes a block only where the clipboard holds more than one number.
void TestProfile::severalNumbersMakeABlock_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("block");
    QTest::newRow("one number") << QStringLiteral(" .85 ") << false;
    QTest::newRow("one with a decimal comma") << QStringLiteral("0,85") << false;
    QTest::newRow("a word") << QStringLiteral("Verbal") << false;
    QTest::newRow("two on a line") << QStringLiteral(".52 .45") << true;
    QTest::newRow("two on two lines") << QStringLiteral(".52\n.45") << true;
    QTest::newRow("semicolons") << QStringLiteral("0,52;0,45") << true;
}

void TestProfile::severalNumbersMakeABlock() {
    QFETCH(QString, pasted);
    QFETCH(bool, block);
    const QByteArray bytes = pasted.toUtf8();
    QCOMPARE(pf::holdsSeveralNumbers(std::string_view(bytes.constData(), bytes.size())), block);
}

// A test moved or removed takes its correlations along: each pair of the new order reads the
// correlation of the same two tests before.
void TestProfile::correlationsGoWithTheirTests_data() {
    QTest::addColumn<QList<int>>("from");
    QTest::addColumn<int>("tests");
    QTest::addColumn<QList<int>>("taken");
    // Among 4 tests the pairs are 01 02 03 12 13 23, indexed 0 to 5.
    QTest::newRow("none moved") << QList<int>{0, 1, 2, 3} << 4 << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("the third moved up")
        << QList<int>{0, 2, 1, 3} << 4 << QList<int>{1, 0, 2, 3, 5, 4};
    QTest::newRow("the first moved down")
        << QList<int>{1, 0, 2, 3} << 4 << QList<int>{0, 3, 4, 1, 2, 5};
    QTest::newRow("the second removed") << QList<int>{0, 2, 3} << 4 << QList<int>{1, 2, 5};
    QTest::newRow("the last removed") << QList<int>{0, 1, 2} << 4 << QList<int>{0, 1, 3};
    QTest::newRow("the first of three removed") << QList<int>{1, 2} << 3 << QList<int>{2};
}

void TestProfile::correlationsGoWithTheirTests() {
    QFETCH(QList<int>, from);
    QFETCH(int, tests);
    QFETCH(QList<int>, taken);
    const std::vector<int> order(from.begin(), from.end());
    const std::vector<int> pairs = pf::pairsTakenAlong(order, tests);
    QCOMPARE(QList<int>(pairs.begin(), pairs.end()), taken);
}

void TestProfile::verdictsFollowPAndTheAlphaShown() {
    for (const bool adjusted : {false, true}) {
        for (const Level level : {Level::Ninety, Level::NinetyFive, Level::NinetyNine}) {
            for (int shift = 0; shift < 40; ++shift) {
                const QByteArray written = "100|15|A " + QByteArray::number(100 + shift * 0.37) +
                                           " .9|B 100 .85|C " +
                                           QByteArray::number(100 - shift * 0.2) + " .8|r .6 .5 .4";
                const Outcome outcome = compute(written, level, adjusted);
                const auto& results = std::get<Results>(outcome);
                const pf::DisplayTexts texts = pf::formatResults(results);
                for (std::size_t test = 0; test < results.deviations.size(); ++test) {
                    const pf::Judgement& judged = results.deviations[test];
                    QCOMPARE(judged.significant, judged.p < judged.alpha);
                    QCOMPARE(judged.significant, std::abs(judged.value) > judged.criticalValue);
                    QCOMPARE(texts.deviations[test][DeviationColumn::Verdict],
                             std::string(pf::wordsOf(pf::verdictOf(judged))));
                }
                for (const pf::Judgement& judged : results.pairs) {
                    QCOMPARE(judged.significant, judged.p < judged.alpha);
                    const double expected =
                        quorvel::alphaOf(level) / (adjusted ? pf::pairCount(3) : 1);
                    QCOMPARE(judged.alpha, expected);
                }
            }
        }
    }
}

void TestProfile::formatAlpha_data() {
    QTest::addColumn<double>("alpha");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow(".05") << .05 << 3 << ".05";
    QTest::newRow(".10 keeps two decimals") << .10 << 3 << ".10";
    QTest::newRow(".01 / 5") << .01 / 5 << 3 << ".002";
    QTest::newRow(".05 / 3: three significant digits") << .05 / 3 << 3 << ".0167";
    QTest::newRow(".05 / 66") << .05 / 66 << 3 << ".000758";
    QTest::newRow(".05 / 3 beside a p of five decimals") << .05 / 3 << 5 << ".01667";
    QTest::newRow(".05 beside a p of four decimals") << .05 << 4 << ".05";
    QTest::newRow(".1 / 6") << .1 / 6 << 3 << ".0167";
}

void TestProfile::formatAlpha() {
    QFETCH(double, alpha);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(quorvel::formatAlpha(alpha, decimals)), text);
}

void TestProfile::entryText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("a reliability") << .92 << ".92";
    QTest::newRow("a negative correlation") << -.35 << "-.35";
    QTest::newRow("a mean") << 100.0 << "100";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("no exponent") << 1e-7 << ".0000001";
    QTest::newRow("as many digits as the double needs") << 0.1 + 0.2 << ".30000000000000004";
    QTest::newRow("a fraction of a scale") << 2.5 << "2.5";
}

void TestProfile::entryText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(pf::entryText(value)), text);
}

// The axis of the chart: whole steps of one or more SDs from the scale's mean, counted, never
// summed; where the doubles cannot divide the span, no axis, and where the figures cannot be
// told apart or written short, a plain one.
void TestProfile::chartAxis_data() {
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sd");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<quorvel::chart::AxisKind>("kind");
    QTest::addColumn<QString>("ticks"); // the figures, a blank between them
    using K = quorvel::chart::AxisKind;
    const double smallest = std::numeric_limits<double>::denorm_min();
    QTest::newRow("index scores") << 100.0 << 15.0 << 80.0 << 120.0 << K::Divided
                                  << QStringLiteral("55 70 85 100 115 130 145");
    QTest::newRow("scaled scores")
        << 10.0 << 3.0 << 4.0 << 16.0 << K::Divided << QStringLiteral("1 4 7 10 13 16 19");
    QTest::newRow("T scores") << 50.0 << 10.0 << 35.0 << 65.0 << K::Divided
                              << QStringLiteral("20 30 40 50 60 70 80");
    QTest::newRow("6 SDs either way: twelve steps of one SD")
        << 100.0 << 15.0 << 10.0 << 190.0 << K::Divided
        << QStringLiteral("10 25 40 55 70 85 100 115 130 145 160 175 190");
    QTest::newRow("wider than twelve SDs: steps of two")
        << 100.0 << 15.0 << -5.0 << 190.0 << K::Divided
        << QStringLiteral("-20 10 40 70 100 130 160 190");
    QTest::newRow("a scale of quarters") << 0.0 << .25 << -.5 << .5 << K::Divided
                                         << QStringLiteral("-0.75 -0.5 -0.25 0 0.25 0.5 0.75");
    QTest::newRow("a huge mean whose doubles still divide an SD of 1")
        << 1e12 << 1.0 << 1e12 - 1 << 1e12 + 1 << K::Divided
        << QStringLiteral("999999999997 999999999998 999999999999 1000000000000 1000000000001 "
                          "1000000000002 1000000000003");
    QTest::newRow("mean 1000000000, SD .0001: long figures")
        << 1e9 << 1e-4 << 1e9 << 1e9 << K::Divided
        << QStringLiteral("999999999.9997 999999999.9998 999999999.9999 1000000000 "
                          "1000000000.0001 1000000000.0002 1000000000.0003");
    // Once hung the window: the step is less than half the last digit of the mean.
    QTest::newRow("mean 1000000000, SD .00000005")
        << 1e9 << 5e-8 << 1e9 << 1e9 << K::None << QString();
    QTest::newRow("a huge mean with a tiny SD")
        << 1e15 << 1.0 << 1e15 << 1e15 << K::None << QString();
    QTest::newRow("an SD of the smallest double")
        << 0.0 << smallest << -smallest << smallest << K::None << QString();
    QTest::newRow("tiny values near the smallest doubles: figures too long to write")
        << 0.0 << 1e-320 << -1e-320 << 1e-320 << K::Plain << QString();
    QTest::newRow("three SDs beyond the doubles")
        << 0.0 << 1e308 << 0.0 << 0.0 << K::None << QString();
    QTest::newRow("values beyond the doubles")
        << 0.0 << 1.0 << -1.0 << std::numeric_limits<double>::infinity() << K::None << QString();
}

void TestProfile::chartAxis() {
    QFETCH(double, mean);
    QFETCH(double, sd);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(quorvel::chart::AxisKind, kind);
    QFETCH(QString, ticks);
    const quorvel::chart::Axis axis =
        quorvel::chart::axisFor(mean, sd, lowest, highest, quorvel::decimalsForUnits(sd));
    QCOMPARE(axis.kind, kind);
    QStringList texts;
    for (const quorvel::chart::Tick& tick : axis.ticks) {
        texts.append(QString::fromStdString(tick.text));
    }
    QCOMPARE(texts.join(QLatin1Char(' ')), ticks);
    if (kind == quorvel::chart::AxisKind::None) {
        QVERIFY(!axis.whyNone.empty());
        return;
    }
    // Every value drawn lies on the axis, the ticks at the scale's mean plus whole steps.
    QVERIFY(axis.low <= std::min(lowest, mean - 3 * sd));
    QVERIFY(axis.high >= std::max(highest, mean + 3 * sd));
    QCOMPARE(quorvel::chart::fractionOf(axis, axis.low), 0.0);
    QCOMPARE(quorvel::chart::fractionOf(axis, axis.high), 1.0);
    // Within the rounding of the doubles there.
    for (const quorvel::chart::Tick& tick : axis.ticks) {
        const double steps = std::round((tick.value - mean) / sd);
        const double spacing =
            std::nextafter(std::abs(tick.value), std::numeric_limits<double>::infinity()) -
            std::abs(tick.value);
        QVERIFY(std::abs(tick.value - (mean + steps * sd)) <= 2 * spacing);
    }
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
