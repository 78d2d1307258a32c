// The maintenance centre and its task pages on a running program: tiles,
// log, refreshes, and the confirmed sends that reach only the queue the
// operator saw, without ever holding up the windows.
#include "PrinterWindowsFixture.h"

#include "app/SimCupsBackend.h"
#include "app/SimPrinter.h"
#include "render/ICC.h"
#include "ui/controls/AlertBar.h"
#include "ui/printer/MaintTaskTile.h"
#include "ui/printer/MaintenanceTaskState.h"
#include "ui/printer/MaintenanceTaskView.h"
#include "ui/printer/MaintenanceView.h"
#include "ui/printer/PrinterStatusView.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// kNormal is the clean page's command text at level 0 and kPower its text at level 1, as the tile
// test checks.
const QString kNormal = QStringLiteral("Normal temizlemeyi başlat");
const QString kPower = QStringLiteral("Güç temizlemeyi Epson aracında başlat");

class MaintenanceViewTest : public PrinterWindowsFixture {
protected:
    // Opens the maintenance window through Actions and returns its MaintenanceView, or nullptr
    // when no window is registered under "maintenance".
    MaintenanceView* open()
    {
        Actions::maintenance(appState());
        QWidget* window = Windows::find(QStringLiteral("maintenance"));
        return window ? window->findChild<MaintenanceView*>() : nullptr;
    }

    // Clicks the first tile whose task code matches and returns the page the view then holds; with
    // no match nothing is clicked and nullptr comes back.
    MaintenanceTaskView* page(MaintenanceView* view, const QString& code)
    {
        for (MaintTaskTile* tile : view->tiles())
            if (tile->task().code == code) {
                QTest::mouseClick(tile, Qt::LeftButton);
                return view->page();
            }
        return nullptr;
    }

    void closePage(MaintenanceView* view)
    {
        QTest::mouseClick(button(view->page(), "Close"), Qt::LeftButton);
        // Flushing DeferredDelete destroys the page now, so the next step sees the view without a
        // task.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void log(int lines)
    {
        // Entries are numbered from lines down to 1, zero-padded to two digits, so with 12 the
        // list begins at 12 and ends at 01.
        changeSettings([&](AppSettings& s) {
            for (int i = lines; i >= 1; --i)
                s.maintenanceLog << QStringLiteral("%1.05.2024 10:00 · Kontrol deseni yazdırıldı — kuyruğa kabul edildi")
                                        .arg(i, 2, 10, QLatin1Char('0'));
        });
    }
};

TEST_F(MaintenanceViewTest, TheCentreShowsThePrinterTheTasksAndTheNewestLog)
{
    launched();
    log(12);
    fake->setSnapshot(queue, [](PrinterSnapshot& s) { s.reasons = {"media-empty-error", "marker-supply-low-warning"}; });
    // Snapshot calls are counted before opening, so a refresh caused by the window itself would
    // show up as a difference.
    const int before = fake->calls("snapshot");
    MaintenanceView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settle(appState()));
    // No refresh at opening: the state the program holds until the first tick.
    EXPECT_EQ(fake->calls("snapshot"), before);
    QStringList shown = texts(view);
    EXPECT_TRUE(shown.contains("Epson SL-D700 — Bakım Merkezi"));
    EXPECT_TRUE(shown.contains("USB bağlantısı hazır"));
    // Nine tiles, one for each code in the next test.
    EXPECT_EQ(view->tiles().size(), 9);
    // Only the first five entries, numbered 12 down to 08, are shown; 07 is checked as the first
    // one left out.
    for (int i = 12; i >= 8; --i)
        EXPECT_TRUE(shown.contains(QStringLiteral("%1.05.2024 10:00 · Kontrol deseni yazdırıldı — kuyruğa kabul edildi")
                                       .arg(i, 2, 10, QLatin1Char('0'))));
    EXPECT_FALSE(shown.contains("07.05.2024 10:00 · Kontrol deseni yazdırıldı — kuyruğa kabul edildi"));

    // QPointer turns null when the timer is destroyed, which the last check relies on.
    QPointer<QTimer> timer = view->timer();
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());
    // A 5 ms interval makes the first periodic refresh come at once; the interval goes back to
    // 5000 so no more ticks change the window during the checks.
    timer->setInterval(5);
    ASSERT_TRUE(waitUntil([&] { return fake->calls("snapshot") > before; }));
    ASSERT_TRUE(settle(appState()));
    timer->setInterval(5000);
    shown = texts(view);
    // After the tick the snapshot with both reasons is in the program: the connection line changes
    // and the low-ink reason becomes a warning line.
    EXPECT_TRUE(shown.contains("USB bağlantısı doğrulanamadı — bakım işlemi başlatmayın"));
    EXPECT_TRUE(shown.contains("Uyarı: Mürekkep azaldı"));
    EXPECT_FALSE(shown.contains("Uyarı: Kâğıt yok / rulo bitti"));
    QStringList bars;
    for (AlertBar* bar : view->findChildren<AlertBar*>())
        if (bar->isVisibleTo(view))
            bars << bar->text();
    // The paper reason appears only as the single visible alert bar, never as a warning line.
    EXPECT_EQ(bars, QStringList{"Kâğıt yok / rulo bitti"});

    QTest::mouseClick(button(view, "Close"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the window also deletes its timer.
    EXPECT_FALSE(timer);
}

TEST_F(MaintenanceViewTest, TilesOpenTheirPagesAfreshAndEveryPageHasItsControls)
{
    launched();
    // The roll width must appear as "101,5 mm" on the paper page, with a decimal comma.
    changeSettings([](AppSettings& s) { s.rollWidth = 101.5; });
    MaintenanceView* view = open();
    struct Case {
        const char* code;
        QStringList buttons;
    };
    // Button texts per page, in the order findChildren returns them; the clean page has its two
    // level buttons before the command.
    const Case cases[] = {
        {"nozzle", {"Otomatik denetim (Epson aracı)", "Kontrol deseni yazdır", "Close"}},
        {"diag", {"Teşhis amaçlı temizlemeyi başlat", "Close"}},
        {"clean", {"Normal", "Güç", kNormal, "Close"}},
        {"align", {"Yazdırma kafası hizalama — Epson aracında aç", "Close"}},
        {"paper", {"Kâğıt ayarlarını Epson aracında aç", "Close"}},
        {"env", {"Kullanım koşulları — Epson aracında aç", "Close"}},
        {"adjust", {"Yazıcı ayarlama — Epson aracında aç", "Close"}},
        {"history", {"Epson bakım geçmişini aç", "Close"}},
        {"admin", {"Yönetim — Epson aracında aç", "Close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MaintenanceTaskView* p = page(view, c.code);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(view->task()->code, c.code);
        EXPECT_EQ(p->windowTitle(), view->task()->title);
        // Every page is window-modal, 600 pixels wide and titled with its task's title.
        EXPECT_EQ(p->windowModality(), Qt::WindowModal);
        EXPECT_EQ(p->width(), 600);
        QStringList buttons;
        for (QPushButton* b : p->findChildren<QPushButton*>())
            buttons << b->text();
        EXPECT_EQ(buttons, c.buttons);
        // Every page lists the commands the driver accepts.
        EXPECT_TRUE(texts(p).contains(
            "Sürücünün kabul ettiği komutlar: Clean, PrintSelfTestPage, ReportLevels"));
        if (QString(c.code) == "paper") {
            EXPECT_TRUE(texts(p).contains("Programda seçili rulo: 101,5 mm"));
        }
        if (QString(c.code) == "history") {
            EXPECT_TRUE(texts(p).contains("Kayıt yok."));
        }
        closePage(view);
        // After closing, the view holds no task.
        EXPECT_FALSE(view->task());
    }
    // The same tile again: level and message start over.
    MaintenanceTaskView* clean = page(view, "clean");
    clean->setLevel(1);
    EXPECT_EQ(clean->commandButton()->text(), kPower);
    closePage(view);
    clean = page(view, "clean");
    // Opening the same tile again builds a fresh page, so the level is back at 0 and the command
    // text is kNormal again.
    EXPECT_EQ(clean->level(), 0);
    EXPECT_EQ(clean->commandButton()->text(), kNormal);
}

TEST_F(MaintenanceViewTest, AConfirmedCleaningReachesTheQueueAndTheLog)
{
    launched();
    MaintenanceView* view = open();
    MaintenanceTaskView* p = page(view, "clean");
    QPushButton* start = p->commandButton();
    ASSERT_TRUE(start->isEnabled());

    // "Vazgeç": nothing.
    answer = false;
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Zorunlu temizleme (Normal) başlatılsın mı?");
    EXPECT_EQ(dialogs[0].text, "Bu işlem D700'e bakım komutu gönderir; mürekkep veya kâğıt tüketebilir.");
    EXPECT_EQ(dialogs[0].ok, "Başlat");
    // Even after everything has settled, nothing was sent and nothing was logged.
    ASSERT_TRUE(settle(appState()));
    EXPECT_TRUE(fake->sent().isEmpty());
    EXPECT_TRUE(appState().settings().maintenanceLog.isEmpty());

    // "Başlat": sent in the background; the page waits without holding anything.
    answer = true;
    auto gate = std::make_shared<Gate>();
    // The fake backend holds the next send at the gate, so the page can be observed while the send
    // is in flight.
    fake->holdNextSend(gate);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    // This check runs while the send is held, which shows the UI thread is free; the button stays
    // off so a second send cannot start.
    EXPECT_FALSE(start->isEnabled());
    gate->open();
    ASSERT_TRUE(settle(appState()));
    // The exact command line that reached the queue.
    EXPECT_EQ(fake->sent(), QStringList{"EPSON_SL_D700: Clean all"});
    EXPECT_EQ(p->message(), "Zorunlu temizleme (Normal): CUPS kuyruğuna kabul edildi. Cihazda tamamlandığını Epson "
                            "aracından veya yazıcı ekranından kontrol edin.");
    EXPECT_TRUE(texts(p).contains(p->message()));
    // The log line joins the test clock's time, the task name and the outcome; it shows in both
    // the settings and the centre's log.
    const QString line = "06.05.2024 10:00 · Zorunlu temizleme (Normal) — kuyruğa kabul edildi";
    EXPECT_EQ(appState().settings().maintenanceLog, QStringList{line});
    EXPECT_TRUE(texts(view).contains(line));
    // The button comes back once the send has ended.
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(MaintenanceViewTest, NothingIsSentWhenThePrinterChangedDuringTheQuestion)
{
    // A second queue of the same kind gives the first case a real, different queue to switch to.
    fake->addQueue(QStringLiteral("EPSON_SL_D700_2"), PrinterKind::epsonD700);
    launched();
    MaintenanceView* view = open();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"queue chosen elsewhere",
         [&] { changeSettings([](AppSettings& s) { s.printerQueue = QStringLiteral("EPSON_SL_D700_2"); }); }},
        {"server stopped", [&] { fake->setAnswering(false); }},
        {"paper jam", [&] { fake->setSnapshot(queue, [](PrinterSnapshot& s) { s.reasons = {"media-jam-error"}; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaintenanceTaskView* p = page(view, "nozzle");
        ASSERT_TRUE(p->commandButton()->isEnabled());
        answer = true;
        // The hook applies the change from inside the confirmation, after the operator saw the
        // question but before anything is sent, and then answers yes.
        Dialogs::hooks().confirm = [&](const QString&, const QString&, const QString&) {
            c.change();
            return true;
        };
        QTest::mouseClick(p->commandButton(), Qt::LeftButton);
        ASSERT_TRUE(settle(appState()));
        // The page reports that nothing was sent because the printer changed or is not ready.
        EXPECT_EQ(p->message(),
                  "Kontrol deseni yazdırıldı gönderilmedi: yazıcı onaydan sonra değişti veya hazır değil.");
        EXPECT_TRUE(fake->sent().isEmpty());
        EXPECT_TRUE(appState().settings().maintenanceLog.isEmpty());
        closePage(view);
        // The queue choice, answering and reasons are reset, then refreshed, so the next case
        // starts from a ready printer.
        changeSettings([](AppSettings& s) { s.printerQueue.clear(); });
        fake->setAnswering(true);
        fake->setSnapshot(queue, [](PrinterSnapshot& s) { s.reasons.clear(); });
        refresh();
    }
}

TEST_F(MaintenanceViewTest, ASendEndingAfterThePageClosedIsStillLogged)
{
    launched();
    MaintenanceView* view = open();
    MaintenanceTaskView* p = page(view, "diag");
    answer = true;
    auto gate = std::make_shared<Gate>();
    fake->holdNextSend(gate);
    // The held send will be reported as not accepted.
    fake->setCommandAccepted(false);
    QTest::mouseClick(p->commandButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    closePage(view);
    Windows::close(QStringLiteral("maintenance"));
    // Both the page and the window are destroyed while the send is still held.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gate->open();
    ASSERT_TRUE(settle(appState()));
    // The outcome is logged even though no page or window is left, and it records the failure.
    EXPECT_EQ(appState().settings().maintenanceLog,
              QStringList{"06.05.2024 10:00 · Teşhis amaçlı temizleme — gönderilemedi"});
}

// Level 1 cleaning goes through the external tool, not the driver; when the tool is not found, its
// dialog is the only effect.
TEST_F(MaintenanceViewTest, PowerCleaningLogsOnlyWhenTheToolOpened)
{
    launched();
    ICC::kind = PrinterKind::epsonD700;
    MaintenanceView* view = open();
    MaintenanceTaskView* p = page(view, "clean");
    p->setLevel(1);
    ASSERT_TRUE(p->commandButton()->isEnabled());
    QTest::mouseClick(p->commandButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Epson aracı bulunamadı");
    EXPECT_TRUE(appState().settings().maintenanceLog.isEmpty());
    EXPECT_TRUE(fake->sent().isEmpty());
    // No send, no log line and no page message follow the failed opening.
    EXPECT_TRUE(p->message().isEmpty());
}

TEST_F(MaintenanceViewTest, EnabledStatesFollowTheSimulatedPrinter)
{
    setDefault(QStringLiteral("simulateD700"), true);
    SimPrinter sim([this] { return clock->now(); }, docs);
    auto real = fake;
    Application::Options o = options();
    // The CUPS service is rebuilt around the simulator, with the existing fake passed in too, and
    // the application is made again with those options.
    o.services.cups = std::make_shared<SimCupsBackend>(sim, real);
    make(std::move(o));
    launched();
    // The program has chosen the simulator's queue.
    ASSERT_EQ(appState().printer().queue, SimPrinter::queue);
    MaintenanceView* view = open();
    struct Case {
        const char* fault; // empty: none
        int level;
        bool nozzle, clean, start, lock;
    };
    // Only "maint" splits by level: at level 1 the start button goes off and the lock note
    // appears, while level 0 stays enabled.
    const Case cases[] = {
        {"", 0, true, true, true, false},      {"", 1, true, true, true, false},
        {"maint", 0, true, true, true, false}, {"maint", 1, true, true, false, true},
        {"media", 0, false, false, false, false}, {"media", 1, false, false, false, false},
        {"paused", 1, false, false, false, false}, {"usb", 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + std::to_string(c.level));
        // Every fault is a condition switched on, but the cable is pulled.
        const bool usb = QString(c.fault) == "usb";
        if (*c.fault)
            sim.set(QString::fromLatin1(c.fault), !usb);
        // The refresh takes in the simulator's new state before the pages are opened, so they
        // start from it.
        refresh();
        MaintenanceTaskView* nozzle = page(view, "nozzle");
        EXPECT_EQ(nozzle->commandButton()->isEnabled(), c.nozzle);
        // The not-ready note is built from the program's own summary and appears exactly when the
        // nozzle command is off.
        EXPECT_EQ(texts(nozzle).contains(
                      "Yazıcı hazır değil: " + appState().printer().summary() + ". Bakım işlemi başlatmayın."),
                  !c.nozzle);
        closePage(view);
        MaintenanceTaskView* clean = page(view, "clean");
        clean->setLevel(c.level);
        EXPECT_EQ(clean->commandButton()->isEnabled(), c.start);
        EXPECT_EQ(texts(clean).contains(MaintenanceTaskState::lockNoteText()), c.lock);
        if (c.level == 0) {
            EXPECT_EQ(clean->commandButton()->isEnabled(), c.clean);
        }
        closePage(view);
        // The second set() undoes the first, turning the fault off or plugging the cable back in,
        // so each case starts from a clean simulator.
        if (*c.fault)
            sim.set(QString::fromLatin1(c.fault), usb);
    }
    // A driver that declares nothing: the command buttons stay off, "Güç" does not.
    setDefault(QStringLiteral("simulateD700"), false);
    refresh();
    // An empty command list makes the driver declare nothing; the refresh after it takes this in.
    fake->setCommands({});
    refresh();
    ASSERT_EQ(appState().profile().kind, PrinterKind::epsonD700);
    MaintenanceTaskView* clean = page(view, "clean");
    EXPECT_FALSE(clean->commandButton()->isEnabled());
    EXPECT_TRUE(texts(clean).contains("Sürücü doğrudan bakım komutu bildirmiyor; işlemler Epson aracında yapılır."));
    clean->setLevel(1);
    // At level 1 the button stays on, since that level goes to the external tool and not to the
    // driver.
    EXPECT_TRUE(clean->commandButton()->isEnabled());
    closePage(view);
}

TEST_F(MaintenanceViewTest, BothWindowsStayLiveWhileCupsDoesNotAnswer)
{
    launched();
    auto gate = std::make_shared<Gate>();
    // The next snapshot is held at the gate, so CUPS seems not to answer while both windows are
    // open.
    fake->holdNextSnapshot(gate);
    Actions::printer(appState());
    MaintenanceView* view = open();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    auto* status = Windows::find(QStringLiteral("printer"))->findChild<PrinterStatusView*>();
    status->timer()->setInterval(5);
    view->timer()->setInterval(5);
    // Both timers are shortened so ticks pile up behind the held snapshot during the wait; the
    // tile click after it shows the windows still respond.
    QTest::qWait(50);
    MaintenanceTaskView* p = page(view, "nozzle");
    ASSERT_NE(p, nullptr);
    closePage(view);
    Windows::close(QStringLiteral("printer"));
    Windows::close(QStringLiteral("maintenance"));
    // Both windows close while the snapshot is still held.
    EXPECT_TRUE(Windows::openKeys().isEmpty());
    gate->open();
    // The late answer then ends with no window left to update.
    ASSERT_TRUE(settle(appState()));
}

TEST_F(MaintenanceViewTest, Screenshots)
{
    launched();
    log(3);
    fake->setSnapshot(queue, [](PrinterSnapshot& s) { s.reasons = {"marker-waste-almost-full-warning"}; });
    refresh();
    MaintenanceView* view = open();
    QTest::qWait(50); // rows shown and laid out
    QWidget* window = view->window();
    // The window's content size must be exactly 820 by 560.
    EXPECT_EQ(contentSize(window), QSize(820, 560));
    saveScreenshot(window, "maintenance.png");
    MaintenanceTaskView* p = page(view, "clean");
    p->setLevel(1);
    QTest::qWait(50);
    saveScreenshot(p, "maintenance-task.png");
    closePage(view);
    p = page(view, "history");
    QTest::qWait(50);
    saveScreenshot(p, "maintenance-history.png");
    closePage(view);
}

} // namespace

namespace {

// A sheet printer with three reasons and twelve log lines gives the centre its most content, which
// must still fit 820 by 560 and not be shorter than the view's minimum size hint.
TEST_F(MaintenanceViewTest, AFullCentreFitsItsWindow)
{
    fake->addQueue(QStringLiteral("Ofis_Lazer"), PrinterKind::sheet, QStringLiteral("socket://10.0.0.9"));
    launched();
    log(12);
    changeSettings([](AppSettings& s) { s.printerQueue = QStringLiteral("Ofis_Lazer"); });
    fake->setSnapshot(QStringLiteral("Ofis_Lazer"), [](PrinterSnapshot& s) {
        s.reasons = {"media-jam-error", "marker-supply-low-warning", "marker-waste-almost-full-warning"};
    });
    refresh();
    MaintenanceView* view = open();
    QTest::qWait(50);
    EXPECT_EQ(contentSize(view->window()), QSize(820, 560));
    EXPECT_GE(view->window()->height(), view->minimumSizeHint().height());
    saveScreenshot(view->window(), "maintenance-full.png");
}

} // namespace
