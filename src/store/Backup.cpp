/*
 * Writes dated snapshots of the archive into a backup folder, packs one snapshot into a zip, and
 * merges a folder or zip back into a running archive. make and exportZip share one path: copy the
 * database into a hidden stamp folder, list the photo store afterwards, then add the setting files
 * and a manifest, sync, give the folder its final name and point LATEST at it. Photos are checked
 * against the digest their store name carries, both when they are copied out and when they come
 * back. restore checks every name and count in the backup before it writes anything. It then
 * places the photos first and saves the orders after them, while RestoreWork removes its temporary
 * files on every exit.
 */
#include "store/Backup.h"

#include "model/CorrectionPreset.h"
#include "model/Json.h"
#include "model/NameMatch.h"
#include "model/Preset.h"
#include "store/BackupZip.h"
#include "store/Sha256.h"
#include "store/ZipReader.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace Backup {

namespace {

// The single top folder inside every exported zip; restore finds it as the first extracted entry
// that holds a LATEST file.
const QString kZipFolder = QStringLiteral("Kirimat Yedek");

QString uuidName()
{
    return Json::uuidText(QUuid::createUuid());
}

// Reads errno, so it must be called straight after the failing system call, before anything else
// can change errno.
QString systemError()
{
    return qt_error_string(errno);
}

// The digest part of a store name: its first non-empty "."-separated piece.
QString expectedDigest(const QString& name)
{
    // For a store name, 64 hex digits, ".", then an extension, this yields the 64 hex digits the
    // file's SHA-256 must equal; an empty name yields an empty digest.
    const QStringList pieces = name.split(u'.', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

QString unverifiedCopy(const QString& name)
{
    return name + QStringLiteral(" kopyası doğrulanamadı; yedek tamamlanmadı.");
}

// The path as canonical components: the longest existing beginning resolved
// through its links, the rest (which cannot hold links) taken as written.
QStringList canonicalComponents(const QString& path)
{
    // Example: with only /home/u existing, "/home/u/Yedekler/new/../x" stops at existing "/home/u"
    // and keeps tail ["Yedekler","new","..","x"], which resolves to home, u, Yedekler, x.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList rest = absolute.split(u'/', Qt::SkipEmptyParts);
    QStringList tail;
    QString existing;
    while (true) {
        existing = QLatin1Char('/') + rest.join(u'/');
        // The empty list gives "/", which always exists, so the loop ends.
        if (QFileInfo::exists(existing) || rest.isEmpty())
            break;
        tail.prepend(rest.takeLast());
    }
    QStringList out = QFileInfo(existing).canonicalFilePath().split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : tail) {
        if (part == QStringLiteral("."))
            continue;
        // Lexical ".." is correct here because the tail does not exist on disk and so cannot pass
        // through a link.
        if (part == QStringLiteral("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out.append(part);
    }
    // NFC makes composed and decomposed spellings of one name compare equal.
    for (QString& part : out)
        part = part.normalized(QString::NormalizationForm_C);
    return out;
}

void refuseInsideRoot(const QString& root, const QString& destination)
{
    const QStringList rootParts = canonicalComponents(root);
    const QStringList destParts = canonicalComponents(destination);
    // Compares whole components, so "/a/bc" is not taken as inside "/a/b"; a destination equal to
    // the root is refused too.
    if (destParts.size() >= rootParts.size() && destParts.mid(0, rootParts.size()) == rootParts)
        throw AppError(QStringLiteral("Yedek konumu ana arşivin dışında olmalı."));
}

void makeFolder(const QString& path)
{
    // mkpath also succeeds when the folder already exists, so repeated backups into one folder go
    // through.
    if (!QDir().mkpath(path))
        throw AppError(fileError(path, QStringLiteral("klasör oluşturulamadı.")));
}

// Renames without ever replacing what stands at `to`.
void renameNoReplace(const QString& from, const QString& to)
{
    // With RENAME_NOREPLACE the kernel fails the rename with EEXIST when the target exists, so the
    // check and the rename cannot be split by another writer.
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), RENAME_NOREPLACE)
        != 0)
        throw AppError(fileError(to, systemError()));
}

// The photo store's names, hidden working files left out.
QStringList storeNames(const Storage& storage)
{
    QStringList names = QDir(storage.assets()).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                         QDir::Name);
    // Dot names are working copies in progress, such as the hidden temporary files restore stages
    // in the store.
    names.removeIf([](const QString& n) { return n.startsWith(u'.'); });
    return names;
}

// Fills the shared assets folder incrementally: a copy already present whose content matches its
// name is kept, so later snapshots copy only new photos. Returns store name → digest for the
// manifest.
QMap<QString, QString> copyPhotos(const Storage& storage, const QString& assetsFolder)
{
    QMap<QString, QString> assets;
    for (const QString& name : storeNames(storage)) {
        const QString copy = assetsFolder + QLatin1Char('/') + name;
        const QString expected = expectedDigest(name);
        const QFileInfo existing(copy);
        // isSymLink also catches a link whose target is gone, which exists() reports as absent;
        // such a link, or any copy with the wrong content, is removed and copied again.
        if (existing.exists() || existing.isSymLink()) {
            if (sha256File(copy) == expected) {
                assets.insert(name, expected);
                continue;
            }
            QFile::remove(copy);
        }
        // The temporary name sits in the same folder, so the rename below stays on one filesystem,
        // and its leading dot keeps it out of storeNames.
        const QString temp = assetsFolder + QLatin1Char('/') + QLatin1Char('.') + uuidName();
        const CopyResult result = copyWithDigest(storage.assetURL(name), temp);
        // On a mismatch the temporary file goes and the error aborts the snapshot; photos already
        // verified stay for the next attempt.
        if (result.digest != expected) {
            QFile::remove(temp);
            throw AppError(unverifiedCopy(name));
        }
        if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(copy).constData()) != 0)
            throw AppError(fileError(copy, systemError()));
        assets.insert(name, expected);
    }
    syncToDisk(assetsFolder);
    return assets;
}

void copyFile(const QString& source, const QString& target)
{
    QFile in(source);
    // QFile::copy refuses an existing target, so callers copy only into fresh names or freshly
    // made folders.
    if (!in.copy(target))
        throw AppError(fileError(source, in.errorString()));
}

// A snapshot in the making: snapshots/.stamp inside the backup folder.
struct SnapshotWork {
    QString name;      // the stamp
    QString snapshots; // the backup's "snapshots" folder
    QString work;      // snapshots/.stamp
};

// Makes snapshots/.stamp and copies the database into it. This comes before
// the photo store is listed: store names are content hashes and photos are
// never deleted, so the store then holds every photo the copy names.
SnapshotWork startSnapshot(const Storage& storage, const QString& to)
{
    SnapshotWork w;
    w.name = stamp();
    w.snapshots = to + QStringLiteral("/snapshots");
    // The stamp has second resolution, so two snapshots started within one second share this work
    // folder name.
    w.work = w.snapshots + QStringLiteral("/.") + w.name;
    // Clears a leftover work folder with the same stamp before anything new is written into it.
    QDir(w.work).removeRecursively();
    makeFolder(w.work);
    storage.db().backup(w.work + QStringLiteral("/arsiv.sqlite"));
    return w;
}

// Adds the setting files and the manifest to the snapshot in progress, gives
// it its final name, then points LATEST at it.
QString finishSnapshot(const Storage& storage, const QString& to, const SnapshotWork& w,
                       const QString& version, const QMap<QString, QString>& assets)
{
    // A setting file missing from the root is simply not copied; restore then has nothing to merge
    // for it.
    for (const QString& file : settingFiles()) {
        const QString source = storage.root() + QLatin1Char('/') + file;
        if (QFileInfo::exists(source))
            copyFile(source, w.work + QLatin1Char('/') + file);
    }

    Manifest manifest;
    manifest.created = QDateTime::currentDateTimeUtc();
    manifest.version = version;
    // Counted in the copy itself: an order saved meanwhile in the live
    // archive must not make the snapshot disagree with its own manifest.
    manifest.orders = ArchiveDB::countOrdersIn(w.work + QStringLiteral("/arsiv.sqlite"));
    manifest.assets = assets;
    {
        QFile file(w.work + QStringLiteral("/manifest.json"));
        const QByteArray bytes = Json::pretty(manifest.toJson());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw AppError(fileError(file.fileName(), file.errorString()));
    }

    // Everything on disk before the snapshot gets a name LATEST can point to.
    const QStringList written = QDir(w.work).entryList(QDir::Files);
    for (const QString& file : written)
        syncToDisk(w.work + QLatin1Char('/') + file);
    syncToDisk(w.work);

    // If a snapshot with this stamp already exists, renameNoReplace throws rather than overwrite
    // it, and the hidden work folder stays until startSnapshot clears it.
    const QString final = w.snapshots + QLatin1Char('/') + w.name;
    renameNoReplace(w.work, final);
    syncToDisk(w.snapshots);

    // QSaveFile writes beside LATEST and replaces it on commit, so LATEST names either the
    // previous snapshot or the finished new one.
    QSaveFile latest(to + QStringLiteral("/LATEST"));
    if (!latest.open(QIODevice::WriteOnly) || latest.write(w.name.toUtf8()) != w.name.toUtf8().size()
        || !latest.commit())
        throw AppError(fileError(latest.fileName(), latest.errorString()));
    return final;
}

template <typename T>
std::optional<T> readJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return StorageCoding::decode<T>(Json::parse(file.readAll()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The list of the running archive to merge into; a file that is there but
// cannot be read is never replaced by a list without its entries.
template <typename T>
QList<T> liveList(const Storage& into, const QString& name)
{
    const Loaded<QList<T>> live = into.read<QList<T>>(name);
    if (live.status == LoadStatus::unreadable)
        throw AppError(name + QStringLiteral(" okunamadı; yedekle birleştirilmedi: ") + live.error);
    // A file that is simply absent merges into an empty list.
    return live.value.value_or(QList<T>{});
}

// New ids continue after the highest live id, starting at 1: with live ids 1 and 4, two new
// presets get 5 and 6. A name whose key is already present, live or earlier in `incoming`, is
// skipped.
qint64 mergePresets(const QList<Preset>& incoming, const Storage& into)
{
    QList<Preset> list = liveList<Preset>(into, QStringLiteral("presets.json"));
    qint64 next = 1;
    QSet<QString> names;
    for (const Preset& p : list) {
        next = std::max(next, p.id + 1);
        names.insert(nameKey(p.name));
    }
    qint64 added = 0;
    for (Preset p : incoming) {
        if (names.contains(nameKey(p.name)))
            continue;
        p.id = next++;
        // An incoming preset never takes over the default flag.
        p.isDefault = false;
        names.insert(nameKey(p.name));
        list.append(p);
        ++added;
    }
    // Saves even when nothing was added.
    into.save(list, QStringLiteral("presets.json"));
    return added;
}

// Same merge by name key as presets, but ids are UUIDs that are kept unless they collide with one
// already in the list.
qint64 mergeCorrections(const QList<CorrectionPreset>& incoming, const Storage& into)
{
    QList<CorrectionPreset> list = liveList<CorrectionPreset>(into, QStringLiteral("corrections.json"));
    QSet<QString> names;
    QSet<QUuid> ids;
    for (const CorrectionPreset& c : list) {
        names.insert(nameKey(c.name));
        ids.insert(c.id);
    }
    qint64 added = 0;
    for (CorrectionPreset c : incoming) {
        if (names.contains(nameKey(c.name)))
            continue;
        // Two entries with one id would make the library edit the wrong one.
        if (ids.contains(c.id))
            c.id = QUuid::createUuid();
        names.insert(nameKey(c.name));
        ids.insert(c.id);
        list.append(c);
        ++added;
    }
    into.save(list, QStringLiteral("corrections.json"));
    return added;
}

// Unpacks a backup zip into `folder`, in words of the restore. No more than
// the free space beside it: a hostile or broken archive must not fill the
// disk the running archive may share.
void unpack(const QString& archive, const QString& folder, const QString& tempRoot)
{
    const QStorageInfo volume(tempRoot);
    // Without usable volume information the cap falls back to 2^40 bytes.
    const qint64 room = volume.isValid() && volume.bytesAvailable() >= 0 ? volume.bytesAvailable()
                                                                         : qint64(1) << 40;
    // The same room bounds both the whole extraction and any single entry.
    const ZipReader::Limits limits{.maxTotal = room, .maxEntry = room, .maxEntries = 5'000'000};
    try {
        ZipReader::extract(archive, folder, limits);
    } catch (const ZipReader::Error& e) {
        const QString prefix = QStringLiteral("Arşiv açılamadı: ");
        switch (e.kind()) {
        case ZipReader::Error::Kind::open:
            throw AppError(prefix + e.detail());
        case ZipReader::Error::Kind::unsafe:
            throw AppError(prefix + QStringLiteral("arşivde güvenli olmayan bir öğe var: ") + e.entry());
        case ZipReader::Error::Kind::tooLarge:
        // Size and other failures fall through to the reader's own message.
        case ZipReader::Error::Kind::failed:
            break;
        }
        throw AppError(prefix + e.message());
    }
}

// Working files of one restore, removed on every way out.
struct RestoreWork {
    QString folder;   // extraction folder of a zip
    QString database; // the snapshot's database copy
    std::unique_ptr<ArchiveDB> copy;
    QStringList staged; // photo copies not yet in place

    ~RestoreWork()
    {
        // The database copy is closed before its file and its SQLite -wal and -shm files are
        // removed.
        copy.reset();
        if (!database.isEmpty()) {
            QFile::remove(database);
            QFile::remove(database + QStringLiteral("-wal"));
            QFile::remove(database + QStringLiteral("-shm"));
        }
        // Only photo copies not renamed into place remain listed, so photos already placed are
        // kept.
        for (const QString& temp : staged)
            QFile::remove(temp);
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
};

} // namespace

QJsonObject Manifest::toJson() const
{
    QJsonObject files;
    for (auto it = assets.cbegin(); it != assets.cend(); ++it)
        files.insert(it.key(), it.value());
    return QJsonObject{
        {QStringLiteral("created"), Json::isoText(created)},
        {QStringLiteral("app"), app},
        {QStringLiteral("version"), version},
        {QStringLiteral("orders"), orders},
        {QStringLiteral("assets"), files},
    };
}

Manifest Manifest::fromJson(const QJsonObject& o)
{
    Manifest m;
    m.created = Json::isoDate(o, "created");
    m.app = Json::string(o, "app");
    m.version = Json::string(o, "version");
    m.orders = Json::integer(o, "orders");
    const QJsonObject files = Json::object(o, "assets");
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (!it.value().isString())
            throw JsonError(QStringLiteral("JSON okunamadı: \"assets\" içinde metin olmayan değer"));
        m.assets.insert(it.key(), it.value().toString());
    }
    return m;
}

QString stamp(const QDateTime& when)
{
    return QLocale::c().toString(when.toLocalTime(), QStringLiteral("yyyy-MM-dd_HHmmss"));
}

const QStringList& settingFiles()
{
    static const QStringList files{QStringLiteral("presets.json"), QStringLiteral("corrections.json"),
                                   QStringLiteral("settings.json")};
    return files;
}

QString defaultFolder(const QString& home)
{
    return home + QStringLiteral("/Yedekler");
}

// Example: 64 lower-case hex digits followed by ".jpg" passes; upper-case hex, ".JPG", a second
// dot or no extension at all fail.
bool isStoreName(const QString& name)
{
    if (name.size() < 66 || name.at(64) != u'.')
        return false;
    for (int i = 0; i < 64; ++i) {
        const QChar c = name.at(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    const QString extension = name.mid(65);
    for (const QChar c : extension)
        if (c == u'/' || c == u'.' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    // toLower leaves non-letters alone, so only upper-case letters fail this.
    return extension == extension.toLower();
}

bool isStamp(const QString& text)
{
    // Each 'd' stands for one ASCII digit and every other character must match as written; month
    // or hour ranges are not checked.
    static const QString pattern = QStringLiteral("dddd-dd-dd_dddddd");
    if (text.size() != pattern.size())
        return false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = text.at(i);
        if (pattern.at(i) == u'd' ? !(c >= u'0' && c <= u'9') : c != pattern.at(i))
            return false;
    }
    return true;
}

bool isOrderID(const QString& id)
{
    // Exactly ten ASCII digits; other Unicode digits fail the range test.
    if (id.size() != 10)
        return false;
    for (const QChar c : id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString make(const Storage& storage, const QString& to, const QString& version,
             const std::function<void()>& afterDatabaseCopy)
{
    // Checked before any folder is made, so a refused destination is left untouched.
    refuseInsideRoot(storage.root(), to);
    makeFolder(to + QStringLiteral("/assets"));
    makeFolder(to + QStringLiteral("/snapshots"));
    const SnapshotWork work = startSnapshot(storage, to);
    // Runs after the database copy and before the store is listed, the window in which a new order
    // and photo can appear.
    if (afterDatabaseCopy)
        afterDatabaseCopy();
    QMap<QString, QString> assets;
    try {
        assets = copyPhotos(storage, to + QStringLiteral("/assets"));
    } catch (...) {
        // No snapshot is begun until its photos are safe.
        QDir(work.work).removeRecursively();
        throw;
    }
    return finishSnapshot(storage, to, work, version, assets);
}

void exportZip(const Storage& storage, const QString& to, const QString& version, const QString& tempRoot,
               const std::function<void()>& afterDatabaseCopy)
{
    // Each export gets its own temporary parent, which is removed whether the export succeeds or
    // fails.
    const QString parent = tempRoot + QStringLiteral("/Kirimat-Yedek-") + uuidName();
    const QString folder = parent + QLatin1Char('/') + kZipFolder;
    // The partial zip sits beside the target, so the final rename stays on one filesystem and
    // replaces `to` only with a complete file.
    const QString partial = QFileInfo(to).absolutePath() + QStringLiteral("/.") + uuidName();
    try {
        // The staging folder is checked against the root, so a temporary root inside the archive
        // is refused.
        refuseInsideRoot(storage.root(), folder);
        makeFolder(folder + QStringLiteral("/snapshots"));
        const SnapshotWork work = startSnapshot(storage, folder);
        if (afterDatabaseCopy)
            afterDatabaseCopy();
        // Photos go from the store straight into the archive, each checked
        // against its name while it is written; only the snapshot is staged.
        QMap<QString, QString> assets;
        // The manifest takes each digest from the name before any byte is read.
        for (const QString& name : storeNames(storage))
            assets.insert(name, expectedDigest(name));
        const QString snapshot = finishSnapshot(storage, folder, work, version, assets);
        const QString snapshotEntry = kZipFolder + QStringLiteral("/snapshots/")
            + QFileInfo(snapshot).fileName() + QLatin1Char('/');

        // Entries go in order: the top folder, assets with their photos, snapshots, the snapshot
        // folder with its files, then LATEST.
        BackupZip zip(partial);
        zip.addFolder(kZipFolder + QLatin1Char('/'));
        zip.addFolder(kZipFolder + QStringLiteral("/assets/"));
        for (auto it = assets.cbegin(); it != assets.cend(); ++it)
            zip.addVerifiedFile(kZipFolder + QStringLiteral("/assets/") + it.key(),
                                storage.assetURL(it.key()), it.value(), unverifiedCopy(it.key()));
        zip.addFolder(kZipFolder + QStringLiteral("/snapshots/"));
        zip.addFolder(snapshotEntry);
        for (const QString& file : QDir(snapshot).entryList(QDir::Files, QDir::Name))
            zip.addFile(snapshotEntry + file, snapshot + QLatin1Char('/') + file, true);
        zip.addFile(kZipFolder + QStringLiteral("/LATEST"), folder + QStringLiteral("/LATEST"), true);
        zip.close();

        try {
            syncToDisk(partial, to);
            if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(to).constData()) != 0)
                throw AppError(fileError(to, systemError()));
            syncToDisk(QFileInfo(to).absolutePath());
        } catch (const AppError& e) {
            throw AppError(QStringLiteral("Arşiv dosyası oluşturulamadı: ") + e.message());
        }
    } catch (...) {
        QFile::remove(partial);
        QDir(parent).removeRecursively();
        throw;
    }
    QDir(parent).removeRecursively();
}

std::optional<QString> latestInfo(const QString& folder)
{
    QFile file(folder + QStringLiteral("/LATEST"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Trimming accepts a trailing newline; a readable but empty file yields an empty string, which
    // restore rejects.
    return QString::fromUtf8(bytes).trimmed();
}

RestoreResult restore(const QString& from, const Storage& into, const QString& tempRoot)
{
    RestoreWork work;
    QString base = from;
    // The suffix is compared case-insensitively; anything else is read as a backup folder.
    if (QFileInfo(from).suffix().toLower() == QStringLiteral("zip")) {
        work.folder = tempRoot + QStringLiteral("/krm-geri-") + uuidName();
        unpack(from, work.folder, tempRoot);
        base = work.folder;
        const QStringList entries = QDir(work.folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        // Takes the first entry in name order that holds LATEST; when none does, the extraction
        // folder itself is tried as the backup.
        for (const QString& entry : entries) {
            const QString candidate = work.folder + QLatin1Char('/') + entry;
            if (QFileInfo::exists(candidate + QStringLiteral("/LATEST"))) {
                base = candidate;
                break;
            }
        }
    }

    const std::optional<QString> latest = latestInfo(base);
    if (!latest || latest->isEmpty())
        throw AppError(QStringLiteral("Seçilen klasör bir Kirimat yedeği değil (LATEST yok)."));
    // Checked before LATEST becomes part of a path, so it cannot point outside snapshots.
    if (!isStamp(*latest))
        throw AppError(QStringLiteral("Yedekteki LATEST geçerli bir yedek adı taşımıyor; geri yükleme yapılmadı."));
    const QString snap = base + QStringLiteral("/snapshots/") + *latest;

    const std::optional<Manifest> manifest = readJsonFile<Manifest>(snap + QStringLiteral("/manifest.json"));
    if (!manifest)
        throw AppError(QStringLiteral("Yedek bilgisi (manifest) eksik veya bozuk."));

    // Opening an ArchiveDB runs the schema script, so the snapshot's file is copied first and the
    // backup itself is never opened for writing.
    work.database = tempRoot + QStringLiteral("/krm-") + uuidName() + QStringLiteral(".sqlite");
    copyFile(snap + QStringLiteral("/arsiv.sqlite"), work.database);
    work.copy = std::make_unique<ArchiveDB>(work.database);
    const qint64 rows = work.copy->checkedCount();
    qsizetype unreadable = 0;
    const QList<Order> orders = work.copy->all(&unreadable);
    // The count covers all rows, undecodable ones included, so such rows pass this check and are
    // reported in unreadable instead.
    if (rows != manifest->orders)
        throw AppError(QStringLiteral("Yedekteki kayıt sayısı tutarsız; geri yükleme yapılmadı."));

    // Names from the backup become keys and paths: each must have its form
    // before anything is written.
    for (const Order& o : orders) {
        if (!isOrderID(o.id))
            throw AppError(QStringLiteral("Yedekte geçersiz bir sipariş numarası var (") + o.id
                           + QStringLiteral("); geri yükleme yapılmadı."));
        for (const PhotoItem& p : o.photos)
            if (!isStoreName(p.asset))
                throw AppError(QStringLiteral("Yedekte geçersiz bir fotoğraf adı var (") + p.asset
                               + QStringLiteral("); geri yükleme yapılmadı."));
    }

    RestoreResult result;
    result.unreadable = unreadable;
    QList<Order> queued;
    QMap<QString, QString> staged; // store name → verified copy under a hidden name
    for (const Order& o : orders) {
        // A database error here throws: it must never read as "not there".
        if (into.db().order(o.id)) {
            ++result.skipped;
            continue;
        }
        for (const PhotoItem& p : o.photos) {
            const QFileInfo target(into.assetURL(p.asset));
            // Store names are content digests, so a file already at that name holds the same
            // photo; a photo shared by several orders is staged once.
            if (target.exists() || target.isSymLink() || staged.contains(p.asset))
                continue;
            const QString damaged = QStringLiteral("Yedekteki ") + p.originalName
                + QStringLiteral(" bozuk veya eksik; geri yükleme yapılmadı.");
            // A hidden temporary name in the store itself keeps the later rename on one filesystem
            // and out of storeNames.
            const QString temp = into.assetURL(QLatin1Char('.') + uuidName());
            CopyResult copy;
            try {
                copy = copyWithDigest(base + QStringLiteral("/assets/") + p.asset, temp);
            } catch (const AppError&) {
                throw AppError(damaged);
            }
            // Listed before the digest check, so a mismatched copy is removed on the way out too.
            work.staged.append(temp);
            if (copy.digest != expectedDigest(p.asset))
                throw AppError(damaged);
            staged.insert(p.asset, temp);
        }
        Order copy = o;
        // These states stand for work in progress elsewhere; the order comes back as a draft with
        // no job id, to be checked again.
        if (copy.state == OrderState::ready || copy.state == OrderState::rendering
            || copy.state == OrderState::submitted || copy.state == OrderState::paused) {
            copy.state = OrderState::draft;
            copy.message = QStringLiteral("Yedekten geldi; yeniden doğrulayın.");
        }
        copy.jobID.reset();
        queued.append(copy);
    }

    // Every photo checked: now they take their names, then the orders come in.
    for (auto it = staged.cbegin(); it != staged.cend(); ++it) {
        const QString target = into.assetURL(it.key());
        const int rc = ::renameat2(AT_FDCWD, QFile::encodeName(it.value()).constData(), AT_FDCWD,
                                   QFile::encodeName(target).constData(), RENAME_NOREPLACE);
        if (rc == 0)
            work.staged.removeOne(it.value());
        else if (errno != EEXIST) // EEXIST: the same bytes arrived meanwhile
            throw AppError(fileError(target, systemError()));
    }
    syncToDisk(into.assets());
    // Each save is its own transaction: a failure midway keeps the orders already saved.
    for (const Order& o : queued) {
        into.db().save(o);
        ++result.added;
    }

    // Settings are merged only after every order is in; a setting list missing or unreadable in
    // the backup is skipped without an error.
    if (const auto presets = readJsonFile<QList<Preset>>(snap + QStringLiteral("/presets.json")))
        result.presets = mergePresets(*presets, into);
    if (const auto corrections = readJsonFile<QList<CorrectionPreset>>(snap + QStringLiteral("/corrections.json")))
        result.corrections = mergeCorrections(*corrections, into);
    return result;
}

} // namespace Backup
