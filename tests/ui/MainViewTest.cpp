// The main window's contents: its notice bars, photo drops, the toast, the
// status bar's pickers and totals, the job buttons and edit tiles per state,
// and a window that stays responsive while CUPS commands hang.
#include "MainViewFixture.h"

#include "Screenshot.h"
#include "ui/AlertBar.h"
#include "ui/JobButton.h"
#include "ui/JobControls.h"
#include "ui/MainStatusBar.h"
#include "ui/MainToolbar.h"
#include "ui/OrderTable.h"
#include "ui/OrderTableModel.h"
#include "ui/PopMenu.h"
#include "ui/RoundButton.h"
#include "ui/ToolTile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

namespace {

// Adds helpers to MainViewFixture that change settings, feed printer reasons through FakeCups,
// make archive writes fail and drop files onto the view.
class MainViewTest : public MainViewFixture {
protected:
    // Edits a copy of the current settings and hands it back through setSettings, the path the
    // view reacts to.
    void setSettings(const std::function<void(AppSettings&)>& change)
    {
        AppSettings s = state->settings();
        change(s);
        state->setSettings(s);
    }

    void reasons(const QStringList& list)
    {
        // Sets the reasons on the queue's snapshot, then forces a printer refresh and settles, so
        // the bars show the new reasons before the checks.
        cups->setSnapshot(QStringLiteral("EPSON_SL_D700"), [&](PrinterSnapshot& s) { s.reasons = list; });
        state->refreshPrinter(true);
        settle(*state);
    }

    void breakArchive()
    {
        // A trigger that aborts every UPDATE on orders with a disk-full message, so the next
        // persist of an existing order fails.
        storage->db().exec(QStringLiteral(
            "CREATE TRIGGER krm_full BEFORE UPDATE ON orders BEGIN SELECT RAISE(ABORT, 'disk dolu'); END;"));
    }

    // Drops the files on the view and lets the draft be made.
    void drop(const QStringList& files)
    {
        // The same mime data serves both the enter and the drop event and is freed after them.
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        mime->setUrls(urls);
        // The events arrive at the horizontal middle of the view, 40 pixels from the top.
        const QPoint at(view->width() / 2, 40);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.get(), &event);
        EXPECT_TRUE(event.isAccepted());
        // The view must turn the offered copy-or-move into a copy, so dropped originals stay where
        // they are.
        EXPECT_EQ(event.dropAction(), Qt::CopyAction);
        delete mime;
        // Queued events run, the state's work settles, and then any events posted while settling
        // run.
        flush();
        settle(*state);
        flush();
    }

    // The keys of open editor windows, which start with "editor-".
    QStringList editors() const
    {
        QStringList out;
        for (const QString& k : Windows::openKeys())
            if (k.startsWith("editor-"))
                out << k;
        return out;
    }

    // Empty for a hidden bar, so one comparison checks both visibility and text.
    QString barText(AlertBar* bar) const { return bar->isVisible() ? bar->text() : QString(); }
};

TEST_F(MainViewTest, NoticeBars)
{
    makeView();
    const QString pdf = QStringLiteral("PDF modu açık — baskılar yazıcıya değil /tmp/Çıktı klasörüne kaydedilir.");
    EXPECT_FALSE(view->bannerBar()->isVisible());
    EXPECT_FALSE(view->pdfBar()->isVisible());
    EXPECT_FALSE(view->updateBar()->isVisible());
    EXPECT_FALSE(view->liveBar()->isVisible());

    // A printer notice with two live reasons.
    reasons({QStringLiteral("media-empty-error"), QStringLiteral("cover-open-report")});
    ASSERT_TRUE(state->banner());
    EXPECT_EQ(barText(view->bannerBar()), *state->banner());
    EXPECT_EQ(view->bannerBar()->link()->text(), "Ayrıntılar →");
    EXPECT_EQ(barText(view->liveBar()),
              QStringLiteral("Canlı yazıcı uyarısı: ") + PrinterSnapshot::reasonText("media-empty-error")
                  + QStringLiteral(" · ") + PrinterSnapshot::reasonText("cover-open-report"));
    EXPECT_EQ(view->liveBar()->link()->text(), "Kontrol et →");
    // The live bar's link opens the printer window.
    view->liveBar()->link()->click();
    EXPECT_TRUE(Windows::openKeys().contains("printer"));

    // PDF mode hides the printer's notices, not a failed save.
    setSettings([](AppSettings& s) {
        s.pdfMode = true;
        s.pdfFolder = QStringLiteral("/tmp/Çıktı");
    });
    EXPECT_FALSE(view->bannerBar()->isVisible());
    EXPECT_FALSE(view->liveBar()->isVisible());
    EXPECT_EQ(barText(view->pdfBar()), pdf);
    EXPECT_EQ(view->pdfBar()->link()->text(), "Ayarlar →");
    Order o = order("0000000001", OrderState::draft);
    // With the trigger in place, persisting order 0000000001 fails. The save error shows in the
    // banner even in PDF mode, placed above the PDF bar.
    breakArchive();
    o.customer = QStringLiteral("Ayşe");
    EXPECT_FALSE(state->persist(o));
    EXPECT_TRUE(barText(view->bannerBar()).startsWith("Kayıt yapılamadı: "));
    EXPECT_EQ(barText(view->pdfBar()), pdf);
    EXPECT_LT(view->bannerBar()->y(), view->pdfBar()->y());

    // A printer that is not found has no live bar.
    setSettings([](AppSettings& s) { s.pdfMode = false; });
    // An unfound printer with PDF mode off shows neither the live bar nor the PDF bar.
    cups->setSnapshot(QStringLiteral("EPSON_SL_D700"), [](PrinterSnapshot& s) { s.found = false; });
    state->refreshPrinter(true);
    settle(*state);
    EXPECT_FALSE(view->liveBar()->isVisible());
    EXPECT_FALSE(view->pdfBar()->isVisible());
}

// CUPS lists its own bookkeeping among the reasons while a job prints: no
// alarm for it, but a real condition beside it still shows, in Turkish.
TEST_F(MainViewTest, CupsBookkeepingRaisesNoLiveBar)
{
    makeView();
    // A bookkeeping reason on its own raises neither the live bar nor the banner.
    reasons({QStringLiteral("cups-waiting-for-job-completed")});
    EXPECT_FALSE(view->liveBar()->isVisible());
    EXPECT_FALSE(view->bannerBar()->isVisible());

    // Beside the bookkeeping reason, a reason with a known text shows that text, and an unknown
    // one shows its raw name after a generic prefix.
    reasons({QStringLiteral("cups-waiting-for-job-completed"), QStringLiteral("marker-supply-low-warning"),
             QStringLiteral("toner-low-report")});
    EXPECT_EQ(barText(view->liveBar()),
              QStringLiteral("Canlı yazıcı uyarısı: Mürekkep azaldı · Yazıcı bildirimi: toner-low-report"));
}

TEST_F(MainViewTest, UpdateBarFollowsTheInstallOnlyWhileItRuns)
{
    makeView();
    UpdateInfo info;
    info.version = QStringLiteral("1.4.0");
    info.notes = QStringLiteral("Ölçü düzeltmeleri");
    state->setUpdate(info);
    // The bar shows the version and the notes, with a visible link to install now.
    EXPECT_EQ(barText(view->updateBar()), "Yeni sürüm hazır: 1.4.0 — Ölçü düzeltmeleri");
    EXPECT_EQ(view->updateBar()->link()->text(), "Şimdi güncelle →");
    EXPECT_TRUE(view->updateBar()->link()->isVisible());

    // A manual check's status does not replace the notes.
    state->checkUpdates(true);
    // A manual check settles and the same info is set again; the notes must survive rather than
    // give way to the check's status.
    settle(*state);
    state->setUpdate(info);
    EXPECT_EQ(barText(view->updateBar()), "Yeni sürüm hazır: 1.4.0 — Ölçü düzeltmeleri");

    // Clicking the link starts the install, and held must be set by then. While the install runs,
    // the notes give way to a preparing text and the link is hidden.
    view->updateBar()->link()->click();
    EXPECT_TRUE(state->installing());
    ASSERT_TRUE(held);
    EXPECT_EQ(barText(view->updateBar()), "Yeni sürüm hazır: 1.4.0 — Hazırlanıyor…");
    EXPECT_FALSE(view->updateBar()->link()->isVisible());
    // Finishing and dropping the held install lets the state settle before teardown.
    held->finish();
    held.reset();
    settle(*state);
}

TEST_F(MainViewTest, DroppedPhotosMakeOneDraft)
{
    makeView();
    const QString a = writeJpeg(dir.filePath("bırakılan/a.jpg"));
    const QString b = writeJpeg(dir.filePath("bırakılan/b.jpg"));
    const QString c = writeJpeg(dir.filePath("bırakılan/c.jpg"));
    const QString note = dir.filePath("bırakılan/not.txt");
    QFile f(note);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("merhaba");
    f.close();

    // A lone text file and a bare folder make no draft and no dialog.
    drop({note});
    drop({dir.filePath("bırakılan")});
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());

    // In a mixed drop the three JPEGs make one draft of three photos, and the text file is
    // skipped.
    drop({a, note, b, c});
    ASSERT_EQ(editors().size(), 1);
    const OrderDraft* draft = Actions::drafts().value(editors().first());
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->order().photos.size(), 3);
    // A draft made from dropped files opens for editing, not in verify mode.
    EXPECT_FALSE(draft->verify());
    EXPECT_TRUE(QFile::exists(a)); // copied, never moved
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(MainViewTest, ADraftThatCannotBeMadeIsReported)
{
    makeView();
    const QString a = writeJpeg(dir.filePath("bırakılan/a.jpg"));
    const QString assets = QDir(root).filePath("assets");
    // Putting a plain file where the assets folder belongs makes copying the dropped photo into
    // the store fail.
    QDir(assets).removeRecursively();
    QFile blocker(assets);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the store's folder belongs
    blocker.close();
    drop({a});
    // The failure raises one dialog and leaves neither an editor nor a row in the table.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().title, "Sipariş oluşturulamadı");
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_EQ(view->table()->model()->rowCount(), 0);
}

TEST_F(MainViewTest, ToastStaysTwoAndAHalfSecondsFromItsAppearance)
{
    makeView();
    // A manual check that finds no update raises a toast.
    state->checkUpdates(true); // "Program güncel (…)."
    settle(*state);
    QLabel* toast = view->toast();
    ASSERT_TRUE(state->toast());
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The toast's bottom edge sits 90 pixels above the bottom of the view.
    EXPECT_EQ(toast->geometry().bottom() + 1, view->height() - 90);

    clock->advance(1.0);
    EXPECT_TRUE(toast->isVisible());
    // A second text while shown replaces it and goes with it.
    state->checkUpdates(true);
    // The second toast arrives at 1.0 s and must vanish with the first one's deadline. At 2.4 s it
    // still shows; at 2.6 s it is gone, so the 2.5 s does not restart for the new text.
    settle(*state);
    clock->advance(1.4);
    EXPECT_TRUE(toast->isVisible());
    clock->advance(0.2);
    EXPECT_FALSE(state->toast());
    EXPECT_FALSE(toast->isVisible());
}

TEST_F(MainViewTest, PickersWriteOnlyOnAChoice)
{
    makeView();
    MainStatusBar& bar = *view->statusBar();
    QComboBox* picker = bar.picker();
    // This printer is not a sheet printer, so the picker lists roll widths in millimetres written
    // with a decimal comma.
    ASSERT_FALSE(MainStatusBar::sheetPicker(*state));
    EXPECT_EQ(bar.pickerLabel()->text(), QStringLiteral("Photo Paper<") + state->defaultPreset().media + ">");
    QStringList items;
    for (int i = 0; i < picker->count(); ++i)
        items << picker->itemText(i);
    EXPECT_EQ(items, QStringList({"89,0 mm", "102,0 mm", "127,0 mm", "152,0 mm", "203,0 mm", "210,0 mm"}));

    // An unlisted stored width shows no entry and stays through refills.
    setSettings([](AppSettings& s) { s.rollWidth = 150; });
    // 150 mm is not among the listed widths, so nothing is selected, and refilling the picker on a
    // refresh must leave the stored 150 unchanged.
    state->saveSettings();
    EXPECT_EQ(picker->currentIndex(), -1);
    state->refreshPrinter(true);
    settle(*state);
    EXPECT_EQ(state->settings().rollWidth, 150);

    // Only activated, the signal for an operator's choice, writes the setting. Index 3 is 152 mm,
    // and the saved settings file shows it.
    Q_EMIT picker->activated(3);
    EXPECT_EQ(state->settings().rollWidth, 152);
    EXPECT_TRUE(readFile("settings.json").contains("\"rollWidth\": 152"));

    // A sheet printer: its papers, automatic first.
    const PaperSize a4{.name = QStringLiteral("A4"), .label = QStringLiteral("A4"), .width = 210, .height = 297};
    // A sheet queue that offers only A4 is selected while Letter is stored, although that paper is
    // not offered.
    cups->addQueue(QStringLiteral("Canon_G3410"), PrinterKind::sheet, QStringLiteral("usb://Canon/G3410"), {a4});
    setSettings([](AppSettings& s) {
        s.printerQueue = QStringLiteral("Canon_G3410");
        s.sheetPaper = QStringLiteral("Letter");
    });
    state->refreshPrinter(true);
    settle(*state);
    ASSERT_TRUE(MainStatusBar::sheetPicker(*state));
    EXPECT_EQ(bar.pickerLabel()->text(), QStringLiteral("Kâğıt (") + state->profile().title() + ")");
    EXPECT_EQ(picker->itemText(0), "Otomatik (presete göre)");
    EXPECT_EQ(picker->itemText(1), "A4 · 210 × 297 mm");
    // Letter is not listed, so no entry is selected and the stored paper stays as it is.
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(state->settings().sheetPaper, "Letter");
    Q_EMIT picker->activated(1);
    EXPECT_EQ(state->settings().sheetPaper, "A4");
    // Index 0, the automatic entry, stores an empty paper name.
    Q_EMIT picker->activated(0);
    EXPECT_EQ(state->settings().sheetPaper, "");
}

TEST_F(MainViewTest, PrinterLineInksAndTotals)
{
    order("0000000001", OrderState::draft, 3);
    order("0000000002", OrderState::draft, 2);
    order("0000000003", OrderState::ready, 10);
    order("0000000004", OrderState::completed, 7);
    order("0000000005", OrderState::cancelled, 7);
    makeView();
    MainStatusBar& bar = *view->statusBar();
    // Only draft and ready orders count toward the totals: 3 orders, with 3 + 2 + 10 = 15 copies,
    // while the completed and cancelled orders are left out.
    EXPECT_EQ(bar.totalOrders(), "3");
    EXPECT_EQ(bar.totalCopies(), "15");
    EXPECT_EQ(MainStatusBar::printerLine(*state), state->profile().title() + " — Hazır");
    // No inks are reported until a snapshot supplies them.
    EXPECT_EQ(bar.inkCount(), 0);

    // Four inks, one of them with level -1; all four are shown.
    cups->setSnapshot(QStringLiteral("EPSON_SL_D700"), [](PrinterSnapshot& s) {
        s.inks = {{"Cyan", 80, "#00FFFF"}, {"Magenta", 40, "#FF00FF"}, {"Yellow", 12, "#FFFF00"},
                  {"Black", -1, "#000000"}};
    });
    state->refreshPrinter(true);
    settle(*state);
    EXPECT_EQ(bar.inkCount(), 4);

    setSettings([](AppSettings& s) { s.pdfMode = true; });
    // In PDF mode the printer line reads "PDF modu" instead of the printer's title and status.
    EXPECT_EQ(MainStatusBar::printerLine(*state), "PDF modu");
}

// For one order state, which job buttons and which edit tiles must be enabled.
struct ButtonCase {
    OrderState state;
    bool pause, front, cancel, edit;
};

TEST_F(MainViewTest, JobButtonsAndEditTilesFollowTheSelectedOrder)
{
    makeView();
    JobControls& jobs = *view->jobControls();
    MainToolbar& bar = *view->toolbar();
    EXPECT_EQ(jobs.width(), 176);
    EXPECT_FALSE(jobs.pauseButton()->isEnabled());
    EXPECT_FALSE(jobs.cancelButton()->isEnabled());
    EXPECT_FALSE(bar.tile("Edit Order")->isEnabled());
    EXPECT_TRUE(bar.tile("New Order")->isEnabled());

    // Edit and Verify always go together. Pause is enabled only for submitted and paused, front
    // only for ready, and cancel for every state but completed and cancelled.
    const ButtonCase cases[] = {
        {OrderState::draft, false, false, true, true},
        {OrderState::ready, false, true, true, true},
        {OrderState::rendering, false, false, true, false},
        {OrderState::submitted, true, false, true, false},
        {OrderState::paused, true, false, true, false},
        {OrderState::failed, false, false, true, true},
        {OrderState::uncertain, false, false, true, true},
        {OrderState::completed, false, false, false, false},
        {OrderState::cancelled, false, false, false, false},
    };
    Order o = storedPhotoOrder("0000000001", OrderState::draft);
    state->setSelection(o.id);
    // The same selected order is stored under each state in turn, and the controls must follow
    // each change.
    for (const ButtonCase& c : cases) {
        o.state = c.state;
        put(o);
        const std::string name = c.state.rawValue().toStdString();
        EXPECT_EQ(jobs.pauseButton()->isEnabled(), c.pause) << name;
        EXPECT_EQ(jobs.frontButton()->isEnabled(), c.front) << name;
        EXPECT_EQ(jobs.cancelButton()->isEnabled(), c.cancel) << name;
        EXPECT_EQ(bar.tile("Edit Order")->isEnabled(), c.edit) << name;
        EXPECT_EQ(bar.tile("Verify")->isEnabled(), c.edit) << name;
    }

    o.state = OrderState::ready;
    put(o);
    // Verify on a ready order opens its editor in verify mode, keyed by "editor-" and the id.
    QTest::mouseClick(bar.tile("Verify"), Qt::LeftButton);
    ASSERT_TRUE(Actions::drafts().contains("editor-0000000001"));
    EXPECT_TRUE(Actions::drafts().value("editor-0000000001")->verify());

    // Cancel asks with the archive note.
    answer = false;
    // With answer false the cancel is refused. The question shows the id, the customer and the
    // archive note, and the order stays ready.
    jobs.cancelButton()->click();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().text, "0000000001 · Müşteri 01\nTamamlanan / iptal edilen işler arşive geçer.");
    EXPECT_EQ(live(o.id).state, OrderState::ready);
}

TEST_F(MainViewTest, StartStopAndThePrinterMenu)
{
    makeView();
    RoundButton* button = view->toolbar()->startStop();
    ASSERT_TRUE(state->running());
    EXPECT_EQ(button->text(), "STOP");
    EXPECT_EQ(button->color(), T::stop);
    EXPECT_EQ(button->toolTip(), "Yeni gönderimleri durdurur, gönderilmiş işi duraklatmayı dener.");
    // STOP halts new sends; the button turns into a navy START with its own tooltip.
    button->click();
    EXPECT_FALSE(state->running());
    EXPECT_EQ(button->text(), "START");
    EXPECT_EQ(button->color(), T::navy);
    EXPECT_EQ(button->toolTip(), "Onaylanan siparişleri sırayla basar.");

    // Baseline of snapshot calls, so the refresh entry below must raise the count.
    const int before = cups->calls("snapshot");
    view->toolbar()->tile("Printer Control")->click();
    PopMenu* menu = view->toolbar()->openMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QPushButton* b : menu->entries())
        titles << b->text();
    EXPECT_EQ(titles, QStringList({"Printer Status / Uyarılar", "Bakım Merkezi", "Yazıcı ekle / seç",
                                   "CUPS Print Queue", "Refresh Status"}));
    // The last entry, Refresh Status, must ask CUPS for a new snapshot.
    menu->entries().last()->click();
    flush();
    settle(*state);
    EXPECT_GT(cups->calls("snapshot"), before);

    view->toolbar()->tile("Settings")->click();
    ASSERT_NE(view->toolbar()->openMenu(), nullptr);
    // The Settings menu has six entries, and the second one opens the papers window.
    EXPECT_EQ(view->toolbar()->openMenu()->entries().size(), 6);
    view->toolbar()->openMenu()->entries().at(1)->click();
    flush();
    EXPECT_TRUE(Windows::openKeys().contains("papers"));
}

// The CUPS commands hang; the window does not.
TEST_F(MainViewTest, StopAndCancelReturnWhileCupsHangs)
{
    Order o = storedPhotoOrder("0000000001", OrderState::submitted);
    o.jobID = 41;
    o.printer = QStringLiteral("EPSON_SL_D700");
    put(o);
    // A submitted order with job 41 known to FakeCups, and a ready order that becomes the only row
    // left.
    cups->addJob({.id = 41, .queue = o.printer, .title = o.id, .options = {}, .state = FakeCups::JobState::pending});
    order("0000000002", OrderState::ready);
    makeView();
    auto gate = std::make_shared<Gate>();
    // The next CUPS command blocks at the gate until it is opened.
    cups->holdNextCommand(gate);

    // STOP sends hold 41, which blocks, yet the order shows as paused at once.
    view->toolbar()->startStop()->click(); // STOP: hold 41
    EXPECT_FALSE(state->running());
    EXPECT_EQ(live(o.id).state, OrderState::paused);
    // arrived counts commands stopped at the gate; a count of one means the hold is stuck there.
    ASSERT_TRUE(waitUntil([&] { return gate->arrived() == 1; }));

    state->setSelection(o.id);
    answer = true;
    // The cancel queues behind the blocked hold, but the order is marked cancelled at once.
    view->jobControls()->cancelButton()->click(); // cancel 41, behind the held hold
    EXPECT_EQ(live(o.id).state, OrderState::cancelled);

    // Still painting and taking clicks.
    EXPECT_FALSE(view->grab().isNull());
    // The cancelled order leaves the table, so only 0000000002 remains, and a click in its third
    // column selects it.
    OrderTable& t = *view->table();
    ASSERT_EQ(t.model()->rowCount(), 1);
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(t.model()->index(0, 2)).center());
    EXPECT_EQ(state->selection(), "0000000002");

    gate->open();
    settle(*state);
    // Once the gate opens, both commands run in the order they were given: the hold first, then
    // the cancel.
    EXPECT_EQ(cups->commandLog(), QStringList({"hold 41", "cancel 41"}));
}

} // namespace
