#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <openssl/evp.h>

#include <array>
#include <unistd.h>

namespace {

constexpr qint64 kChunk = 1 << 20;

struct DigestContext {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    DigestContext()
    {
        if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1)
            throw AppError(QStringLiteral("SHA-256 hesaplanamadı."));
    }
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;

    void update(const char* data, qint64 size) { EVP_DigestUpdate(ctx, data, size_t(size)); }

    QString hex()
    {
        std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx, md.data(), &len);
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(md.data()), int(len)).toHex());
    }
};

QString fileError(const QString& path, const QString& detail)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + detail;
}

// Reads `in` to its end in chunks, feeding the digest and, when given, `out`.
// Returns the number of bytes read; throws AppError on a read or write error.
qint64 stream(QFile& in, DigestContext& digest, QFile* out)
{
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0)
            throw AppError(fileError(in.fileName(), in.errorString()));
        if (n == 0)
            break;
        digest.update(buffer.constData(), n);
        if (out && out->write(buffer.constData(), n) != n)
            throw AppError(fileError(out->fileName(), out->errorString()));
        total += n;
    }
    return total;
}

} // namespace

std::optional<QString> sha256File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        DigestContext digest;
        stream(file, digest, nullptr);
        return digest.hex();
    } catch (const AppError&) {
        return std::nullopt;
    }
}

Storage::Storage(const QString& root)
    : m_root(QDir::cleanPath(root))
    , m_assets(m_root + QStringLiteral("/assets"))
{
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
    if (!QFileInfo::exists(legacy) && !QFileInfo(legacy).isSymLink())
        return;
    if (QFileInfo::exists(root) || QFileInfo(root).isSymLink())
        return;
    QDir().mkpath(home);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(readmeText());
    file.commit();
}

std::optional<QByteArray> Storage::readFile(const QString& name, LoadStatus* status,
                                            QString* error) const
{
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
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(fileError(file.fileName(), file.errorString()));
}

QString Storage::assetURL(const QString& name) const
{
    return m_assets + QLatin1Char('/') + name;
}

QString Storage::importAsset(const QString& source) const
{
    const QFileInfo info(source);
    QString extension = info.suffix().toLower();
    if (extension.isEmpty())
        extension = QStringLiteral("img");

    // First pass: only the digest, so a photo already in the store writes nothing.
    QString digest;
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            throw AppError(fileError(source, in.errorString()));
        DigestContext ctx;
        if (stream(in, ctx, nullptr) == 0)
            throw AppError(info.fileName() + QStringLiteral(" boş bir dosya."));
        digest = ctx.hex();
    }
    const QString name = digest + QLatin1Char('.') + extension;
    if (QFileInfo::exists(assetURL(name)))
        return name;

    // Second pass: copy under a hidden name, hashing what is written, so the
    // final name always proves the bytes behind it even if the source
    // changed in between.
    const QString temp = assetURL(QLatin1Char('.') + Json::uuidText(QUuid::createUuid()));
    QString copied;
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            throw AppError(fileError(source, in.errorString()));
        QFile out(temp);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw AppError(fileError(temp, out.errorString()));
        try {
            DigestContext ctx;
            if (stream(in, ctx, &out) == 0)
                throw AppError(info.fileName() + QStringLiteral(" boş bir dosya."));
            // On disk before it gets its final name: the store trusts names for ever.
            if (!out.flush() || ::fsync(out.handle()) != 0)
                throw AppError(fileError(temp, out.errorString()));
            copied = ctx.hex();
        } catch (...) {
            out.close();
            QFile::remove(temp);
            throw;
        }
        out.close();
        if (out.error() != QFileDevice::NoError) {
            QFile::remove(temp);
            throw AppError(fileError(temp, out.errorString()));
        }
    }
    const QString finalName = copied + QLatin1Char('.') + extension;
    const QString target = assetURL(finalName);
    if (QFileInfo::exists(target)) {
        QFile::remove(temp);
        return finalName;
    }
    QFile moved(temp);
    if (!moved.rename(target)) {
        const QString detail = moved.errorString();
        QFile::remove(temp);
        if (QFileInfo::exists(target))
            return finalName; // an import of the same bytes got there first
        throw AppError(fileError(target, detail));
    }
    return finalName;
}
