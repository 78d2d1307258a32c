/*
 * Tests Storage against a fresh root inside a per-test temporary folder: opening, importing photos
 * under digest names, flushing them to disk, saving and loading JSON files, and its static folder
 * helpers. Including FsyncProbe.h replaces fsync for the whole test program, so every flush made
 * here is recorded by the probe, and a Scope can make chosen flushes fail. Helpers at the top
 * write source files beside the root and read store files back, so each check compares raw bytes
 * on disk.
 */
#include "model/AppSettings.h"
#include "model/CorrectionPreset.h"
#include "model/Preset.h"
#include "store/Storage.h"

#include "FsyncProbe.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as an empty array, so tests that must tell missing from
    // empty use QFileInfo::exists instead.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString hexSha256(const QByteArray& bytes)
{
    // Lower-case hex, which is how the tests predict the names the store gives imported photos.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

Preset preset(qint64 id, const QString& name, double width, double height)
{
    // Fields not set here keep their defaults, so two presets built alike compare equal.
    Preset p;
    p.id = id;
    p.name = name;
    p.width = width;
    p.height = height;
    return p;
}

// Every entry of a folder, hidden ones included.
QStringList entries(const QString& dir)
{
    // Sorted by name so comparisons with a QStringList do not depend on directory order, and
    // Hidden is needed to see dot-named temporaries.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Each test gets its own temporary folder and store; the root name holds non-ASCII letters, so
// paths pass through file-name encoding.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Failing here stops the test before a Storage is made on an unusable folder.
        ASSERT_TRUE(tmp.isValid());
        root = tmp.filePath(QStringLiteral("Arşiv.nosync"));
        store = std::make_unique<Storage>(root);
    }
    QString source(const QString& name, const QByteArray& bytes)
    {
        // Sources sit beside the root, not inside it, so an import always copies from outside the
        // store.
        const QString path = tmp.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

    QTemporaryDir tmp;
    QString root;
    std::unique_ptr<Storage> store;
};

TEST_F(StorageTest, OpeningMakesThePhotoStoreAndTheDatabase)
{
    EXPECT_EQ(store->root(), root);
    EXPECT_EQ(store->assets(), root + QStringLiteral("/assets"));
    EXPECT_TRUE(QFileInfo(store->assets()).isDir());
    // The database file has an ASCII name even though the root does not.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/arsiv.sqlite")));
    // assetURL only joins the name under assets; the file need not exist.
    EXPECT_EQ(store->assetURL(QStringLiteral("ab.jpg")), root + QStringLiteral("/assets/ab.jpg"));

    // A root below a plain file cannot hold a store.
    writeBytes(tmp.filePath(QStringLiteral("dosya")), "x");
    // The root cannot be made because one of its parents is a plain file, so the constructor
    // throws instead of leaving a half-made store.
    EXPECT_THROW(Storage(tmp.filePath(QStringLiteral("dosya/kök"))), AppError);
}

TEST_F(StorageTest, ImportNamesByDigestAndLowerCaseExtension)
{
    const QByteArray bytes("fotoğraf baytları");
    const QString digest = hexSha256(bytes);
    // The name comes only from the bytes and the extension: upper or mixed case is lowered, a
    // missing extension becomes img, and the non-ASCII base name plays no part.
    const struct { const char* file; QString expected; } cases[] = {
        {"IMG_1.JPG", digest + QStringLiteral(".jpg")},
        {"resim", digest + QStringLiteral(".img")},
        {"kopya.Png", digest + QStringLiteral(".png")},
        {"Çiçek.jpeg", digest + QStringLiteral(".jpeg")},
    };
    for (const auto& c : cases) {
        const QString name = store->importAsset(source(QString::fromUtf8(c.file), bytes));
        EXPECT_EQ(name, c.expected) << c.file;
        EXPECT_EQ(readAll(store->assetURL(name)), bytes) << c.file;
    }
    // Same bytes under jpg, png, jpeg and no extension: four files, one digest.
    EXPECT_EQ(entries(store->assets()).size(), 4);
}

TEST_F(StorageTest, SameBytesTwiceGiveOneFileAndWriteNothing)
{
    // The second source has another name but identical bytes, so it maps to the same digest name.
    const QByteArray bytes(5000, 'k');
    const QString first = store->importAsset(source(QStringLiteral("a.jpg"), bytes));
    // Times are taken before the second import so any rewrite, rename over or touch of the file
    // would show.
    const QFileInfo before(store->assetURL(first));
    const QString second = store->importAsset(source(QStringLiteral("başka ad.jpg"), bytes));
    EXPECT_EQ(first, second);
    EXPECT_EQ(entries(store->assets()), QStringList{first});
    const QFileInfo after(store->assetURL(first));
    // Both the modification and the metadata change time must be unchanged, so the existing file
    // was neither rewritten nor replaced.
    EXPECT_EQ(after.fileTime(QFileDevice::FileModificationTime),
              before.fileTime(QFileDevice::FileModificationTime));
    EXPECT_EQ(after.fileTime(QFileDevice::FileMetadataChangeTime),
              before.fileTime(QFileDevice::FileMetadataChangeTime));
}

TEST_F(StorageTest, EmptyOrMissingSourceIsRefusedAndWritesNothing)
{
    // Caught by hand so the message can be checked; FAIL ends the test if nothing was thrown.
    try {
        store->importAsset(source(QStringLiteral("boş.jpg"), QByteArray()));
        FAIL() << "an empty file was imported";
    } catch (const AppError& e) {
        // The message names only the source's file name, not its folder.
        EXPECT_EQ(e.message(), QStringLiteral("boş.jpg boş bir dosya."));
    }
    // A source that does not exist is refused the same way.
    EXPECT_THROW(store->importAsset(tmp.filePath(QStringLiteral("silinmiş.jpg"))), AppError);
    EXPECT_TRUE(entries(store->assets()).isEmpty());
}

// A copy that fails half-way (the file-size limit cuts the write short, as a
// full disk would) leaves neither a partial store file nor a hidden temporary.
TEST_F(StorageTest, CopyFailingHalfWayLeavesNoFile)
{
    // 2 MiB of varied bytes against a 256 KiB limit, so the copy stops after about an eighth.
    QByteArray bytes(2 * 1024 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const QString path = source(QStringLiteral("büyük.tif"), bytes);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, passing the limit makes the write fail with an error instead of
    // killing the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, which an unprivileged process may do and later undo.
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        store->importAsset(path);
    } catch (const AppError&) {
        threw = true;
    }
    // Restored before any check, so the retry import and the test's own output are not cut short.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    // On failure the message lists whatever was left behind.
    EXPECT_TRUE(entries(store->assets()).isEmpty()) << entries(store->assets()).join(u',').toStdString();
    // With room again the same import succeeds.
    EXPECT_EQ(store->importAsset(path), hexSha256(bytes) + QStringLiteral(".tif"));
}

// A photo's name is on disk before the import returns it, since a saved
// order may name it at once; a flush that fails is a failure.
TEST_F(StorageTest, ImportFlushesThePhotoAndItsNameOrFails)
{
    // The probe records readlink results, which are resolved paths, so the folder is compared in
    // canonical form.
    const QString assets = QFileInfo(store->assets()).canonicalFilePath();
    {
        // A Scope with no predicate clears the record and fails nothing.
        fsyncProbe::Scope probe;
        store->importAsset(source(QStringLiteral("a.jpg"), "ilk fotoğraf"));
        const QStringList flushed = probe.paths();
        // Exactly two flushes in this order: the hidden copy first, then the assets folder, so the
        // bytes are on disk before the name that points at them.
        ASSERT_EQ(flushed.size(), 2) << flushed.join(u' ').toStdString();
        EXPECT_TRUE(flushed[0].startsWith(assets + QStringLiteral("/."))) << "the copy under its hidden name";
        EXPECT_EQ(flushed[1], assets);
    }
    const QString path = source(QStringLiteral("b.jpg"), "ikinci fotoğraf");
    const QString name = hexSha256("ikinci fotoğraf") + QStringLiteral(".jpg");
    {
        // Only the folder flush fails; the file's own flush still succeeds.
        fsyncProbe::Scope probe([&](const QString& p) { return p == assets; });
        // Both the first import and a repeat that finds the file in place.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Each attempt must throw, so a file already in place under its digest name still gets
            // its folder flushed before the name is returned.
            try {
                store->importAsset(path);
                ADD_FAILURE() << "imported without its name on disk";
            } catch (const AppError& e) {
                // The message starts with the folder's name, then fixed text, then the system's
                // reason.
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("assets: diske yazılamadı: ")))
                    << e.message().toStdString();
            }
        }
    }
    // With the Scope gone no flush fails, and the same source imports under its digest name.
    EXPECT_EQ(store->importAsset(path), name);
}

TEST_F(StorageTest, SettingFilesRoundTripPrettySortedIso)
{
    AppSettings settings;
    settings.shopName = QStringLiteral("Işık Foto");
    settings.nextOrderNumber = 42;
    settings.lastBackup = QDateTime(QDate(2025, 3, 4), QTime(9, 15), Qt::UTC);
    store->save(settings, QStringLiteral("settings.json"));

    const QByteArray text = readAll(root + QStringLiteral("/settings.json"));
    // A UTC time is written as ISO 8601 with a trailing Z.
    EXPECT_TRUE(text.contains("\"lastBackup\": \"2025-03-04T09:15:00Z\"")) << text.toStdString();
    // Top-level keys are indented by four spaces.
    EXPECT_TRUE(text.contains("\n    \"")) << "pretty-printed";
    // Top-level keys stand in sorted order.
    const QJsonObject obj = Json::parseObject(text);
    qsizetype last = -1;
    // QJsonObject::keys is sorted, so each key's first top-level line must come after the previous
    // one; deeper keys have more spaces before their quote and cannot match.
    for (const QString& key : obj.keys()) {
        const qsizetype at = text.indexOf("\n    \"" + key.toUtf8() + "\"");
        ASSERT_GT(at, last) << key.toStdString();
        last = at;
    }
    // load gives an optional, compared here with the saved value.
    EXPECT_EQ(store->load<AppSettings>(QStringLiteral("settings.json")), settings);

    const QList<Preset> presets{preset(1, QStringLiteral("10x15"), 102, 152),
                                preset(2, QStringLiteral("Vesikalık"), 50, 60)};
    store->save(presets, QStringLiteral("presets.json"));
    EXPECT_EQ(store->load<QList<Preset>>(QStringLiteral("presets.json")), presets);

    CorrectionPreset portrait;
    portrait.name = QStringLiteral("Portre");
    const QList<CorrectionPreset> corrections{portrait};
    store->save(corrections, QStringLiteral("corrections.json"));
    EXPECT_EQ(store->load<QList<CorrectionPreset>>(QStringLiteral("corrections.json")), corrections);
}

TEST_F(StorageTest, LoadTellsAbsentFromUnreadable)
{
    // A folder with a .json name is neither missing nor readable.
    QDir(root).mkdir(QStringLiteral("klasör.json"));
    writeBytes(root + QStringLiteral("/kırık.json"), "{\"shopName\": ");
    writeBytes(root + QStringLiteral("/nesne.json"), "{\"id\": 1}");
    writeBytes(root + QStringLiteral("/liste.json"), "[]");
    writeBytes(root + QStringLiteral("/eksik.json"), "[{\"id\": 1, \"name\": \"x\"}]");
    // Only a missing file is absent; a folder, broken JSON, the wrong shape or a missing required
    // field all count as unreadable.
    const struct { const char* file; LoadStatus status; } presetCases[] = {
        {"yok.json", LoadStatus::absent},
        {"klasör.json", LoadStatus::unreadable},
        {"kırık.json", LoadStatus::unreadable},
        {"nesne.json", LoadStatus::unreadable}, // a list was expected
        {"eksik.json", LoadStatus::unreadable}, // width and height are required
        {"liste.json", LoadStatus::loaded},
    };
    for (const auto& c : presetCases) {
        const QString name = QString::fromUtf8(c.file);
        const Loaded<QList<Preset>> r = store->read<QList<Preset>>(name);
        EXPECT_EQ(r.status, c.status) << c.file;
        // A value is present only when loaded, and an error text only when unreadable.
        EXPECT_EQ(r.value.has_value(), c.status == LoadStatus::loaded) << c.file;
        EXPECT_EQ(r.error.isEmpty(), c.status != LoadStatus::unreadable) << c.file;
        // load folds absent and unreadable into the same empty optional.
        EXPECT_EQ(store->load<QList<Preset>>(name).has_value(), c.status == LoadStatus::loaded) << c.file;
    }
    // Settings are lenient key by key, but a document that is no object fails.
    EXPECT_EQ(store->read<AppSettings>(QStringLiteral("liste.json")).status, LoadStatus::unreadable);
    // An object with an unknown key still loads as settings; keys it lacks keep their defaults.
    EXPECT_EQ(store->read<AppSettings>(QStringLiteral("nesne.json")).status, LoadStatus::loaded);
}

TEST_F(StorageTest, FailedSaveKeepsTheOldFile)
{
    store->save(QList<Preset>{preset(1, QStringLiteral("10x15"), 102, 152)}, QStringLiteral("presets.json"));
    const QByteArray before = readAll(root + QStringLiteral("/presets.json"));
    // A NaN width cannot be written as JSON, so the save throws before the old file is touched.
    const Preset broken = preset(2, QStringLiteral("Bozuk"), std::numeric_limits<double>::quiet_NaN(), 152);
    EXPECT_THROW(store->save(QList<Preset>{broken}, QStringLiteral("presets.json")), JsonError);
    EXPECT_EQ(readAll(root + QStringLiteral("/presets.json")), before);
    // No other entry with presets in its name remains, so no temporary was left beside the file.
    EXPECT_EQ(entries(root).filter(QStringLiteral("presets")), QStringList{QStringLiteral("presets.json")});
}

TEST(StorageFolders, DocumentsLayout)
{
    // These depend on the user's home, so only their endings and relations are checked.
    EXPECT_TRUE(Storage::documentsHome().endsWith(QStringLiteral("/Kirimat")));
    EXPECT_EQ(Storage::defaultRoot(), Storage::documentsHome() + QStringLiteral("/Arşiv.nosync"));
    EXPECT_TRUE(Storage::legacyFolder().endsWith(QStringLiteral("/Kirimat")));
    // Both end in Kirimat but must be different folders.
    EXPECT_NE(Storage::legacyFolder(), Storage::documentsHome());
}

TEST(StorageFolders, ReadmeWrittenOnceExactly)
{
    QTemporaryDir tmp;
    Storage::writeReadme(tmp.path());
    const QString path = tmp.filePath(QStringLiteral("BENİ OKU.txt"));
    const QString text = QString::fromUtf8(readAll(path));
    const QStringList lines = text.split(u'\n');
    // Nine lines each ended by a line feed split into ten parts, the last one empty.
    ASSERT_EQ(lines.size(), 10) << "nine lines, each ended by a line feed";
    EXPECT_EQ(lines[0], QStringLiteral("Kirimat — dosyalarınız"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("Arşiv.nosync   Canlı sipariş veritabanı ve fotoğraf asılları. "
                                       "Program açıkken bu klasöre"));
    // The 15 spaces line the continuation up with the description column: Arşiv.nosync is 12
    // characters plus 3 spaces.
    EXPECT_EQ(lines[3], QString(15, u' ') + QStringLiteral("dokunmayın, silmeyin. (\".nosync\" eki iCloud'un "
                                                          "bu klasörü eşitlememesi içindir.)"));
    EXPECT_EQ(lines[4], QStringLiteral("Yedekler       Tarihli tam yedekler. Başka bir bilgisayara taşımak "
                                       "veya geri almak için kullanılır."));
    EXPECT_EQ(lines[5], QStringLiteral("PDF            PDF modunda kaydedilen baskı sayfaları."));
    EXPECT_EQ(lines[6], QString());
    EXPECT_EQ(lines[7], QStringLiteral("Başka bir bilgisayara geçiş: Ayarlar → Yedekleme → "
                                       "\"Arşiv dosyası (.zip) olarak dışa aktar\","));
    EXPECT_EQ(lines[8], QStringLiteral("yeni bilgisayarda \"Yedeği geri al / birleştir\"."));
    EXPECT_EQ(lines[9], QString());

    // A file already in place, even one the user changed, is never replaced.
    writeBytes(path, "kullanıcının notu");
    Storage::writeReadme(tmp.path());
    EXPECT_EQ(readAll(path), QByteArray("kullanıcının notu"));
    // A missing folder is not created, and nothing is reported.
    Storage::writeReadme(tmp.filePath(QStringLiteral("yok")));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("yok"))));
}

TEST(StorageFolders, LegacyMoveOnlyIntoAMissingRoot)
{
    // legacy present, root present → what exists afterwards
    const struct { bool legacy; bool root; bool movedIn; } cases[] = {
        {true, false, true},
        {true, true, false},
        {false, false, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QString legacy = tmp.filePath(QStringLiteral("AppSupport/Kirimat"));
        const QString home = tmp.filePath(QStringLiteral("Belgeler/Kirimat"));
        // defaultRoot with an explicit home keeps the whole layout inside the temporary folder.
        const QString root = Storage::defaultRoot(home);
        if (c.legacy) {
            QDir().mkpath(legacy + QStringLiteral("/assets"));
            writeBytes(legacy + QStringLiteral("/settings.json"), "{\"eski\": true}");
        }
        if (c.root) {
            QDir().mkpath(root);
            writeBytes(root + QStringLiteral("/settings.json"), "{\"yeni\": true}");
        }
        // Moves legacy into root only when legacy exists and root does not.
        Storage::migrateLegacy(legacy, root, home);
        if (c.movedIn) {
            EXPECT_FALSE(QFileInfo::exists(legacy));
            // The moved root holds the legacy settings and the assets folder it had.
            EXPECT_EQ(readAll(root + QStringLiteral("/settings.json")), QByteArray("{\"eski\": true}"));
            EXPECT_TRUE(QFileInfo(root + QStringLiteral("/assets")).isDir());
        } else {
            // Otherwise nothing moves: each folder exists afterwards just when it did before.
            EXPECT_EQ(QFileInfo::exists(legacy), c.legacy);
            EXPECT_EQ(QFileInfo::exists(root), c.root);
            if (c.root) {
                // An existing root keeps its own settings, not the legacy ones.
                EXPECT_EQ(readAll(root + QStringLiteral("/settings.json")), QByteArray("{\"yeni\": true}"));
            }
        }
    }
}

} // namespace
