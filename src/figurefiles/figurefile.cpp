#include "figurefile.h"

#include "formatting.h"
#include "numbers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace quorvel::figurefiles {

namespace {

// Why a save failed, in Qt's words where it has any: a write cut short (a full disk, a limit on
// the size of files) leaves only its "Unknown error".
QString whySaveFailed(const QSaveFile& file, const FileKind& kind) {
    const QString reason = file.errorString();
    const QString start =
        QStringLiteral("The %1 could not be saved: ").arg(QLatin1String(kind.noun));
    if (reason.isEmpty() || reason == QFile().errorString()) {
        return start + QStringLiteral("not all of it could be written.");
    }
    return start + reason + QLatin1Char('.');
}

} // namespace

std::variant<QByteArray, QString> readSmallFile(const QString& path, const FileKind& kind) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("The file cannot be read: %1.").arg(file.errorString());
    }
    const QByteArray bytes = file.read(kind.largest + 1);
    if (bytes.size() > kind.largest) {
        return QStringLiteral("The file is too large to be a %1: a %2 takes at most %3 bytes.")
            .arg(QLatin1String(kind.noun), QLatin1String(kind.fileNoun))
            .arg(kind.largest);
    }
    return bytes;
}

QString writeWholeFile(const QString& path, const QByteArray& bytes, const FileKind& kind) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return whySaveFailed(file, kind);
    }
    // QSaveFile::commit overlooks a write that fails as the file closes, and would put a file cut
    // short in place of the earlier one: the bytes are flushed, and checked, before it. Left
    // uncommitted, what was written goes with the QSaveFile.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return whySaveFailed(file, kind);
    }
    if (!file.commit()) {
        return whySaveFailed(file, kind);
    }
    return {};
}

QByteArray jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray jsonNumber(double value) {
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

bool MemberReader::notAFileOfTheKind(const QString& what) {
    reason_ = QStringLiteral("The file is not a %1: %2.").arg(QLatin1String(kind_.noun), what);
    return false;
}

bool MemberReader::damaged(const QString& what) {
    reason_ = QStringLiteral("The file is damaged: %1.").arg(what);
    return false;
}

bool MemberReader::unusable(const QString& what) {
    reason_ = QStringLiteral("The %1 in the file cannot be used: %2.")
                  .arg(QLatin1String(kind_.noun), what);
    return false;
}

bool MemberReader::unusableAsRefused(const std::string& message) {
    QString sentence = QString::fromStdString(message);
    sentence[0] = sentence[0].toLower();
    return unusable(sentence);
}

bool MemberReader::readDocument(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return notAFileOfTheKind(QStringLiteral("it is not JSON (%1 at character %2)")
                                     .arg(error.errorString())
                                     .arg(error.offset + 1));
    }
    if (!document.isObject()) {
        return notAFileOfTheKind(QStringLiteral("it holds no JSON object"));
    }
    root_ = document.object();
    if (root_.value(QLatin1String("format")).toString() != QLatin1String(kind_.format)) {
        return notAFileOfTheKind(
            QStringLiteral("its \"format\" is not \"%1\"").arg(QLatin1String(kind_.format)));
    }
    return readVersion();
}

bool MemberReader::readVersion() {
    const QJsonValue version = root_.value(QLatin1String("version"));
    const double number = version.toDouble(-1.0);
    if (!version.isDouble() || number != std::floor(number) || number < 1.0) {
        return damaged(QStringLiteral("its \"version\" is not a whole number from 1 up"));
    }
    if (number > kind_.currentVersion) {
        const QString readable =
            kind_.currentVersion == 1
                ? QStringLiteral("version 1")
                : QStringLiteral("versions up to %1").arg(kind_.currentVersion);
        reason_ = QStringLiteral("The file was written by a newer version of Quorvel: it is a %1 "
                                 "of format version %2, and this version reads %3.")
                      .arg(QLatin1String(kind_.noun))
                      .arg(number, 0, 'g', -1)
                      .arg(readable);
        return false;
    }
    version_ = static_cast<int>(number);
    return true;
}

bool MemberReader::readNumber(const QJsonValue& value, const QString& what, double& into) {
    if (value.isUndefined()) {
        return damaged(QStringLiteral("it has no %1").arg(what));
    }
    if (!value.isDouble()) {
        return damaged(QStringLiteral("its %1 is not a number").arg(what));
    }
    into = value.toDouble();
    return true;
}

bool MemberReader::readObject(const QJsonValue& value, const QString& member, QJsonObject& into) {
    if (!value.isObject()) {
        return damaged(QStringLiteral("its \"%1\" is missing or not an object").arg(member));
    }
    into = value.toObject();
    return true;
}

bool MemberReader::readName(const QJsonValue& value, const QString& what, std::string& into) {
    if (!value.isString()) {
        return damaged(QStringLiteral("%1 is missing or not text").arg(what));
    }
    into = value.toString().trimmed().toStdString();
    if (const auto fault = nameFault(into)) {
        return unusable(what + QLatin1Char(' ') + QString::fromStdString(*fault));
    }
    return true;
}

bool MemberReader::checkDigits(const QString& noun, double value) {
    const std::string text = entryText(value);
    if (text.size() <= numberEntryLength) {
        return true;
    }
    return unusable(QStringLiteral("the %1, %2, has more digits than its entry holds (%3)")
                        .arg(noun, QString::fromStdString(text))
                        .arg(numberEntryLength));
}

} // namespace quorvel::figurefiles
