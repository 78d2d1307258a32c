#pragma once

#include "app/PreviewKey.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <optional>

// The rendered print previews of the whole program, by their key. Bounded
// by the bytes of its pictures; the least recently used go first. Safe to
// use from several threads at once.
class PreviewCache {
public:
    static constexpr qint64 kDefaultBytes = 256LL * 1024 * 1024;
    explicit PreviewCache(qint64 maxBytes = kDefaultBytes);

    static PreviewCache& shared();

    std::optional<QImage> find(const PreviewKey& key) const;
    // A picture larger than the whole bound is not kept.
    void insert(const PreviewKey& key, const QImage& image);
    void clear();
    int count() const;
    qint64 bytes() const;

private:
    mutable QMutex m_mutex;
    mutable QCache<PreviewKey, QImage> m_cache;
};
