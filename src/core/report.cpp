#include "report.h"

#include <algorithm>

namespace quorvel::report {

namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Spelled out for clang before 17, which deduces no aggregate's arguments by itself.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (index > 0) {
            text += separator;
        }
        text += items[index];
    }
    return text;
}

std::string linesText(const Lines& lines) {
    const std::string joint = lines.joint == Joint::Colon ? ": " : "\t";
    std::vector<std::string> texts;
    for (const Line& line : lines.lines) {
        texts.push_back(line.name + joint + line.value);
    }
    texts.insert(texts.end(), lines.notes.begin(), lines.notes.end());
    return joined(texts, "\n");
}

std::string tableText(const Table& table) {
    std::vector<std::string> texts;
    if (!table.title.empty()) {
        texts.push_back(table.title);
    }
    texts.push_back(joined(table.header, "\t"));
    for (const auto& row : table.rows) {
        texts.push_back(joined(row, "\t"));
    }
    texts.insert(texts.end(), table.notes.begin(), table.notes.end());
    return joined(texts, "\n");
}

// A block's plain text; empty for one that has none (a chart, or no lines at all).
std::string blockText(const Block& block) {
    return std::visit(Overloaded{[](const Lines& lines) { return linesText(lines); },
                                 [](const Table& table) { return tableText(table); },
                                 [](const Chart&) { return std::string(); }},
                      block);
}

// ---- HTML ------------------------------------------------------------------------------------

enum class Medium { Clipboard, Page };

constexpr char tableStart[] =
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"border-collapse: collapse\">";

// How a cell's text sits: at the left, or right-aligned as a figure, which a column of figures
// keeps on one line.
enum class Place { Left, Right, RightOnOneLine };

std::string cell(const char* tag, const std::string& text, Place place) {
    std::string html = std::string("<") + tag;
    if (place != Place::Left) {
        html += " align=\"right\"";
    }
    if (place == Place::RightOnOneLine) {
        html += " style=\"white-space: nowrap\"";
    }
    return html + ">" + escapeHtml(text) + "</" + tag + ">";
}

Place placeIn(const Table& table, std::size_t column) {
    return table.isFigureColumn(column) ? Place::RightOnOneLine : Place::Left;
}

std::string notesHtml(const std::vector<std::string>& notes) {
    std::string html;
    for (const std::string& note : notes) {
        html += "<p>" + escapeHtml(note) + "</p>\n";
    }
    return html;
}

std::string linesHtml(const Lines& lines) {
    std::string html;
    if (!lines.lines.empty()) {
        html += tableStart;
        for (const Line& line : lines.lines) {
            html += "<tr>" + cell("td", line.name, Place::Left) +
                    cell("td", line.value, Place::Right) + "</tr>";
        }
        html += "</table>\n";
    }
    return html + notesHtml(lines.notes);
}

// The widest row, or the header: a shorter row is filled out with empty cells.
std::size_t columnCount(const Table& table) {
    std::size_t columns = table.header.size();
    for (const auto& row : table.rows) {
        columns = std::max(columns, row.size());
    }
    return columns;
}

std::string tableHtml(const Table& table) {
    std::string html;
    if (!table.title.empty()) {
        html += "<p><b>" + escapeHtml(table.title) + "</b></p>\n";
    }
    const std::size_t columns = columnCount(table);
    html += tableStart;
    html += "<thead><tr>";
    for (std::size_t column = 0; column < columns; ++column) {
        const std::string text = column < table.header.size() ? table.header[column] : "";
        // A header's words may wrap over its column of figures.
        html += cell("th", text, table.isFigureColumn(column) ? Place::Right : Place::Left);
    }
    html += "</tr></thead><tbody>";
    for (const auto& row : table.rows) {
        html += "<tr>";
        for (std::size_t column = 0; column < columns; ++column) {
            const std::string text = column < row.size() ? row[column] : "";
            html += cell("td", text, placeIn(table, column));
        }
        html += "</tr>";
    }
    html += "</tbody></table>\n";
    return html + notesHtml(table.notes);
}

std::string blockHtml(const Block& block, Medium medium, const std::string& chartPlaceholder) {
    return std::visit(Overloaded{[](const Lines& lines) { return linesHtml(lines); },
                                 [](const Table& table) { return tableHtml(table); },
                                 [&](const Chart&) {
                                     return medium == Medium::Page
                                                ? "<p>" + escapeHtml(chartPlaceholder) + "</p>\n"
                                                : std::string();
                                 }},
                      block);
}

std::string bodyHtml(const Report& report, Medium medium, const std::string& chartPlaceholder) {
    std::string html;
    for (const Part& part : report.parts) {
        if (!part.heading.empty()) {
            html += "<h2>" + escapeHtml(part.heading) + "</h2>\n";
        }
        for (const Block& block : part.blocks) {
            html += blockHtml(block, medium, chartPlaceholder);
        }
    }
    return html;
}

std::string documentStart(const Report& report) {
    const std::string title = escapeHtml(heading(report));
    return "<html><head><meta charset=\"utf-8\"/><title>" + title + "</title></head><body>\n<h1>" +
           title + "</h1>\n";
}

constexpr char documentEnd[] = "</body></html>\n";

} // namespace

bool Table::isFigureColumn(std::size_t column) const {
    return std::find(figureColumns.begin(), figureColumns.end(), column) != figureColumns.end();
}

std::string heading(const Report& report) {
    return report.window + ", confidence level " + report.level;
}

std::string plainText(const Report& report) {
    std::string text = heading(report);
    bool first = true;
    for (const Part& part : report.parts) {
        for (const Block& block : part.blocks) {
            const std::string blockLines = blockText(block);
            if (blockLines.empty()) {
                continue;
            }
            text += first || !report.blankLineBetweenBlocks ? "\n" : "\n\n";
            text += blockLines;
            first = false;
        }
    }
    return text;
}

std::string clipboardHtml(const Report& report) {
    return documentStart(report) + bodyHtml(report, Medium::Clipboard, {}) + documentEnd;
}

std::string pageHtml(const Report& report, const PageExtras& extras) {
    std::string html = documentStart(report);
    if (!extras.smallPrint.empty()) {
        std::vector<std::string> lines;
        for (const std::string& line : extras.smallPrint) {
            lines.push_back(escapeHtml(line));
        }
        html += "<p style=\"font-size: small\">" + joined(lines, "<br/>") + "</p>\n";
    }
    html += bodyHtml(report, Medium::Page, extras.chartPlaceholder);
    if (!report.explanationHtml.empty()) {
        html += "<h2>" + escapeHtml(report.explanationHeading) + "</h2>\n";
        for (const std::string& paragraph : report.explanationHtml) {
            html += "<p>" + paragraph + "</p>\n";
        }
    }
    if (!report.sourcesHtml.empty()) {
        html += "<h2>Sources</h2>\n<ul>\n";
        for (const std::string& source : report.sourcesHtml) {
            html += "<li>" + source + "</li>\n";
        }
        html += "</ul>\n";
    }
    return html + documentEnd;
}

std::string escapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

} // namespace quorvel::report
