// The order table's model: rows follow the active orders in place (never a
// reset), the column set follows pricing, and every cell text.
#include "MainViewFixture.h"

#include "ui/main/OrderTableModel.h"

#include <QAbstractItemModelTester>

namespace {

// Looks a column up by its header title and returns that cell's display text, so cases do not
// depend on column positions. An unknown title records a non-fatal failure and returns an empty
// string, so the caller's check fails too.
QString cell(const OrderTableModel& m, int row, const QString& title)
{
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == title)
            return m.index(row, c).data().toString();
    ADD_FAILURE() << "no column " << title.toStdString();
    return {};
}

// Used to compare column layouts against fixed totals, so any single width change shows up.
int widthOf(const QList<Col>& cols)
{
    int sum = 0;
    for (const Col& c : cols)
        sum += c.width;
    return sum;
}

class OrderTableModelTest : public MainViewFixture {
protected:
    // The base set-up must run first; makeViewState then builds the state that every test reads
    // through state.
    void SetUp() override
    {
        MainViewFixture::SetUp();
        makeViewState();
    }

    // Only the pricing flag changes on a copy of the settings, which is written back whole so the
    // other settings stay as they were; the model's column set follows this write.
    void setPricing(bool on)
    {
        AppSettings s = state->settings();
        s.pricing = on;
        state->setSettings(s);
    }
};

TEST_F(OrderTableModelTest, RowsChangeInPlaceThroughInsertChangeRemovalAndPricing)
{
    setPricing(false);
    OrderTableModel model(*state);
    // The fatal tester checks each signal against the model's own counts, and the reset counter
    // proves that every change arrives as row or column signals.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    EXPECT_EQ(model.columnCount(), 15);

    // order() already stores its order: three rows exist after only two puts. Queue positions 10
    // and 20 place a before b, and the test expects the draft last.
    Order a = order("0000000001", OrderState::ready);
    a.queuePos = 10;
    put(a);
    Order b = order("0000000002", OrderState::ready);
    b.queuePos = 20;
    put(b);
    order("0000000003", OrderState::draft);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.order(0).id, "0000000001");
    EXPECT_EQ(model.order(2).id, "0000000003");

    // One order's change touches its row only.
    QList<int> changedRows;
    // Every row in each changed range is recorded, so a signal wider than the changed order shows
    // up as extra rows.
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         for (int r = from.row(); r <= to.row(); ++r)
                             changedRows << r;
                     });
    b.customer = QStringLiteral("Şükrü Öztürk");
    put(b);
    EXPECT_EQ(changedRows, QList<int>{1});
    // The id cell joins the id and the customer with " · ".
    EXPECT_EQ(cell(model, 1, "Order ID"), "0000000002 · Şükrü Öztürk");

    // Moved to the front: a move, not a reset.
    state->moveToFront(b.id);
    EXPECT_EQ(model.order(0).id, b.id);
    EXPECT_EQ(model.order(1).id, a.id);

    // Pricing adds "Satış" as column 15 and removing pricing takes it away again.
    setPricing(true);
    EXPECT_EQ(model.columnCount(), 16);
    EXPECT_EQ(model.headerData(15, Qt::Horizontal).toString(), "Satış");
    setPricing(false);
    EXPECT_EQ(model.columnCount(), 15);

    // settle lets the cancellation finish. The cancelled order then leaves the rows, and rowOf
    // gives -1 for an id that is not shown.
    state->cancel(a.id);
    settle(*state);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.rowOf(a.id), -1);
    EXPECT_EQ(resets, 0);
}

TEST_F(OrderTableModelTest, ColumnsAreFixedAndSalesOnlyWithPricing)
{
    setPricing(false);
    QList<Col> cols = visibleColumns(*state);
    EXPECT_EQ(cols.size(), 15);
    // The totals 1382 and 1468 differ by 86, the width of the sale column appended last.
    EXPECT_EQ(widthOf(cols), 1382);
    setPricing(true);
    cols = visibleColumns(*state);
    EXPECT_EQ(cols.size(), 16);
    EXPECT_EQ(widthOf(cols), 1468);
    EXPECT_EQ(cols.last().title, "Satış");
}

// A case is a failure label, one change to a copy of the base order, a column title and the
// expected text.
struct CellCase {
    const char* name;
    std::function<void(Order&)> change;
    const char* column;
    const char* text;
};

TEST_F(OrderTableModelTest, CellTexts)
{
    // Pricing is on so the "Satış" column exists; cell() would fail for the price cases otherwise.
    setPricing(true);
    const QList<CellCase> cases = {
        {"id alone without names", [](Order& o) { o.customer.clear(); }, "Order ID", "0000000009"},
        {"id and company", [](Order& o) { o.customer.clear(); o.company = QStringLiteral("Işık Foto"); },
         "Order ID", "0000000009 · Işık Foto"},
        {"no borders", [](Order& o) { o.preset.left = o.preset.top = o.preset.right = o.preset.bottom = -1; },
         "Border", "Yok"},
        {"a zero border counts", [](Order& o) {
             // A border side of -1 means none and 0 already counts. With only the bottom at 0 the
             // cell reads "Var", while all four at -1 read "Yok".
             o.preset.left = o.preset.top = o.preset.right = -1;
             o.preset.bottom = 0;
         }, "Border", "Var"},
        {"quality 1", [](Order& o) { o.preset.quality = 1; }, "Print Mode", "Standard"},
        {"quality 2", [](Order& o) { o.preset.quality = 2; }, "Print Mode", "Quality"},
        {"unpriced draft", [](Order& o) { o.priced = false; o.manualPrice.reset(); }, "Satış", "—"},
        {"manual price shows though unpriced", [](Order& o) {
             // A manual price shows the sale amount even though priced is false; without one the
             // cell is "—".
             o.priced = false;
             o.manualPrice = 120;
             o.sale = 120;
         }, "Satış", "120 ₺"},
        {"submitted prints", [](Order& o) { o.state = OrderState::submitted; o.jobID = 7; }, "Print", "…"},
        {"ready prints nothing", [](Order& o) { o.state = OrderState::ready; }, "Print", ""},
        {"not approved", [](Order& o) { o.approvedAt.reset(); }, "Verify", ""},
        {"approved", [](Order& o) { o.approvedAt = QDateTime(QDate(2024, 5, 6), QTime(9, 30)); }, "Verify", "✓"},
        {"approval time", [](Order& o) { o.approvedAt = QDateTime(QDate(2024, 5, 6), QTime(9, 30)); },
         "Time Accepted", "06.05.2024 09:30"},
        {"sizes", [](Order& o) { o.preset.width = 102; }, "Paper Width", "102"},
        {"half millimetres", [](Order& o) { o.preset.height = 152.5; }, "Paper Length", "152,5"},
        {"copies", [](Order& o) { o.photos[0].copies = 4; }, "Copies", "4"},
        {"CD/DVD", [](Order&) {}, "CD/DVD", "—"},
        {"state title", [](Order& o) { o.state = OrderState::failed; }, "Status", "Hata"},
    };
    // Every case stores the same id, so each put replaces the last order and each fresh model sees
    // exactly one row. Decimals use a comma: a length of 152.5 shows as "152,5".
    const Order base = storedPhotoOrder("0000000009", OrderState::draft);
    for (const CellCase& c : cases) {
        Order o = base;
        c.change(o);
        put(o);
        OrderTableModel model(*state);
        ASSERT_EQ(model.rowCount(), 1) << c.name;
        EXPECT_EQ(cell(model, 0, QString::fromUtf8(c.column)), QString::fromUtf8(c.text)) << c.name;
    }
}

} // namespace
