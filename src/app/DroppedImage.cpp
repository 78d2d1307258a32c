#include "app/DroppedImage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

namespace {

// Firefox names the file it would save the dragged picture as.
const QString kPromisedName = QStringLiteral("application/x-moz-file-promise-dest-filename");
// Address and title, UTF-16, one a line.
const QString kMozUrl = QStringLiteral("text/x-moz-url");

bool isJpeg(const QByteArray& b) { return b.startsWith("\xFF\xD8\xFF"); }
bool isPng(const QByteArray& b) { return b.startsWith("\x89PNG\r\n\x1A\n"); }

// Local files and data: URLs give no name. Only the last segment of a remote path counts, cleaned
// by nameFrom; a path ending in /a/sunset.JPG gives "sunset".
QString nameOfUrl(const QUrl& url)
{
    if (!url.isValid() || url.isLocalFile() || url.scheme() == QLatin1String("data"))
        return {};
    return DroppedImage::nameFrom(url.fileName(QUrl::FullyDecoded));
}

// Each source is tried in turn, and the first non-empty name wins. Every URL is tried before the
// moz-url text.
QString nameInDrag(const QMimeData& mime)
{
    if (mime.hasFormat(kPromisedName)) {
        const QString promised = DroppedImage::nameFrom(QString::fromUtf8(mime.data(kPromisedName)));
        if (!promised.isEmpty())
            return promised;
    }
    for (const QUrl& url : mime.urls())
        if (const QString name = nameOfUrl(url); !name.isEmpty())
            return name;
    if (mime.hasFormat(kMozUrl)) {
        const QByteArray raw = mime.data(kMozUrl);
        // The bytes are read as UTF-16 code units, so halving the size drops an odd trailing byte.
        // Only the first line, the address, is used; the title line is ignored.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
        return nameOfUrl(QUrl(text.section(QLatin1Char('\n'), 0, 0).trimmed()));
    }
    return {};
}

} // namespace

bool DroppedImage::carries(const QMimeData& mime)
{
    if (mime.hasImage())
        return true;
    for (const QString& format : mime.formats())
        if (format.startsWith(QLatin1String("image/")))
            return true;
    return false;
}

std::optional<DroppedImage> DroppedImage::from(const QMimeData& mime)
{
    // The name is looked up even when no picture follows, but a result is returned only with bytes
    // or a decoded image.
    DroppedImage d{.ownName = nameInDrag(mime)};
    // The delivered bytes are taken before any decoded form: JPEG and PNG go
    // into the order as they came.
    QStringList formats;
    for (const QString& f : mime.formats())
        if (f.startsWith(QLatin1String("image/")))
            formats.append(f);
    // stable_sort keeps the drag's own order among formats of equal rank. "jpeg" or "jpg" anywhere
    // in the type ranks 0, and only exactly image/png ranks 1.
    std::stable_sort(formats.begin(), formats.end(), [](const QString& a, const QString& b) {
        const auto rank = [](const QString& f) {
            return f.contains(QLatin1String("jpeg")) || f.contains(QLatin1String("jpg")) ? 0
                   : f == QLatin1String("image/png")                                      ? 1
                                                                                           : 2;
        };
        return rank(a) < rank(b);
    });
    // An empty format is skipped, so a drag that advertises image/jpeg but delivers nothing can
    // still succeed with a later format or the decoded image.
    for (const QString& f : std::as_const(formats)) {
        const QByteArray bytes = mime.data(f);
        if (!bytes.isEmpty()) {
            d.bytes = bytes;
            d.mimeType = f;
            return d;
        }
    }
    if (mime.hasImage()) {
        d.image = qvariant_cast<QImage>(mime.imageData());
        if (!d.image.isNull())
            return d;
    }
    return std::nullopt;
}

QString DroppedImage::nameFrom(const QString& fileName)
{
    QString name = fileName;
    // Control characters and both slashes are removed rather than replaced, so "a/b.png" ends as
    // "ab" once the extension goes.
    name.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1F\\x7F/\\\\]")));
    name = name.trimmed();
    static const QRegularExpression picture(QStringLiteral("\\.(jpe?g|png|gif|webp|bmp|tiff?|heic|avif)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Only the trailing extension is removed: "x.png.jpg" leaves "x.png".
    name.remove(picture);
    // The name is trimmed again because removing the extension can expose spaces, then capped at
    // 120 characters. A leading dot makes the name count as none.
    name = name.trimmed().left(120);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return {};
    return name;
}

QString DroppedImage::inventedName(int number)
{
    return QStringLiteral("Sürüklenen fotoğraf ") + QString::number(number);
}

int DroppedImage::inventedNumber(const QString& fileName)
{
    // One to nine digits keeps toInt within int. An optional extension without further dots is
    // allowed, so "…3.png" gives 3 but "…3.a.png" gives 0.
    static const QRegularExpression invented(QStringLiteral("^Sürüklenen fotoğraf (\\d{1,9})(\\.[^.]*)?$"));
    const QRegularExpressionMatch m = invented.match(fileName);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

std::optional<QString> DroppedImage::save(const QString& folder, int number) const
{
    QByteArray out;
    QString extension;
    // Bytes with a JPEG or PNG signature are written untouched, whatever mimeType they came under.
    if (isJpeg(bytes)) {
        out = bytes;
        extension = QStringLiteral("jpg");
    } else if (isPng(bytes)) {
        out = bytes;
        extension = QStringLiteral("png");
    } else {
        // Other delivered bytes are decoded and re-encoded. With no bytes at all, the drag's
        // decoded image is used.
        const QImage picture = bytes.isEmpty() ? image : QImage::fromData(bytes);
        if (picture.isNull())
            return std::nullopt;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG"))
            return std::nullopt;
        extension = QStringLiteral("png");
    }
    // The mkpath result is not checked; a folder that cannot be made shows up as the open failure
    // below.
    QDir().mkpath(folder);
    const QString base = ownName.isEmpty() ? inventedName(number) : ownName;
    const QString path = QDir(folder).filePath(base + QLatin1Char('.') + extension);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier
    // file of that name as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return std::nullopt;
    return path;
}
