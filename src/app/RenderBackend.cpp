/*
 * Binds the RenderBackend interface to the renderer's shared instance and the ICC lookup. Each
 * override forwards one call. setProfileKind writes the process-wide ICC::kind, which later
 * colorSpace lookups depend on. system() hands every caller the same instance, created on first
 * use.
 */
#include "app/RenderBackend.h"

#include "render/ICC.h"
#include "render/Renderer.h"

namespace {

class SystemRender final : public RenderBackend {
public:
    std::optional<QSize> imageSize(const QString& path) override { return Renderer::imageSize(path); }
    // A global write: every later ICC lookup in the process uses this kind.
    void setProfileKind(PrinterKind kind) override { ICC::kind = kind; }
    std::optional<OutputSpace> colorSpace(const QString& media) override
    {
        return ICC::colorSpace(media);
    }
    qint64 writePDF(const Order& order, const Storage& storage, const QString& target,
                    const std::optional<ColorSpace>& space, const std::function<bool()>& isCancelled) override
    {
        return Renderer::shared().writePDF(order, storage, target, space, isCancelled);
    }
};

} // namespace

std::shared_ptr<RenderBackend> RenderBackend::system()
{
    // A function-local static is initialised once even when first reached from several threads, so
    // all callers share one object.
    static const std::shared_ptr<RenderBackend> shared = std::make_shared<SystemRender>();
    return shared;
}
