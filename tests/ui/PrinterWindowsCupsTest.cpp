// The printer status window and the maintenance centre against the private
// CUPS of tests/cups-harness: what each queue state shows, re-enabling a
// stopped queue, a cleaning that reaches the printer, and windows that stay
// live while cupsd does not answer.
#include "PrinterWindowsFixture.h"

#include "CupsHarness.h"
#include "ui/MaintTaskTile.h"
#include "ui/MaintenanceTaskView.h"
#include "ui/MaintenanceView.h"
#include "ui/MainView.h"
#include "ui/PrinterStatusView.h"

#include <QFile>
#include <QPushButton>
#include <QFileInfo>
#include <QTimer>

namespace {

using CupsHarness::rollQueue;

class PrinterWindowsCupsTest : public PrinterWindowsFixture {
protected:
    // Each test starts with the harness queue set to ready, with no last-job file, and with the
    // app on the system CUPS backend pointed at the roll queue. A missing harness skips the test
    // locally but fails it under CI.
    void SetUp() override
    {
        PrinterWindowsFixture::SetUp();
        if (!CupsHarness::running()) {
            if (CupsHarness::underCI())
                FAIL() << "the CUPS harness is not running (tests/cups-harness/start.sh)";
            GTEST_SKIP() << "the CUPS harness is not running; start it as root with tests/cups-harness/start.sh";
        }
        // Points the CUPS client at the harness's state directory before the app is built, so the
        // app reaches the private cupsd.
        qputenv("CUPS_STATEDIR", (CupsHarness::base() + QStringLiteral("/state")).toLocal8Bit());
        ASSERT_TRUE(CupsHarness::ctl({"state", rollQueue, "ready"}));
        // Removed so that an empty lastJobText() means nothing reached the printer during this
        // test.
        QFile::remove(lastJob());
        Application::Options o = options();
        o.services.cups = CupsBackend::system();
        make(std::move(o));
        launched();
        changeSettings([](AppSettings& s) { s.printerQueue = rollQueue; });
        // One refresh before the test body, so the app state already holds a snapshot of the roll
        // queue.
        refresh();
    }

    void TearDown() override
    {
        // A test that stopped or froze cupsd must not take the server from
        // the tests after it (a stopped one is no longer "running").
        if (QFileInfo::exists(CupsHarness::base() + QStringLiteral("/etc"))) {
            CupsHarness::ctl({CupsHarness::running() ? "cupsd-thaw" : "cupsd-start"});
            CupsHarness::ctl({"state", rollQueue, "ready"});
            // Restores the page time, which the printing-job test raises to 30 seconds.
            CupsHarness::ctl({"secs-per-page", "2"});
        }
        PrinterWindowsFixture::TearDown();
    }

    static QString lastJob() { return CupsHarness::base() + QStringLiteral("/ctl/last-job"); }

    static QByteArray lastJobText()
    {
        QFile f(lastJob());
        // A missing file reads as an empty array, and the tests take that to mean nothing was
        // sent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    PrinterStatusView* statusView()
    {
        Actions::printer(appState());
        // Opens the printer window through its action, then looks up the status view inside it.
        return Windows::find(QStringLiteral("printer"))->findChild<PrinterStatusView*>();
    }

    MaintenanceView* centre()
    {
        Actions::maintenance(appState());
        return Windows::find(QStringLiteral("maintenance"))->findChild<MaintenanceView*>();
    }

    // Clicks the tile whose task code matches and returns the page it opens. Returns nullptr when
    // no tile has that code.
    MaintenanceTaskView* page(MaintenanceView* view, const QString& code)
    {
        for (MaintTaskTile* tile : view->tiles())
            if (tile->task().code == code) {
                QTest::mouseClick(tile, Qt::LeftButton);
                return view->page();
            }
        return nullptr;
    }
};

TEST_F(PrinterWindowsCupsTest, EachQueueStateInTheStatusWindow)
{
    // Each row pairs a harness queue state with the bar text, the visible tags, the USB line tail,
    // whether the enable button shows, and the ink caption.
    struct Case {
        const char* state;
        QString bar;
        QStringList tags;
        QString usb;
        bool enable;
        QString caption;
    };
    const QString live = QStringLiteral("Canlı mürekkep seviyeleri (Linux'un bildirdiği)");
    // The paused wording comes from summary() on a snapshot with only found set, so it matches the
    // text that PrinterStatusText itself produces.
    PrinterSnapshot stopped;
    stopped.found = true;
    const QString paused = stopped.summary();
    // ink-low keeps the ready bar but adds a warning tag. no-inks stays ready but falls back to
    // the saved-ink caption. Only the stopped queue shows the "(duraklatılmış)" mark and the
    // enable button.
    const Case cases[] = {
        {"stopped", paused, {"BASKIYI DURDURUR"}, "bağlı — " + paused, true, live},
        {"media-empty", "Kâğıt yok / rulo bitti", {"BASKIYI DURDURUR"}, "bağlı — Kâğıt yok / rulo bitti", false, live},
        {"media-jam", "Kâğıt sıkıştı", {"BASKIYI DURDURUR"}, "bağlı — Kâğıt sıkıştı", false, live},
        {"cover-open", "Kapak açık", {"BASKIYI DURDURUR"}, "bağlı — Kapak açık", false, live},
        {"ink-low", "Yazıcı hazır — yeni işleri kabul ediyor", {"UYARI"}, "hazır", false, live},
        {"ink-empty", "Mürekkep bitti", {"BASKIYI DURDURUR"}, "bağlı — Mürekkep bitti", false, live},
        {"no-inks", "Yazıcı hazır — yeni işleri kabul ediyor", {}, "hazır", false,
         "Son kayıtlı mürekkep seviyeleri — canlı veri doğrulanamadı (yazıcı bağlı değil)"},
    };
    PrinterStatusView* view = statusView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_TRUE(CupsHarness::ctl({"state", rollQueue, c.state}));
        refresh();
        const QStringList shown = texts(view);
        EXPECT_EQ(view->statusBar()->text(), c.bar);
        EXPECT_EQ(view->statusBar()->isVisibleTo(view), true);
        QStringList tags;
        // Counts only visible warning and stop tags, so information tags do not enter the
        // comparison.
        for (TagLabel* t : view->findChildren<TagLabel*>())
            if (t->isVisibleTo(view) && (t->text() == "UYARI" || t->text() == "BASKIYI DURDURUR"))
                tags << t->text();
        EXPECT_EQ(tags, c.tags);
        EXPECT_TRUE(shown.contains("USB bağlantısı: " + c.usb));
        EXPECT_TRUE(shown.contains("CUPS kuyruğu: " + rollQueue + (c.enable ? " (duraklatılmış)" : "")));
        EXPECT_EQ(view->enableButton()->isVisibleTo(view), c.enable);
        EXPECT_TRUE(shown.contains(c.caption));
    }
    // Stopped again: the button re-enables the queue and is gone after the refresh.
    ASSERT_TRUE(CupsHarness::ctl({"state", rollQueue, "stopped"}));
    refresh();
    ASSERT_TRUE(view->enableButton()->isVisibleTo(view));
    QTest::mouseClick(view->enableButton(), Qt::LeftButton);
    // Waits up to 60 seconds for the app state to report the queue as enabled before the button is
    // checked again.
    ASSERT_TRUE(waitUntil([&] { return appState().printer().enabled; }, 60000));
    ASSERT_TRUE(settle(appState()));
    EXPECT_FALSE(view->enableButton()->isVisibleTo(view));
}

// While a job prints, CUPS lists its own bookkeeping among the printer's
// reasons: the main window raises no printer alarm for it.
TEST_F(PrinterWindowsCupsTest, APrintingJobRaisesNoLiveBar)
{
    // Thirty seconds per page keeps the job printing long enough for CUPS to report its waiting
    // reason.
    ASSERT_TRUE(CupsHarness::ctl({"secs-per-page", "30"}));
    const Order order = confirmedOrder(QStringLiteral("0000000001"));
    appState().tick();
    // Each poll settles the app state, then reads the stored order until it has been handed to
    // CUPS.
    ASSERT_TRUE(waitUntil([&] {
        settle(appState());
        return appState().storage().db().order(order.id)->state == OrderState::submitted;
    }));
    ASSERT_TRUE(waitUntil(
        [&] {
            // Refreshes on every poll. On timeout, the message lists the reasons that were seen.
            refresh();
            return appState().printer().reasons.contains(QStringLiteral("cups-waiting-for-job-completed"));
        },
        60000))
        << appState().printer().reasons.join(QLatin1Char(',')).toStdString();
    auto* view = app->mainWindow()->findChild<MainView*>();
    ASSERT_NE(view, nullptr);
    // Lets pending widget updates run before the visibility checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->liveBar()->isVisible());
    EXPECT_FALSE(view->bannerBar()->isVisible());
    saveScreenshot(app->mainWindow(), QStringLiteral("main-printing.png"));

    // The printer status window keeps it as plain information.
    PrinterStatusView* status = statusView();
    EXPECT_TRUE(texts(status).contains(QStringLiteral("CUPS işin bitmesini bekliyor")));
    EXPECT_TRUE(texts(status).contains(QStringLiteral("BİLGİ")));
}

TEST_F(PrinterWindowsCupsTest, AConfirmedNormalCleaningReachesThePrinter)
{
    MaintenanceView* view = centre();
    MaintenanceTaskView* p = page(view, "clean");
    ASSERT_TRUE(p->commandButton()->isEnabled());
    // With the confirmation answered no, the click must leave the maintenance log empty.
    answer = false;
    QTest::mouseClick(p->commandButton(), Qt::LeftButton);
    ASSERT_TRUE(settle(appState()));
    EXPECT_TRUE(appState().settings().maintenanceLog.isEmpty());

    answer = true;
    QTest::mouseClick(p->commandButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !p->message().isEmpty(); }, 60000));
    EXPECT_EQ(p->message(), "Zorunlu temizleme (Normal): CUPS kuyruğuna kabul edildi. Cihazda tamamlandığını Epson "
                            "aracından veya yazıcı ekranından kontrol edin.");
    EXPECT_TRUE(appState().settings().maintenanceLog.first().endsWith(
        " · Zorunlu temizleme (Normal) — kuyruğa kabul edildi"));
    // The harness writes out the job it received. A cleaning must arrive as a CUPS command file,
    // not as a print.
    ASSERT_TRUE(waitUntil([&] { return !lastJobText().isEmpty(); }, 60000));
    EXPECT_EQ(lastJobText(), "#CUPS-COMMAND\nClean all\n");
}

TEST_F(PrinterWindowsCupsTest, NothingIsSentWhenCupsStopsDuringTheQuestion)
{
    MaintenanceView* view = centre();
    MaintenanceTaskView* p = page(view, "clean");
    ASSERT_TRUE(p->commandButton()->isEnabled());
    // The confirm hook stops cupsd while the question is open and then answers yes. Since the
    // printer changes after the answer, nothing may be sent or logged.
    Actions::hooks().confirm = [](const QString&, const QString&, const QString&) {
        EXPECT_TRUE(CupsHarness::ctl({"cupsd-stop"}));
        return true;
    };
    QTest::mouseClick(p->commandButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !p->message().isEmpty(); }, 60000));
    EXPECT_EQ(p->message(),
              "Zorunlu temizleme (Normal) gönderilmedi: yazıcı onaydan sonra değişti veya hazır değil.");
    EXPECT_TRUE(appState().settings().maintenanceLog.isEmpty());
    EXPECT_TRUE(lastJobText().isEmpty());
}

TEST_F(PrinterWindowsCupsTest, TheSheetQueueDeclaresNoCommands)
{
    // The sheet queue declares no maintenance commands, so the cleaning button starts disabled and
    // the page points to the vendor tool.
    changeSettings([](AppSettings& s) { s.printerQueue = CupsHarness::sheetQueue; });
    refresh();
    EXPECT_TRUE(appState().printerCommands().isEmpty());
    MaintenanceView* view = centre();
    MaintenanceTaskView* p = page(view, "clean");
    EXPECT_FALSE(p->commandButton()->isEnabled());
    EXPECT_TRUE(texts(p).contains("Sürücü doğrudan bakım komutu bildirmiyor; işlemler Epson aracında yapılır."));
    p->setLevel(1);
    // After setLevel(1), the button's state follows only whether the printer is ready.
    EXPECT_EQ(p->commandButton()->isEnabled(), appState().printer().ready());
}

TEST_F(PrinterWindowsCupsTest, BothWindowsStayLiveWhileCupsdIsFrozen)
{
    // With cupsd frozen and both timers at 20 ms, many refreshes run into the unresponsive server
    // within 200 ms. Opening a page and closing both windows must still work, and cupsd is thawed
    // before the final settle.
    ASSERT_TRUE(CupsHarness::ctl({"cupsd-freeze"}));
    PrinterStatusView* status = statusView();
    MaintenanceView* view = centre();
    status->timer()->setInterval(20);
    view->timer()->setInterval(20);
    QTest::qWait(200);
    MaintenanceTaskView* p = page(view, "nozzle");
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(button(p, "Close"), Qt::LeftButton);
    Windows::close(QStringLiteral("printer"));
    Windows::close(QStringLiteral("maintenance"));
    EXPECT_TRUE(Windows::openKeys().isEmpty());
    ASSERT_TRUE(CupsHarness::ctl({"cupsd-thaw"}));
    ASSERT_TRUE(settle(appState()));
}

} // namespace
