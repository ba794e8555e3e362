// Reader for compiled Windows resources (the 32-bit .res format) and for the structures the
// program's resource script puts in them: version block, icon group and icon images, manifest.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <vector>

namespace resfile {

class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace type {
inline constexpr quint16 icon = 3;
inline constexpr quint16 version = 16;
inline constexpr quint16 groupIcon = 14;
inline constexpr quint16 manifest = 24;
} // namespace type

// A resource type or name: either a number or a UTF-16 string.
struct ResourceKey {
    std::optional<quint16> ordinal;
    QString text;

    static ResourceKey number(quint16 id) { return {id, {}}; }
    static ResourceKey string(const QString& text) { return {std::nullopt, text}; }
    bool operator==(const ResourceKey&) const = default;
    QString toString() const;
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    quint32 dataVersion = 0;
    quint16 memoryFlags = 0;
    quint16 languageId = 0;
    quint32 version = 0;
    quint32 characteristics = 0;
    QByteArray data;
};

// The resources of a .res file in file order, without the empty record that opens the file.
std::vector<Resource> readResources(const QByteArray& file);

const Resource* findResource(const std::vector<Resource>& resources, quint16 type, quint16 name);

// One node of the version block: key, value and children, as in VS_VERSIONINFO.
struct VersionNode {
    QString key;
    quint16 valueType = 0; // 1 for text, 0 for binary
    QByteArray value;
    std::vector<VersionNode> children;

    const VersionNode* child(const QString& childKey) const;
    QString text() const;
    QList<quint16> words() const;
};

VersionNode readVersionTree(const QByteArray& data);

struct FixedFileInfo {
    quint32 signature = 0;
    quint32 structVersion = 0;
    quint32 fileVersionMS = 0;
    quint32 fileVersionLS = 0;
    quint32 productVersionMS = 0;
    quint32 productVersionLS = 0;
    quint32 fileFlagsMask = 0;
    quint32 fileFlags = 0;
    quint32 fileOS = 0;
    quint32 fileType = 0;
    quint32 fileSubtype = 0;
    quint32 fileDateMS = 0;
    quint32 fileDateLS = 0;
};

FixedFileInfo readFixedFileInfo(const QByteArray& value);

struct IconGroupEntry {
    quint8 width = 0; // 0 stands for 256
    quint8 height = 0;
    quint8 colourCount = 0;
    quint8 reserved = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 bytesInResource = 0;
    quint16 id = 0;
};

struct IconGroup {
    quint16 reserved = 0;
    quint16 type = 0;
    std::vector<IconGroupEntry> entries;
};

IconGroup readIconGroup(const QByteArray& data);

struct BitmapInfoHeader {
    quint32 size = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
};

bool isPng(const QByteArray& image);
BitmapInfoHeader readBitmapInfoHeader(const QByteArray& image);
// Size of an uncompressed icon image: header, colour table, colour pixels and 1-bit mask.
qint64 expectedIconImageSize(const BitmapInfoHeader& header);

struct XmlElement {
    QString path; // local names from the root, joined by '/'
    QString namespaceUri;
    QMap<QString, QString> attributes;
    QString text;
};

// Every element of an XML document in document order.
std::vector<XmlElement> readXmlElements(const QByteArray& document);

} // namespace resfile
