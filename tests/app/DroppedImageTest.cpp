// A picture dragged in from another program: the name it keeps and the
// bytes written for it.
#include "app/DroppedImage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Encodes the image in the given format into a byte array, used as the raw bytes a drag carries.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

QImage picture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(220, 120, 40));
    return image;
}

// Raw UTF-16 in host byte order without a terminator, the form in which the text/x-moz-url entry
// is given here.
QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(DroppedImage, TheNameTheDragCarries)
{
    struct Row {
        const char* name;
        std::function<void(QMimeData&)> fill;
        QString expected;
    };
    // The promised file name wins over the URL. Otherwise the name is the last path segment of the
    // address, percent-decoded and stripped of its extension. A folder address, inline data or no
    // source at all gives an empty name.
    const QList<Row> rows{
        {"address", [](QMimeData& m) { m.setUrls({QUrl(QStringLiteral("https://foto.example/a/Kız%20Kulesi.JPG"))}); },
         QStringLiteral("Kız Kulesi")},
        {"address without extension",
         [](QMimeData& m) { m.setUrls({QUrl(QStringLiteral("https://foto.example/resim/Galata"))}); },
         QStringLiteral("Galata")},
        {"promised file name first",
         [](QMimeData& m) {
             m.setData(QStringLiteral("application/x-moz-file-promise-dest-filename"), QByteArray("Çamlıca.png"));
             m.setUrls({QUrl(QStringLiteral("https://foto.example/x/123.png"))});
         },
         QStringLiteral("Çamlıca")},
        {"address and title",
         [](QMimeData& m) {
             m.setData(QStringLiteral("text/x-moz-url"),
                       utf16(QStringLiteral("https://foto.example/g/Bebek%20sahili.jpeg\nBebek")));
         },
         QStringLiteral("Bebek sahili")},
        {"address ending in a folder", [](QMimeData& m) { m.setUrls({QUrl(QStringLiteral("https://foto.example/"))}); },
         QString()},
        {"inline data", [](QMimeData& m) { m.setUrls({QUrl(QStringLiteral("data:image/png;base64,iVBORw0KGgo="))}); },
         QString()},
        {"nothing", [](QMimeData&) {}, QString()},
    };
    for (const Row& row : rows) {
        QMimeData mime;
        // Every row carries decoded image data, so from() always yields a value and only the name
        // differs.
        mime.setImageData(picture());
        row.fill(mime);
        const std::optional<DroppedImage> d = DroppedImage::from(mime);
        ASSERT_TRUE(d.has_value()) << row.name;
        EXPECT_EQ(d->ownName, row.expected) << row.name;
    }
    // A name that is blank after trimming and dropping the extension becomes empty. Slashes,
    // backslashes and newlines are removed, not replaced.
    EXPECT_EQ(DroppedImage::nameFrom(QStringLiteral(" .png ")), QString());
    EXPECT_EQ(DroppedImage::nameFrom(QStringLiteral("a/b\\c\n.jpg")), QStringLiteral("abc"));
}

TEST(DroppedImage, JpegAndPngBytesAreWrittenAsTheyCame)
{
    QTemporaryDir dir;
    const QImage image = picture();
    struct Row {
        const char* name;
        QString mimeType;
        QByteArray bytes;
        QString file;
        bool same;
    };
    // JPEG and PNG bytes are written unchanged with the matching extension. BMP is re-encoded as
    // PNG, so its bytes differ but the picture size matches. With no own name, the file is named
    // by inventedName with the number passed to save.
    const QList<Row> rows{
        {"jpeg", QStringLiteral("image/jpeg"), encoded(image, "JPG"), QStringLiteral("Sürüklenen fotoğraf 1.jpg"), true},
        {"png", QStringLiteral("image/png"), encoded(image, "PNG"), QStringLiteral("Sürüklenen fotoğraf 1.png"), true},
        {"bmp, written as png", QStringLiteral("image/bmp"), encoded(image, "BMP"),
         QStringLiteral("Sürüklenen fotoğraf 1.png"), false},
    };
    for (const Row& row : rows) {
        QMimeData mime;
        mime.setData(row.mimeType, row.bytes);
        ASSERT_TRUE(DroppedImage::carries(mime)) << row.name;
        const std::optional<DroppedImage> d = DroppedImage::from(mime);
        ASSERT_TRUE(d.has_value()) << row.name;
        const std::optional<QString> path = d->save(dir.path(), 1);
        ASSERT_TRUE(path.has_value()) << row.name;
        EXPECT_EQ(QFileInfo(*path).fileName(), row.file) << row.name;
        QFile f(*path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        EXPECT_EQ(written == row.bytes, row.same) << row.name;
        EXPECT_EQ(QImage::fromData(written).size(), image.size()) << row.name;
    }

    // Only a decoded picture: PNG under the drag's own name, replacing an earlier file.
    QMimeData mime;
    mime.setImageData(image);
    mime.setUrls({QUrl(QStringLiteral("https://foto.example/Boğaz.jpg"))});
    const std::optional<DroppedImage> d = DroppedImage::from(mime);
    ASSERT_TRUE(d.has_value());
    ASSERT_TRUE(d->save(dir.path(), 7).has_value());
    // A second save with another number lands on the same file, because the drag's own name and
    // not the number names it.
    const std::optional<QString> again = d->save(dir.path(), 8);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(QFileInfo(*again).fileName(), QStringLiteral("Boğaz.png"));
    EXPECT_EQ(QImage::fromData([&] {
                  QFile f(*again);
                  f.open(QIODevice::ReadOnly);
                  return f.readAll();
              }()).size(),
              image.size());

    // Plain text carries no picture, so carries() is false and from() gives nothing.
    QMimeData empty;
    empty.setText(QStringLiteral("yazı"));
    EXPECT_FALSE(DroppedImage::carries(empty));
    EXPECT_FALSE(DroppedImage::from(empty).has_value());
}

TEST(DroppedImage, InventedNamesAreNumbered)
{
    // inventedNumber reads the number back only from an exact invented name, with or without an
    // extension. Any other name gives 0, including one with no number or with extra words.
    EXPECT_EQ(DroppedImage::inventedName(3), QStringLiteral("Sürüklenen fotoğraf 3"));
    const struct {
        const char* name;
        int number;
    } rows[] = {{"Sürüklenen fotoğraf 3.png", 3}, {"Sürüklenen fotoğraf 12.jpg", 12}, {"Sürüklenen fotoğraf 4", 4},
                {"Sürüklenen fotoğraf.png", 0}, {"Deniz.jpg", 0}, {"Sürüklenen fotoğraf 2 kopya.png", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(DroppedImage::inventedNumber(QString::fromUtf8(row.name)), row.number) << row.name;
}

} // namespace
