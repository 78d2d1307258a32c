// The derived texts of the printer status window.
#include "ui/PrinterStatusText.h"
#include "ui/T.h"

#include <gtest/gtest.h>

namespace {

// Builds a snapshot from the given flags. Every case uses the roll queue's name unless the call
// passes another queue name.
PrinterSnapshot snap(bool found, bool accepting, bool enabled, QStringList reasons = {},
                     const QString& queue = QStringLiteral("EPSON_SL_D700"))
{
    PrinterSnapshot s;
    s.queue = queue;
    s.found = found;
    s.accepting = accepting;
    s.enabled = enabled;
    s.reasons = std::move(reasons);
    return s;
}

// The expected USB text for both the offline and the connecting-to-device reasons.
const QString kOffline = QStringLiteral("bağlı değil (kablo çıkarılmış veya yazıcı kapalı). Bekleyen siparişler "
                                        "korunur; bağlanınca START kendiliğinden devam eder.");

TEST(PrinterStatusText, BarUsbAndQueueLinesFollowTheSnapshot)
{
    // One snapshot together with its expected bar, USB line tail, queue line and paused flag. An
    // empty optional means no bar is shown at all.
    struct Case {
        const char* name;
        PrinterSnapshot printer;
        std::optional<BarLook> bar;
        QString usb;
        QString queue;
        bool paused;
    };
    // The paused wording is taken from summary() rather than written out, so these cases follow
    // whatever that method produces.
    const QString paused = snap(true, true, false).summary();
    // An empty queue name gives "Yazıcı seçilmedi" and "Bulunamadı", while a named but missing
    // queue shows its own name. media-empty wins over a low-supply warning. A queue that is not
    // accepting jobs, or one paused without a reason, shows no bar. Only the "paused" reason
    // brings the paused text up as a bar.
    const Case cases[] = {
        {"ready", snap(true, true, true), BarLook{"Yazıcı hazır — yeni işleri kabul ediyor", T::okBg, T::okText},
         "hazır", "CUPS kuyruğu: EPSON_SL_D700", false},
        {"no queue", snap(false, false, false, {}, {}), BarLook{"Yazıcı seçilmedi", T::alert, Qt::white},
         "doğrulanamadı — kuyruk bulunamadı", "CUPS kuyruğu: Bulunamadı", false},
        {"queue not found", snap(false, false, false, {}, "Ofis"), BarLook{"Ofis bulunamadı", T::alert, Qt::white},
         "doğrulanamadı — kuyruk bulunamadı", "CUPS kuyruğu: Ofis", false},
        {"media empty", snap(true, true, true, {"media-empty-error", "marker-supply-low-warning"}),
         BarLook{"Kâğıt yok / rulo bitti", T::alert, Qt::white}, "bağlı — Kâğıt yok / rulo bitti",
         "CUPS kuyruğu: EPSON_SL_D700", false},
        {"offline", snap(true, true, true, {"offline-report"}),
         BarLook{"Yazıcı çevrimdışı — USB bağlantısını kontrol edin", T::alert, Qt::white}, kOffline,
         "CUPS kuyruğu: EPSON_SL_D700", false},
        {"connecting", snap(true, true, true, {"connecting-to-device-report"}),
         BarLook{"Yazıcı çevrimdışı — USB bağlantısını kontrol edin", T::alert, Qt::white}, kOffline,
         "CUPS kuyruğu: EPSON_SL_D700", false},
        {"not accepting", snap(true, false, true), std::nullopt, "bağlı — Kuyruk yeni iş kabul etmiyor",
         "CUPS kuyruğu: EPSON_SL_D700", false},
        {"paused without reason", snap(true, true, false), std::nullopt, "bağlı — " + paused,
         "CUPS kuyruğu: EPSON_SL_D700 (duraklatılmış)", true},
        {"paused with reason", snap(true, true, false, {"paused"}), BarLook{paused, T::alert, Qt::white},
         "bağlı — " + paused, "CUPS kuyruğu: EPSON_SL_D700 (duraklatılmış)", true},
    };
    for (const Case& c : cases) {
        // Names the failing case in the test output, since all cases share one loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrinterStatusText::statusBar(c.printer), c.bar);
        EXPECT_EQ(PrinterStatusText::usbLine(c.printer), "USB bağlantısı: " + c.usb);
        EXPECT_EQ(PrinterStatusText::queueLine(c.printer), c.queue);
        EXPECT_EQ(PrinterStatusText::paused(c.printer), c.paused);
    }
}

TEST(PrinterStatusText, LevelsAndBadges)
{
    // Zero reads "Bitti" and 1 to 15 read "Az". From 16 upward there is no badge. -1 prints a dash
    // and gets no badge.
    const std::tuple<qint64, QString, QString> cases[] = {
        {0, "%0", "Bitti"}, {1, "%1", "Az"}, {15, "%15", "Az"}, {16, "%16", ""}, {100, "%100", ""}, {-1, "—", ""},
    };
    for (const auto& [level, text, badge] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(PrinterStatusText::levelText(level), text);
        EXPECT_EQ(PrinterStatusText::levelBadge(level), badge);
    }
}

TEST(PrinterStatusText, LiveInksElseSavedOnesWithTheirCaption)
{
    const QList<InkLevel> saved{{"Cyan", 40, "#00FFFF"}};
    const QList<InkLevel> now{{"Cyan", 38, "#00FFFF"}, {"Black", 5, "#000000"}};
    AppSettings none;
    AppSettings kept;
    kept.lastInks = saved;
    PrinterSnapshot live = snap(true, true, true);
    live.inks = now;
    // The dark snapshot differs from the live one only by having no inks, so the live() result
    // must depend on the ink list.
    const PrinterSnapshot dark = snap(true, true, true);

    EXPECT_TRUE(PrinterStatusText::live(live));
    EXPECT_EQ(PrinterStatusText::inks(live, kept), now);
    EXPECT_EQ(PrinterStatusText::inkCaption(live, kept), "Canlı mürekkep seviyeleri (Linux'un bildirdiği)");
    EXPECT_FALSE(PrinterStatusText::live(dark));
    // Without live inks, the ink levels saved in settings are used, and the caption says they are
    // the last recorded ones.
    EXPECT_EQ(PrinterStatusText::inks(dark, kept), saved);
    EXPECT_EQ(PrinterStatusText::inkCaption(dark, kept),
              "Son kayıtlı mürekkep seviyeleri — canlı veri doğrulanamadı (yazıcı bağlı değil)");
    // With neither live nor saved inks, the list is empty and the caption says nothing has been
    // recorded yet.
    EXPECT_TRUE(PrinterStatusText::inks(dark, none).isEmpty());
    EXPECT_EQ(PrinterStatusText::inkCaption(dark, none),
              "Mürekkep seviyeleri: henüz kayıt yok — yazıcı bağlanınca okunur");
}

TEST(PrinterStatusText, DatesAndReasonTags)
{
    PrinterSnapshot p = snap(true, true, true, {"media-jam-error", "marker-supply-low-warning"});
    p.checkedAt = QDateTime(QDate(2024, 5, 6), QTime(9, 5));
    EXPECT_EQ(PrinterStatusText::checkedLine(p), "Son Linux durum sorgusu: 06.05.2024 09:05");
    AppSettings s;
    // An unset lastInkDate yields no line at all, not an empty string.
    EXPECT_EQ(PrinterStatusText::inkDateLine(s), std::nullopt);
    s.lastInkDate = QDateTime(QDate(2024, 5, 1), QTime(18, 30));
    EXPECT_EQ(PrinterStatusText::inkDateLine(s), "Seviye değişim kaydı: 01.05.2024 18:30");

    // A reason ending in -error stops printing and is painted in T::stop. A -warning reason is
    // only a warning and gets the amber colour 0xB07A00.
    EXPECT_EQ(PrinterStatusText::reasonTag(p, "media-jam-error"), "BASKIYI DURDURUR");
    EXPECT_EQ(PrinterStatusText::reasonTagColor(p, "media-jam-error"), T::stop);
    EXPECT_EQ(PrinterStatusText::reasonTag(p, "marker-supply-low-warning"), "UYARI");
    EXPECT_EQ(PrinterStatusText::reasonTagColor(p, "marker-supply-low-warning"), colorFromHex(0xB07A00));
    // CUPS's bookkeeping is plain information, no warning.
    p.reasons.append("cups-waiting-for-job-completed");
    // The reason is added to the snapshot before its tag is asked for, so the lookup sees it among
    // the current reasons.
    EXPECT_EQ(PrinterStatusText::reasonTag(p, "cups-waiting-for-job-completed"), "BİLGİ");
    EXPECT_EQ(PrinterStatusText::reasonTagColor(p, "cups-waiting-for-job-completed"), T::sub);
}

TEST(PrinterStatusText, JobsAreTheOrdersOnTheirWayInListOrder)
{
    QList<Order> orders;
    // Ids count up from 0000000100 in this order. The expected list keeps submitted, rendering,
    // uncertain and paused, in list order, and drops draft, ready, failed and completed.
    const OrderState states[] = {OrderState::draft,    OrderState::submitted, OrderState::ready,
                                 OrderState::rendering, OrderState::failed,   OrderState::uncertain,
                                 OrderState::paused,   OrderState::completed};
    int n = 0;
    for (OrderState st : states) {
        Order o;
        o.id = QStringLiteral("000000010%1").arg(n++);
        o.state = st;
        o.customer = QStringLiteral("Şükrü Öztürk");
        orders.append(o);
    }
    // Only the submitted order gets a CUPS job id. The rendering one has no id and reads
    // "hazırlanıyor" instead.
    orders[1].jobID = 412;
    QStringList ids;
    for (const Order& o : PrinterStatusText::jobs(orders))
        ids << o.id;
    EXPECT_EQ(ids, (QStringList{"0000000101", "0000000103", "0000000105", "0000000106"}));
    EXPECT_EQ(PrinterStatusText::jobNumber(orders[1]), "iş 412");
    EXPECT_EQ(PrinterStatusText::jobNumber(orders[3]), "hazırlanıyor");
    EXPECT_EQ(PrinterStatusText::jobTitle(orders[1]), "0000000101 · Şükrü Öztürk");
    // The orders carry no photos, so the sheet count is zero.
    EXPECT_EQ(PrinterStatusText::jobSheets(orders[1]), "0 sayfa");
}

TEST(PrinterStatusText, PaperLineByPrinterKind)
{
    AppSettings s;
    // A fractional width prints with a decimal comma, as "101,6". A whole width such as 152 prints
    // without decimals.
    s.rollWidth = 101.6;
    const PrinterProfile roll{"EPSON_SL_D700", {}, PrinterKind::epsonD700, {}};
    const PrinterProfile sheet{"Ofis", "HP LaserJet", PrinterKind::sheet, {}};
    const PrinterProfile none;
    EXPECT_EQ(PrinterStatusText::paperLine(roll, s, 0), "Uygulamada seçilen rulo: 101,6 mm");
    s.rollWidth = 152;
    EXPECT_EQ(PrinterStatusText::paperLine(roll, s, 0), "Uygulamada seçilen rulo: 152 mm");
    // With sheetPaper unset, the paper reads as automatic, following the preset. The third
    // argument is the number of sizes shown after it.
    EXPECT_EQ(PrinterStatusText::paperLine(sheet, s, 3), "Kâğıt: otomatik (presete göre) · 3 ölçü tanımlı");
    s.sheetPaper = QStringLiteral("A4");
    EXPECT_EQ(PrinterStatusText::paperLine(sheet, s, 5), "Kâğıt: A4 · 5 ölçü tanımlı");
    // A default profile reads "Yazıcı yok". The roll profile's header names the model from its
    // kind, not its queue name.
    EXPECT_EQ(PrinterStatusText::header(none), "Yazıcı yok — Printer Status");
    EXPECT_EQ(PrinterStatusText::header(roll), "Epson SL-D700 — Printer Status");
}

} // namespace
