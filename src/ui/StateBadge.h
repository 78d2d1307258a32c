#pragma once

// The coloured badge of an order state: its Turkish title on the state's
// colours.

#include "model/OrderState.h"

#include <QWidget>

class StateBadge : public QWidget {
    Q_OBJECT
public:
    explicit StateBadge(OrderState state = OrderState::draft, QWidget* parent = nullptr);

    OrderState state() const { return m_state; }
    void setState(OrderState state);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    OrderState m_state;
};
