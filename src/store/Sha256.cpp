/*
 * Wraps OpenSSL's EVP SHA-256 in a streaming hasher and builds the file helpers on it. streamFile
 * reads a QFile in 1 MiB chunks into the hash and, optionally, into a copy. sha256File turns any
 * failure into no value. copyWithDigest copies, fsyncs and removes the target on failure.
 * syncToDisk fsyncs a path by descriptor.
 */
#include "store/Sha256.h"

#include "model/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// 1 MiB per read: a 2.5 MiB file takes three reads of data and a final read of 0.
constexpr qint64 kChunk = 1 << 20;
}

Sha256::Sha256()
    : m_ctx(EVP_MD_CTX_new())
{
    // EVP_MD_CTX_free accepts null, so this covers both a failed allocation and a failed init.
    if (!m_ctx || EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(m_ctx);
        throw AppError(QStringLiteral("SHA-256 hesaplanamadı."));
    }
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_ctx);
}

void Sha256::update(const char* data, qint64 size)
{
    EVP_DigestUpdate(m_ctx, data, size_t(size));
}

QString Sha256::hex()
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int len = 0;
    // Finalizing ends the context: no update or second hex may follow on the same object.
    EVP_DigestFinal_ex(m_ctx, md.data(), &len);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md.data()), int(len)).toHex());
}

QString fileError(const QString& path, const QString& detail)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + detail;
}

qint64 streamFile(QFile& in, Sha256& digest, QFile* out)
{
    // One buffer is reused for every chunk. Qt::Uninitialized skips zero-filling it.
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

std::optional<QString> sha256File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        Sha256 digest;
        streamFile(file, digest);
        return digest.hex();
    } catch (const AppError&) {
        return std::nullopt;
    }
}

CopyResult copyWithDigest(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(fileError(source, in.errorString()));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AppError(fileError(target, out.errorString()));
    CopyResult result;
    try {
        Sha256 digest;
        result.size = streamFile(in, digest, &out);
        // On disk before anything names it: stores and backups trust names.
        if (!out.flush() || ::fsync(out.handle()) != 0)
            throw AppError(fileError(target, out.errorString()));
        result.digest = digest.hex();
    } catch (...) {
        out.close();
        QFile::remove(target);
        throw;
    }
    out.close();
    // close() can still fail to write buffered data, so its error is checked and the target
    // removed.
    if (out.error() != QFileDevice::NoError) {
        const QString detail = out.errorString();
        QFile::remove(target);
        throw AppError(fileError(target, detail));
    }
    return result;
}

void syncToDisk(const QString& path, const QString& shownAs)
{
    // Opening read-only also works on a folder, so fsync can flush its directory entries.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // errno is saved before close(), which could change it.
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fsync(fd) != 0)
            error = errno;
        ::close(fd);
    }
    if (error != 0)
        throw AppError(fileError(shownAs.isEmpty() ? path : shownAs,
                                 QStringLiteral("diske yazılamadı: ") + qt_error_string(error)));
}
