// The archive at the size of a busy shop's history: 100 000 orders.
// Measures one save (new and changed order), a two-word prefix search (whole
// orders, and the list rows the archive window shows) and the start-up
// listing of active and recent orders.
#include "ArchiveGenerator.h"
#include "store/ArchiveDB.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using ArchiveGenerator::kOrders;
using ArchiveGenerator::makeOrder;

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

// The same search as the archive window's list makes it: rows only.
void BM_SearchRowsTwoWordPrefix(benchmark::State& state)
{
    Archive& a = archive();
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<ArchiveRow> rows = a.db->searchRows(QStringLiteral("ayş yıl"), 200);
        found = rows.size();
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
BENCHMARK(BM_SearchRowsTwoWordPrefix)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ActiveAndRecent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
