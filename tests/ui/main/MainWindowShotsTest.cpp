// The launched program's main window with a day's queue: an order in every
// active state, inks, a printer notice and the toast; and an order's menu.
// Saves main.png and main-menu.png when KIRI_SCREENSHOTS is set.
#include "UiFixture.h"

#include "Screenshot.h"
#include "ui/main/MainView.h"
#include "ui/main/OrderTable.h"
#include "ui/main/OrderTableModel.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>

namespace {

// One order of the sample queue: w and h are passed to Preset as its size, the copies go on the
// order's single photo, and an empty string leaves that field empty.
struct Sample {
    const char* id;
    OrderState state;
    const char* customer;
    const char* company;
    const char* preset;
    double w, h;
    qint64 copies;
    const char* message;
};

class MainWindowShotsTest : public UiFixture {
protected:
    // Turns pricing on and stores eight orders, six in active states and two drafts. It then
    // selects the failed order and gives the printer a low-supply reason and six ink levels before
    // refreshing.
    void fill()
    {
        AppState& s = appState();
        AppSettings settings = s.settings();
        settings.pricing = true;
        s.setSettings(settings);
        const Sample samples[] = {
            {"0000000101", OrderState::submitted, "Ayşe Yılmaz", "", "10x15 Parlak", 102, 152, 24, "Yazıcıya gönderildi."},
            {"0000000102", OrderState::rendering, "Mehmet Öztürk", "Işık Düğün", "13x18 Mat", 127, 178, 12, ""},
            {"0000000103", OrderState::paused, "Gülşen Çelik", "", "15x21", 152, 210, 6, "Duraklatıldı."},
            {"0000000104", OrderState::ready, "Şükrü Ağaoğlu", "", "Vesikalık 4 poz", 102, 152, 4, ""},
            {"0000000105", OrderState::failed, "İpek Doğan", "Okul Fotoğrafçısı", "20x30", 203, 305, 2,
             "Yazıcı işi kabul etmedi: kâğıt bitti"},
            {"0000000106", OrderState::uncertain, "Çağrı Kılıç", "", "10x15 Parlak", 102, 152, 30,
             "Gönderim sonucu okunamadı; tekrar göndermeden önce CUPS kuyruğunu kontrol edin."},
            {"0000000107", OrderState::draft, "", "", "10x15 Parlak", 102, 152, 8, ""},
            {"0000000108", OrderState::draft, "Hülya Şen", "", "9x13", 89, 127, 15, ""},
        };
        // pos is incremented right after queuePos is set, so approvedAt and jobID see a value one
        // ahead. The first order gets queuePos 1, jobID 2 and approvedAt 3600 − 300 × 2 = 3000
        // seconds before now.
        double pos = 1;
        for (const Sample& x : samples) {
            const QString id = QString::fromLatin1(x.id);
            const QString asset = s.storage().importAsset(writeJpeg(dir.filePath("src/" + id + ".jpg")));
            Order o{.id = id, .created = clock->now(), .state = x.state,
                    .preset = Preset{1, QString::fromUtf8(x.preset), x.w, x.h}, .rollWidth = 152};
            o.customer = QString::fromUtf8(x.customer);
            o.company = QString::fromUtf8(x.company);
            o.message = QString::fromUtf8(x.message);
            o.photos.append(PhotoItem{.asset = asset, .originalName = "DSC_" + id.right(4) + ".jpg",
                                      .copies = x.copies, .pixelWidth = 60, .pixelHeight = 40});
            o.queuePos = pos++;
            // Only non-drafts are approved, given a delivery date and priced, at 12.5 per copy, so
            // 24 copies make 300.
            if (x.state != OrderState::draft) {
                o.approvedAt = clock->now().addSecs(-3600 + 300 * qint64(pos));
                o.deliveryDate = clock->now().addDays(1);
                o.priced = true;
                o.sale = 12.5 * double(x.copies);
            }
            // Only submitted and paused orders carry a job number and a printer name.
            if (x.state == OrderState::submitted || x.state == OrderState::paused) {
                o.jobID = qint64(pos);
                o.printer = QStringLiteral("EPSON_SL_D700");
            }
            ASSERT_TRUE(s.persist(o));
        }
        s.setSelection(QStringLiteral("0000000105"));
        // The snapshot is edited before refreshPrinter(true) and settle bring it into the app
        // state, so the notice and the inks are in place before the shot.
        cups->setSnapshot(QStringLiteral("EPSON_SL_D700"), [](PrinterSnapshot& p) {
            p.reasons = {QStringLiteral("marker-supply-low-warning")};
            p.inks = {{"Cyan", 78, "#00AEEF"}, {"Magenta", 54, "#EC008C"}, {"Yellow", 9, "#FFF200"},
                      {"Black", 66, "#231F20"}, {"Light Cyan", 81, "#6DCFF6"}, {"Light Magenta", 47, "#F49AC1"}};
        });
        s.refreshPrinter(true);
        settle(s);
    }
};

TEST_F(MainWindowShotsTest, MainWindowWithADaysQueue)
{
    launched();
    fill();
    QMainWindow* window = app->mainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = qobject_cast<MainView*>(window->centralWidget());
    ASSERT_NE(view, nullptr);
    // checkUpdates(true) raises the toast, and settle lets it appear before its visibility is
    // checked.
    appState().checkUpdates(true); // the toast
    settle(appState());
    EXPECT_TRUE(view->toast()->isVisible());
    // All eight stored orders, drafts included, are expected as table rows.
    EXPECT_EQ(view->table()->model()->rowCount(), 8);
    saveScreenshot(window, QStringLiteral("main.png"));

    // An order's menu, drawn over the window where it opened.
    OrderTable& t = *view->table();
    // A mouse-reason context menu event is sent straight to the viewport at the centre of row 5,
    // column 2, as a right click there would.
    const QPoint at = t.visualRect(t.model()->index(5, 2)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, t.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(t.viewport(), &event);
    QMenu* menu = t.openMenu();
    ASSERT_NE(menu, nullptr);
    // Opening the menu is expected to leave the selection on the order that fill selected.
    EXPECT_EQ(appState().selection(), "0000000105");
    // A QMenu popup is its own window and window->grab() does not include it, so the menu's grab
    // is painted onto the shot at its position mapped into window coordinates.
    QPixmap shot = window->grab();
    {
        QPainter p(&shot);
        p.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
    }
    // main-menu.png is saved here directly, only when the variable is set, into the folder it
    // names.
    if (!qEnvironmentVariable("KIRI_SCREENSHOTS").isEmpty())
        shot.save(QDir(qEnvironmentVariable("KIRI_SCREENSHOTS")).filePath("main-menu.png"));
    menu->close();
}

} // namespace
