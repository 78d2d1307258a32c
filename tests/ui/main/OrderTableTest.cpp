// The order table as the operator uses it: clicks select, a double click
// opens the editor, a right click the order's menu with the entries that
// suit its state; the cancel question and the confirm failure.
#include "MainViewFixture.h"

#include "Screenshot.h"
#include "ui/main/OrderTable.h"
#include "ui/main/OrderTableModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

namespace {

class OrderTableTest : public MainViewFixture {
protected:
    // Separators become "|", so one list comparison checks both the entries and where the
    // separator sits.
    QStringList entries(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    }

    // Returns the first action with that text, or nullptr; callers that trigger it directly depend
    // on the entry being present.
    QAction* entry(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    QPoint rowCenter(OrderTable& t, int row)
    {
        // Column 2's rectangle is in viewport coordinates, matching where clicks and the context
        // menu event are delivered.
        return t.visualRect(t.model()->index(row, 2)).center();
    }

    // Right click on a row, as the desktop delivers it.
    QMenu* rightClick(OrderTable& t, int row)
    {
        const QPoint at = rowCenter(t, row);
        // The event carries both the local and the global position. It is sent synchronously, so
        // by the time openMenu() is read the table has already opened the menu, or left it null.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, t.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(t.viewport(), &event);
        return t.openMenu();
    }
};

struct MenuCase {
    OrderState state;
    QStringList entries;
};

TEST_F(OrderTableTest, MenuEntriesFollowTheState)
{
    const QString e = QStringLiteral("Edit Order"), v = QStringLiteral("Verify"), sep = QStringLiteral("|"),
                  x = QStringLiteral("Cancel");
    // Every menu starts with Edit Order and Verify and ends with a separator and Cancel.
    // State-specific entries sit between them, and rendering, submitted and paused add none.
    const QList<MenuCase> cases = {
        {OrderState::draft, {e, v, QStringLiteral("Confirm"), sep, x}},
        {OrderState::ready, {e, v, QStringLiteral("Öne al"), sep, x}},
        {OrderState::failed, {e, v, QStringLiteral("Yeniden sıraya al"), sep, x}},
        {OrderState::uncertain, {e, v, QStringLiteral("Yeniden sıraya al"), QStringLiteral("Basıldı olarak işaretle"), sep, x}},
        {OrderState::rendering, {e, v, sep, x}},
        {OrderState::submitted, {e, v, sep, x}},
        {OrderState::paused, {e, v, sep, x}},
    };
    makeViewState();
    OrderTable table(*state);
    for (const MenuCase& c : cases) {
        Order o = storedPhotoOrder("0000000001", c.state);
        // The menu returned by menuFor is owned and deleted here through the unique_ptr, once per
        // case.
        std::unique_ptr<QMenu> menu(table.menuFor(o));
        EXPECT_EQ(entries(menu.get()), c.entries) << c.state.rawValue().toStdString();
        for (QAction* a : menu->actions())
            EXPECT_TRUE(a->isEnabled());
    }
}

TEST_F(OrderTableTest, ClickSelectsRightClickKeepsTheSelectionDoubleClickEdits)
{
    order("0000000001", OrderState::ready);
    order("0000000002", OrderState::draft);
    makeView();
    OrderTable& t = *view->table();
    ASSERT_EQ(t.model()->rowCount(), 2);

    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCenter(t, 0));
    EXPECT_EQ(state->selection(), "0000000001");

    // A right click on the draft row opens that row's menu (it has Confirm) without moving the
    // selection from row 0.
    QMenu* menu = rightClick(t, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(entries(menu).contains("Confirm"));
    EXPECT_EQ(state->selection(), "0000000001");
    // The menu is closed before the double click so it cannot take that click.
    menu->close();

    // The double click both selects row 1 and opens its editor window, keyed "editor-" plus the
    // id; the editor's draft starts unverified.
    QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, rowCenter(t, 1));
    EXPECT_EQ(state->selection(), "0000000002");
    EXPECT_TRUE(Windows::openKeys().contains("editor-0000000002"));
    EXPECT_FALSE(Actions::drafts().value("editor-0000000002")->verify());
}

TEST_F(OrderTableTest, AFailedConfirmIsShownInTheOrderAlert)
{
    // With no photos there is nothing to print, so Confirm fails. It shows exactly one "Order"
    // dialog with a reason, and the order stays a draft.
    Order o = storedPhotoOrder("0000000003", OrderState::draft, 0); // nothing to print
    put(o);
    makeView();
    QMenu* menu = rightClick(*view->table(), 0);
    ASSERT_NE(menu, nullptr);
    entry(menu, "Confirm")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().title, "Order");
    EXPECT_FALSE(dialogs.first().text.isEmpty());
    EXPECT_EQ(live(o.id).state, OrderState::draft);
}

TEST_F(OrderTableTest, CancelAsksAndCancelsOnlyAStillActiveOrder)
{
    const Order o = order("0000000004", OrderState::ready);
    makeView();
    OrderTable& t = *view->table();

    // answer is the reply given to the cancel question. Declining still shows the question with
    // the id and customer, but leaves the order ready.
    answer = false;
    entry(rightClick(t, 0), "Cancel")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().title, "Sipariş iptal edilsin mi?");
    EXPECT_EQ(dialogs.first().text, "0000000004 · Müşteri 04");
    EXPECT_EQ(dialogs.first().ok, "İptal et");
    EXPECT_EQ(live(o.id).state, OrderState::ready);

    answer = true;
    entry(rightClick(t, 0), "Cancel")->trigger();
    // After settle the cancelled order is gone from the table.
    settle(*state);
    EXPECT_EQ(live(o.id).state, OrderState::cancelled);
    EXPECT_EQ(t.model()->rowCount(), 0);
}

TEST_F(OrderTableTest, AJobThatCompletedDuringTheQuestionStaysCompleted)
{
    Order o = storedPhotoOrder("0000000005", OrderState::submitted);
    o.jobID = 77;
    o.printer = QStringLiteral("EPSON_SL_D700");
    put(o);
    makeView();
    QMenu* menu = rightClick(*view->table(), 0);
    // The hook completes the job while the question is open, then agrees to cancel. Cancel must
    // use the order's state after the answer, so it stays completed and no cancelJob reaches the
    // print mock.
    Dialogs::hooks().confirm = [&](const QString&, const QString&, const QString&) {
        Order done = live(o.id);
        done.state = OrderState::completed;
        done.completedAt = clock->now();
        EXPECT_TRUE(state->persist(done));
        return true;
    };
    entry(menu, "Cancel")->trigger();
    settle(*state);
    EXPECT_EQ(live(o.id).state, OrderState::completed);
    EXPECT_EQ(cups->calls("cancelJob"), 0);
}

TEST_F(OrderTableTest, AnEmptyQueueShowsTheHeaderAndTheHint)
{
    makeView();
    OrderTable& t = *view->table();
    EXPECT_EQ(t.model()->rowCount(), 0);
    EXPECT_TRUE(t.horizontalHeader()->isVisible());
    EXPECT_EQ(t.horizontalHeader()->height(), 22);
    EXPECT_EQ(OrderTable::emptyText(),
              "Sipariş yok. New Order ile fotoğraf seçin veya fotoğrafları bu pencereye sürükleyin.");
}

TEST_F(OrderTableTest, ScrollPositionHoldsWhenOneOrderChanges)
{
    for (int i = 1; i <= 60; ++i) {
        // Ids are zero-padded to ten digits ("0000000001"), and queue positions 1 to 60 keep them
        // in id order.
        Order o = storedPhotoOrder(QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), OrderState::ready);
        o.queuePos = i;
        put(o);
    }
    makeView();
    OrderTable& t = *view->table();
    t.verticalScrollBar()->setValue(400);
    // Row 1 changes while the view is scrolled to 400. A model reset would lose that scroll
    // position, so keeping 400 shows an in-place update.
    Order changed = live(QStringLiteral("0000000002"));
    changed.customer = QStringLiteral("Çağla");
    put(changed);
    // Queued model updates are delivered before the scroll bar is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(t.verticalScrollBar()->value(), 400);
    EXPECT_EQ(t.rowHeight(0), 24);
}

} // namespace
