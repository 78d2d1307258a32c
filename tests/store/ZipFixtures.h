#pragma once
// Zip archives written entry by entry with libzip, with any name, type and
// mode, for the tests of the code that reads them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fixtures {

inline void writeFile(const QString& path, const QByteArray& data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        throw std::runtime_error("cannot write fixture");
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One entry of a zip made by the tests.
struct ZipEntry {
    QString name;
    QByteArray data;
    zip_uint32_t mode = S_IFREG | 0644;  // unix type and permission bits
};

inline void addEntry(zip_t* za, const ZipEntry& e)
{
    zip_int64_t index;
    if ((e.mode & S_IFMT) == S_IFDIR) {
        index = zip_dir_add(za, e.name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    } else {
        void* copy = std::malloc(size_t(e.data.size()) + 1);  // libzip frees it
        std::memcpy(copy, e.data.constData(), size_t(e.data.size()));
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(e.data.size()), 1);
        index = zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    }
    if (index < 0)
        throw std::runtime_error(zip_strerror(za));
    zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.mode << 16);
}

inline void makeZip(const QString& path, const QList<ZipEntry>& entries)
{
    QFile::remove(path);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!za)
        throw std::runtime_error("zip_open failed");
    for (const ZipEntry& e : entries)
        addEntry(za, e);
    if (zip_close(za) != 0)
        throw std::runtime_error("zip_close failed");
}

// Every file and folder under `folder`, with the names they get under `prefix`.
inline QList<ZipEntry> entriesOf(const QString& folder, const QString& prefix)
{
    QList<ZipEntry> out{{prefix + u'/', {}, S_IFDIR | 0755}};
    const QDir root(folder);
    for (const QFileInfo& fi : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                 QDir::Name)) {
        const QString name = prefix + u'/' + fi.fileName();
        if (fi.isDir())
            out += entriesOf(fi.filePath(), name);
        else
            out.append({name, readFile(fi.filePath()),
                        zip_uint32_t(S_IFREG | (fi.isExecutable() ? 0755 : 0644))});
    }
    return out;
}

} // namespace fixtures
