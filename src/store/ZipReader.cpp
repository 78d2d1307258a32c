/*
 * Extracts a zip archive into a folder in two phases. First every entry is examined: its name is
 * normalised, absolute paths, "..", links, devices, duplicates and entries over the count,
 * per-entry and total size limits are refused, and nothing is written yet. Then folders are
 * created and files are streamed out with NewOnly, holding each file to its declared size and
 * setting permissions from its executable bit. Every failure is thrown as ZipReader::Error, with a
 * kind telling open, unsafe, failed and tooLarge apart.
 */
#include "store/ZipReader.h"

#include "model/AppError.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <sys/stat.h>
#include <zip.h>

#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace ZipReader {

// The message is passed to AppError, while kind, entry and detail stay available to callers
// separately.
Error::Error(Kind kind, QString entry, QString detail, const QString& message)
    : AppError(message)
    , m_kind(kind)
    , m_entry(std::move(entry))
    , m_detail(std::move(detail))
{
}

namespace {

// One entry that passed examine(), kept until the write phase.
struct Entry {
    zip_uint64_t index = 0;
    QString path;  // normalised, relative to the target folder
    qint64 size = 0; // declared uncompressed size
    bool folder = false;
    bool executable = false;
};

// Used for entries that must not be extracted at all. The Error keeps `why` as its detail and the
// entry name.
[[noreturn]] void refuse(const QString& name, const char* why)
{
    throw Error(Error::Kind::unsafe, name, QString::fromUtf8(why),
                QStringLiteral("\"%1\" %2").arg(name, QString::fromUtf8(why)));
}

[[noreturn]] void fail(const QString& entry, const QString& message)
{
    throw Error(Error::Kind::failed, entry, QString(), message);
}

[[noreturn]] void tooLarge(const QString& entry, const QString& message)
{
    throw Error(Error::Kind::tooLarge, entry, QString(), message);
}

QString zipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Unix file type and permission bits, when the archive recorded them.
std::optional<zip_uint32_t> unixMode(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &system, &attributes) != 0
        || system != ZIP_OPSYS_UNIX)
        return std::nullopt;
    // Unix mode bits sit in the upper 16 bits, as BackupZip writes them.
    return attributes >> 16;
}

Entry examine(zip_t* za, zip_uint64_t index)
{
    // ZIP_FL_ENC_GUESS lets libzip decide the name's encoding when the entry has no UTF-8 flag.
    const char* raw = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
    if (!raw)
        fail(QString(), QStringLiteral("arşivdeki %1. kaydın adı okunamadı").arg(index + 1));
    const QString name = QString::fromUtf8(raw);
    if (name.startsWith(u'/'))
        refuse(name, "mutlak bir yol");

    QStringList parts;
    // Example: "a/./b//c" becomes "a/b/c", while "a/../b" is refused outright instead of being
    // resolved.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            refuse(name, "üst klasöre çıkıyor");
        if (part != QLatin1String("."))
            parts.append(part);
    }

    Entry e;
    e.index = index;
    e.path = parts.join(u'/');
    // A trailing slash marks a folder. A recorded directory mode below can also mark one.
    e.folder = name.endsWith(u'/');
    if (const auto mode = unixMode(za, index)) {
        const auto type = *mode & S_IFMT;
        if (type == S_IFLNK)
            refuse(name, "bir bağlantı");
        if (type == S_IFDIR)
            e.folder = true;
        else if (type != 0 && type != S_IFREG)
            refuse(name, "bir aygıt ya da özel dosya");
        // Any execute bit for owner, group or others counts.
        e.executable = (*mode & 0111) != 0;
    }
    zip_stat_t st;
    // The size must be known and must fit in qint64, because limits and writes compare it as
    // signed.
    if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        fail(name, QStringLiteral("\"%1\" okunamadı: %2").arg(name, zipErrorText(zip_get_error(za))));
    e.size = qint64(st.size);
    return e;
}

void writeFile(zip_t* za, const Entry& e, const QString& target)
{
    // Parent folders are created even when the archive lists no entry for them.
    if (!QDir().mkpath(QFileInfo(target).path()))
        fail(e.path, QStringLiteral("\"%1\" klasörü oluşturulamadı").arg(e.path));
    // The unique_ptr closes the entry on every exit, including the throwing fail() paths.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(za, e.index, 0), &zip_fclose);
    if (!in)
        fail(e.path, QStringLiteral("\"%1\" okunamadı: %2").arg(e.path, zipErrorText(zip_get_error(za))));
    QFile out(target);
    // NewOnly: nothing already there is ever followed or overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(e.path, QStringLiteral("\"%1\" yazılamadı: %2").arg(e.path, out.errorString()));
    char buffer[1 << 16];
    qint64 written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0)
            fail(e.path, QStringLiteral("\"%1\" okunamadı: %2")
                             .arg(e.path, zipErrorText(zip_file_get_error(in.get()))));
        if (n == 0)
            break;
        // The limits were checked against the declared size: hold it to that.
        written += n;
        // Checked before writing, so the output never grows past the declared size.
        if (written > e.size)
            fail(e.path, QStringLiteral("\"%1\" arşivde bildirilenden büyük").arg(e.path));
        if (out.write(buffer, n) != n)
            fail(e.path, QStringLiteral("\"%1\" yazılamadı: %2").arg(e.path, out.errorString()));
    }
    // Flushing is checked separately, because errors in buffered writes show up only here.
    if (!out.flush())
        fail(e.path, QStringLiteral("\"%1\" yazılamadı: %2").arg(e.path, out.errorString()));
    out.close();
    // Owner read/write, read for group and others, and execute for all three only when the archive
    // marked the entry executable.
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (e.executable)
        perms |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(target, perms);
}

} // namespace

void extract(const QString& archive, const QString& folder, const Limits& limits)
{
    int code = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> za(
        zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code),
        &zip_discard);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        throw Error(Error::Kind::open, QString(), text, QStringLiteral("arşiv açılamadı: %1").arg(text));
    }

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count > limits.maxEntries)
        tooLarge(QString(), QStringLiteral("arşivde çok fazla öğe var (%1; en çok %2)")
                                .arg(count)
                                .arg(limits.maxEntries));
    QList<Entry> entries;
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry e = examine(za.get(), zip_uint64_t(i));
        if (e.path.isEmpty())
            continue;  // "./" and the like: the target folder itself
        // Paths are compared after normalisation: "x/" and "x", or "a//b" and "a/b", collide and
        // are refused.
        if (seen.contains(e.path))
            refuse(e.path, "arşivde iki kez var");
        seen.insert(e.path);
        // Folders count nothing toward the size limits.
        if (e.folder)
            e.size = 0;
        if (e.size > limits.maxEntry)
            tooLarge(e.path, QStringLiteral("\"%1\" açılınca çok büyük (%2 bayt; en çok %3)")
                                 .arg(e.path)
                                 .arg(e.size)
                                 .arg(limits.maxEntry));
        total += e.size;  // each term is at most maxEntry: no overflow before the check
        if (total > limits.maxTotal)
            tooLarge(QString(), QStringLiteral("arşiv açılınca çok büyük (en az %1 bayt; en çok %2)")
                                    .arg(total)
                                    .arg(limits.maxTotal));
        entries.append(e);
    }

    const QDir root(folder);
    if (!QDir().mkpath(folder))
        fail(QString(), QStringLiteral("\"%1\" klasörü oluşturulamadı").arg(folder));
    // Writing starts only after every entry has passed, so a refused archive leaves at most the
    // target folder behind.
    for (const Entry& e : entries) {
        const QString target = root.filePath(e.path);
        if (e.folder) {
            if (!QDir().mkpath(target))
                fail(e.path, QStringLiteral("\"%1\" klasörü oluşturulamadı").arg(e.path));
        } else {
            writeFile(za.get(), e, target);
        }
    }
}

} // namespace ZipReader
