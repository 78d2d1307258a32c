#pragma once

// The correction library as a list: star, name, summary and automatic
// correction of every entry in library order, the selected row on the soft
// accent. Follows the library and the window's selection.

#include "model/CorrectionPreset.h"

#include <QAbstractTableModel>

class CorrectionLibraryState;

class CorrectionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { star, name, summary, automatic, columnTotal };
    static constexpr int kIdRole = Qt::UserRole + 1;

    explicit CorrectionListModel(CorrectionLibraryState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void reload();
    void selectionMoved();

    CorrectionLibraryState& m_state;
    QList<CorrectionPreset> m_rows;
};
