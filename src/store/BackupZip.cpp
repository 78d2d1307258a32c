/*
 * Builds a new zip archive with libzip: the constructor creates the file exclusively, addFolder,
 * addFile and addVerifiedFile queue entries, and the file data is read when close() calls
 * zip_close. Verified entries use a custom libzip source whose callback streams the file, hashes
 * it and compares the digest at end of file. Each such source shares one Verification with the
 * archive, so failures recorded during zip_close reach close(). close() removes a written archive
 * when any verified entry failed or never confirmed its digest, and the destructor discards an
 * archive that close() did not finish.
 */
#include "store/BackupZip.h"

#include "model/AppError.h"
#include "store/Sha256.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

#include <sys/stat.h>

namespace {

const QString kWriteFailed = QStringLiteral("Arşiv dosyası oluşturulamadı: ");

// The Unix mode goes in the upper 16 bits of the external attributes: a regular file with 0644 is
// octal 0100644, shifted left by 16. ZipReader::unixMode shifts it back down.
constexpr zip_uint32_t kFileAttributes = (S_IFREG | 0644u) << 16;
constexpr zip_uint32_t kFolderAttributes = (S_IFDIR | 0755u) << 16;

// zip_open reports failure only as a code, with no zip_t to ask, so the text comes from a
// temporary zip_error_t that is released before returning.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

// What the verified sources of one archive report back to close().
struct BackupZip::Verification {
    // Only the first failure text is kept, because fail() writes it only while it is still empty.
    QString failure;
    // Raised once per verified entry that was added, and lowered only when a full read matched its
    // digest, so a non-zero count at close() means some source was never read to the end or did
    // not match.
    int pending = 0; // sources whose digest has not been confirmed yet
};

// A file read in chunks while libzip writes it, its digest checked at its end.
struct BackupZip::Source {
    QString path;
    QString digest;
    QString failure;
    std::shared_ptr<Verification> verification;
    qint64 size = 0;
    time_t mtime = 0;
    QFile file;
    std::unique_ptr<Sha256> hash;
    bool finished = false;
    // libzip fetches this through ZIP_SOURCE_ERROR after a callback returns -1.
    zip_error_t error;

    Source() { zip_error_init(&error); }
    ~Source() { zip_error_fini(&error); }

    // Records this source's failure text unless an earlier source already set one, then sets the
    // libzip error and returns -1 as the callback's failure value.
    zip_int64_t fail(int code)
    {
        if (verification->failure.isEmpty())
            verification->failure = failure;
        zip_error_set(&error, code, 0);
        return -1;
    }

    // libzip calls this for every command on the source. `user` is the Source, and the Source
    // lives until ZIP_SOURCE_FREE.
    static zip_int64_t callback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto* s = static_cast<Source*>(user);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            s->file.setFileName(s->path);
            if (!s->file.open(QIODevice::ReadOnly))
                return s->fail(ZIP_ER_OPEN);
            // Each open starts a fresh hash, so a source that is reopened is hashed from its first
            // byte.
            s->hash = std::make_unique<Sha256>();
            s->finished = false;
            return 0;
        case ZIP_SOURCE_READ: {
            // Once end of file has been seen, later reads return 0 without checking the digest
            // again or lowering pending a second time.
            if (s->finished)
                return 0;
            const qint64 n = s->file.read(static_cast<char*>(data), qint64(len));
            if (n < 0)
                return s->fail(ZIP_ER_READ);
            if (n > 0) {
                s->hash->update(static_cast<const char*>(data), n);
                return n;
            }
            // A read of 0 bytes is end of file. A digest mismatch is a failure and leaves pending
            // raised.
            s->finished = true;
            if (s->hash->hex() != s->digest)
                return s->fail(ZIP_ER_INCONS);
            --s->verification->pending;
            return 0;
        }
        case ZIP_SOURCE_CLOSE:
            s->file.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            // The macro checks that `len` holds a zip_stat_t and sets the error otherwise.
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &s->error);
            if (!st)
                return -1;
            zip_stat_init(st);
            // Size and mtime come from QFileInfo at the time the file was added, not from the
            // bytes read later.
            st->size = zip_uint64_t(s->size);
            st->mtime = s->mtime;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s->error, data, len);
        case ZIP_SOURCE_FREE:
            // The source ends here. Once zip_source_function has succeeded, the Source must not be
            // deleted anywhere else.
            delete s;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The -1 ends the list of supported commands.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

BackupZip::BackupZip(const QString& path)
    : m_path(path)
    , m_verification(std::make_shared<Verification>())
{
    int code = 0;
    // ZIP_EXCL makes zip_open fail when `path` already exists, so an existing file is never
    // replaced.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!m_zip)
        throw AppError(kWriteFailed + zipErrorText(code));
}

BackupZip::~BackupZip()
{
    // zip_discard frees the archive without writing it. m_zip is cleared only after a successful
    // close.
    if (m_zip)
        zip_discard(m_zip);
}

namespace {

void setAttributes(zip_t* za, zip_int64_t index, zip_uint32_t attributes)
{
    if (zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) != 0)
        throw AppError(kWriteFailed + QString::fromUtf8(zip_strerror(za)));
}

} // namespace

void BackupZip::addFolder(const QString& name)
{
    // Returns the new entry's index, or a negative value when the add fails.
    const zip_int64_t index = zip_dir_add(m_zip, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        throw AppError(kWriteFailed + QString::fromUtf8(zip_strerror(m_zip)));
    setAttributes(m_zip, index, kFolderAttributes);
}

void BackupZip::addFile(const QString& name, const QString& path, bool compress)
{
    // Offset 0 and length -1 take the whole file.
    zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(path).constData(), 0, -1);
    if (!source)
        throw AppError(kWriteFailed + fileError(path, QString::fromUtf8(zip_strerror(m_zip))));
    const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A failed add leaves the source with the caller, so it is freed here. After a successful
        // add the archive owns it.
        zip_source_free(source);
        throw AppError(kWriteFailed + QString::fromUtf8(zip_strerror(m_zip)));
    }
    setAttributes(m_zip, index, kFileAttributes);
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0)
        throw AppError(kWriteFailed + QString::fromUtf8(zip_strerror(m_zip)));
}

void BackupZip::addVerifiedFile(const QString& name, const QString& path, const QString& digest,
                                const QString& failure)
{
    // The Source stays owned by this function until zip_source_function accepts it.
    auto* s = new Source;
    s->path = path;
    s->digest = digest;
    s->failure = failure;
    s->verification = m_verification;
    const QFileInfo info(path);
    s->size = info.size();
    s->mtime = time_t(info.lastModified().toSecsSinceEpoch());
    zip_source_t* source = zip_source_function(m_zip, &Source::callback, s);
    if (!source) {
        delete s;
        throw AppError(kWriteFailed + QString::fromUtf8(zip_strerror(m_zip)));
    }
    const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source); // frees s
        throw AppError(kWriteFailed + QString::fromUtf8(zip_strerror(m_zip)));
    }
    // The count is raised only after the entry exists, so a source that never became an entry
    // cannot make close() fail.
    ++m_verification->pending;
    setAttributes(m_zip, index, kFileAttributes);
    // Photos are compressed already; they go in as they are.
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
        throw AppError(kWriteFailed + QString::fromUtf8(zip_strerror(m_zip)));
}

void BackupZip::close()
{
    // Every entry's data, including the verification callbacks, is read during this call.
    const bool ok = zip_close(m_zip) == 0;
    const QString detail = ok ? QString() : QString::fromUtf8(zip_strerror(m_zip));
    // On failure m_zip is kept, so the destructor still discards it.
    if (ok)
        m_zip = nullptr;
    const QString failure = m_verification->failure;
    const bool unverified = m_verification->pending != 0;
    // If the archive was written but one photo's digest did not match, failure is set, so the file
    // is removed and its text is thrown. If pending is non-zero with no text, a generic message is
    // thrown instead.
    if (ok && (unverified || !failure.isEmpty())) {
        QFile::remove(m_path);
        throw AppError(failure.isEmpty() ? kWriteFailed + QStringLiteral("doğrulanamayan dosya") : failure);
    }
    // On a zip_close failure, a text recorded by a source takes precedence over libzip's own
    // message.
    if (!ok)
        throw AppError(failure.isEmpty() ? kWriteFailed + detail : failure);
}
