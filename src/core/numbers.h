#pragma once

// Reading what the user typed into an entry, and the keys an entry lets through.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The most characters an entry of a number in a Tools window holds.
inline constexpr std::size_t numberEntryLength = 10;
// The most characters of a test's name ("Processing Speed Index" and longer).
inline constexpr std::size_t testNameLength = 40;

// Reads a text that is, once the blanks around it are dropped (withoutBlanksAround), wholly an
// optional leading minus and digits with at most one decimal point, with at least one digit
// (".5", "5.", "-.5", " .85 "); anything else is no number. A number beyond the double range
// reads as an infinity, one too small to tell from zero as zero.
std::optional<double> readNumber(std::string_view text);

// The text without the blanks around it: spaces, tabs, line breaks, and the no-break, figure,
// thin and narrow no-break spaces (U+00A0, U+2007, U+2009, U+202F) that documents set beside
// figures, as a number copied from a PDF or a spreadsheet's cell brings them.
std::string_view withoutBlanksAround(std::string_view text);

// The calculator's own reading of its entries: the leading decimal number of a text, after
// optional blanks and an optional sign, digits with at most one decimal point. Whatever follows
// is ignored; a text without digits reads as 0. The result is always finite.
double parseCoefficient(std::string_view text);

// What an entry takes.
enum class Characters {
    Digits,        // a whole number: digits only
    Decimal,       // digits and a decimal point
    SignedDecimal, // digits, a decimal point and a minus sign
};

// The keys an entry lets through, judged by the character code a key types: digits, Backspace,
// Tab, and the decimal point and the minus sign where the entry takes them. Where in the text a
// minus sign may go is the entry's to judge.
bool acceptsKeyCode(Characters characters, char32_t code);

// The messages of an entry named by a noun phrase ("SD of the first test"), the same in every
// window: "Please enter the SD of the first test", "The SD of the first test must be a number",
// "The SD of the first test must be greater than 0".
std::string missingMessage(std::string_view noun);
std::string notANumberMessage(std::string_view noun);
// The same for the text `typed` into an entry that takes `characters`, saying how to type a
// figure written with a comma: "The reliability of the first test must be a number: type it
// with a point, as 0.85" for "0,85" (the figure itself with a point for its one comma, where
// that reads as a number), and, in an entry of whole numbers, "...: type it without commas, as
// 1000" for "1,000".
std::string notANumberMessage(std::string_view noun, std::string_view typed, Characters characters);
std::string notPositiveMessage(std::string_view noun);
std::string tooLargeMessage(std::string_view noun);
// "The SD of the scale is too small to compute with": figures built from it would fall below the
// doubles that keep every digit.
std::string tooSmallMessage(std::string_view noun);
// Whether `value` lies from `low` to `high`, both included; no number that is not one does.
bool within(double value, double low, double high);
// Whether `value` is a whole number of at least `least` (a count: of controls, of a sample);
// neither an infinity nor a number that is not one is.
bool isWholeNumberOfAtLeast(double value, double least);
// A score further than this many SDs from its mean is taken for a typing slip (1120 for 112):
// not one person in a hundred million lies that far out.
inline constexpr double slipDistanceInSds = 6.0;
// Whether `score` lies more than slipDistanceInSds SDs from `mean`, for a finite mean and score
// and an SD above 0; exactly that far is not a slip.
bool looksLikeSlip(double score, double mean, double sd);
// "The score on the first test lies more than 6 SDs from its mean: please check it"
std::string slipMessage(std::string_view noun);
// "SD of the first test must range from 0.00 to 1.00": the noun with a capital first letter.
std::string rangeMessage(std::string_view noun, std::string_view low, std::string_view high);

// What is wrong with a test's name (UTF-8) for the entry that shows it, as the end of a sentence
// that begins with the name's noun: more than testNameLength characters as the entry counts them
// (in UTF-16 units: a character beyond U+FFFF counts twice), "must be at most 40 characters"; a
// tab, a line break or another control character, "must be on one line, without tabs". Nothing
// for a name the entry holds as it is.
std::optional<std::string> nameFault(std::string_view name);

} // namespace quorvel
