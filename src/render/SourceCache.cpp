/*
 * Wraps a QCache of decoded vips images behind a mutex, keyed by a string that names the file, the
 * pixel limit, the file size and the modification time. Changing the file changes its key, so old
 * entries are simply never found again and age out. Costs are counted in kilobytes, so the byte
 * bound given to the constructor and each image's size are both divided by 1024.
 */
#include "render/SourceCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutexLocker>

// With the default 256 MiB bound, the cache capacity is 262144 KiB.
SourceCache::SourceCache(qint64 maxBytes) : m_cache(qsizetype(maxBytes / 1024)) {}

QString SourceCache::key(const QString& path, int limit)
{
    const QFileInfo info(path);
    // A missing file gives an empty key.
    if (!info.exists())
        return {};
    // For example, "/p/a.jpg" read at 1600 px, 2000000 bytes, modified at 1700000000000 ms gives
    // the key "/p/a.jpg#1600#2000000#1700000000000".
    return path + QLatin1Char('#') + QString::number(limit) + QLatin1Char('#') + QString::number(info.size())
           + QLatin1Char('#') + QString::number(info.lastModified().toMSecsSinceEpoch());
}

std::optional<vips::VImage> SourceCache::find(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    if (const vips::VImage* image = m_cache.object(key))
        return *image;
    return std::nullopt;
}

void SourceCache::insert(const QString& key, const vips::VImage& image)
{
    // Measures the image's uncompressed pixel bytes: a 1600 × 1067 three-band 8-bit image is
    // 5121600 bytes. The +1 on the next line then costs it 5001 + 1 = 5002 KiB, and keeps a tiny
    // image from costing zero.
    const qint64 bytes = qint64(image.width()) * image.height() * image.bands()
                         * qint64(vips_format_sizeof(image.format()));
    QMutexLocker lock(&m_mutex);
    // QCache takes ownership of the new copy and deletes it when the entry is evicted or replaced.
    m_cache.insert(key, new vips::VImage(image), qsizetype(bytes / 1024 + 1));
}

void SourceCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
}

int SourceCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_cache.count());
}
