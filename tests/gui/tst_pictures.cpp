// The picture accessors. This suite has a folder of pictures of its own beside its executable,
// which it takes files out of and puts them back.
#include "GuiTestSupport.h"
#include "Pictures.h"
#include "artwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>

using Accessor = QIcon (*)();
Q_DECLARE_METATYPE(Accessor)

namespace {

QString pathOf(const QString& fileName) {
    return QDir(pictures::pictureFolder()).filePath(fileName);
}

// Moves a picture file away for as long as it lives.
class MissingFile {
  public:
    explicit MissingFile(const QString& fileName)
        : path_(pathOf(fileName)), aside_(path_ + QStringLiteral(".aside")) {
        QFile::remove(aside_);
        moved_ = QFile::rename(path_, aside_);
    }
    ~MissingFile() { restore(); }
    bool moved() const { return moved_; }
    void restore() {
        if (moved_) {
            QFile::rename(aside_, path_);
            moved_ = false;
        }
    }

  private:
    QString path_;
    QString aside_;
    bool moved_ = false;
};

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void missingFileGivesTheBuiltInDrawingAndIsTriedAgain();
    void picturesComeFromTheExecutablesFolder();
    void sameHeldPictureForEveryCaller_data();
    void sameHeldPictureForEveryCaller();
    void twiceSizeVersionForHighResolution();
    void twiceSizeFileReadOnlyForHighResolution();
    void differentPicturesForSplashAndLogo();
};

void TestPictures::picturesComeFromTheExecutablesFolder() {
    QCOMPARE(pictures::pictureFolder(), QCoreApplication::applicationDirPath());
    QVERIFY(QDir::currentPath() != QCoreApplication::applicationDirPath());
}

void TestPictures::sameHeldPictureForEveryCaller_data() {
    QTest::addColumn<Accessor>("accessor");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::newRow("ImageSmall") << Accessor(&pictures::ImageSmall)
                                << QStringLiteral("ImageSmall.png") << QSize(133, 129);
    QTest::newRow("ImageSmaller") << Accessor(&pictures::ImageSmaller)
                                  << QStringLiteral("ImageSmaller.png") << QSize(65, 65);
    QTest::newRow("Info") << Accessor(&pictures::Info) << QStringLiteral("Info.png")
                          << QSize(72, 70);
    QTest::newRow("Compute2") << Accessor(&pictures::Compute2) << QStringLiteral("Compute2.png")
                              << QSize(106, 38);
    QTest::newRow("Clear2") << Accessor(&pictures::Clear2) << QStringLiteral("Clear2.png")
                            << QSize(106, 39);
}

void TestPictures::sameHeldPictureForEveryCaller() {
    QFETCH(Accessor, accessor);
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    const QIcon first = accessor();
    QVERIFY(!first.isNull());
    QCOMPARE(first.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(pathOf(fileName)).convertToFormat(QImage::Format_ARGB32));
    {
        // Read once: with the file gone, the held picture is still handed out.
        MissingFile gone(fileName);
        QVERIFY(gone.moved());
        QCOMPARE(accessor().cacheKey(), first.cacheKey());
    }
    QCOMPARE(accessor().cacheKey(), first.cacheKey());
}

void TestPictures::twiceSizeVersionForHighResolution() {
    const QPixmap sharp = pictures::Compute2().pixmap(QSize(106, 38), 2.0);
    QCOMPARE(sharp.size(), QSize(212, 76));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(
        sharp.toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(pathOf(QStringLiteral("Compute2@2x.png"))).convertToFormat(QImage::Format_ARGB32));
}

// A screen of normal resolution never needs the twice-size file, and the program does not read
// it then: taken away after the picture has been shown at normal size, it is missed only when a
// high-resolution screen asks, which then gets the normal picture.
void TestPictures::twiceSizeFileReadOnlyForHighResolution() {
    const QSize size(106, 39);
    QCOMPARE(pictures::Clear2().pixmap(size, 1.0).size(), size);
    MissingFile gone(QStringLiteral("Clear2@2x.png"));
    QVERIFY(gone.moved());
    const QPixmap shown = pictures::Clear2().pixmap(size, 2.0);
    QCOMPARE(shown.size(), size);
    QCOMPARE(shown.devicePixelRatio(), 1.0);
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(pathOf(QStringLiteral("Clear2.png"))).convertToFormat(QImage::Format_ARGB32));
}

void TestPictures::differentPicturesForSplashAndLogo() {
    QVERIFY(pictures::ImageSmall().cacheKey() != pictures::ImageSmaller().cacheKey());
    QCOMPARE(pictures::ImageSmall().pixmap(QSize(133, 129), 1.0).size(), QSize(133, 129));
    QCOMPARE(pictures::ImageSmaller().pixmap(QSize(65, 65), 1.0).size(), QSize(65, 65));
}

void TestPictures::missingFileGivesTheBuiltInDrawingAndIsTriedAgain() {
    // Runs before any other test has asked for Info: its first opening meets no file.
    MissingFile gone(QStringLiteral("Info.png"));
    QVERIFY(gone.moved());
    const QIcon builtIn = pictures::Info();
    QVERIFY(!builtIn.isNull());
    QCOMPARE(builtIn.pixmap(QSize(72, 70), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
             artwork::draw(artwork::Picture::Info, 1).convertToFormat(QImage::Format_ARGB32));
    gone.restore();
    const QIcon opened = pictures::Info();
    QVERIFY(opened.cacheKey() != builtIn.cacheKey());
    QCOMPARE(pictures::Info().cacheKey(), opened.cacheKey());
}

QUORVEL_GUI_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
