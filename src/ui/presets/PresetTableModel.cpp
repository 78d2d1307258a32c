/*
 * Shows the editor state's filtered preset list as a flat table whose columns depend on the
 * pricing setting. Rows and columns are copied out of the state and replaced by a full model reset
 * whenever the presets, the settings or the filter change. A selection change only announces new
 * colours, since the row set stays the same. Cell text comes from PresetColumns keyed by column
 * title, and kIdRole gives each row's preset id.
 */
#include "ui/presets/PresetTableModel.h"

#include "app/AppState.h"
#include "ui/presets/PresetEditorState.h"
#include "ui/controls/T.h"

#include <QBrush>

PresetTableModel::PresetTableModel(PresetEditorState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state)
{
    // The first fill copies what reload() copies, without reset signals, as no view can hold this
    // model while it is still being built.
    m_rows = m_state.list();
    m_columns = PresetColumns::visible(m_state.app().pricing());
    connect(&m_state.app(), &AppState::presetsChanged, this, &PresetTableModel::reload);
    connect(&m_state.app(), &AppState::settingsChanged, this, &PresetTableModel::reload);
    connect(&m_state, &PresetEditorState::filterChanged, this, &PresetTableModel::reload);
    connect(&m_state, &PresetEditorState::selectedChanged, this, &PresetTableModel::selectionMoved);
}

void PresetTableModel::reload()
{
    // A full reset rather than row moves: both the row list and the column set may change at once,
    // and views drop all their indexes.
    beginResetModel();
    m_rows = m_state.list();
    m_columns = PresetColumns::visible(m_state.app().pricing());
    endResetModel();
}

void PresetTableModel::selectionMoved()
{
    // Every cell's background and foreground are announced changed, since neither the old nor the
    // new selected row is tracked; an empty table is skipped because index(-1, …) would be
    // invalid.
    if (!m_rows.isEmpty() && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1),
                           {Qt::BackgroundRole, Qt::ForegroundRole});
}

// A flat table: any valid parent has no child rows.
int PresetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int PresetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PresetTableModel::data(const QModelIndex& index, int role) const
{
    // checkIndex turns away indexes of other models or out of range, which keeps the at() calls
    // below in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Preset& p = m_rows.at(index.row());
    const PCol& col = m_columns.at(index.column());
    // The selection is read from the state on every call, not stored, so it is current after
    // selectionMoved().
    const bool selected = m_state.selected() == p.id;
    switch (role) {
    case Qt::DisplayRole:
        return PresetColumns::cell(col.title, p, m_state.app().currency());
    case Qt::TextAlignmentRole:
        return PresetColumns::leading(col.title) ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // The selected row wins over the stripes; otherwise odd rows take rowAlt and even rows
        // table, so row 3 is striped and row 4 is not.
        return QBrush(selected ? T::accent : index.row() % 2 ? T::rowAlt : T::table);
    case Qt::ForegroundRole:
        if (selected)
            return QBrush(Qt::white);
        // The "★" column gets its own colour on unselected rows.
        return QBrush(col.title == QStringLiteral("★") ? colorFromHex(0x8A6300) : T::text);
    case Qt::SizeHintRole:
        // The width comes from the column spec; every row is 24 px high.
        return QSize(col.width, 24);
    case kIdRole:
        return p.id;
    default:
        return {};
    }
}

QVariant PresetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range return nothing, so rows show no header text.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::SizeHintRole)
        return QSize(m_columns.at(section).width, 22);
    return {};
}
