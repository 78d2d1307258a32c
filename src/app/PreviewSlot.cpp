/*
 * Shows only results whose key matches the latest request, emitting changed when one is taken.
 */
#include "app/PreviewSlot.h"

void PreviewSlot::request(const Storage& storage, const PreviewRequest& request)
{
    // Set first, because a cache hit calls deliver before renderPreview returns.
    m_wanted = previewKey(request);
    renderPreview(storage, request, this, [this](const PreviewResult& r) { deliver(r); }, m_generation.next());
}

void PreviewSlot::deliver(const PreviewResult& result)
{
    if (!m_wanted || !(result.key == *m_wanted))
        return;
    m_image = result.image;
    m_error = result.error;
    Q_EMIT changed();
}
