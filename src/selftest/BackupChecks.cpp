/*
 * Backs up the test store as a folder and restores it into a fresh store. It then restores the
 * same backup again and checks that nothing is doubled. It also exports a zip and restores that,
 * then damages the photo copy in the backup folder and expects the restore to throw. Each restore
 * goes into its own Storage under the run's work folder. It needs run.store and run.asset set by
 * the archive checks.
 */
#include "selftest/BackupChecks.h"

#include "model/AppError.h"
#include "store/Backup.h"
#include "store/Sha256.h"
#include "store/Storage.h"

#include <QFile>
#include <QFileInfo>

#include <exception>

namespace SelfTest {

namespace {

const QString kVersion = QStringLiteral("test");

// Replaces the whole file with `bytes`, and throws AppError when the file cannot be opened or is
// written short.
void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw AppError(fileError(path, file.errorString()));
    file.close();
}

} // namespace

void backupChecks(const Run& run)
{
    const QString backup = run.path(QStringLiteral("yedek"));
    Backup::make(*run.store, backup, kVersion);

    Storage other(run.path(QStringLiteral("baska-mac")));
    const Backup::RestoreResult first = Backup::restore(backup, other);
    const std::optional<Order> restored = other.db().order(QStringLiteral("0000000010"));
    // 32 is the 30 archive orders plus the reprint source and its reprint saved by reprintChecks.
    check(first.added == 32 && restored && restored->customer == QStringLiteral("Örnek Müşteri"),
          QStringLiteral("yedek başka bilgisayara kişi/firma ile geri alınır"));
    check(QFileInfo::exists(other.assetURL(run.asset)), QStringLiteral("fotoğraf asılları geri alınır"));

    const Backup::RestoreResult second = Backup::restore(backup, other);
    // The second restore into the same store must add none and skip all 32.
    check(second.added == 0 && second.skipped == 32, QStringLiteral("iki kez geri alma çift kayıt üretmez"));

    const QString zip = run.path(QStringLiteral("yedek.zip"));
    Backup::exportZip(*run.store, zip, kVersion);
    Storage third(run.path(QStringLiteral("ucuncu")));
    check(Backup::restore(zip, third).added == 32, QStringLiteral(".zip arşivinden geri alma"));

    Storage damaged(run.path(QStringLiteral("bozuk")));
    // The photo's bytes in the backup folder are replaced with a short text, so the backup's copy
    // no longer matches the archived photo.
    overwrite(backup + QStringLiteral("/assets/") + run.asset, QByteArrayLiteral("bozuk"));
    bool threw = false;
    try {
        Backup::restore(backup, damaged);
    } catch (const std::exception&) {
        threw = true;
    }
    // Throwing alone is not enough: the damaged store must also hold no order afterwards, so a
    // restore that fails partway keeps nothing.
    check(threw && damaged.db().checkedCount() == 0, QStringLiteral("bozuk yedek fotoğrafı geri almayı tümden durdurur"));
}

} // namespace SelfTest
