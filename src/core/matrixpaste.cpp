#include "matrixpaste.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace quorvel::profile {

namespace {

enum class Separator { Tab, Semicolon, Blank };

enum class Shape { Full, LowerWithDiagonal, LowerWithout, UpperWithDiagonal, UpperWithout };

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (!withoutBlanksAround(line).empty()) {
            lines.push_back(line);
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

Separator separatorOf(const std::vector<std::string_view>& lines) {
    const auto anyHas = [&lines](char separator) {
        return std::any_of(lines.begin(), lines.end(), [separator](std::string_view line) {
            return line.find(separator) != std::string_view::npos;
        });
    };
    return anyHas('\t') ? Separator::Tab : anyHas(';') ? Separator::Semicolon : Separator::Blank;
}

// The cells of a line, without the blanks around each; a blank-separated line has no empty ones.
std::vector<std::string_view> cellsOf(std::string_view line, Separator separator) {
    std::vector<std::string_view> cells;
    const char mark = separator == Separator::Tab ? '\t' : ';';
    while (true) {
        const std::size_t end =
            separator == Separator::Blank ? line.find_first_of(" \t") : line.find(mark);
        const std::string_view cell = withoutBlanksAround(line.substr(0, end));
        if (separator != Separator::Blank || !cell.empty()) {
            cells.push_back(cell);
        }
        if (end == std::string_view::npos) {
            return cells;
        }
        line = line.substr(end + 1);
    }
}

bool isDash(std::string_view cell) {
    return cell == "-" || cell == "\u2013" || cell == "\u2014";
}

// A cell's number as an entry takes it, a decimal comma made a point where the block allows it.
std::optional<std::string> numberText(std::string_view cell, bool commaIsPoint) {
    std::string text(cell);
    if (commaIsPoint) {
        std::replace(text.begin(), text.end(), ',', '.');
    }
    if (!readNumber(text)) {
        return std::nullopt;
    }
    return text;
}

bool isTwoDigitWhole(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    return !text.empty() && text.size() <= 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ".52", "-.05" for the whole numbers of a two-digit table.
std::string fromHundredths(const std::string& whole) {
    const bool negative = whole.front() == '-';
    std::string digits = negative ? whole.substr(1) : whole;
    digits.insert(0, 2 - digits.size(), '0');
    return (negative ? "-." : ".") + digits;
}

std::string place(int row, int column) {
    return "Row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
           " of the pasted matrix";
}

std::string_view nameOf(Shape shape) {
    switch (shape) {
    case Shape::Full:
        return "a full matrix";
    case Shape::LowerWithDiagonal:
        return "a lower triangle with its diagonal";
    case Shape::LowerWithout:
        return "a lower triangle without its diagonal";
    case Shape::UpperWithDiagonal:
        return "an upper triangle with its diagonal";
    case Shape::UpperWithout:
        break;
    }
    return "an upper triangle without its diagonal";
}

// How many numbers row `row` (from 0) of the block holds in each shape, of `tests` tests.
int countIn(Shape shape, int row, int tests) {
    switch (shape) {
    case Shape::Full:
        return tests;
    case Shape::LowerWithDiagonal:
        return row + 1;
    case Shape::LowerWithout:
        return row + 1;
    case Shape::UpperWithDiagonal:
        return tests - row;
    case Shape::UpperWithout:
        break;
    }
    return tests - row - 1;
}

int rowsIn(Shape shape, int tests) {
    return shape == Shape::LowerWithout || shape == Shape::UpperWithout ? tests - 1 : tests;
}

// Where cell `index` of block row `row` stands in the matrix: its row and column.
std::pair<int, int> cellOf(Shape shape, int row, int index) {
    switch (shape) {
    case Shape::Full:
    case Shape::LowerWithDiagonal:
        return {row, index};
    case Shape::LowerWithout:
        return {row + 1, index};
    case Shape::UpperWithDiagonal:
        return {row, row + index};
    case Shape::UpperWithout:
        break;
    }
    return {row, row + 1 + index};
}

constexpr Shape allShapes[] = {Shape::Full, Shape::LowerWithDiagonal, Shape::LowerWithout,
                               Shape::UpperWithDiagonal, Shape::UpperWithout};

bool fits(Shape shape, const std::vector<std::vector<std::string_view>>& rows, int tests) {
    if (static_cast<int>(rows.size()) != rowsIn(shape, tests)) {
        return false;
    }
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        if (static_cast<int>(rows[row].size()) != countIn(shape, row, tests)) {
            return false;
        }
    }
    return true;
}

std::string numbers(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " number" : " numbers");
}

// Why the rows fit no shape: the first row that differs from the shape its first row suggests.
PasteRefusal wrongSize(const std::vector<std::vector<std::string_view>>& rows, int tests) {
    const int count = static_cast<int>(rows.size());
    if (count != tests && count != tests - 1) {
        return {"The pasted matrix has " + std::to_string(count) + " rows of numbers, and the " +
                "correlations of " + std::to_string(tests) + " tests take " +
                std::to_string(tests) + " (a full matrix, or a triangle with its diagonal) or " +
                std::to_string(tests - 1) + " (a triangle without it)"};
    }
    for (const Shape shape : allShapes) {
        if (rowsIn(shape, tests) != count ||
            static_cast<int>(rows[0].size()) != countIn(shape, 0, tests)) {
            continue;
        }
        for (int row = 1; row < count; ++row) {
            const int expected = countIn(shape, row, tests);
            if (static_cast<int>(rows[row].size()) != expected) {
                return {"Row " + std::to_string(row + 1) + " of the pasted matrix holds " +
                        numbers(rows[row].size()) + ", where " + std::string(nameOf(shape)) +
                        " of " + std::to_string(tests) + " tests holds " +
                        std::to_string(expected)};
            }
        }
    }
    return {"Row 1 of the pasted matrix holds " + numbers(rows[0].size()) +
            ", which fits no matrix of " + std::to_string(tests) +
            " tests: a full matrix or a triangle of them starts with " + std::to_string(tests) +
            ", " + std::to_string(tests - 1) + " or 1"};
}

constexpr std::string_view commaAmongBlanks =
    ": between blanks a decimal comma cannot be told from a separator, so type a point, or "
    "separate the numbers by tabs or semicolons";

struct Cell {
    std::string text; // as the entry takes it, before a two-digit table is read
    bool dash;
};

using Cells = std::map<std::pair<int, int>, Cell>;

// Every number of the block at its place in the matrix, or the first cell that is none.
std::variant<Cells, PasteRefusal> readCells(const std::vector<std::vector<std::string_view>>& rows,
                                            Shape shape, bool commaIsPoint) {
    Cells cells;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int index = 0; index < static_cast<int>(rows[row].size()); ++index) {
            const std::string_view text = rows[row][index];
            const auto [matrixRow, column] = cellOf(shape, row, index);
            const auto number = numberText(text, commaIsPoint);
            if (!number && !(isDash(text) && matrixRow == column)) {
                const bool comma = numberText(text, true).has_value();
                return PasteRefusal{place(matrixRow, column) + ", \"" + std::string(text) +
                                    "\", is no number" +
                                    std::string(comma ? commaAmongBlanks : "")};
            }
            cells[{matrixRow, column}] = {number.value_or(std::string()), !number.has_value()};
        }
    }
    return cells;
}

bool twoDigitTable(const Cells& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const auto& cell) {
        return cell.first.first == cell.first.second || isTwoDigitWhole(cell.second.text);
    });
}

std::optional<PasteRefusal> checkCell(const std::pair<int, int>& at, const Cell& cell,
                                      bool hundredths) {
    const auto [row, column] = at;
    if (row == column) {
        const double value = cell.dash ? 1.0 : *readNumber(cell.text);
        if (value != 1.0 && value != 100.0) {
            return PasteRefusal{place(row, column) + " lies on the diagonal, and must be 1, " +
                                "100 or a dash"};
        }
        return std::nullopt;
    }
    if (hundredths) {
        return std::nullopt;
    }
    if (!(std::abs(*readNumber(cell.text)) <= 1.0)) {
        return PasteRefusal{place(row, column) + ", " + cell.text +
                            ", is no correlation: correlations range from -1 to 1"};
    }
    if (cell.text.size() > numberEntryLength) {
        return PasteRefusal{place(row, column) + ", " + cell.text + ", has more characters " +
                            "than an entry holds (" + std::to_string(numberEntryLength) + ")"};
    }
    return std::nullopt;
}

std::optional<PasteRefusal> checkSymmetry(const Cells& cells, int tests) {
    for (int row = 1; row < tests; ++row) {
        for (int column = 0; column < row; ++column) {
            const Cell& lower = cells.at({row, column});
            const Cell& upper = cells.at({column, row});
            if (*readNumber(lower.text) != *readNumber(upper.text)) {
                return PasteRefusal{place(row, column) + ", " + lower.text + ", differs from " +
                                    "row " + std::to_string(column + 1) + ", column " +
                                    std::to_string(row + 1) + ", " + upper.text +
                                    ": a full matrix must be symmetric"};
            }
        }
    }
    return std::nullopt;
}

} // namespace

bool holdsSeveralNumbers(std::string_view text) {
    int numbers = 0;
    for (const std::string_view line : linesOf(text)) {
        for (const std::string_view cell : cellsOf(line, Separator::Blank)) {
            for (const std::string_view part : cellsOf(cell, Separator::Semicolon)) {
                numbers += numberText(part, true).has_value();
            }
        }
    }
    return numbers > 1;
}

std::variant<std::vector<std::string>, PasteRefusal> readPastedMatrix(std::string_view text,
                                                                      int tests) {
    const std::vector<std::string_view> lines = linesOf(text);
    const Separator separator = separatorOf(lines);
    const bool commaIsPoint = separator != Separator::Blank;
    // The numbers of each row: from its first number (a name before it goes), without the empty
    // cells at the end of a spreadsheet's row. Rows without numbers (of names) at either end go.
    std::vector<std::vector<std::string_view>> rows;
    for (const std::string_view line : lines) {
        std::vector<std::string_view> cells = cellsOf(line, separator);
        // A decimal comma between blanks is a number still, refused as one, never a name.
        const auto first = std::find_if(cells.begin(), cells.end(), [](std::string_view cell) {
            return numberText(cell, true) || isDash(cell);
        });
        cells.erase(cells.begin(), first);
        while (!cells.empty() && cells.back().empty()) {
            cells.pop_back();
        }
        rows.push_back(std::move(cells));
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    const auto firstNumbers =
        std::find_if(rows.begin(), rows.end(), [](const auto& row) { return !row.empty(); });
    rows.erase(rows.begin(), firstNumbers);
    if (rows.empty()) {
        return PasteRefusal{"The pasted text holds no numbers"};
    }
    const auto shape = std::find_if(std::begin(allShapes), std::end(allShapes),
                                    [&](Shape one) { return fits(one, rows, tests); });
    if (shape == std::end(allShapes)) {
        return wrongSize(rows, tests);
    }
    auto read = readCells(rows, *shape, commaIsPoint);
    if (auto* refusal = std::get_if<PasteRefusal>(&read)) {
        return std::move(*refusal);
    }
    const Cells& cells = std::get<Cells>(read);
    const bool hundredths = twoDigitTable(cells);
    for (const auto& [at, cell] : cells) {
        if (auto refusal = checkCell(at, cell, hundredths)) {
            return std::move(*refusal);
        }
    }
    if (*shape == Shape::Full) {
        if (auto refusal = checkSymmetry(cells, tests)) {
            return std::move(*refusal);
        }
    }
    const bool upper = *shape == Shape::UpperWithDiagonal || *shape == Shape::UpperWithout;
    std::vector<std::string> correlations;
    for (const TestPair pair : pairsOf(tests)) {
        const Cell& cell = cells.at(upper ? std::pair{pair.first, pair.second}
                                          : std::pair{pair.second, pair.first});
        correlations.push_back(hundredths ? fromHundredths(cell.text) : cell.text);
    }
    return correlations;
}

} // namespace quorvel::profile
