/*
 * Tests the backup, zip export and restore paths of `Backup` against a shop archive that `Storage`
 * keeps in a temporary folder. The `BackupTest` fixture builds a source `Shop` with three orders,
 * two preset files and settings, then each test runs `Backup::make`, `Backup::exportZip` or
 * `Backup::restore`. Results are checked through folder listings, manifests and `ArchiveState`
 * captures taken before and after a run, so a failed run can be shown to change nothing.
 * Interruptions are forced with a file-size rlimit, files planted at snapshot names, a killed
 * child process, a flush probe, a concurrent writer thread and damaged copies of a good backup.
 */
#include "model/AppSettings.h"
#include "model/CorrectionPreset.h"
#include "model/Preset.h"
#include "store/Backup.h"
#include "store/Sha256.h"
#include "store/ZipFixtures.h"

#include "FsyncProbe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; `capture` relies on this for setting files that an archive does not have.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so tests can plant files in places a backup has not made yet.
// The ASSERTs here only leave this helper, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Lists only direct children, sorted by name, and includes hidden entries, so dot-prefixed working
// copies left by a run show up and can be checked for.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Every path below a folder, relative to it.
QStringList tree(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(dir).relativeFilePath(it.next()));
    // Sorted, so two listings of the same tree compare equal whatever order the iterator walked
    // them in.
    out.sort();
    return out;
}

// Waits into the next second, so the next backup gets a stamp of its own.
void nextSecond()
{
    // `Backup::stamp()` has one-second resolution (see `StampAndFolders`: "2025-03-04_091507"), so
    // two runs inside one second would pick the same snapshot name. This polls every 20 ms until
    // the stamp text changes.
    const QString now = Backup::stamp();
    while (Backup::stamp() == now)
        QThread::msleep(20);
}

// Every preset has the same 102×152 size, so merges in the tests can differ only by id, name,
// default and favourite flags.
Preset preset(qint64 id, const QString& name, bool isDefault = false)
{
    Preset p;
    p.id = id;
    p.name = name;
    p.width = 102;
    p.height = 152;
    p.isDefault = isDefault;
    return p;
}

// The default argument draws a new uuid on each call; pass an existing id to make two corrections
// clash.
CorrectionPreset correction(const QString& name, const QUuid& id = QUuid::createUuid())
{
    CorrectionPreset c;
    c.id = id;
    c.name = name;
    return c;
}

// A shop's archive in a temporary folder: photos, orders and setting files.
class Shop {
public:
    explicit Shop(const QString& root)
        : storage(root)
    {
    }

    // The source file is written one level above the root, outside the archive, and removed after
    // import, so only the stored copy remains. The returned store name is the SHA-256 hex of the
    // bytes plus an extension (the manifest and kill tests check the stem against the hash), so
    // importing equal bytes twice yields one store file.
    QString addPhoto(const QByteArray& bytes, const QString& fileName)
    {
        const QString source = storage.root() + QStringLiteral("/../") + fileName;
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        const QString name = storage.importAsset(source);
        QFile::remove(source);
        return name;
    }

    // The id is the number padded to ten digits (1 → "0000000001"), the form `Backup::isOrderID`
    // accepts. The creation time and `jobID` (40 + number) are derived from the number. The fixed
    // message lets restore tests tell whether a message was replaced.
    Order addOrder(qint64 number, const QString& customer, OrderState state,
                   const QList<QPair<QString, QByteArray>>& photos)
    {
        Order o;
        o.id = QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
        o.created = QDateTime::fromSecsSinceEpoch(1'700'000'000 + number, QTimeZone::utc());
        o.customer = customer;
        o.state = state;
        o.preset = preset(1, QStringLiteral("10x15"));
        o.jobID = 40 + number;
        o.message = QStringLiteral("önceki not");
        // Each photo is imported separately, so two orders with identical bytes end up naming the
        // same asset.
        for (const auto& [fileName, bytes] : photos) {
            PhotoItem p;
            p.asset = addPhoto(bytes, fileName);
            p.originalName = fileName;
            o.photos.append(p);
        }
        storage.db().save(o);
        return o;
    }

    Storage storage;
};

// What a restore may or may not change in the running archive.
struct ArchiveState {
    QStringList assets;
    QStringList orders;
    QByteArray presets;
    QByteArray corrections;
    QByteArray settings;
    bool operator==(const ArchiveState&) const = default;
};

// Each order becomes "id state customer", so any added, removed or re-stated order changes the
// capture. Setting files are kept as raw bytes, so any rewrite counts, even one with equal content
// in a new layout.
ArchiveState capture(Storage& s)
{
    ArchiveState st;
    st.assets = entries(s.assets());
    for (const Order& o : s.db().all())
        st.orders.append(o.id + u' ' + o.state.rawValue() + u' ' + o.customer);
    st.presets = readAll(s.root() + QStringLiteral("/presets.json"));
    st.corrections = readAll(s.root() + QStringLiteral("/corrections.json"));
    st.settings = readAll(s.root() + QStringLiteral("/settings.json"));
    return st;
}

using fixtures::ZipEntry;

// Every file of a backup folder as zip entries below `prefix`.
QList<ZipEntry> folderEntries(const QString& folder, const QString& prefix)
{
    QList<ZipEntry> out;
    for (const QString& rel : tree(folder)) {
        const QString path = folder + QLatin1Char('/') + rel;
        if (!QFileInfo(path).isDir())
            out.append({prefix + rel, readAll(path)});
    }
    return out;
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A dedicated temporary folder is handed to `exportZip` and `restore`, so tests can assert
        // that no working files are left in it afterwards.
        systemTemp = tmp.filePath(QStringLiteral("sistem-tmp"));
        QDir().mkpath(systemTemp);
        // The root has non-ASCII letters; `DestinationInsideTheArchiveIsRefused` reaches the same
        // folder through a decomposed spelling of this name.
        shop = std::make_unique<Shop>(tmp.filePath(QStringLiteral("dükkan/Arşiv.nosync")));
        // o1 and o3 both carry `IMG_1.JPG` with the same 40 000 bytes, so four photos give three
        // store files; `FirstRunMakesTheWholeLayout` expects exactly 3.
        o1 = shop->addOrder(1, QStringLiteral("Ayşe Yılmaz"), OrderState::completed,
                            {{QStringLiteral("IMG_1.JPG"), QByteArray(40'000, 'a')},
                             {QStringLiteral("IMG_2.JPG"), QByteArray(30'000, 'b')}});
        o2 = shop->addOrder(2, QStringLiteral("Işık Foto"), OrderState::ready,
                            {{QStringLiteral("vesikalık.png"), QByteArray(20'000, 'c')}});
        o3 = shop->addOrder(3, QStringLiteral("Ümit"), OrderState::draft,
                            {{QStringLiteral("IMG_1.JPG"), QByteArray(40'000, 'a')}});
        // Two presets and one correction below are the counts a restore into an empty archive
        // reports (presets = 2, corrections = 1).
        shop->storage.save(QList<Preset>{preset(1, QStringLiteral("10x15"), true),
                                         preset(2, QStringLiteral("Vesikalık"))},
                           QStringLiteral("presets.json"));
        shop->storage.save(QList<CorrectionPreset>{correction(QStringLiteral("Portre"))},
                           QStringLiteral("corrections.json"));
        // A shop name of its own lets `RestoreIntoAnEmptyArchiveThenAgain` show that the target's
        // settings.json is never overwritten by a restore.
        AppSettings settings;
        settings.shopName = QStringLiteral("Kaynak Dükkan");
        shop->storage.save(settings, QStringLiteral("settings.json"));
    }

    // Each target archive gets its own subfolder of `tmp`, apart from the source shop's root.
    std::unique_ptr<Shop> newShop(const QString& name)
    {
        return std::make_unique<Shop>(tmp.filePath(name + QStringLiteral("/Arşiv.nosync")));
    }

    // Members are destroyed in reverse order, so the orders and `shop` (with its `Storage`) go
    // before `tmp` removes the folder they live in.
    QTemporaryDir tmp;
    QString systemTemp;
    std::unique_ptr<Shop> shop;
    Order o1, o2, o3;
};

// Store names must be 64 lowercase hex digits, one dot and a lowercase extension. A missing or
// empty extension, uppercase letters, a second dot, a slash, 63 digits, non-hex letters, traversal
// and a newline are all refused.
TEST(BackupNames, FormsOfNamesReadFromABackup)
{
    const QString hex = QString(64, u'a');
    EXPECT_TRUE(Backup::isStoreName(hex + QStringLiteral(".jpg")));
    EXPECT_TRUE(Backup::isStoreName(QStringLiteral("0123456789abcdef").repeated(4) + QStringLiteral(".img")));
    for (const QString& bad : {hex, hex + u'.', hex + QStringLiteral(".JPG"), hex + QStringLiteral(".a/b"),
                               hex + QStringLiteral(".a.b"), QString(64, u'A') + QStringLiteral(".jpg"),
                               QString(63, u'a') + QStringLiteral(".jpg"), QStringLiteral("../../x.jpg"),
                               QString(64, u'g') + QStringLiteral(".jpg"), hex + QStringLiteral(".j\npg")})
        EXPECT_FALSE(Backup::isStoreName(bad)) << bad.toStdString();

    EXPECT_TRUE(Backup::isStamp(QStringLiteral("2025-03-04_091507")));
    // Stamps need exactly "yyyy-MM-dd_HHmmss" with ASCII digits; a space, a missing or extra
    // digit, a colon and non-ASCII digits are refused.
    for (const char* bad : {"", "../../etc", "2025-03-04 091507", "2025-03-04_09150", "2025-03-04_0915070",
                            "2025-03-04_09:507", "٢٠٢٥-03-04_091507"})
        EXPECT_FALSE(Backup::isStamp(QString::fromUtf8(bad))) << bad;

    EXPECT_TRUE(Backup::isOrderID(QStringLiteral("0000000041")));
    // Order ids need exactly ten ASCII digits; fullwidth digits are refused although they look the
    // same.
    for (const char* bad : {"", "41", "00000000411", "000000004a", "../0000000", "０００００００００１"})
        EXPECT_FALSE(Backup::isOrderID(QString::fromUtf8(bad))) << bad;
}

TEST(BackupNames, StampAndFolders)
{
    // Local time is used because the stamp reads a local clock time: 09:15:07 becomes "091507".
    const QDateTime when(QDate(2025, 3, 4), QTime(9, 15, 7), Qt::LocalTime);
    EXPECT_EQ(Backup::stamp(when), QStringLiteral("2025-03-04_091507"));
    EXPECT_EQ(Backup::settingFiles(), (QStringList{QStringLiteral("presets.json"),
                                                   QStringLiteral("corrections.json"),
                                                   QStringLiteral("settings.json")}));
    EXPECT_EQ(Backup::defaultFolder(), Storage::documentsHome() + QStringLiteral("/Yedekler"));
    // An unreachable folder gives an empty optional rather than an exception.
    EXPECT_FALSE(Backup::latestInfo(QStringLiteral("/yok/böyle/bir/yer")));
}

TEST_F(BackupTest, FirstRunMakesTheWholeLayout)
{
    // With corrections.json removed, the snapshot listing below shows that a missing setting file
    // is simply left out, not written empty.
    QFile::remove(shop->storage.root() + QStringLiteral("/corrections.json"));
    const QString to = tmp.filePath(QStringLiteral("disk/Yedekler"));
    // `make` returns the path of the new snapshot folder, whose name is the stamp.
    const QString snapshot = Backup::make(shop->storage, to, QStringLiteral("1.2.3"));

    const QString stampText = QFileInfo(snapshot).fileName();
    EXPECT_TRUE(Backup::isStamp(stampText));
    EXPECT_EQ(snapshot, to + QStringLiteral("/snapshots/") + stampText);
    EXPECT_EQ(readAll(to + QStringLiteral("/LATEST")), stampText.toUtf8()) << "no line end";
    EXPECT_EQ(Backup::latestInfo(to), stampText);
    // The top level holds LATEST, one shared `assets` store for all snapshots, and
    // `snapshots/<stamp>` folders holding the database copy, manifest and setting files.
    EXPECT_EQ(entries(to), (QStringList{QStringLiteral("LATEST"), QStringLiteral("assets"),
                                        QStringLiteral("snapshots")}));
    EXPECT_EQ(entries(to + QStringLiteral("/snapshots")), QStringList{stampText});
    EXPECT_EQ(entries(snapshot), (QStringList{QStringLiteral("arsiv.sqlite"), QStringLiteral("manifest.json"),
                                              QStringLiteral("presets.json"), QStringLiteral("settings.json")}));
    EXPECT_EQ(readAll(snapshot + QStringLiteral("/presets.json")),
              readAll(shop->storage.root() + QStringLiteral("/presets.json")));

    // The backup's asset folder must mirror the source store by name and byte for byte.
    const QStringList store = entries(shop->storage.assets());
    EXPECT_EQ(store.size(), 3);
    EXPECT_EQ(entries(to + QStringLiteral("/assets")), store);
    for (const QString& name : store)
        EXPECT_EQ(readAll(to + QStringLiteral("/assets/") + name), readAll(shop->storage.assetURL(name)));

    const QByteArray text = readAll(snapshot + QStringLiteral("/manifest.json"));
    // In the manifest, `assets` maps each store name to its hash, which equals the name's stem;
    // `orders` counts the rows of the database copy.
    const Backup::Manifest m = Backup::Manifest::fromJson(Json::parseObject(text));
    EXPECT_EQ(m.app, QStringLiteral("Kirimat"));
    EXPECT_EQ(m.version, QStringLiteral("1.2.3"));
    EXPECT_EQ(m.orders, 3);
    EXPECT_EQ(m.assets.keys(), store);
    for (const QString& name : store)
        EXPECT_EQ(m.assets.value(name), name.section(u'.', 0, 0));
    // Sorted keys, ISO 8601 date without fraction.
    const QList<qsizetype> at{text.indexOf("\"app\""), text.indexOf("\"assets\""), text.indexOf("\"created\""),
                              text.indexOf("\"orders\""), text.indexOf("\"version\"")};
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.first() >= 0) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\"created\": \"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\""))
                    .match(QString::fromUtf8(text)).hasMatch());

    // The database copy in the snapshot opens as an ordinary archive database holding all three
    // orders.
    ArchiveDB copy(snapshot + QStringLiteral("/arsiv.sqlite"));
    EXPECT_EQ(copy.all().size(), 3);
}

TEST_F(BackupTest, LaterRunsCopyOnlyWhatIsMissingOrDamaged)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    const QString first = Backup::make(shop->storage, to, QStringLiteral("1"));
    const QString damaged = to + QStringLiteral("/assets/") + o2.photos[0].asset;
    const QString kept = to + QStringLiteral("/assets/") + o1.photos[0].asset;
    // The modification time of an intact copy is recorded so the second run can be shown not to
    // rewrite it.
    const QDateTime keptTime = QFileInfo(kept).fileTime(QFileDevice::FileModificationTime);
    // The planted bytes no longer hash to the file's name, so the next run must see this copy as
    // damaged.
    writeBytes(damaged, "bozulmuş kopya");

    nextSecond();
    const QString second = Backup::make(shop->storage, to, QStringLiteral("1"));
    EXPECT_NE(first, second);
    EXPECT_EQ(Backup::latestInfo(to), QFileInfo(second).fileName());
    EXPECT_EQ(entries(to + QStringLiteral("/snapshots")).size(), 2);
    // Three checks follow: the damaged copy is replaced with the store's bytes, the intact one
    // keeps its time, and the count of 3 shows that no working copy is left beside them.
    EXPECT_EQ(readAll(damaged), readAll(shop->storage.assetURL(o2.photos[0].asset))) << "replaced";
    EXPECT_EQ(QFileInfo(kept).fileTime(QFileDevice::FileModificationTime), keptTime) << "not copied again";
    EXPECT_EQ(entries(to + QStringLiteral("/assets")).size(), 3) << "no working copy left";
}

TEST_F(BackupTest, StoreFileNotMatchingItsNameStopsTheRun)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    Backup::make(shop->storage, to, QStringLiteral("1"));
    const QString latest = *Backup::latestInfo(to);
    const QString bad = o2.photos[0].asset;
    // The store file now holds bytes that do not match its name, and its backup copy is removed,
    // so the next run has to copy it and its hash check fails.
    writeBytes(shop->storage.assetURL(bad), "başka içerik");
    QFile::remove(to + QStringLiteral("/assets/") + bad);

    nextSecond();
    try {
        Backup::make(shop->storage, to, QStringLiteral("1"));
        FAIL() << "made";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), bad + QStringLiteral(" kopyası doğrulanamadı; yedek tamamlanmadı."));
    }
    // The failed run leaves LATEST, the snapshot list and the asset folder as they were, and it
    // leaves no dot-prefixed working file behind.
    EXPECT_EQ(Backup::latestInfo(to), latest);
    EXPECT_EQ(entries(to + QStringLiteral("/snapshots")), QStringList{latest});
    EXPECT_FALSE(entries(to + QStringLiteral("/assets")).contains(bad));
    for (const QString& name : entries(to + QStringLiteral("/assets")))
        EXPECT_FALSE(name.startsWith(u'.')) << "working copy removed";
}

TEST_F(BackupTest, DestinationInsideTheArchiveIsRefused)
{
    // Each refused form below leads into the archive root: the root itself, a child, a ".." path
    // through the root, a detour through its parent, a symlink into `assets`, and the root name
    // spelled in Unicode decomposed form (NFD).
    const QString root = shop->storage.root();
    // Creates the symlink "kısayol" in `tmp`, pointing at the archive's asset folder.
    QFile::link(root + QStringLiteral("/assets"), tmp.filePath(QStringLiteral("kısayol")));
    const QString decomposed = tmp.filePath(QStringLiteral("dükkan/")) +
        QStringLiteral("Arşiv.nosync").normalized(QString::NormalizationForm_D) + QStringLiteral("/y");
    const QString refused[] = {
        root,
        root + QStringLiteral("/Yedek"),
        root + QStringLiteral("/assets/../x/y"),
        tmp.filePath(QStringLiteral("dükkan/../dükkan/Arşiv.nosync/z")),
        tmp.filePath(QStringLiteral("kısayol/yedek")), // a link into the root
        decomposed,
    };
    for (const QString& to : refused) {
        // The whole `tmp` tree is compared before and after, so the refusal must come before any
        // folder or file is created.
        const QStringList before = tree(tmp.path());
        try {
            Backup::make(shop->storage, to, QStringLiteral("1"));
            ADD_FAILURE() << "made into " << to.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Yedek konumu ana arşivin dışında olmalı."));
        }
        EXPECT_EQ(tree(tmp.path()), before) << to.toStdString();
    }
    // A sibling whose name merely begins like the root is outside.
    EXPECT_NO_THROW(Backup::make(shop->storage, root + QStringLiteral("2"), QStringLiteral("1")));
}

// An interrupted run leaves the earlier snapshots and LATEST as they were.
TEST_F(BackupTest, InterruptedRunKeepsTheEarlierSnapshot)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    const QString first = Backup::make(shop->storage, to, QStringLiteral("1"));
    const QString latest = QFileInfo(first).fileName();
    const QStringList firstFiles = tree(first);
    const QByteArray firstManifest = readAll(first + QStringLiteral("/manifest.json"));

    // Two ways to break a run: a photo copy that hits a write limit, and a snapshot name already
    // taken by a file.
    enum Cut { photoCopyCut, nameTaken };
    for (Cut cut : {photoCopyCut, nameTaken}) {
        nextSecond();
        QStringList blockers;
        if (cut == photoCopyCut) {
            // Order 10 gets a 3 MiB photo (3 << 20 = 3 145 728 bytes), larger than the 1 MiB
            // file-size limit set below, so copying it fails part-way.
            shop->addOrder(10 + int(cut), QStringLiteral("Büyük"), OrderState::draft,
                           {{QStringLiteral("büyük.tif"), QByteArray(3 << 20, char('x' + cut))}});
        } else {
            // A file already stands where the snapshot would get its name.
            const QDateTime now = QDateTime::currentDateTime();
            // Blockers sit at the stamps for now and the next four seconds, so the name is taken
            // even if the run starts a few seconds later.
            for (int s = 0; s < 5; ++s) {
                blockers << to + QStringLiteral("/snapshots/") + Backup::stamp(now.addSecs(s));
                writeBytes(blockers.last(), "engel");
            }
        }
        // The limit is saved first so it can be put back after the call. SIGXFSZ is ignored so
        // that exceeding the limit makes the write fail instead of killing the test process.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (cut == photoCopyCut) {
            rlimit small = old;
            small.rlim_cur = 1 << 20;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // The limit and the handler are restored right after the call, before any assertion that
        // could end the iteration.
        EXPECT_THROW(Backup::make(shop->storage, to, QStringLiteral("1")), AppError) << cut;
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(Backup::latestInfo(to), latest) << cut;
        EXPECT_EQ(tree(first), firstFiles) << cut;
        EXPECT_EQ(readAll(first + QStringLiteral("/manifest.json")), firstManifest) << cut;
        // Dot-prefixed working folders and the planted blockers are filtered out; what remains
        // must be the first snapshot alone.
        QStringList visible = entries(to + QStringLiteral("/snapshots"));
        visible.removeIf([&](const QString& n) {
            return n.startsWith(u'.') || blockers.contains(to + QStringLiteral("/snapshots/") + n);
        });
        EXPECT_EQ(visible, QStringList{latest}) << cut;
        // The blockers are removed so the next iteration and the final run can use those names.
        for (const QString& b : blockers)
            QFile::remove(b);
    }
    // The next run completes and cleans up after itself.
    nextSecond();
    // After both cuts, a normal run must still succeed and become LATEST, whatever the broken runs
    // left behind.
    const QString next = Backup::make(shop->storage, to, QStringLiteral("1"));
    EXPECT_EQ(Backup::latestInfo(to), QFileInfo(next).fileName());
}

// Child side of the kill test: backs up the archive again and again.
TEST(BackupKill, DISABLED_ChildBacksUpUntilKilled)
{
    // The `DISABLED_` prefix keeps this test out of normal runs. `KilledBackupLeavesLatestWhole`
    // starts it in a child process with both variables set; without them it skips.
    const QString root = qEnvironmentVariable("KIRI_BACKUP_CHILD_ROOT");
    const QString to = qEnvironmentVariable("KIRI_BACKUP_CHILD_TO");
    if (root.isEmpty() || to.isEmpty())
        GTEST_SKIP();
    Storage storage(root);
    // Makes a new snapshot each second until the parent kills the process.
    for (;;) {
        nextSecond();
        Backup::make(storage, to, QStringLiteral("1"));
    }
}

// A backup process killed half-way leaves every snapshot that LATEST can
// name whole, and no photo copy under its final name that does not verify.
TEST_F(BackupTest, KilledBackupLeavesLatestWhole)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    Backup::make(shop->storage, to, QStringLiteral("1"));
    // Forty photos of 512 KiB, each with its index appended so that every one has distinct bytes
    // and so its own store file, make the child's copy phase long enough to be caught.
    for (int i = 0; i < 40; ++i)
        shop->addPhoto(QByteArray(512 * 1024, char(i)) + QByteArray::number(i), QStringLiteral("f%1.jpg").arg(i));
    // After the first `make` the backup holds the three original photos.
    const int before = int(entries(to + QStringLiteral("/assets")).size());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIRI_BACKUP_CHILD_ROOT"), shop->storage.root());
    env.insert(QStringLiteral("KIRI_BACKUP_CHILD_TO"), to);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BackupKill.DISABLED_ChildBacksUpUntilKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    // Kill it while it copies photos.
    while (child.state() == QProcess::Running && entries(to + QStringLiteral("/assets")).size() < before + 15)
        QThread::msleep(2);
    // If the child has already exited, its stderr is shown, since the kill would then prove
    // nothing.
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    child.kill();
    child.waitForFinished();

    const QString latest = *Backup::latestInfo(to);
    const QString snapshot = to + QStringLiteral("/snapshots/") + latest;
    const auto manifest = Backup::Manifest::fromJson(Json::parseObject(readAll(snapshot + QStringLiteral("/manifest.json"))));
    // The snapshot LATEST names must be whole: its manifest's order count matches its database
    // copy.
    EXPECT_EQ(manifest.orders, ArchiveDB::countOrdersIn(snapshot + QStringLiteral("/arsiv.sqlite")));
    for (const QString& name : entries(to + QStringLiteral("/assets"))) {
        if (name.startsWith(u'.'))
            continue; // a copy in progress
        // Every copy under its final name must hash to that name.
        EXPECT_EQ(sha256File(to + QStringLiteral("/assets/") + name), name.section(u'.', 0, 0)) << name.toStdString();
    }
    auto target = newShop(QStringLiteral("yeni"));
    // The forty new photos belong to no order, so a restore still adds exactly three orders.
    EXPECT_EQ(Backup::restore(to, target->storage, systemTemp).added, 3);

    nextSecond();
    // A run after the kill must succeed despite any working files the child left.
    const QString next = Backup::make(shop->storage, to, QStringLiteral("1"));
    EXPECT_EQ(Backup::latestInfo(to), QFileInfo(next).fileName());
}

// Orders saved while backups run: every snapshot agrees with its own manifest.
TEST_F(BackupTest, ManifestCountsTheSnapshotsOwnCopy)
{
    std::atomic<bool> stop{false};
    std::atomic<int> saved{0};
    // The writer saves copies of o1 under new ids from 100 upward while three backups run, so the
    // live database grows during each database copy.
    std::thread writer([&] {
        for (qint64 n = 100; !stop; ++n) {
            // A copy of o1 reuses its photos, so only the database changes, not the store.
            Order o = o1;
            o.id = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
            shop->storage.db().save(o);
            ++saved;
        }
    });
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    QStringList snapshots;
    for (int i = 0; i < 3; ++i) {
        nextSecond();
        snapshots << Backup::make(shop->storage, to, QStringLiteral("1"));
    }
    stop = true;
    writer.join();
    // At least one save must have happened, or the test would not show any overlap.
    ASSERT_GT(saved.load(), 0);
    for (const QString& s : snapshots) {
        const auto m = Backup::Manifest::fromJson(Json::parseObject(readAll(s + QStringLiteral("/manifest.json"))));
        // The manifest's count must come from the snapshot's own database copy, not from the live
        // database that went on growing.
        EXPECT_EQ(m.orders, ArchiveDB::countOrdersIn(s + QStringLiteral("/arsiv.sqlite")));
    }
    auto target = newShop(QStringLiteral("yeni"));
    const Backup::RestoreResult r = Backup::restore(to, target->storage, systemTemp);
    // Restoring from the folder uses the snapshot LATEST names, the last of the three.
    EXPECT_EQ(r.added, ArchiveDB::countOrdersIn(snapshots.last() + QStringLiteral("/arsiv.sqlite")));
}

// An order saved with a new photo while a backup or an export runs: the
// database is copied before the photo store is listed, so the snapshot holds
// every photo its orders name and restores.
TEST_F(BackupTest, OrderSavedDuringARunLeavesARestorableSnapshot)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    const QString zipPath = tmp.filePath(QStringLiteral("Yedekler/dışa aktarım.zip"));
    qint64 number = 20;
    const auto saveOrderWithNewPhoto = [&] {
        // The number is raised first, so the `make` callback saves order 21 and the export's
        // callback saves order 22. The bytes differ by `char(number)`, so each is a new store
        // file.
        ++number;
        shop->addOrder(number, QStringLiteral("Araya Giren"), OrderState::ready,
                       {{QStringLiteral("yeni-%1.jpg").arg(number), QByteArray(10'000, char(number))}});
    };
    // The trailing argument is a callback the run calls part-way through, after it copies the
    // database.
    Backup::make(shop->storage, to, QStringLiteral("1"), saveOrderWithNewPhoto);
    Backup::exportZip(shop->storage, zipPath, QStringLiteral("1"), systemTemp, saveOrderWithNewPhoto);

    const struct {
        QString from;
        qint64 orders; // in the snapshot: those saved before the database copy
    } cases[] = {{to, 3}, {zipPath, 4}};
    int n = 0;
    for (const auto& c : cases) {
        auto target = newShop(QStringLiteral("hedef-%1").arg(++n));
        const Backup::RestoreResult r = Backup::restore(c.from, target->storage, systemTemp);
        EXPECT_EQ(r.added, c.orders) << c.from.toStdString();
        // Every photo of every restored order must exist in the target store, which holds only if
        // photos are listed after the database copy.
        for (const Order& o : target->storage.db().all())
            for (const PhotoItem& p : o.photos)
                EXPECT_TRUE(QFileInfo::exists(target->storage.assetURL(p.asset))) << p.originalName.toStdString();
    }
    // The next run takes the orders saved meanwhile.
    nextSecond();
    Backup::make(shop->storage, to, QStringLiteral("1"));
    auto last = newShop(QStringLiteral("son"));
    // The later run takes in both orders saved during earlier runs: 3 + 2 = 5.
    EXPECT_EQ(Backup::restore(to, last->storage, systemTemp).added, 5);
}

// A flush that fails stops the run like any other write error: no snapshot
// that LATEST names, no zip, no restored order rests on it.
TEST_F(BackupTest, AFailedFlushFailsTheRun)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    const QString zipPath = to + QStringLiteral("/arşiv.zip");
    const QString first = QFileInfo(Backup::make(shop->storage, to, QStringLiteral("1"))).fileName();
    // A prior zip whose bytes must survive every failing case.
    writeBytes(zipPath, "önceki arşiv");
    // The canonical forms, resolved through any symlinks, are what the path predicates below
    // compare against.
    const QString canonicalTo = QFileInfo(to).canonicalFilePath();
    auto target = newShop(QStringLiteral("hedef"));
    const QString targetAssets = QFileInfo(target->storage.assets()).canonicalFilePath();
    // A photo the backup folder lacks, so the run copies and flushes one.
    shop->addPhoto("yeni fotoğraf", QStringLiteral("yeni.jpg"));

    enum Run { make, exportZip, restore };
    const struct {
        const char* what;
        Run run;
        std::function<bool(const QString&)> failing;
        // Only the start of the message is fixed; the rest carries the system's error text.
        QString message; // the start of it
    } cases[] = {
        {"photo copies", make, [&](const QString& p) { return p == canonicalTo + QStringLiteral("/assets"); },
         QStringLiteral("assets: diske yazılamadı: ")},
        {"snapshot file", make, [&](const QString& p) { return p.endsWith(QStringLiteral("/manifest.json")); },
         QStringLiteral("manifest.json: diske yazılamadı: ")},
        {"new zip", exportZip, [&](const QString& p) { return p.startsWith(canonicalTo + QStringLiteral("/.")); },
         QStringLiteral("Arşiv dosyası oluşturulamadı: arşiv.zip: diske yazılamadı: ")},
        {"restored photos", restore, [&](const QString& p) { return p == targetAssets; },
         QStringLiteral("assets: diske yazılamadı: ")},
    };
    for (const auto& c : cases) {
        // A fresh second per case, so a `make` never collides with the stamp of an earlier
        // attempt.
        nextSecond();
        fsyncProbe::Scope probe(c.failing);
        try {
            if (c.run == make)
                Backup::make(shop->storage, to, QStringLiteral("1"));
            else if (c.run == exportZip)
                Backup::exportZip(shop->storage, zipPath, QStringLiteral("1"), systemTemp);
            else
                Backup::restore(to, target->storage, systemTemp);
            ADD_FAILURE() << c.what << ": succeeded";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << c.what << ": " << e.message().toStdString();
        }
        // After each failure, LATEST still names the first snapshot, the old zip is untouched and
        // the target holds no order.
        EXPECT_EQ(Backup::latestInfo(to), first) << c.what;
        EXPECT_EQ(readAll(zipPath), QByteArray("önceki arşiv")) << c.what;
        EXPECT_TRUE(target->storage.db().all().isEmpty()) << c.what;
    }
}

TEST_F(BackupTest, RestoreIntoAnEmptyArchiveThenAgain)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    Backup::make(shop->storage, to, QStringLiteral("1"));
    auto target = newShop(QStringLiteral("yeni"));
    AppSettings own;
    own.shopName = QStringLiteral("Yeni Dükkan");
    // The target has settings of its own, which a restore must leave byte for byte.
    target->storage.save(own, QStringLiteral("settings.json"));
    const QByteArray settingsBefore = readAll(target->storage.root() + QStringLiteral("/settings.json"));

    // Into an empty archive: all three orders, both presets and the one correction arrive, and no
    // row is unreadable.
    const Backup::RestoreResult first = Backup::restore(to, target->storage, systemTemp);
    EXPECT_EQ(first, (Backup::RestoreResult{.added = 3, .skipped = 0, .presets = 2, .corrections = 1,
                                            .unreadable = 0}));
    EXPECT_EQ(entries(target->storage.assets()), entries(shop->storage.assets()));
    for (const QString& name : entries(target->storage.assets()))
        EXPECT_EQ(readAll(target->storage.assetURL(name)), readAll(shop->storage.assetURL(name)));
    const std::optional<Order> back = target->storage.db().order(o1.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->customer, o1.customer);
    // settings.json is not among the things a restore writes into the archive.
    EXPECT_EQ(readAll(target->storage.root() + QStringLiteral("/settings.json")), settingsBefore);

    const ArchiveState before = capture(target->storage);
    // A second restore finds every order already present, so it skips all three and adds no preset
    // or correction whose name already exists.
    const Backup::RestoreResult second = Backup::restore(to, target->storage, systemTemp);
    EXPECT_EQ(second, (Backup::RestoreResult{.added = 0, .skipped = 3, .presets = 0, .corrections = 0,
                                             .unreadable = 0}));
    EXPECT_EQ(capture(target->storage).orders, before.orders);
    EXPECT_EQ(capture(target->storage).assets, before.assets);
    // No working files from either restore are left in the system temp folder.
    EXPECT_TRUE(entries(systemTemp).isEmpty()) << entries(systemTemp).join(u' ').toStdString();
}

TEST_F(BackupTest, RestoredStatesMessagesAndJobNumbers)
{
    // state in the backup → state in the archive, message replaced
    const struct { OrderState from; OrderState to; bool newMessage; } cases[] = {
        {OrderState::draft, OrderState::draft, false},
        {OrderState::ready, OrderState::draft, true},
        {OrderState::rendering, OrderState::draft, true},
        {OrderState::submitted, OrderState::draft, true},
        {OrderState::paused, OrderState::draft, true},
        {OrderState::completed, OrderState::completed, false},
        {OrderState::cancelled, OrderState::cancelled, false},
        {OrderState::failed, OrderState::failed, false},
        {OrderState::uncertain, OrderState::uncertain, false},
    };
    auto source = newShop(QStringLiteral("kaynak"));
    for (int i = 0; i < int(std::size(cases)); ++i)
        source->addOrder(20 + i, QStringLiteral("Durum"), cases[i].from, {});
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    Backup::make(source->storage, to, QStringLiteral("1"));
    auto target = newShop(QStringLiteral("hedef"));
    EXPECT_EQ(Backup::restore(to, target->storage, systemTemp).added, qint64(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto o = target->storage.db().order(QStringLiteral("%1").arg(20 + i, 10, 10, QLatin1Char('0')));
        ASSERT_TRUE(o) << i;
        EXPECT_EQ(o->state, cases[i].to) << i;
        EXPECT_EQ(o->message, cases[i].newMessage ? QStringLiteral("Yedekten geldi; yeniden doğrulayın.")
                                                  : QStringLiteral("önceki not")) << i;
        // The job number is cleared for every state, including kept ones.
        EXPECT_FALSE(o->jobID) << i;
    }
}

TEST_F(BackupTest, PresetAndCorrectionMerges)
{
    const QUuid taken = QUuid::createUuid();
    // The source presets hold two named "13x18"; the first is default and favourite.
    Preset favourite = preset(7, QStringLiteral("13x18"), true);
    favourite.favorite = true;
    shop->storage.save(QList<Preset>{preset(3, QStringLiteral("10x15"), true), favourite,
                                     preset(9, QStringLiteral("13x18")), preset(4, QStringLiteral("Kare"))},
                       QStringLiteral("presets.json"));
    shop->storage.save(QList<CorrectionPreset>{correction(QStringLiteral("Portre")),
                                               correction(QStringLiteral("Gece"), taken),
                                               correction(QStringLiteral("Kış"))},
                       QStringLiteral("corrections.json"));
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    Backup::make(shop->storage, to, QStringLiteral("1"));

    // An archive without presets.json: ids from 1 in the backup's order, none default.
    auto empty = newShop(QStringLiteral("boş"));
    // Into an archive without presets.json, the duplicate "13x18" collapses to its first one, so
    // four presets give three. Ids are renumbered 1–3 in the backup's order and every default flag
    // is cleared.
    EXPECT_EQ(Backup::restore(to, empty->storage, systemTemp).presets, 3);
    const QList<Preset> fresh = *empty->storage.load<QList<Preset>>(QStringLiteral("presets.json"));
    ASSERT_EQ(fresh.size(), 3);
    EXPECT_EQ(fresh[0].id, 1);
    EXPECT_EQ(fresh[1].id, 2);
    EXPECT_EQ(fresh[1].name, QStringLiteral("13x18"));
    EXPECT_TRUE(fresh[1].favorite);
    EXPECT_EQ(fresh[2].id, 3);
    for (const Preset& p : fresh)
        EXPECT_FALSE(p.isDefault);

    // An archive with presets of its own: names decide, ids continue after the largest.
    auto other = newShop(QStringLiteral("diğer"));
    // This archive already has "Kare" (id 5, default). That name is matched and kept as it is;
    // "10x15" and "13x18" are added after the largest id, as 6 and 7, so presets = 2.
    other->storage.save(QList<Preset>{preset(5, QStringLiteral("Kare"), true)}, QStringLiteral("presets.json"));
    // Corrections: "Portre" already exists and is skipped. "Gece" is added but its uuid is taken
    // by "Yaz", so it gets a new one. "Kış" is added, giving 2 added and 4 in total.
    other->storage.save(QList<CorrectionPreset>{correction(QStringLiteral("Portre")),
                                                correction(QStringLiteral("Yaz"), taken)},
                        QStringLiteral("corrections.json"));
    const Backup::RestoreResult r = Backup::restore(to, other->storage, systemTemp);
    EXPECT_EQ(r.presets, 2);
    EXPECT_EQ(r.corrections, 2);
    const QList<Preset> merged = *other->storage.load<QList<Preset>>(QStringLiteral("presets.json"));
    ASSERT_EQ(merged.size(), 3);
    EXPECT_EQ(merged[0], preset(5, QStringLiteral("Kare"), true));
    EXPECT_EQ(merged[1].name, QStringLiteral("10x15"));
    EXPECT_EQ(merged[1].id, 6);
    EXPECT_EQ(merged[2].id, 7);

    const QList<CorrectionPreset> corrections =
        *other->storage.load<QList<CorrectionPreset>>(QStringLiteral("corrections.json"));
    ASSERT_EQ(corrections.size(), 4);
    EXPECT_EQ(corrections[2].name, QStringLiteral("Gece"));
    EXPECT_NE(corrections[2].id, taken) << "an id already in use gets a new one";
    EXPECT_EQ(corrections[3].name, QStringLiteral("Kış"));
    QSet<QUuid> ids;
    for (const CorrectionPreset& c : corrections)
        ids.insert(c.id);
    EXPECT_EQ(ids.size(), 4);

    // Names match as the operator sees them: a decomposed "ş" is the same name.
    auto decomposed = newShop(QStringLiteral("ayrık"));
    decomposed->storage.save(QList<CorrectionPreset>{correction(QStringLiteral("Kıs\u0327"))},
                             QStringLiteral("corrections.json"));
    EXPECT_EQ(Backup::restore(to, decomposed->storage, systemTemp).corrections, 2);

    // A presets file of the archive that cannot be read is never replaced.
    auto damaged = newShop(QStringLiteral("hasarlı"));
    // A truncated JSON presets file makes the restore throw, and the file's bytes stay exactly as
    // planted.
    writeBytes(damaged->storage.root() + QStringLiteral("/presets.json"), "[{\"id\": 1, \"name\": ");
    EXPECT_THROW(Backup::restore(to, damaged->storage, systemTemp), AppError);
    EXPECT_EQ(readAll(damaged->storage.root() + QStringLiteral("/presets.json")), "[{\"id\": 1, \"name\": ");
}

TEST_F(BackupTest, ArchiveOrderThatNoLongerDecodesIsReplaced)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    Backup::make(shop->storage, to, QStringLiteral("1"));
    auto target = newShop(QStringLiteral("hedef"));
    // The target holds order 1 under the same id as the backup's o1.
    target->addOrder(1, QStringLiteral("Bozulacak"), OrderState::draft, {});
    {
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(target->storage.root() + QStringLiteral("/arsiv.sqlite")).constData(), &raw);
        // Overwrites the stored blob of every row with a short value that no longer decodes as an
        // order.
        sqlite3_exec(raw, "UPDATE orders SET snapshot=X'7B7D'", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    const Backup::RestoreResult r = Backup::restore(to, target->storage, systemTemp);
    // The undecodable local row is replaced by the backup's order, which counts among the three
    // added.
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(target->storage.db().order(o1.id)->customer, o1.customer);
}

TEST_F(BackupTest, ZipExportAndRestore)
{
    const QString zipPath = tmp.filePath(QStringLiteral("Yedekler/Kirimat-Yedek-1.zip"));
    // An existing file at the zip path must be replaced, and no working file may be left beside
    // it.
    writeBytes(zipPath, "eski arşiv");
    Backup::exportZip(shop->storage, zipPath, QStringLiteral("2.0"), systemTemp);
    EXPECT_TRUE(entries(systemTemp).isEmpty());
    EXPECT_EQ(entries(tmp.filePath(QStringLiteral("Yedekler"))), QStringList{QStringLiteral("Kirimat-Yedek-1.zip")});

    // One top folder, photos stored as they are.
    int code = 0;
    // `ZIP_CHECKCONS` makes libzip run its consistency checks while opening, so a malformed
    // archive fails here.
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(za, nullptr);
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        const QString name = QString::fromUtf8(st.name);
        names << name;
        EXPECT_TRUE(name.startsWith(QStringLiteral("Kirimat Yedek/"))) << st.name;
        if (name.contains(QStringLiteral("/assets/")) && !name.endsWith(u'/')) {
            // Photo entries must use the store method, with no compression.
            EXPECT_EQ(st.comp_method, ZIP_CM_STORE) << st.name;
        }
    }
    zip_discard(za);
    EXPECT_TRUE(names.contains(QStringLiteral("Kirimat Yedek/LATEST")));
    EXPECT_TRUE(names.contains(QStringLiteral("Kirimat Yedek/assets/") + o1.photos[0].asset));

    auto target = newShop(QStringLiteral("yeni"));
    const Backup::RestoreResult r = Backup::restore(zipPath, target->storage, systemTemp);
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.presets, 2);
    EXPECT_EQ(entries(target->storage.assets()), entries(shop->storage.assets()));
    EXPECT_TRUE(entries(systemTemp).isEmpty());

    // A zip with the backup's contents at its top level restores too.
    const QString folder = tmp.filePath(QStringLiteral("klasör"));
    Backup::make(shop->storage, folder, QStringLiteral("1"));
    // An uppercase ".ZIP" extension, and backup contents at the top level of the zip with no
    // folder prefix, must still restore.
    const QString flat = tmp.filePath(QStringLiteral("düz.ZIP"));
    fixtures::makeZip(flat, folderEntries(folder, QString()));
    auto third = newShop(QStringLiteral("üçüncü"));
    EXPECT_EQ(Backup::restore(flat, third->storage, systemTemp).added, 3);
    EXPECT_TRUE(entries(systemTemp).isEmpty());
}

TEST_F(BackupTest, FailedExportKeepsTheOldArchive)
{
    const QString zipPath = tmp.filePath(QStringLiteral("Yedekler/arşiv.zip"));
    writeBytes(zipPath, "önceki arşiv");
    // The store file no longer matches its name, so the export fails its copy check.
    writeBytes(shop->storage.assetURL(o2.photos[0].asset), "bozuk içerik");
    try {
        Backup::exportZip(shop->storage, zipPath, QStringLiteral("2.0"), systemTemp);
        FAIL() << "exported";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), o2.photos[0].asset + QStringLiteral(" kopyası doğrulanamadı; yedek tamamlanmadı."));
    }
    EXPECT_EQ(readAll(zipPath), QByteArray("önceki arşiv"));
    // The old zip keeps its bytes and no working file is left in its folder or in `systemTemp`.
    EXPECT_EQ(entries(tmp.filePath(QStringLiteral("Yedekler"))), QStringList{QStringLiteral("arşiv.zip")});
    EXPECT_TRUE(entries(systemTemp).isEmpty());
}

// Damaged or hostile backups: refused with their message, nothing of the
// running archive changed, nothing written outside it, no working files left.
TEST_F(BackupTest, HostileOrDamagedBackupsAreRefused)
{
    const QString good = tmp.filePath(QStringLiteral("iyi"));
    Backup::make(shop->storage, good, QStringLiteral("1"));
    const QString stampText = *Backup::latestInfo(good);
    const QString snap = QStringLiteral("/snapshots/") + stampText;

    enum Kind { folderCopy, zipOfFolder };
    struct Case {
        const char* what;
        Kind kind;
        // Each case edits a fresh copy of the good backup, optionally zips it with extra entries,
        // and names the exact message it expects.
        std::function<void(const QString& dir)> damage; // on a copy of the good backup
        QList<ZipEntry> zipEntries;                      // extra entries of a zip
        QString message;                                 // empty: any message
    };
    // Deletes o1's row with raw SQL before saving the edited copy, so the database keeps three
    // orders and its count still matches the manifest while only the edited field differs.
    const auto editDatabase = [&](const QString& dir, const std::function<void(Order&)>& edit) {
        ArchiveDB db(dir + snap + QStringLiteral("/arsiv.sqlite"));
        Order o = *db.order(o1.id);
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(dir + snap + QStringLiteral("/arsiv.sqlite")).constData(), &raw);
        sqlite3_exec(raw, "DELETE FROM orders WHERE id='0000000001'", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        edit(o);
        db.save(o);
    };
    // Zip entries that could write outside the extraction folder are refused with this prefix and
    // the entry's name.
    const QString unsafe = QStringLiteral("Arşiv açılamadı: arşivde güvenli olmayan bir öğe var: ");
    const Case cases[] = {
        {"'..' entry", zipOfFolder, {}, {{"Kirimat Yedek/../../kaçak.txt", "x"}}, unsafe + QStringLiteral("Kirimat Yedek/../../kaçak.txt")},
        {"absolute entry", zipOfFolder, {}, {{"/tmp/kaçak.txt", "x"}}, unsafe + QStringLiteral("/tmp/kaçak.txt")},
        {"link entry", zipOfFolder, {}, {{"Kirimat Yedek/bağ", "/etc", S_IFLNK | 0777}}, unsafe + QStringLiteral("Kirimat Yedek/bağ")},
        {"entry twice", zipOfFolder, {}, {{"Kirimat Yedek//LATEST", "x"}}, unsafe + QStringLiteral("Kirimat Yedek/LATEST")},
        {"bad photo name", folderCopy,
         [&](const QString& dir) { editDatabase(dir, [](Order& o) { o.photos[0].asset = QStringLiteral("../../kaçak.jpg"); }); },
         {}, QStringLiteral("Yedekte geçersiz bir fotoğraf adı var (../../kaçak.jpg); geri yükleme yapılmadı.")},
        {"bad order id", folderCopy,
         [&](const QString& dir) { editDatabase(dir, [](Order& o) { o.id = QStringLiteral("1; DROP"); }); },
         {}, QStringLiteral("Yedekte geçersiz bir sipariş numarası var (1; DROP); geri yükleme yapılmadı.")},
        {"bad stamp", folderCopy,
         [&](const QString& dir) { writeBytes(dir + QStringLiteral("/LATEST"), "../../snapshots/" + stampText.toUtf8()); },
         {}, QStringLiteral("Yedekteki LATEST geçerli bir yedek adı taşımıyor; geri yükleme yapılmadı.")},
        {"no LATEST", folderCopy,
         [&](const QString& dir) { writeBytes(dir + QStringLiteral("/LATEST"), " \n\t"); },
         {}, QStringLiteral("Seçilen klasör bir Kirimat yedeği değil (LATEST yok).")},
        {"manifest damaged", folderCopy,
         [&](const QString& dir) { writeBytes(dir + snap + QStringLiteral("/manifest.json"), "{\"app\": \"Kirimat\"}"); },
         {}, QStringLiteral("Yedek bilgisi (manifest) eksik veya bozuk.")},
        {"photo fails its hash", folderCopy,
         [&](const QString& dir) { writeBytes(dir + QStringLiteral("/assets/") + o2.photos[0].asset, "bozuk"); },
         {}, QStringLiteral("Yedekteki vesikalık.png bozuk veya eksik; geri yükleme yapılmadı.")},
        {"photo missing", folderCopy,
         [&](const QString& dir) { QFile::remove(dir + QStringLiteral("/assets/") + o2.photos[0].asset); },
         {}, QStringLiteral("Yedekteki vesikalık.png bozuk veya eksik; geri yükleme yapılmadı.")},
        {"count mismatch", folderCopy,
         [&](const QString& dir) {
             // Raises the manifest count by one, so it no longer matches the database copy.
             const QString path = dir + snap + QStringLiteral("/manifest.json");
             Backup::Manifest m = Backup::Manifest::fromJson(Json::parseObject(readAll(path)));
             m.orders += 1;
             writeBytes(path, Json::pretty(m.toJson()));
         },
         {}, QStringLiteral("Yedekteki kayıt sayısı tutarsız; geri yükleme yapılmadı.")},
        {"not a zip", zipOfFolder, [&](const QString&) {}, {}, QString()},
    };

    // The target already holds the source's `IMG_1.JPG` bytes and a preset file, so a restore that
    // failed half-way would change state that `capture` sees.
    auto target = newShop(QStringLiteral("hedef"));
    // The archive already holds one of the photos and one preset file.
    target->addOrder(50, QStringLiteral("Yerel"), OrderState::completed,
                     {{QStringLiteral("IMG_1.JPG"), QByteArray(40'000, 'a')}});
    target->storage.save(QList<Preset>{preset(1, QStringLiteral("Yerel"))}, QStringLiteral("presets.json"));
    const ArchiveState before = capture(target->storage);

    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own numbered copy so earlier damage cannot leak into a later case.
        const QString dir = tmp.filePath(QStringLiteral("kopya-%1/Kirimat Yedek").arg(++n));
        QDir().mkpath(dir);
        for (const QString& rel : tree(good)) {
            const QString from = good + QLatin1Char('/') + rel;
            if (QFileInfo(from).isDir())
                QDir().mkpath(dir + QLatin1Char('/') + rel);
            else
                QFile::copy(from, dir + QLatin1Char('/') + rel);
        }
        if (c.damage)
            c.damage(dir);
        QString from = dir;
        if (c.kind == zipOfFolder) {
            from = tmp.filePath(QStringLiteral("kopya-%1.zip").arg(n));
            QList<ZipEntry> items = folderEntries(dir, QStringLiteral("Kirimat Yedek/"));
            items.append(c.zipEntries);
            // This case is told apart by its text.
            if (QString::fromUtf8(c.what) == QStringLiteral("not a zip"))
                writeBytes(from, "PK bu bir zip değil");
            else
                fixtures::makeZip(from, items);
        }
        // The tree is captured after the copy and the zip are built, so only the restore's own
        // writes are compared.
        const QStringList outside = tree(tmp.path());
        try {
            Backup::restore(from, target->storage, systemTemp);
            ADD_FAILURE() << c.what << ": restored";
        } catch (const AppError& e) {
            if (!c.message.isEmpty())
                EXPECT_EQ(e.message(), c.message) << c.what;
            else
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Arşiv açılamadı: "))) << c.what;
        }
        // After each refusal the target archive, the system temp folder and the whole `tmp` tree
        // are unchanged.
        EXPECT_EQ(capture(target->storage), before) << c.what;
        EXPECT_TRUE(entries(systemTemp).isEmpty()) << c.what << ": " << entries(systemTemp).join(u' ').toStdString();
        EXPECT_EQ(tree(tmp.path()), outside) << c.what;
        // The absolute path that the hostile entries point at must not have been created.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/kaçak.txt"))) << c.what;
    }
}

// A backup row whose order no longer decodes is counted apart; the rest comes in.
TEST_F(BackupTest, UnreadableRowsAreReportedNotFatal)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    const QString snapshot = Backup::make(shop->storage, to, QStringLiteral("1"));
    {
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(snapshot + QStringLiteral("/arsiv.sqlite")).constData(), &raw);
        // Overwrites only o2's row in the snapshot's database with a short blob that does not
        // decode as an order.
        sqlite3_exec(raw, "UPDATE orders SET snapshot=X'7B7D' WHERE id='0000000002'", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    auto target = newShop(QStringLiteral("hedef"));
    const Backup::RestoreResult r = Backup::restore(to, target->storage, systemTemp);
    // The bad row is counted as unreadable; the other two orders still come in.
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.unreadable, 1);
    EXPECT_FALSE(target->storage.db().order(o2.id));
}

// A database error while looking orders up aborts; it never means "missing".
TEST_F(BackupTest, DatabaseErrorAbortsTheRestore)
{
    const QString to = tmp.filePath(QStringLiteral("Yedekler"));
    Backup::make(shop->storage, to, QStringLiteral("1"));
    auto target = newShop(QStringLiteral("hedef"));
    {
        sqlite3* raw = nullptr;
        sqlite3_open(QFile::encodeName(target->storage.root() + QStringLiteral("/arsiv.sqlite")).constData(), &raw);
        // Renames the orders table and puts a view in its place that adds one row calling
        // `json('{')`. SQLite raises a malformed-JSON error when that row is read, so every lookup
        // of orders fails.
        sqlite3_exec(raw, "ALTER TABLE orders RENAME TO kept; CREATE VIEW orders AS SELECT * FROM kept UNION ALL "
                          "SELECT json('{'), 0, 'draft', 0, 0, X'00'",
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    // The error aborts the restore instead of being read as "order missing", so no photo is copied
    // in and no working file is left.
    EXPECT_THROW(Backup::restore(to, target->storage, systemTemp), AppError);
    EXPECT_TRUE(entries(target->storage.assets()).isEmpty());
    EXPECT_TRUE(entries(systemTemp).isEmpty());
}

} // namespace
