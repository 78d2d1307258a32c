#pragma once

// Photo thumbnails for the windows, made off the GUI thread through the
// renderer and its cache: a window asks for a file and size, shows what is
// already there, and redraws when `ready` reports the picture. The GUI
// thread only looks into the cache; it never decodes a file.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(QObject* parent = nullptr);

    enum class Status { ready, pending, missing };
    struct Result {
        Status status;
        QImage image; // set when ready
    };

    // The picture when the renderer has it; otherwise its making is started
    // (once per file and size) and `ready` follows. A file that could not
    // be read reports missing until forget().
    Result get(const QString& path, int max);
    // Lets files that were missing be tried again.
    void forget();
    // Pictures still being made.
    int pending() const { return int(m_pending.size()); }

Q_SIGNALS:
    // `image` is null when the file could not be read.
    void ready(const QString& path, int max, const QImage& image);

private:
    QSet<QString> m_pending; // ThumbnailCache keys
    QSet<QString> m_missing;
};
