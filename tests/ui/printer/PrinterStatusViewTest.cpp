// The printer status window on a running program: what it shows for each
// printer state, its refreshes, and re-enabling a paused queue.
#include "PrinterWindowsFixture.h"

#include "ui/controls/AlertBar.h"
#include "ui/controls/InkBar.h"
#include "ui/printer/PrinterStatusView.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

class PrinterStatusViewTest : public PrinterWindowsFixture {
protected:
    // Opens the status window through Actions and returns its PrinterStatusView, or nullptr when
    // no window is registered under "printer".
    PrinterStatusView* open()
    {
        Actions::printer(appState());
        QWidget* window = Windows::find(QStringLiteral("printer"));
        return window ? window->findChild<PrinterStatusView*>() : nullptr;
    }
};

// Level 15 gets the low badge and 16 none, 0 gets the empty badge, and -1 shows as a dash without
// a badge, as InkTilesLiveAndSaved checks.
const QList<InkLevel> kInks{
    {"Cyan", 42, "#00A0E0"},  {"Magenta", 15, "#E0007A"}, {"Yellow", 0, "#F2D500"},
    {"Black", 63, "#111111"}, {"Light Cyan", 16, "#7FD0F0"}, {"Light Magenta", -1, "#F080C0"},
};

TEST_F(PrinterStatusViewTest, ShowsEachPrinterState)
{
    launched();
    struct Case {
        const char* name;
        std::function<void(PrinterSnapshot&)> change;
        QString bar; // empty: none
        QColor barColor;
        QStringList tags;
        QString usb;
        QString queueLine;
        bool enable;
    };
    const QString ready = QStringLiteral("Yazıcı hazır — yeni işleri kabul ediyor");
    PrinterSnapshot stopped;
    stopped.found = true;
    // The stopped case expects whatever summary() returns for a snapshot with only found set, so
    // that text comes from the code, not from the test.
    const QString paused = stopped.summary();
    const Case cases[] = {
        {"ready", [](PrinterSnapshot&) {}, ready, T::okBg, {}, "hazır", "CUPS kuyruğu: EPSON_SL_D700", false},
        {"stopped",
         [](PrinterSnapshot& s) {
             s.enabled = false;
             s.reasons = {"paused"};
         },
         paused, T::alert, {"BASKIYI DURDURUR"}, "bağlı — " + paused, "CUPS kuyruğu: EPSON_SL_D700 (duraklatılmış)",
         true},
        {"media-empty", [](PrinterSnapshot& s) { s.reasons = {"media-empty-error"}; }, "Kâğıt yok / rulo bitti",
         T::alert, {"BASKIYI DURDURUR"}, "bağlı — Kâğıt yok / rulo bitti", "CUPS kuyruğu: EPSON_SL_D700", false},
        {"media-jam", [](PrinterSnapshot& s) { s.reasons = {"media-jam-error"}; }, "Kâğıt sıkıştı", T::alert,
         {"BASKIYI DURDURUR"}, "bağlı — Kâğıt sıkıştı", "CUPS kuyruğu: EPSON_SL_D700", false},
        {"cover-open", [](PrinterSnapshot& s) { s.reasons = {"cover-open-error"}; }, "Kapak açık", T::alert,
         {"BASKIYI DURDURUR"}, "bağlı — Kapak açık", "CUPS kuyruğu: EPSON_SL_D700", false},
        {"ink-low", [](PrinterSnapshot& s) { s.reasons = {"marker-supply-low-warning"}; }, ready, T::okBg,
         {"UYARI"}, "hazır", "CUPS kuyruğu: EPSON_SL_D700", false},
        {"ink-empty", [](PrinterSnapshot& s) { s.reasons = {"marker-supply-empty-error"}; }, "Mürekkep bitti",
         T::alert, {"BASKIYI DURDURUR"}, "bağlı — Mürekkep bitti", "CUPS kuyruğu: EPSON_SL_D700", false},
        {"not accepting", [](PrinterSnapshot& s) { s.accepting = false; }, {}, {}, {},
         "bağlı — Kuyruk yeni iş kabul etmiyor", "CUPS kuyruğu: EPSON_SL_D700", false},
    };
    PrinterStatusView* view = open();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh ready snapshot with all six inks, so reasons from an
        // earlier case do not carry over.
        fake->setSnapshot(queue, [&](PrinterSnapshot& s) {
            s = PrinterSnapshot();
            s.queue = queue;
            s.found = s.accepting = s.enabled = true;
            s.inks = kInks;
            c.change(s);
        });
        refresh();
        const QStringList shown = texts(view);
        // The status bar is visible exactly when the case names one; the low-ink and not-accepting
        // cases show none.
        EXPECT_EQ(view->statusBar()->isVisibleTo(view), !c.bar.isEmpty());
        if (!c.bar.isEmpty()) {
            EXPECT_EQ(view->statusBar()->text(), c.bar);
        }
        QStringList tags;
        // Only the two severity tags are collected, so ink badges, which are TagLabels too, do not
        // count.
        for (TagLabel* t : view->findChildren<TagLabel*>())
            if (t->isVisibleTo(view) && (t->text() == "UYARI" || t->text() == "BASKIYI DURDURUR"))
                tags << t->text();
        EXPECT_EQ(tags, c.tags);
        EXPECT_TRUE(shown.contains("USB bağlantısı: " + c.usb));
        EXPECT_TRUE(shown.contains(c.queueLine));
        // The enable button shows only for the stopped queue.
        EXPECT_EQ(view->enableButton()->isVisibleTo(view), c.enable);
        EXPECT_TRUE(shown.contains("Canlı mürekkep seviyeleri (Linux'un bildirdiği)"));
    }
}

TEST_F(PrinterStatusViewTest, InkTilesLiveAndSaved)
{
    launched();
    fake->setSnapshot(queue, [](PrinterSnapshot& s) { s.inks = kInks; });
    PrinterStatusView* view = open();
    ASSERT_TRUE(settle(appState()));
    QStringList levels;
    QStringList badges;
    // Ink tiles are found by the "ink:" prefix of their object names, in the order of kInks.
    for (QWidget* tile : view->findChildren<QWidget*>(QRegularExpression("^ink:"))) {
        levels << tile->findChild<QLabel*>("level")->text();
        TagLabel* badge = tile->findChild<TagLabel*>();
        badges << (badge ? badge->text() : QString());
        // Live levels carry no graphics effect.
        EXPECT_EQ(tile->findChild<InkBar*>()->graphicsEffect(), nullptr);
    }
    EXPECT_EQ(levels, (QStringList{"%42", "%15", "%0", "%63", "%16", "—"}));
    EXPECT_EQ(badges, (QStringList{"", "Az", "Bitti", "", "", ""}));

    // The printer stops reporting: the saved levels, dimmed.
    fake->setSnapshot(queue, [](PrinterSnapshot& s) { s.inks.clear(); });
    refresh();
    const QStringList shown = texts(view);
    EXPECT_TRUE(shown.contains("Son kayıtlı mürekkep seviyeleri — canlı veri doğrulanamadı (yazıcı bağlı değil)"));
    EXPECT_TRUE(shown.contains("Seviye değişim kaydı: 06.05.2024 10:00"));
    const QList<InkBar*> bars = view->findChildren<InkBar*>();
    ASSERT_EQ(bars.size(), kInks.size());
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(bars.first()->graphicsEffect());
    ASSERT_NE(dim, nullptr);
    // The fallback bars are dimmed to opacity 0.45.
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.45);
}

TEST_F(PrinterStatusViewTest, RefreshesOnOpeningAndEveryFourSecondsUntilClosed)
{
    launched();
    const int before = fake->calls("snapshot");
    PrinterStatusView* view = open();
    ASSERT_TRUE(settle(appState()));
    // Unlike the maintenance centre, this window refreshes once as it opens.
    EXPECT_EQ(fake->calls("snapshot"), before + 1);
    QPointer<QTimer> timer = view->timer();
    EXPECT_EQ(timer->interval(), 4000);
    EXPECT_TRUE(timer->isActive());
    timer->setInterval(5);
    // At 5 ms, two more ticks come quickly; three calls past before means the opening refresh plus
    // at least two ticks.
    ASSERT_TRUE(waitUntil([&] { return fake->calls("snapshot") >= before + 3; }));
    ASSERT_TRUE(settle(appState()));
    Windows::close(QStringLiteral("printer"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The timer is destroyed with the window.
    EXPECT_FALSE(timer);
}

TEST_F(PrinterStatusViewTest, ReEnablesThePausedQueueWithoutWaiting)
{
    launched();
    fake->setSnapshot(queue, [](PrinterSnapshot& s) { s.enabled = false; });
    PrinterStatusView* view = open();
    ASSERT_TRUE(settle(appState()));
    QPushButton* enable = view->enableButton();
    ASSERT_TRUE(enable->isVisibleTo(view));
    EXPECT_EQ(enable->text(), "CUPS kuyruğunu yeniden etkinleştir");
    auto gate = std::make_shared<Gate>();
    // The next enable call is held at the gate, so the window can be checked while it runs.
    fake->holdNextEnable(gate);
    QTest::mouseClick(enable, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    // The window answers while cupsenable runs; the button waits.
    EXPECT_FALSE(enable->isEnabled());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return appState().printer().enabled; }));
    ASSERT_TRUE(settle(appState()));
    // Once enabled, the button hides and the queue line loses its paused suffix.
    EXPECT_FALSE(enable->isVisibleTo(view));
    EXPECT_TRUE(texts(view).contains("CUPS kuyruğu: EPSON_SL_D700"));
}

TEST_F(PrinterStatusViewTest, JobsOnTheirWayAndTheOtherButtons)
{
    launched();
    PrinterStatusView* view = open();
    ASSERT_TRUE(settle(appState()));
    EXPECT_TRUE(texts(view).contains("CUPS kuyruğunda bu programdan gönderilmiş etkin iş yok."));
    // Orders from the fixture now have jobs on their way; each row, named "job:", has its texts
    // joined with " | ".
    ordersOnTheirWay();
    QStringList rows;
    for (QWidget* row : view->findChildren<QWidget*>(QRegularExpression("^job:")))
        rows << texts(row).join(" | ");
    EXPECT_EQ(rows, (QStringList{"0000001043 · Gülşen Çelik | iş 413 | 2 sayfa",
                                 "0000001042 · Şükrü Öztürk | hazırlanıyor | 4 sayfa",
                                 "0000001041 · Ayşe Yılmaz | iş 412 | 12 sayfa"}));
    EXPECT_FALSE(texts(view).contains("CUPS kuyruğunda bu programdan gönderilmiş etkin iş yok."));

    QTest::mouseClick(button(view, "Bakım Merkezi"), Qt::LeftButton);
    EXPECT_NE(Windows::find(QStringLiteral("maintenance")), nullptr);
    QTest::mouseClick(button(view, "CUPS yazdırma işlerini görüntüle"), Qt::LeftButton);
    // The opened list records the address the program asked to open: the queue's page on the local
    // CUPS server.
    EXPECT_EQ(opened.last(), "http://localhost:631/printers/EPSON_SL_D700");
    QTest::mouseClick(button(view, "Close"), Qt::LeftButton);
    // Close removes the window from the registry.
    EXPECT_EQ(Windows::find(QStringLiteral("printer")), nullptr);
}

TEST_F(PrinterStatusViewTest, Screenshot)
{
    launched();
    fake->setSnapshot(queue, [&](PrinterSnapshot& s) {
        s.reasons = {"media-empty-error", "marker-supply-low-warning"};
        s.inks = kInks;
        // The check time is 125 seconds after the test clock's current time.
        s.checkedAt = clock->now().addSecs(125);
    });
    PrinterStatusView* view = open();
    ASSERT_TRUE(settle(appState()));
    ordersOnTheirWay();
    QTest::qWait(50); // rows shown and laid out
    QWidget* window = view->window();
    // The window's content size must be exactly 760 by 600.
    EXPECT_EQ(contentSize(window), QSize(760, 600));
    saveScreenshot(window, "printer.png");
}

TEST_F(PrinterStatusViewTest, TheHeavyCaseKeepsTheActingButtonsInView)
{
    launched();
    // A stopped queue out of paper with a low ink, six inks and four orders.
    fake->setSnapshot(queue, [&](PrinterSnapshot& s) {
        s.enabled = false;
        s.reasons = {"paused", "media-empty-error", "marker-supply-low-warning"};
        s.inks = kInks;
        s.checkedAt = clock->now().addSecs(125);
    });
    PrinterStatusView* view = open();
    ASSERT_TRUE(settle(appState()));
    ordersOnTheirWay();
    QTest::qWait(50); // rows shown and laid out
    QWidget* window = view->window();
    ASSERT_EQ(contentSize(window), QSize(760, 600));
    EXPECT_TRUE(view->statusBar()->isVisibleTo(view));

    // The enable button, the two maintenance buttons, the CUPS jobs button and Close are the
    // buttons that act.
    const QList<QAbstractButton*> acting{view->enableButton(), button(view, "Epson Printer Window / Bakım"),
                                         button(view, "Bakım Merkezi"), button(view, "CUPS yazdırma işlerini görüntüle"),
                                         button(view, "Close")};
    for (QAbstractButton* b : acting) {
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(b->text().toStdString());
        ASSERT_TRUE(b->isVisibleTo(view));
        // Whole on the screen as the window opens: nothing clips it.
        EXPECT_EQ(b->visibleRegion().boundingRect(), b->rect());
        EXPECT_TRUE(view->rect().contains(QRect(b->mapTo(view, QPoint()), b->size())));
    }
    EXPECT_TRUE(texts(view).contains("CUPS kuyruğu: EPSON_SL_D700 (duraklatılmış)"));
    // The blocks that scroll take all the height left over: the panel of the
    // two columns stands right above the button row.
    const QWidget* panel = view->enableButton()->parentWidget();
    const QAbstractButton* close = button(view, "Close");
    // Up to 2 * 10 = 20 pixels may separate the panel's bottom from Close's top; a panel ending at
    // y 500 needs Close to start by y 520.
    EXPECT_LE(close->mapTo(view, QPoint()).y() - (panel->mapTo(view, QPoint()).y() + panel->height()), 2 * 10);
    saveScreenshot(window, "printer-heavy.png");
}

} // namespace
