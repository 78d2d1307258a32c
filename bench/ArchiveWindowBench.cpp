// The archive window over 100 000 orders: opening it (first load and list
// model), one search-as-you-type round per keystroke (search, model,
// layout and painting the visible rows), and scrolling a page. Thumbnails
// are only looked up on the GUI thread; their files are made elsewhere.
#include "ArchiveGenerator.h"
#include "app/AppState.h"
#include "store/Storage.h"
#include "ui/archive/ArchiveView.h"
#include "ui/controls/Theme.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Archive {
    QTemporaryDir dir;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<AppState> state;

    Archive()
    {
        storage = std::make_unique<Storage>(dir.filePath(QStringLiteral("Arşiv.nosync")));
        ArchiveDB& db = storage->db();
        // Filling is not what is measured: no flush per order while filling.
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        std::mt19937 rng{20250304};
        for (qint64 n = 1; n <= ArchiveGenerator::kOrders; ++n)
            db.save(ArchiveGenerator::makeOrder(n, rng));
        db.exec(QStringLiteral("PRAGMA synchronous=FULL; PRAGMA wal_checkpoint(TRUNCATE);"));
        AppServices services;
        services.documentsHome = dir.filePath(QStringLiteral("Belgeler"));
        services.homeFolder = dir.filePath(QStringLiteral("ev"));
        services.fstab = dir.filePath(QStringLiteral("fstab"));
        state = std::make_unique<AppState>(*storage, services);
    }
};

Archive& archive()
{
    static Archive a;
    return a;
}

// What the operator waits for after a change: the list laid out and its
// visible rows painted.
void show(ArchiveView& view)
{
    view.list()->doItemsLayout();
    benchmark::DoNotOptimize(view.list()->viewport()->grab());
}

std::unique_ptr<ArchiveView> openView()
{
    auto view = std::make_unique<ArchiveView>(*archive().state);
    view->resize(1100, 700);
    view->layout()->activate();
    show(*view);
    return view;
}

void BM_OpenWindow(benchmark::State& state)
{
    archive();
    for (auto _ : state)
        openView();
}

const QString kTyped = QStringLiteral("ayşe yıl");

// Argument n < 8: the n+1st keystroke of "ayşe yıl"; 8: the single letter
// "m" typed into the empty field.
void BM_Keystroke(benchmark::State& state)
{
    const qsizetype n = qsizetype(state.range(0));
    const QString before = n < kTyped.size() ? kTyped.left(n) : QString();
    const QString after = n < kTyped.size() ? kTyped.left(n + 1) : QStringLiteral("m");
    std::unique_ptr<ArchiveView> view = openView();
    for (auto _ : state) {
        state.PauseTiming();
        view->searchField()->setText(before);
        show(*view);
        state.ResumeTiming();
        view->searchField()->setText(after);
        show(*view);
    }
    state.SetLabel(after.toStdString());
    state.counters["rows"] = double(view->list()->model()->rowCount());
}

void BM_ScrollPage(benchmark::State& state)
{
    std::unique_ptr<ArchiveView> view = openView();
    QScrollBar* bar = view->list()->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        show(*view);
    }
}

} // namespace

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Keystroke)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
