#pragma once

// The rows of the archive window: the orders of the last search as list
// rows, keyed by id, with their two text lines, state, thumbnail and whether each is the
// selected one. A reload with the same orders in the same order changes
// the rows in place, so the list keeps its scroll position.

#include "store/ArchiveRow.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>

class Storage;
class ThumbnailLoader;

class ArchiveListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        SecondLineRole = Qt::UserRole + 1, // QString
        StateRole,                         // QString: the state's stored name
        SelectedRole,                      // bool
        IdRole,                            // QString
        ThumbnailMissingRole,              // bool: no photo, or its file unreadable
    };
    static constexpr int kThumbnailMax = 100;

    ArchiveListModel(const Storage& storage, ThumbnailLoader& thumbnails, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the first line; DecorationRole: the first photo's
    // thumbnail once made (asked for when first wanted).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setRows(const QList<ArchiveRow>& rows);
    const QList<ArchiveRow>& rows() const { return m_orders; }
    // The row of the order with that id, or -1.
    int rowOf(const QString& id) const;

    void setPricing(bool pricing, const QString& currency);
    void setSelected(const std::optional<QString>& id);

private:
    QString thumbnailPath(int row) const;
    void thumbnailReady(const QString& path, int max);
    void rowsChanged(int row, const QList<int>& roles);

    const Storage& m_storage;
    ThumbnailLoader& m_thumbnails;
    QList<ArchiveRow> m_orders;
    std::optional<QString> m_selected;
    bool m_pricing = false;
    QString m_currency;
};
