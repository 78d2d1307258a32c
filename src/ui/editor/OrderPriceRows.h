#pragma once

// The price of the order being edited, shown while price tracking is on:
// the customer price (the tariff's sale until one is typed or picked),
// "Tarifeyi uygula", the discount, the paid mark, the quick prices and the
// tariff text. Only the operator's edits write the order.

#include <QObject>
#include <QList>

class AmountField;
class AppState;
class OrderDraft;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

class OrderPriceRows : public QObject {
    Q_OBJECT

public:
    // Puts its two rows into `grid` from `row` on; `tariff` is the label the
    // page shows under the grid.
    OrderPriceRows(AppState& state, OrderDraft& draft, QGridLayout* grid, int row, QLabel* tariff,
                   QWidget* parent);

    AmountField* priceField() const { return m_price; }
    AmountField* discountField() const { return m_discount; }
    QPushButton* tariffButton() const { return m_tariffButton; }
    QCheckBox* paidBox() const { return m_paid; }
    QList<QPushButton*> quickButtons() const { return m_quick; }

    void refresh();

private:
    void rebuildQuick();

    AppState& m_state;
    OrderDraft& m_draft;
    QList<QWidget*> m_rowWidgets;
    QWidget* m_quickRow;
    QWidget* m_quickLabel;
    QHBoxLayout* m_quickLayout;
    QList<QPushButton*> m_quick;
    QList<double> m_quickAmounts;
    QString m_quickCurrency;
    AmountField* m_price;
    AmountField* m_discount;
    QPushButton* m_tariffButton;
    QCheckBox* m_paid;
    QLabel* m_currency;
    QLabel* m_tariff;
};
