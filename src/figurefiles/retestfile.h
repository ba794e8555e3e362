#pragma once

// A test of the Reliable Change window kept in a file, so that a test's figures from its manual
// or a retest study are typed once: its name, which way is better, the test-retest reliability,
// the retest sample's means and SDs at both testings, and, where they are given, the sample's
// size and a clinical and a healthy sample's means and SDs. A person's scores are never written.
//
//   {
//     "format": "quorvel-retest",
//     "version": 1,
//     "name": "VCI",
//     "higherIsBetter": true,
//     "reliability": 0.85,
//     "firstTesting": { "mean": 100, "sd": 15 },
//     "secondTesting": { "mean": 104, "sd": 15 },
//     "sampleSize": 60,
//     "clinicalSample": { "mean": 70, "sd": 10 },
//     "healthySample": { "mean": 100, "sd": 10 }
//   }
//
// "sampleSize" may be left out, and so may "clinicalSample" and "healthySample", together.
// Other members are ignored. The reader takes nothing on trust, as the reader of batteries does
// (figurefile.h): what is wrong with a file is said in a sentence, and a test the window would
// refuse (checkTestFigures) or a number with more digits than its entry holds is refused.

#include "reliablechange.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace quorvel::retestfile {

inline constexpr char formatName[] = "quorvel-retest";
inline constexpr int currentVersion = 1;
// Far more than a test with a long name takes (under 1 KiB).
inline constexpr qint64 largestFile = 16 * 1024;

// The test, or why the bytes hold none.
using ReadOutcome = std::variant<reliablechange::TestFigures, QString>;

ReadOutcome parseTest(const QByteArray& bytes);
// For a test that passes checkTestFigures.
QByteArray serializeTest(const reliablechange::TestFigures& test);

// The file at `path`, read whole only if it is no larger than a test can be.
ReadOutcome readTestFile(const QString& path);
// Saves the whole file or nothing; empty on success, else what went wrong.
QString writeTestFile(const QString& path, const reliablechange::TestFigures& test);

} // namespace quorvel::retestfile
