#pragma once

// Decoded, oriented preview sources (at most kMaxSide pixels long) by file
// and size, so a preview redrawn after a slider change does not decode the
// photo again. Bounded by the bytes of its images; the least recently used
// go first. A file changed on disk is read anew. Safe to use from several
// threads at once.

#include <vips/vips8>

#include <QCache>
#include <QMutex>
#include <QString>
#include <optional>

class SourceCache {
public:
    static constexpr int kMaxSide = 1600;
    static constexpr qint64 kDefaultBytes = 256LL * 1024 * 1024;
    explicit SourceCache(qint64 maxBytes = kDefaultBytes);

    // The key of `path` read at most `limit` pixels long, naming the file's
    // size and modification time; empty when the file cannot be seen.
    static QString key(const QString& path, int limit);
    std::optional<vips::VImage> find(const QString& key) const;
    // An image held in memory; a larger one than the whole bound is not kept.
    void insert(const QString& key, const vips::VImage& image);
    void clear();
    int count() const;

private:
    mutable QMutex m_mutex;
    mutable QCache<QString, vips::VImage> m_cache;
};
