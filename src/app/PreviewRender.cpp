#include "app/PreviewRender.h"

#include "app/PreviewCache.h"
#include "model/AppError.h"
#include "printer/PrintGeometry.h"
#include "render/ICC.h"
#include "render/Renderer.h"
#include "store/Storage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

PreviewGeneration::Ticket PreviewGeneration::next()
{
    Ticket t;
    t.m_counter = m_counter;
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
    if (r.proof)
        key.profile = ICC::profileURL(r.preset.media).value_or(QString());
    return key;
}

QThreadPool& previewPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // Each render uses a few vips threads of its own.
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / Renderer::kThreadsPerImage));
        // A render still running when the application object goes would post
        // its result to a freed object: the application waits for them.
        qAddPostRoutine([] {
            previewPool().clear();
            previewPool().waitForDone();
        });
        return p;
    }();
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
    const QPointer<QObject> guard(context);
    QObject* home = QCoreApplication::instance();
    (void)QtConcurrent::run(&previewPool(), [path, request, key, guard, done = std::move(done), ticket, home] {
        if (!ticket.current())
            return;
        PreviewResult result = render(path, request, key);
        // The guard is read on the main thread only, where `context` dies.
        QMetaObject::invokeMethod(
            home,
            [guard, done, result = std::move(result)] {
                if (guard)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}
