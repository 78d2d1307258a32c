// The archive window over a real archive: search as the operator types,
// the list model through reloads, selection and the photo browser, the
// buttons per state and pricing, and reprints.
#include "ArchiveFixture.h"

#include "Screenshot.h"
#include "ui/archive/ArchiveInfoEditor.h"
#include "ui/archive/ArchiveListModel.h"
#include "ui/archive/ArchivePreview.h"
#include "ui/archive/ThumbnailLoader.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class ArchiveViewTest : public ArchiveFixture {
protected:
    // Sets the whole query in one step, so each call is one search for the full text rather than
    // one per keystroke.
    void type(ArchiveView& view, const QString& text) { view.searchField()->setText(text); }

    void clickRow(ArchiveView& view, const QString& id)
    {
        // The row comes from the model as it is now, so the id must be listed under the current
        // search; the click lands in the centre of the row's rectangle in the viewport and goes
        // through the list's own mouse handling.
        const int row = view.model()->rowOf(id);
        ASSERT_GE(row, 0) << id.toStdString();
        const QRect r = view.list()->visualRect(view.model()->index(row));
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, r.center());
    }

    QStringList detailLabels(ArchiveView& view)
    {
        QStringList labels;
        // Labels come in the preview's order, so a comparison checks both which rows exist and
        // where.
        for (const auto& row : view.preview()->detailRows())
            labels.append(row.first);
        return labels;
    }

    QString detail(ArchiveView& view, const QString& label)
    {
        for (const auto& row : view.preview()->detailRows())
            if (row.first == label)
                return row.second;
        // A label the preview does not show gives this text, so a comparison against an expected
        // value fails with something readable.
        return QStringLiteral("<yok>");
    }
};

TEST_F(ArchiveViewTest, AnEmptyArchiveShowsNothingToWorkOn)
{
    // With nothing stored the counter reads 0 of 0, the preview shows its placeholder and only
    // Close is enabled; Close removes the window from the Windows registry.
    ArchiveView& view = openArchive();
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("0 sonuç / 0 kayıt"));
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_EQ(view.preview()->placeholderText(), QStringLiteral("Listeden bir kayıt seçin."));
    for (QPushButton* b : {view.previewButton(), view.detailsButton(), view.editButton(), view.reprintButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(view.closeButton()->isEnabled());
    EXPECT_EQ(view.searchField()->placeholderText(),
              QStringLiteral("Firma, kişi adı soyadı, telefon, sipariş no veya dosya adı ile ara"));
    QTest::mouseClick(view.closeButton(), Qt::LeftButton);
    EXPECT_EQ(Windows::find(QStringLiteral("archive")), nullptr);
}

TEST_F(ArchiveViewTest, TheListModelHoldsThroughSearchesReloadsAndThumbnails)
{
    store(QStringLiteral("0000000001"), OrderState::completed, QStringLiteral("Ayşe Yılmaz"), {"a.jpg"}, 30);
    store(QStringLiteral("0000000002"), OrderState::draft, QStringLiteral("Ahmet Yıldız"), {"b.jpg", "c.jpg"}, 20);
    store(QStringLiteral("0000000003"), OrderState::ready, QStringLiteral("Mehmet Öz"), {}, 10);
    ArchiveView& view = openArchive();
    // With the Fatal mode any inconsistent signal or index from the model stops the test, across
    // the six searches, the selection, the pricing change, the new order and the reload that
    // follow.
    QAbstractItemModelTester tester(view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    for (const QString& q : {QStringLiteral("a"), QStringLiteral("ay"), QStringLiteral("ayşe y"), QString(),
                             QStringLiteral("zzz"), QStringLiteral("y")})
        type(view, q);
    clickRow(view, QStringLiteral("0000000002"));
    setPricing(true);
    // Order 4 is created now, so it is newer than order 2, which is 20 minutes old, and order 1,
    // which is 30 minutes old; `store` already saves, so this save writes the same order a second
    // time.
    save(store(QStringLiteral("0000000004"), OrderState::draft, QStringLiteral("Yeni Müşteri"), {"d.jpg"}));
    appState().reloadOrders();
    // Thumbnails arrive as rows change under them.
    for (int row = 0; row < view.model()->rowCount(); ++row)
        view.model()->data(view.model()->index(row), Qt::DecorationRole);
    ASSERT_TRUE(waitUntil([&] { return view.thumbnails()->pending() == 0; }));
    // The last query was "y", which leaves out order 3 (Mehmet Öz) and lists the rest newest
    // first: 4, 2, 1.
    EXPECT_EQ(listed(view), (QStringList{"0000000004", "0000000002", "0000000001"}));
    const QModelIndex first = view.model()->index(0);
    EXPECT_FALSE(first.data(Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_EQ(first.data(Qt::DisplayRole).toString(), QStringLiteral("0000000004 · Yeni Müşteri"));
}

// One typed query and the ids it must list, newest first.
struct SearchCase {
    const char* query;
    QStringList ids;
};

TEST_F(ArchiveViewTest, SearchFindsOrdersAsTheOperatorTypes)
{
    // The orders are 50, 40 and 30 minutes old, so a result that lists all of them reads 103, 102,
    // 101.
    Order ismail = store(QStringLiteral("0000000101"), OrderState::completed, QStringLiteral("İsmail Şahin"),
                         {"DSC_0042.JPG"}, 50);
    ismail.company = QStringLiteral("Yıldız Fotoğrafçılık");
    ismail.phone = QStringLiteral("0532 111 22 33");
    ismail.comment = QStringLiteral("vesikalık acele");
    save(ismail);
    store(QStringLiteral("0000000102"), OrderState::draft, QStringLiteral("Şule Çelik"), {"IMG_1234.jpg"}, 40);
    store(QStringLiteral("0000000103"), OrderState::ready, QStringLiteral("Ismet Kaya"), {}, 30);

    ArchiveView& view = openArchive();
    const QStringList all{"0000000103", "0000000102", "0000000101"};
    // The cases check Turkish case folding (İSMAİL, ŞULE), matching without accents (sahin), word
    // beginnings (is, ism), words that must all match (ism şah, but ismail kaya finds nothing) and
    // matches on company, comment, phone, id, file name and preset name. Queries made only of
    // spaces or punctuation list everything, and quote, star, minus, NEAR and OR are read as plain
    // text, not as search syntax.
    const SearchCase cases[] = {
        {"İSMAİL", {"0000000101"}},
        {"ismail", {"0000000101"}},
        {"şahin", {"0000000101"}},
        {"sahin", {"0000000101"}},
        {"ŞULE", {"0000000102"}},
        {"is", {"0000000103", "0000000101"}},
        {"ism şah", {"0000000101"}},
        {"yıldız acele", {"0000000101"}},
        {"0532", {"0000000101"}},
        {"0000000102", {"0000000102"}},
        {"dsc_0042", {"0000000101"}},
        {"IMG_1234.jpg", {"0000000102"}},
        {"10x15", all},
        {"   ", all},
        {" ,.-", all},
        {"ismail kaya", {}},
        {"\"", all},
        {"*", all},
        {"-ismail", {"0000000101"}},
        {"NEAR(ismail", {}},
        {"ismail OR kaya", {}},
        {"ism*", {"0000000103", "0000000101"}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.query);
        type(view, QString::fromUtf8(c.query));
        EXPECT_EQ(listed(view), c.ids);
        // The total after the slash counts the whole archive, so it stays 3 whatever the query
        // finds.
        EXPECT_EQ(view.countLabel()->text(), QString::number(c.ids.size()) + QStringLiteral(" sonuç / 3 kayıt"));
    }
}

TEST_F(ArchiveViewTest, ABlankQueryListsThe200NewestAndTheTotal)
{
    // Order i+1 is stored 300 - i minutes ago, so higher ids are newer: 0000000203 is the newest
    // and 0000000001 the oldest.
    for (int i = 0; i < 203; ++i)
        store(QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')), OrderState::completed,
              QStringLiteral("Müşteri %1").arg(i), {}, 300 - i);
    ArchiveView& view = openArchive();
    type(view, QStringLiteral("  "));
    // A blank query lists only the 200 newest, 0000000203 down to 0000000004, so the three oldest
    // are left out while the counter still counts all 203.
    EXPECT_EQ(view.model()->rowCount(), 200);
    EXPECT_EQ(listed(view).first(), QStringLiteral("0000000203"));
    EXPECT_EQ(listed(view).last(), QStringLiteral("0000000004"));
    EXPECT_EQ(view.countLabel()->text(), QStringLiteral("200 sonuç / 203 kayıt"));
}

TEST_F(ArchiveViewTest, ASelectionOutsideTheResultsIsKeptAndComesBack)
{
    store(QStringLiteral("0000000001"), OrderState::completed, QStringLiteral("Ayşe Yılmaz"), {"a.jpg", "b.jpg"});
    store(QStringLiteral("0000000002"), OrderState::completed, QStringLiteral("Ali Veli"), {"c.jpg"});
    ArchiveView& view = openArchive();
    clickRow(view, QStringLiteral("0000000001"));
    // Moving to the second photo sets photo index 1, which the search below must not reset.
    QTest::mouseClick(view.preview()->nextButton(), Qt::LeftButton);
    ASSERT_EQ(view.photoIndex(), 1);

    // A search with no hits keeps the selected id but gives no selected order, so the preview
    // shows its placeholder and reprint is disabled.
    type(view, QStringLiteral("hiçkimse"));
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_EQ(view.selected(), QStringLiteral("0000000001"));
    EXPECT_FALSE(view.selectedOrder());
    EXPECT_EQ(view.preview()->placeholderText(), QStringLiteral("Listeden bir kayıt seçin."));
    EXPECT_FALSE(view.reprintButton()->isEnabled());

    // Once the order is listed again it becomes the selected order again, its row carries
    // SelectedRole, and the browser is still on photo index 1.
    type(view, QStringLiteral("ayşe"));
    ASSERT_TRUE(view.selectedOrder());
    EXPECT_EQ(view.selectedOrder()->id, QStringLiteral("0000000001"));
    EXPECT_EQ(view.photoIndex(), 1) << "a load keeps the photo shown";
    EXPECT_TRUE(view.model()->index(0).data(ArchiveListModel::SelectedRole).toBool());
}

TEST_F(ArchiveViewTest, AReloadOfTheSameOrdersKeepsTheScrollPosition)
{
    for (int i = 0; i < 40; ++i)
        store(QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')), OrderState::completed,
              QStringLiteral("Müşteri %1").arg(i), {}, 100 - i);
    ArchiveView& view = openArchive();
    QWidget* window = Windows::find(QStringLiteral("archive"));
    // The window must be exposed so the list has a real height and the scroll bar a range that
    // reaches 300.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    view.list()->verticalScrollBar()->setValue(300);
    Order changed = *appState().storage().db().order(QStringLiteral("0000000020"));
    changed.comment = QStringLiteral("teslim edildi");
    // Persisting a comment change reloads the same 40 ids; the scroll position must stay where it
    // was.
    appState().persist(changed);
    EXPECT_EQ(view.list()->verticalScrollBar()->value(), 300);
}

TEST_F(ArchiveViewTest, ButtonsFollowTheStateOfTheSelectedOrder)
{
    const OrderState states[] = {OrderState::draft,     OrderState::ready,     OrderState::rendering,
                                 OrderState::submitted, OrderState::paused,    OrderState::completed,
                                 OrderState::cancelled, OrderState::failed,    OrderState::uncertain};
    int n = 0;
    for (OrderState st : states) {
        ++n;
        // Order n is n minutes old, so ids follow the states array in order from 0000000001 to
        // 0000000009.
        store(QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')), st, QStringLiteral("Kişi %1").arg(n), {}, n);
    }
    ArchiveView& view = openArchive();
    n = 0;
    for (OrderState st : states) {
        SCOPED_TRACE(st.rawValue().toStdString());
        ++n;
        clickRow(view, QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')));
        // Only draft, failed and uncertain orders can be edited; preview, details and reprint stay
        // enabled for all nine states, and the state row shows the state's title.
        const bool editable =
            st == OrderState::draft || st == OrderState::failed || st == OrderState::uncertain;
        EXPECT_EQ(view.editButton()->isEnabled(), editable);
        EXPECT_TRUE(view.previewButton()->isEnabled());
        EXPECT_TRUE(view.detailsButton()->isEnabled());
        EXPECT_TRUE(view.reprintButton()->isEnabled());
        EXPECT_EQ(detail(view, QStringLiteral("Durum")), st.title());
    }
}

TEST_F(ArchiveViewTest, PricingDecidesTheSaleTexts)
{
    // The order has no customer name, so its list line falls back to the file name and its detail
    // row to "—"; its second line shows the creation time, 5 minutes before the fixture clock's
    // now, not the completion time.
    Order priced = store(QStringLiteral("0000000001"), OrderState::completed, QString(), {"kapak.jpg"}, 5);
    priced.priced = true;
    priced.sale = 150;
    priced.paid = true;
    priced.completedAt = QDateTime(QDate(2024, 5, 6), QTime(9, 30));
    priced.reprintOf = QStringLiteral("0000000000");
    save(priced);
    store(QStringLiteral("0000000002"), OrderState::draft, QStringLiteral("Zeynep Kılıç"), {}, 1);
    ArchiveView& view = openArchive();
    const QModelIndex row0 = view.model()->index(view.model()->rowOf(QStringLiteral("0000000001")));

    clickRow(view, QStringLiteral("0000000001"));
    // With pricing off the button names only person and company, there is no sale row, and the
    // second line has no price.
    EXPECT_EQ(view.detailsButton()->text(), QStringLiteral("Kişi / Firma"));
    EXPECT_EQ(detailLabels(view), (QStringList{"Sipariş No", "Kişi", "Firma", "Telefon", "Preset", "Adet", "Durum",
                                               "Tekrarı"}));
    EXPECT_EQ(row0.data(ArchiveListModel::SecondLineRole).toString(), QStringLiteral("06.05.2024 09:55 · 10x15 · 1 baskı"));
    EXPECT_EQ(row0.data(Qt::DisplayRole).toString(), QStringLiteral("0000000001 · kapak.jpg"));
    EXPECT_EQ(detail(view, QStringLiteral("Kişi")), QStringLiteral("—"));
    EXPECT_EQ(detail(view, QStringLiteral("Preset")), QStringLiteral("10x15 · 102 × 152 mm"));
    EXPECT_EQ(detail(view, QStringLiteral("Adet")), QStringLiteral("1 fotoğraf · 1 baskı"));
    EXPECT_EQ(detail(view, QStringLiteral("Durum")), QStringLiteral("Tamamlandı · 06.05.2024 09:30"));
    EXPECT_EQ(detail(view, QStringLiteral("Tekrarı")), QStringLiteral("0000000000"));

    // Turning pricing on changes the button, the sale row and the second line of the rows already
    // listed, without reopening the window.
    setPricing(true);
    EXPECT_EQ(view.detailsButton()->text(), QStringLiteral("Kişi / Firma / Fiyat"));
    EXPECT_EQ(detail(view, QStringLiteral("Satış")), QStringLiteral("150 ₺ · ödendi"));
    EXPECT_EQ(row0.data(ArchiveListModel::SecondLineRole).toString(),
              QStringLiteral("06.05.2024 09:55 · 10x15 · 1 baskı · 150 ₺"));
    // An unpriced draft shows "fiyatsız" and has no reprint row, because it is not a reprint.
    clickRow(view, QStringLiteral("0000000002"));
    EXPECT_EQ(detail(view, QStringLiteral("Satış")), QStringLiteral("fiyatsız"));
    EXPECT_EQ(detail(view, QStringLiteral("Durum")), QStringLiteral("Taslak"));
    EXPECT_FALSE(detailLabels(view).contains(QStringLiteral("Tekrarı")));
}

TEST_F(ArchiveViewTest, ThePhotoBrowserStopsAtItsEndsAndASelectionStartsAtTheFirstPhoto)
{
    store(QStringLiteral("0000000001"), OrderState::completed, QStringLiteral("Üç Foto"), {"1.jpg", "2.jpg", "3.jpg"}, 3);
    store(QStringLiteral("0000000002"), OrderState::completed, QStringLiteral("Tek Foto"), {"tek.jpg"}, 2);
    store(QStringLiteral("0000000003"), OrderState::draft, QStringLiteral("Fotosuz"), {}, 1);
    ArchiveView& view = openArchive();
    clickRow(view, QStringLiteral("0000000001"));
    ArchivePreview& p = *view.preview();
    EXPECT_EQ(p.counterText(), QStringLiteral("1 / 3"));
    // Previous on the first photo stays on 1 / 3, and four presses of next stop at the last photo,
    // index 2.
    QTest::mouseClick(p.previousButton(), Qt::LeftButton);
    EXPECT_EQ(p.counterText(), QStringLiteral("1 / 3"));
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(p.nextButton(), Qt::LeftButton);
    EXPECT_EQ(p.counterText(), QStringLiteral("3 / 3"));
    EXPECT_EQ(view.photoIndex(), 2);
    EXPECT_TRUE(waitUntil([&] { return p.showsPhoto(); }));

    // A new selection starts at photo index 0, and an order with one photo shows no counter.
    clickRow(view, QStringLiteral("0000000002"));
    EXPECT_EQ(view.photoIndex(), 0);
    EXPECT_EQ(p.counterText(), QString()) << "no browser for one photo";
    EXPECT_TRUE(waitUntil([&] { return p.showsPhoto(); }));

    // An order without photos shows the missing-photo text, and its row reports a missing
    // thumbnail.
    clickRow(view, QStringLiteral("0000000003"));
    EXPECT_EQ(p.photoText(), QStringLiteral("Fotoğraf arşivde bulunamadı"));
    const QModelIndex none = view.model()->index(view.model()->rowOf(QStringLiteral("0000000003")));
    EXPECT_TRUE(none.data(ArchiveListModel::ThumbnailMissingRole).toBool());

    // Clicking the selected row again changes nothing.
    clickRow(view, QStringLiteral("0000000001"));
    QTest::mouseClick(p.nextButton(), Qt::LeftButton);
    clickRow(view, QStringLiteral("0000000001"));
    EXPECT_EQ(view.photoIndex(), 1);
}

TEST_F(ArchiveViewTest, AMissingPhotoFileShowsTheTextInPlaceOfThePicture)
{
    const Order o = store(QStringLiteral("0000000001"), OrderState::completed, QStringLiteral("Ayşe"), {"kayıp.jpg"});
    // Only the file is deleted, the order still names the asset; the text and the
    // missing-thumbnail flag appear after loading, so both are waited for.
    ASSERT_TRUE(QFile::remove(appState().storage().assetURL(o.photos.first().asset)));
    ArchiveView& view = openArchive();
    clickRow(view, o.id);
    EXPECT_TRUE(waitUntil([&] { return !view.preview()->photoText().isEmpty(); }));
    EXPECT_EQ(view.preview()->photoText(), QStringLiteral("Fotoğraf arşivde bulunamadı"));
    const QModelIndex row = view.model()->index(0);
    EXPECT_TRUE(waitUntil([&] { return row.data(ArchiveListModel::ThumbnailMissingRole).toBool(); }));
}

TEST_F(ArchiveViewTest, AReprintWithMissingPhotosNamesThemAndMakesNothing)
{
    const Order o = store(QStringLiteral("0000000007"), OrderState::completed, QStringLiteral("Beş Foto"),
                          {"bir.jpg", "iki.jpg", "üç.jpg", "dört.jpg", "beş.jpg"});
    // Removing photos 3 and 1 deletes dört.jpg and iki.jpg; the alert lists them in photo order,
    // iki.jpg first, whatever order they were removed in.
    for (int i : {3, 1})
        ASSERT_TRUE(QFile::remove(appState().storage().assetURL(o.photos.at(i).asset)));
    ArchiveView& view = openArchive();
    clickRow(view, o.id);
    QTest::mouseClick(view.reprintButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().title, QStringLiteral("Tekrar baskı oluşturulamadı"));
    EXPECT_EQ(dialogs.first().text, QStringLiteral("Arşivde eksik fotoğraf: iki.jpg, dört.jpg"));
    // Nothing is made: the archive still holds one order and no draft editor is open.
    EXPECT_EQ(appState().storage().db().count(), 1);
    EXPECT_TRUE(Actions::drafts().isEmpty());
}

TEST_F(ArchiveViewTest, AReprintIsStoredListedFirstAndOpenedOnItsVerifyGrid)
{
    const Order o = store(QStringLiteral("0000000007"), OrderState::completed, QStringLiteral("Ayşe Yılmaz"),
                          {"a.jpg", "b.jpg"}, 60);
    store(QStringLiteral("0000000008"), OrderState::completed, QStringLiteral("Ali Veli"), {}, 30);
    ArchiveView& view = openArchive();
    // While "ayşe" limits the list, the reprint draft appears first in it, next to the original,
    // and no dialog is shown.
    type(view, QStringLiteral("ayşe"));
    clickRow(view, o.id);
    QTest::mouseClick(view.reprintButton(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.isEmpty());
    ASSERT_EQ(view.model()->rowCount(), 2);
    const Order draft = *appState().storage().db().order(view.model()->rows().first().id);
    EXPECT_EQ(draft.reprintOf, o.id);
    EXPECT_EQ(draft.state, OrderState::draft);
    EXPECT_EQ(appState().storage().db().order(draft.id)->reprintOf, o.id);
    // The draft's editor is registered under "editor-" plus its id and opens on its verify grid,
    // while the archive keeps the original selected.
    const QString key = QStringLiteral("editor-") + draft.id;
    ASSERT_TRUE(Actions::drafts().contains(key));
    EXPECT_TRUE(Actions::drafts().value(key)->verify());
    EXPECT_EQ(view.selected(), o.id);
}

TEST_F(ArchiveViewTest, AReprintThatCannotBeStoredSaysSoAndOpensNoEditor)
{
    const Order o = store(QStringLiteral("0000000007"), OrderState::completed, QStringLiteral("Ayşe"), {"a.jpg"});
    ArchiveView& view = openArchive();
    clickRow(view, o.id);
    // The triggers abort the reprint's insert, so the alert carries the database message and the
    // archive still has only the original.
    breakWrites();
    QTest::mouseClick(view.reprintButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().title, QStringLiteral("Tekrar baskı oluşturulamadı"));
    EXPECT_TRUE(dialogs.first().text.contains(QStringLiteral("disk dolu"))) << dialogs.first().text.toStdString();
    EXPECT_TRUE(Actions::drafts().isEmpty());
    EXPECT_EQ(appState().storage().db().count(), 1);
}

TEST_F(ArchiveViewTest, AFailedSearchSaysSoInTheHeader)
{
    store(QStringLiteral("0000000001"), OrderState::completed, QStringLiteral("Ayşe"), {});
    ArchiveView& view = openArchive();
    // Dropping the search table makes the query fail; the header then shows the reason and the
    // list is empty.
    appState().storage().db().exec(QStringLiteral("DROP TABLE search"));
    type(view, QStringLiteral("ayşe"));
    EXPECT_TRUE(view.countLabel()->text().startsWith(QStringLiteral("Arama yapılamadı: ")))
        << view.countLabel()->text().toStdString();
    EXPECT_EQ(view.model()->rowCount(), 0);
}

TEST_F(ArchiveViewTest, TheEditorButtonsOpenTheSelectedOrder)
{
    store(QStringLiteral("0000000001"), OrderState::failed, QStringLiteral("Ayşe"), {"a.jpg"});
    ArchiveView& view = openArchive();
    clickRow(view, QStringLiteral("0000000001"));
    // The edit button opens the failed order's editor outside verify mode; once that is closed,
    // the preview button opens the same editor key in verify mode.
    QTest::mouseClick(view.editButton(), Qt::LeftButton);
    const QString key = QStringLiteral("editor-0000000001");
    ASSERT_TRUE(Actions::drafts().contains(key));
    EXPECT_FALSE(Actions::drafts().value(key)->verify());
    Windows::close(key);
    QTest::mouseClick(view.previewButton(), Qt::LeftButton);
    ASSERT_TRUE(Actions::drafts().contains(key));
    EXPECT_TRUE(Actions::drafts().value(key)->verify());
}

TEST_F(ArchiveViewTest, Screenshot)
{
    struct Row {
        const char* customer;
        const char* company;
        OrderState state;
        QStringList photos;
    };
    const Row rows[] = {
        {"Ayşe Yılmaz", "", OrderState::draft, {"DSC_0412.JPG", "DSC_0413.JPG", "DSC_0415.JPG"}},
        {"Mehmet Öztürk", "Öztürk Düğün Salonu", OrderState::ready, {"gelin-damat.jpg"}},
        {"Şükrü Çağlar", "", OrderState::rendering, {"vesikalık.jpg"}},
        {"İpek Güneş", "Güneş Kırtasiye", OrderState::submitted, {"IMG_2201.jpg", "IMG_2202.jpg"}},
        {"", "Işık Fotoğrafçılık", OrderState::paused, {"mezuniyet_01.jpg"}},
        {"Gülşen Aydın", "", OrderState::completed, {"bebek.jpg"}},
        {"Ömer Faruk Kılıç", "", OrderState::cancelled, {}},
        {"Çiğdem Ünal", "Ünal Ajans", OrderState::failed, {"afiş.jpg"}},
        {"Hüseyin Doğan", "", OrderState::uncertain, {"aile.jpg"}},
    };
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        // Order n gets id 1040 + n and is 600 - 37n minutes old, so 0000001049 is the newest;
        // orders are priced unless n is a multiple of 3, cost 45n and are paid when n is even.
        Order o = store(QStringLiteral("%1").arg(1040 + n, 10, 10, QLatin1Char('0')), r.state,
                        QString::fromUtf8(r.customer), r.photos, 600 - n * 37);
        o.company = QString::fromUtf8(r.company);
        o.priced = n % 3 != 0;
        o.sale = 45.0 * n;
        o.paid = n % 2 == 0;
        o.phone = QStringLiteral("0532 41%1 22 3%1").arg(n);
        if (r.state == OrderState::completed)
            o.completedAt = clock->now().addSecs(-3600);
        save(o);
    }
    setPricing(true);
    ArchiveView& view = openArchive();
    QWidget* window = Windows::find(QStringLiteral("archive"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Order 1041 is the draft with three photos; the preview moves to its second photo before the
    // picture is taken.
    clickRow(view, QStringLiteral("0000001041"));
    QTest::mouseClick(view.preview()->nextButton(), Qt::LeftButton);
    for (int row = 0; row < view.model()->rowCount(); ++row)
        view.model()->data(view.model()->index(row), Qt::DecorationRole);
    // Waits for every thumbnail and for the preview's photo so the screenshot shows loaded
    // pictures, then handles the events still queued.
    ASSERT_TRUE(waitUntil([&] { return view.thumbnails()->pending() == 0 && view.preview()->showsPhoto(); }));
    QCoreApplication::processEvents();
    saveScreenshot(window, QStringLiteral("archive.png"));

    // A second picture shows the details sheet, with pricing on, over the same order after a
    // comment has been typed.
    QTest::mouseClick(view.detailsButton(), Qt::LeftButton);
    ASSERT_NE(view.sheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.sheet()));
    view.sheet()->commentField()->setText(QStringLiteral("Çerçeveli, cuma teslim"));
    saveScreenshot(view.sheet(), QStringLiteral("archive-info.png"));
}

} // namespace
