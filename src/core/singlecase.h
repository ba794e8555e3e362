#pragma once

// The computation behind the Single Case window: does one person (the case) show a deficit
// against a small control sample, and is the gap between two tasks a dissociation?
//
// For each task, with the case's score x and the controls' mean m, SD s and number n:
//   t      = (x − m) / (s·√((n + 1)/n)) on n − 1 degrees of freedom (Crawford & Howell, 1998),
//            p one-tailed in the deficit's direction and two-tailed; a deficit where the
//            one-tailed p is below alpha, 1 − the confidence level;
//   Z-CC   = (x − m) / s, with its interval from the non-central t (Crawford & Garthwaite,
//            2002): the non-centralities δ for which the non-central t on n − 1 degrees of
//            freedom has Z-CC·√n at its 1 − alpha/2 and alpha/2 quantiles, divided by √n;
//   share  = the estimated share of people beyond the case in the deficit's direction, the
//            one-tailed p itself, with the interval Φ(limits of Z-CC) (below the case), or
//            1 − Φ of them (above it).
// For two tasks, with z = Z-CC of each and r the controls' correlation:
//   Z-DCC  = (z₁ − z₂) / √(2 − 2r);
//   the revised standardized difference test (Crawford & Garthwaite, 2005), t signed like
//   z₁ − z₂ with |t| = √((−b + √(b² − 4ad)) / (2a)), a = (1 + r)(1 − r²),
//   b = (1 − r)(4(n − 1)² + 4(1 + r)(n − 1) + (1 + r)(5 + r)),
//   d = −2(z₁ − z₂)²·n(n − 1)²/(n + 1), two-tailed p on n − 1 degrees of freedom; half of it is
//   the share of controls with a larger difference in the same direction;
//   a classical dissociation: a deficit on one task only and the test significant at alpha; a
//   strong one: deficits on both and the test significant.
//
// The window hands over its entries as typed and the options; it gets back either the figures
// (and, through formatResults, their texts) or the first refusal, which names the entry the user
// must correct. The second task is optional: with its name, its three numbers and the
// correlation all empty, one task is judged. Refusals come in this order:
//   1. going through the entries in the order of the Entry enumeration, a number that is empty
//      or does not read as a number; once anything of the second task (its name, a number or
//      the correlation) is filled, its first empty number is refused with
//      messages::secondTaskIncompleteMessage;
//   2. going through the entries in order again, an SD that is not above 0, a number of
//      controls that is not a whole number of at least 2, a correlation outside -1 to 1, then
//      one of exactly 1 or -1;
//   3. a score, mean or SD beyond the double range, in order, then a figure beyond it (a
//      task's Z-CC or the limits of its interval, the difference of the two Z-CCs, Z-DCC or the
//      test's t), naming the score, mean or SD of the largest magnitude among those it is built
//      from.
// No score is taken for a slip, however far it lies: patients far below small, tight control
// samples are this window's daily work. A name is never refused: the window keeps it to
// nameLength characters, and its texts show it on one line.

#include "distributions.h"
#include "enumarray.h"
#include "numbers.h"
#include "refusal.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::singlecase {

// The entries in the window's order.
enum class Entry {
    FirstName,
    FirstScore,
    FirstMean,
    FirstSd,
    SecondName,
    SecondScore,
    SecondMean,
    SecondSd,
    Controls,
    Correlation,
    Count
};

enum class Task { First, Second, Count };

// The columns of the table, a row per task.
enum class Column {
    Task,
    T,
    DegreesOfFreedom,
    OneTailedP,
    TwoTailedP,
    Verdict,
    Zcc,
    ZccInterval,
    Share,
    Count
};

// The lines shown for two tasks.
enum class Line { StandardizedDifference, DifferenceTest, LargerDifference, Dissociation, Count };

enum class Verdict { Deficit, NoDeficit };

enum class Dissociation { Classical, Strong, None };

using Texts = EnumArray<Entry, std::string_view>;
using Refusal = quorvel::Refusal<Entry>;

// The most characters of a task's name.
inline constexpr std::size_t nameLength = testNameLength;

struct Options {
    Level level = Level::NinetyFive;
    // "Lower scores show a deficit": unchecked for times and errors.
    bool lowerIsDeficit = true;
};

// The names take any text; the other entries are numbers.
bool isName(Entry entry);
// What an entry holds, as its messages name it: "SD of the controls on the first task".
constexpr std::string_view nounOf(Entry entry) {
    switch (entry) {
    case Entry::FirstName:
        return "name of the first task";
    case Entry::FirstScore:
        return "score of the case on the first task";
    case Entry::FirstMean:
        return "mean of the controls on the first task";
    case Entry::FirstSd:
        return "SD of the controls on the first task";
    case Entry::SecondName:
        return "name of the second task";
    case Entry::SecondScore:
        return "score of the case on the second task";
    case Entry::SecondMean:
        return "mean of the controls on the second task";
    case Entry::SecondSd:
        return "SD of the controls on the second task";
    case Entry::Controls:
        return "number of controls";
    case Entry::Correlation:
    case Entry::Count:
        break;
    }
    return "correlation between the tasks in the controls";
}
// The text of its label and its accessible name: "SD of the controls on the first task",
// "Number of controls".
std::string labelOf(Entry entry);
// The check box of the direction.
inline constexpr std::string_view lowerIsDeficitLabel = "Lower scores show a deficit";
// The scores and means take a minus sign, the SDs a point, the number of controls digits alone,
// the correlation both; for a name, Characters::SignedDecimal, which the window does not use.
Characters charactersOf(Entry entry);

namespace messages {
inline constexpr std::string_view controlsNotWhole =
    "The number of controls must be a whole number of at least 2";
inline constexpr std::string_view correlationOfOne =
    "The difference between the tasks cannot be tested when their correlation is 1.00 or -1.00";
// "Please enter the SD of the controls on the second task, or leave the second task empty"
std::string secondTaskIncompleteMessage(std::string_view noun);
} // namespace messages

// A range on the scale of Z-CC, or of a share from 0 to 1.
struct Interval {
    double low;
    double high;
};

struct TaskResults {
    double zcc;         // (x − m) / s
    double t;           // Crawford & Howell
    double oneTailedP;  // in the deficit's direction: also the share beyond the case
    double twoTailedP;  // twice the smaller tail
    Verdict verdict;    // a deficit when the one-tailed p is below alpha
    Interval zInterval; // of Z-CC, at the level
    Interval shareInterval;
};

struct DifferenceResults {
    double zdcc;        // (z₁ − z₂) / √(2 − 2r)
    double t;           // the revised standardized difference test, signed like z₁ − z₂
    double p;           // two-tailed
    bool significant;   // p below alpha
    double largerShare; // controls with a larger difference in its direction: p / 2
    Dissociation dissociation;
};

// Every figure is finite.
struct Results {
    Options options;
    double degreesOfFreedom; // the number of controls − 1
    // The names as shown, from taskName.
    EnumArray<Task, std::string> names;
    // The second is absent for one task.
    EnumArray<Task, std::optional<TaskResults>> tasks;
    std::optional<DifferenceResults> difference;
};

// Validates the entries in the order above, then computes.
Outcome<Results, Entry> computeSingleCase(const Texts& texts, Options options);

// The formulas, for finite figures, a whole number of controls of at least 2 and |r| < 1.
double crawfordHowellT(double zcc, double controls);
// The interval of Z-CC. Up to 10^6 degrees of freedom, δ is found by root finding (TOMS 748) on
// the non-central t's distribution function: by Boost's series where |Z-CC·√n| is at most
// seriesReach, beyond it by nonCentralTBelowByIntegral, solved for δ / (Z-CC·√n) so that no
// figure overflows however far the case lies (Boost's series grows slow and loses digits there,
// and cannot go beyond a δ of about 65000). Above 10^6 degrees of freedom the limits come from
// the Cornish-Fisher expansion of the non-central t to its third cumulant, exact there to about
// ν^-1.5 of Z-CC.
Interval zccInterval(double zcc, double controls, Level level);
// (z₁ − z₂) / √(2 − 2r); infinite only where the true value is beyond the double range.
double standardizedDifference(double z1, double z2, double r);
// The test's t, in a form that neither cancels nor overflows: t² = −2d / (b + √(b² − 4ad)),
// with b, d and a scaled by (n − 1)².
double revisedStandardizedDifferenceT(double z1, double z2, double r, double controls);
Dissociation dissociationOf(bool firstDeficit, bool secondDeficit, bool significant);

// The distribution function of the non-central t, P(T ≤ t) on `degreesOfFreedom` with
// non-centrality δ: by Boost's series (for |δ| up to about 65000), and by its definition
// T = (Z + δ) / √(χ²/ν), the integral over the normal Z of the chi-squared tail (Gauss-Kronrod),
// which reaches any δ and is accurate to about 10^-11 where |t| is large (beyond seriesReach,
// where the window uses it), up to 10^6 degrees of freedom.
inline constexpr double seriesReach = 1000.0;
double nonCentralTBelowBySeries(double t, double degreesOfFreedom, double delta);
double nonCentralTBelowByIntegral(double t, double degreesOfFreedom, double delta);

// "First task" or "Second task" for a name that is empty or blank, else the name on one line:
// blanks around it dropped, and every run of blanks, tabs and line breaks within a space.
std::string taskName(Task task, std::string_view typed);
// "Task", "t", "df", "p (one-tailed)", "p (two-tailed)", "Verdict", "Z-CC",
// "Interval of Z-CC", and "People below the case" or, when higher scores show a deficit,
// "People above the case".
std::string_view headerOf(Column column, bool lowerIsDeficit);
// "Standardized difference (Z-DCC)", "Revised standardized difference test", "Controls with a
// larger difference", "Dissociation".
std::string_view nameOf(Line line);
// "deficit", "no deficit".
std::string_view wordsOf(Verdict verdict);
// "classical dissociation", "strong dissociation", "no dissociation".
std::string_view wordsOf(Dissociation dissociation);

// A share from 0 to 1 as a percentage with two decimals, "4.80 %"; one that rounds to 0.00 is
// "< 0.01 %", one that rounds to 100.00 is "> 99.99 %", since no share of people beyond a case
// is ever exactly none or all.
std::string formatShare(double share);
// "4.80 % (0.96 % to 12.44 %)"
std::string formatShareWithInterval(double share, const Interval& interval);

// The texts of a row, per column.
using RowTexts = EnumArray<Column, std::string>;

struct DisplayTexts {
    // The second row is absent for one task.
    EnumArray<Task, std::optional<RowTexts>> rows;
    // Present for two tasks.
    std::optional<EnumArray<Line, std::string>> lines;
    // What the verdicts were reached at: "A deficit: a one-tailed p below .05." and for two
    // tasks then " A dissociation: a deficit on one task or both, and the difference test's
    // two-tailed p below .05."
    std::string note;
};

// t, Z-CC, Z-DCC and the intervals with two decimals, df whole, p in the APA way without its
// leading "p" (".048", "< .001") against alpha, the shares as formatShare writes them; the line
// of the test "t = 1.01, p = .319", its t the square root the test defines (Z-DCC carries the
// direction). Every figure takes the ASCII minus, as a spreadsheet reads it.
DisplayTexts formatResults(const Results& results);

} // namespace quorvel::singlecase
