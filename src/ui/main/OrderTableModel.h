#pragma once

// The active orders as a table: one row per order, keyed by its id, in the
// state's queue order; the fixed columns of the main window. A change of
// one order touches only its row, so the view keeps its scroll position.

#include "model/Order.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>

class AppState;

// One column of the order table.
struct Col {
    QString title;   // also the column's identity
    int width = 0;   // fixed
    bool left = false; // leading with a 5-pixel inset; else centred
    std::function<QString(const Order&, const AppState&)> value;
};

// The 16 columns, built once.
const QList<Col>& orderColumns();
// Every column with pricing on; without "Satış" otherwise.
QList<Col> visibleColumns(const AppState& state);

class OrderTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        StateRole = Qt::UserRole + 1, // the order's OrderState as int
        SelectedRole,                 // the row's order is AppState::selection
        IdRole,
    };

    explicit OrderTableModel(AppState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const Order& order(int row) const { return m_rows.at(row); }
    int rowOf(const QString& id) const;
    const QList<Col>& columns() const { return m_columns; }

private:
    void syncRows();
    void syncColumns();
    void selectionMoved();

    AppState& m_state;
    QList<Order> m_rows;
    QList<Col> m_columns;
    std::optional<QString> m_selected;
    QString m_currency;
};
