// The order editor on the running program: its settings page, prices,
// photo list, bottom bar, drops, confirmation and draft saving.
#include "Screenshot.h"
#include "UiFixture.h"

#include "app/EditorText.h"
#include "ui/AmountField.h"
#include "ui/CorrInfo.h"
#include "ui/DropZone.h"
#include "ui/EditorBottomBar.h"
#include "ui/OrderEditorView.h"
#include "ui/OrderPriceRows.h"
#include "ui/OrderSettingsPage.h"
#include "ui/PhotoListSection.h"
#include "ui/PhotoTableModel.h"
#include "ui/PresetListModel.h"
#include "ui/RoundButton.h"
#include "ui/T.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Each test starts the program, opens one editor window whose key is kept, and reaches that
// editor's draft through the same key. Helpers write JPEG photos under the fixture's folder and
// wait until imports finish.
class OrderEditorViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // launched() runs after the base SetUp, so each test begins with the program running.
        launched();
    }

    Order newOrder(OrderState st = OrderState::draft)
    {
        // Orders take the next number from the app state, the fixture clock's time, the first
        // preset and a 152 mm roll; tests change fields before opening them.
        Order o{.id = appState().nextOrderID(), .created = clock->now(), .state = st,
                .preset = appState().presets().first(), .rollWidth = 152};
        return o;
    }

    OrderEditorView* open(const Order& order, bool verify = false)
    {
        // The key is stored before the window opens, so draft() and Windows::find reach this
        // editor afterwards; opening another order replaces it.
        key = QStringLiteral("editor-") + order.id;
        Actions::editor(appState(), order, verify);
        QWidget* window = Windows::find(key);
        EXPECT_NE(window, nullptr);
        // Returns null instead of crashing when no window was found, so the caller's ASSERT_NE
        // reports the failure.
        return window ? window->findChild<OrderEditorView*>() : nullptr;
    }

    // Dereferences without a check, so it is valid only while an editor opened by open() has a
    // draft under key.
    OrderDraft& draft() { return *Actions::drafts().value(key); }

    QString photo(const QString& name, QColor color = QColor(200, 80, 40), int w = 90, int h = 60)
    {
        // Photos go into a "çekimler" subfolder, so their paths contain a non-ASCII folder name;
        // the colour and size can be set per photo.
        return writeJpeg(dir.filePath(QStringLiteral("çekimler/") + name), w, h, color);
    }

    void addAndWait(OrderEditorView* view, const QStringList& files)
    {
        view->add(files);
        // add() imports in the background; the wait ends when the importing count returns to zero
        // and fails the test if it never does.
        ASSERT_TRUE(waitUntil([&] { return view->importing() == 0; }));
    }

    // Drops `mime` on the editor; whether the drop was taken.
    bool drop(OrderEditorView* view, QMimeData* mime)
    {
        // The drag-enter is sent first, as in a real drag, followed by the drop at the same point.
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QDropEvent event(QPointF(400, 300), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
        // The drop's accepted flag is read as soon as sendEvent returns, before the import has
        // finished.
        const bool taken = event.isAccepted();
        EXPECT_TRUE(waitUntil([&] { return view->importing() == 0; }));
        return taken;
    }

    QStringList names()
    {
        QStringList out;
        // Original file names come back in the draft's photo order.
        for (const PhotoItem& p : draft().order().photos)
            out.append(p.originalName);
        return out;
    }

    QString key;
};

TEST_F(OrderEditorViewTest, TurkishOrderWithEightPhotosAndPrices)
{
    AppSettings s = appState().settings();
    s.pricing = true;
    appState().setSettings(s);
    Order o = newOrder();
    o.preset.price = 12.5;
    o.preset.cost = 3;
    // One tier: 10 or more copies are priced at 10 each.
    o.preset.tiers = {PriceTier{.minQty = 10, .unitPrice = 10}};
    o.customer = QStringLiteral("Şükrü Çağlayan");
    o.company = QStringLiteral("Güneş Fotoğrafçılık");
    o.phone = QStringLiteral("0532 555 12 34");
    o.comment = QStringLiteral("Düğün albümü — İstanbul");
    OrderEditorView* view = open(o);
    ASSERT_NE(view, nullptr);

    const QColor colors[] = {QColor(200, 80, 40), QColor(40, 120, 200), QColor(60, 160, 90), QColor(220, 190, 60),
                             QColor(150, 60, 170), QColor(90, 90, 90), QColor(230, 120, 150), QColor(30, 60, 110)};
    const QStringList files{"Gelin ve damat — sahil çekimi.jpg", "Nişan töreni 1.jpg", "Nişan töreni 2.jpg",
                            "Ailecek öğle yemeği.jpg", "Çiçek buketi yakın çekim.jpg", "Dans.jpg",
                            "Pasta kesimi.jpg", "Gün batımı.jpg"};
    QStringList paths;
    for (int i = 0; i < files.size(); ++i)
        paths.append(photo(files[i], colors[i], i % 2 ? 60 : 90, i % 2 ? 90 : 60));
    addAndWait(view, paths);
    ASSERT_EQ(draft().order().photos.size(), 8);
    // Eight photos at one copy each, with the first raised to three, give 7 + 3 = 10 copies; that
    // reaches the 10+ tier, so the price field shows 10 × 10 = 100.
    draft().setCopies(draft().order().photos[0].id, 3);

    OrderSettingsPage* page = view->settingsPage();
    EXPECT_EQ(page->photos()->countsLabel()->text(), QStringLiteral("Number of Copies: 10"));
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("New Order / Edit Order"));
    EXPECT_EQ(view->summaryLabel()->text(), QStringLiteral("10x15 · Rulo 152 mm"));
    EXPECT_EQ(page->prices()->priceField()->text(), QStringLiteral("100"));
    EXPECT_EQ(page->prices()->quickButtons().size(), 1);
    EXPECT_TRUE(page->tariffLabel()->text().startsWith(QStringLiteral("Satış / sayfa: 12,50 ₺ · Toplu: 10+ → 10 ₺")));
    EXPECT_EQ(view->corrInfo()->fitLabel()->text(), QStringLiteral("152 mm rulo eni × 102 mm kesim · Otomatik 90°"));

    QWidget* window = Windows::find(key);
    // The window is rendered once before the test waits for the thumbnail model to stop loading.
    window->grab();
    PhotoTableModel* model = page->photos()->model();
    ASSERT_TRUE(waitUntil([&] { return model->loading() == 0; }));
    // Lets queued thumbnail updates reach the model before its decoration is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->data(model->index(0, PhotoTableModel::thumbnail), Qt::DecorationRole).isNull());
    saveScreenshot(window, QStringLiteral("editor.png"));
}

TEST_F(OrderEditorViewTest, SubmittedOrderIsInertAndRefusesDrops)
{
    Order o = newOrder(OrderState::submitted);
    // The photo is imported into storage directly, because a submitted order refuses adds through
    // the editor.
    o.photos.append(PhotoItem{.asset = appState().storage().importAsset(photo(QStringLiteral("a.jpg"))),
                              .originalName = QStringLiteral("a.jpg")});
    OrderEditorView* view = open(o);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->editable());
    EXPECT_FALSE(view->settingsPage()->isEnabled());
    EXPECT_FALSE(view->confirmButton()->isEnabled());
    EXPECT_FALSE(view->bottomBar()->saveButton()->isEnabled());

    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(photo(QStringLiteral("b.jpg")))});
    // The drop is refused and the test still owns the mime data, so it deletes it afterwards; the
    // photo count stays at one.
    EXPECT_FALSE(drop(view, mime));
    delete mime;
    EXPECT_EQ(draft().order().photos.size(), 1);

    // A tap on a preset row changes nothing.
    const QModelIndex second = view->settingsPage()->presetModel()->index(1);
    // Emitting clicked stands for a tap on the second preset row, and the draft's preset must stay
    // as the order had it.
    Q_EMIT view->settingsPage()->presetList()->clicked(second);
    EXPECT_EQ(draft().order().preset, o.preset);

    // The verify page can still be browsed.
    view->bottomBar()->verifyButton()->click();
    EXPECT_TRUE(draft().verify());
    EXPECT_TRUE(view->bottomBar()->settingsButton()->isEnabled());
    EXPECT_FALSE(view->bottomBar()->secondRow()->isEnabled());
}

TEST_F(OrderEditorViewTest, DropsAddReadableFilesByNameAndImagesAsPng)
{
    OrderEditorView* view = open(newOrder());
    ASSERT_NE(view, nullptr);
    const QString text = dir.filePath(QStringLiteral("çekimler/not.txt"));
    QDir().mkpath(QFileInfo(text).absolutePath());
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not");
    f.close();

    auto* mime = new QMimeData;
    // The drop mixes three photos out of name order with a text file and the folder itself.
    mime->setUrls({QUrl::fromLocalFile(photo(QStringLiteral("IMG_10.jpg"))), QUrl::fromLocalFile(text),
                   QUrl::fromLocalFile(photo(QStringLiteral("IMG_2.jpg"))),
                   QUrl::fromLocalFile(photo(QStringLiteral("IMG_1.jpg"))),
                   QUrl::fromLocalFile(dir.filePath(QStringLiteral("çekimler")))});
    EXPECT_TRUE(drop(view, mime));
    delete mime;
    // Only the readable images are added, in natural order (1, 2, 10) rather than drop order. The
    // text file and the folder are skipped without a dialog, and the customer name comes from the
    // first added file's base name.
    EXPECT_EQ(names(), (QStringList{"IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg"}));
    EXPECT_EQ(draft().order().customer, QStringLiteral("IMG_1"));
    EXPECT_TRUE(dialogs.isEmpty());

    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    auto* data = new QMimeData;
    // Image data with no file behind it.
    data->setImageData(image);
    EXPECT_TRUE(drop(view, data));
    delete data;
    ASSERT_EQ(draft().order().photos.size(), 4);
    const PhotoItem& dropped = draft().order().photos.last();
    EXPECT_TRUE(dropped.originalName.endsWith(QStringLiteral(".png")));
    // The image drop is written out as a PNG in the editor's drop folder and added with the
    // image's 30 px width.
    EXPECT_TRUE(QFileInfo::exists(QDir(OrderEditorView::dropFolder()).filePath(dropped.originalName)));
    EXPECT_EQ(dropped.pixelWidth, 30);
}

TEST_F(OrderEditorViewTest, UnreadableFileStopsTheAddWithAnAlert)
{
    OrderEditorView* view = open(newOrder());
    ASSERT_NE(view, nullptr);
    const QString broken = dir.filePath(QStringLiteral("çekimler/b.jpg"));
    QDir().mkpath(QFileInfo(broken).absolutePath());
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bozuk");
    f.close();
    // The broken file sits between two good ones: a.jpg is added, the add stops at b.jpg with one
    // alert, and c.jpg never arrives. Unlike a successful add, the customer name stays empty.
    addAndWait(view, {photo(QStringLiteral("a.jpg")), broken, photo(QStringLiteral("c.jpg"))});
    EXPECT_EQ(names(), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(draft().order().customer, QString());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Fotoğraf eklenemedi"));
    EXPECT_EQ(dialogs[0].text, QStringLiteral("b.jpg okunamadı."));
}

TEST_F(OrderEditorViewTest, ConfirmAndSaveCloseOnlyOnSuccess)
{
    // No photo to print: the confirmation fails and the window stays.
    OrderEditorView* view = open(newOrder());
    ASSERT_NE(view, nullptr);
    // Confirming an order with no photos shows an "Order" dialog and leaves the window open.
    view->confirm();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Order"));
    EXPECT_NE(Windows::find(key), nullptr);

    addAndWait(view, {photo(QStringLiteral("a.jpg"))});
    EXPECT_TRUE(view->confirmButton()->isEnabled());
    view->confirmButton()->click();
    // Lets the close run before the window is looked up.
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows::find(key), nullptr);

    // The archive's copy moved on to printing: saving refuses and keeps the edits.
    Order moving = newOrder(OrderState::submitted);
    // The archive holds the order as submitted while the editor opens a copy marked ready, so the
    // draft no longer matches the stored order.
    appState().persist(moving);
    Order stale = moving;
    stale.state = OrderState::ready;
    OrderEditorView* second = open(stale);
    ASSERT_NE(second, nullptr);
    draft().edit([](Order& o) { o.customer = QStringLiteral("Değişti"); });
    // The refused save adds a second dialog, leaves the window open and keeps the typed customer.
    second->bottomBar()->saveButton()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[1].title, QStringLiteral("Order"));
    ASSERT_NE(Windows::find(key), nullptr);
    EXPECT_EQ(draft().order().customer, QStringLiteral("Değişti"));

    // Escape closes like "Close".
    QWidget* window = Windows::find(key);
    // The window is activated so that the Escape key reaches it.
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows::find(key), nullptr);

    // A draft saved from a fresh editor is stored and the window closes.
    Order fresh = newOrder();
    fresh.customer = QStringLiteral("Ayşe");
    OrderEditorView* third = open(fresh);
    ASSERT_NE(third, nullptr);
    third->bottomBar()->saveButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows::find(key), nullptr);
    // The stored copy is read back from the database under the draft's number.
    const std::optional<Order> stored = appState().storage().db().order(fresh.id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->customer, QStringLiteral("Ayşe"));
}

// A restore brought in an order of the open draft's number: the draft takes
// the next free number when it is stored, and the editor shows it.
TEST_F(OrderEditorViewTest, ADraftWhoseNumberARestoreTookShowsItsNewNumber)
{
    const Order fresh = newOrder();
    OrderEditorView* view = open(fresh);
    ASSERT_NE(view, nullptr);
    addAndWait(view, {photo(QStringLiteral("nişan.jpg"))});
    draft().edit([](Order& o) {
        o.customer = QStringLiteral("Şule Ağaoğlu");
        // Zero copies on the only photo makes the later confirmation fail its check.
        o.photos.first().copies = 0;
    });
    Order restored = newOrder(OrderState::completed);
    restored.id = fresh.id;
    restored.customer = QStringLiteral("Hakan Öz");
    // Writing straight to the database and then reloading stands for a restore taking the draft's
    // number while the editor is open.
    appState().storage().db().save(restored); // as a restore writes it
    appState().reloadOrders();

    // A failed check leaves the window open, on its new number.
    view->confirmButton()->click();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].text, QStringLiteral("En az bir fotoğrafın adedi 1 olmalı."));
    const QString renumbered = draft().order().id;
    // The draft's new number sorts after the restored one, and the id label shows it.
    EXPECT_GT(renumbered, restored.id);
    EXPECT_EQ(view->idLabel()->text(), renumbered);

    // With two copies the save passes with no new dialog; the restored order keeps its customer,
    // and the draft is stored under its new number.
    draft().edit([](Order& o) { o.photos.first().copies = 2; });
    view->bottomBar()->saveButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(appState().storage().db().order(restored.id)->customer, QStringLiteral("Hakan Öz"));
    ASSERT_TRUE(appState().storage().db().order(renumbered));
    EXPECT_EQ(appState().storage().db().order(renumbered)->customer, QStringLiteral("Şule Ağaoğlu"));
}

TEST_F(OrderEditorViewTest, PriceFieldsWriteOnlyTheOperatorsUsableAmounts)
{
    AppSettings s = appState().settings();
    s.pricing = true;
    appState().setSettings(s);
    Order o = newOrder();
    o.preset.price = 10;
    o.manualPrice = 12.345;
    OrderEditorView* view = open(o);
    ASSERT_NE(view, nullptr);
    OrderPriceRows* prices = view->settingsPage()->prices();
    QCoreApplication::processEvents();
    // The field shows 12.345 rounded to two decimals with a comma, 12,35, while the draft keeps
    // the unrounded amount.
    EXPECT_EQ(prices->priceField()->text(), QStringLiteral("12,35"));
    EXPECT_EQ(draft().order().manualPrice, 12.345);

    AmountField* price = prices->priceField();
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("15,5"));
    // The comma input is written to the draft as 15.5.
    EXPECT_EQ(draft().order().manualPrice, 15.5);

    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("-3"));
    // A negative amount is refused: the field is marked and given a tooltip, and the draft keeps
    // the last valid amount, 15.5.
    EXPECT_EQ(draft().order().manualPrice, 15.5);
    EXPECT_TRUE(price->isRefused());
    EXPECT_EQ(price->toolTip(), QStringLiteral("Geçerli bir tutar girin (0 veya daha büyük)."));

    AmountField* discount = prices->discountField();
    discount->setFocus();
    discount->selectAll();
    QTest::keyClicks(discount, QStringLiteral("-1"));
    EXPECT_EQ(draft().order().discount, 0);
    EXPECT_TRUE(discount->isRefused());
    discount->selectAll();
    QTest::keyClicks(discount, QStringLiteral("2"));
    EXPECT_EQ(draft().order().discount, 2);
    // A valid entry clears the refused mark.
    EXPECT_FALSE(discount->isRefused());

    // The tariff button drops the manual price; the single quick button then sets the preset's
    // price of 10.
    prices->tariffButton()->click();
    EXPECT_EQ(draft().order().manualPrice, std::nullopt);
    ASSERT_EQ(prices->quickButtons().size(), 1);
    prices->quickButtons().first()->click();
    EXPECT_EQ(draft().order().manualPrice, 10);
    // Runs pending deferred deletions now instead of at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    s.pricing = false;
    appState().setSettings(s);
    // Once pricing is off, the price field and the tariff label are hidden.
    EXPECT_FALSE(price->isVisibleTo(view));
    EXPECT_FALSE(view->settingsPage()->tariffLabel()->isVisibleTo(view));
}

TEST_F(OrderEditorViewTest, PhotoListAndBottomBar)
{
    OrderEditorView* view = open(newOrder());
    ASSERT_NE(view, nullptr);
    PhotoListSection* list = view->settingsPage()->photos();
    // Fatal mode aborts on the first model-consistency fault, including while the preset list is
    // replaced below.
    QAbstractItemModelTester photoTester(list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester presetTester(view->settingsPage()->presetModel(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<Preset> presets = appState().presets();
    presets.append(Preset{99, QStringLiteral("Vesikalık"), 50, 60});
    appState().setPresets(presets);
    // Appending a preset in the app state shows up in the editor's preset model.
    EXPECT_EQ(view->settingsPage()->presetModel()->rowCount(), presets.size());
    // An empty order shows the drop zone and the hint, counts one page and keeps verify disabled.
    EXPECT_TRUE(list->dropZone()->isVisibleTo(view));
    EXPECT_EQ(view->pageCounter()->text(), QStringLiteral("1 / 1"));
    EXPECT_FALSE(view->bottomBar()->verifyButton()->isEnabled());
    EXPECT_TRUE(view->bottomBar()->hint()->isVisibleTo(view));

    // The drop zone opens the photo panel; a cancelled panel adds nothing.
    list->dropZone()->click();
    // panels records each photo panel request; the first string of the first entry is its prompt.
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0][0], QStringLiteral("Siparişe eklenecek fotoğrafları seçin (Register Image)"));
    EXPECT_TRUE(draft().order().photos.isEmpty());

    for (int i = 1; i <= 7; ++i)
        chosen.append(photo(QStringLiteral("foto-%1.jpg").arg(i)));
    list->registerButton()->click();
    ASSERT_TRUE(waitUntil([&] { return view->importing() == 0 && draft().order().photos.size() == 7; }));
    EXPECT_FALSE(list->dropZone()->isVisibleTo(view));
    EXPECT_FALSE(view->bottomBar()->hint()->isVisibleTo(view));

    // Copies and removal by row.
    QTableView* table = list->table();
    // The copies cell holds a widget whose last push button is used as plus; one click raises
    // copies from 1 to 2.
    auto* plus = table->indexWidget(list->model()->index(0, PhotoTableModel::copies))
                     ->findChildren<QPushButton*>().last();
    plus->click();
    EXPECT_EQ(draft().order().photos[0].copies, 2);
    const QUuid third = draft().order().photos[2].id;
    // Removing row 1 moves the third photo up to index 1.
    qobject_cast<QPushButton*>(table->indexWidget(list->model()->index(1, PhotoTableModel::remove)))->click();
    ASSERT_EQ(draft().order().photos.size(), 6);
    EXPECT_EQ(draft().order().photos[1].id, third);
    EXPECT_EQ(list->model()->data(list->model()->index(1, 0), Qt::BackgroundRole).value<QColor>(), T::table);
    // Six photos remain, and the first has two copies: 5 + 2 = 7.
    EXPECT_EQ(list->countsLabel()->text(), QStringLiteral("Number of Copies: 7"));
    // chosen still holds the same seven files, so a second register adds them again (6 + 7 = 13)
    // before the draft is cut back to seven.
    list->registerButton()->click();
    ASSERT_TRUE(waitUntil([&] { return view->importing() == 0 && draft().order().photos.size() == 13; }));
    draft().edit([](Order& o) { o.photos.resize(7); });

    // Seven photos at six a page.
    view->setPerPage(6);
    view->bottomBar()->verifyButton()->click();
    EditorBottomBar* bar = view->bottomBar();
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Verify Image"));
    EXPECT_EQ(view->pageCounter()->text(), QStringLiteral("1 / 2"));
    EXPECT_FALSE(bar->previousButton()->isEnabled());
    EXPECT_TRUE(bar->nextButton()->isEnabled());
    bar->nextButton()->click();
    EXPECT_EQ(view->pageCounter()->text(), QStringLiteral("2 / 2"));
    EXPECT_FALSE(bar->nextButton()->isEnabled());
    bar->settingsButton()->click();
    EXPECT_FALSE(draft().verify());
    // Returning to verify from settings resets the view to page 0.
    bar->verifyButton()->click();
    EXPECT_EQ(view->page(), 0);
    bar->nextButton()->click();
    bar->perPageChoice()->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, which Qt fires only on a user choice, so the
    // signal is emitted by hand. Index 0 gives one photo per page and resets to page 0.
    Q_EMIT bar->perPageChoice()->activated(0);
    EXPECT_EQ(view->perPage(), 1);
    EXPECT_EQ(view->page(), 0);
    EXPECT_TRUE(bar->nextButton()->isEnabled());

    // The colour commands of the verify page.
    bar->autoOnButton()->click();
    for (const PhotoItem& p : draft().order().photos)
        EXPECT_TRUE(p.adjustments.isAuto);
    bar->autoOffButton()->click();
    for (const PhotoItem& p : draft().order().photos)
        EXPECT_FALSE(p.adjustments.isAuto);
}

TEST_F(OrderEditorViewTest, SettingsFormWritesTheDraft)
{
    Order o = newOrder();
    OrderEditorView* view = open(o);
    ASSERT_NE(view, nullptr);
    addAndWait(view, {photo(QStringLiteral("Mezuniyet.jpg"))});
    // Adding a photo to an order with no customer fills the customer name from the file's base
    // name.
    EXPECT_EQ(draft().order().customer, QStringLiteral("Mezuniyet"));
    draft().edit([](Order& d) {
        d.photos[0].adjustments.rotation = 90;
        d.photos[0].copies = 4;
    });
    OrderSettingsPage* page = view->settingsPage();

    QTest::keyClicks(page->companyField(), QStringLiteral(" Isik Ltd "));
    // The company text is stored untrimmed, with its spaces kept.
    EXPECT_EQ(draft().order().company, QStringLiteral(" Isik Ltd "));

    const QModelIndex row = page->presetModel()->index(2);
    // Changing the preset keeps the photo's rotation and copies, and the chosen row gets the
    // accentSoft background.
    Q_EMIT page->presetList()->clicked(row);
    const Preset chosenPreset = appState().presets()[2];
    EXPECT_EQ(draft().order().preset, chosenPreset);
    EXPECT_EQ(draft().order().photos[0].adjustments.rotation, 90);
    EXPECT_EQ(draft().order().photos[0].copies, 4);
    EXPECT_EQ(page->presetModel()->data(row, Qt::BackgroundRole).value<QColor>(), T::accentSoft);

    page->templateBox()->click();
    EXPECT_TRUE(draft().order().photos[0].adjustments.isTemplate);

    const QDateTime before = QDateTime::currentDateTime();
    page->deliveryBox()->click();
    ASSERT_TRUE(draft().order().deliveryDate.has_value());
    // The delivery box sets a date about one hour ahead, bounded between before + 3600 s and now +
    // 3600 s; a second click clears it.
    EXPECT_GE(*draft().order().deliveryDate, before.addSecs(3600));
    EXPECT_LE(*draft().order().deliveryDate, QDateTime::currentDateTime().addSecs(3600));
    EXPECT_TRUE(page->deliveryEdit()->isVisibleTo(page));
    page->deliveryBox()->click();
    EXPECT_FALSE(draft().order().deliveryDate.has_value());
}

} // namespace
