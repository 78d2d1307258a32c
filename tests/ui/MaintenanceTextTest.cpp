// The derived texts of the maintenance centre and the enabled states of its
// task pages.
#include "ui/MaintTask.h"
#include "ui/MaintenanceTaskState.h"
#include "ui/MaintenanceText.h"
#include "ui/T.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Builds a snapshot of a queue that exists and accepts jobs, so only the enabled flag and the CUPS
// reason strings vary; each test controls readiness through `ready` and the reasons list alone.
PrinterSnapshot snap(bool ready, QStringList reasons = {})
{
    PrinterSnapshot s;
    s.queue = QStringLiteral("EPSON_SL_D700");
    s.found = true;
    s.accepting = true;
    s.enabled = ready;
    s.reasons = std::move(reasons);
    return s;
}

TEST(MaintTask, CatalogueOfThreeColumnsOfThree)
{
    QStringList columns;
    QStringList codes;
    // The set catches a task listed twice: the codes list would still hold nine entries, but the
    // set would end up smaller than nine.
    QSet<MaintTask> distinct;
    for (const MaintColumn& c : maintColumns()) {
        columns << c.title;
        for (const MaintTask& t : c.tasks) {
            codes << t.code;
            distinct.insert(t);
            // Every task must carry a non-empty detail text, and a failure names the offending
            // task by its code.
            EXPECT_FALSE(t.detail.isEmpty()) << t.code.toStdString();
        }
    }
    EXPECT_EQ(columns, (QStringList{"Kafa bakımı", "Ayarlar", "Yazıcı yönetimi"}));
    EXPECT_EQ(codes, (QStringList{"nozzle", "diag", "clean", "align", "paper", "env", "adjust", "history", "admin"}));
    EXPECT_EQ(distinct.size(), 9);
    EXPECT_EQ(maintColumns()[1].tasks[0].title, "Yazdırma kafası hizalama");
    // Comparing addresses requires maintColumns() to return a reference to one shared catalogue
    // rather than build a new one on each call.
    EXPECT_EQ(&maintColumns(), &maintColumns());
}

TEST(MaintenanceText, MakerNoteOnlyForPrintersWithTheirOwnTools)
{
    // Each pair is a printer kind and whether a maker note is expected: the four Epson kinds and
    // none get no note, while both Fuji kinds and sheet do.
    const std::pair<PrinterKind, bool> cases[] = {
        {PrinterKind::epsonD700, false}, {PrinterKind::epsonD800, false}, {PrinterKind::epsonD1000, false},
        {PrinterKind::epsonD500, false}, {PrinterKind::fujiDE100, true},  {PrinterKind::fujiDX100, true},
        {PrinterKind::sheet, true},      {PrinterKind::none, false},
    };
    for (const auto& [kind, shown] : cases) {
        SCOPED_TRACE(kind.rawValue().toStdString());
        // Every case uses the same queue name and model string, so only the kind decides whether
        // the note appears; when it does, the note begins with the profile's title.
        const PrinterProfile profile{"Q", "HP LaserJet Pro", kind, {}};
        const std::optional<QString> note = MaintenanceText::makerNote(profile);
        ASSERT_EQ(note.has_value(), shown);
        if (shown) {
            EXPECT_EQ(*note, profile.title() + ": bakım işlemleri üreticinin kendi aracından yapılır. Aşağıdaki "
                                               "kutular CUPS yazdırma yardımcısını açar.");
        }
    }
}

TEST(MaintenanceText, ConnectionBarAndWarnings)
{
    // A ready snapshot with no reasons gives the go colour, no status bar, no warnings and no
    // not-ready bar.
    const PrinterSnapshot ready = snap(true);
    EXPECT_EQ(MaintenanceText::connection(ready), "USB bağlantısı hazır");
    EXPECT_EQ(MaintenanceText::connectionColor(ready), T::go);
    EXPECT_EQ(MaintenanceText::statusBar(ready), std::nullopt);
    EXPECT_TRUE(MaintenanceText::warnings(ready).isEmpty());
    EXPECT_EQ(MaintenanceText::notReadyBar(ready), std::nullopt);

    // The snapshot stays enabled, yet the paper error alone turns the connection line to the stop
    // colour; the supply-low reason is kept out of the status bar and listed only under warnings.
    const PrinterSnapshot empty = snap(true, {"media-empty-error", "marker-supply-low-warning"});
    EXPECT_EQ(MaintenanceText::connection(empty), "USB bağlantısı doğrulanamadı — bakım işlemi başlatmayın");
    EXPECT_EQ(MaintenanceText::connectionColor(empty), T::stop);
    EXPECT_EQ(MaintenanceText::statusBar(empty), "Kâğıt yok / rulo bitti");
    EXPECT_EQ(MaintenanceText::warnings(empty), QStringList{"Uyarı: Mürekkep azaldı"});
    // The not-ready bar wraps the status bar's text in a sentence that warns against starting
    // maintenance.
    EXPECT_EQ(MaintenanceText::notReadyBar(empty),
              "Yazıcı hazır değil: Kâğıt yok / rulo bitti. Bakım işlemi başlatmayın.");

    const PrinterSnapshot waste = snap(true, {"marker-waste-almost-full-warning"});
    // A warning-only reason leaves the printer ready while maintFull reports the waste warning;
    // the empty-paper snapshot has no waste reason, so maintFull is false there.
    EXPECT_TRUE(waste.ready());
    EXPECT_TRUE(MaintenanceText::maintFull(waste));
    EXPECT_FALSE(MaintenanceText::maintFull(empty));
    EXPECT_EQ(MaintenanceText::warnings(waste), QStringList{"Uyarı: Bakım kartuşu dolmak üzere"});

    // A job printing: CUPS's bookkeeping is no warning.
    const PrinterSnapshot printing = snap(true, {"cups-waiting-for-job-completed", "marker-supply-low-warning"});
    // The job-completion reason is dropped from both the warnings and the status bar, leaving only
    // the supply warning.
    EXPECT_EQ(MaintenanceText::warnings(printing), QStringList{"Uyarı: Mürekkep azaldı"});
    EXPECT_EQ(MaintenanceText::statusBar(printing), std::nullopt);
}

TEST(MaintenanceText, RecentLogIsTheFiveNewest)
{
    // An empty log yields a single explanatory line rather than an empty list.
    EXPECT_EQ(MaintenanceText::recentLog({}), QStringList{"Bu programdan yapılmış bakım işlemi kaydı yok."});
    QStringList log;
    // Entries run from 10:12 down to 10:01, so the list is newest first; recentLog must keep the
    // first five (10:12 to 10:08) and return a list of three unchanged.
    for (int i = 12; i >= 1; --i)
        log << QStringLiteral("06.05.2024 10:%1 · Kontrol deseni yazdırıldı — kuyruğa kabul edildi").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(MaintenanceText::recentLog(log), log.mid(0, 5));
    EXPECT_EQ(MaintenanceText::recentLog(log.mid(0, 3)), log.mid(0, 3));
}

TEST(MaintenanceText, PageTexts)
{
    EXPECT_EQ(MaintenanceText::commandsLine({"Clean", "PrintSelfTestPage", "ReportLevels"}),
              "Sürücünün kabul ettiği komutlar: Clean, PrintSelfTestPage, ReportLevels");
    // With no commands, the line points to the Epson tool instead of ending in an empty list.
    EXPECT_EQ(MaintenanceText::commandsLine({}),
              "Sürücü doğrudan bakım komutu bildirmiyor; işlemler Epson aracında yapılır.");
    const QString t = QStringLiteral("Zorunlu temizleme (Normal)");
    EXPECT_EQ(MaintenanceText::question(t), "Zorunlu temizleme (Normal) başlatılsın mı?");
    // Each of the three send results has its own message built around the task title.
    EXPECT_EQ(MaintenanceText::sendMessage(t, AppState::MaintenanceResult::accepted),
              "Zorunlu temizleme (Normal): CUPS kuyruğuna kabul edildi. Cihazda tamamlandığını Epson aracından "
              "veya yazıcı ekranından kontrol edin.");
    EXPECT_EQ(MaintenanceText::sendMessage(t, AppState::MaintenanceResult::failed),
              "Zorunlu temizleme (Normal) gönderilemedi: CUPS işlemi kabul etmedi.");
    EXPECT_EQ(MaintenanceText::sendMessage(t, AppState::MaintenanceResult::refused),
              "Zorunlu temizleme (Normal) gönderilmedi: yazıcı onaydan sonra değişti veya hazır değil.");
    EXPECT_EQ(MaintenanceText::paperLine(152), "Programda seçili rulo: 152 mm");
    // 101.5 shows with a decimal comma, while 152 shows with no fraction digits.
    EXPECT_EQ(MaintenanceText::paperLine(101.5), "Programda seçili rulo: 101,5 mm");
    EXPECT_EQ(MaintenanceText::toolButton("Yazdırma kafası hizalama"),
              "Yazdırma kafası hizalama — Epson aracında aç");
}

TEST(MaintenanceTaskState, EnabledStates)
{
    const QStringList all{"Clean", "PrintSelfTestPage", "ReportLevels"};
    struct Case {
        bool ready;
        QStringList commands;
        bool maintFull;
        int level;
        bool sending;
        bool pattern, clean, start, lock;
        QString label;
    };
    const QString normal = QStringLiteral("Normal temizlemeyi başlat");
    const QString power = QStringLiteral("Güç temizlemeyi Epson aracında başlat");
    // Each row gives the inputs, then the expected pattern, clean, start and lock states and the
    // label. Not ready disables everything. Pattern needs PrintSelfTestPage and clean needs Clean.
    // Level 0 start needs Clean and no send in progress, while level 1 start stays on with no
    // commands or during a send, but not when the printer isn't ready. A full maintenance box
    // disables start and shows the lock only at level 1.
    const Case cases[] = {
        {true, all, false, 0, false, true, true, true, false, normal},
        {true, all, false, 1, false, true, true, true, false, power},
        {true, all, true, 1, false, true, true, false, true, power},
        {true, all, true, 0, false, true, true, true, false, normal},
        {false, all, false, 0, false, false, false, false, false, normal},
        {false, all, false, 1, false, false, false, false, false, power},
        {true, {}, false, 0, false, false, false, false, false, normal},
        {true, {}, false, 1, false, false, false, true, false, power},
        {true, {"Clean"}, false, 0, false, false, true, true, false, normal},
        {true, {"PrintSelfTestPage"}, false, 0, false, true, false, false, false, normal},
        {true, all, false, 0, true, false, false, false, false, normal},
        {true, all, false, 1, true, false, false, true, false, power},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Failures are labelled with the row index, counting from 0.
        SCOPED_TRACE(row++);
        const MaintenanceTaskState st{c.ready, c.commands, c.maintFull, c.level, c.sending};
        EXPECT_EQ(st.patternEnabled(), c.pattern);
        EXPECT_EQ(st.cleanEnabled(), c.clean);
        EXPECT_EQ(st.startEnabled(), c.start);
        EXPECT_EQ(st.lockNote(), c.lock);
        EXPECT_EQ(st.startLabel(), c.label);
    }
}

} // namespace
