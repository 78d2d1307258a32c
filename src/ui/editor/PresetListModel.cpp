/*
 * Lists AppState's presets, reading them afresh on every query, and resets wholesale on each
 * presetsChanged. One preset id can be highlighted through the background role.
 */
#include "ui/editor/PresetListModel.h"

#include "app/AppState.h"
#include "model/TextHelpers.h"
#include "ui/controls/T.h"

PresetListModel::PresetListModel(AppState& state, QObject* parent) : QAbstractListModel(parent), m_state(state)
{
    connect(&m_state, &AppState::presetsChanged, this, [this] {
        // Nothing is stored between begin and end, because every query reads the presets live.
        beginResetModel();
        endResetModel();
    });
}

int PresetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_state.presets().size());
}

QVariant PresetListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex above guarantees the row lies within the current presets.
    const Preset& p = m_state.presets()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return p.name;
    case sizeRole:
        return fmtMM(p.width) + QStringLiteral(" × ") + fmtMM(p.height) + QStringLiteral(" mm");
    case idRole:
        return p.id;
    case Qt::BackgroundRole:
        return p.id == m_highlighted ? T::accentSoft : T::field;
    case Qt::ForegroundRole:
        return T::text;
    case Qt::SizeHintRole:
        // Only the 24 height is requested; a width of 0 leaves the width to the view.
        return QSize(0, 24);
    default:
        return {};
    }
}

void PresetListModel::setHighlighted(qint64 id)
{
    // An unchanged id does nothing. Otherwise only the old and new rows are redrawn, and a row of
    // -1, meaning absent, is skipped.
    if (id == m_highlighted)
        return;
    const int before = rowOf(m_highlighted);
    m_highlighted = id;
    const int after = rowOf(id);
    for (int row : {before, after})
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {Qt::BackgroundRole});
}

int PresetListModel::rowOf(qint64 id) const
{
    const QList<Preset>& presets = m_state.presets();
    for (int i = 0; i < presets.size(); ++i)
        if (presets[i].id == id)
            return i;
    // -1 when no preset has this id.
    return -1;
}
