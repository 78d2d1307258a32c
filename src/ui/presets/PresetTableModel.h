#pragma once

// The preset table: the filtered presets as rows, the visible columns with
// fixed widths, the selected row painted in the accent colour. It follows
// the stored presets, the pricing switch and currency, the filters and the
// selection of the editor state; it never sorts.

#include "model/Preset.h"
#include "ui/presets/PresetColumns.h"

#include <QAbstractTableModel>

class PresetEditorState;

class PresetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kIdRole = Qt::UserRole + 1;

    explicit PresetTableModel(PresetEditorState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<PCol>& columns() const { return m_columns; }
    const Preset& presetAt(int row) const { return m_rows.at(row); }

private:
    void reload();
    void selectionMoved();

    PresetEditorState& m_state;
    QList<Preset> m_rows;
    QList<PCol> m_columns;
};
