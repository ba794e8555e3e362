#pragma once

// How every window writes its figures. All of them round the double's exact value to the
// nearest, write a full stop as the decimal point, use no exponent, and never show a negative
// zero. A value exactly halfway between two shown ones (only a value that is an exact half in
// binary can be) goes away from zero, as by hand and in a spreadsheet: 10.625 is "10.63".

#include "distributions.h"

#include <string>
#include <string_view>

namespace quorvel {

// Where an exact half goes. The calculator keeps the even digit its result has always shown
// (.28125 is ".2812" there); every other figure goes away from zero.
enum class Halves { AwayFromZero, ToEven };

// `decimals` digits after the point, with the zero before it ("0.25", "-2.58").
std::string formatFixed(double value, int decimals, Halves halves = Halves::AwayFromZero);

// A number's text without the zero before the point (".25", "-.5"); any other as it is ("0",
// "1.5").
std::string withoutLeadingZero(std::string text);

// A number as an entry shows it when it comes from a file: the shortest text that reads back as
// the very same double, in fixed notation, without the zero before the point (".92", "-.35",
// "100", "0").
std::string entryText(double value);

// Four decimals without the zero before the point, as reports write coefficients (".6250",
// "-1.5000", "1.0000").
std::string formatCoefficient(double value, Halves halves = Halves::AwayFromZero);

// How many decimals a figure in the tests' own units needs, so that none shows as 0 when it is
// not: two where the smaller SD is 1 or more, and one more for each power of ten below that
// (SD .5: 3, SD .001: 5).
int decimalsForUnits(double smallerSd);

// p in the APA way, against the alpha a verdict is reached at: "p = .059", "p = 1.000",
// "p < .001". Where p and alpha are the same at three decimals, as many more as it takes to
// tell them apart (".0499", ".0501"; "p < .0001" against an alpha of .0002), so that the p shown
// and a verdict of p < alpha never disagree. A p shown as below a bound is below alpha too:
// against an alpha under .001, as many decimals as bring the bound to alpha or under
// ("p = .0004" and "p < .0001" against .0005).
std::string formatP(double p, double alpha);
// The same p in a table's column headed "p", as APA tables write it: ".330", "< .001".
std::string formatPCell(double p, double alpha);

// A share as a percentage with one decimal ("29.2 %"); one that rounds to 0 is "< 0.1 %".
std::string formatPercentage(double share);

// "90 %", "95 %", "99 %".
std::string formatLevel(Level level);

// An alpha as reports name a level of significance: at least `decimals` decimals and three
// significant digits, without trailing zeros beyond the second decimal or the zero before the
// point (".05", ".0167", ".000758").
std::string formatAlpha(double alpha, int decimals);
// What the level leaves out: ".10", ".05", ".01".
std::string formatAlpha(Level level);

// A verdict at the level of significance written as formatAlpha writes it: "significant at the
// .05 level", "not significant at the .005 level".
std::string formatVerdict(bool significant, std::string_view alpha);

// A verdict in the APA way, at the level of significance: "p = .025, significant at the .05
// level", "p = .059, not significant at the .05 level". `significant` is p < alphaOf(level),
// which the p shown never contradicts.
std::string formatSignificance(double p, bool significant, Level level);

} // namespace quorvel
