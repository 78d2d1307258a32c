/*
 * Filters dropped files down to images off the main thread, then starts a draft from them on the
 * main thread.
 */
#include "app/AppState.h"
#include "app/RenderBackend.h"

#include <QPointer>

void AppState::makeDraftOfImages(const QStringList& files, QObject* context, std::function<void(const Order&)> done,
                                 std::function<void(const QString&)> failed)
{
    // The guard becomes null once the window is destroyed, so no draft starts for a closed window.
    const QPointer<QObject> guard(context);
    runInBackground([this, files, guard, done, failed]() -> std::function<void()> {
        QStringList images;
        for (const QString& path : files)
            if (m_render->imageSize(path))
                images.append(path);
        // When no file is an image, nothing happens and neither callback is called.
        if (images.isEmpty())
            return {};
        return [this, images, guard, done, failed] {
            if (guard)
                makeDraftInBackground(images, std::nullopt, guard, done, failed);
        };
    });
}
