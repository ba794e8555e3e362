#include "resfile.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>

namespace resfile {
namespace {

[[noreturn]] void fail(const QString& message) {
    throw FormatError(message.toStdString());
}

QString decodeUtf16(const QByteArray& bytes) {
    QString text;
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        text.append(QChar(qFromLittleEndian<quint16>(bytes.constData() + at)));
    }
    return text;
}

// Little-endian reads within [begin, end) of a byte array; positions count from the start of
// the array, which is also what the 4-byte alignment of these formats is relative to.
class ByteReader {
  public:
    ByteReader(const QByteArray& bytes, qsizetype begin, qsizetype end)
        : bytes_(bytes), position_(begin), end_(end) {}

    qsizetype position() const { return position_; }
    qsizetype end() const { return end_; }
    bool atEnd() const { return position_ >= end_; }

    void seek(qsizetype position) {
        if (position < 0 || position > end_) {
            fail(QStringLiteral("offset %1 lies beyond the end at %2").arg(position).arg(end_));
        }
        position_ = position;
    }

    // Padding after the last item of a block may be left out.
    void alignTo4() { position_ = std::min((position_ + 3) & ~qsizetype(3), end_); }

    quint8 u8() { return static_cast<quint8>(take(1).at(0)); }
    quint16 u16() { return qFromLittleEndian<quint16>(take(2).constData()); }
    quint32 u32() { return qFromLittleEndian<quint32>(take(4).constData()); }
    qint32 i32() { return qFromLittleEndian<qint32>(take(4).constData()); }

    quint16 peekU16() {
        const quint16 value = u16();
        position_ -= 2;
        return value;
    }

    QByteArray take(qsizetype count) {
        if (count < 0 || count > end_ - position_) {
            fail(QStringLiteral("%1 bytes wanted at offset %2, only %3 left")
                     .arg(count)
                     .arg(position_)
                     .arg(end_ - position_));
        }
        const QByteArray part = bytes_.mid(position_, count);
        position_ += count;
        return part;
    }

    QString nullTerminatedUtf16() {
        QString text;
        for (quint16 unit = u16(); unit != 0; unit = u16()) {
            text.append(QChar(unit));
        }
        return text;
    }

  private:
    const QByteArray& bytes_;
    qsizetype position_;
    qsizetype end_;
};

ResourceKey readResourceKey(ByteReader& reader) {
    constexpr quint16 ordinalMarker = 0xFFFF;
    if (reader.peekU16() == ordinalMarker) {
        reader.u16();
        return ResourceKey::number(reader.u16());
    }
    return ResourceKey::string(reader.nullTerminatedUtf16());
}

Resource readRecord(ByteReader& reader) {
    const qsizetype start = reader.position();
    const quint32 dataSize = reader.u32();
    const quint32 headerSize = reader.u32();
    Resource resource;
    resource.type = readResourceKey(reader);
    resource.name = readResourceKey(reader);
    reader.alignTo4();
    resource.dataVersion = reader.u32();
    resource.memoryFlags = reader.u16();
    resource.languageId = reader.u16();
    resource.version = reader.u32();
    resource.characteristics = reader.u32();
    if (reader.position() - start > qsizetype(headerSize)) {
        fail(QStringLiteral("record at offset %1 claims a %2-byte header but its fields take %3")
                 .arg(start)
                 .arg(headerSize)
                 .arg(reader.position() - start));
    }
    reader.seek(start + headerSize);
    resource.data = reader.take(dataSize);
    reader.alignTo4();
    return resource;
}

bool isEmptyLeadingRecord(const Resource& record, qsizetype recordSize) {
    constexpr qsizetype emptyRecordSize = 32;
    return recordSize == emptyRecordSize && record.data.isEmpty() &&
           record.type == ResourceKey::number(0) && record.name == ResourceKey::number(0);
}

VersionNode readVersionNode(const QByteArray& data, ByteReader& parent) {
    constexpr quint16 textValue = 1;
    const qsizetype start = parent.position();
    const quint16 length = parent.u16();
    if (length < 6 || length > parent.end() - start) {
        fail(QStringLiteral("version node at offset %1 has impossible length %2")
                 .arg(start)
                 .arg(length));
    }
    ByteReader reader(data, start + 2, start + length);
    VersionNode node;
    const quint16 valueLength = reader.u16();
    node.valueType = reader.u16();
    node.key = reader.nullTerminatedUtf16();
    reader.alignTo4();
    node.value = reader.take(node.valueType == textValue ? valueLength * 2 : valueLength);
    reader.alignTo4();
    while (!reader.atEnd()) {
        node.children.push_back(readVersionNode(data, reader));
    }
    parent.seek(start + length);
    parent.alignTo4();
    return node;
}

qint64 bytesPerRow(qint64 width, qint64 bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

} // namespace

QString ResourceKey::toString() const {
    return ordinal ? QString::number(*ordinal) : QLatin1Char('"') + text + QLatin1Char('"');
}

std::vector<Resource> readResources(const QByteArray& file) {
    ByteReader reader(file, 0, file.size());
    const Resource first = readRecord(reader);
    if (!isEmptyLeadingRecord(first, reader.position())) {
        fail(QStringLiteral("the file does not open with the empty record of a 32-bit .res file"));
    }
    std::vector<Resource> resources;
    while (!reader.atEnd()) {
        resources.push_back(readRecord(reader));
    }
    return resources;
}

const Resource* findResource(const std::vector<Resource>& resources, quint16 type, quint16 name) {
    const auto found =
        std::find_if(resources.begin(), resources.end(), [&](const Resource& resource) {
            return resource.type == ResourceKey::number(type) &&
                   resource.name == ResourceKey::number(name);
        });
    return found == resources.end() ? nullptr : &*found;
}

const VersionNode* VersionNode::child(const QString& childKey) const {
    const auto found = std::find_if(children.begin(), children.end(),
                                    [&](const VersionNode& node) { return node.key == childKey; });
    return found == children.end() ? nullptr : &*found;
}

QString VersionNode::text() const {
    QString decoded = decodeUtf16(value);
    while (decoded.endsWith(QChar(0))) {
        decoded.chop(1);
    }
    return decoded;
}

QList<quint16> VersionNode::words() const {
    QList<quint16> result;
    for (qsizetype at = 0; at + 1 < value.size(); at += 2) {
        result.push_back(qFromLittleEndian<quint16>(value.constData() + at));
    }
    return result;
}

VersionNode readVersionTree(const QByteArray& data) {
    ByteReader reader(data, 0, data.size());
    VersionNode root = readVersionNode(data, reader);
    if (!reader.atEnd()) {
        fail(QStringLiteral("%1 bytes follow the version block")
                 .arg(data.size() - reader.position()));
    }
    return root;
}

FixedFileInfo readFixedFileInfo(const QByteArray& value) {
    constexpr qsizetype fixedFileInfoSize = 52;
    if (value.size() != fixedFileInfoSize) {
        fail(QStringLiteral("fixed file information takes %1 bytes, not 52").arg(value.size()));
    }
    ByteReader reader(value, 0, value.size());
    FixedFileInfo info;
    for (quint32* field :
         {&info.signature, &info.structVersion, &info.fileVersionMS, &info.fileVersionLS,
          &info.productVersionMS, &info.productVersionLS, &info.fileFlagsMask, &info.fileFlags,
          &info.fileOS, &info.fileType, &info.fileSubtype, &info.fileDateMS, &info.fileDateLS}) {
        *field = reader.u32();
    }
    return info;
}

IconGroup readIconGroup(const QByteArray& data) {
    ByteReader reader(data, 0, data.size());
    IconGroup group;
    group.reserved = reader.u16();
    group.type = reader.u16();
    const quint16 count = reader.u16();
    for (quint16 i = 0; i < count; ++i) {
        IconGroupEntry entry;
        entry.width = reader.u8();
        entry.height = reader.u8();
        entry.colourCount = reader.u8();
        entry.reserved = reader.u8();
        entry.planes = reader.u16();
        entry.bitCount = reader.u16();
        entry.bytesInResource = reader.u32();
        entry.id = reader.u16();
        group.entries.push_back(entry);
    }
    if (!reader.atEnd()) {
        fail(QStringLiteral("%1 bytes follow the %2 icon entries")
                 .arg(reader.end() - reader.position())
                 .arg(count));
    }
    return group;
}

bool isPng(const QByteArray& image) {
    return image.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
}

BitmapInfoHeader readBitmapInfoHeader(const QByteArray& image) {
    constexpr quint32 bitmapInfoHeaderSize = 40;
    if (isPng(image)) {
        fail(QStringLiteral("the image is a PNG, not a bitmap"));
    }
    ByteReader reader(image, 0, image.size());
    BitmapInfoHeader header;
    header.size = reader.u32();
    if (header.size < bitmapInfoHeaderSize) {
        fail(QStringLiteral("bitmap header of %1 bytes is too short").arg(header.size));
    }
    header.width = reader.i32();
    header.height = reader.i32();
    header.planes = reader.u16();
    header.bitCount = reader.u16();
    header.compression = reader.u32();
    reader.take(12); // image size and resolution
    header.coloursUsed = reader.u32();
    return header;
}

qint64 expectedIconImageSize(const BitmapInfoHeader& header) {
    const qint64 paletteEntries = header.coloursUsed != 0 ? header.coloursUsed
                                  : header.bitCount <= 8  ? qint64(1) << header.bitCount
                                                          : 0;
    const qint64 rows = header.height / 2; // the height counts colour rows and mask rows
    return header.size + paletteEntries * 4 + bytesPerRow(header.width, header.bitCount) * rows +
           bytesPerRow(header.width, 1) * rows;
}

std::vector<XmlElement> readXmlElements(const QByteArray& document) {
    QXmlStreamReader xml(document);
    std::vector<XmlElement> elements;
    std::vector<std::size_t> open;
    QStringList path;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            path.append(xml.name().toString());
            XmlElement element{path.join(QLatin1Char('/')), xml.namespaceUri().toString(), {}, {}};
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                element.attributes.insert(attribute.name().toString(),
                                          attribute.value().toString());
            }
            open.push_back(elements.size());
            elements.push_back(element);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace() && !open.empty()) {
                elements[open.back()].text += xml.text();
            }
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            open.pop_back();
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        fail(QStringLiteral("XML error at line %1: %2")
                 .arg(xml.lineNumber())
                 .arg(xml.errorString()));
    }
    return elements;
}

} // namespace resfile
