// The order lifecycle outside the print queue: numbers, drafts, paper
// choice, confirmation with its checks, saving, reprints and the log.
#include "AppStateFixture.h"

#include "model/Pricing.h"
#include "model/TextHelpers.h"

namespace {

// Builds a paper whose name and label are both `name`, measuring w × h mm, with the four fields
// after the size set to 3. The last flag comes from `custom`, so a test can tell papers from the
// settings apart from those the printer reports.
PaperSize paper(const char* name, double w, double h, bool custom = false)
{
    return PaperSize{name, name, w, h, 3, 3, 3, 3, false, custom};
}

class OrderLifecycleTest : public AppStateFixture {
protected:
    // Adds a roll-printer queue to the fake CUPS and forces a printer refresh. settle() waits for
    // the background refresh to finish, and only then can the profile be checked for the roll
    // kind.
    void useRollPrinter()
    {
        cups->addQueue(QStringLiteral("EPSON_SL_D700"), PrinterKind::epsonD700);
        state->refreshPrinter(true);
        ASSERT_TRUE(settle(*state));
        ASSERT_EQ(state->profile().kind, PrinterKind::epsonD700);
    }

    // Unlike the roll helper, this one writes the queue name into the settings before the refresh.
    // That way the refreshed profile is built from this sheet queue and its `papers`.
    void useSheetPrinter(const QList<PaperSize>& papers)
    {
        cups->addQueue(QStringLiteral("Ofis"), PrinterKind::sheet, QStringLiteral("ipp://ofis/ipp"), papers);
        AppSettings s = state->settings();
        s.printerQueue = QStringLiteral("Ofis");
        state->setSettings(s);
        state->refreshPrinter(true);
        ASSERT_TRUE(settle(*state));
        ASSERT_EQ(state->profile().kind, PrinterKind::sheet);
    }

    // The change is made on a copy and handed back through setSettings. Tests rely on that path
    // both for AppState to see the change and for it to reach settings.json.
    void changeSettings(const std::function<void(AppSettings&)>& change)
    {
        AppSettings s = state->settings();
        change(s);
        state->setSettings(s);
    }

    // Makes every archive write fail from now on.
    void breakArchive()
    {
        // Both triggers abort inside SQLite with the same message text. The failure therefore
        // comes from the database layer itself, and a test can check that this text survives into
        // the error shown to the user.
        storage->db().exec(QStringLiteral(
            "CREATE TRIGGER krm_full BEFORE INSERT ON orders BEGIN SELECT RAISE(ABORT, 'disk dolu'); END;"
            "CREATE TRIGGER krm_full2 BEFORE UPDATE ON orders BEGIN SELECT RAISE(ABORT, 'disk dolu'); END;"));
    }

    // Only AppError is caught, so any other exception still fails the test. The "(no error)"
    // sentinel turns a call that did not throw into a readable string mismatch instead of an empty
    // message.
    QString errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const AppError& e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }
};

// Each row: counter 1 with an empty archive gives 0000000001 and leaves 2. Counter 5 with 41
// archived is raised past the archive to 42, leaving 43. Counter 100, already above 41, is used as
// it is. The counter left behind must match both in memory and in settings.json.
TEST_F(OrderLifecycleTest, NextOrderNumberGuardedByTheArchive)
{
    struct Row {
        qint64 counter;
        std::optional<qint64> archived; // the highest id in the archive
        QString id;
        qint64 counterAfter;
    };
    for (const Row& row : {Row{1, {}, "0000000001", 2}, Row{5, 41, "0000000042", 43}, Row{100, 41, "0000000100", 101}}) {
        SCOPED_TRACE(row.counter);
        // Each row starts from an empty orders table, so only that row's archived id can lift the
        // counter.
        storage->db().exec(QStringLiteral("DELETE FROM orders"));
        if (row.archived)
            storage->db().save(Order{.id = QStringLiteral("%1").arg(*row.archived, 10, 10, QLatin1Char('0')),
                                     .preset = Preset{1, "10x15", 102, 152}});
        // The state is built after seeding so it sees this row's archive. The counter is set
        // afterwards so the seeding cannot overwrite it.
        makeState();
        changeSettings([&](AppSettings& s) { s.nextOrderNumber = row.counter; });
        EXPECT_EQ(state->nextOrderID(), row.id);
        EXPECT_EQ(state->settings().nextOrderNumber, row.counterAfter);
        EXPECT_EQ(storage->load<AppSettings>("settings.json")->nextOrderNumber, row.counterAfter);
    }
}

TEST_F(OrderLifecycleTest, DraftFromReadableFiles)
{
    makeState();
    // The two photos differ in size and colour, so each PhotoItem can be matched to its file by
    // its pixel dimensions.
    const QString ten = writeJpeg(dir.filePath("in/IMG_10.jpg"), 80, 50);
    const QString nine = writeJpeg(dir.filePath("in/IMG_9.jpg"), 30, 70, Qt::blue);
    Preset preset{4, QStringLiteral("13x18"), 127, 178};
    preset.layout = QStringLiteral("Fit");
    // The preset's initial yellow value and the "Fit" layout are expected in each photo's
    // adjustments, via initialAdjustments.
    preset.initial.y = 2;

    const Order draft = state->makeDraft({ten, nine}, preset);
    EXPECT_EQ(draft.id, "0000000001");
    EXPECT_EQ(draft.state, OrderState::draft);
    EXPECT_EQ(draft.created, clock->now());
    EXPECT_EQ(draft.preset, preset);
    EXPECT_EQ(draft.rollWidth, state->settings().rollWidth);
    EXPECT_FALSE(draft.paper); // no sheet printer
    ASSERT_EQ(draft.photos.size(), 2);
    // With sortByName on, IMG_9 sorts before IMG_10: digit runs are compared by value, not
    // character by character.
    EXPECT_EQ(draft.photos[0].originalName, "IMG_9.jpg");
    EXPECT_EQ(draft.photos[1].originalName, "IMG_10.jpg");
    EXPECT_EQ(draft.photos[0].pixelWidth, 30);
    EXPECT_EQ(draft.photos[0].pixelHeight, 70);
    EXPECT_EQ(draft.photos[0].copies, 1);
    EXPECT_EQ(draft.photos[0].adjustments, state->initialAdjustments(preset));
    EXPECT_TRUE(draft.photos[0].adjustments.fit);
    EXPECT_EQ(draft.photos[0].adjustments.y, 2);
    for (const PhotoItem& p : draft.photos)
        EXPECT_TRUE(QFileInfo(storage->assetURL(p.asset)).isFile());
    // The comment is the first photo's name (after sorting) without its extension.
    EXPECT_EQ(draft.comment, "IMG_9");
    EXPECT_EQ(draft.customer, "");
    // A draft comes out already priced: running Pricing::apply again must change nothing.
    Order priced = draft;
    Pricing::apply(priced);
    EXPECT_EQ(priced, draft);
    EXPECT_FALSE(archived(draft.id)); // not stored

    // With sorting off the files keep the order they were given in, so IMG_10 leads and names the
    // comment.
    changeSettings([](AppSettings& s) { s.sortByName = false; });
    // Called without a preset, makeDraft falls back to the default preset.
    const Order unsorted = state->makeDraft({ten, nine});
    EXPECT_EQ(unsorted.photos[0].originalName, "IMG_10.jpg");
    EXPECT_EQ(unsorted.comment, "IMG_10");
    EXPECT_EQ(unsorted.preset, state->defaultPreset());

    // An empty file list still gives a draft, with no photos and no comment. It is numbered 3
    // because each earlier makeDraft used up one number even though nothing was stored.
    const Order empty = state->makeDraft({});
    EXPECT_TRUE(empty.photos.isEmpty());
    EXPECT_EQ(empty.comment, "");
    EXPECT_EQ(empty.id, "0000000003");
}

TEST_F(OrderLifecycleTest, DraftWithAnUnreadableFileUsesUpItsNumber)
{
    makeState();
    const QString good = writeJpeg(dir.filePath("in/a.jpg"));
    const QString text = dir.filePath("in/notlar.jpg");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes that are not a JPEG, under a .jpg name, so the extension alone cannot pass the
        // file.
        f.write("bu bir fotoğraf değil");
    }
    // The error names the file that failed. The whole draft is abandoned and nothing is returned.
    EXPECT_EQ(errorOf([&] { state->makeDraft({good, text}); }), "notlar.jpg bir fotoğraf olarak okunamadı.");
    // The photo before it stays in the store; the number stays used.
    EXPECT_EQ(QDir(storage->assets()).entryList(QDir::Files).size(), 1);
    // Number 1 went to the failed draft, so the next draft gets 2 and no order lands in the list.
    EXPECT_EQ(state->makeDraft({}).id, "0000000002");
    EXPECT_TRUE(state->orders().isEmpty());
}

// A window's draft: the photos are copied in the background, the draft is
// made on the main thread once; an unreadable file is an error, and a window
// closed meanwhile hears nothing.
TEST_F(OrderLifecycleTest, DraftInTheBackground)
{
    makeState();
    const QString b = writeJpeg(dir.filePath("in/b 10.jpg"));
    const QString a = writeJpeg(dir.filePath("in/b 9.jpg"), 40, 60);
    // The window object is the lifetime context for the callbacks. While it exists, they may run.
    QObject window;
    std::optional<Order> made;
    QString error;
    QThread* madeOn = nullptr;
    // No preset is given (nullopt), so the default one is used, as in the synchronous path.
    state->makeDraftInBackground({b, a}, std::nullopt, &window, [&](const Order& o) {
        made = o;
        madeOn = QThread::currentThread();
    }, [&](const QString& e) { error = e; });
    EXPECT_FALSE(made); // not before the copies are done
    ASSERT_TRUE(settle(*state));
    ASSERT_TRUE(made);
    EXPECT_TRUE(error.isEmpty());
    // The success callback runs on the test's own thread, which is the main thread, not on a
    // copying thread.
    EXPECT_EQ(madeOn, QThread::currentThread());
    EXPECT_EQ(made->id, "0000000001");
    ASSERT_EQ(made->photos.size(), 2);
    EXPECT_EQ(made->photos[0].originalName, "b 9.jpg"); // digit runs by value
    EXPECT_EQ(made->photos[0].pixelWidth, 40);
    EXPECT_TRUE(QFileInfo(storage->assetURL(made->photos[1].asset)).isFile());
    EXPECT_TRUE(state->orders().isEmpty()); // not stored

    const QString text = dir.filePath("in/notlar.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not");
    }
    // Reset so that, in the next run, a missing success callback can be seen.
    made.reset();
    // One good file and one text file: the whole draft fails, and only the error callback runs,
    // naming the text file.
    state->makeDraftInBackground({a, text}, std::nullopt, &window, [&](const Order& o) { made = o; },
                                 [&](const QString& e) { error = e; });
    ASSERT_TRUE(settle(*state));
    EXPECT_FALSE(made);
    EXPECT_EQ(error, "notlar.txt bir fotoğraf olarak okunamadı.");

    error.clear();
    {
        QObject closed;
        state->makeDraftInBackground({a}, std::nullopt, &closed, [&](const Order& o) { made = o; },
                                     [&](const QString& e) { error = e; });
    }
    ASSERT_TRUE(settle(*state));
    EXPECT_FALSE(made);
    EXPECT_TRUE(error.isEmpty());
}

// initialAdjustments starts from preset.initial but sets rotation back to 0, zoom to 1 and offsetX
// to 0, and copies isTemplate from the preset. A correction name missing from the library applies
// nothing.
TEST_F(OrderLifecycleTest, InitialAdjustmentsOfAPreset)
{
    makeState();
    Preset p{1, "10x15", 102, 152};
    p.initial.y = 3;
    p.initial.zoom = 2;
    p.initial.rotation = 90;
    p.initial.offsetX = 0.4;
    p.isTemplate = true;
    p.correctionName = QStringLiteral("Kütüphanede yok");
    Adjustments expected = p.initial;
    expected.rotation = 0;
    expected.zoom = 1;
    expected.offsetX = 0;
    expected.isTemplate = true;
    EXPECT_EQ(state->initialAdjustments(p), expected);

    // A correction name found in the library replaces the preset's initial values entirely,
    // dropping y = 3 and the rest. Only the auto flag, the auto strength and isTemplate are then
    // laid over it.
    p.correctionName = QStringLiteral("Siyah beyaz");
    p.autoCorrect = true;
    p.autoStrength = 0.4;
    Adjustments named = AppState::defaultCorrections()[2].adjustments;
    named.isAuto = true;
    named.autoStrength = 0.4;
    named.isTemplate = true;
    EXPECT_EQ(state->initialAdjustments(p), named);
}

TEST_F(OrderLifecycleTest, SheetPaperChoice)
{
    makeState();
    const PaperSize card = paper("4x6", 101.6, 152.4);
    const PaperSize a4 = paper("A4", 210, 297);
    const PaperSize mine = paper("Custom.13x18", 127, 178, true);
    changeSettings([&](AppSettings& s) { s.customPapers = {mine}; });
    useSheetPrinter({card, a4});

    // allPapers lists the printer's papers first, then the custom papers from the settings.
    EXPECT_EQ(state->allPapers(), (QList<PaperSize>{card, a4, mine}));
    const Preset small{1, "10x15", 102, 152};
    EXPECT_EQ(state->paperFor(small), card);
    // A chosen paper is taken when the preset fits on it …
    changeSettings([](AppSettings& s) { s.sheetPaper = QStringLiteral("A4"); });
    EXPECT_EQ(state->paperFor(small), a4);
    // … else the best one is.
    const Preset big{2, "20x30", 203, 305};
    changeSettings([](AppSettings& s) { s.sheetPaper = QStringLiteral("4x6"); });
    EXPECT_EQ(state->paperFor(big), std::nullopt);
    // A sheet-printer draft takes its paper from paperFor, here the chosen 4x6.
    EXPECT_EQ(state->makeDraft({}, small).paper, card);
}

TEST_F(OrderLifecycleTest, ConfirmChecksInOrderAndChangesNothingOnFailure)
{
    Order base = storedPhotoOrder("0000000010", OrderState::draft);
    storage->db().save(base);
    makeState();
    useRollPrinter();

    // An asset name the store does not hold, so the check for missing photos fails on it.
    const QString missing = QStringLiteral("0000000000000000000000000000000000000000000000000000000000000000.jpg");
    struct Row {
        const char* what;
        std::function<void(Order&)> change;
        QString error;
    };
    // Each row also breaks checks that come later in the order. "no prints" adds a missing photo,
    // and "geometry" zeroes the copies. The expected message proves the earlier check wins.
    const std::vector<Row> rows{
        {"geometry", [](Order& o) { o.preset = Preset{5, "Poster", 300, 400}; o.photos[0].copies = 0; },
         "Poster"},
        {"no prints", [&](Order& o) { o.photos[0].copies = 0; o.photos.append(PhotoItem{.asset = missing, .originalName = "yok.jpg"}); o.photos.last().copies = 0; },
         "En az bir fotoğrafın adedi 1 olmalı."},
        {"5001 prints", [](Order& o) { o.photos[0].copies = 5001; }, "Bir siparişte en fazla 5000 baskı olabilir."},
        {"missing photo", [&](Order& o) { o.photos.append(PhotoItem{.asset = missing, .originalName = "yok.jpg"}); },
         "yok.jpg arşivde bulunamadı."},
        {"package tariff", [](Order& o) { o.preset.packages = {PackagePrice{.photos = 10, .total = 100}}; o.manualPrice.reset(); },
         "Bu fotoğraf adedi için paket tarifesi yok. Müşteri fiyatını elle girin veya Preset → paket tarifesi ekleyin."},
    };
    // Pricing is switched on so the package-tariff check runs. Its row leaves only a 10-photo
    // package and no manual price.
    changeSettings([](AppSettings& s) { s.pricing = true; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Order attempt = base;
        row.change(attempt);
        const QString error = errorOf([&] { state->confirm(attempt); });
        EXPECT_TRUE(error.startsWith(row.error)) << error.toStdString();
        // After every failure, the archive, the order list and the selection must all be exactly
        // as before.
        EXPECT_EQ(archived(base.id), base);
        ASSERT_EQ(state->orders().size(), 1);
        EXPECT_EQ(state->orders().first(), base);
        EXPECT_FALSE(state->selection());
    }

    // 5000 prints pass.
    Order most = base;
    most.photos[0].copies = 5000;
    state->confirm(most);
    EXPECT_EQ(archived(base.id)->state, OrderState::ready);
}

TEST_F(OrderLifecycleTest, ConfirmOnASheetPrinterNeedsAPaperUnlessInPdfMode)
{
    Order order = storedPhotoOrder("0000000010", OrderState::draft);
    order.preset = Preset{3, "15x21", 152, 216};
    storage->db().save(order);
    makeState();
    useSheetPrinter({paper("4x6", 101.6, 152.4)});

    // The error names the preset with its size and the printer profile's title, because the only
    // offered paper is 4x6.
    EXPECT_EQ(errorOf([&] { state->confirm(order); }),
              "15x21 (152 × 216 mm) için " + state->profile().title()
                  + " yazıcısında uygun kâğıt ölçüsü yok. Settings → Kâğıt Ölçüleri'nden ekleyin.");
    EXPECT_EQ(archived(order.id), order);

    // In PDF mode the paper test passes and the roll geometry is made.
    changeSettings([](AppSettings& s) { s.pdfMode = true; });
    state->confirm(order);
    const Order confirmed = *archived(order.id);
    EXPECT_EQ(confirmed.state, OrderState::ready);
    EXPECT_FALSE(confirmed.paper);

    // A stored paper no longer offered is replaced before the checks.
    Order small = storedPhotoOrder("0000000011", OrderState::draft);
    small.paper = paper("Eski", 100, 150);
    // pdfMode is still on here, yet the stale "Eski" paper ends up replaced by the offered 4x6.
    state->confirm(small);
    EXPECT_EQ(archived(small.id)->paper, paper("4x6", 101.6, 152.4));
}

TEST_F(OrderLifecycleTest, ConfirmQueuesBehindTheReadyOrders)
{
    makeState();
    useRollPrinter();
    Order first = storedPhotoOrder("0000000001", OrderState::draft);
    first.message = QStringLiteral("eski mesaj");
    state->confirm(first);
    Order a = *archived(first.id);
    EXPECT_EQ(a.state, OrderState::ready);
    EXPECT_EQ(a.approvedAt, clock->now());
    // With no other ready order, the queue position is the current time in seconds plus 1.
    EXPECT_DOUBLE_EQ(a.queuePos, double(clock->now().toSecsSinceEpoch()) + 1.0);
    EXPECT_EQ(a.message, "");
    EXPECT_EQ(state->selection(), first.id);
    EXPECT_EQ(state->orders().first(), a);

    // With ready orders at 10 and 12 the next goes to 13; confirming one of
    // them again moves it behind the others.
    Order ten = storedPhotoOrder("0000000002");
    ten.queuePos = 10;
    Order twelve = storedPhotoOrder("0000000003");
    twelve.queuePos = 12;
    // `a` is put back to draft first. Otherwise its queuePos of now + 1 would be the highest ready
    // position, and the next order would queue behind it instead of at 13.
    a.state = OrderState::draft;
    ASSERT_TRUE(state->persist(a));
    ASSERT_TRUE(state->persist(ten));
    ASSERT_TRUE(state->persist(twelve));
    state->confirm(storedPhotoOrder("0000000004", OrderState::draft));
    EXPECT_DOUBLE_EQ(archived("0000000004")->queuePos, 13);
    // Re-confirming a ready order ignores its own old position of 10. It goes one past the
    // highest, which is 13, so it lands at 14.
    state->confirm(ten);
    EXPECT_DOUBLE_EQ(archived("0000000002")->queuePos, 14);
}

TEST_F(OrderLifecycleTest, StaleCopiesAreRefused)
{
    makeState();
    useRollPrinter();
    const Order editorCopy = storedPhotoOrder("0000000005", OrderState::ready);
    // For each later state the archive has moved on while the editor still holds the ready copy.
    // Both confirm and saveDraft must refuse with the live state's title and leave the archive
    // alone.
    for (OrderState live : {OrderState::rendering, OrderState::submitted, OrderState::paused, OrderState::completed}) {
        SCOPED_TRACE(live.rawValue().toStdString());
        Order now = editorCopy;
        now.state = live;
        now.jobID = 77;
        ASSERT_TRUE(state->persist(now));
        const QString expected = "Sipariş bu arada \"" + live.title() + "\" durumuna geçti; bu düzenleme kaydedilmedi.";
        EXPECT_EQ(errorOf([&] { state->confirm(editorCopy); }), expected);
        EXPECT_EQ(errorOf([&] { state->saveDraft(editorCopy); }), expected);
        EXPECT_EQ(archived(editorCopy.id), now);
    }
    // A finished order edited as finished may still be saved.
    Order done = editorCopy;
    done.state = OrderState::completed;
    done.comment = QStringLiteral("teslim edildi");
    state->saveDraft(done);
    EXPECT_EQ(archived(done.id)->comment, "teslim edildi");
    EXPECT_EQ(archived(done.id)->state, OrderState::completed);
}

TEST_F(OrderLifecycleTest, AFailedArchiveWriteIsReportedToTheEditor)
{
    Order order = storedPhotoOrder("0000000007", OrderState::draft);
    storage->db().save(order);
    makeState();
    useRollPrinter();
    breakArchive();

    // The error starts with the save-failure prefix and carries the database's own message. The
    // same text must appear in the banner.
    const QString confirmError = errorOf([&] { state->confirm(order); });
    EXPECT_TRUE(confirmError.startsWith("Kayıt yapılamadı: ")) << confirmError.toStdString();
    EXPECT_TRUE(confirmError.contains("disk dolu"));
    EXPECT_EQ(state->banner(), confirmError);
    // A failed write changes nothing in memory: the list keeps the old order, the selection stays
    // on it, and no backup is scheduled.
    EXPECT_EQ(state->orders().first(), order);
    EXPECT_EQ(state->selection(), order.id);
    EXPECT_FALSE(state->backupPending());

    Order edited = order;
    edited.customer = QStringLiteral("Ayşe");
    EXPECT_TRUE(errorOf([&] { state->saveDraft(edited); }).startsWith("Kayıt yapılamadı: "));
    EXPECT_EQ(state->orders().first(), order);
}

TEST_F(OrderLifecycleTest, SaveDraftAndMarkCompleted)
{
    makeState();
    // The third argument becomes the printed-sheet count that markCompleted reports later.
    Order ready = storedPhotoOrder("0000000001", OrderState::ready, 3);
    ready.approvedAt = clock->now();
    ready.queuePos = 9;
    ASSERT_TRUE(state->persist(ready));
    // saveDraft turns a ready order back into a draft but keeps its queuePos and approvedAt.
    state->saveDraft(ready);
    Order draft = *archived(ready.id);
    EXPECT_EQ(draft.state, OrderState::draft);
    EXPECT_EQ(draft.queuePos, 9);
    EXPECT_EQ(draft.approvedAt, ready.approvedAt);
    EXPECT_EQ(state->selection(), ready.id);
    EXPECT_TRUE(state->activeOrders().first().state == OrderState::draft);

    state->markCompleted(ready.id, QStringLiteral("Elle tamamlandı olarak işaretlendi."));
    const Order done = *archived(ready.id);
    EXPECT_EQ(done.state, OrderState::completed);
    EXPECT_EQ(done.completedAt, clock->now());
    EXPECT_EQ(done.printedSheets, 3);
    EXPECT_EQ(done.message, "Elle tamamlandı olarak işaretlendi.");
    EXPECT_TRUE(state->activeOrders().isEmpty());
    // An id that is not archived is ignored, and no order is created for it.
    state->markCompleted(QStringLiteral("0000009999"), QStringLiteral("x")); // unknown: nothing
    EXPECT_FALSE(archived("0000009999"));
}

TEST_F(OrderLifecycleTest, ReprintFields)
{
    makeState();
    useSheetPrinter({paper("4x6", 101.6, 152.4)});
    // The current roll width (127) differs from the old order's (152), so the test can see which
    // one the reprint takes.
    changeSettings([](AppSettings& s) { s.rollWidth = 127; });
    Order old = storedPhotoOrder("0000000003", OrderState::completed, 2);
    old.approvedAt = clock->now().addDays(-3);
    old.completedAt = clock->now().addDays(-2);
    old.deliveryDate = clock->now().addDays(-1);
    old.company = QStringLiteral("Işık Ltd.");
    old.phone = QStringLiteral("0532");
    old.comment = QStringLiteral("düğün");
    old.manualPrice = 40;
    old.discount = 5;
    old.sale = 35;
    old.priced = true;
    old.paid = true;
    old.queuePos = 123;
    old.jobID = 17;
    old.printer = QStringLiteral("EPSON_SL_D700");
    old.message = QStringLiteral("CUPS kuyruğu tamamladı (iş 17).");
    old.printedSheets = 2;
    old.rollWidth = 152;
    old.preset.price = 99; // the order's own copy goes over, not the library's

    // Moves the fake clock on, so the reprint's created time differs from the old order's times.
    clock->advance(60);
    const Order r = state->reprint(old);
    Order expected = old;
    // The reprint takes the next fresh number, 0000000001. Customer, company, comment, prices and
    // the preset copy carry over, while timestamps, job, printer, message, sheet count and payment
    // are cleared.
    expected.id = "0000000001";
    expected.created = clock->now();
    expected.approvedAt.reset();
    expected.completedAt.reset();
    expected.state = OrderState::draft;
    expected.jobID.reset();
    expected.printer.clear();
    expected.message.clear();
    expected.printedSheets = 0;
    expected.paid = false;
    expected.reprintOf = old.id;
    expected.rollWidth = 127;
    expected.paper = paper("4x6", 101.6, 152.4);
    // The expected copy is priced with the same rules, so the price fields follow the current
    // pricing of the carried preset.
    Pricing::apply(expected);
    EXPECT_EQ(r, expected);
    EXPECT_FALSE(archived(r.id));

    // reprintCopy: the given id and roll, paper and prices as they were.
    const Order copy = AppState::reprintCopy(old, QStringLiteral("0000000099"), 89, clock->now());
    // Unlike reprint, reprintCopy is static. It uses the id, roll and time it is given, and
    // neither re-picks the paper nor re-prices.
    EXPECT_EQ(copy.id, "0000000099");
    EXPECT_EQ(copy.rollWidth, 89);
    EXPECT_EQ(copy.paper, old.paper);
    EXPECT_EQ(copy.sale, old.sale);
    EXPECT_EQ(copy.reprintOf, old.id);
    EXPECT_EQ(copy.state, OrderState::draft);
}

TEST_F(OrderLifecycleTest, UpdateInfoReachesArchivedOrders)
{
    Order old = storedPhotoOrder("0000000001", OrderState::completed);
    old.created = clock->now().addYears(-2);
    storage->db().save(old);
    // 200 newer orders are added beside the two-year-old one.
    for (int i = 2; i <= 201; ++i)
        storage->db().save(Order{.id = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')),
                                 .state = OrderState::completed, .preset = Preset{1, "10x15", 102, 152}});
    makeState();
    // The state loads 200 of the 201 archived orders, and the old one is not among them.
    ASSERT_EQ(state->orders().size(), 200);
    state->updateInfo(old.id, "Zeynep", "Çiçek AŞ", "0555", "teslim", true);
    Order expected = old;
    expected.customer = "Zeynep";
    expected.company = "Çiçek AŞ";
    expected.phone = "0555";
    expected.comment = "teslim";
    expected.paid = true;
    EXPECT_EQ(archived(old.id), expected);
    // updateInfo reaches an order that was not loaded. It writes the order to the archive and puts
    // it at the front of the list, which brings the count to 201.
    EXPECT_EQ(state->orders().first(), expected);
    state->updateInfo("0000009999", "x", "", "", "", false); // unknown: nothing
    EXPECT_EQ(state->orders().size(), 201);
    // Without a paid mark the stored one stays.
    state->updateInfo(old.id, "Zeynep", "Çiçek AŞ", "0555", "teslim", std::nullopt);
    EXPECT_TRUE(archived(old.id)->paid);
}

TEST_F(OrderLifecycleTest, MaintenanceLogKeepsTheSixtyNewest)
{
    makeState();
    // 61 entries are written into a log that keeps 60.
    for (int i = 1; i <= 61; ++i)
        state->logMaintenance(QStringLiteral("Kafa temizliği %1").arg(i));
    const QStringList log = state->settings().maintenanceLog;
    ASSERT_EQ(log.size(), 60);
    // The newest entry comes first, prefixed with the date and " · ". Entry 1, the oldest, is the
    // one dropped.
    EXPECT_EQ(log.first(), trDate(clock->now()) + " · Kafa temizliği 61");
    EXPECT_EQ(log.last(), trDate(clock->now()) + " · Kafa temizliği 2");
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->maintenanceLog, log);
    EXPECT_FALSE(state->backupPending());
}

} // namespace
