// The print queue against the private CUPS of tests/cups-harness, with the
// real renderer: the road of an order, a job that vanishes, and a program
// killed at each step of the road that must neither print an order twice
// nor lose it.
#include "AppStateFixture.h"
#include "CupsHarness.h"

#include "app/SubmitMarker.h"
#include "printer/CUPS.h"

#include <QProcess>
#include <cstdio>

namespace {

using CupsHarness::rollQueue;

// Names of the two variables the parent puts into the child's environment: the archive folder the
// child opens, and the step at which it announces itself and waits to be killed.
const char* const childRootEnv = "KRM_QUEUE_CHILD_ROOT";
const char* const childStepEnv = "KRM_QUEUE_CHILD_STEP";

// Jobs titled `title` that the harness's cupsd has finished with (printed,
// cancelled or aborted), from its page log, once no job is left unfinished.
int jobsTitled(const QString& title)
{
    // Builds a Get-Jobs request for the job ids of jobs not yet completed, then polls the roll
    // queue for up to 60 seconds until it answers with none. Only then can the page log hold a
    // line for every job of the title. A timeout is reported as a failure, but the count below
    // still runs.
    const QString unfinished = CUPS::ippTest(QStringLiteral("Get-Jobs"), {QStringLiteral("job-id")},
                                             QStringLiteral("  ATTR keyword which-jobs not-completed"));
    EXPECT_TRUE(waitUntil(
        [&] {
            const CUPS::IppResponse r = CUPS::ipp(QStringLiteral("ipp://localhost/printers/") + rollQueue, unfinished);
            return r.ok && r.objects.isEmpty();
        },
        60000));
    // A page log that cannot be opened counts as no job at all.
    QFile log(CupsHarness::base() + QStringLiteral("/log/page_log"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    // The title is padded with spaces on both sides so that it matches only as a whole field. A
    // title that is the tail of a longer one, with more digits in front of its id, does not match.
    const QString needle = QLatin1Char(' ') + title + QLatin1Char(' ');
    for (const QByteArray& line : log.readAll().split('\n'))
        if (QString::fromUtf8(line).contains(needle))
            ++n;
    return n;
}

// Documents the stand-in printer has received since the test began.
int received()
{
    // The file gets one line per document the printer received, so the count is its number of
    // newlines. A missing file reads as 0, and SetUp removes it so that each test counts from
    // zero.
    QFile f(CupsHarness::base() + QStringLiteral("/ctl/received"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count('\n'));
}

// Services for an AppState used against the harness. The update check always answers Current at
// once, and the documents, home and fstab paths lie under `work`. The cups and render members are
// not set here; the child sets them to its step wrappers.
AppServices realServices(const std::shared_ptr<Clock>& clock, const QString& work)
{
    AppServices s;
    s.clock = clock;
    s.updateCheck = [] {
        return QtFuture::makeReadyFuture(Updater::CheckResult{Updater::CheckResult::Outcome::Current, {}, {}});
    };
    s.documentsHome = work + QStringLiteral("/Belgeler");
    s.homeFolder = work + QStringLiteral("/ev");
    s.fstab = work + QStringLiteral("/fstab");
    return s;
}

// One heartbeat a simulated 2 seconds after the last, and its work.
bool beat(AppState& state, ManualClock& clock)
{
    // Moving the clock by 2 seconds makes time-driven work due. The result is settle's result,
    // which the callers assert.
    clock.advance(2);
    state.tick();
    return settle(state);
}

// First order of the archive, or a default Order when it is empty; each archive in this file holds
// one order.
Order only(const Storage& storage) { return storage.db().all().value(0); }

// ---- the child: runs the queue until a step, says so, and waits to be killed

void announce(const char* step)
{
    // The line is flushed at once so that the parent, reading the pipe, sees it while the child
    // sits at exactly this point. The 600 second sleep keeps the child there until the parent
    // kills it.
    std::printf("AT %s\n", step);
    std::fflush(stdout);
    QThread::sleep(600);
}

// Forwards every call to the wrapped backend unchanged, except submit, which can announce just
// before or just after the real submission.
class StepCups : public CupsBackend {
public:
    StepCups(std::shared_ptr<CupsBackend> real, QString step) : m_real(std::move(real)), m_step(std::move(step)) {}
    PrinterSnapshot snapshot(const QString& q) override { return m_real->snapshot(q); }
    QList<PrinterInfo> printers() override { return m_real->printers(); }
    std::optional<PrinterInfo> autoD700() override { return m_real->autoD700(); }
    PrinterProfile profile(const QString& q, const QString& d, const QString& m) override { return m_real->profile(q, d, m); }
    std::optional<bool> jobPending(const QString& q, qint64 j) override { return m_real->jobPending(q, j); }
    std::optional<bool> jobCompleted(const QString& q, qint64 j) override { return m_real->jobCompleted(q, j); }
    std::optional<CUPS::JobState> jobState(const QString& q, qint64 j) override { return m_real->jobState(q, j); }
    QStringList jobOptions(const QString& q, const Preset& p, const PrintGeometry& g, bool a) override
    {
        return m_real->jobOptions(q, p, g, a);
    }
    qint64 submit(const QString& q, const QString& pdf, const QString& title, const QStringList& o) override
    {
        // Killed here, the program has decided to submit but CUPS has no job yet, so the row
        // expects 0 jobs at the kill.
        if (m_step == QLatin1String("before-lp"))
            announce("before-lp");
        const qint64 job = m_real->submit(q, pdf, title, o);
        // Killed here, CUPS holds the job but the program never learns its id, so the row expects
        // 1 job and an uncertain order.
        if (m_step == QLatin1String("after-lp"))
            announce("after-lp");
        return job;
    }
    bool cancelJob(const QString& q, qint64 j) override { return m_real->cancelJob(q, j); }
    bool hold(const QString& q, qint64 j) override { return m_real->hold(q, j); }
    bool release(const QString& q, qint64 j) override { return m_real->release(q, j); }
    bool enable(const QString& q) override { return m_real->enable(q); }
    QStringList supportedCommands(const QString& q) override { return m_real->supportedCommands(q); }
    bool sendCommand(const QString& q, const QString& c) override { return m_real->sendCommand(q, c); }

private:
    std::shared_ptr<CupsBackend> m_real;
    QString m_step;
};

// Passes rendering through, but wraps the cancellation callback. Under the step "rendering", the
// first time writePDF polls it, the child announces from inside the rendering.
class StepRender : public RenderBackend {
public:
    StepRender(std::shared_ptr<RenderBackend> real, QString step) : m_real(std::move(real)), m_step(std::move(step)) {}
    std::optional<QSize> imageSize(const QString& p) override { return m_real->imageSize(p); }
    void setProfileKind(PrinterKind k) override { m_real->setProfileKind(k); }
    std::optional<OutputSpace> colorSpace(const QString& m) override { return m_real->colorSpace(m); }
    qint64 writePDF(const Order& o, const Storage& s, const QString& t, const std::optional<ColorSpace>& c,
                    const std::function<bool()>& isCancelled) override
    {
        const bool stopHere = m_step == QLatin1String("rendering");
        // The lambda captures stopHere and isCancelled by reference, so writePDF must not keep it
        // past this call.
        return m_real->writePDF(o, s, t, c, [&] {
            if (stopHere)
                announce("rendering");
            return isCancelled();
        });
    }

private:
    std::shared_ptr<RenderBackend> m_real;
    QString m_step;
};

// Kept out of normal runs by the DISABLED_ prefix. The parent runs it in a child process with a
// filter and --gtest_also_run_disabled_tests, and the environment names the archive and the step.
TEST(PrintQueueCupsChild, DISABLED_RunsToAStep)
{
    const QString root = qEnvironmentVariable(childRootEnv);
    const QString step = qEnvironmentVariable(childStepEnv);
    ASSERT_FALSE(root.isEmpty());
    auto clock = std::make_shared<ManualClock>();
    Storage storage(root);
    // The work folder is the parent of the archive folder, which is the parent test's temporary
    // dir. Both processes therefore share the same documents, home and fstab paths.
    AppServices s = realServices(clock, QFileInfo(root).absolutePath());
    s.cups = std::make_shared<StepCups>(CupsBackend::system(), step);
    s.render = std::make_shared<StepRender>(RenderBackend::system(), step);
    AppState state(storage, s);
    // "ready" announces before the printer is even refreshed, so nothing has been dispatched when
    // the kill comes.
    if (step == QLatin1String("ready"))
        announce("ready");
    state.refreshPrinter(true);
    settle(state);
    // The child beats for up to 120 seconds and announces when the order first reaches the state
    // of its step; the announcement never returns. The parent waits 150 seconds, longer than this.
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        beat(state, *clock);
        const OrderState now = only(storage).state;
        if (step == QLatin1String("submitted") && now == OrderState::submitted)
            announce("submitted");
        if (step == QLatin1String("completed") && now == OrderState::completed)
            announce("completed");
    }
    FAIL() << "step " << step.toStdString() << " never reached";
}

// ---- the parent ------------------------------------------------------------

class PrintQueueCupsTest : public CupsHarness::Test {
protected:
    // Puts the roll queue into the ready state and makes each page take 1 second, so whole runs
    // stay short.
    void SetUp() override
    {
        CupsHarness::Test::SetUp();
        // The harness may skip the test when no private CUPS is available; then none of the
        // harness control below applies.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("ready")}));
        ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("secs-per-page"), QStringLiteral("1")}));
        ASSERT_TRUE(dir.isValid());
        QFile::remove(CupsHarness::base() + QStringLiteral("/ctl/received"));
    }

    void TearDown() override
    {
        // Puts back 2 seconds per page, the value the tests here do not rely on.
        if (!IsSkipped())
            CupsHarness::ctl({QStringLiteral("secs-per-page"), QStringLiteral("2")});
    }

    // An archive holding one confirmed order for the roll queue; its job title.
    QString prepare(const QString& root, const QString& tag)
    {
        // Uses an AppState of its own on the archive and lets it go before returning. The test
        // then opens the same root as a fresh start, with the settings already saved: roll queue,
        // 152 mm roll, no automatic backup.
        Storage storage(root);
        auto clock = std::make_shared<ManualClock>();
        AppState state(storage, realServices(clock, dir.path()));
        AppSettings s = state.settings();
        s.printerQueue = rollQueue;
        s.rollWidth = 152;
        s.autoBackup = false;
        state.setSettings(s);
        state.saveSettings();
        state.refreshPrinter(true);
        EXPECT_TRUE(settle(state));
        // One 300x200 JPEG with 2 copies; the tests below expect 2 pages and 2 printed sheets from
        // it.
        Order draft = state.makeDraft({writeJpeg(dir.filePath(tag + QStringLiteral(".jpg")), 300, 200)});
        // The random 8-character part makes the title unique, so lines of other orders in the
        // shared page log cannot match it.
        draft.customer = QStringLiteral("Kuyruk ") + tag + QLatin1Char(' ')
                         + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
        draft.photos.first().copies = 2;
        state.confirm(draft);
        // Returns the title as "<id> <display name>", which jobsTitled looks for between spaces.
        return draft.id + QLatin1Char(' ') + draft.displayName();
    }

    // Runs the queue until the order has left the printer (completed or
    // uncertain, no job of its title pending).
    Order runToEnd(AppState& state, ManualClock& clock, const Storage& storage)
    {
        // Also returns on failed. After 120 seconds it records a failure and returns the order as
        // it then stands, so the checks after it still run.
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            EXPECT_TRUE(beat(state, clock));
            const Order o = only(storage);
            if (o.state == OrderState::completed || o.state == OrderState::uncertain || o.state == OrderState::failed)
                return o;
        }
        ADD_FAILURE() << "the order never finished";
        return only(storage);
    }

    QTemporaryDir dir;
};

TEST_F(PrintQueueCupsTest, TheRoadThroughCups)
{
    // A folder name with a non-ASCII letter, so the whole path goes through with it.
    const QString root = dir.filePath(QStringLiteral("Arşiv.nosync"));
    const QString title = prepare(root, QStringLiteral("yol"));
    Storage storage(root);
    auto clock = std::make_shared<ManualClock>();
    AppState state(storage, realServices(clock, dir.path()));
    state.refreshPrinter(true);
    ASSERT_TRUE(settle(state));
    ASSERT_TRUE(state.printer().ready()) << state.printer().summary().toStdString();

    // One heartbeat dispatches, renders and submits, because settle waits for the background work.
    ASSERT_TRUE(beat(state, *clock));
    const Order submitted = only(storage);
    ASSERT_EQ(submitted.state, OrderState::submitted) << submitted.message.toStdString();
    ASSERT_TRUE(submitted.jobID);
    EXPECT_EQ(submitted.message, QStringLiteral("CUPS kuyruğuna iletildi (iş %1, 2 sayfa).").arg(*submitted.jobID));
    // CUPS keeps its own copy of the document, so the spool folder must be empty once the job is
    // submitted.
    EXPECT_TRUE(QDir(root + QStringLiteral("/spool")).isEmpty());

    const Order done = runToEnd(state, *clock, storage);
    EXPECT_EQ(done.state, OrderState::completed) << done.message.toStdString();
    EXPECT_EQ(done.message, QStringLiteral("CUPS kuyruğu tamamladı (iş %1).").arg(*submitted.jobID));
    EXPECT_EQ(done.printedSheets, 2);
    // Exactly one line with this title in the page log: one job, sent once.
    EXPECT_EQ(jobsTitled(title), 1);
}

TEST_F(PrintQueueCupsTest, AJobCancelledInCupsBecomesUncertain)
{
    // At 60 seconds a page the job is still in CUPS when it is cancelled below.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("secs-per-page"), QStringLiteral("60")}));
    const QString root = dir.filePath(QStringLiteral("Arşiv.nosync"));
    const QString title = prepare(root, QStringLiteral("iptal"));
    Storage storage(root);
    auto clock = std::make_shared<ManualClock>();
    AppState state(storage, realServices(clock, dir.path()));
    state.refreshPrinter(true);
    ASSERT_TRUE(settle(state));
    ASSERT_TRUE(beat(state, *clock));
    const Order submitted = only(storage);
    ASSERT_EQ(submitted.state, OrderState::submitted) << submitted.message.toStdString();

    // Cancelled at the queue, not by the program.
    ASSERT_TRUE(CUPS::cancelJob(rollQueue, *submitted.jobID));
    const Order uncertain = runToEnd(state, *clock, storage);
    EXPECT_EQ(uncertain.state, OrderState::uncertain);
    // Only the start is checked; the message goes on with text of its own.
    EXPECT_TRUE(uncertain.message.startsWith(QStringLiteral("İş %1 kuyrukta yok").arg(*submitted.jobID)));
    // Never sent again: the one cancelled job at most reached the printer.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(beat(state, *clock));
    EXPECT_EQ(only(storage).state, OrderState::uncertain);
    // At most one, not exactly one: the cancelled job may or may not have left a line.
    EXPECT_LE(jobsTitled(title), 1);
}

TEST_F(PrintQueueCupsTest, KilledAtEachStepNothingPrintsTwiceNothingIsLost)
{
    struct Row {
        const char* step;
        OrderState afterRestart; // what the next start finds
        int jobsBefore;          // jobs CUPS holds at the kill
    };
    // Each row is one kill point. Under "before-lp" the restart finds the order uncertain while
    // CUPS holds no job, so the retry branch below sends it once. Under "after-lp" it is uncertain
    // with the job already in CUPS, so the job is not sent again.
    const std::vector<Row> rows{
        {"ready", OrderState::ready, 0},
        {"rendering", OrderState::ready, 0},
        {"before-lp", OrderState::uncertain, 0},
        {"after-lp", OrderState::uncertain, 1},
        {"submitted", OrderState::submitted, 1},
        {"completed", OrderState::completed, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        // A separate archive per row, so one row's order and spool cannot reach the next.
        const QString root = dir.filePath(QStringLiteral("Arşiv-") + QLatin1String(row.step));
        const QString title = prepare(root, QLatin1String(row.step));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childRootEnv), root);
        env.insert(QString::fromLatin1(childStepEnv), QLatin1String(row.step));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same test binary, limited to the child test.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PrintQueueCupsChild.*"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray said;
        const QByteArray expected = QByteArray("AT ") + row.step;
        // Output is collected across polls because the line may arrive in pieces. The wait also
        // ends when the child exits, so a child that failed does not hold the parent for the full
        // 150 seconds.
        ASSERT_TRUE(waitUntil(
            [&] {
                said += child.readAllStandardOutput();
                return said.contains(expected) || child.state() == QProcess::NotRunning;
            },
            150000));
        // The child's output goes into the failure message, so a failed row shows what the child
        // said.
        ASSERT_TRUE(said.contains(expected)) << said.toStdString();
        // A hard kill: nothing in the child gets to clean up, as in a crash at that step.
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        // jobsTitled first waits for cupsd to finish every job, so a job submitted just before the
        // kill is counted.
        EXPECT_EQ(jobsTitled(title), row.jobsBefore);

        // The next start.
        Storage storage(root);
        auto clock = std::make_shared<ManualClock>();
        AppState state(storage, realServices(clock, dir.path()));
        // Read before any refresh or beat: the state the kill left, after only what constructing
        // AppState does.
        Order found = only(storage);
        EXPECT_EQ(found.state, row.afterRestart) << found.message.toStdString();
        // The start must not leave a spool folder behind.
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/spool")));

        state.refreshPrinter(true);
        ASSERT_TRUE(settle(state));
        found = runToEnd(state, *clock, storage);
        // Uncertain with no job in CUPS means the job never arrived. The retry sends it once, and
        // the total count below must still be exactly 1.
        if (found.state == OrderState::uncertain && jobsTitled(title) == 0) {
            // Never sent: the operator sends it again, and it prints once.
            state.retry(found.id);
            found = runToEnd(state, *clock, storage);
        }
        // Across the kill and the restart, every row prints its order exactly once.
        EXPECT_EQ(jobsTitled(title), 1);
        EXPECT_TRUE(found.state == OrderState::completed || found.state == OrderState::uncertain)
            << found.message.toStdString();
        // Only rows that restart uncertain may end uncertain; all others must complete.
        if (row.afterRestart != OrderState::uncertain) {
            EXPECT_EQ(found.state, OrderState::completed) << found.message.toStdString();
        }
        // No submit marker may be left in the spool once the order has finished.
        EXPECT_FALSE(SubmitMarker::read(root + QStringLiteral("/spool")));
    }
}

// A job the printer has begun is left to finish: STOP and START, or a pause
// and a resume, never make CUPS send it to the printer a second time.
TEST_F(PrintQueueCupsTest, AJobThePrinterHasBegunIsNotPausedAndPrintsOnce)
{
    // At 5 seconds a page the job is still printing when it is stopped or paused.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("secs-per-page"), QStringLiteral("5")}));
    for (const bool viaStop : {true, false}) {
        SCOPED_TRACE(viaStop ? "STOP, START" : "pause, resume");
        // Cleared for each loop, because received() == 1 below must count only this loop's
        // document.
        QFile::remove(CupsHarness::base() + QStringLiteral("/ctl/received"));
        const QString tag = viaStop ? QStringLiteral("stop") : QStringLiteral("duraklat");
        const QString root = dir.filePath(QStringLiteral("Arşiv-") + tag);
        const QString title = prepare(root, tag);
        Storage storage(root);
        auto clock = std::make_shared<ManualClock>();
        AppState state(storage, realServices(clock, dir.path()));
        state.refreshPrinter(true);
        ASSERT_TRUE(settle(state));
        ASSERT_TRUE(beat(state, *clock));
        const Order submitted = only(storage);
        ASSERT_EQ(submitted.state, OrderState::submitted) << submitted.message.toStdString();
        // Waits until the printer has got the document, so CUPS reports the job as processing
        // before the stop or the pause.
        ASSERT_TRUE(waitUntil([&] { return received() == 1; }, 60000));
        ASSERT_EQ(CUPS::jobState(rollQueue, *submitted.jobID), CUPS::JobState::processing);

        if (viaStop)
            state.stop();
        else
            state.togglePause(submitted.id);
        ASSERT_TRUE(settle(state));
        const Order kept = only(storage);
        // The order stays submitted with a notice, and CUPS keeps processing the job untouched.
        EXPECT_EQ(kept.state, OrderState::submitted);
        EXPECT_EQ(kept.message, QStringLiteral("Yazıcı bu işi basmaya başladı; duraklatılamaz, iptal edilebilir."));
        EXPECT_EQ(CUPS::jobState(rollQueue, *submitted.jobID), CUPS::JobState::processing);
        if (viaStop)
            state.start();
        else
            state.togglePause(submitted.id); // nothing paused: nothing happens
        ASSERT_TRUE(settle(state));
        // Nothing failed, so no banner is shown.
        EXPECT_FALSE(state.banner()) << state.banner().value_or(QString()).toStdString();

        const Order done = runToEnd(state, *clock, storage);
        EXPECT_EQ(done.state, OrderState::completed) << done.message.toStdString();
        // The printer received the document once: the stop and the pause did not make CUPS send it
        // a second time.
        EXPECT_EQ(received(), 1);
        EXPECT_EQ(jobsTitled(title), 1);
    }
}

// A job still waiting behind another one is held by STOP and released by
// START, and then printed once.
TEST_F(PrintQueueCupsTest, AWaitingJobIsHeldAndReleased)
{
    // At 20 seconds a page the blocker keeps the printer busy, so the order's job waits behind it
    // as pending.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("secs-per-page"), QStringLiteral("20")}));
    const QString blockerPdf = dir.filePath(QStringLiteral("engel.pdf"));
    {
        // The inner scope ends the painter and the writer, which writes the PDF out before it is
        // submitted.
        QPdfWriter w(blockerPdf);
        QPainter p(&w);
        p.fillRect(QRect(0, 0, 200, 200), Qt::darkGreen);
    }
    // Submitted straight to CUPS, not through the program, so it is no order of the archive.
    const qint64 blocker = CUPS::submit(rollQueue, blockerPdf, QStringLiteral("Engel"), {});
    ASSERT_TRUE(waitUntil([&] { return received() == 1; }, 60000));

    const QString root = dir.filePath(QStringLiteral("Arşiv.nosync"));
    prepare(root, QStringLiteral("bekleyen"));
    Storage storage(root);
    auto clock = std::make_shared<ManualClock>();
    AppState state(storage, realServices(clock, dir.path()));
    state.refreshPrinter(true);
    ASSERT_TRUE(settle(state));
    ASSERT_TRUE(beat(state, *clock));
    const Order submitted = only(storage);
    ASSERT_EQ(submitted.state, OrderState::submitted) << submitted.message.toStdString();
    // Still pending behind the blocker, so STOP may hold it.
    ASSERT_EQ(CUPS::jobState(rollQueue, *submitted.jobID), CUPS::JobState::pending);

    state.stop();
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(only(storage).state, OrderState::paused);
    EXPECT_EQ(only(storage).message, QStringLiteral("Duraklatıldı. Yazıcıya daha önce alınmış kâğıt geri çağrılamaz."));
    // The hold reached CUPS.
    EXPECT_EQ(CUPS::jobState(rollQueue, *submitted.jobID), CUPS::JobState::held);

    state.start();
    ASSERT_TRUE(settle(state));
    EXPECT_EQ(only(storage).state, OrderState::submitted);
    // START releases the job, and CUPS has it pending again.
    EXPECT_EQ(CUPS::jobState(rollQueue, *submitted.jobID), CUPS::JobState::pending);
    EXPECT_FALSE(state.banner()) << state.banner().value_or(QString()).toStdString();

    // The blocker goes and pages speed up, so the order prints within runToEnd's deadline.
    ASSERT_TRUE(CUPS::cancelJob(rollQueue, blocker));
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("secs-per-page"), QStringLiteral("1")}));
    const Order done = runToEnd(state, *clock, storage);
    EXPECT_EQ(done.state, OrderState::completed) << done.message.toStdString();
    // The blocker and the order, once each. (CUPS logs a page line for
    // every attempt to reach the busy printer, so its page log is no count.)
    EXPECT_EQ(received(), 2);
}

} // namespace
