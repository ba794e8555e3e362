#pragma once

// What the fuzz checks of every computation share around the checks themselves: taking the fuzz
// input apart into entries and options, holding each entry where a read past its end is caught,
// and ending the run with a report when a check fails.

#include "distributions.h"
#include "exact_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fuzzcheck {

// The text up to the first line feed of `input` (all of it where there is none), which then
// holds what follows that line feed.
inline std::string_view takeLine(std::string_view& input) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    return line;
}

// The first `count` lines of `input` (takeLine), missing ones empty.
template <std::size_t count>
std::array<std::string_view, count> takeLines(std::string_view& input) {
    std::array<std::string_view, count> lines{};
    for (std::string_view& line : lines) {
        line = takeLine(input);
    }
    return lines;
}

// The level a byte picks by its remainder of 3: 90, 95 or 99 %.
inline quorvel::Level levelOfByte(unsigned char byte) {
    constexpr std::array levels{quorvel::Level::Ninety, quorvel::Level::NinetyFive,
                                quorvel::Level::NinetyNine};
    return levels[byte % levels.size()];
}

// The level the first byte of `options` picks, 95 % where there is none.
inline quorvel::Level levelOf(std::string_view options) {
    return options.empty() ? quorvel::Level::NinetyFive
                           : levelOfByte(static_cast<unsigned char>(options.front()));
}

// The byte at `index` of `options`, none where it is shorter.
inline std::optional<unsigned char> byteAt(std::string_view options, std::size_t index) {
    if (index >= options.size()) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(options[index]);
}

// Texts each in a heap buffer of exactly its own size (ExactText), kept while this lives.
class ExactTexts {
  public:
    std::string_view hold(std::string_view text) { return held_.emplace_back(text).view(); }

    // Every text of `texts` held, in order.
    template <std::size_t count>
    std::array<std::string_view, count> holdAll(const std::array<std::string_view, count>& texts) {
        std::array<std::string_view, count> views{};
        for (std::size_t index = 0; index < count; ++index) {
            views[index] = hold(texts[index]);
        }
        return views;
    }

  private:
    // Each text's bytes stay where they are when the list grows: only the owners move.
    std::vector<ExactText> held_;
};

// The texts of a window's entries, its EnumArray, from the entries in the window's order.
template <typename Texts, std::size_t count>
Texts entryTextsOf(const std::array<std::string_view, count>& entries) {
    static_assert(Texts::size() == count);
    Texts texts;
    std::copy(entries.begin(), entries.end(), texts.begin());
    return texts;
}

// Ends the run on a check that failed: which computation broke which rule, for which entries
// (each with its length, as they may hold any bytes) and options, and any detail.
[[noreturn]] inline void reportViolation(std::string_view computation, std::string_view what,
                                         std::span<const std::string_view> entries,
                                         const std::string& options, const std::string& detail) {
    std::fprintf(stderr, "violated (%.*s): %.*s\n", static_cast<int>(computation.size()),
                 computation.data(), static_cast<int>(what.size()), what.data());
    for (const std::string_view text : entries) {
        std::fprintf(stderr, "  entry [%.*s] (%zu bytes)\n", static_cast<int>(text.size()),
                     text.data(), text.size());
    }
    if (!options.empty()) {
        std::fprintf(stderr, "  %s\n", options.c_str());
    }
    if (!detail.empty()) {
        std::fprintf(stderr, "  %s\n", detail.c_str());
    }
    std::abort();
}

// Where the entries call for a refusal (`expected`), the outcome must be that very refusal;
// `violated(what, detail)` reports it where it is another or none. True when the entries call
// for one: nothing more is then to be checked.
template <typename Figures, typename Refusal, typename Violated>
bool settledByExpectedRefusal(const std::variant<Figures, Refusal>& outcome,
                              const std::optional<Refusal>& expected, const Violated& violated) {
    if (!expected) {
        return false;
    }
    if (const auto* refused = std::get_if<Refusal>(&outcome)) {
        if (!(*refused == *expected)) {
            violated("the refusal is not the one the entries call for",
                     refused->message + " instead of " + expected->message);
        }
        return true;
    }
    violated("entries that must be refused gave figures", expected->message);
    return true;
}

} // namespace fuzzcheck
