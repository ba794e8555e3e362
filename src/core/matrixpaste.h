#pragma once

// Reading a matrix of correlations pasted at once into the Profile window, as manuals and
// spreadsheets hold them: one row a line, the numbers separated by tabs, blanks or semicolons
// (tabs where a line has one, else semicolons where a line has one, else blanks). The block may
// be
//   - the full k×k matrix, which must be symmetric;
//   - its lower triangle, row i holding the correlations with tests 1 to i − 1, with or without
//     the diagonal;
//   - its upper triangle, row i holding those with tests i + 1 to k, with or without the
//     diagonal;
// and may have a first row of names (a row without numbers) and a first column of them (a name
// is the text before a row's first number, blanks included). A diagonal cell reads 1, 1.00, 100
// or a dash. ".52" and "0.52" read as .52, and so does "52" where every correlation of the block
// is a whole number of two digits or fewer, as in a manual's two-digit tables; in a block
// separated by tabs or semicolons a decimal comma reads as a point ("0,52").

#include "battery.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvel::profile {

// Whether a text pasted holds more than one number: a block, not a single entry's number.
bool holdsSeveralNumbers(std::string_view text);

// The correlations of `tests` tests as the entries show them (".52", "0.52", "-.05"), one a pair
// in pairsOf order; or why the block does not fit, naming the row and column of the block at
// fault (counted from 1, the names not counted).
struct PasteRefusal {
    std::string message;
};
std::variant<std::vector<std::string>, PasteRefusal> readPastedMatrix(std::string_view text,
                                                                      int tests);

} // namespace quorvel::profile
