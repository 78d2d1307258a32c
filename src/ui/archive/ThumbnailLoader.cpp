/*
 * Serves thumbnails from the renderer's shared cache and starts a background render for each file
 * and size not cached yet. m_pending stops a second render of the same key while one runs, and
 * m_missing keeps keys whose render gave no image until forget clears it.
 */
#include "ui/archive/ThumbnailLoader.h"

#include "render/Renderer.h"
#include "render/ThumbnailCache.h"

#include <QFutureWatcher>
#include <QtConcurrent>

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {}

ThumbnailLoader::Result ThumbnailLoader::get(const QString& path, int max)
{
    const QString key = ThumbnailCache::key(path, max);
    // Missing is checked before the cache, so a failed file is not rendered again.
    if (m_missing.contains(key))
        return {Status::missing, {}};
    if (std::optional<QImage> hit = Renderer::shared().thumbCache().find(key))
        return {Status::ready, *hit};
    if (m_pending.contains(key))
        return {Status::pending, {}};
    m_pending.insert(key);
    // The watcher goes with the loader; a picture finished after that is
    // only left in the renderer's cache.
    auto* watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path, max, key] {
        // deleteLater, because the watcher is still emitting finished at this point.
        watcher->deleteLater();
        m_pending.remove(key);
        const std::optional<QImage> image = watcher->result();
        // No result and a null image both mark the key missing; ready is emitted in either case,
        // with a null image on failure.
        if (!image || image->isNull())
            m_missing.insert(key);
        Q_EMIT ready(path, max, image.value_or(QImage()));
    });
    watcher->setFuture(QtConcurrent::run([path, max] { return Renderer::shared().thumbnail(path, max); }));
    return {Status::pending, {}};
}

void ThumbnailLoader::forget() { m_missing.clear(); }
