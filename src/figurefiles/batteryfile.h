#pragma once

// Batteries kept in files: a small JSON document with a format name and a version, read and
// written with Qt Core alone, so that the reader can be fuzzed without any window. A person's
// scores are never written.
//
//   {
//     "format": "quorvel-battery",
//     "version": 2,
//     "scale": { "mean": 100, "sd": 15 },
//     "tests": [ { "name": "Verbal", "reliability": 0.92 }, ... ],
//     "correlations": [ [0.52], [0.55, 0.63], ... ],
//     "lowScoresBelowPercentile": 5
//   }
//
// The correlations are the lower triangle of the matrix, row by row: the row of test i (from the
// second test on) holds its correlations with tests 1 to i − 1. Instead of them, one number
// "sameCorrelation" gives every pair the same correlation. From version 2 on, the percentile
// below which a score counts as low (1, 2, 5, 10 or 16) may follow; without it, and in a file of
// version 1, it is the 5th. Other members are ignored.
//
// The reader takes nothing on trust: a file that is not JSON, not of this format, of a newer
// version, larger than a battery can be, with a member missing or of the wrong type, a
// battery the window refuses (the checks of checkBattery), or a number with more digits than an
// entry holds, is refused with a sentence that says what is wrong with it.

#include "battery.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace quorvel::batteryfile {

inline constexpr char formatName[] = "quorvel-battery";
// Version 1 had no percentile of low scores; its files open as ever, with the 5th.
inline constexpr int currentVersion = 2;
// Far more than a battery of twelve tests with long names takes (under 3 KiB).
inline constexpr qint64 largestFile = 64 * 1024;

// The battery, or why the bytes hold none.
using ReadOutcome = std::variant<profile::Battery, QString>;

ReadOutcome parseBattery(const QByteArray& bytes);
// For a battery that passes checkBattery.
QByteArray serializeBattery(const profile::Battery& battery);

// The file at `path`, read whole only if it is no larger than a battery can be.
ReadOutcome readBatteryFile(const QString& path);
// Saves the whole file or nothing: a failure (a full disk, a folder without the right to write)
// leaves the file that was there as it was. Empty on success, else what went wrong.
QString writeBatteryFile(const QString& path, const profile::Battery& battery);

} // namespace quorvel::batteryfile
