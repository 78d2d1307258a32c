#include "selftest/SelfTest.h"

#include "app/SettingsPackage.h"
#include "model/AppError.h"
#include "model/Json.h"
#include "render/Renderer.h"
#include "selftest/ArchiveChecks.h"
#include "selftest/BackupChecks.h"
#include "selftest/GeometryChecks.h"
#include "selftest/PricingChecks.h"
#include "selftest/QueueChecks.h"
#include "selftest/RenderChecks.h"
#include "selftest/UpdateChecks.h"
#include "store/Storage.h"

#include <QColor>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QUuid>

#include <cstdio>
#include <exception>

namespace SelfTest {

namespace {

int g_failures = 0;

void writeLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The steps that hand their results on: the first error ends them all.
void guardedSequence(Run& run)
{
    try {
        archiveChecks(run);
        renderChecks(run);
        reprintChecks(run);
        paperChecks(run);
        backupChecks(run);
    } catch (const std::exception& e) {
        check(false, QStringLiteral("arşiv/PDF/yedek testi: ") + errorText(e));
    }
}

} // namespace

Run::Run() = default;
Run::~Run() = default;

QString Run::path(const QString& name) const
{
    return QDir(work).filePath(name);
}

void check(bool ok, const QString& title)
{
    writeLine((ok ? QStringLiteral("PASS: ") : QStringLiteral("FAIL: ")) + title);
    if (!ok)
        ++g_failures;
}

int failures()
{
    return g_failures;
}

QString summary(int failures)
{
    if (failures > 0)
        return QString::number(failures) + QStringLiteral(" test BAŞARISIZ.");
    return QStringLiteral("Tüm öz testler geçti. Fiziksel baskı gönderilmedi.");
}

void makeImage(const QString& path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return;
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(QColor::fromRgbF(0.55f, 0.50f, 0.45f));
    // The reddish band lies at y = h / 2, h / 2 high, counted bottom-up; for
    // an even h that is the whole upper half.
    const int band = h / 2;
    {
        QPainter painter(&image);
        painter.fillRect(QRect(0, h - 2 * band, w, band), QColor::fromRgbF(0.80f, 0.30f, 0.25f));
    }
    try {
        Renderer::shared().writeJPEG(image, path, 300);
    } catch (const std::exception&) {
        // The checks that need the photo fail on their own.
    }
}

Avg avg(const QImage& image)
{
    QImage small(32, 32, QImage::Format_RGBA8888_Premultiplied);
    small.fill(Qt::transparent);
    small.setColorSpace(QColorSpace::SRgb);
    QImage source = image;
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace::SRgb);
    {
        QPainter painter(&small);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 32, 32), source);
    }
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < 32; ++y) {
        const uchar* line = small.constScanLine(y);
        for (int x = 0; x < 32; ++x) {
            r += line[4 * x];
            g += line[4 * x + 1];
            b += line[4 * x + 2];
        }
    }
    return Avg{int(r / 1024), int(g / 1024), int(b / 1024)};
}

QString b64(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void presetsCheck(const QString& path)
{
    qsizetype count = 0;
    bool ok = true;
    // No file there is a run without a presets file; one that is there must
    // read and decode whole, or the check would pass on a damaged file.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        try {
            const QByteArray bytes = SettingsPackage::readFile(path);
            count = StorageCoding::decode<QList<Preset>>(Json::parse(bytes)).size();
        } catch (const std::exception&) {
            ok = false;
            count = 0;
        }
    }
    check(ok && (count == 26 || count == 0),
          QStringLiteral("presets.json okunur (") + QString::number(count) + QStringLiteral(" preset)"));
}

bool run()
{
    return run(QCoreApplication::arguments());
}

bool run(const QStringList& arguments)
{
    Run run;
    // Qt answers an empty path for a temporary folder that does not exist;
    // the work folder must then not land in the current folder.
    QString temp = QDir::tempPath();
    if (temp.isEmpty())
        temp = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
    run.work = temp + QStringLiteral("/krm-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // When this fails, the checks that need the folder fail on their own.
    QDir().mkpath(run.work);

    queueChecks(run);

    run.photo = run.path(QStringLiteral("Örnek Müşteri.jpg"));
    makeImage(run.photo, 1200, 1800);

    presetsCheck(arguments.isEmpty() ? QString() : arguments.last());

    rollChecks(run);
    pricingChecks(run);
    guardedSequence(run);
    updateChecks();

    const int failed = g_failures;
    writeLine(summary(failed));

    run.store.reset();
    QDir(run.work).removeRecursively();
    return failed == 0;
}

} // namespace SelfTest
