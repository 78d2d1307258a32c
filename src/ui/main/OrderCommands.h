#pragma once

// The operator's commands on one order shared by the order table's menu
// and the job controls. Each catches what the state throws and shows it.

#include <QString>

class AppState;
struct Order;

namespace OrderCommands {

// The title of the alerts of these commands.
QString alertTitle(); // "Order"

// Asks "Sipariş iptal edilsin mi?" with `text` and, on "İptal et", cancels
// the order when it is still active at that moment: a job that completed
// while the question was open stays completed.
void cancel(AppState& state, const QString& id, const QString& text);
// The question's text: id · display name, with the archive note below when
// `withNote`.
QString cancelText(const Order& order, bool withNote);

void confirm(AppState& state, const Order& order);
void moveToFront(AppState& state, const QString& id);
void retry(AppState& state, const QString& id);
void togglePause(AppState& state, const QString& id);
void markCompleted(AppState& state, const QString& id);

} // namespace OrderCommands
