/*
 * Lays out the archive root on disk: the assets folder for photos, JSON setting files written
 * whole through QSaveFile, and the ArchiveDB file. It also places the documents folder, migrates
 * an older data folder and writes a readme. importAsset stores a photo under the SHA-256 of its
 * bytes. It hashes first to skip photos already present, then copies under a hidden temporary
 * name, renames it to its digest name, and fsyncs the assets folder before returning that name.
 */
#include "store/Storage.h"

#include "store/Sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

Storage::Storage(const QString& root)
    : m_root(QDir::cleanPath(root))
    , m_assets(m_root + QStringLiteral("/assets"))
{
    // mkpath also creates the root, so it must succeed before the database file can be opened
    // there.
    if (!QDir().mkpath(m_assets))
        throw AppError(fileError(m_assets, QStringLiteral("klasör oluşturulamadı.")));
    m_db = std::make_unique<ArchiveDB>(m_root + QStringLiteral("/arsiv.sqlite"));
}

Storage::~Storage() = default;

QString Storage::documentsHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/Kirimat");
}

QString Storage::defaultRoot(const QString& home)
{
    return home + QStringLiteral("/Arşiv.nosync");
}

QString Storage::legacyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Kirimat");
}

void Storage::migrateLegacy(const QString& legacy, const QString& root, const QString& home)
{
    // exists() follows links, so a dangling symlink is also treated as present.
    if (!QFileInfo::exists(legacy) && !QFileInfo(legacy).isSymLink())
        return;
    if (QFileInfo::exists(root) || QFileInfo(root).isSymLink())
        return;
    QDir().mkpath(home);
    // The result is not checked: when the rename fails, the legacy folder stays where it was.
    QDir().rename(legacy, root);
}

QString Storage::readmeFileName()
{
    return QStringLiteral("BENİ OKU.txt");
}

QByteArray Storage::readmeText()
{
    return QStringLiteral(
               "Kirimat — dosyalarınız\n"
               "\n"
               "Arşiv.nosync   Canlı sipariş veritabanı ve fotoğraf asılları. Program açıkken bu klasöre\n"
               "               dokunmayın, silmeyin. (\".nosync\" eki iCloud'un bu klasörü eşitlememesi içindir.)\n"
               "Yedekler       Tarihli tam yedekler. Başka bir bilgisayara taşımak veya geri almak için kullanılır.\n"
               "PDF            PDF modunda kaydedilen baskı sayfaları.\n"
               "\n"
               "Başka bir bilgisayara geçiş: Ayarlar → Yedekleme → \"Arşiv dosyası (.zip) olarak dışa aktar\",\n"
               "yeni bilgisayarda \"Yedeği geri al / birleştir\".\n")
        .toUtf8();
}

void Storage::writeReadme(const QString& home)
{
    const QString path = home + QLatin1Char('/') + readmeFileName();
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return; // whatever the user left there stays
    // QSaveFile writes to a temporary file and renames it on commit, so a partial readme never
    // appears under its name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(readmeText());
    file.commit();
}

std::optional<QByteArray> Storage::readFile(const QString& name, LoadStatus* status,
                                            QString* error) const
{
    // `status` and `error` must be valid pointers. `error` is set only in the unreadable case.
    QFile file(m_root + QLatin1Char('/') + name);
    if (!file.exists()) {
        *status = LoadStatus::absent;
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *status = LoadStatus::unreadable;
        *error = fileError(file.fileName(), file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll gives no failure signal of its own, so the device's error is checked afterwards.
    if (file.error() != QFileDevice::NoError) {
        *status = LoadStatus::unreadable;
        *error = fileError(file.fileName(), file.errorString());
        return std::nullopt;
    }
    return bytes;
}

void Storage::writeFile(const QString& name, const QByteArray& bytes) const
{
    QSaveFile file(m_root + QLatin1Char('/') + name);
    // Whole or not at all: if open, a short write or commit fails, commit does not replace the old
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(fileError(file.fileName(), file.errorString()));
}

QString Storage::assetURL(const QString& name) const
{
    return m_assets + QLatin1Char('/') + name;
}

// Example: "IMG_1.JPG" whose bytes hash to a digest d becomes "d.jpg", and a file without a suffix
// becomes "d.img".
QString Storage::importAsset(const QString& source) const
{
    const QFileInfo info(source);
    QString extension = info.suffix().toLower();
    if (extension.isEmpty())
        extension = QStringLiteral("img");
    const QString empty = info.fileName() + QStringLiteral(" boş bir dosya.");

    // First pass: only the digest, so a photo already in the store writes nothing.
    QString digest;
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            throw AppError(fileError(source, in.errorString()));
        Sha256 hash;
        // Zero bytes read means an empty file, which is never stored.
        if (streamFile(in, hash) == 0)
            throw AppError(empty);
        digest = hash.hex();
    }
    // Same digest and same extension means the same store name, so nothing is copied.
    if (QFileInfo::exists(assetURL(digest + QLatin1Char('.') + extension))) {
        // Its import may have failed at the flush below: orders name only
        // photos whose names are on disk.
        syncToDisk(m_assets);
        return digest + QLatin1Char('.') + extension;
    }

    // Second pass: copy under a hidden name, hashing what is written, so the
    // final name proves the bytes behind it even if the source changed in between.
    const QString temp = assetURL(QLatin1Char('.') + Json::uuidText(QUuid::createUuid()));
    const CopyResult copy = copyWithDigest(source, temp);
    // The source may have been emptied between the two passes.
    if (copy.size == 0) {
        QFile::remove(temp);
        throw AppError(empty);
    }
    // The name comes from the copied bytes, which may differ from the first pass if the source
    // changed.
    const QString name = copy.digest + QLatin1Char('.') + extension;
    const QString target = assetURL(name);
    if (QFileInfo::exists(target)) {
        QFile::remove(temp);
        syncToDisk(m_assets);
        return name;
    }
    QFile moved(temp);
    // A failed rename still counts as success when the target now exists, since a same-named
    // target holds the same bytes.
    if (!moved.rename(target)) {
        const QString detail = moved.errorString();
        QFile::remove(temp);
        if (!QFileInfo::exists(target))
            throw AppError(fileError(target, detail));
        // an import of the same bytes got there first
    }
    // The archive commits its orders durably; the name they refer to must
    // be on disk before any of them can.
    syncToDisk(m_assets);
    return name;
}
