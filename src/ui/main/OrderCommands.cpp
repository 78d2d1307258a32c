/*
 * Wraps each order command on AppState in Dialogs::guarded under one alert title. Only cancel asks
 * first, and it checks the order again after the answer.
 */
#include "ui/main/OrderCommands.h"

#include "app/AppState.h"
#include "ui/shell/Dialogs.h"

namespace OrderCommands {

QString alertTitle() { return QStringLiteral("Order"); }

QString cancelText(const Order& order, bool withNote)
{
    QString text = order.id + QStringLiteral(" · ") + order.displayName();
    if (withNote)
        text += QStringLiteral("\nTamamlanan / iptal edilen işler arşive geçer.");
    return text;
}

void cancel(AppState& state, const QString& id, const QString& text)
{
    if (!Dialogs::confirm(QStringLiteral("Sipariş iptal edilsin mi?"), text, QStringLiteral("İptal et")))
        return;
    // The question may have stood open while the job finished.
    bool active = false;
    // The order is looked up again by id. If it is gone, active stays false and nothing is
    // cancelled; if ids repeat, the last match decides.
    for (const Order& o : state.orders())
        if (o.id == id)
            active = o.state.isActive();
    if (active)
        Dialogs::guarded(alertTitle(), [&] { state.cancel(id); });
}

void confirm(AppState& state, const Order& order)
{
    Dialogs::guarded(alertTitle(), [&] { state.confirm(order); });
}

void moveToFront(AppState& state, const QString& id)
{
    Dialogs::guarded(alertTitle(), [&] { state.moveToFront(id); });
}

void retry(AppState& state, const QString& id)
{
    Dialogs::guarded(alertTitle(), [&] { state.retry(id); });
}

void togglePause(AppState& state, const QString& id)
{
    Dialogs::guarded(alertTitle(), [&] { state.togglePause(id); });
}

void markCompleted(AppState& state, const QString& id)
{
    // The note recorded with the completion is fixed text, the same for every manual completion.
    Dialogs::guarded(alertTitle(),
                     [&] { state.markCompleted(id, QStringLiteral("Elle tamamlandı olarak işaretlendi.")); });
}

} // namespace OrderCommands
