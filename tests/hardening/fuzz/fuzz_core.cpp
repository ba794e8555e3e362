// Feeds the computation any three texts: the fuzz input up to its first line feed is the
// reliability of the first test, up to the second line feed that of the second test, and the
// rest the correlation (missing parts are empty). Whatever the texts, the computation must not
// crash, and its outcome must be the one of the seven refusals that the entries call for, with
// the entry it names, or a finite result of at most 1 whose displayed text reads back as it.
//
// The same input then goes to the score difference computation, split into its nine entries
// and a level as score_difference_checks.h describes, to the reliable change computation, split
// into its twelve entries, a level and a direction as reliable_change_checks.h describes, to
// the profile computation, split as profile_checks.h describes, and to the single case
// computation, split as single_case_checks.h describes.

#include "fuzz_support.h"
#include "profile_checks.h"
#include "reliability.h"
#include "reliable_change_checks.h"
#include "score_difference_checks.h"
#include "single_case_checks.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace {

using quorvel::Field;
namespace messages = quorvel::messages;

struct KnownRefusal {
    std::string_view message;
    Field field;
    enum class Reason { Missing, OutOfRange, Undefined } reason;
};

constexpr std::array<KnownRefusal, 7> knownRefusals{{
    {messages::rxxMissing, Field::Rxx, KnownRefusal::Reason::Missing},
    {messages::ryyMissing, Field::Ryy, KnownRefusal::Reason::Missing},
    {messages::rxyMissing, Field::Rxy, KnownRefusal::Reason::Missing},
    {messages::rxxRange, Field::Rxx, KnownRefusal::Reason::OutOfRange},
    {messages::ryyRange, Field::Ryy, KnownRefusal::Reason::OutOfRange},
    {messages::rxyRange, Field::Rxy, KnownRefusal::Reason::OutOfRange},
    {messages::rxyUndefined, Field::Rxy, KnownRefusal::Reason::Undefined},
}};

[[noreturn]] void violated(const char* what, const std::array<std::string_view, 3>& texts,
                           const std::string& detail = {}) {
    fuzzcheck::reportViolation("reliability of a difference", what, texts, {}, detail);
}

bool inRange(Field field, double value) {
    const double lowest = field == Field::Rxy ? -1.0 : 0.0;
    return value >= lowest && value <= 1.0;
}

// The refusal the entries call for, if any: first a missing entry, then one out of its range,
// each in the order of the entries, then a correlation of 1.
const KnownRefusal* expectedRefusal(const std::array<std::string_view, 3>& texts) {
    const auto first = [](KnownRefusal::Reason reason, Field field) {
        for (const KnownRefusal& known : knownRefusals) {
            if (known.reason == reason && known.field == field) {
                return &known;
            }
        }
        std::abort();
    };
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (texts[index].empty()) {
            return first(KnownRefusal::Reason::Missing, static_cast<Field>(index));
        }
    }
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const auto field = static_cast<Field>(index);
        if (!inRange(field, quorvel::parseCoefficient(texts[index]))) {
            return first(KnownRefusal::Reason::OutOfRange, field);
        }
    }
    if (quorvel::parseCoefficient(texts[2]) == 1.0) {
        return first(KnownRefusal::Reason::Undefined, Field::Rxy);
    }
    return nullptr;
}

void checkRefusal(const quorvel::Refusal<Field>& refusal, const KnownRefusal* expected,
                  const std::array<std::string_view, 3>& texts) {
    bool known = false;
    for (const KnownRefusal& candidate : knownRefusals) {
        known = known || candidate.message == refusal.message;
    }
    if (!known) {
        violated("the refusal is none of the seven", texts, std::string(refusal.message));
    }
    if (!expected) {
        violated("entries that call for a result are refused", texts, std::string(refusal.message));
    }
    if (refusal.message != expected->message) {
        violated("the refusal is not the one the entries call for", texts,
                 std::string(refusal.message) + " instead of " + std::string(expected->message));
    }
    if (refusal.entry != expected->field) {
        violated("the refusal names another entry than its message", texts,
                 std::string(refusal.message));
    }
}

void checkResult(double result, const KnownRefusal* expected,
                 const std::array<std::string_view, 3>& texts) {
    if (expected) {
        violated("a result was computed from entries that must be refused", texts,
                 std::string(expected->message));
    }
    if (!std::isfinite(result)) {
        violated("the result is not finite", texts, std::to_string(result));
    }
    if (result > 1.0) {
        violated("the result is above 1", texts, std::to_string(result));
    }
    const std::string shown = quorvel::formatCoefficient(result);
    const std::size_t point = shown.find('.');
    if (point == std::string::npos || shown.size() - point != 5 ||
        shown.find_first_not_of("-.0123456789") != std::string::npos) {
        violated("the displayed text is not a number with four decimals", texts, shown);
    }
    if (shown == "-.0000" || shown == "-0.0000") {
        violated("the displayed text is a negative zero", texts, shown);
    }
    // Four decimals are within half a unit of the fourth decimal of the result; reading them
    // back may add at most half the spacing of doubles there.
    const double readBack = quorvel::parseCoefficient(shown);
    const double spacing =
        std::nextafter(std::abs(result), std::numeric_limits<double>::infinity()) -
        std::abs(result);
    if (!(std::abs(readBack - result) <= 0.00005 + spacing)) {
        violated("the displayed text does not read back as the result", texts,
                 shown + " for " + std::to_string(result));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    std::string_view input = whole;
    const auto [rxx, ryy] = fuzzcheck::takeLines<2>(input);
    fuzzcheck::ExactTexts owned;
    const std::array<std::string_view, 3> texts = owned.holdAll<3>({rxx, ryy, input});

    const quorvel::ReliabilityOutcome outcome =
        quorvel::computeDifferenceReliability({texts[0], texts[1], texts[2]});
    const KnownRefusal* expected = expectedRefusal(texts);
    if (const auto* refusal = std::get_if<quorvel::Refusal<Field>>(&outcome)) {
        checkRefusal(*refusal, expected, texts);
    } else {
        checkResult(std::get<double>(outcome), expected, texts);
    }

    checkScoreDifference(whole);
    checkReliableChange(whole);
    checkProfile(whole);
    checkSingleCase(whole);
    return 0;
}
