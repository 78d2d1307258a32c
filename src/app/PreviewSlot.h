#pragma once

#include "app/PreviewRender.h"

#include <QObject>

// One place that shows a print preview (a verify tile, a correction
// window's page): it asks for the preview it wants now and shows a result
// only when it answers that very request, so a late answer to an earlier
// one never replaces the newer picture. Main thread only.
class PreviewSlot : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Wants the preview of `request`; an earlier request still queued is
    // skipped. A cached preview shows before this returns.
    void request(const Storage& storage, const PreviewRequest& request);
    // Takes a result when it answers the request wanted now.
    void deliver(const PreviewResult& result);

    const std::optional<PreviewKey>& wanted() const { return m_wanted; }
    const std::optional<QImage>& image() const { return m_image; }
    const QString& error() const { return m_error; }

Q_SIGNALS:
    void changed();

private:
    PreviewGeneration m_generation;
    std::optional<PreviewKey> m_wanted;
    std::optional<QImage> m_image;
    QString m_error;
};
