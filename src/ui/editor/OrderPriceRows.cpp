/*
 * Adds two rows of price controls to a grid the caller owns: customer price with currency, a
 * tariff button, discount and a paid box, then a row of quick-price buttons. Every change is
 * written through OrderDraft::edit. refresh runs on orderChanged and settingsChanged; it hides
 * everything when pricing is off, and otherwise reloads the fields, the caller's tariff label and
 * the quick buttons.
 */
#include "ui/editor/OrderPriceRows.h"

#include "app/AppState.h"
#include "app/EditorText.h"
#include "app/OrderDraft.h"
#include "model/Pricing.h"
#include "model/TextHelpers.h"
#include "ui/controls/AmountField.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/FieldLabel.h"
#include "ui/controls/T.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* text(const QString& s, QWidget* parent)
{
    auto* l = new QLabel(s, parent);
    l->setFont(T::font(12));
    return l;
}

} // namespace

OrderPriceRows::OrderPriceRows(AppState& state, OrderDraft& draft, QGridLayout* grid, int row, QLabel* tariff,
                               QWidget* parent)
    : QObject(parent), m_state(state), m_draft(draft), m_tariff(tariff)
{
    auto* label = new FieldLabel(QStringLiteral("Müşteri fiyatı:"), 140, parent);
    auto* priceRow = new QWidget(parent);
    auto* h = new QHBoxLayout(priceRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    // Shows the manual price when one is set, otherwise the computed sale. Typing stores a manual
    // price, which then overrides the tariff until it is reset.
    m_price = new AmountField(Binding<double>{[this] {
                                                  const Order& o = m_draft.order();
                                                  return o.manualPrice ? *o.manualPrice : Pricing::compute(o).sale;
                                              },
                                              [this](double v) { m_draft.edit([v](Order& o) { o.manualPrice = v; }); }},
                              100, priceRow);
    m_currency = text(QString(), priceRow);
    m_tariffButton = ClassicButtonStyle::button(QStringLiteral("Tarifeyi uygula"), ButtonLook::classic, priceRow);
    // Resetting manualPrice returns the field to the computed sale.
    connect(m_tariffButton, &QPushButton::clicked, this,
            [this] { m_draft.edit([](Order& o) { o.manualPrice.reset(); }); });
    m_discount = new AmountField(Binding<double>{[this] { return m_draft.order().discount; },
                                                 [this](double v) { m_draft.edit([v](Order& o) { o.discount = v; }); }},
                                 70, priceRow);
    m_paid = new QCheckBox(QStringLiteral("Ödendi"), priceRow);
    m_paid->setFont(T::font(12));
    // Connected to clicked rather than toggled, so setChecked in refresh never writes back into
    // the draft.
    connect(m_paid, &QCheckBox::clicked, this, [this](bool on) { m_draft.edit([on](Order& o) { o.paid = on; }); });
    h->addWidget(m_price);
    h->addWidget(m_currency);
    h->addWidget(m_tariffButton);
    h->addSpacing(10);
    h->addWidget(text(QStringLiteral("İndirim:"), priceRow));
    h->addWidget(m_discount);
    h->addWidget(m_paid);
    h->addStretch(1);
    grid->addWidget(label, row, 0);
    grid->addWidget(priceRow, row, 1, 1, 3);

    m_quickLabel = new FieldLabel(QStringLiteral("Hızlı fiyat:"), 140, parent);
    m_quickRow = new QWidget(parent);
    m_quickLayout = new QHBoxLayout(m_quickRow);
    m_quickLayout->setContentsMargins(0, 0, 0, 0);
    m_quickLayout->setSpacing(6);
    // The stretch goes in first; buttons are inserted before it so they stay left-aligned in
    // order.
    m_quickLayout->addStretch(1);
    grid->addWidget(m_quickLabel, row + 1, 0);
    grid->addWidget(m_quickRow, row + 1, 1, 1, 3);

    // Includes the caller's tariff label so that it hides along with the rows when pricing is off.
    m_rowWidgets = {label, priceRow, m_tariff};
    m_tariff->setFont(T::font(11));
    m_tariff->setWordWrap(true);
    m_tariff->setTextFormat(Qt::PlainText);

    connect(&m_draft, &OrderDraft::orderChanged, this, &OrderPriceRows::refresh);
    connect(&m_state, &AppState::settingsChanged, this, &OrderPriceRows::refresh);
    refresh();
}

void OrderPriceRows::refresh()
{
    const bool on = m_state.pricing();
    for (QWidget* w : std::as_const(m_rowWidgets))
        w->setVisible(on);
    // With pricing off, the quick row is hidden too and nothing else is updated.
    if (!on) {
        m_quickLabel->hide();
        m_quickRow->hide();
        return;
    }
    const Order& o = m_draft.order();
    m_currency->setText(m_state.currency());
    m_price->refresh();
    m_discount->refresh();
    m_paid->setChecked(o.paid);
    m_tariff->setText(EditorText::tariffText(o, m_state.currency()));
    rebuildQuick();
}

void OrderPriceRows::rebuildQuick()
{
    const QList<double> amounts = EditorText::quickPrices(m_draft.order());
    // Visibility is set on every call, before the early return below.
    m_quickLabel->setVisible(!amounts.isEmpty());
    m_quickRow->setVisible(!amounts.isEmpty());
    // The buttons are rebuilt only when the amounts or the currency change, so an edit that leaves
    // both alike keeps the existing buttons.
    if (amounts == m_quickAmounts && m_state.currency() == m_quickCurrency)
        return;
    m_quickAmounts = amounts;
    m_quickCurrency = m_state.currency();
    // A quick-price button may be the one whose click led here.
    for (QPushButton* b : std::as_const(m_quick)) {
        b->hide();
        b->deleteLater();
    }
    m_quick.clear();
    for (double amount : amounts) {
        auto* b = ClassicButtonStyle::button(fmtMoney(amount, m_quickCurrency), ButtonLook::classic, m_quickRow);
        // The amount is captured by value; a click stores it as the manual price, just as typing
        // it in would.
        connect(b, &QPushButton::clicked, this,
                [this, amount] { m_draft.edit([amount](Order& o) { o.manualPrice = amount; }); });
        // Inserted at the running count, so the third button lands at index 2, still ahead of the
        // stretch.
        m_quickLayout->insertWidget(int(m_quick.size()), b);
        m_quick.append(b);
    }
}
