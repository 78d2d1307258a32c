/*
 * Presents the application's correction list as a four-column table model that keeps its own copy
 * of the list, so the rows stay fixed between resets. When the application reports changed
 * corrections, the copy is reloaded with a full model reset. A selection change in the library
 * state only repaints backgrounds, because the rows themselves are unchanged. data() computes
 * every cell on demand: display text per column, alignment, the selected or plain background, and
 * the entry id under kIdRole so a view can map a row back to its correction.
 */
#include "ui/presets/CorrectionListModel.h"

#include "app/AppState.h"
#include "ui/presets/CorrectionLibraryState.h"
#include "ui/presets/CorrectionSummary.h"
#include "ui/controls/T.h"

#include <QBrush>

CorrectionListModel::CorrectionListModel(CorrectionLibraryState& state, QObject* parent)
    : QAbstractTableModel(parent), m_state(state), m_rows(state.app().corrections())
{
    // reload swaps m_rows inside begin/endResetModel, so attached views never read rows while the
    // list is being replaced.
    connect(&m_state.app(), &AppState::correctionsChanged, this, &CorrectionListModel::reload);
    connect(&m_state, &CorrectionLibraryState::selectedChanged, this, &CorrectionListModel::selectionMoved);
}

void CorrectionListModel::reload()
{
    beginResetModel();
    m_rows = m_state.app().corrections();
    endResetModel();
}

void CorrectionListModel::selectionMoved()
{
    // Only the background depends on the selection, so one dataChanged over every cell with just
    // BackgroundRole is enough; an empty list has no valid index to name.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnTotal - 1), {Qt::BackgroundRole});
}

int CorrectionListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any child index has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CorrectionListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnTotal; }

QVariant CorrectionListModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes that are out of range or belong to another model before m_rows.at is
    // reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CorrectionPreset& c = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case star:
            return c.favorite ? QStringLiteral("★") : QStringLiteral(" ");
        case name:
            return c.name;
        case summary:
            return CorrectionSummary::summary(c.adjustments);
        default:
            // The default branch serves the automatic column, because columnTotal is never a real
            // column.
            return CorrectionSummary::autoText(c.adjustments);
        }
    case Qt::TextAlignmentRole:
        return index.column() == automatic ? int(Qt::AlignRight | Qt::AlignVCenter)
                                           : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Compares the state's selected id with this row's id, so the highlight follows the
        // selection without rebuilding the rows.
        return QBrush(m_state.selected() == c.id ? T::accentSoft : T::field);
    case Qt::ForegroundRole:
        return QBrush(T::text);
    case kIdRole:
        return c.id;
    default:
        return {};
    }
}
