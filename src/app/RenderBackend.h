#pragma once

#include "model/Order.h"
#include "printer/PrinterKind.h"
#include "render/ColorSpace.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Storage;

// The paper's colour space for the print PDF and the name of its profile.
using OutputSpace = std::pair<ColorSpace, QString>;

// What the application state asks of the image renderer and the ICC lookup.
// imageSize and writePDF may run on any thread; the profile kind is set and
// colour spaces are looked up on the main thread only, so the kind a print
// job uses is the one in force when it was dispatched.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Displayed pixel size from the file's header; none when it is no image.
    virtual std::optional<QSize> imageSize(const QString& path) = 0;
    // The printer whose maker's profiles are searched from now on.
    virtual void setProfileKind(PrinterKind kind) = 0;
    // The profile for a paper type of the current kind, or none.
    virtual std::optional<OutputSpace> colorSpace(const QString& media) = 0;
    // Renders the order into `target`, one page per copy; the page count.
    // Throws AppError ("Hazırlık durduruldu." once `isCancelled` is true).
    virtual qint64 writePDF(const Order& order, const Storage& storage, const QString& target,
                            const std::optional<ColorSpace>& space,
                            const std::function<bool()>& isCancelled) = 0;

    // The shared Renderer and the ICC namespace.
    static std::shared_ptr<RenderBackend> system();
};
