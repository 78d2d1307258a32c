#pragma once

// The coloured badge of an order state: its Turkish title on the state's
// colours.

#include "model/OrderState.h"

#include <QWidget>

class QPainter;

class StateBadge : public QWidget {
    Q_OBJECT
public:
    explicit StateBadge(OrderState state = OrderState::draft, QWidget* parent = nullptr);

    OrderState state() const { return m_state; }
    void setState(OrderState state);

    QSize sizeHint() const override;

    // Draws the badge of `state` centred in `cell`, as table delegates do.
    static void paint(QPainter& painter, const QRectF& cell, OrderState state);
    static QSize badgeSize(OrderState state);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    OrderState m_state;
};
