#pragma once

// The preset library for choosing an order's preset: one row per preset in
// library order, its name and size, the order's own preset highlighted by
// id. Follows the library live.

#include <QAbstractListModel>

class AppState;

class PresetListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { sizeRole = Qt::UserRole + 1, idRole };

    explicit PresetListModel(AppState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setHighlighted(qint64 id);
    // The row of the preset with `id`, or -1.
    int rowOf(qint64 id) const;

private:
    AppState& m_state;
    qint64 m_highlighted = -1;
};
