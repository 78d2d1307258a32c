// The printer refresh, its notices and the tracking of submitted jobs.
#include "QueueFixture.h"

#include "app/SimCupsBackend.h"
#include "app/SimPrinter.h"

namespace {

using PrinterMonitorTest = QueueFixture;

TEST_F(PrinterMonitorTest, OneRefreshAtATimeAndTheNewestWins)
{
    auto gate = std::make_shared<Gate>();
    cups->holdNextSnapshot(gate);
    const int before = cups->calls("snapshot");
    state->refreshPrinter(true);
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    // Meanwhile the printer runs out of paper and two windows ask again.
    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.reasons = {QStringLiteral("media-empty-error")}; });
    state->refreshPrinter(true);
    state->refreshPrinter(true);
    state->refreshPrinter(false);
    EXPECT_EQ(cups->calls("snapshot"), before + 1);
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), before + 2);
    EXPECT_FALSE(state->printer().ready());
    EXPECT_EQ(state->banner(), "Yazıcı: " + state->printer().summary());
}

TEST_F(PrinterMonitorTest, AutomaticQueueChoiceStaysOffTheMainThread)
{
    EXPECT_EQ(state->effectiveQueue(), roll);
    EXPECT_NE(cups->autoThread(), nullptr);
    EXPECT_NE(cups->autoThread(), QThread::currentThread());
    const int asked = cups->calls("autoD700");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state->effectiveQueue(), roll);
    confirmed("0000000001");
    state->tick();
    EXPECT_EQ(cups->calls("autoD700"), asked); // reading it asks nobody
    ASSERT_TRUE(settle(*state));
}

TEST_F(PrinterMonitorTest, BannersAndThrottle)
{
    EXPECT_FALSE(state->banner());
    // No queue chosen and no roll printer.
    cups = std::make_shared<FakeCups>();
    makeState();
    refresh();
    EXPECT_EQ(state->effectiveQueue(), "");
    EXPECT_FALSE(state->printer().found);
    EXPECT_EQ(state->banner(), "Bu bilgisayarda Epson SL-D700 yazıcı kuyruğu bulunamadı. Ayarlar → Yazıcı bölümünden "
                               "seçin veya PDF modunu açın.");
    changeSettings([](AppSettings& s) { s.pdfMode = true; });
    refresh();
    EXPECT_FALSE(state->banner());

    // Unforced refreshes at most every 6 s; forced ones at once.
    const int before = cups->calls("snapshot");
    clock->advance(3);
    state->refreshPrinter(false);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), before);
    clock->advance(3.5);
    state->refreshPrinter(false);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), before + 1);
    state->refreshPrinter(true);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), before + 2);
}

TEST_F(PrinterMonitorTest, InkLevelsAreKeptWhenTheyChange)
{
    const QList<InkLevel> four{{"Black", 72, "#000000"}, {"Cyan", 64, "#00A0E9"}};
    // While no date is stored, equal levels are stored all the same.
    changeSettings([&](AppSettings& s) { s.lastInks = four; });
    cups->setSnapshot(roll, [&](PrinterSnapshot& s) { s.inks = four; });
    refresh();
    EXPECT_EQ(state->settings().lastInkDate, clock->now());
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->lastInks, four);

    clock->advance(60);
    refresh(); // unchanged: nothing written
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->lastInkDate, clock->now().addSecs(-60));
    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.inks.clear(); });
    refresh(); // none reported: the stored levels stay
    EXPECT_EQ(state->settings().lastInks, four);
    QList<InkLevel> lower = four;
    lower[1].level = 10;
    cups->setSnapshot(roll, [&](PrinterSnapshot& s) { s.inks = lower; });
    refresh();
    EXPECT_EQ(state->settings().lastInks, lower);
    EXPECT_EQ(state->settings().lastInkDate, clock->now());
    EXPECT_FALSE(state->backupPending());
}

TEST_F(PrinterMonitorTest, AnAnswerForAJobTheOrderNoLongerHasIsIgnored)
{
    const Order a = confirmed("0000000001");
    beat();
    const qint64 job = *live(a.id).jobID;
    cups->forgetJob(job);
    auto gate = std::make_shared<Gate>();
    // The job query runs; meanwhile the operator cancels the order.
    cups->holdNextJobQuery(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    state->stop();
    state->cancel(a.id);
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(a.id).state, OrderState::cancelled);
    EXPECT_EQ(live(a.id).message, "İptal edildi.");
}

// A failed archive write stays on the banner through printer refreshes until
// a later save succeeds.
TEST_F(PrinterMonitorTest, ASaveFailureOutlivesPrinterNotices)
{
    Order a = storedPhotoOrder("0000000001", OrderState::draft);
    ASSERT_TRUE(state->persist(a));
    storage->db().exec(QStringLiteral(
        "CREATE TRIGGER krm_full BEFORE UPDATE ON orders BEGIN SELECT RAISE(ABORT, 'disk dolu'); END;"));
    a.customer = QStringLiteral("Ayşe");
    EXPECT_FALSE(state->persist(a));
    const std::optional<QString> failure = state->banner();
    ASSERT_TRUE(failure && failure->startsWith(QStringLiteral("Kayıt yapılamadı: ")));

    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.reasons = {QStringLiteral("media-empty-error")}; });
    refresh();
    EXPECT_EQ(state->banner(), failure);
    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.reasons.clear(); });
    refresh();
    EXPECT_EQ(state->banner(), failure);

    storage->db().exec(QStringLiteral("DROP TRIGGER krm_full;"));
    ASSERT_TRUE(state->persist(a));
    EXPECT_FALSE(state->banner());
    // With the failure gone, the printer's notice shows again.
    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.reasons = {QStringLiteral("media-empty-error")}; });
    refresh();
    EXPECT_TRUE(state->banner() && state->banner()->startsWith(QStringLiteral("Yazıcı: ")));
}

// The simulator behind the printing backend: an order runs the whole road,
// and a job cancelled at the simulated printer ends as a vanished job does,
// never as an unanswered query.
TEST_F(PrinterMonitorTest, TheSimulatorAsTheBackend)
{
    QDateTime simNow = clock->now();
    SimPrinter sim([&] { return simNow; }, dir.filePath(QStringLiteral("simulasyon")));
    cups = std::make_shared<FakeCups>();
    state.reset();
    AppServices s = services();
    s.cups = std::make_shared<SimCupsBackend>(sim, cups, [] { return true; });
    state = std::make_unique<AppState>(*storage, s);
    refresh();
    EXPECT_EQ(state->effectiveQueue(), SimPrinter::queue);
    EXPECT_EQ(state->profile().kind, PrinterKind::epsonD700);

    const Order a = confirmed("0000000001");
    beat();
    const std::optional<qint64> job = live(a.id).jobID;
    ASSERT_TRUE(job);
    EXPECT_EQ(live(a.id).state, OrderState::submitted);
    EXPECT_TRUE(cups->jobs().isEmpty()); // nothing reached the real server
    simNow = simNow.addSecs(10);
    beat();
    EXPECT_EQ(live(a.id).state, OrderState::completed);

    const Order b = confirmed("0000000002");
    beat();
    const qint64 second = *live(b.id).jobID;
    sim.cancel(second);
    beat();
    EXPECT_EQ(live(b.id).state, OrderState::uncertain);
    EXPECT_EQ(live(b.id).message, QStringLiteral("İş %1 kuyrukta yok ama tamamlandı bilgisi de yok. Baskıyı kontrol "
                                                 "edin; otomatik yeniden gönderilmez.")
                                      .arg(second));
}

} // namespace
