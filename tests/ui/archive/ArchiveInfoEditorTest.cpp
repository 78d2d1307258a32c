// The details sheet of the archive window: what it stores, what it leaves
// alone, and a save that cannot store keeping the typed values.
#include "ArchiveFixture.h"

#include "ui/archive/ArchiveInfoEditor.h"
#include "ui/archive/ArchivePreview.h"
#include "ui/archive/ArchiveListModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test starts from order 0000000042, stored as completed with one photo, a company, a phone,
// a comment and a paid mark, with the program launched and pricing off; `order` keeps that stored
// copy so later checks can compare against it.
class ArchiveInfoEditorTest : public ArchiveFixture {
protected:
    // The archive window with the order selected and its sheet open.
    ArchiveInfoEditor& openSheet(const QString& id)
    {
        // Selects the order through the view, not by a list click, then presses the details button
        // as the operator would; the sheet belongs to the view and is reached through
        // view.sheet().
        ArchiveView& view = openArchive();
        view.select(id);
        QTest::mouseClick(view.detailsButton(), Qt::LeftButton);
        EXPECT_NE(view.sheet(), nullptr);
        return *view.sheet();
    }

    // Looks the archive window up by its key on every call, so a test sees the view as it is after
    // the sheet has closed or opened again; the window must still be open.
    ArchiveView& view() { return *Windows::find(QStringLiteral("archive"))->findChild<ArchiveView*>(); }

    // Reads the order again from the database, so checks see what a save really wrote rather than
    // the sheet's or the test's copy.
    Order stored(const QString& id) { return *appState().storage().db().order(id); }

    static void retype(QLineEdit* field, const QString& text)
    {
        // As typed: replaces the selection through the editing path.
        field->selectAll();
        // Because the whole text is selected first, an empty `text` clears the field, which the
        // cleared-fields test relies on.
        field->insert(text);
    }

    Order order;

    void SetUp() override
    {
        ArchiveFixture::SetUp();
        order = store(QStringLiteral("0000000042"), OrderState::completed, QStringLiteral("Ayşe Yılmaz"),
                      {"DSC_0042.JPG"});
        // These fields are set after `store` has written the order, so the second save below is
        // needed for the database and `order` to match.
        order.company = QStringLiteral("Yılmaz Foto");
        order.phone = QStringLiteral("0532 111 22 33");
        order.comment = QStringLiteral("acele");
        order.paid = true;
        save(order);
    }
};

// With pricing off the sheet has no paid box at all. Neither button is autoDefault, so Return in a
// field presses nothing.
TEST_F(ArchiveInfoEditorTest, ShowsTheOrdersDetailsAndThePaidMarkOnlyWithPricing)
{
    ArchiveInfoEditor& off = openSheet(order.id);
    EXPECT_EQ(off.width(), 470);
    EXPECT_EQ(off.customerField()->text(), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(off.companyField()->text(), QStringLiteral("Yılmaz Foto"));
    EXPECT_EQ(off.phoneField()->text(), QStringLiteral("0532 111 22 33"));
    EXPECT_EQ(off.commentField()->text(), QStringLiteral("acele"));
    EXPECT_EQ(off.paidBox(), nullptr);
    EXPECT_FALSE(off.saveButton()->autoDefault());
    EXPECT_FALSE(off.closeButton()->autoDefault());
    QTest::mouseClick(off.closeButton(), Qt::LeftButton);
    EXPECT_EQ(view().sheet(), nullptr);

    // The order stays selected after the sheet closes, so the details button can be pressed
    // directly; the reopened sheet shows the stored paid mark as checked.
    setPricing(true);
    QTest::mouseClick(view().detailsButton(), Qt::LeftButton);
    ASSERT_NE(view().sheet(), nullptr);
    ASSERT_NE(view().sheet()->paidBox(), nullptr);
    EXPECT_TRUE(view().sheet()->paidBox()->isChecked());
}

TEST_F(ArchiveInfoEditorTest, WithPricingOffSavingKeepsTheStoredPaidMark)
{
    order.paid = false;
    save(order);
    ArchiveInfoEditor& sheet = openSheet(order.id);
    // Paid elsewhere while the sheet is open: the sheet's copy is stale.
    Order paid = stored(order.id);
    paid.paid = true;
    save(paid);
    retype(sheet.customerField(), QStringLiteral("Ayşe Yılmaz Kaya"));
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    EXPECT_EQ(view().sheet(), nullptr);
    EXPECT_TRUE(stored(order.id).paid);
    EXPECT_EQ(stored(order.id).customer, QStringLiteral("Ayşe Yılmaz Kaya"));
}

TEST_F(ArchiveInfoEditorTest, WithPricingOnThePaidMarkIsStored)
{
    setPricing(true);
    ArchiveInfoEditor& sheet = openSheet(order.id);
    sheet.paidBox()->setChecked(false);
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    EXPECT_FALSE(stored(order.id).paid);
}

// All four fields are emptied and stored as empty strings; the list's first line then shows the id
// with the photo's original name, and the preview shows "—" for the person row at 1 and the phone
// row at 3.
TEST_F(ArchiveInfoEditorTest, ClearedFieldsFallBackToTheFileName)
{
    ArchiveInfoEditor& sheet = openSheet(order.id);
    for (QLineEdit* f : {sheet.customerField(), sheet.companyField(), sheet.phoneField(), sheet.commentField()})
        retype(f, QString());
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    const Order after = stored(order.id);
    EXPECT_TRUE(after.customer.isEmpty() && after.company.isEmpty() && after.phone.isEmpty()
                && after.comment.isEmpty());
    EXPECT_EQ(view().model()->index(0).data().toString(), QStringLiteral("0000000042 · DSC_0042.JPG"));
    const auto rows = view().preview()->detailRows();
    EXPECT_EQ(rows.at(1), qMakePair(QStringLiteral("Kişi"), QStringLiteral("—")));
    EXPECT_EQ(rows.at(3), qMakePair(QStringLiteral("Telefon"), QStringLiteral("—")));
}

TEST_F(ArchiveInfoEditorTest, APhotoChangeSavedMeanwhileSurvives)
{
    ArchiveInfoEditor& sheet = openSheet(order.id);
    // The copies go from 1 to 4 while the sheet is open; after saving a phone change the order
    // must still have 4 copies and its unchanged customer.
    Order edited = stored(order.id);
    edited.photos.first().copies = 4;
    appState().persist(edited);
    retype(sheet.phoneField(), QStringLiteral("0212 555 00 00"));
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    const Order after = stored(order.id);
    EXPECT_EQ(after.photos.first().copies, 4);
    EXPECT_EQ(after.phone, QStringLiteral("0212 555 00 00"));
    EXPECT_EQ(after.customer, QStringLiteral("Ayşe Yılmaz"));
}

TEST_F(ArchiveInfoEditorTest, CloseAndReturnStoreNothing)
{
    ArchiveInfoEditor& sheet = openSheet(order.id);
    retype(sheet.customerField(), QStringLiteral("Başka Biri"));
    // Return must neither save nor close: the sheet is still the same object, and Close afterwards
    // leaves the stored order equal to the one SetUp saved.
    QTest::keyClick(sheet.customerField(), Qt::Key_Return);
    ASSERT_EQ(view().sheet(), &sheet) << "Return presses no button";
    QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
    EXPECT_EQ(view().sheet(), nullptr);
    EXPECT_EQ(stored(order.id), order);
}

TEST_F(ArchiveInfoEditorTest, ASaveThatStoresNothingKeepsTheSheetOpen)
{
    ArchiveInfoEditor& sheet = openSheet(order.id);
    retype(sheet.customerField(), QStringLiteral("Yeni Ad"));
    // The triggers abort every insert and update, so the save fails: one alert, the sheet still
    // open and the typed name still in its field.
    breakWrites();
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    ASSERT_EQ(view().sheet(), &sheet);
    EXPECT_EQ(sheet.customerField()->text(), QStringLiteral("Yeni Ad"));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Kayıt yapılamadı: "))) << dialogs.last().text.toStdString();
    EXPECT_EQ(stored(order.id), order);

    // Writes work again but the order row is gone, so a second save reports the missing order in a
    // second alert and the sheet stays open.
    appState().storage().db().exec(QStringLiteral("DROP TRIGGER no_insert; DROP TRIGGER no_update;"
                                                  "DELETE FROM orders WHERE id='0000000042'"));
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    ASSERT_EQ(view().sheet(), &sheet);
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Sipariş arşivde bulunamadı."));
}

} // namespace
