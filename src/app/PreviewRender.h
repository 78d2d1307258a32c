#pragma once

#include "app/PreviewKey.h"
#include "model/PaperSize.h"
#include "model/PhotoItem.h"
#include "model/Preset.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThreadPool;
class Storage;

// One photo on its printed page at a low resolution.
struct PreviewRequest {
    PhotoItem photo;
    Preset preset;
    double roll = 152;
    std::optional<PaperSize> paper;
    bool proof = false; // in the colour space of the paper type's profile
    double dpi = 80;
};

struct PreviewResult {
    PreviewKey key;               // of the request it answers
    std::optional<QImage> image{}; // none on failure
    QString error{};              // the failure's Turkish text
};

// A caller's count of its own requests: a request made under an older
// ticket than the newest is skipped before it renders.
class PreviewGeneration {
public:
    class Ticket {
    public:
        Ticket() = default;
        bool current() const { return !m_counter || m_counter->load() == m_value; }

    private:
        friend class PreviewGeneration;
        std::shared_ptr<std::atomic<quint64>> m_counter;
        quint64 m_value = 0;
    };
    // A new ticket; every earlier one stops being current.
    Ticket next();

private:
    std::shared_ptr<std::atomic<quint64>> m_counter = std::make_shared<std::atomic<quint64>>(0);
};

// The source photo is read at most this long on its longer side.
inline constexpr double kPreviewMaxSource = 1600;

// The key of a request; with proof on it names the profile file found for
// the paper type now. Caller's thread.
PreviewKey previewKey(const PreviewRequest& request);

// The threads previews render on, apart from the state's own work.
QThreadPool& previewPool();

// The preview of `request`. A cached one reaches `done` before this returns.
// Otherwise it renders on the preview pool and `done` runs on the main
// thread, only while `context` exists; a request whose `ticket` stopped
// being current before it started is dropped without a call. Failures reach `done` with their text and are never
// cached. Call on the main thread.
void renderPreview(const Storage& storage, const PreviewRequest& request, QObject* context,
                   std::function<void(const PreviewResult&)> done,
                   PreviewGeneration::Ticket ticket = {});
