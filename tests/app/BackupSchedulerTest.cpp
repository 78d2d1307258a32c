// Automatic and manual backups: the delay, one at a time, unreachable folders.
#include "QueueFixture.h"

namespace {

using BackupSchedulerTest = QueueFixture;

TEST_F(BackupSchedulerTest, OneBackupAfterThreeQuickChanges)
{
    const QString folder = dir.filePath("ev/Yedekler");
    changeSettings([&](AppSettings& s) { s.backupFolder = folder; });
    Order o = storedPhotoOrder("0000000001", OrderState::draft);
    // Each persist restarts the delay. The changes happen at 0, 10 and 20 s, and the loop leaves
    // the clock at 30 s.
    for (int i = 0; i < 3; ++i) {
        o.comment = QString::number(i);
        ASSERT_TRUE(state->persist(o));
        clock->advance(10);
    }
    clock->advance(19); // 29 s after the last change
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(backups, 0);
    // One more second makes 30 s after the last change. Exactly one backup then runs for all three
    // changes.
    clock->advance(1);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(backups, 1);
    EXPECT_FALSE(state->backupPending());
    EXPECT_EQ(state->toast(), std::nullopt); // automatic: status only
    const QString status = state->backupStatus();
    // An automatic status is "Son yedek: " with the date, then " · " and a snapshot stamp that
    // isStamp accepts.
    EXPECT_TRUE(status.startsWith("Son yedek: " + trDate(clock->now()) + " · ")) << status.toStdString();
    EXPECT_TRUE(Backup::isStamp(status.section(" · ", 1))) << status.toStdString();
    EXPECT_EQ(state->settings().lastBackup, clock->now());
    // lastBackup is kept both in the in-memory settings and in settings.json on disk.
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->lastBackup, clock->now());

    // Off: changes schedule nothing, but a pending backup still runs.
    ASSERT_TRUE(state->persist(o));
    changeSettings([&](AppSettings& s) {
        s.autoBackup = false;
        s.backupFolder = dir.filePath("ev/Yedekler 2"); // snapshots are named by the second
    });
    // This change comes after auto backup is turned off. The backup left pending by the change
    // before it still runs 30 s later.
    ASSERT_TRUE(state->persist(o));
    clock->advance(30);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(backups, 2);
    // With auto backup off, a change leaves nothing pending.
    ASSERT_TRUE(state->persist(o));
    EXPECT_FALSE(state->backupPending());
}

TEST_F(BackupSchedulerTest, BackupsNeverRunTwoAtOnce)
{
    changeSettings([&](AppSettings& s) { s.backupFolder = dir.filePath("ev/Yedekler"); });
    auto gate = std::make_shared<Gate>();
    backupGate = gate;
    // A backupNow(false) call sets "Yedekleniyor…" at once, and the gate keeps this backup
    // running.
    state->backupNow(false);
    EXPECT_EQ(state->backupStatus(), "Yedekleniyor…");
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    // Requests made while a backup runs do not start a second one alongside it. backupCalls stays
    // at 1 until the clock moves.
    state->backupNow(true);
    state->backupNow(false);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return backups == 1 && state->backgroundWork() == 0; }));
    EXPECT_EQ(backupCalls, 1);
    clock->advance(1); // one more, a second later
    ASSERT_TRUE(waitUntil([&] { return backupCalls == 2 && state->backgroundWork() == 0; }));
    // The fixture tracks how many backups ran at the same time. A peak of 1 means the two never
    // overlapped.
    EXPECT_EQ(mostBackupsAtOnce, 1);
    // Unlike the automatic backup in the previous test, this run ends with a toast.
    EXPECT_EQ(state->toast(), "Yedek tamamlandı.");
    QDir snapshots(dir.filePath("ev/Yedekler/snapshots"));
    EXPECT_GE(snapshots.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(BackupSchedulerTest, BackupFolderReachability)
{
    // Expected status for every row judged unreachable. No backup runs for those rows.
    const QString unreachable =
        "Yedek konumuna ulaşılamıyor (disk bağlı değil olabilir). Ana arşiv bu bilgisayarda güvende.";
    // An external disk of the mount table that is not mounted: its empty
    // mount point lies on the system disk.
    const QString mountPoint = dir.filePath("mnt/yedek disk");
    QDir().mkpath(mountPoint);
    {
        QFile fstab(dir.filePath("fstab"));
        ASSERT_TRUE(fstab.open(QIODevice::WriteOnly));
        // The space in the mount point is written as \040, the escape used in a mount table. The
        // noauto entry is listed but never mounted, so its folder is an empty directory on the
        // root disk.
        fstab.write("# static\nUUID=1234 / ext4 defaults 0 1\nLABEL=YEDEK "
                    + mountPoint.toUtf8().replace(" ", "\\040") + " ext4 noauto,nofail 0 2\n");
    }
    struct Row {
        QString folder;
        bool reachable;
    };
    // Both paths under the unmounted mount point count as unreachable, even though the mount point
    // directory exists.
    const std::vector<Row> rows{
        {mountPoint + "/Yedekler", false},
        {mountPoint, false},
        {dir.filePath("yok/alt/Yedekler"), false},     // parent missing, outside home
        {dir.filePath("ev/yeni/alt/Yedekler"), true},  // inside home: made as needed
        {dir.filePath("mnt/Yedekler"), true},          // parent exists
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder.toStdString());
        const int before = backups;
        changeSettings([&](AppSettings& s) { s.backupFolder = row.folder; });
        state->backupNow(false);
        ASSERT_TRUE(settle(*state));
        if (row.reachable) {
            EXPECT_EQ(backups, before + 1);
            EXPECT_TRUE(state->backupStatus().startsWith("Son yedek: "));
        } else {
            EXPECT_EQ(state->backupStatus(), unreachable);
            EXPECT_EQ(backups, before);
        }
    }
    // No backup wrote anything into the unmounted mount point, not even a Yedekler folder.
    EXPECT_TRUE(QDir(mountPoint).isEmpty());
}

TEST_F(BackupSchedulerTest, BackupFailureIsReported)
{
    // A folder under root is refused by the backup itself. The failure text follows "Yedek
    // tamamlanamadı: ", lastBackup stays unset and no toast is shown.
    changeSettings([&](AppSettings& s) { s.backupFolder = root + "/Yedekler"; });
    state->backupNow(false);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(state->backupStatus(), "Yedek tamamlanamadı: Yedek konumu ana arşivin dışında olmalı.");
    EXPECT_FALSE(state->settings().lastBackup);
    EXPECT_FALSE(state->toast());
}

} // namespace
