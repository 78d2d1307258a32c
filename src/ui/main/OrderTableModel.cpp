/*
 * Turns AppState's active orders into a flat table model. A fixed list of Col entries gives each
 * column a title, width, alignment and a function that formats one order as text. The model keeps
 * its own copies of the rows, the visible columns, the selected id and the currency. It updates
 * them from AppState's ordersChanged, settingsChanged and selectionChanged signals using targeted
 * remove, move, insert and dataChanged notifications. Custom roles give the delegate an order's
 * state, whether it is selected, and its id.
 */
#include "ui/main/OrderTableModel.h"

#include "app/AppState.h"
#include "model/TextHelpers.h"

#include <QHash>

namespace {

// A missing date gives an empty cell, not a placeholder.
QString dateText(const std::optional<QDateTime>& d) { return d ? trDate(*d) : QString(); }

// With neither customer nor company, the cell is the bare id. Otherwise it is the id, a spaced
// middle dot and displayName(); for id A12 the cell reads "A12 · " followed by that name.
QString idText(const Order& o, const AppState&)
{
    if (o.customer.isEmpty() && o.company.isEmpty())
        return o.id;
    return o.id + QStringLiteral(" · ") + o.displayName();
}

QString borderText(const Order& o, const AppState&)
{
    const Preset& p = o.preset;
    // The preset counts as borderless only when all four margins are negative. A single margin of
    // 0 or more, for example left 0 with the rest -1, already shows "Var".
    const bool none = p.left < 0 && p.top < 0 && p.right < 0 && p.bottom < 0;
    return none ? QStringLiteral("Yok") : QStringLiteral("Var");
}

QString saleText(const Order& o, const AppState& s)
{
    // An order that is neither priced nor manually priced shows a dash; otherwise the sale amount
    // is formatted in AppState's currency.
    if (!o.priced && !o.manualPrice)
        return QStringLiteral("—");
    return fmtMoney(o.sale, s.currency());
}

// Shared title of the sale column; visibleColumns finds the column to drop by this title.
const QString kSale = QStringLiteral("Satış");

} // namespace

const QList<Col>& orderColumns()
{
    // Built once, on the first call, through a static local; each model copies from this list.
    static const QList<Col> columns = [] {
        const QString dash = QStringLiteral("—");
        // always(text) makes a column function that ignores its arguments and returns text; here
        // it is used for the columns that always show a dash.
        auto always = [](QString text) { return [text](const Order&, const AppState&) { return text; }; };
        // Each entry is a title, a fixed width in pixels, a left-aligned flag and a value
        // function. Only Order ID and Preset are left-aligned.
        return QList<Col>{
            {QStringLiteral("Status"), 92, false, [](const Order& o, const AppState&) { return o.state.title(); }},
            {QStringLiteral("CD/DVD"), 56, false, always(dash)},
            {QStringLiteral("Order ID"), 220, true, idText},
            {QStringLiteral("Verify"), 50, false,
             [](const Order& o, const AppState&) { return o.approvedAt ? QStringLiteral("✓") : QString(); }},
            {QStringLiteral("Print"), 50, false,
             [](const Order& o, const AppState&) {
                 // Only submitted orders show an ellipsis in Print.
                 return o.state == OrderState::submitted ? QStringLiteral("…") : QString();
             }},
            {QStringLiteral("Time Accepted"), 112, false,
             [](const Order& o, const AppState&) { return dateText(o.approvedAt); }},
            {QStringLiteral("Delivery Time"), 104, false,
             [](const Order& o, const AppState&) { return dateText(o.deliveryDate); }},
            {QStringLiteral("Preset"), 170, true, [](const Order& o, const AppState&) { return o.preset.name; }},
            {QStringLiteral("Paper Width"), 80, false,
             [](const Order& o, const AppState&) { return fmtMM(o.preset.width); }},
            {QStringLiteral("Paper Length"), 84, false,
             [](const Order& o, const AppState&) { return fmtMM(o.preset.height); }},
            {QStringLiteral("Paper Type"), 80, false, [](const Order& o, const AppState&) { return o.preset.media; }},
            {QStringLiteral("Border"), 60, false, borderText},
            {QStringLiteral("Index Format"), 86, false, always(dash)},
            {QStringLiteral("Print Mode"), 80, false,
             [](const Order& o, const AppState&) {
                 // A quality below 2 reads Standard, and 2 or more reads Quality.
                 return o.preset.quality < 2 ? QStringLiteral("Standard") : QStringLiteral("Quality");
             }},
            {QStringLiteral("Copies"), 58, false,
             [](const Order& o, const AppState&) { return QString::number(o.totalSheets()); }},
            {kSale, 86, false, saleText},
        };
    }();
    return columns;
}

QList<Col> visibleColumns(const AppState& state)
{
    // The shared list is copied, so removing the sale column never changes it. With pricing off,
    // 15 of the 16 columns remain.
    QList<Col> out = orderColumns();
    if (!state.pricing())
        out.removeIf([](const Col& c) { return c.title == kSale; });
    return out;
}

// Rows, columns, selection and currency are copied from AppState now. The three connections below
// keep each copy in step afterwards.
OrderTableModel::OrderTableModel(AppState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state), m_rows(state.activeOrders()), m_columns(visibleColumns(state)),
      m_selected(state.selection()), m_currency(state.currency())
{
    connect(&state, &AppState::ordersChanged, this, &OrderTableModel::syncRows);
    connect(&state, &AppState::settingsChanged, this, &OrderTableModel::syncColumns);
    connect(&state, &AppState::selectionChanged, this, &OrderTableModel::selectionMoved);
}

// Flat table: any valid parent index has no rows and no columns.
int OrderTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int OrderTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Linear search by id. Returns -1 when no row holds that order.
int OrderTableModel::rowOf(const QString& id) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == id)
            return i;
    return -1;
}

QVariant OrderTableModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the current rows and columns are rejected, so the at() calls below stay in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Order& o = m_rows.at(index.row());
    const Col& col = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the display text, so text clipped by a narrow fixed column can still be
    // read.
    case Qt::ToolTipRole:
        return col.value(o, m_state);
    case Qt::TextAlignmentRole:
        // Left-flagged columns are aligned to the leading edge and the rest are centred; every
        // cell is centred vertically.
        return QVariant::fromValue(Qt::AlignVCenter | (col.left ? Qt::AlignLeft : Qt::AlignHCenter));
    case StateRole:
        return int(OrderState::Value(o.state));
    case SelectedRole:
        // The comparison uses the model's own m_selected, which selectionMoved keeps in step with
        // AppState.
        return m_selected == o.id;
    case IdRole:
        return o.id;
    default:
        return {};
    }
}

QVariant OrderTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

// Brings the rows to the state's list by removals, moves, inserts and
// changes of single rows; never a reset.
void OrderTableModel::syncRows()
{
    const QList<Order> next = m_state.activeOrders();
    QSet<QString> wanted;
    for (const Order& o : next)
        wanted.insert(o.id);
    // Orders that are gone are removed first, from the last row back, so the rows not yet visited
    // keep their indexes.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (wanted.contains(m_rows.at(i).id))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    // Last column index, used as the right edge of each row's dataChanged range.
    const int last = int(m_columns.size()) - 1;
    for (int i = 0; i < next.size(); ++i) {
        const Order& o = next.at(i);
        // At position i there are three cases. The same id may already be there, and it is
        // refreshed only if it differs. The order may sit further down and is moved up to i.
        // Otherwise it is new and is inserted. Example: rows [A,B,C] and next [C,A]. B is removed,
        // giving [A,C]. At i=0, C is found at 1 and moved to 0, giving [C,A]. At i=1, A already
        // matches.
        if (i < m_rows.size() && m_rows.at(i).id == o.id) {
            if (!(m_rows.at(i) == o)) {
                m_rows[i] = o;
                Q_EMIT dataChanged(index(i, 0), index(i, last));
            }
            continue;
        }
        const int at = rowOf(o.id);
        // Rows before i already equal the first i orders of next, so a row that is found lies past
        // i. A result of -1 means the order is new and falls through to the insert.
        if (at > i) {
            // Qt's destination is the row before which the moved row lands, so moving up to i
            // passes i itself.
            beginMoveRows({}, at, at, {}, i);
            m_rows.move(at, i);
            endMoveRows();
            if (!(m_rows.at(i) == o)) {
                m_rows[i] = o;
                Q_EMIT dataChanged(index(i, 0), index(i, last));
            }
            continue;
        }
        // A new order is inserted at i, which shifts the later rows down by one.
        beginInsertRows({}, i, i);
        m_rows.insert(i, o);
        endInsertRows();
    }
}

void OrderTableModel::syncColumns()
{
    const QList<Col> next = visibleColumns(m_state);
    // Columns change only in count, by the sale column, which is last. The notification therefore
    // covers only the tail range, e.g. inserting column 15 when pricing is turned on.
    if (next.size() > m_columns.size()) {
        beginInsertColumns({}, int(m_columns.size()), int(next.size()) - 1);
        m_columns = next;
        endInsertColumns();
    } else if (next.size() < m_columns.size()) {
        beginRemoveColumns({}, int(next.size()), int(m_columns.size()) - 1);
        m_columns = next;
        endRemoveColumns();
    }
    // A currency change alone redraws every cell, because the sale column formats its amount with
    // the currency.
    if (m_state.currency() != m_currency) {
        m_currency = m_state.currency();
        // Skipped for an empty model, where index(0, 0) would be invalid.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1));
    }
}

void OrderTableModel::selectionMoved()
{
    // The new selection is swapped in and the old one kept, so both the row losing the highlight
    // and the row gaining it are repainted.
    const std::optional<QString> before = std::exchange(m_selected, m_state.selection());
    const int last = int(m_columns.size()) - 1;
    for (const std::optional<QString>& id : {before, m_selected}) {
        if (!id)
            continue;
        const int row = rowOf(*id);
        // An id with no row in this model is skipped.
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, last), {SelectedRole});
    }
}
