#pragma once

// The photos of an order being edited, one row per photo id: thumbnail,
// file name, and two columns the list fills with its copies stepper and
// remove button. Thumbnails load on a background thread and appear when
// they are there; a photo whose file cannot be read has none.

#include <QAbstractTableModel>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QUuid>
#include <optional>

class OrderDraft;
struct PhotoItem;
class Storage;

class PhotoTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { thumbnail, name, copies, remove, columnCount_ };
    static constexpr int kThumbSize = 120;

    PhotoTableModel(OrderDraft& draft, const Storage& storage, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QUuid photoId(int row) const { return m_ids.value(row); }
    int rowOf(const QUuid& id) const { return int(m_ids.indexOf(id)); }
    // Thumbnails asked for and not yet delivered.
    int loading() const { return int(m_loading.size()); }

private:
    void follow();
    const PhotoItem* photoAt(int row) const;
    std::optional<QImage> thumb(const QString& asset) const;

    OrderDraft& m_draft;
    const Storage& m_storage;
    QList<QUuid> m_ids;
    mutable QHash<QString, QImage> m_thumbs; // by asset; a null image: unreadable
    mutable QSet<QString> m_loading;
};
