#pragma once

// The two tests of the Score Difference window kept in a file, so that a pair of tests from their
// manuals is typed once: each test's name, reliability, mean and SD, and the correlation between
// them. A person's scores are never written.
//
//   {
//     "format": "quorvel-test-pair",
//     "version": 1,
//     "firstTest": { "name": "VCI", "reliability": 0.88, "mean": 100, "sd": 15 },
//     "secondTest": { "name": "PSI", "reliability": 0.84, "mean": 100, "sd": 15 },
//     "correlation": 0.55
//   }
//
// Other members are ignored. The reader takes nothing on trust, as the reader of batteries does
// (figurefile.h): what is wrong with a file is said in a sentence, and tests the window would
// refuse (checkTestFigures) or a number with more digits than its entry holds are refused.

#include "scoredifference.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace quorvel::testpairfile {

inline constexpr char formatName[] = "quorvel-test-pair";
inline constexpr int currentVersion = 1;
// Far more than two tests with long names take (under 1 KiB).
inline constexpr qint64 largestFile = 16 * 1024;

// The tests, or why the bytes hold none.
using ReadOutcome = std::variant<scoredifference::TestFigures, QString>;

ReadOutcome parseTests(const QByteArray& bytes);
// For tests that pass checkTestFigures.
QByteArray serializeTests(const scoredifference::TestFigures& tests);

// The file at `path`, read whole only if it is no larger than a pair of tests can be.
ReadOutcome readTestsFile(const QString& path);
// Saves the whole file or nothing; empty on success, else what went wrong.
QString writeTestsFile(const QString& path, const scoredifference::TestFigures& tests);

} // namespace quorvel::testpairfile
