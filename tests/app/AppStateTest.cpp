// Creation of the application state: the setting files and their fallbacks,
// recovery of an interrupted run, the derived values, the saves, and the one
// running program per archive.
#include "AppStateFixture.h"

#include "app/AppVersion.h"
#include "app/InstanceLock.h"
#include "app/SubmitMarker.h"
#include "model/Json.h"

#include <QProcess>

namespace {

using Bytes = std::optional<QByteArray>;

// Lists regular files, hidden ones included, whose names begin with the prefix. Used to find files
// moved aside.
QStringList filesStartingWith(const QString& folder, const QString& prefix)
{
    return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
}

class AppStateTest : public AppStateFixture {};

TEST_F(AppStateTest, StartupFallbacks)
{
    const QByteArray damagedPresets = "[{\"id\": 1, \"name\": \"Benim 10x15\", \"width\": 10";
    const QByteArray ownPresets = R"([{"id": 7, "name": "9x13", "width": 89, "height": 127}])";
    const QByteArray ownSettings = R"({"shopName": "Foto Işık", "backupFolder": "   ", "pdfFolder": "/pdf"})";
    const QByteArray oneCorrection =
        R"([{"id": "6F1C2A34-1111-4222-8333-944455556666", "name": "Sıcak", "favorite": false, "adjustments": {"y": -2}}])";

    // One startup scenario. An absent Bytes means the file is not written at all; an empty array
    // means a zero-byte file.
    struct Row {
        const char* what;
        Bytes settings, presets, corrections;
        QString resource;           // the bundled presets
        QStringList presetNames;    // expected presets
        qsizetype corrections_;     // expected library size
        QString shop;               // expected shop name
        QString backupFolder;       // expected; empty: the default
        QStringList keptAside;      // files moved aside with their old bytes
    };
    const QString bundled = QStringLiteral(":/presets.json");
    const QStringList bundledNames{"10x15", "13x18", "15x21", "20x30"};
    // Absent and zero-byte files both fall back to defaults, but only zero-byte and damaged files
    // are moved aside. An empty corrections list is kept as empty, while an empty presets list
    // still gets the bundled presets. A blank backup folder from a stored file is kept as given.
    const std::vector<Row> rows{
        {"first start", {}, {}, {}, bundled, bundledNames, 3, "", "", {}},
        {"no bundled presets", {}, {}, {}, ":/yok.json", {"10x15"}, 3, "", "", {}},
        {"stored lists", ownSettings, ownPresets, oneCorrection, bundled, {"9x13"}, 1, "Foto Işık", "   ", {}},
        {"empty lists", {}, "[]", "[]", bundled, bundledNames, 0, "", "", {}},
        {"zero-byte files", "", "", "", bundled, bundledNames, 3, "", "",
         {"settings.json", "presets.json", "corrections.json"}},
        {"damaged presets", ownSettings, damagedPresets, {}, bundled, bundledNames, 3, "Foto Işık", "   ",
         {"presets.json"}},
        {"damaged settings and corrections", "{\"shopName\": ", ownPresets, "[{\"id\": 3}]", bundled, {"9x13"}, 3,
         "", "", {"settings.json", "corrections.json"}},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The state is destroyed before the storage it refers to. Then the folder is wiped and the
        // storage reopened, so each row starts empty.
        state.reset();
        storage.reset();
        QDir(root).removeRecursively();
        openStorage();
        const std::map<QString, Bytes> given{{"settings.json", row.settings},
                                             {"presets.json", row.presets},
                                             {"corrections.json", row.corrections}};
        for (const auto& [name, bytes] : given)
            if (bytes)
                writeFile(name, *bytes);

        AppServices s = services();
        s.presetsResource = row.resource;
        // The constructor does all the loading, falling back, moving aside and writing checked
        // below.
        state = std::make_unique<AppState>(*storage, s);

        QStringList names;
        for (const Preset& p : state->presets())
            names.append(p.name);
        EXPECT_EQ(names, row.presetNames);
        EXPECT_EQ(state->corrections().size(), row.corrections_);
        EXPECT_EQ(state->settings().shopName, row.shop);
        const QString backup = row.backupFolder.isEmpty() ? docs + QStringLiteral("/Yedekler") : row.backupFolder;
        EXPECT_EQ(state->settings().backupFolder, backup);
        // pdfFolder is never left empty. When the settings file was absent or moved aside, it is
        // the documents folder's PDF subfolder.
        EXPECT_FALSE(state->settings().pdfFolder.isEmpty());
        if (!row.settings || row.keptAside.contains("settings.json")) {
            EXPECT_EQ(state->settings().pdfFolder, docs + QStringLiteral("/PDF"));
        }

        // Every start writes the three files, and they read back as in memory.
        EXPECT_EQ(storage->load<QList<Preset>>("presets.json"), state->presets());
        EXPECT_EQ(storage->load<QList<CorrectionPreset>>("corrections.json"), state->corrections());
        EXPECT_EQ(storage->load<AppSettings>("settings.json"), state->settings());

        for (const auto& [name, bytes] : given) {
            const QStringList aside = filesStartingWith(root, name + QStringLiteral(".bozuk-"));
            if (row.keptAside.contains(name)) {
                ASSERT_EQ(aside.size(), 1) << name.toStdString();
                // The moved-aside name carries the fixture clock's time, and the file keeps the
                // exact original bytes.
                EXPECT_EQ(aside.first(), name + QStringLiteral(".bozuk-2024-05-06_100000"));
                EXPECT_EQ(readFile(aside.first()), *bytes);
            } else {
                EXPECT_TRUE(aside.isEmpty()) << name.toStdString();
            }
        }
    }
}

TEST_F(AppStateTest, SinglePresetFallbackAndDefaultPreset)
{
    AppServices s = services();
    s.presetsResource = QStringLiteral(":/yok.json");
    state = std::make_unique<AppState>(*storage, s);
    ASSERT_EQ(state->presets().size(), 1);
    const Preset only = state->presets().first();
    // With no bundled resource, the single preset is 102 by 152 and not marked default, yet
    // defaultPreset() still returns it.
    EXPECT_EQ(only, (Preset{1, QStringLiteral("10x15"), 102, 152}));
    EXPECT_FALSE(only.isDefault);
    EXPECT_EQ(state->defaultPreset(), only);

    // The first preset marked as default wins; with none marked, the first.
    Preset a{1, "A", 100, 100}, b{2, "B", 100, 100}, c{3, "C", 100, 100};
    b.isDefault = true;
    c.isDefault = true;
    // setPresets keeps both default marks as given. defaultPreset() picks B by position alone.
    state->setPresets({a, b, c});
    EXPECT_EQ(state->defaultPreset().name, "B");
    b.isDefault = false;
    c.isDefault = false;
    state->setPresets({a, b, c});
    EXPECT_EQ(state->defaultPreset().name, "A");
}

TEST_F(AppStateTest, BundledPresetsOfferOneDefault)
{
    makeState();
    EXPECT_EQ(state->defaultPreset().name, "10x15");
    EXPECT_EQ(state->defaultPreset().width, 102);
    EXPECT_EQ(state->defaultPreset().height, 152);
    // A static list of three built-in corrections, the same count StartupFallbacks expects on a
    // first start.
    const QList<CorrectionPreset>& builtIn = AppState::defaultCorrections();
    ASSERT_EQ(builtIn.size(), 3);
    EXPECT_EQ(builtIn[0].name, "Ayar (Keskinlik +3)");
    EXPECT_EQ(builtIn[0].adjustments.sharpness, 3.0);
    EXPECT_TRUE(builtIn[1].favorite);
    EXPECT_TRUE(builtIn[1].adjustments.isAuto);
    EXPECT_FALSE(builtIn[2].favorite);
    EXPECT_TRUE(builtIn[2].adjustments.blackWhite);
    EXPECT_DOUBLE_EQ(builtIn[2].adjustments.contrast, 0.15);
}

TEST_F(AppStateTest, RecoveryAfterAnInterruptedRun)
{
    Order rendering = storedPhotoOrder("0000000001", OrderState::rendering);
    rendering.message = QStringLiteral("Baskı hazırlanıyor…");
    Order submitted = storedPhotoOrder("0000000002", OrderState::submitted);
    submitted.jobID = 7;
    Order paused = storedPhotoOrder("0000000003", OrderState::paused);
    paused.jobID = 8;
    Order handedToLp = storedPhotoOrder("0000000004", OrderState::rendering);
    // Four orders as a previous run left them. The marker written to the spool names the fourth,
    // meaning its file was handed to lp.
    for (const Order& o : {rendering, submitted, paused, handedToLp})
        storage->db().save(o);
    const QString spool = root + QStringLiteral("/spool");
    QDir().mkpath(spool);
    writeFile(QStringLiteral("spool/0000000001 Müşteri 01.pdf"), "%PDF-1.4");
    ASSERT_TRUE((SubmitMarker{handedToLp.id, QStringLiteral("0000000004 Müşteri 04"), "EPSON_SL_D700"}.write(spool)));

    makeState();

    // Recovery removes the whole spool folder, including both the leftover PDF and the marker.
    EXPECT_FALSE(QFileInfo::exists(spool));
    // A rendering order without a marker goes back to ready with a message. Submitted and paused
    // orders with job IDs stay as stored.
    Order expected = rendering;
    expected.state = OrderState::ready;
    expected.message = QStringLiteral("Uygulama kapanırken hazırlanıyordu; gönderilmedi.");
    EXPECT_EQ(archived(rendering.id), expected);
    EXPECT_EQ(archived(submitted.id), submitted);
    EXPECT_EQ(archived(paused.id), paused);
    // The order whose file may have reached lp is never put back in the queue.
    const Order uncertain = *archived(handedToLp.id);
    EXPECT_EQ(uncertain.state, OrderState::uncertain);
    // The uncertain order takes its printer from the marker, and its message names the marker's
    // file.
    EXPECT_EQ(uncertain.printer, "EPSON_SL_D700");
    EXPECT_TRUE(uncertain.message.contains("0000000004 Müşteri 04"));
    EXPECT_TRUE(uncertain.message.endsWith("otomatik yeniden gönderilmez."));
    // The list in memory is the archive's after recovery.
    ASSERT_EQ(state->orders().size(), 4);
    for (const Order& o : state->orders())
        EXPECT_EQ(o, archived(o.id));
}

TEST_F(AppStateTest, OrdersInMemoryAndActiveOrdering)
{
    const QDateTime day = QDateTime(QDate(2024, 5, 6), QTime(8, 0));
    auto order = [&](const char* id, OrderState st, double pos, QTime created) {
        Order o{.id = id, .created = QDateTime(day.date(), created), .state = st, .preset = Preset{1, "10x15", 102, 152}};
        o.queuePos = pos;
        storage->db().save(o);
        return o;
    };
    order("0000000001", OrderState::ready, 5, QTime(8, 0));
    order("0000000002", OrderState::failed, 3, QTime(8, 1));
    order("0000000003", OrderState::draft, 0, QTime(10, 0));
    order("0000000004", OrderState::draft, 0, QTime(9, 0));
    order("0000000005", OrderState::completed, 1, QTime(8, 2));
    order("0000000006", OrderState::cancelled, 2, QTime(8, 3));
    order("0000000007", OrderState::uncertain, 5, QTime(8, 4));
    order("0000000008", OrderState::paused, 4, QTime(8, 5));

    // Completed and cancelled orders are left out. Queued orders come first by ascending queuePos
    // (2 at 3, 8 at 4, then 7 and 1 at 5). Drafts follow, oldest first: 4 at 9:00 before 3 at
    // 10:00.
    makeState();
    QStringList ids;
    for (const Order& o : state->activeOrders())
        ids.append(o.id.right(1));
    // Ties keep the archive's order (newest created first): 7 before 1.
    EXPECT_EQ(ids, QStringList({"2", "8", "7", "1", "4", "3"}));

    EXPECT_FALSE(state->selectedOrder());
    state->setSelection(QStringLiteral("0000000005"));
    ASSERT_TRUE(state->selectedOrder());
    EXPECT_EQ(state->selectedOrder()->state, OrderState::completed);
    // An id not in the list clears the selection rather than keeping the previous order.
    state->setSelection(QStringLiteral("0000009999"));
    EXPECT_FALSE(state->selectedOrder());
}

TEST_F(AppStateTest, OldFinishedOrdersStayInTheArchiveOnly)
{
    for (int i = 1; i <= 203; ++i) {
        Order o{.id = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')),
                .created = clock->now().addSecs(i),
                .state = OrderState::completed,
                .preset = Preset{1, "10x15", 102, 152}};
        storage->db().save(o);
    }
    Order oldDraft{.id = "0000000900", .created = clock->now().addDays(-400), .preset = Preset{1, "10x15", 102, 152}};
    storage->db().save(oldDraft);
    makeState();
    // Of the 203 completed orders only 200 are loaded. The draft from 400 days ago is loaded
    // anyway, giving 201. The rest stay in the database only.
    EXPECT_EQ(state->orders().size(), 201);
    EXPECT_TRUE(std::any_of(state->orders().begin(), state->orders().end(),
                            [](const Order& o) { return o.id == "0000000900"; }));
}

TEST_F(AppStateTest, SavesWriteWholeFilesAndScheduleBackupsForPresetsOnly)
{
    makeState();
    int presetsChanged = 0;
    QObject::connect(state.get(), &AppState::presetsChanged, [&] { ++presetsChanged; });
    AppSettings s = state->settings();
    s.shopName = QStringLiteral("Şirin Foto");
    state->setSettings(s);
    state->saveSettings();
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->shopName, "Şirin Foto");
    // Saving settings does not schedule a backup.
    EXPECT_FALSE(state->backupPending());

    QList<Preset> presets = state->presets();
    presets.append(Preset{9, QStringLiteral("Vesikalık"), 50, 60});
    state->setPresets(presets);
    EXPECT_EQ(presetsChanged, 1);
    // A presets file that cannot be written still schedules the backup.
    QFile::remove(root + QStringLiteral("/presets.json"));
    // A folder in place of presets.json makes the save throw. The backup is still scheduled, and
    // memory keeps five presets: the four bundled plus the new one.
    QDir().mkpath(root + QStringLiteral("/presets.json"));
    EXPECT_THROW(state->savePresets(), AppError);
    EXPECT_TRUE(state->backupPending());
    EXPECT_EQ(state->presets().size(), 5);
}

// A file replaced by a folder cannot be written, by root either: the caller
// hears of it, and memory keeps the change for the next save.
TEST_F(AppStateTest, AFailedSaveReachesTheCaller)
{
    makeState();
    struct Case {
        const char* file;
        std::function<void()> change;
        std::function<void()> save;
        std::function<bool()> kept;
    };
    const Case cases[] = {
        {"settings.json",
         [&] {
             AppSettings s = state->settings();
             s.shopName = QStringLiteral("Işık Foto");
             state->setSettings(s);
         },
         [&] { state->saveSettings(); }, [&] { return state->settings().shopName == QStringLiteral("Işık Foto"); }},
        {"presets.json",
         [&] {
             QList<Preset> p = state->presets();
             p.append(Preset{9, QStringLiteral("Vesikalık"), 50, 60});
             state->setPresets(p);
         },
         [&] { state->savePresets(); }, [&] { return state->presets().last().name == QStringLiteral("Vesikalık"); }},
        {"corrections.json",
         [&] {
             QList<CorrectionPreset> c = state->corrections();
             c.append(CorrectionPreset{.name = QStringLiteral("Sıcak ton")});
             state->setCorrections(c);
         },
         [&] { state->saveCorrections(); },
         [&] { return state->corrections().last().name == QStringLiteral("Sıcak ton"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = root + QLatin1Char('/') + QLatin1String(c.file);
        QFile::remove(path);
        // The file's path becomes a folder, so any write to it fails.
        ASSERT_TRUE(QDir().mkpath(path));
        c.change();
        try {
            c.save();
            // Reached only if the save did not throw.
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            // Every failed save's message starts with the same fixed prefix.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kayıt yapılamadı: "))) << e.message().toStdString();
        }
        EXPECT_TRUE(c.kept());
        // Once the file can be written again, the next save writes the change.
        ASSERT_TRUE(QDir(path).removeRecursively());
        EXPECT_NO_THROW(c.save());
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
}

TEST_F(AppStateTest, TimersDriveTheHeartbeatAndUpdateChecks)
{
    int checks = 0;
    AppServices s = services();
    s.updateCheck = [&checks] {
        ++checks;
        UpdateInfo info{QStringLiteral("9.0.0"), QString(), QString(), QString(), QString()};
        return QtFuture::makeReadyFuture(Updater::CheckResult{Updater::CheckResult::Outcome::Newer, info, {}});
    };
    state = std::make_unique<AppState>(*storage, s);
    // Constructing the state schedules nothing and asks no printer; only startTimers() does.
    EXPECT_EQ(clock->pending(), 0);
    EXPECT_EQ(cups->calls("snapshot"), 0);

    state->startTimers();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), 1); // the forced first refresh
    // Five seconds after start the automatic update check runs. A newer version shows the banner.
    clock->advance(5);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(state->showUpdateBanner());
    EXPECT_EQ(state->updateStatus(), ""); // automatic checks report nothing
    // Ticks every 2 s from the start, refreshing when more than 6 s passed:
    // at 8 and 16 s.
    for (int t = 6; t <= 20; t += 2) {
        clock->advance(2);
        ASSERT_TRUE(settle(*state));
    }
    EXPECT_EQ(cups->calls("snapshot"), 3);
    // Advancing 21600 s brings the second automatic check.
    clock->advance(21600);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(checks, 2);
}

TEST_F(AppStateTest, ManualUpdateCheckReportsAFailureAsAFailure)
{
    AppServices s = services();
    Updater::CheckResult next{Updater::CheckResult::Outcome::Current, {}, {}};
    s.updateCheck = [&next] { return QtFuture::makeReadyFuture(next); };
    state = std::make_unique<AppState>(*storage, s);

    state->checkUpdates(true);
    ASSERT_TRUE(settle(*state));
    // A manual check reports even an up-to-date program, and the same text becomes the toast.
    EXPECT_EQ(state->updateStatus(), "Program güncel (" + appVersion() + ").");
    EXPECT_EQ(state->toast(), state->updateStatus());

    // `next` is captured by reference, so changing it changes what the following check returns.
    next = {Updater::CheckResult::Outcome::Failed, {}, QStringLiteral("Güncelleme denetlenemedi: zaman aşımı")};
    state->checkUpdates(true);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(state->updateStatus(), "Güncelleme denetlenemedi: zaman aşımı");
}

TEST(AppVersionTest, FromTheBuildOrOneDotZero)
{
    EXPECT_EQ(appVersion(), QStringLiteral(KIRIMAT_VERSION));
    // An empty or null version falls back to 1.0.0, and a given one is returned unchanged.
    EXPECT_EQ(versionOr100(""), "1.0.0");
    EXPECT_EQ(versionOr100(nullptr), "1.0.0");
    EXPECT_EQ(versionOr100("2.3.1"), "2.3.1");
}

// ---- one running program per archive -------------------------------------

const char* const lockChildEnv = "KRM_LOCK_CHILD_ROOT";

// Run only as the child of SecondInstanceIsRefused: holds the lock until killed.
TEST(InstanceLockChild, DISABLED_HoldsTheLock)
{
    // Acts only when started with the environment variable; run any other way it skips.
    const QString rootPath = qEnvironmentVariable(lockChildEnv);
    if (rootPath.isEmpty())
        GTEST_SKIP() << "child role only";
    InstanceLock lock(rootPath);
    // The parent reads this line from the pipe. The flush is needed because stdout to a pipe is
    // buffered.
    std::printf(lock.tryLock() ? "LOCKED\n" : "REFUSED\n");
    std::fflush(stdout);
    // Sleeps far longer than the parent waits, so the lock is held until the parent kills the
    // process.
    QThread::sleep(600);
}

TEST(InstanceLockTest, SecondInstanceIsRefused)
{
    QTemporaryDir dir;
    const QString rootPath = dir.filePath(QStringLiteral("Arşiv.nosync"));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(lockChildEnv), rootPath);
    child.setProcessEnvironment(env);
    // Reruns this test binary with a filter that selects only the disabled child test, so another
    // process holds the lock.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=InstanceLockChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    // Collects output until the child reports LOCKED or exits. An exit without LOCKED fails the
    // next assertion, which shows the output.
    ASSERT_TRUE(waitUntil([&] {
        said += child.readAllStandardOutput();
        return said.contains("LOCKED") || child.state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(said.contains("LOCKED")) << said.toStdString();

    InstanceLock second(rootPath);
    EXPECT_FALSE(second.tryLock());
    // holder() names the process that holds the lock, here the child.
    EXPECT_EQ(second.holder(), child.processId());

    // A program that died leaves its lock to the next start.
    child.kill();
    child.waitForFinished();
    EXPECT_TRUE(second.tryLock());
    // A third lock on the same root, in the same process, is refused while the second holds it.
    InstanceLock third(rootPath);
    EXPECT_FALSE(third.tryLock());
}

} // namespace
