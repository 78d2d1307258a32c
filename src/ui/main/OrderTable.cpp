/*
 * Shows the active orders as a fixed-layout table over OrderTableModel, with OrderRow painting
 * each cell and a stylesheet built from T colours. Qt's own selection is never used. A left press
 * or double click writes the order id into AppState, and the model reports it back through
 * SelectedRole so that the delegate paints the accent. Column widths come from the model's Col
 * entries and are applied again whenever columns are inserted or removed. A right click builds a
 * fresh per-order menu through menuFor, and m_menu keeps only the latest one open.
 */
#include "ui/main/OrderTable.h"

#include "app/AppState.h"
#include "ui/shell/Actions.h"
#include "ui/main/OrderCommands.h"
#include "ui/main/OrderRow.h"
#include "ui/main/OrderTableModel.h"
#include "ui/controls/T.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Header height in pixels, set separately from the row height OrderRow::kHeight.
constexpr int kHeaderHeight = 22;

// %1 is the table background, %2 is the line colour for the outer border and the header cell
// separators, %3 is the header background and %4 is the header text. The first rule only applies
// because the constructor sets the matching object name.
QString sheet()
{
    const QString table = T::table.name(), line = T::line.name(), header = T::header.name(), text = T::text.name();
    return QStringLiteral("QTableView#orderTable { background: %1; border: 1px solid %2; }"
                          "QHeaderView { background: %3; border: none; }"
                          "QHeaderView::section { background: %3; color: %4; border: none;"
                          " border-right: 1px solid %2; border-bottom: 1px solid %2; padding: 0px; }")
        .arg(table, line, header, text);
}
} // namespace

QString OrderTable::emptyText()
{
    // paintEvent draws this text centred over the viewport while the model has no rows.
    return QStringLiteral("Sipariş yok. New Order ile fotoğraf seçin veya fotoğrafları bu pencereye sürükleyin.");
}

OrderTable::OrderTable(AppState& state, QWidget* parent)
    : QTableView(parent), m_state(state), m_model(new OrderTableModel(state, this))
{
    // This must match the QTableView#orderTable selector in sheet(), or the table's background and
    // border rules are not applied.
    setObjectName(QStringLiteral("orderTable"));
    setModel(m_model);
    setItemDelegate(new OrderRow(this));
    // The highlighted row comes only from AppState's selection through SelectedRole, so Qt's
    // selection model stays empty and keeps no second copy of it.
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    // With the scroll bar always on, the viewport width does not change when the row count grows
    // past one page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setStyleSheet(sheet());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(OrderRow::kHeight);
    // The minimum section size equals the default size, so every row stays at OrderRow::kHeight.
    verticalHeader()->setMinimumSectionSize(OrderRow::kHeight);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    // Sections are neither resizable nor clickable, so widths only ever come from applyWidths.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setFixedHeight(kHeaderHeight);
    header->setFont(T::font(12));
    header->setDefaultAlignment(Qt::AlignCenter);
    // Applied once for the initial columns. The two connections below apply the widths again when
    // syncColumns adds or drops the sale column.
    applyWidths();
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &OrderTable::applyWidths);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &OrderTable::applyWidths);
    // A new or removed row changes whether the empty text shows.
    connect(m_model, &QAbstractItemModel::rowsInserted, viewport(), qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::rowsRemoved, viewport(), qOverload<>(&QWidget::update));
}

// Widths are set by position, so the order of m_model->columns() must match the model's column
// order.
void OrderTable::applyWidths()
{
    const QList<Col>& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i)
        setColumnWidth(i, cols.at(i).width);
}

void OrderTable::paintEvent(QPaintEvent* event)
{
    // The base paint runs first. The empty text is then drawn over the viewport only when there
    // are no rows, and the rowsInserted/rowsRemoved connections trigger the repaint that shows or
    // hides it.
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0)
        return;
    QPainter p(viewport());
    p.setFont(T::font(12));
    p.setPen(T::sub);
    p.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, emptyText());
}

void OrderTable::mousePressEvent(QMouseEvent* event)
{
    // Presses are never passed to QTableView, so its own press handling does not run. Only a left
    // press on a cell changes AppState's selection, and presses elsewhere are still accepted.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        m_state.setSelection(m_model->order(index.row()).id);
    event->accept();
}

void OrderTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    // The order is selected first so its row is highlighted, then the editor opens with false as
    // the last argument, the same call as the menu's Edit Order entry.
    m_state.setSelection(m_model->order(index.row()).id);
    Actions::editor(m_state, m_model->order(index.row()), false);
}

// Moves and releases are also swallowed, so the base view's handlers for them never run.
void OrderTable::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void OrderTable::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void OrderTable::contextMenuEvent(QContextMenuEvent* event)
{
    // The event position is global. Mapping it into the viewport finds the cell under the cursor,
    // and a right click below the last row opens no menu.
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!index.isValid())
        return;
    // Closing the previous menu deletes it through WA_DeleteOnClose, so at most one right-click
    // menu is open. m_menu is a QPointer and reads null once that menu is gone.
    if (m_menu)
        m_menu->close();
    m_menu = menuFor(m_model->order(index.row()));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->popup(event->globalPos());
}

QMenu* OrderTable::menuFor(const Order& order)
{
    // Each action captures a copy of `order` or its id and refers to AppState through s. The table
    // is the context object of every action, so the actions are disconnected if the table is
    // destroyed first.
    auto* menu = new QMenu(this);
    AppState& s = m_state;
    const QString id = order.id;
    const OrderState st = order.state;
    menu->addAction(QStringLiteral("Edit Order"), this, [&s, order] { Actions::editor(s, order, false); });
    menu->addAction(QStringLiteral("Verify"), this, [&s, order] { Actions::editor(s, order, true); });
    // Edit Order, Verify and Cancel appear for every state. Confirm appears only for draft, the
    // "Öne al" entry only for ready, the "Yeniden sıraya al" entry for failed or uncertain, and
    // the "Basıldı olarak işaretle" entry only for uncertain.
    if (st == OrderState::draft)
        menu->addAction(QStringLiteral("Confirm"), this, [&s, order] { OrderCommands::confirm(s, order); });
    if (st == OrderState::ready)
        menu->addAction(QStringLiteral("Öne al"), this, [&s, id] { OrderCommands::moveToFront(s, id); });
    if (st == OrderState::failed || st == OrderState::uncertain)
        menu->addAction(QStringLiteral("Yeniden sıraya al"), this, [&s, id] { OrderCommands::retry(s, id); });
    if (st == OrderState::uncertain)
        menu->addAction(QStringLiteral("Basıldı olarak işaretle"), this,
                        [&s, id] { OrderCommands::markCompleted(s, id); });
    menu->addSeparator();
    // The cancel text is computed once, when the menu is built, and passed to cancel together with
    // the id.
    const QString text = OrderCommands::cancelText(order, false);
    menu->addAction(QStringLiteral("Cancel"), this, [&s, id, text] { OrderCommands::cancel(s, id, text); });
    return menu;
}
