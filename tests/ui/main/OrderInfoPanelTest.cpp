// The selected order's summary: the correction line, the grid values with
// and without an order, pricing on and off, and the heading's message.
#include "MainViewFixture.h"

#include "ui/main/MainView.h"
#include "ui/main/OrderInfoPanel.h"
#include "ui/main/OrderTable.h"
#include "ui/main/OrderTableModel.h"
#include "ui/controls/T.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// One row of the corrText table: the four colour steps, the photo's and the preset's sharpness,
// the auto flag, and the expected text.
struct CorrCase {
    qint64 y, m, c, d;
    double sharpness, presetSharpness;
    bool isAuto;
    const char* text;
};

TEST(OrderInfoPanelCorrText, SummarisesTheFirstPhoto)
{
    // Zero steps print as N and the others with a sign. The Sharpness values match photo plus
    // preset sharpness truncated toward zero: 0.5 + 1 shows 1, 1.7 shows 1, −0.5 shows 0 and −1.5
    // − 1 shows −2. Only the auto case adds "· Oto".
    const CorrCase cases[] = {
        {0, 2, -1, 0, 0.5, 1, true, "Y:N M:+2 C:-1 D:N Sharpness:1 · Oto"},
        {0, 0, 0, 0, 0, 0, false, "Y:N M:N C:N D:N Sharpness:0"},
        {3, -4, 1, -2, 1.7, 0, false, "Y:+3 M:-4 C:+1 D:-2 Sharpness:1"},
        {0, 0, 0, 0, -0.5, 0, false, "Y:N M:N C:N D:N Sharpness:0"},
        {0, 0, 0, 0, -1.5, -1, false, "Y:N M:N C:N D:N Sharpness:-2"},
    };
    for (const CorrCase& c : cases) {
        Order o{.id = QStringLiteral("0000000001")};
        o.preset.sharpness = c.presetSharpness;
        PhotoItem p;
        p.adjustments.y = c.y;
        p.adjustments.m = c.m;
        p.adjustments.c = c.c;
        p.adjustments.d = c.d;
        p.adjustments.sharpness = c.sharpness;
        p.adjustments.isAuto = c.isAuto;
        // The second photo's Y of 9 would show as +9 if the text read anything but the first
        // photo.
        PhotoItem second;
        second.adjustments.y = 9;
        o.photos = {p, second};
        EXPECT_EQ(OrderInfoPanel::corrText(o), QString::fromUtf8(c.text));
    }
    // An order with no photos gives an empty string.
    EXPECT_EQ(OrderInfoPanel::corrText(Order{.id = QStringLiteral("0000000002")}), "");
}

class OrderInfoPanelTest : public MainViewFixture {
protected:
    void setPricing(bool on)
    {
        AppSettings s = state->settings();
        s.pricing = on;
        state->setSettings(s);
    }

    // A click on the row of the main window's order table that shows `id`.
    void clickRow(const QString& id)
    {
        // The row is found by IdRole on column 2 and clicked at that cell's centre. Events are
        // then processed so the selection reaches the panel before the caller checks it.
        OrderTable* table = view->table();
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex at = table->model()->index(row, 2);
            if (at.data(OrderTableModel::IdRole).toString() == id) {
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
                QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no row for " << id.toStdString();
    }

    // The heading label is matched by its exact text, so a changed heading makes this return null.
    QLabel* previewText() const
    {
        for (QLabel* l : view->infoPanel()->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Order Preview"))
                return l;
        return nullptr;
    }
};

TEST_F(OrderInfoPanelTest, WithoutSelectionOnlyTheDashesShow)
{
    makeViewState();
    OrderInfoPanel panel(*state);
    // With no selection all nine values are blank except positions 5, 7 and 8, which show a dash.
    EXPECT_EQ(panel.values(), QStringList({"", "", "", "", "", "—", "", "—", "—"}));
    EXPECT_FALSE(panel.previewButton()->isEnabled());
    EXPECT_TRUE(panel.messageLabel()->isHidden());
}

TEST_F(OrderInfoPanelTest, ShowsTheSelectedOrder)
{
    makeViewState();
    setPricing(true);
    Order o = storedPhotoOrder("0000000007", OrderState::failed, 3);
    o.customer.clear();
    o.phone = QStringLiteral("0532 111 22 33");
    o.preset.name = QStringLiteral("Vesikalık");
    o.approvedAt = QDateTime(QDate(2024, 5, 6), QTime(9, 5));
    o.priced = true;
    o.sale = 45;
    o.paid = true;
    o.message = QStringLiteral("Yazıcı işi kabul etmedi: kâğıt yok");
    put(o);
    state->setSelection(o.id);
    OrderInfoPanel panel(*state);
    const QStringList v = panel.values();
    // With pricing on, index 1 is the sale and its paid state under the Satış: label. Index 7
    // shows a dash because this order has no delivery date yet.
    EXPECT_EQ(v[0], "Vesikalık · 102 × 152 mm");
    EXPECT_EQ(panel.secondLabel(), "Satış:");
    EXPECT_EQ(v[1], "45 ₺ · ödendi");
    EXPECT_EQ(v[2], "3");
    EXPECT_EQ(v[4], "06.05.2024 09:05");
    EXPECT_EQ(v[6], "0532 111 22 33");
    EXPECT_EQ(v[7], "—");
    EXPECT_TRUE(panel.previewButton()->isEnabled());
    EXPECT_FALSE(panel.messageLabel()->isHidden());
    // The failed order's message is drawn in T::stop, and after it turns ready, in T::sub.
    EXPECT_EQ(panel.messageLabel()->palette().color(QPalette::WindowText), T::stop);

    o.paid = false;
    o.priced = false;
    o.state = OrderState::ready;
    o.deliveryDate = QDateTime(QDate(2024, 5, 8), QTime(17, 0));
    // put with the same id replaces the stored order, and the panel is expected to update without
    // being rebuilt.
    put(o);
    EXPECT_EQ(panel.values()[1], "fiyat girilmedi");
    EXPECT_EQ(panel.values()[7], "08.05.2024 17:00");
    EXPECT_EQ(panel.messageLabel()->palette().color(QPalette::WindowText), T::sub);

    // With pricing off the second row switches to the paper, labelled Paper:.
    setPricing(false);
    EXPECT_EQ(panel.secondLabel(), "Paper:");
    EXPECT_EQ(panel.values()[1], "Glossy · Standard");

    // The preview button is expected to open this order's editor, stored under editor- plus the
    // id, in verify mode.
    panel.previewButton()->click();
    EXPECT_TRUE(Actions::drafts().value("editor-0000000007")->verify());
}

TEST_F(OrderInfoPanelTest, TheHeadingHoldsStillWhateverTheMessage)
{
    makeViewState();
    Order failed = storedPhotoOrder(QStringLiteral("0000000021"), OrderState::failed, 2);
    failed.message = QStringLiteral("Yazıcı işi kabul etmedi: kâğıt yok / rulo bitti");
    put(failed);
    order(QStringLiteral("0000000022"), OrderState::ready, 4);
    makeView();
    OrderInfoPanel* panel = view->infoPanel();
    QLabel* preview = previewText();
    ASSERT_NE(preview, nullptr);
    // The heading is the label and button geometry, which must equal the unselected layout whether
    // the message label is shown or hidden.
    const auto heading = [&] { return QList<QRect>{preview->geometry(), panel->previewButton()->geometry()}; };

    const QList<QRect> empty = heading();
    clickRow(QStringLiteral("0000000021"));
    ASSERT_EQ(state->selection(), std::optional<QString>(QStringLiteral("0000000021")));
    ASSERT_FALSE(panel->messageLabel()->isHidden());
    EXPECT_EQ(heading(), empty);
    clickRow(QStringLiteral("0000000022"));
    ASSERT_EQ(state->selection(), std::optional<QString>(QStringLiteral("0000000022")));
    ASSERT_TRUE(panel->messageLabel()->isHidden());
    EXPECT_EQ(heading(), empty);
    // "Order Preview" and its button stand at the right end at their own size.
    EXPECT_EQ(panel->previewButton()->width(), panel->previewButton()->sizeHint().width());
    EXPECT_GT(preview->x(), panel->width() / 2);
}

TEST_F(OrderInfoPanelTest, AnOrderThatLeavesTheTableLeavesThePanel)
{
    makeViewState();
    order(QStringLiteral("0000000031"), OrderState::ready, 3);
    order(QStringLiteral("0000000032"), OrderState::ready, 1);
    makeView();
    OrderInfoPanel* panel = view->infoPanel();
    // A panel built fresh on the same state gives the values with no order shown, used as the
    // baseline.
    const QStringList none = OrderInfoPanel(*state).values();
    // Both ways out of the table are tried on separate orders: marking one completed and
    // cancelling the other.
    for (const bool complete : {true, false}) {
        const QString id = complete ? QStringLiteral("0000000031") : QStringLiteral("0000000032");
        SCOPED_TRACE(id.toStdString());
        clickRow(id);
        ASSERT_NE(panel->values(), none);
        EXPECT_TRUE(panel->previewButton()->isEnabled());
        if (complete)
            state->markCompleted(id, QStringLiteral("Elle tamamlandı"));
        else
            state->cancel(id);
        // settle lets the state change reach the table and the panel before the checks.
        settle(*state);
        // The selection itself stays; the panel follows the table.
        EXPECT_EQ(state->selection(), std::optional<QString>(id));
        EXPECT_EQ(panel->values(), none);
        EXPECT_FALSE(panel->previewButton()->isEnabled());
        EXPECT_TRUE(panel->messageLabel()->isHidden());
    }
}

} // namespace
