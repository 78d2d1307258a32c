/*
 * Tests PrinterSnapshot, which holds one queue's state: whether it was found, enabled and
 * accepting, a state text, reason keywords, ink levels and when it was checked. reasonText maps a
 * single keyword to a message. blocking(), ready(), summary() and alerts() are derived from the
 * flags and the reason list together, so the tables vary both at once. The make helper builds a
 * found, enabled and accepting snapshot for a fixed queue, and each row changes only what it
 * tests.
 */
#include "printer/PrinterSnapshot.h"

#include <gtest/gtest.h>

namespace {

// Takes the reasons by value and moves them into the snapshot, so a braced list can be passed
// straight in.
PrinterSnapshot make(QStringList reasons, bool enabled = true, bool accepting = true, bool found = true)
{
    PrinterSnapshot s;
    s.queue = QStringLiteral("EPSON_SL_D700");
    s.found = found;
    s.enabled = enabled;
    s.accepting = accepting;
    s.reasons = std::move(reasons);
    return s;
}

// The paused text, shared by the reason table and by the rows for a stopped queue.
const QString paused = QStringLiteral("CUPS yazıcı kuyruğu duraklatılmış");

TEST(PrinterSnapshotTest, ReasonTexts)
{
    // Several keywords share one message, such as the door and cover ones or the three offline
    // ones. Keywords starting with "cups-" get a CUPS lead-in instead of the printer one, and an
    // empty keyword gives empty text.
    const std::pair<const char*, const char*> rows[] = {
        {"media-empty-error", "Kâğıt yok / rulo bitti"},
        {"media-needed-warning", "Kâğıt yok / rulo bitti"},
        {"media-jam", "Kâğıt sıkıştı"},
        {"door-open-report", "Kapak açık"},
        {"cover-open-warning", "Kapak açık"},
        {"marker-supply-empty-error", "Mürekkep bitti"},
        {"marker-supply-low-warning", "Mürekkep azaldı"},
        {"offline-report", "Yazıcı çevrimdışı — USB bağlantısını kontrol edin"},
        {"unable-to-connect", "Yazıcı çevrimdışı — USB bağlantısını kontrol edin"},
        {"connecting-to-device", "Yazıcı çevrimdışı — USB bağlantısını kontrol edin"},
        {"paused", "CUPS yazıcı kuyruğu duraklatılmış"},
        {"stopped", "CUPS yazıcı kuyruğu duraklatılmış"},
        {"marker-waste-almost-full-warning", "Bakım kartuşu dolmak üzere"},
        {"marker-waste-full-error", "Bakım kartuşu dolu"},
        // the suffixes go wherever they stand, then the rest must match exactly
        {"media-error-jam", "Kâğıt sıkıştı"},
        // without words of its own the keyword follows a Turkish lead-in
        {"toner-low-report", "Yazıcı bildirimi: toner-low-report"},
        {"media-jam-extra", "Yazıcı bildirimi: media-jam-extra"},
        // CUPS's own bookkeeping
        {"cups-waiting-for-job-completed", "CUPS işin bitmesini bekliyor"},
        {"cups-missing-filter-warning", "CUPS bildirimi: cups-missing-filter-warning"},
        {"cups-remote-pending", "CUPS bildirimi: cups-remote-pending"},
        {"", ""},
    };
    for (const auto& [reason, text] : rows)
        EXPECT_EQ(PrinterSnapshot::reasonText(QString::fromUtf8(reason)), QString::fromUtf8(text)) << reason;
}

TEST(PrinterSnapshotTest, BlockingReadyAndSummary)
{
    struct Row {
        PrinterSnapshot snap;
        QStringList blocking;
        bool ready;
        QString summary;
    };
    const QString jam = QStringLiteral("media-jam-error");
    const QString low = QStringLiteral("marker-supply-low-warning");
    // blocking() keeps reasons in their first-seen order and drops repeats, so the doubled
    // cover-open appears once. Low-ink, almost-full waste, toner-low and CUPS bookkeeping are not
    // blocking. summary() shows the first blocking reason's text: in the long row, stopped-partly
    // comes first and has no words of its own, so its generic text wins over the later reasons
    // that do.
    const Row rows[] = {
        {make({jam, low}), {jam}, false, QStringLiteral("Kâğıt sıkıştı")},
        {make({low, QStringLiteral("marker-waste-almost-full-warning")}), {}, true, QStringLiteral("Hazır")},
        {make({}), {}, true, QStringLiteral("Hazır")},
        // a stopped queue that still accepts: paused whatever its reasons
        {make({jam}, false, true), {jam}, false, paused},
        {make({}, true, false), {}, false, QStringLiteral("Kuyruk yeni iş kabul etmiyor")},
        {make({QStringLiteral("cover-open"), QStringLiteral("media-empty-error"), QStringLiteral("cover-open")}),
         {QStringLiteral("cover-open"), QStringLiteral("media-empty-error")}, false, QStringLiteral("Kapak açık")},
        {make({QStringLiteral("offline-report")}), {QStringLiteral("offline-report")}, false,
         QStringLiteral("Yazıcı çevrimdışı — USB bağlantısını kontrol edin")},
        // a blocking reason the program has no words for keeps its keyword
        {make({QStringLiteral("paused-by-operator")}), {QStringLiteral("paused-by-operator")}, false,
         QStringLiteral("Yazıcı bildirimi: paused-by-operator")},
        // CUPS's bookkeeping while a job prints says nothing against printing
        {make({QStringLiteral("cups-waiting-for-job-completed")}), {}, true, QStringLiteral("Hazır")},
        {make({QStringLiteral("stopped-partly"), QStringLiteral("connecting-to-device"),
               QStringLiteral("unable-to-connect-to-printer"), QStringLiteral("door-open"),
               QStringLiteral("media-needed"), QStringLiteral("marker-supply-empty-error"),
               QStringLiteral("toner-low")}),
         {QStringLiteral("stopped-partly"), QStringLiteral("connecting-to-device"),
          QStringLiteral("unable-to-connect-to-printer"), QStringLiteral("door-open"),
          QStringLiteral("media-needed"), QStringLiteral("marker-supply-empty-error")},
         false, QStringLiteral("Yazıcı bildirimi: stopped-partly")},
        {make({}, true, true, false), {}, false, QStringLiteral("EPSON_SL_D700 bulunamadı")},
    };
    for (const Row& r : rows) {
        // The joined reasons identify the failing row in the output.
        SCOPED_TRACE(r.snap.reasons.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(r.snap.blocking(), r.blocking);
        EXPECT_EQ(r.snap.ready(), r.ready);
        EXPECT_EQ(r.snap.summary(), r.summary);
    }
}

TEST(PrinterSnapshotTest, AlertsLeaveCupsBookkeepingOut)
{
    const QString waiting = QStringLiteral("cups-waiting-for-job-completed");
    const QString low = QStringLiteral("marker-supply-low-warning");
    const QString jam = QStringLiteral("media-jam-error");
    // A snapshot whose only reason is bookkeeping has no alerts at all.
    EXPECT_EQ(make({waiting}).alerts(), QStringList());
    // Unlike blocking(), alerts() keeps warnings as well as errors, in their original order, and
    // drops only the "cups-" bookkeeping keywords.
    EXPECT_EQ(make({waiting, low, QStringLiteral("cups-insecure-filter-warning"), jam}).alerts(),
              (QStringList{low, jam}));
    EXPECT_TRUE(PrinterSnapshot::isBookkeeping(waiting));
    EXPECT_FALSE(PrinterSnapshot::isBookkeeping(low));
    // only the family's own prefix
    EXPECT_FALSE(PrinterSnapshot::isBookkeeping(QStringLiteral("com.vendor-cups-thing")));
}

TEST(PrinterSnapshotTest, EmptySnapshot)
{
    const QDateTime before = QDateTime::currentDateTime();
    const PrinterSnapshot s;
    EXPECT_TRUE(s.queue.isEmpty());
    EXPECT_TRUE(s.stateText.isEmpty());
    EXPECT_FALSE(s.found || s.accepting || s.enabled);
    EXPECT_TRUE(s.reasons.isEmpty() && s.inks.isEmpty());
    // checkedAt is set when the snapshot is built, so it is no earlier than a time taken just
    // before.
    EXPECT_GE(s.checkedAt, before);
    EXPECT_FALSE(s.ready());
    // An empty queue name reads as no printer chosen, not as a queue that was not found.
    EXPECT_EQ(s.summary(), QStringLiteral("Yazıcı seçilmedi"));
}

TEST(PrinterSnapshotTest, EqualityTakesEveryField)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000);
    const PrinterSnapshot a{QStringLiteral("q"), true, true, true, QStringLiteral("idle"),
                            {QStringLiteral("none-such")}, {InkLevel{QStringLiteral("Black"), 5, QStringLiteral("#000000")}},
                            at};
    PrinterSnapshot b = a;
    EXPECT_EQ(a, b);
    // Changing one ink entry's level alone is enough to make the snapshots differ.
    b.inks[0].level = 6;
    EXPECT_NE(a, b);
    b = a;
    // A one-millisecond change to checkedAt alone also breaks equality.
    b.checkedAt = at.addMSecs(1);
    EXPECT_NE(a, b);
}

} // namespace
