/*
 * Turns a preview request into a cache key and answers at once from the shared preview cache, or
 * else renders the page on its own thread pool and caches it. Tickets from one PreviewGeneration
 * share an atomic counter, so a queued render whose ticket has been overtaken is dropped before it
 * starts. Render errors are caught on the pool thread and returned as text.
 */
#include "app/PreviewRender.h"

#include "app/Background.h"
#include "app/PreviewCache.h"
#include "model/AppError.h"
#include "printer/PrintGeometry.h"
#include "render/ICC.h"
#include "render/Renderer.h"
#include "store/Storage.h"

#include <QThread>
#include <QThreadPool>

PreviewGeneration::Ticket PreviewGeneration::next()
{
    Ticket t;
    t.m_counter = m_counter;
    // The ticket shares the counter and keeps the value after this increment. Any later next()
    // raises the counter past it, so current() turns false. A default Ticket has no counter and is
    // always current.
    t.m_value = ++*m_counter;
    return t;
}

PreviewKey previewKey(const PreviewRequest& r)
{
    PreviewKey key{.asset = r.photo.asset,
                   .adjustments = r.photo.adjustments,
                   .preset = r.preset,
                   .roll = r.roll,
                   .paper = r.paper,
                   .proof = r.proof,
                   .dpi = r.dpi};
    // With proofing, the profile file joins the key, so a different profile for the same paper
    // type misses the cache. If no profile is found, the name stays empty.
    if (r.proof)
        key.profile = ICC::profileURL(r.preset.media).value_or(QString());
    return key;
}

QThreadPool& previewPool()
{
    // Each render uses a few vips threads of its own.
    static QThreadPool* pool =
        newExitWaitedPool(std::max(2, QThread::idealThreadCount() / Renderer::kThreadsPerImage));
    // The pool is created once, on first use. For example, 8 ideal threads with kThreadsPerImage
    // of 4 give 2 threads, and a quotient below 2 is raised to 2.
    return *pool;
}

namespace {

PreviewResult render(const QString& path, const PreviewRequest& r, const PreviewKey& key)
{
    PreviewResult result{.key = key};
    try {
        const PrintGeometry geometry = PrintGeometry::make(r.preset, r.roll, r.paper);
        std::optional<ColorSpace> space;
        if (r.proof)
            if (auto found = ICC::colorSpace(r.preset.media))
                space = found->first;
        QImage page =
            Renderer::shared().renderPage(path, r.photo, r.preset, geometry, r.dpi, space, kPreviewMaxSource);
        // Reached only when renderPage returned, so a thrown error is never cached and is tried
        // again on the next request.
        PreviewCache::shared().insert(key, page);
        result.image = std::move(page);
    } catch (const std::exception& e) {
        result.error = errorText(e);
    } catch (...) {
        result.error = QStringLiteral("Önizleme oluşturulamadı.");
    }
    return result;
}

} // namespace

void renderPreview(const Storage& storage, const PreviewRequest& request, QObject* context,
                   std::function<void(const PreviewResult&)> done, PreviewGeneration::Ticket ticket)
{
    const PreviewKey key = previewKey(request);
    if (std::optional<QImage> hit = PreviewCache::shared().find(key)) {
        done(PreviewResult{.key = key, .image = std::move(*hit)});
        return;
    }
    const QString path = storage.assetURL(request.photo.asset);
    inBackground<std::optional<PreviewResult>>(
        &previewPool(), context,
        [path, request, key, ticket]() -> std::optional<PreviewResult> {
            // Checked on the pool thread as the task starts. A stale request yields nullopt, which
            // the completion below ignores, so done never runs for it.
            if (!ticket.current())
                return std::nullopt;
            return render(path, request, key);
        },
        [done = std::move(done)](const std::optional<PreviewResult>& result) {
            if (result)
                done(*result);
        });
}
