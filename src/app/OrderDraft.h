#pragma once

#include "model/Order.h"

#include <QObject>

// One order being edited in an editor window: a copy of the order, whether
// the editor starts on its verify grid, and a signal for every change. The
// editor and the correction windows of that order share one draft; the
// archive sees it only when the editor saves or confirms it.
class OrderDraft : public QObject {
    Q_OBJECT

public:
    OrderDraft(Order order, bool verify, QObject* parent = nullptr);

    const Order& order() const { return m_order; }
    void setOrder(const Order& order);
    bool verify() const { return m_verify; }

Q_SIGNALS:
    void orderChanged();

private:
    Order m_order;
    bool m_verify;
};
