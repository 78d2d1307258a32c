#include "app/RenderBackend.h"

#include "model/AppError.h"
#include "render/ICC.h"
#include "render/Renderer.h"

namespace {

class SystemRender final : public RenderBackend {
public:
    std::optional<QSize> imageSize(const QString& path) override { return Renderer::imageSize(path); }
    void setProfileKind(PrinterKind kind) override { ICC::kind = kind; }
    std::optional<OutputSpace> colorSpace(const QString& media) override
    {
        return ICC::colorSpace(media);
    }
    qint64 writePDF(const Order&, const Storage&, const QString&, const std::optional<ColorSpace>&,
                    const std::function<bool()>&) override
    {
        throw AppError(QStringLiteral("Baskı dosyası yazılamadı: PDF yazıcı bu derlemede yok."));
    }
};

} // namespace

std::shared_ptr<RenderBackend> RenderBackend::system()
{
    static const std::shared_ptr<RenderBackend> shared = std::make_shared<SystemRender>();
    return shared;
}
