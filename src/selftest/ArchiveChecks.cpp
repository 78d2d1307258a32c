/*
 * Builds the self-test archive and checks it. archiveChecks opens the test store in the run's work
 * folder, imports the test photo and verifies its copy by SHA-256. It then saves one archive order
 * plus 29 fillers with ids 11 to 39, and checks the Turkish-aware search and the numeric id
 * counter. reprintChecks needs run.store and run.archiveOrder as archiveChecks leaves them. It
 * saves a copy of the archive order with changed copies and corrections, reprints it, and compares
 * the stored reprint against that source.
 */
#include "selftest/ArchiveChecks.h"

#include "app/AppState.h"
#include "store/ArchiveDB.h"
#include "store/Sha256.h"
#include "store/Storage.h"

#include <QStringList>

#include <memory>

namespace SelfTest {

namespace {

QStringList ids(const QList<Order>& orders)
{
    QStringList out;
    for (const Order& o : orders)
        out << o.id;
    return out;
}

// The corrections a reprint must carry over unchanged.
Adjustments reprintAdjustments()
{
    // Every field is set away from its default, so any field that saving or reprinting loses makes
    // the comparison fail.
    Adjustments a;
    a.y = 3;
    a.m = -2;
    a.d = 1;
    a.brightness = 0.25;
    a.contrast = -0.1;
    a.saturation = 0.3;
    a.isAuto = true;
    a.mode = QStringLiteral("portrait");
    a.level = 2;
    a.smoothSkin = 0.4;
    a.noise = 0.2;
    a.zoom = 1.3;
    a.offsetX = 0.2;
    a.rotation = 90;
    a.straighten = -2;
    return a;
}

} // namespace

void archiveChecks(Run& run)
{
    run.store = std::make_unique<Storage>(run.path(QStringLiteral("veri")));
    const Storage& store = *run.store;
    run.asset = store.importAsset(run.photo);

    // Both hashes must exist and match, so an unreadable file fails the check instead of comparing
    // two empty results.
    const std::optional<QString> stored = sha256File(store.assetURL(run.asset));
    check(stored && stored == sha256File(run.photo), QStringLiteral("arşivdeki asıl bayt bayt aynı (SHA-256)"));

    Order archive{.id = QStringLiteral("0000000010"),
                  .state = OrderState::completed,
                  .customer = QStringLiteral("Örnek Müşteri"),
                  .company = QStringLiteral("Çınaröz Fotoğraf"),
                  .preset = run.base};
    archive.sale = 500;
    archive.photos = {
        PhotoItem{.asset = run.asset, .originalName = QStringLiteral("Örnek Müşteri.jpg"), .copies = 2}};
    run.archiveOrder = archive;

    ArchiveDB& db = store.db();
    db.save(archive);
    // Ids 11 to 39 are 29 fillers, which with the archive order makes 30 orders in the store.
    for (int i = 11; i <= 39; ++i) {
        Order fill = archive;
        // Pads the number with zeros to ten digits, so 11 becomes "0000000011".
        fill.id = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
        fill.customer = QStringLiteral("Müşteri ") + QString::number(i);
        fill.company = QStringLiteral("Firma");
        db.save(fill);
    }

    // The ASCII query "cinaroz ornek" has to match "Çınaröz" and "Örnek" as word prefixes. Only
    // the archive order has that company, because the fillers use "Firma".
    check(ids(db.search(QStringLiteral("cinaroz ornek"))) == QStringList{QStringLiteral("0000000010")},
          QStringLiteral("Türkçe birleşik ön ek araması (cinaroz ornek)"));
    const qsizetype allWords = db.search(QStringLiteral("ÖRNEK MÜŞTERİ ÇINARÖZ")).size();
    // All 30 customers contain "Müşteri" (the archive's "Örnek Müşteri" and each filler's "Müşteri
    // N"), so 30 is expected; the three-word query fits only the archive order.
    const qsizetype oneWord = db.search(QStringLiteral("MÜŞTERİ")).size();
    check(allWords == 1 && oneWord == 30, QStringLiteral("büyük harf / ı-i / ö araması"));
    check(db.search(QStringLiteral("0000000010")).size() == 1, QStringLiteral("sipariş numarasıyla arama"));
    // The highest saved id is 39.
    check(db.maxNumericID() == 39, QStringLiteral("sıradaki fiş numarası arşivden ilerler"));
}

void reprintChecks(const Run& run)
{
    ArchiveDB& db = run.store->db();
    const QString keepsTitle = QStringLiteral("tekrar baskı tüm renk / ışık / kırpma ayarlarını ve adetleri korur");

    // The source is a separate order, 0000000050, so the archive order 0000000010 is left as the
    // backup checks expect it.
    Order source = run.archiveOrder;
    source.id = QStringLiteral("0000000050");
    source.photos[0].copies = 4;
    source.photos[0].adjustments = reprintAdjustments();
    db.save(source);

    // The reprint is made from the order read back from the database, not from the in-memory
    // source, so the round trip through save is tested too.
    if (const std::optional<Order> saved = db.order(source.id)) {
        const Order reprint = AppState::reprintCopy(*saved, QStringLiteral("0000000051"), 152);
        db.save(reprint);
        const std::optional<Order> back = db.order(reprint.id);
        check(back && back->photos == saved->photos && !back->photos.isEmpty() &&
                  back->photos[0].adjustments == reprintAdjustments() &&
                  back->reprintOf == QStringLiteral("0000000050"),
              keepsTitle);
    } else {
        // A source that cannot be read back still counts as a failure of the same check.
        check(false, keepsTitle);
    }

    const std::optional<Order> after = db.order(source.id);
    // Reads the source again after the reprint is saved, to see that its state is still completed.
    check(after && after->state == OrderState::completed, QStringLiteral("tekrar baskı eski kaydı değiştirmez"));
}

} // namespace SelfTest
