// The selected order's summary: the correction line, the grid values with
// and without an order, pricing on and off, and the heading's message.
#include "MainViewFixture.h"

#include "ui/OrderInfoPanel.h"
#include "ui/T.h"

#include <QLabel>
#include <QPushButton>

namespace {

// One row of the correction table: the first photo's Y, M, C and D adjustments, its sharpness, the
// order preset's sharpness, the auto flag, and the exact summary text expected.
struct CorrCase {
    qint64 y, m, c, d;
    double sharpness, presetSharpness;
    bool isAuto;
    const char* text;
};

TEST(OrderInfoPanelCorrText, SummarisesTheFirstPhoto)
{
    // Zero adjustments print as N and positive ones get a plus sign. Only the first row adds "·
    // Oto", because only it sets isAuto. The sharpness column pins how photo and preset sharpness
    // combine into a whole number: 0.5 with preset 1 shows 1, 1.7 with preset 0 shows 1, and -1.5
    // with preset -1 shows -2.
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
        // A second photo with Y at 9 checks that only the first photo is summarised. Any "+9" in
        // the text would fail the comparison.
        PhotoItem second;
        second.adjustments.y = 9;
        o.photos = {p, second};
        EXPECT_EQ(OrderInfoPanel::corrText(o), QString::fromUtf8(c.text));
    }
    // An order with no photos yields an empty summary.
    EXPECT_EQ(OrderInfoPanel::corrText(Order{.id = QStringLiteral("0000000002")}), "");
}

class OrderInfoPanelTest : public MainViewFixture {
protected:
    // Copies the settings, flips pricing and stores them back. The panel under test is not rebuilt
    // afterwards, so it has to follow the settings change by itself.
    void setPricing(bool on)
    {
        AppSettings s = state->settings();
        s.pricing = on;
        state->setSettings(s);
    }
};

TEST_F(OrderInfoPanelTest, WithoutSelectionOnlyTheDashesShow)
{
    makeViewState();
    OrderInfoPanel panel(*state);
    // The grid holds nine values. With no selection, positions 5, 7 and 8 show a dash and the rest
    // stay empty.
    EXPECT_EQ(panel.values(), QStringList({"", "", "", "", "", "—", "", "—", "—"}));
    EXPECT_FALSE(panel.previewButton()->isEnabled());
    EXPECT_TRUE(panel.messageLabel()->isHidden());
}

TEST_F(OrderInfoPanelTest, ShowsTheSelectedOrder)
{
    makeViewState();
    setPricing(true);
    Order o = storedPhotoOrder("0000000007", OrderState::failed, 3);
    // The customer is cleared and a phone number is set, so the grid's phone slot can be checked
    // on its own.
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
    EXPECT_EQ(v[0], "Vesikalık · 102 × 152 mm");
    EXPECT_EQ(panel.secondLabel(), "Satış:");
    EXPECT_EQ(v[1], "45 ₺ · ödendi");
    // The photo count shown in slot 2 matches the third argument given to storedPhotoOrder.
    EXPECT_EQ(v[2], "3");
    EXPECT_EQ(v[4], "06.05.2024 09:05");
    EXPECT_EQ(v[6], "0532 111 22 33");
    EXPECT_EQ(v[7], "—");
    EXPECT_TRUE(panel.previewButton()->isEnabled());
    EXPECT_FALSE(panel.messageLabel()->isHidden());
    // A failed order's message is drawn in the stop colour. After the order turns ready, the same
    // label switches to T::sub.
    EXPECT_EQ(panel.messageLabel()->palette().color(QPalette::WindowText), T::stop);

    o.paid = false;
    o.priced = false;
    o.state = OrderState::ready;
    o.deliveryDate = QDateTime(QDate(2024, 5, 8), QTime(17, 0));
    // The order is stored again while the panel stays alive, so the new values must come from the
    // panel refreshing on the store change.
    put(o);
    EXPECT_EQ(panel.values()[1], "fiyat girilmedi");
    EXPECT_EQ(panel.values()[7], "08.05.2024 17:00");
    EXPECT_EQ(panel.messageLabel()->palette().color(QPalette::WindowText), T::sub);

    // With pricing off, the second row's caption and value switch from the sale to the paper type
    // and finish.
    setPricing(false);
    EXPECT_EQ(panel.secondLabel(), "Paper:");
    EXPECT_EQ(panel.values()[1], "Glossy · Standard");

    panel.previewButton()->click();
    // The preview button opens an editor draft keyed by "editor-" plus the order id.
    EXPECT_TRUE(Actions::drafts().value("editor-0000000007")->verify());
}

} // namespace
