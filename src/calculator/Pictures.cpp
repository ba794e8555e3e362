#include "Pictures.h"

#include "artwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

namespace pictures {

namespace {

QIcon openPicture(artwork::Picture picture) {
    const QDir folder(pictureFolder());
    const QPixmap normal(folder.filePath(artwork::fileName(picture)));
    if (normal.isNull()) {
        return {};
    }
    QIcon icon(normal);
    QPixmap twice(folder.filePath(artwork::twiceSizeFileName(picture)));
    if (!twice.isNull()) {
        twice.setDevicePixelRatio(2.0);
        icon.addPixmap(twice);
    }
    return icon;
}

QIcon builtInPicture(artwork::Picture picture) {
    QIcon icon;
    for (int scale : {1, 2}) {
        icon.addPixmap(QPixmap::fromImage(artwork::draw(picture, scale)));
    }
    return icon;
}

// One picture's slot: empty until its file has been read.
class HeldPicture {
  public:
    explicit HeldPicture(artwork::Picture picture) : picture_(picture) {}

    QIcon get() {
        if (held_.isNull()) {
            held_ = openPicture(picture_);
        }
        return held_.isNull() ? builtIn() : held_;
    }

  private:
    QIcon builtIn() {
        if (builtIn_.isNull()) {
            builtIn_ = builtInPicture(picture_);
        }
        return builtIn_;
    }

    artwork::Picture picture_;
    QIcon held_;
    QIcon builtIn_;
};

QIcon heldPicture(artwork::Picture picture) {
    static HeldPicture slots[] = {
        HeldPicture(artwork::Picture::ImageSmall), HeldPicture(artwork::Picture::ImageSmaller),
        HeldPicture(artwork::Picture::Info),       HeldPicture(artwork::Picture::Compute2),
        HeldPicture(artwork::Picture::Clear2),
    };
    return slots[static_cast<int>(picture)].get();
}

} // namespace

QIcon ImageSmall() {
    return heldPicture(artwork::Picture::ImageSmall);
}
QIcon ImageSmaller() {
    return heldPicture(artwork::Picture::ImageSmaller);
}
QIcon Info() {
    return heldPicture(artwork::Picture::Info);
}
QIcon Compute2() {
    return heldPicture(artwork::Picture::Compute2);
}
QIcon Clear2() {
    return heldPicture(artwork::Picture::Clear2);
}

QString pictureFolder() {
    return QCoreApplication::applicationDirPath();
}

} // namespace pictures
