/*
 * Wraps a QCache of QImage thumbnails behind a mutex, keyed by path and requested size. The cost
 * of each entry is its pixel byte count, so the cache's total and maximum cost read directly as
 * bytes. Every method, including the read-only ones, takes the lock, because a QCache lookup
 * reorders its recently-used list.
 */
#include "render/ThumbnailCache.h"

#include <QMutexLocker>

#include <algorithm>

// A negative bound is clamped to zero.
ThumbnailCache::ThumbnailCache(qint64 maxBytes) : m_cache(qsizetype(std::max<qint64>(maxBytes, 0))) {}

QString ThumbnailCache::key(const QString& path, int size)
{
    // For example, "/p/a.jpg" at size 256 gives "/p/a.jpg#256"; the file's modification time is
    // not part of the key.
    return path + QLatin1Char('#') + QString::number(size);
}

std::optional<QImage> ThumbnailCache::find(const QString& key) const
{
    const QMutexLocker lock(&m_mutex);
    if (const QImage* image = m_cache.object(key))
        return *image;
    return std::nullopt;
}

void ThumbnailCache::insert(const QString& key, const QImage& image)
{
    // A null or empty image still costs 1, so it counts against the bound.
    const qsizetype cost = std::max<qsizetype>(image.sizeInBytes(), 1);
    const QMutexLocker lock(&m_mutex);
    m_cache.insert(key, new QImage(image), cost);
}

void ThumbnailCache::clear()
{
    const QMutexLocker lock(&m_mutex);
    m_cache.clear();
}

qint64 ThumbnailCache::bytes() const
{
    const QMutexLocker lock(&m_mutex);
    return m_cache.totalCost();
}

qint64 ThumbnailCache::maxBytes() const
{
    const QMutexLocker lock(&m_mutex);
    return m_cache.maxCost();
}

int ThumbnailCache::count() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_cache.count());
}
