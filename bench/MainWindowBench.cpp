// The main window over a busy day: 150 active and 100 finished orders.
// Measures opening the window (table model, first layout and paint), one
// order's change reaching its row, and a scroll step of the table. The
// printing system is a stand-in that counts its calls: the window makes
// none of its own.
#include "app/AppState.h"
#include "app/CupsBackend.h"
#include "store/Storage.h"
#include "ui/Application.h"
#include "ui/MainView.h"
#include "ui/OrderTable.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

// Running total across all benchmarks in the process; it is never reset. It is atomic, so calls
// from any thread are counted.
std::atomic<int> cupsCalls = 0;

// Every override bumps cupsCalls and returns an empty or neutral answer, touching no printing
// system. So a nonzero cupsCalls counter means the window called the backend itself.
class CountingCups : public CupsBackend {
public:
    PrinterSnapshot snapshot(const QString& queue) override
    {
        ++cupsCalls;
        PrinterSnapshot s;
        s.queue = queue;
        return s;
    }
    // The comma operator counts first, then returns the value on its right.
    QList<PrinterInfo> printers() override { return ++cupsCalls, QList<PrinterInfo>{}; }
    std::optional<PrinterInfo> autoD700() override { return ++cupsCalls, std::nullopt; }
    PrinterProfile profile(const QString&, const QString&, const QString&) override
    {
        return ++cupsCalls, PrinterProfile{};
    }
    std::optional<bool> jobPending(const QString&, qint64) override { return ++cupsCalls, std::nullopt; }
    std::optional<bool> jobCompleted(const QString&, qint64) override { return ++cupsCalls, std::nullopt; }
    std::optional<CUPS::JobState> jobState(const QString&, qint64) override { return ++cupsCalls, std::nullopt; }
    QStringList jobOptions(const QString&, const Preset&, const PrintGeometry&, bool) override
    {
        return ++cupsCalls, QStringList{};
    }
    qint64 submit(const QString&, const QString&, const QString&, const QStringList&) override
    {
        return ++cupsCalls, 0;
    }
    bool cancelJob(const QString&, qint64) override { return ++cupsCalls, true; }
    bool hold(const QString&, qint64) override { return ++cupsCalls, true; }
    bool release(const QString&, qint64) override { return ++cupsCalls, true; }
    bool enable(const QString&) override { return ++cupsCalls, true; }
    QStringList supportedCommands(const QString&) override { return ++cupsCalls, QStringList{}; }
    bool sendCommand(const QString&, const QString&) override { return ++cupsCalls, true; }
};

const char* const kNames[] = {"Ayşe Yılmaz", "Mehmet Öztürk", "Gülşen Çelik", "Şükrü Ağaoğlu", "İpek Doğan",
                              "Çağrı Kılıç", "Hülya Şen", "Ömer Işık"};

struct Day {
    QTemporaryDir dir;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<AppState> state;

    Day()
    {
        storage = std::make_unique<Storage>(dir.filePath(QStringLiteral("Arşiv.nosync")));
        // Indexed by n % 5: order 1 is a draft, order 5 is ready.
        const OrderState active[] = {OrderState::ready, OrderState::draft, OrderState::failed, OrderState::uncertain,
                                     OrderState::paused};
        for (int n = 1; n <= 250; ++n) {
            // Orders 1–150 get the five active states in turn; orders 151–250 are completed.
            Order o{.id = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')),
                    .state = n <= 150 ? active[n % 5] : OrderState(OrderState::completed),
                    .preset = Preset{1, QStringLiteral("10x15 Parlak"), 102, 152}};
            o.customer = QString::fromUtf8(kNames[n % 8]);
            o.queuePos = n;
            o.approvedAt = QDateTime::currentDateTime();
            // Between 1 and 6 photos: order 5 gets 6, order 6 gets 1.
            for (int p = 0; p < 1 + n % 6; ++p)
                o.photos.append(PhotoItem{.asset = QStringLiteral("a%1.jpg").arg(p),
                                          .originalName = QStringLiteral("IMG_%1.JPG").arg(p), .copies = 2});
            storage->db().save(o);
        }
        AppServices s;
        s.cups = std::make_shared<CountingCups>();
        s.documentsHome = dir.filePath(QStringLiteral("Belgeler"));
        s.homeFolder = dir.filePath(QStringLiteral("ev"));
        s.fstab = dir.filePath(QStringLiteral("fstab"));
        // The backup hands back the folder it was given.
        s.backup = [](const Storage&, const QString& folder, const QString&) { return folder; };
        state = std::make_unique<AppState>(*storage, s);
    }
};

// Built on the first call, so the 250 saves happen outside any timed loop.
Day& day()
{
    static Day d;
    return d;
}

// One pass over the pending events; it does not wait for more.
void settle() { QCoreApplication::processEvents(); }

void BM_OpenMainView(benchmark::State& st)
{
    AppState& s = *day().state;
    for (auto _ : st) {
        // Building and, at the end of the iteration, destroying the view are both inside the timed
        // part; only hide() is paused.
        MainView view(s);
        view.resize(1320, 880);
        view.show();
        benchmark::DoNotOptimize(view.grab()); // layout and the first paint
        st.PauseTiming();
        view.hide();
        st.ResumeTiming();
    }
    // Counts AppState's active orders, not the rows the table shows.
    st.counters["rows"] = double(s.activeOrders().size());
    st.counters["cupsCalls"] = cupsCalls.load();
}

void BM_OneOrderUpdate(benchmark::State& st)
{
    AppState& s = *day().state;
    MainView view(s);
    view.resize(1320, 880);
    view.show();
    view.grab();
    // Needs more than 40 active orders; 150 were saved with active states.
    Order o = s.activeOrders().at(40);
    int n = 0;
    for (auto _ : st) {
        // Steps through all eight names, so each persist writes a new name.
        o.customer = QString::fromUtf8(kNames[++n % 8]);
        s.persist(o); // the archive write, the row's change and its repaint
        benchmark::DoNotOptimize(view.table()->viewport()->grab());
        // Runs the events persist queued, so they don't pile up across iterations.
        settle();
    }
    st.counters["cupsCalls"] = cupsCalls.load();
}

void BM_ScrollStep(benchmark::State& st)
{
    AppState& s = *day().state;
    MainView view(s);
    view.resize(1320, 880);
    view.show();
    view.grab();
    QScrollBar* bar = view.table()->verticalScrollBar();
    int step = 0;
    for (auto _ : st) {
        // Moves 24 further each step and wraps at the maximum: with a maximum of 1000, 984 is
        // followed by 8. max(1, …) avoids a modulo by zero when the table can't scroll, which
        // keeps the value at 0.
        bar->setValue((++step * 24) % std::max(1, bar->maximum()));
        benchmark::DoNotOptimize(view.table()->viewport()->grab()); // the rows now in view, painted
    }
    st.counters["cupsCalls"] = cupsCalls.load();
}

// No iteration count is set; the library picks one.
BENCHMARK(BM_OpenMainView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneOrderUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Always offscreen, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::prepare(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops AppState while QApplication and the Storage it was given still exist. The rest of Day
    // goes with static destruction after main returns.
    day().state.reset();
    return 0;
}
