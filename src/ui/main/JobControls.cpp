/*
 * Stacks three job buttons in a fixed-width column and refreshes their enabled state whenever the
 * selection or the orders change. Each click looks up the order selected at that moment and passes
 * its id to OrderCommands, so nothing about the order is cached between refreshes.
 */
#include "ui/main/JobControls.h"

#include "app/AppState.h"
#include "ui/main/JobButton.h"
#include "ui/main/OrderCommands.h"
#include "ui/controls/T.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

JobControls::JobControls(AppState& state, QWidget* parent)
    : QWidget(parent), m_state(state),
      m_pause(new JobButton(QStringLiteral("Pause / Resume"), QStringLiteral("playpause.fill"),
                            colorFromHex(0x2E7D32), this)),
      m_front(new JobButton(QStringLiteral("Öne al"), QStringLiteral("arrow.right"), T::accent, this)),
      m_cancel(new JobButton(QStringLiteral("Cancel"), QStringLiteral("xmark"), T::stop, this))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(m_pause);
    column->addWidget(m_front);
    column->addWidget(m_cancel);
    column->addStretch(1);

    // The click lambdas hold the state by reference, so the AppState must outlive this widget, as
    // m_state already requires.
    AppState& s = state;
    connect(m_pause, &JobButton::clicked, this, [&s] {
        if (const std::optional<Order> o = s.selectedOrder())
            OrderCommands::togglePause(s, o->id);
    });
    connect(m_front, &JobButton::clicked, this, [&s] {
        if (const std::optional<Order> o = s.selectedOrder())
            OrderCommands::moveToFront(s, o->id);
    });
    connect(m_cancel, &JobButton::clicked, this, [&s] {
        if (const std::optional<Order> o = s.selectedOrder())
            OrderCommands::cancel(s, o->id, OrderCommands::cancelText(*o, true));
    });
    connect(&state, &AppState::selectionChanged, this, &JobControls::refresh);
    connect(&state, &AppState::ordersChanged, this, &JobControls::refresh);
    refresh();
}

void JobControls::refresh()
{
    const std::optional<Order> o = m_state.selectedOrder();
    // With no selection the state falls back to completed, but the o && tests below disable every
    // button in that case anyway.
    const OrderState st = o ? o->state : OrderState(OrderState::completed);
    // Pause/resume is enabled only for submitted or paused orders, move to front only for ready
    // ones, and cancel for any state that counts as active.
    m_pause->setEnabled(o && (st == OrderState::submitted || st == OrderState::paused));
    m_front->setEnabled(o && st == OrderState::ready);
    m_cancel->setEnabled(o && st.isActive());
}

void JobControls::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The column is filled as a plate with 4-pixel rounded corners, like the other group panels.
    path.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(path, T::group);
}
