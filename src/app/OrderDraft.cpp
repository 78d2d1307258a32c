#include "app/OrderDraft.h"

#include <utility>

OrderDraft::OrderDraft(Order order, bool verify, QObject* parent)
    : QObject(parent), m_order(std::move(order)), m_verify(verify)
{
}

void OrderDraft::setOrder(const Order& order)
{
    if (order == m_order)
        return;
    m_order = order;
    Q_EMIT orderChanged();
}
