#pragma once

// The thumbnails of photo files for list views, kept in memory by file path
// and size. Bounded by the bytes of its pictures: the least recently used
// ones go first. Safe to use from several threads at once; two threads that
// miss the same key both compute it and the later one is kept.

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

#include <optional>

class ThumbnailCache {
public:
    static constexpr qint64 kDefaultBytes = 128LL * 1024 * 1024;

    explicit ThumbnailCache(qint64 maxBytes = kDefaultBytes);

    // The key of a file's thumbnail: its path, "#", and the size asked for.
    static QString key(const QString& path, int size);

    std::optional<QImage> find(const QString& key) const;
    // A picture larger than the whole bound is not kept.
    void insert(const QString& key, const QImage& image);
    void clear();

    qint64 bytes() const;
    qint64 maxBytes() const;
    int count() const;

private:
    mutable QMutex m_mutex;
    mutable QCache<QString, QImage> m_cache;
};
