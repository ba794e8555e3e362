#pragma once

// Why a window computed nothing, and which entry the user must correct. Every computation of
// the core returns either its figures or the first refusal; only the window shows it. The
// refusals every window makes alike, and the reading of entries that leads to them, are here.

#include "enumarray.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel {

template <typename EntryId> struct Refusal {
    EntryId entry;
    std::string message;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

template <typename Figures, typename EntryId>
using Outcome = std::variant<Figures, Refusal<EntryId>>;

// The refusal of `entry` with `message` (a std::string or a std::string_view).
template <typename EntryId, typename Message>
Refusal<EntryId> refuse(EntryId entry, Message&& message) {
    return {std::move(entry), std::string(std::forward<Message>(message))};
}

// How a window reads its entries of numbers.
template <typename EntryId> struct EntryReading {
    // Whether the entry holds a number to read; the others are passed over.
    std::function<bool(EntryId)> reads;
    // The message that refuses the entry left empty, or none where it may stay empty.
    std::function<std::optional<std::string>(EntryId)> whenEmpty;
    std::function<std::string_view(EntryId)> nounOf;
    std::function<Characters(EntryId)> charactersOf;
};

// The entries the reading `reads`, read in order as numbers (readNumber), or the refusal of the
// first that is empty where it may not be, or no number: "Please enter the SD of the first
// test" (or the message `whenEmpty` gives), "The SD of the first test must be a number"
// (notANumberMessage). An entry passed over or left empty keeps the value 0.
template <typename EntryId>
Outcome<EnumArray<EntryId, double>, EntryId>
readEntries(const EnumArray<EntryId, std::string_view>& texts,
            const EntryReading<EntryId>& reading) {
    EnumArray<EntryId, double> values{};
    for (const EntryId entry : allOf<EntryId>()) {
        if (!reading.reads(entry)) {
            continue;
        }
        const std::string_view text = texts[entry];
        if (text.empty()) {
            if (auto message = reading.whenEmpty(entry)) {
                return refuse(entry, std::move(*message));
            }
            continue;
        }
        const std::optional<double> value = readNumber(text);
        if (!value) {
            return refuse(
                entry, notANumberMessage(reading.nounOf(entry), text, reading.charactersOf(entry)));
        }
        values[entry] = *value;
    }
    return values;
}

// The refusal of a figure too large for a double. It names the entry of the largest magnitude
// among `entries`, those the figure is built from (the first of equals), as `nounOf` calls it.
template <typename Entry, typename NounOf>
Refusal<Entry> tooLarge(const EnumArray<Entry, double>& values, const std::vector<Entry>& entries,
                        const NounOf& nounOf) {
    const Entry entry = *std::max_element(entries.begin(), entries.end(), [&](Entry a, Entry b) {
        return std::abs(values[a]) < std::abs(values[b]);
    });
    return refuse(entry, tooLargeMessage(nounOf(entry)));
}

// A person's score with the mean and SD of the scale it is on, and the entry that holds it.
template <typename EntryId> struct ScoreOnScale {
    EntryId entry;
    double score;
    double mean;
    double sd;
};

// The first of `scores`, in order, so far from its mean that it is most likely mistyped
// (looksLikeSlip), refused as `nounOf` calls its entry; none when no score is.
template <typename EntryId, typename NounOf>
std::optional<Refusal<EntryId>> refuseFirstSlip(const std::vector<ScoreOnScale<EntryId>>& scores,
                                                const NounOf& nounOf) {
    for (const ScoreOnScale<EntryId>& score : scores) {
        if (looksLikeSlip(score.score, score.mean, score.sd)) {
            return refuse(score.entry, slipMessage(nounOf(score.entry)));
        }
    }
    return std::nullopt;
}

} // namespace quorvel
