// The START/STOP print queue with a CUPS stand-in: the road of an order, one
// order at a time, the operator's controls and the dispatch checks.
#include "QueueFixture.h"

namespace {

using PrintQueueTest = QueueFixture;

// Follows one order from tick to completion against FakeCups, checking the live order and its
// archived copy at each step.
TEST_F(PrintQueueTest, TheRoadOfAnOrder)
{
    const Order order = confirmed("0000000001", 2);
    // A tick without moving the clock; the dispatch happens right away.
    state->tick();
    // Dispatched at once, rendering in the background.
    EXPECT_EQ(live(order.id).state, OrderState::rendering);
    EXPECT_EQ(live(order.id).message, "Baskı hazırlanıyor…");
    // The archive records rendering before the rendering is done.
    EXPECT_EQ(archived(order.id)->state, OrderState::rendering);
    ASSERT_TRUE(settle(*state));

    Order submitted = live(order.id);
    EXPECT_EQ(submitted.state, OrderState::submitted);
    ASSERT_EQ(cups->jobs().size(), 1);
    const FakeCups::Job job = cups->jobs().first();
    EXPECT_EQ(submitted.jobID, job.id);
    EXPECT_EQ(submitted.printer, roll);
    EXPECT_EQ(submitted.message, QStringLiteral("CUPS kuyruğuna iletildi (iş %1, 2 sayfa).").arg(job.id));
    // The job title is the order id followed by the customer's name.
    EXPECT_EQ(job.title, "0000000001 Müşteri 01");
    EXPECT_EQ(archived(order.id), submitted);
    // CUPS has its own copy: nothing stays in the spool folder.
    EXPECT_TRUE(spoolFiles().isEmpty());

    // The job is still pending in FakeCups, so the order stays submitted.
    beat(); // still printing
    EXPECT_EQ(live(order.id).state, OrderState::submitted);
    cups->setJobState(job.id, FakeCups::JobState::completed);
    beat();
    const Order done = live(order.id);
    EXPECT_EQ(done.state, OrderState::completed);
    EXPECT_EQ(done.printedSheets, 2);
    // The completion time is the clock's time at the beat that saw the job completed.
    EXPECT_EQ(done.completedAt, clock->now());
    EXPECT_EQ(done.message, QStringLiteral("CUPS kuyruğu tamamladı (iş %1).").arg(job.id));
    EXPECT_EQ(archived(order.id), done);
    // A completed order no longer counts as active.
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
    // Only when both queries answer and the job is unknown to the queue does the order become
    // uncertain.
    cups->forgetJob(job);
    beat();
    const Order uncertain = live(order.id);
    EXPECT_EQ(uncertain.state, OrderState::uncertain);
    EXPECT_EQ(uncertain.message, QStringLiteral("İş %1 kuyrukta yok ama tamamlandı bilgisi de yok. Baskıyı kontrol "
                                                "edin; otomatik yeniden gönderilmez.")
                                     .arg(job));
    // Later beats never send it again: submit has still been called once in total.
    for (int i = 0; i < 3; ++i)
        beat();
    EXPECT_EQ(cups->calls("submit"), 1);

    // retry: ready again at its old place, without its job, on the mounted roll.
    changeSettings([](AppSettings& s) { s.rollWidth = 152; });
    state->stop();
    state->retry(order.id);
    const Order retried = live(order.id);
    EXPECT_EQ(retried.state, OrderState::ready);
    EXPECT_FALSE(retried.jobID);
    EXPECT_EQ(retried.queuePos, order.queuePos);
    EXPECT_EQ(retried.message, "Yeniden sıraya alındı.");
    // A ready order is neither failed nor uncertain, so a second retry changes nothing.
    state->retry(order.id); // only failed or uncertain orders
    EXPECT_EQ(live(order.id), retried);
}

TEST_F(PrintQueueTest, PdfModeWritesTheFileAndCompletes)
{
    const QString pdfFolder = dir.filePath("PDF klasörü");
    changeSettings([&](AppSettings& s) {
        s.pdfMode = true;
        s.pdfFolder = pdfFolder;
        // A queue name that does not exist; in PDF mode it does not matter and raises no banner.
        s.printerQueue = QStringLiteral("Yok");
    });
    refresh();
    EXPECT_FALSE(state->banner()); // no printer needed
    // The slash in the customer name becomes a dash in the file name, and 3 copies give 3 printed
    // sheets.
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
    // Worked cuts of the name "<id> <customer>.pdf". " / " becomes " - ". A customer is cut to 60
    // characters, so 70 a's leave 60. 59 b's plus e and a combining accent count as 60, so the
    // accent stays with its e and the x goes. 60 rings are 240 bytes, plus 11 for "0000000001 "
    // and 4 for ".pdf", exactly 255. A NUL character becomes a dash.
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
        // A preset id of 1, named 10x15, at 102 by 152 mm.
        Order o{.id = "0000000001", .preset = Preset{1, "10x15", 102, 152}};
        o.customer = row.customer;
        const QString name = AppState::pdfFileName(o);
        EXPECT_EQ(name, row.name);
        EXPECT_LE(name.toUtf8().size(), 255);
    }
    // Characters of four bytes each cannot all fit: the cut keeps whole ones
    // and the name within 255 bytes.
    Order wide{.id = "0000000001", .preset = Preset{1, "10x15", 102, 152}};
    // Each family sequence is 18 bytes in UTF-8, so the 240 bytes left for the customer hold 13
    // whole ones (234 bytes), not 60.
    wide.customer = (QStringLiteral("👩‍👩‍👧")).repeated(60);
    const QString name = AppState::pdfFileName(wide);
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".pdf"));
    // No U+FFFD replacement character, so no sequence is cut in the middle of a character.
    EXPECT_FALSE(name.toUtf8().contains("\xEF\xBF\xBD"));
    // 15 is the length of the id, its space and ".pdf". What remains must be a whole number of
    // sequences, each 8 UTF-16 units long.
    EXPECT_EQ((name.size() - 15) % QStringLiteral("👩‍👩‍👧").size(), 0);
}

// Order a's rendering is held at a gate. A second tick while it renders must not dispatch b.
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

    // A submitted job holds the queue, so b stays ready.
    beat(); // a submitted job holds the queue
    EXPECT_EQ(live(b.id).state, OrderState::ready);

    // The pause shows at once; the hold reaches FakeCups in the background.
    state->togglePause(a.id);
    EXPECT_EQ(live(a.id).state, OrderState::paused);
    EXPECT_EQ(live(a.id).message, "Duraklatıldı.");
    EXPECT_TRUE(waitUntil([&] { return cups->job(*live(a.id).jobID)->state == FakeCups::JobState::held; }));
    // b may go only after settle, once the queue knows that CUPS holds a's job.
    ASSERT_TRUE(settle(*state)); // the queue learns that CUPS holds the job
    beat(); // a paused one does not
    EXPECT_EQ(live(b.id).state, OrderState::submitted);

    // Resuming clears the message and releases the job in CUPS.
    state->togglePause(a.id);
    EXPECT_EQ(live(a.id).state, OrderState::submitted);
    EXPECT_EQ(live(a.id).message, "");
    EXPECT_TRUE(waitUntil([&] { return cups->job(*live(a.id).jobID)->state == FakeCups::JobState::pending; }));
}

// Moving to the front gives c the position of the first ready order less one.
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

// a is submitted. b has two photos, and a is paused so that b gets dispatched. While b's rendering
// is held, a is resumed, so STOP then finds one order rendering and one submitted.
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
    ASSERT_TRUE(settle(*state));
    auto gate = std::make_shared<Gate>();
    render->holdNextRender(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    state->togglePause(a.id);
    ASSERT_EQ(live(a.id).state, OrderState::submitted);

    // STOP puts b back to ready at once and pauses a, with a notice that paper already taken by
    // the printer cannot be called back.
    state->stop();
    EXPECT_FALSE(state->running());
    EXPECT_EQ(live(b.id).state, OrderState::ready);
    EXPECT_EQ(live(b.id).message, "STOP ile durduruldu.");
    EXPECT_EQ(live(a.id).state, OrderState::paused);
    EXPECT_EQ(live(a.id).message, "Duraklatıldı. Yazıcıya daha önce alınmış kâğıt geri çağrılamaz.");
    // The hold goes out in the background.
    EXPECT_TRUE(waitUntil([&] { return cups->job(*live(a.id).jobID)->state == FakeCups::JobState::held; }));

    // b's rendering finishes after STOP, and b stays ready with the message to resume with START.
    // Nothing is submitted and nothing is left in the spool.
    gate->open();
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(b.id).state, OrderState::ready);
    EXPECT_EQ(live(b.id).message, "Durduruldu; START ile devam eder.");
    EXPECT_EQ(cups->jobs().size(), 1); // nothing sent
    EXPECT_TRUE(spoolFiles().isEmpty());
    beat(); // STOP dispatches nothing
    EXPECT_EQ(live(b.id).state, OrderState::ready);

    // START resumes a, and its release reaches FakeCups in the background.
    state->start();
    EXPECT_TRUE(state->running());
    EXPECT_EQ(live(a.id).state, OrderState::submitted);
    EXPECT_EQ(live(a.id).message, "");
    EXPECT_TRUE(waitUntil([&] { return cups->job(*live(a.id).jobID)->state == FakeCups::JobState::pending; }));
    // a is submitted again, so b waits for it.
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(b.id).state, OrderState::ready);
    // Once a's job is complete, two beats get b submitted.
    cups->setJobState(*live(a.id).jobID, FakeCups::JobState::completed);
    beat();
    beat();
    EXPECT_EQ(live(b.id).state, OrderState::submitted);
}

// Cancels an order at three points: while it renders, while lp holds the file, and after it is
// submitted.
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
    // The submission of b is held after lp took the file, and b is cancelled before the outcome
    // returns.
    auto submitGate = std::make_shared<Gate>();
    cups->holdNextSubmit(submitGate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return submitGate->arrived() == 1; }));
    state->cancel(b.id);
    submitGate->open();
    ASSERT_TRUE(settle(*state));
    // b keeps the job id and the message from the submission, its job is cancelled at once, and
    // the submit marker is gone.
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
    EXPECT_TRUE(waitUntil([&] { return cups->job(*live(c.id).jobID)->state == FakeCups::JobState::cancelled; }));
    // Cancelling a submitted order sets its completion time to the clock's time.
    EXPECT_EQ(live(c.id).completedAt, clock->now());
    Order draft = storedPhotoOrder("0000000004", OrderState::draft);
    ASSERT_TRUE(state->persist(draft));
    state->cancel(draft.id);
    EXPECT_EQ(live(draft.id).state, OrderState::cancelled);
    // Two cancelJob calls, for b's and c's jobs: the draft had no job to cancel.
    EXPECT_EQ(cups->calls("cancelJob"), 2);
}

// STOP while lp holds the job: once the submission returns, the job is cancelled in CUPS and the
// order marked cancelled.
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

// Three failures: a photo the store lacks, a submission lp refuses, and a printer found out of
// paper by the last check before submission.
TEST_F(PrintQueueTest, FailuresOfRenderingLastCheckAndSubmission)
{
    // A photo gone from the store.
    const Order a = confirmed("0000000001");
    Order broken = a;
    // An asset name the store does not hold.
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
    // A refused submission leaves nothing in the spool.
    EXPECT_TRUE(spoolFiles().isEmpty());

    // The printer went out of paper while rendering.
    const Order c = confirmed("0000000003");
    auto gate = std::make_shared<Gate>();
    render->holdNextRender(gate);
    state->tick();
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    // The out-of-paper reason is set while c renders, so only the last check before submission
    // sees it.
    cups->setSnapshot(roll, [](PrinterSnapshot& s) { s.reasons = {QStringLiteral("media-empty-error")}; });
    gate->open();
    ASSERT_TRUE(settle(*state));
    PrinterSnapshot out;
    // This call changes nothing; it only copies the current snapshot out, to build the expected
    // message.
    cups->setSnapshot(roll, [&](PrinterSnapshot& s) { out = s; });
    EXPECT_EQ(live(c.id).state, OrderState::failed);
    EXPECT_EQ(live(c.id).message, "Son kontrol: " + out.summary() + ". Gönderilmedi.");
    EXPECT_TRUE(spoolFiles().isEmpty());
    // Only b's submission reached FakeCups; c was never sent.
    EXPECT_EQ(cups->calls("submit"), 1);
}

// Each row starts from an empty archive, a fresh FakeCups with only the roll queue, and a new
// state. It then applies its printer set-up, stores one ready order at position 1 changed by the
// row, and checks the order after one heartbeat.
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
    // Expected outcomes: a 102 mm order takes the mounted 152 mm roll, and 151.5 mm lies within
    // 0.6 mm and is kept. A 203 mm preset does not fit the 152 mm roll. Sheet paper is dropped on
    // a roll printer. A disabled printer or a missing queue leaves the order ready with no job. A
    // sheet printer puts its own fitting paper in place of the order's. With no fitting paper the
    // order fails.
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
        // Zero-padded to 10 digits, so row 3 gets "0000000003".
        const QString id = QStringLiteral("%1").arg(++n, 10, 10, QLatin1Char('0'));
        Order o = storedPhotoOrder(id, OrderState::ready);
        o.queuePos = 1;
        row.order(o);
        ASSERT_TRUE(state->persist(o));
        beat();
        const Order after = live(id);
        EXPECT_EQ(after.state, row.state);
        // "sheet" marks a row whose message depends on the profile title, so it is built here.
        if (row.message == "sheet") {
            EXPECT_EQ(after.message, "20x30 " + state->profile().title()
                                         + " yazıcısındaki kâğıtlara sığmıyor. Kâğıt Ölçüleri'nden uygun ölçü ekleyin.");
        } else if (!row.message.isEmpty()) {
            EXPECT_EQ(after.message, row.message);
        }
        if (row.check)
            row.check(after);
        // The live order and its archived copy must agree after every row.
        EXPECT_EQ(archived(id), after);
    }
}

// The first order fails on the roll, and the next beat submits the second: a failed order does not
// hold the queue.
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

// Only Glossy has a profile. The printer changes to a Fuji queue while the first order renders,
// and the render has switched its profile kind before the gate opens.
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
    // The job still uses the Epson profile, the ICC colour space, the calibration option and the
    // roll queue it was dispatched with.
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
    // The sheet printer adds no lookup and no calibration option, and renders in sRGB.
    EXPECT_EQ(render->lookups().size(), 1);
    ASSERT_EQ(cups->jobs().size(), 2);
    EXPECT_FALSE(cups->jobs().last().options.contains("cm-calibration"));
    EXPECT_EQ(render->spaces().last(), "srgb");
}

// Hold, release and cancel never hold up the operator: STOP and cancel
// change the orders at once while a slow server still works on the first
// command, and the commands reach it in the order they were asked for.
TEST_F(PrintQueueTest, JobCommandsLeaveInTheBackgroundInCallOrder)
{
    const Order a = confirmed("0000000001");
    beat();
    const qint64 job = *live(a.id).jobID;
    auto gate = std::make_shared<Gate>();
    cups->holdNextCommand(gate);

    state->stop();
    EXPECT_EQ(live(a.id).state, OrderState::paused);
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));
    state->togglePause(a.id); // resumes: a release after the hold
    EXPECT_EQ(live(a.id).state, OrderState::submitted);
    state->cancel(a.id);
    EXPECT_EQ(live(a.id).state, OrderState::cancelled);
    EXPECT_EQ(archived(a.id)->state, OrderState::cancelled);
    // FakeCups logs a command only once the server is done with it, and the held hold blocks the
    // release and cancel behind it.
    EXPECT_TRUE(cups->commandLog().isEmpty()); // the hold still waits at the server

    gate->open();
    ASSERT_TRUE(settle(*state));
    const QString n = QString::number(job);
    // The commands arrive in call order: hold, release, cancel.
    EXPECT_EQ(cups->commandLog(), (QStringList{"hold " + n, "release " + n, "cancel " + n}));
    EXPECT_EQ(cups->job(job)->state, FakeCups::JobState::cancelled);
}

// A pause whose hold fails keeps the order paused and puts the job id and the queue name in the
// banner.
TEST_F(PrintQueueTest, AFailedJobCommandReachesTheBanner)
{
    const Order a = confirmed("0000000001");
    beat();
    const qint64 job = *live(a.id).jobID;
    cups->setCommandsSucceed(false);
    state->togglePause(a.id);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(live(a.id).state, OrderState::paused);
    EXPECT_EQ(state->banner(), QStringLiteral("CUPS işi %1 duraklatılamadı (EPSON_SL_D700). CUPS kuyruğunu kontrol "
                                              "edin.")
                                   .arg(job));
    // A printer refresh does not hide it; the next command that works does.
    refresh();
    // The banner survives a printer refresh and goes only with the next command that succeeds.
    EXPECT_TRUE(state->banner().has_value());
    cups->setCommandsSucceed(true);
    state->togglePause(a.id);
    ASSERT_TRUE(settle(*state));
    EXPECT_FALSE(state->banner());
}

// lp that timed out or answered unreadably may have handed the job over: the
// order is uncertain, never failed, so nothing prints it a second time.
TEST_F(PrintQueueTest, AnUnknownSubmitOutcomeIsUncertain)
{
    const Order a = confirmed("0000000001");
    cups->setSubmitUncertain(true);
    beat();
    const Order o = live(a.id);
    EXPECT_EQ(o.state, OrderState::uncertain);
    EXPECT_EQ(o.printer, roll);
    EXPECT_FALSE(o.jobID);
    EXPECT_TRUE(o.message.contains(QStringLiteral("kabul edilmiş olabilir"))) << o.message.toStdString();
    EXPECT_EQ(archived(a.id), o);
    // The marker goes once the archive knows; nothing is resent by itself.
    EXPECT_TRUE(spoolFiles().isEmpty());
    cups->setSubmitUncertain(false);
    for (int i = 0; i < 3; ++i)
        beat();
    EXPECT_EQ(cups->calls("submit"), 1);
    EXPECT_EQ(live(a.id).state, OrderState::uncertain);

    // A clear refusal stays a failure.
    const Order b = confirmed("0000000002");
    // An explicit refusal is a failure, not uncertain.
    cups->setSubmitError(QStringLiteral("Yazıcı işi kabul etmedi: kuyruk yok"));
    beat();
    EXPECT_EQ(live(b.id).state, OrderState::failed);
}

TEST_F(PrintQueueTest, OperatorControlsReportAFailedArchiveWrite)
{
    const Order a = confirmed("0000000001");
    // The trigger makes every update of the orders table abort with "disk dolu". Each control
    // below must throw an AppError that starts with the save-failed prefix and carries that text.
    storage->db().exec(QStringLiteral(
        "CREATE TRIGGER krm_full BEFORE UPDATE ON orders BEGIN SELECT RAISE(ABORT, 'disk dolu'); END;"));
    const std::function<void()> controls[] = {
        [&] { state->moveToFront(a.id); }, [&] { state->cancel(a.id); }, [&] { state->markCompleted(a.id, "x"); },
        [&] { state->updateInfo(a.id, "Ayşe", "", "", "", true); },
    };
    for (const auto& control : controls) {
        try {
            control();
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kayıt yapılamadı: "))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("disk dolu")));
        }
    }
    // No control changed the archived order: it is still ready.
    EXPECT_EQ(archived(a.id)->state, OrderState::ready);
}

// CUPS starts a held job again from its beginning once it is released: a
// job it has begun is never held, and neither is one whose state it cannot
// tell. The order goes back to submitted with a notice, and holds the queue
// until then, also while a pause waits for the answer.
TEST_F(PrintQueueTest, AJobCupsHasBegunOrCannotTellIsNotHeld)
{
    // Two rows, each run once via STOP and once via pause. In one, CUPS answers that the job is
    // processing; in the other, it does not answer. Each run confirms two new orders, so the ids
    // go up by two.
    struct Row {
        const char* name;
        bool answering;
        const char* message;
    };
    const Row rows[] = {
        {"begun", true, "Yazıcı bu işi basmaya başladı; duraklatılamaz, iptal edilebilir."},
        {"no answer", false, "İşin durumu CUPS'tan alınamadı; iş duraklatılmadı, iptal edilebilir."},
    };
    int n = 0;
    for (const Row& row : rows) {
        for (const bool viaStop : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (viaStop ? ", STOP" : ", pause"));
            const Order a = confirmed(QStringLiteral("%1").arg(++n, 10, 10, QLatin1Char('0')));
            const Order b = confirmed(QStringLiteral("%1").arg(++n, 10, 10, QLatin1Char('0')));
            beat();
            ASSERT_EQ(live(a.id).state, OrderState::submitted);
            const qint64 job = *live(a.id).jobID;
            cups->setJobState(job, FakeCups::JobState::processing);
            auto gate = std::make_shared<Gate>();
            // A hold would stop at this gate; arrived() stays 0 if none is sent.
            cups->holdNextCommand(gate); // would catch a hold
            cups->setAnswering(row.answering);

            if (viaStop)
                state->stop();
            else
                state->togglePause(a.id);
            // The pause shows at once, before CUPS has given the job's state.
            EXPECT_EQ(live(a.id).state, OrderState::paused); // at once, until CUPS has told
            state->tick();
            // b waits while a's pause is still open.
            EXPECT_EQ(live(b.id).state, OrderState::ready); // not yet past the paused order
            ASSERT_TRUE(settle(*state));
            cups->setAnswering(true);
            // Once settled, a is back to submitted with the row's notice, the archive agrees, and
            // the job is still processing.
            EXPECT_EQ(live(a.id).state, OrderState::submitted);
            EXPECT_EQ(live(a.id).message, QString::fromUtf8(row.message));
            EXPECT_EQ(archived(a.id), live(a.id));
            EXPECT_EQ(gate->arrived(), 0);
            EXPECT_EQ(cups->job(job)->state, FakeCups::JobState::processing);
            if (viaStop) {
                state->start();
                ASSERT_TRUE(settle(*state));
                EXPECT_EQ(live(a.id).state, OrderState::submitted);
            }
            // Neither a hold nor a release was ever sent, so no banner appears.
            EXPECT_EQ(cups->calls("hold") + cups->calls("release"), 0);
            EXPECT_FALSE(state->banner());
            beat();
            // a's processing job still holds the queue, so b stays ready.
            EXPECT_EQ(live(b.id).state, OrderState::ready); // the printing job holds the queue

            gate->open();
            // Removes the gate for later commands, then finishes a's job.
            cups->holdNextCommand(nullptr);
            cups->setJobState(job, FakeCups::JobState::completed);
            beat();
            EXPECT_EQ(live(a.id).state, OrderState::completed);
            // b is cancelled so no ready order is left for the next run.
            state->cancel(b.id);
        }
    }
}

} // namespace
