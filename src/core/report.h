#pragma once

// A Tools window's report, built once from what the window shows and written three ways: as the
// plain text Copy Results has always given (lines of "name: value" and tab-separated tables, which
// a plain editor or a spreadsheet takes), as HTML for the clipboard (the same content, with real
// tables, which a word processor pastes as tables), and as HTML for a page (the report saved as a
// PDF, with the date, the program and the citation in small print, what the results mean, the
// sources of the methods and a place for a chart).

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace quorvel::report {

// A name and its value, as an entry or a single result: "Critical difference (95 %)", "15.56".
struct Line {
    std::string name;
    std::string value;
};

// How plain text joins a name and its value.
enum class Joint {
    Colon, // "name: value"
    Tab,   // "name<tab>value", which a spreadsheet takes as two cells
};

// Names and their values, one to a line, and notes on them, each on a line of its own; a table
// of two columns on a page, with the notes under it.
struct Lines {
    std::vector<Line> lines;
    Joint joint = Joint::Colon;
    std::vector<std::string> notes;
};

// A table of results. In plain text: its title (where it has one) on a line, then the header row
// and each row with their cells separated by tabs, then each note on a line of its own. A row
// may be shorter than the header (the lower triangle of a matrix).
struct Table {
    std::string title;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // Columns of figures, right-aligned on a page so that their decimal points line up.
    std::vector<std::size_t> figureColumns;
    std::vector<std::string> notes;

    bool isFigureColumn(std::size_t column) const;
};

// Where a window's chart goes on a page, drawn there by the window; nothing in plain text or on
// the clipboard.
struct Chart {};

using Block = std::variant<Lines, Table, Chart>;

// A part of a report under a heading that pages and the clipboard's HTML show ("Entries",
// "Results"); plain text leaves the heading out.
struct Part {
    std::string heading;
    std::vector<Block> blocks;
};

struct Report {
    std::string window; // "Score Difference"
    std::string level;  // "95 %"
    std::vector<Part> parts;
    // Plain text puts an empty line between the blocks, or starts each on the next line.
    bool blankLineBetweenBlocks = true;
    // For a page only, in rich text as they are: what the results mean under its heading, and
    // the sources of the methods (each a reference).
    std::string explanationHeading;
    std::vector<std::string> explanationHtml;
    std::vector<std::string> sourcesHtml;
};

// The first line of every report: "Score Difference, confidence level 95 %".
std::string heading(const Report& report);

// The report as Copy Results gives it in plain text: the heading, then each block, without a
// line break at the end.
std::string plainText(const Report& report);

// What a page has that the clipboard has not: a line in small print under the heading (the
// date, the program and its version, the citation), and the text a chart is put in place of.
struct PageExtras {
    std::vector<std::string> smallPrint;
    std::string chartPlaceholder;
};

// The report in HTML (XHTML, so that it can be read as XML): the heading, each part under its
// heading, names and values as a table of two columns, each table with its header row in <th>
// and its figures right-aligned, its title above and its notes under it.
std::string clipboardHtml(const Report& report);
// The same for a page, with the small print, a paragraph holding only the placeholder where a
// chart goes, what the results mean and the sources.
std::string pageHtml(const Report& report, const PageExtras& extras);

// Text made safe for HTML: &, <, > and " written as entities.
std::string escapeHtml(const std::string& text);

} // namespace quorvel::report
