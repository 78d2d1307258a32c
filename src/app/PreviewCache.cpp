/*
 * Wraps a QCache of preview images behind a mutex, counting cost in kilobytes. Each insert hands
 * the cache its own heap copy, and find copies the image out while the lock is held.
 */
#include "app/PreviewCache.h"

#include <QMutexLocker>

namespace {

// QCache counts costs in int: kilobytes keep large bounds representable.
qsizetype costOf(const QImage& image) { return qsizetype(image.sizeInBytes() / 1024 + 1); }

} // namespace

// Every image costs its kilobytes plus 1. A 1 MiB image costs 1025, so the default bound of 262144
// units holds a little under 256 such images.
PreviewCache::PreviewCache(qint64 maxBytes) : m_cache(qsizetype(maxBytes / 1024)) {}

PreviewCache& PreviewCache::shared()
{
    static PreviewCache cache;
    return cache;
}

std::optional<QImage> PreviewCache::find(const PreviewKey& key) const
{
    QMutexLocker lock(&m_mutex);
    if (const QImage* image = m_cache.object(key))
        return *image;
    return std::nullopt;
}

void PreviewCache::insert(const PreviewKey& key, const QImage& image)
{
    QMutexLocker lock(&m_mutex);
    m_cache.insert(key, new QImage(image), costOf(image));
}

void PreviewCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
}

int PreviewCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_cache.count());
}

qint64 PreviewCache::bytes() const
{
    QMutexLocker lock(&m_mutex);
    // Reports slightly more than the stored pixel bytes, up to 1024 extra per image, because of
    // costOf's rounding up.
    return qint64(m_cache.totalCost()) * 1024;
}
