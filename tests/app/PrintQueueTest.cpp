// The START/STOP print queue with a CUPS stand-in: the road of an order, one
// order at a time, the operator's controls, the dispatch checks, the
// printer refresh and job tracking.
#include "AppStateFixture.h"

#include "app/SubmitMarker.h"
#include "model/TextHelpers.h"

namespace {

const QString roll = QStringLiteral("EPSON_SL_D700");

PaperSize paper(const char* name, double w, double h)
{
    return PaperSize{name, name, w, h, 3, 3, 3, 3, false, false};
}

class PrintQueueTest : public AppStateFixture {
protected:
    void SetUp() override
    {
        AppStateFixture::SetUp();
        cups->addQueue(roll, PrinterKind::epsonD700);
        makeState();
        refresh();
    }

    void refresh()
    {
        state->refreshPrinter(true);
        ASSERT_TRUE(settle(*state));
    }

    // One heartbeat and everything it started.
    void beat()
    {
        state->tick();
        ASSERT_TRUE(settle(*state));
    }

    void changeSettings(const std::function<void(AppSettings&)>& change)
    {
        AppSettings s = state->settings();
        change(s);
        state->setSettings(s);
    }

    Order confirmed(const QString& id, qint64 copies = 1, const std::function<void(Order&)>& change = {})
    {
        Order o = storedPhotoOrder(id, OrderState::draft, copies);
        if (change)
            change(o);
        state->confirm(o);
        return *archived(id);
    }

    Order live(const QString& id) const
    {
        for (const Order& o : state->orders())
            if (o.id == id)
                return o;
        ADD_FAILURE() << "no order " << id.toStdString();
        return Order{};
    }

    QStringList spoolFiles() const
    {
        return QDir(root + QStringLiteral("/spool")).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(PrintQueueTest, TheRoadOfAnOrder)
{
    const Order order = confirmed("0000000001", 2);
    state->tick();
    // Dispatched at once, rendering in the background.
    EXPECT_EQ(live(order.id).state, OrderState::rendering);
    EXPECT_EQ(live(order.id).message, "Baskı hazırlanıyor…");
    EXPECT_EQ(archived(order.id)->state, OrderState::rendering);
    ASSERT_TRUE(settle(*state));

    Order submitted = live(order.id);
    EXPECT_EQ(submitted.state, OrderState::submitted);
    ASSERT_EQ(cups->jobs().size(), 1);
    const FakeCups::Job job = cups->jobs().first();
    EXPECT_EQ(submitted.jobID, job.id);
    EXPECT_EQ(submitted.printer, roll);
    EXPECT_EQ(submitted.message, QStringLiteral("CUPS kuyruğuna iletildi (iş %1, 2 sayfa).").arg(job.id));
    EXPECT_EQ(job.title, "0000000001 Müşteri 01");
    EXPECT_EQ(archived(order.id), submitted);
    // CUPS has its own copy: nothing stays in the spool folder.
    EXPECT_TRUE(spoolFiles().isEmpty());

    beat(); // still printing
    EXPECT_EQ(live(order.id).state, OrderState::submitted);
    cups->setJobState(job.id, FakeCups::JobState::completed);
    beat();
    const Order done = live(order.id);
    EXPECT_EQ(done.state, OrderState::completed);
    EXPECT_EQ(done.printedSheets, 2);
    EXPECT_EQ(done.completedAt, clock->now());
    EXPECT_EQ(done.message, QStringLiteral("CUPS kuyruğu tamamladı (iş %1).").arg(job.id));
    EXPECT_EQ(archived(order.id), done);
    EXPECT_TRUE(state->activeOrders().isEmpty());
}

TEST_F(PrintQueueTest, AVanishedJobIsUncertainAndNeverResent)
{
    const Order order = confirmed("0000000001");
    beat();
    const qint64 job = *live(order.id).jobID;

    // No answer changes nothing, from either query.
    cups->setAnswering(false);
    beat();
    EXPECT_EQ(live(order.id).state, OrderState::submitted);
    cups->setAnswering(true);
    cups->setJobState(job, FakeCups::JobState::cancelled);
    cups->setCompletedAnswering(false);
    beat();
    EXPECT_EQ(live(order.id).state, OrderState::submitted);

    cups->setCompletedAnswering(true);
    cups->forgetJob(job);
    beat();
    const Order uncertain = live(order.id);
    EXPECT_EQ(uncertain.state, OrderState::uncertain);
    EXPECT_EQ(uncertain.message, QStringLiteral("İş %1 kuyrukta yok ama tamamlandı bilgisi de yok. Baskıyı kontrol "
                                                "edin; otomatik yeniden gönderilmez.")
                                     .arg(job));
    for (int i = 0; i < 3; ++i)
        beat();
    EXPECT_EQ(cups->calls("submit"), 1);

    // retry: ready again at its old place, without its job, on the mounted roll.
    changeSettings([](AppSettings& s) { s.rollWidth = 152; });
    state->setRunning(false);
    state->retry(order.id);
    const Order retried = live(order.id);
    EXPECT_EQ(retried.state, OrderState::ready);
    EXPECT_FALSE(retried.jobID);
    EXPECT_EQ(retried.queuePos, order.queuePos);
    EXPECT_EQ(retried.message, "Yeniden sıraya alındı.");
    state->retry(order.id); // only failed or uncertain orders
    EXPECT_EQ(live(order.id), retried);
}

TEST_F(PrintQueueTest, PdfModeWritesTheFileAndCompletes)
{
    const QString pdfFolder = dir.filePath("PDF klasörü");
    changeSettings([&](AppSettings& s) {
        s.pdfMode = true;
        s.pdfFolder = pdfFolder;
        s.printerQueue = QStringLiteral("Yok");
    });
    refresh();
    EXPECT_FALSE(state->banner()); // no printer needed
    const Order order = confirmed("0000000002", 3, [](Order& o) { o.customer = "Ali/Veli"; });
    beat();
    const Order done = live(order.id);
    const QString name = QStringLiteral("0000000002 Ali-Veli.pdf");
    EXPECT_EQ(done.state, OrderState::completed);
    EXPECT_EQ(done.printer, "PDF");
    EXPECT_EQ(done.printedSheets, 3);
    EXPECT_EQ(done.message, "PDF kaydedildi: " + name);
    EXPECT_TRUE(QFileInfo(pdfFolder + "/" + name).isFile());
    EXPECT_EQ(cups->calls("submit"), 0);
    // In PDF mode the page is rendered in the paper's profile (of the kind in
    // force: here no printer) when there is one.
    EXPECT_EQ(render->lookups(), QStringList({"none/Glossy"}));
}

TEST_F(PrintQueueTest, PdfFileNameRule)
{
    const QString ring = QStringLiteral("💍");       // 4 bytes in UTF-8
    const QString accented = QStringLiteral("e\u0301"); // one character of two code points
    struct Row {
        QString customer;
        QString name;
    };
    const std::vector<Row> rows{
        {"Ayşe / Işık Foto", "0000000001 Ayşe - Işık Foto.pdf"},
        {QString(70, QLatin1Char('a')), "0000000001 " + QString(60, QLatin1Char('a')) + ".pdf"},
        {QString(59, QLatin1Char('b')) + accented + "x", "0000000001 " + QString(59, QLatin1Char('b')) + accented + ".pdf"},
        {ring.repeated(70), "0000000001 " + ring.repeated(60) + ".pdf"},
        {accented.repeated(5) + QString(1, QChar(0)) + "z", "0000000001 " + accented.repeated(5) + "-z.pdf"},
    };
    for (const Row& row : rows) {
        Order o{.id = "0000000001", .preset = Preset{1, "10x15", 102, 152}};
        o.customer = row.customer;
        const QString name = AppState::pdfFileName(o);
        EXPECT_EQ(name, row.name);
        EXPECT_LE(name.toUtf8().size(), 255);
    }
    // Characters of four bytes each cannot all fit: the cut keeps whole ones
    // and the name within 255 bytes.
    Order wide{.id = "0000000001", .preset = Preset{1, "10x15", 102, 152}};
    wide.customer = (QStringLiteral("👩‍👩‍👧")).repeated(60);
    const QString name = AppState::pdfFileName(wide);
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".pdf"));
    EXPECT_FALSE(name.toUtf8().contains("\xEF\xBF\xBD"));
    EXPECT_EQ((name.size() - 15) % QStringLiteral("👩‍👩‍👧").size(), 0);
}

TEST_F(PrintQueueTest, OneOrderAtATimeAndPausedOrdersDoNotBlock)
{
    const Order a = confirmed("0000000001");
    const Order b = confirmed("0000000002");
    auto gate = std::make_shared<Gate>();
    render->holdNextRender(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    state->tick();
    EXPECT_EQ(live(b.id).state, OrderState::ready);
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(a.id).state, OrderState::submitted);

    beat(); // a submitted job holds the queue
    EXPECT_EQ(live(b.id).state, OrderState::ready);

    state->togglePause(a.id);
    EXPECT_EQ(live(a.id).state, OrderState::paused);
    EXPECT_EQ(live(a.id).message, "Duraklatıldı.");
    EXPECT_EQ(cups->job(*live(a.id).jobID)->state, FakeCups::JobState::held);
    beat(); // a paused one does not
    EXPECT_EQ(live(b.id).state, OrderState::submitted);

    state->togglePause(a.id);
    EXPECT_EQ(live(a.id).state, OrderState::submitted);
    EXPECT_EQ(live(a.id).message, "");
    EXPECT_EQ(cups->job(*live(a.id).jobID)->state, FakeCups::JobState::pending);
}

TEST_F(PrintQueueTest, MoveToFront)
{
    const Order a = confirmed("0000000001");
    const Order b = confirmed("0000000002");
    const Order c = confirmed("0000000003");
    state->moveToFront(c.id);
    EXPECT_DOUBLE_EQ(live(c.id).queuePos, a.queuePos - 1);
    beat();
    EXPECT_EQ(live(c.id).state, OrderState::submitted);
    EXPECT_EQ(live(a.id).state, OrderState::ready);

    // A lone ready order moves to its own position less one; others not at all.
    state->cancel(a.id);
    const double before = live(b.id).queuePos;
    state->moveToFront(b.id);
    EXPECT_DOUBLE_EQ(live(b.id).queuePos, before - 1);
    state->moveToFront(c.id);
    EXPECT_EQ(live(c.id).state, OrderState::submitted);
}

TEST_F(PrintQueueTest, StopAndStartWhileRenderingAndWhileSubmitted)
{
    const Order a = confirmed("0000000001");
    beat();
    ASSERT_EQ(live(a.id).state, OrderState::submitted);
    Order b = storedPhotoOrder("0000000002", OrderState::draft);
    b.photos.append(b.photos.first());
    b.photos.last().id = QUuid::createUuid();
    state->confirm(b);
    state->togglePause(a.id); // let b through
    auto gate = std::make_shared<Gate>();
    render->holdNextRender(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    state->togglePause(a.id);
    ASSERT_EQ(live(a.id).state, OrderState::submitted);

    state->stop();
    EXPECT_FALSE(state->running());
    EXPECT_EQ(live(b.id).state, OrderState::ready);
    EXPECT_EQ(live(b.id).message, "STOP ile durduruldu.");
    EXPECT_EQ(live(a.id).state, OrderState::paused);
    EXPECT_EQ(live(a.id).message, "Duraklatıldı. Yazıcıya daha önce alınmış kâğıt geri çağrılamaz.");
    EXPECT_EQ(cups->job(*live(a.id).jobID)->state, FakeCups::JobState::held);

    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(b.id).state, OrderState::ready);
    EXPECT_EQ(live(b.id).message, "Durduruldu; START ile devam eder.");
    EXPECT_EQ(cups->jobs().size(), 1); // nothing sent
    EXPECT_TRUE(spoolFiles().isEmpty());
    beat(); // STOP dispatches nothing
    EXPECT_EQ(live(b.id).state, OrderState::ready);

    state->start();
    EXPECT_TRUE(state->running());
    EXPECT_EQ(live(a.id).state, OrderState::submitted);
    EXPECT_EQ(live(a.id).message, "");
    EXPECT_EQ(cups->job(*live(a.id).jobID)->state, FakeCups::JobState::pending);
    // a is submitted again, so b waits for it.
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(b.id).state, OrderState::ready);
    cups->setJobState(*live(a.id).jobID, FakeCups::JobState::completed);
    beat();
    beat();
    EXPECT_EQ(live(b.id).state, OrderState::submitted);
}

TEST_F(PrintQueueTest, CancelWhileRenderingSubmittingAndSubmitted)
{
    // While rendering: cancelled, nothing sent.
    const Order a = confirmed("0000000001");
    auto gate = std::make_shared<Gate>();
    render->holdNextRender(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    state->cancel(a.id);
    EXPECT_EQ(live(a.id).state, OrderState::cancelled);
    EXPECT_EQ(live(a.id).message, "İptal edildi.");
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(a.id).state, OrderState::cancelled);
    EXPECT_EQ(cups->jobs().size(), 0);

    // After lp took the file, before the outcome came back: the job is cancelled at once.
    const Order b = confirmed("0000000002");
    auto submitGate = std::make_shared<Gate>();
    cups->holdNextSubmit(submitGate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return submitGate->arrived() == 1; }));
    state->cancel(b.id);
    submitGate->open();
    ASSERT_TRUE(settle(*state));
    const Order cancelledB = live(b.id);
    EXPECT_EQ(cancelledB.state, OrderState::cancelled);
    ASSERT_TRUE(cancelledB.jobID);
    EXPECT_TRUE(cancelledB.message.startsWith("CUPS kuyruğuna iletildi"));
    EXPECT_EQ(cups->job(*cancelledB.jobID)->state, FakeCups::JobState::cancelled);
    EXPECT_FALSE(SubmitMarker::read(root + "/spool"));

    // Submitted: its job is cancelled too; a draft is only marked.
    const Order c = confirmed("0000000003");
    beat();
    state->cancel(c.id);
    EXPECT_EQ(cups->job(*live(c.id).jobID)->state, FakeCups::JobState::cancelled);
    EXPECT_EQ(live(c.id).completedAt, clock->now());
    Order draft = storedPhotoOrder("0000000004", OrderState::draft);
    ASSERT_TRUE(state->persist(draft));
    state->cancel(draft.id);
    EXPECT_EQ(live(draft.id).state, OrderState::cancelled);
    EXPECT_EQ(cups->calls("cancelJob"), 2);
}

TEST_F(PrintQueueTest, StopAfterLpTookTheJobCancelsIt)
{
    const Order a = confirmed("0000000001");
    auto submitGate = std::make_shared<Gate>();
    cups->holdNextSubmit(submitGate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return submitGate->arrived() == 1; }));
    state->stop();
    submitGate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(a.id).state, OrderState::cancelled);
    EXPECT_EQ(cups->jobs().first().state, FakeCups::JobState::cancelled);
}

TEST_F(PrintQueueTest, FailuresOfRenderingLastCheckAndSubmission)
{
    // A photo gone from the store.
    const Order a = confirmed("0000000001");
    Order broken = a;
    broken.photos.first().asset = QString(64, QLatin1Char('0')) + ".jpg";
    ASSERT_TRUE(state->persist(broken));
    beat();
    EXPECT_EQ(live(a.id).state, OrderState::failed);
    EXPECT_EQ(live(a.id).message, "0000000001.jpg arşivde bulunamadı.");

    // lp refuses.
    cups->setSubmitError(QStringLiteral("Yazıcı işi kabul etmedi: kuyruk kapalı"));
    const Order b = confirmed("0000000002");
    beat();
    EXPECT_EQ(live(b.id).state, OrderState::failed);
    EXPECT_EQ(live(b.id).message, "Yazıcı işi kabul etmedi: kuyruk kapalı");
    cups->setSubmitError(std::nullopt);
    EXPECT_TRUE(spoolFiles().isEmpty());

    // The printer went out of paper while rendering.
    const Order c = confirmed("0000000003");
    auto gate = std::make_shared<Gate>();
    render->holdNextRender(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.reasons = {QStringLiteral("media-empty-error")}; });
    gate->open();
    ASSERT_TRUE(settle(*state));
    PrinterSnapshot out;
    cups->setSnapshot(roll, [&](PrinterSnapshot& s) { out = s; });
    EXPECT_EQ(live(c.id).state, OrderState::failed);
    EXPECT_EQ(live(c.id).message, "Son kontrol: " + out.summary() + ". Gönderilmedi.");
    EXPECT_TRUE(spoolFiles().isEmpty());
    EXPECT_EQ(cups->calls("submit"), 1);
}

TEST_F(PrintQueueTest, DispatchChecks)
{
    const Preset big{4, "20x30", 203, 305};
    struct Row {
        const char* what;
        std::function<void()> printer;      // sets up the printer and settings
        std::function<void(Order&)> order;  // changes the confirmed order
        OrderState state;                   // after one heartbeat
        QString message;                    // "" to skip
        std::function<void(const Order&)> check;
    };
    const std::vector<Row> rows{
        {"roll adopted", [&] { changeSettings([](AppSettings& s) { s.rollWidth = 152; }); },
         [](Order& o) { o.rollWidth = 102; }, OrderState::submitted, "",
         [](const Order& o) { EXPECT_EQ(o.rollWidth, 152); }},
        {"within 0.6 mm", [] {}, [](Order& o) { o.rollWidth = 151.5; }, OrderState::submitted, "",
         [](const Order& o) { EXPECT_EQ(o.rollWidth, 151.5); }},
        {"roll refused", [] {}, [&](Order& o) { o.preset = big; o.rollWidth = 210; }, OrderState::failed,
         "20x30 takılı 152 mm ruloya uymuyor. Ruloyu değiştirin veya preseti düzenleyin.",
         [](const Order& o) { EXPECT_EQ(o.rollWidth, 210); }},
        {"sheet paper dropped on a roll", [] {}, [](Order& o) { o.paper = paper("A4", 210, 297); },
         OrderState::submitted, "", [](const Order& o) { EXPECT_FALSE(o.paper); }},
        {"printer not ready", [&] { cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.enabled = false; }); },
         [](Order&) {}, OrderState::ready, "", [](const Order& o) { EXPECT_FALSE(o.jobID); }},
        {"queue missing", [&] { changeSettings([](AppSettings& s) { s.printerQueue = "Kayip_Kuyruk"; }); },
         [](Order&) {}, OrderState::ready, "", [](const Order&) {}},
        {"sheet paper chosen again",
         [&] {
             cups->addQueue("Ofis", PrinterKind::sheet, "ipp://ofis/ipp", {paper("4x6", 101.6, 152.4)});
             changeSettings([](AppSettings& s) { s.printerQueue = "Ofis"; });
         },
         [](Order& o) { o.paper = paper("Eski", 100, 150); }, OrderState::submitted, "",
         [](const Order& o) { EXPECT_EQ(o.paper, paper("4x6", 101.6, 152.4)); }},
        {"no sheet paper fits",
         [&] {
             cups->addQueue("Ofis", PrinterKind::sheet, "ipp://ofis/ipp", {paper("4x6", 101.6, 152.4)});
             changeSettings([](AppSettings& s) { s.printerQueue = "Ofis"; });
         },
         [&](Order& o) { o.preset = big; o.paper = paper("Eski", 100, 150); }, OrderState::failed, "sheet", {}},
    };

    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        state.reset();
        storage->db().exec(QStringLiteral("DELETE FROM orders"));
        cups = std::make_shared<FakeCups>();
        cups->addQueue(roll, PrinterKind::epsonD700);
        makeState();
        row.printer();
        refresh();
        const QString id = QStringLiteral("%1").arg(++n, 10, 10, QLatin1Char('0'));
        Order o = storedPhotoOrder(id, OrderState::ready);
        o.queuePos = 1;
        row.order(o);
        ASSERT_TRUE(state->persist(o));
        beat();
        const Order after = live(id);
        EXPECT_EQ(after.state, row.state);
        if (row.message == "sheet") {
            EXPECT_EQ(after.message, "20x30 " + state->profile().title()
                                         + " yazıcısındaki kâğıtlara sığmıyor. Kâğıt Ölçüleri'nden uygun ölçü ekleyin.");
        } else if (!row.message.isEmpty()) {
            EXPECT_EQ(after.message, row.message);
        }
        if (row.check)
            row.check(after);
        EXPECT_EQ(archived(id), after);
    }
}

TEST_F(PrintQueueTest, AFailedOrderLetsTheNextOneThrough)
{
    confirmed("0000000001");
    Order tooBig = *archived("0000000001");
    tooBig.preset = Preset{4, "20x30", 203, 305};
    tooBig.rollWidth = 210;
    ASSERT_TRUE(state->persist(tooBig));
    const Order next = confirmed("0000000002");
    beat();
    EXPECT_EQ(live(tooBig.id).state, OrderState::failed);
    beat();
    EXPECT_EQ(live(next.id).state, OrderState::submitted);
}

TEST_F(PrintQueueTest, ColourProfileOnlyForRollPrintersAndFromDispatch)
{
    render->setProfiledMedia({"Glossy"});
    confirmed("0000000001");
    auto gate = std::make_shared<Gate>();
    render->holdNextRender(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    // The printer changes while rendering: the job keeps what it was dispatched with.
    cups->addQueue("FUJI", PrinterKind::fujiDE100, "usb://FUJIFILM/DE100");
    changeSettings([](AppSettings& s) { s.printerQueue = "FUJI"; });
    state->refreshPrinter(true);
    ASSERT_TRUE(waitUntil([&] { return render->profileKind() == PrinterKind::fujiDE100; }));
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(render->lookups(), QStringList({"epsonD700/Glossy"}));
    EXPECT_EQ(render->spaces(), QStringList({"icc"}));
    EXPECT_TRUE(cups->jobs().first().options.contains("cm-calibration"));
    EXPECT_EQ(cups->jobs().first().queue, roll);

    // A sheet printer in print mode: no lookup, no colour matching.
    cups->setJobState(cups->jobs().first().id, FakeCups::JobState::completed);
    cups->addQueue("Ofis", PrinterKind::sheet, "ipp://ofis/ipp", {paper("4x6", 101.6, 152.4)});
    changeSettings([](AppSettings& s) { s.printerQueue = "Ofis"; });
    refresh();
    beat();
    confirmed("0000000002");
    beat();
    EXPECT_EQ(render->lookups().size(), 1);
    ASSERT_EQ(cups->jobs().size(), 2);
    EXPECT_FALSE(cups->jobs().last().options.contains("cm-calibration"));
    EXPECT_EQ(render->spaces().last(), "srgb");
}

// ---- printer refresh ------------------------------------------------------

TEST_F(PrintQueueTest, OneRefreshAtATimeAndTheNewestWins)
{
    auto gate = std::make_shared<Gate>();
    cups->holdNextSnapshot(gate);
    const int before = cups->calls("snapshot");
    state->refreshPrinter(true);
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    // Meanwhile the printer runs out of paper and two windows ask again.
    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.reasons = {QStringLiteral("media-empty-error")}; });
    state->refreshPrinter(true);
    state->refreshPrinter(true);
    state->refreshPrinter(false);
    EXPECT_EQ(cups->calls("snapshot"), before + 1);
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), before + 2);
    EXPECT_FALSE(state->printer().ready());
    EXPECT_EQ(state->banner(), "Yazıcı: " + state->printer().summary());
}

TEST_F(PrintQueueTest, AutomaticQueueChoiceStaysOffTheMainThread)
{
    EXPECT_EQ(state->effectiveQueue(), roll);
    EXPECT_NE(cups->autoThread(), nullptr);
    EXPECT_NE(cups->autoThread(), QThread::currentThread());
    const int asked = cups->calls("autoD700");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state->effectiveQueue(), roll);
    confirmed("0000000001");
    state->tick();
    EXPECT_EQ(cups->calls("autoD700"), asked); // reading it asks nobody
    ASSERT_TRUE(settle(*state));
}

TEST_F(PrintQueueTest, BannersAndThrottle)
{
    EXPECT_FALSE(state->banner());
    // No queue chosen and no roll printer.
    cups = std::make_shared<FakeCups>();
    makeState();
    refresh();
    EXPECT_EQ(state->effectiveQueue(), "");
    EXPECT_FALSE(state->printer().found);
    EXPECT_EQ(state->banner(), "Bu bilgisayarda Epson SL-D700 yazıcı kuyruğu bulunamadı. Ayarlar → Yazıcı bölümünden "
                               "seçin veya PDF modunu açın.");
    changeSettings([](AppSettings& s) { s.pdfMode = true; });
    refresh();
    EXPECT_FALSE(state->banner());

    // Unforced refreshes at most every 6 s; forced ones at once.
    const int before = cups->calls("snapshot");
    clock->advance(3);
    state->refreshPrinter(false);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), before);
    clock->advance(3.5);
    state->refreshPrinter(false);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), before + 1);
    state->refreshPrinter(true);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(cups->calls("snapshot"), before + 2);
}

TEST_F(PrintQueueTest, InkLevelsAreKeptWhenTheyChange)
{
    const QList<InkLevel> four{{"Black", 72, "#000000"}, {"Cyan", 64, "#00A0E9"}};
    // While no date is stored, equal levels are stored all the same.
    changeSettings([&](AppSettings& s) { s.lastInks = four; });
    cups->setSnapshot(roll, [&](PrinterSnapshot& s) { s.inks = four; });
    refresh();
    EXPECT_EQ(state->settings().lastInkDate, clock->now());
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->lastInks, four);

    clock->advance(60);
    refresh(); // unchanged: nothing written
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->lastInkDate, clock->now().addSecs(-60));
    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.inks.clear(); });
    refresh(); // none reported: the stored levels stay
    EXPECT_EQ(state->settings().lastInks, four);
    QList<InkLevel> lower = four;
    lower[1].level = 10;
    cups->setSnapshot(roll, [&](PrinterSnapshot& s) { s.inks = lower; });
    refresh();
    EXPECT_EQ(state->settings().lastInks, lower);
    EXPECT_EQ(state->settings().lastInkDate, clock->now());
    EXPECT_FALSE(state->backupPending());
}

TEST_F(PrintQueueTest, AnAnswerForAJobTheOrderNoLongerHasIsIgnored)
{
    const Order a = confirmed("0000000001");
    beat();
    const qint64 job = *live(a.id).jobID;
    cups->forgetJob(job);
    auto gate = std::make_shared<Gate>();
    // The job query runs; meanwhile the operator cancels the order.
    cups->holdNextJobQuery(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    state->setRunning(false);
    state->cancel(a.id);
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(a.id).state, OrderState::cancelled);
    EXPECT_EQ(live(a.id).message, "İptal edildi.");
}

// ---- backups --------------------------------------------------------------

TEST_F(PrintQueueTest, OneBackupAfterThreeQuickChanges)
{
    const QString folder = dir.filePath("ev/Yedekler");
    changeSettings([&](AppSettings& s) { s.backupFolder = folder; });
    Order o = storedPhotoOrder("0000000001", OrderState::draft);
    for (int i = 0; i < 3; ++i) {
        o.comment = QString::number(i);
        ASSERT_TRUE(state->persist(o));
        clock->advance(10);
    }
    clock->advance(19); // 29 s after the last change
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(backups, 0);
    clock->advance(1);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(backups, 1);
    EXPECT_FALSE(state->backupPending());
    EXPECT_EQ(state->toast(), std::nullopt); // automatic: status only
    const QString status = state->backupStatus();
    EXPECT_TRUE(status.startsWith("Son yedek: " + trDate(clock->now()) + " · ")) << status.toStdString();
    EXPECT_TRUE(Backup::isStamp(status.section(" · ", 1))) << status.toStdString();
    EXPECT_EQ(state->settings().lastBackup, clock->now());
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->lastBackup, clock->now());

    // Off: changes schedule nothing, but a pending backup still runs.
    ASSERT_TRUE(state->persist(o));
    changeSettings([&](AppSettings& s) {
        s.autoBackup = false;
        s.backupFolder = dir.filePath("ev/Yedekler 2"); // snapshots are named by the second
    });
    ASSERT_TRUE(state->persist(o));
    clock->advance(30);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(backups, 2);
    ASSERT_TRUE(state->persist(o));
    EXPECT_FALSE(state->backupPending());
}

TEST_F(PrintQueueTest, BackupsNeverRunTwoAtOnce)
{
    changeSettings([&](AppSettings& s) { s.backupFolder = dir.filePath("ev/Yedekler"); });
    auto gate = std::make_shared<Gate>();
    backupGate = gate;
    state->backupNow(false);
    EXPECT_EQ(state->backupStatus(), "Yedekleniyor…");
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    state->backupNow(true);
    state->backupNow(false);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return backups == 1 && state->backgroundWork() == 0; }));
    EXPECT_EQ(backupCalls, 1);
    clock->advance(1); // one more, a second later
    ASSERT_TRUE(waitUntil([&] { return backupCalls == 2 && state->backgroundWork() == 0; }));
    EXPECT_EQ(mostBackupsAtOnce, 1);
    EXPECT_EQ(state->toast(), "Yedek tamamlandı.");
    QDir snapshots(dir.filePath("ev/Yedekler/snapshots"));
    EXPECT_GE(snapshots.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(PrintQueueTest, BackupFolderReachability)
{
    const QString unreachable =
        "Yedek konumuna ulaşılamıyor (disk bağlı değil olabilir). Ana arşiv bu bilgisayarda güvende.";
    // An external disk of the mount table that is not mounted: its empty
    // mount point lies on the system disk.
    const QString mountPoint = dir.filePath("mnt/yedek disk");
    QDir().mkpath(mountPoint);
    {
        QFile fstab(dir.filePath("fstab"));
        ASSERT_TRUE(fstab.open(QIODevice::WriteOnly));
        fstab.write("# static\nUUID=1234 / ext4 defaults 0 1\nLABEL=YEDEK "
                    + mountPoint.toUtf8().replace(" ", "\\040") + " ext4 noauto,nofail 0 2\n");
    }
    struct Row {
        QString folder;
        bool reachable;
    };
    const std::vector<Row> rows{
        {mountPoint + "/Yedekler", false},
        {mountPoint, false},
        {dir.filePath("yok/alt/Yedekler"), false},     // parent missing, outside home
        {dir.filePath("ev/yeni/alt/Yedekler"), true},  // inside home: made as needed
        {dir.filePath("mnt/Yedekler"), true},          // parent exists
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder.toStdString());
        const int before = backups;
        changeSettings([&](AppSettings& s) { s.backupFolder = row.folder; });
        state->backupNow(false);
        ASSERT_TRUE(settle(*state));
        if (row.reachable) {
            EXPECT_EQ(backups, before + 1);
            EXPECT_TRUE(state->backupStatus().startsWith("Son yedek: "));
        } else {
            EXPECT_EQ(state->backupStatus(), unreachable);
            EXPECT_EQ(backups, before);
        }
    }
    EXPECT_TRUE(QDir(mountPoint).isEmpty());
}

TEST_F(PrintQueueTest, BackupFailureIsReported)
{
    changeSettings([&](AppSettings& s) { s.backupFolder = root + "/Yedekler"; });
    state->backupNow(false);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(state->backupStatus(), "Yedek tamamlanamadı: Yedek konumu ana arşivin dışında olmalı.");
    EXPECT_FALSE(state->settings().lastBackup);
    EXPECT_FALSE(state->toast());
}

} // namespace
