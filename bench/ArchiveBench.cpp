// The archive at the size of a busy shop's history: 100 000 orders.
// Measures one save (new and changed order), a two-word prefix search and the
// start-up listing of active and recent orders.
#include "store/ArchiveDB.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kOrders = 100'000;

const char* const kFirst[] = {"Ayşe", "Mehmet", "Fatma", "Mustafa", "Emine", "Ahmet", "Hatice",
                              "Ali", "Zeynep", "Hüseyin", "Elif", "Hasan", "Merve", "İbrahim",
                              "Şule", "Osman", "Gül", "Yusuf", "Özlem", "Murat", "Çiğdem", "Ömer",
                              "Derya", "Kemal", "Büşra", "Emre", "Sevgi", "Burak", "Dilek", "Cem"};
const char* const kLast[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım",
                             "Öztürk", "Aydın", "Özdemir", "Arslan", "Doğan", "Kılıç", "Aslan",
                             "Çetin", "Kara", "Koç", "Kurt", "Özkan", "Şimşek", "Polat", "Erdoğan",
                             "Güneş", "Aksoy", "Akın", "Tekin", "Işık", "Bulut", "Uçar", "Ateş"};

Order makeOrder(qint64 n, std::mt19937& rng)
{
    Order o;
    o.id = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    o.created = QDateTime::fromSecsSinceEpoch(1'500'000'000 + n * 1200, QTimeZone::utc());
    o.customer = QString::fromUtf8(kFirst[rng() % std::size(kFirst)]) + u' '
        + QString::fromUtf8(kLast[rng() % std::size(kLast)]);
    if (rng() % 4 == 0)
        o.company = QStringLiteral("%1 Ltd.").arg(QString::fromUtf8(kLast[rng() % std::size(kLast)]));
    o.phone = QStringLiteral("0532 %1").arg(int(rng() % 10'000'000), 7, 10, QLatin1Char('0'));
    o.preset.id = 1;
    o.preset.name = QStringLiteral("10x15 Parlak");
    o.preset.width = 102;
    o.preset.height = 152;
    // A shop has a few dozen open orders; the rest are finished.
    o.state = n % 2000 == 0 ? OrderState::draft : OrderState::completed;
    o.sale = double(rng() % 500);
    const int photos = 1 + int(rng() % 12);
    for (int i = 0; i < photos; ++i) {
        PhotoItem p;
        p.asset = QStringLiteral("%1.jpg").arg(QString::number(rng(), 16).repeated(8).left(64));
        p.originalName = QStringLiteral("IMG_%1.JPG").arg(int(rng() % 10'000), 4, 10, QLatin1Char('0'));
        p.copies = 1 + rng() % 3;
        p.pixelWidth = 4032;
        p.pixelHeight = 3024;
        o.photos.append(p);
    }
    return o;
}

struct Archive {
    QTemporaryDir dir;
    std::unique_ptr<ArchiveDB> db;
    std::mt19937 rng{20250304};
    qint64 next = kOrders + 1;

    Archive()
    {
        db = std::make_unique<ArchiveDB>(dir.filePath(QStringLiteral("arsiv.sqlite")));
        // Filling is not what is measured: no flush per order while filling.
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        for (qint64 n = 1; n <= kOrders; ++n)
            db->save(makeOrder(n, rng));
        db->exec(QStringLiteral("PRAGMA synchronous=FULL; PRAGMA wal_checkpoint(TRUNCATE);"));
    }
};

Archive& archive()
{
    static Archive a;
    return a;
}

void BM_SaveNewOrder(benchmark::State& state)
{
    Archive& a = archive();
    for (auto _ : state) {
        state.PauseTiming();
        const Order o = makeOrder(a.next++, a.rng);
        state.ResumeTiming();
        a.db->save(o);
    }
}

void BM_SaveChangedOrder(benchmark::State& state)
{
    Archive& a = archive();
    std::optional<Order> o = a.db->order(QStringLiteral("0000050000"));
    int i = 0;
    for (auto _ : state) {
        o->customer = (++i % 2) ? QStringLiteral("Ayşe Yılmaz") : QStringLiteral("Mehmet Kaya");
        a.db->save(*o);
    }
}

void BM_SearchTwoWordPrefix(benchmark::State& state)
{
    Archive& a = archive();
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<Order> orders = a.db->search(QStringLiteral("ayş yıl"), 200);
        found = orders.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}

void BM_ActiveAndRecent(benchmark::State& state)
{
    Archive& a = archive();
    qsizetype listed = 0;
    for (auto _ : state) {
        const QList<Order> orders = a.db->activeAndRecent(200);
        listed = orders.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = double(listed);
}

} // namespace

BENCHMARK(BM_SaveNewOrder)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveChangedOrder)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchTwoWordPrefix)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ActiveAndRecent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
