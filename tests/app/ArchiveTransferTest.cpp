// The zip export and the restore of the archive, in the background.
#include "QueueFixture.h"

#include "model/TextHelpers.h"

namespace {

// Fixture with two helpers. One stores three completed photo orders. The other runs a background
// restore and blocks until it reports back. The fixture also collects the paths handed to the
// reveal service.
class ArchiveTransferTest : public QueueFixture {
protected:
    // Stores orders 0000000001 to 0000000003, built by appending i + 1 to nine zeros. Each has a
    // non-ASCII customer and photo name, so export and restore must keep UTF-8 intact. A failing
    // ASSERT_TRUE here only returns from this helper, not from the calling test.
    void storeOrders()
    {
        const char* customers[] = {"Çağrı Şişman", "Gülşen Öztürk", "İsmail Ünal"};
        for (int i = 0; i < 3; ++i) {
            Order o = storedPhotoOrder(QStringLiteral("000000000%1").arg(i + 1), OrderState::completed);
            o.customer = QString::fromUtf8(customers[i]);
            o.photos[0].originalName = QStringLiteral("Düğün %1.jpg").arg(i + 1);
            ASSERT_TRUE(state->persist(o));
        }
    }

    // Restores into the given state and returns what restoreFinished carried.
    std::pair<std::optional<Backup::RestoreResult>, QString> restore(AppState& target, const QString& from)
    {
        // The outer optional records whether restoreFinished fired at all. It is kept apart from
        // the inner optional, which is empty when the restore failed.
        std::optional<std::pair<std::optional<Backup::RestoreResult>, QString>> got;
        // The connection is kept so it can be dropped before the captured locals of this helper go
        // out of scope.
        QMetaObject::Connection c = QObject::connect(
            &target, &AppState::restoreFinished,
            [&](const std::optional<Backup::RestoreResult>& r, const QString& e) { got.emplace(r, e); });
        target.restoreBackup(from);
        // restoring() is already true right after the call, so the restore runs in the background
        // and not inline.
        EXPECT_TRUE(target.restoring());
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        QObject::disconnect(c);
        EXPECT_FALSE(target.restoring());
        // If the signal never came, this returns an empty result with an empty error. The failed
        // waitUntil expectation has then already marked the test as failed.
        return got.value_or(std::pair{std::nullopt, QString()});
    }

    // Filled by the reveal hook that the export test installs. Each exported path should appear
    // exactly once.
    QStringList revealed;
};

TEST_F(ArchiveTransferTest, ExportedZipRestoresIntoAFreshArchive)
{
    // AppState is rebuilt with a reveal hook so the test can see which file the export asks to
    // show once it is written.
    AppServices withReveal = services();
    withReveal.reveal = [this](const QString& path) { revealed << path; };
    state = std::make_unique<AppState>(*storage, withReveal);
    storeOrders();
    // The folder and file name hold non-ASCII letters and a space, to exercise path handling end
    // to end.
    const QString zip = dir.filePath("dışa/Yedek Şubat.zip");
    QDir().mkpath(dir.filePath("dışa"));
    state->exportArchive(zip);
    // The status is set as soon as the export starts. settle then waits for the background work to
    // finish.
    EXPECT_EQ(state->backupStatus(), "Arşiv dosyası hazırlanıyor…");
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(state->backupStatus(), "Arşiv dosyası kaydedildi: Yedek Şubat.zip");
    EXPECT_EQ(revealed, QStringList{zip});

    // A second program on a new archive takes it in without a restart.
    Storage fresh(dir.filePath("yeni/Arşiv.nosync"));
    AppState other(fresh, services());
    // Restored presets are added on top of those a new AppState starts with. The count before is
    // needed to check result->presets.
    const qint64 presetsBefore = other.presets().size();
    auto [result, error] = restore(other, zip);
    ASSERT_TRUE(result) << error.toStdString();
    EXPECT_EQ(result->added, 3);
    EXPECT_EQ(result->skipped, 0);
    EXPECT_EQ(fresh.db().count(), 3);
    QStringList names;
    for (const Order& o : other.orders())
        names << o.customer;
    EXPECT_TRUE(names.contains("Gülşen Öztürk")) << names.join(", ").toStdString();
    EXPECT_EQ(other.presets().size(), presetsBefore + result->presets);

    // Restoring the same zip again finds all three orders already present. The expected result is
    // added 0 and skipped 3, with no presets or corrections added twice.
    auto [again, error2] = restore(other, zip);
    ASSERT_TRUE(again) << error2.toStdString();
    EXPECT_EQ(*again, (Backup::RestoreResult{.added = 0, .skipped = 3, .presets = 0, .corrections = 0}));
    // The return value is ignored here. This only drains background work before the locals are
    // destroyed.
    settle(other);
}

TEST_F(ArchiveTransferTest, FailedExportIsTheStatus)
{
    // The parent folders of the target do not exist, so the export fails and its error text
    // becomes the status line.
    state->exportArchive(dir.filePath("yok/klasör/Yedek.zip"));
    ASSERT_TRUE(settle(*state));
    EXPECT_TRUE(state->backupStatus().startsWith("Arşiv oluşturulamadı: ")) << state->backupStatus().toStdString();
}

TEST_F(ArchiveTransferTest, NonBackupFolderChangesNothing)
{
    storeOrders();
    const qint64 orders = state->orders().size();
    // An existing folder that is not a backup: the restore returns no result and an error, and the
    // order count is unchanged.
    QDir().mkpath(dir.filePath("tatil fotoğrafları"));
    auto [result, error] = restore(*state, dir.filePath("tatil fotoğrafları"));
    EXPECT_FALSE(result);
    EXPECT_EQ(error, "Seçilen klasör bir Kirimat yedeği değil (LATEST yok).");
    EXPECT_EQ(state->orders().size(), orders);
}

TEST_F(ArchiveTransferTest, RestoreWaitsForARunningBackup)
{
    storeOrders();
    const QString folder = dir.filePath("ev/Yedekler");
    changeSettings([&](AppSettings& s) { s.backupFolder = folder; });
    // The first snapshot's LATEST info is remembered so it can be told apart from the snapshot
    // made by the gated backup.
    state->backupNow(true);
    ASSERT_TRUE(settle(*state));
    const QString snapshotLatest = Backup::latestInfo(folder).value_or(QString());

    // The gate holds the second backup inside its run. The restore is therefore requested while a
    // backup is in progress.
    auto gate = std::make_shared<Gate>();
    backupGate = gate;
    QThread::msleep(1100); // snapshots are named by the second
    state->backupNow(true);
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    bool finished = false;
    QObject::connect(state.get(), &AppState::restoreFinished, [&] { finished = true; });
    state->restoreBackup(folder);
    // The predicate never holds, so this only pumps events for 200 ms. After that the restore must
    // still be waiting.
    waitUntil([] { return false; }, 200); // events flow; the restore waits
    EXPECT_FALSE(finished);
    EXPECT_TRUE(state->restoring());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    // LATEST changed, so the gated backup completed before the restore finished.
    EXPECT_NE(Backup::latestInfo(folder), snapshotLatest); // the backup ran first
    ASSERT_TRUE(settle(*state));
}

// Moving to a new machine: drafts numbered there before the old shop's
// backup comes in collide with its orders. Saving or confirming such a draft
// gives it the next free number; the restored orders stay as they were, and
// every number handed out later lies past them.
TEST_F(ArchiveTransferTest, ADraftNumberedBeforeARestoreNeverReplacesARestoredOrder)
{
    storeOrders();
    const QString folder = dir.filePath("ev/Yedekler");
    changeSettings([&](AppSettings& s) { s.backupFolder = folder; });
    state->backupNow(true);
    ASSERT_TRUE(settle(*state));

    Storage fresh(dir.filePath("yeni/Arşiv.nosync"));
    AppState other(fresh, services());
    // The fresh archive has no orders yet, so its two drafts take 0000000001 and 0000000002. These
    // are the same numbers the backup holds.
    Order saved = other.makeDraft({writeJpeg(dir.filePath("yeni foto/Nişan.jpg"))});
    Order confirmedDraft = other.makeDraft({writeJpeg(dir.filePath("yeni foto/Kına.jpg"))});
    ASSERT_EQ(saved.id, "0000000001");
    ASSERT_EQ(confirmedDraft.id, "0000000002");
    saved.customer = QStringLiteral("Şule Ağaoğlu");
    confirmedDraft.customer = QStringLiteral("Ömer Çelik");

    auto [result, error] = restore(other, folder);
    ASSERT_TRUE(result) << error.toStdString();
    EXPECT_EQ(result->added, 3);

    // Connected after the restore, so only renumbering caused by the save and confirm below is
    // recorded.
    QList<std::pair<QString, QString>> renumbered;
    QObject::connect(&other, &AppState::orderRenumbered,
                     [&](const QString& from, const QString& to) { renumbered.append({from, to}); });
    other.saveDraft(saved);
    other.confirm(confirmedDraft);
    // The restore filled 0000000001 to 0000000003, so the colliding drafts move to 4 and 5, in
    // call order. The restored orders keep their customers.
    EXPECT_EQ(renumbered, (QList<std::pair<QString, QString>>{{"0000000001", "0000000004"},
                                                              {"0000000002", "0000000005"}}));
    EXPECT_EQ(fresh.db().count(), 5);
    EXPECT_EQ(fresh.db().order("0000000001")->customer, "Çağrı Şişman");
    EXPECT_EQ(fresh.db().order("0000000002")->customer, "Gülşen Öztürk");
    EXPECT_EQ(fresh.db().order("0000000004")->customer, "Şule Ağaoğlu");
    EXPECT_EQ(fresh.db().order("0000000004")->state, OrderState::draft);
    EXPECT_EQ(fresh.db().order("0000000005")->customer, "Ömer Çelik");
    EXPECT_EQ(fresh.db().order("0000000005")->state, OrderState::ready);
    // Confirming selects the draft under its new number.
    EXPECT_EQ(other.selection(), std::optional<QString>("0000000005"));

    // Once stored under its own number, a draft is saved in place.
    saved.id = "0000000004";
    saved.comment = QStringLiteral("ikinci kayıt");
    other.saveDraft(saved);
    EXPECT_EQ(fresh.db().count(), 5);
    EXPECT_EQ(fresh.db().order("0000000004")->comment, "ikinci kayıt");
    // Still two entries, so the in-place save emitted no renumbering.
    EXPECT_EQ(renumbered.size(), 2);
    // An order opened from the archive keeps its number.
    Order restored = *fresh.db().order("0000000003");
    restored.comment = QStringLiteral("arşivden düzeltildi");
    other.saveDraft(restored);
    EXPECT_EQ(fresh.db().order("0000000003")->comment, "arşivden düzeltildi");
    EXPECT_EQ(fresh.db().count(), 5);

    // The highest stored number is now 5, so the next one handed out is 6.
    EXPECT_EQ(other.nextOrderID(), "0000000006");
    settle(other);
}

} // namespace
