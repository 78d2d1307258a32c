/*
 * Backs the archive list with a copy of the search rows and answers the text, state, selection, id
 * and thumbnail roles for each row. Thumbnails are fetched from ThumbnailLoader inside data().
 * When the loader signals a picture at this model's size, every row whose first asset resolves to
 * that path is refreshed. setRows, setPricing and setSelected announce the narrowest change they
 * can, and the model is reset only when the row ids differ in count or order.
 */
#include "ui/archive/ArchiveListModel.h"

#include "store/Storage.h"
#include "ui/archive/ArchiveTexts.h"
#include "ui/archive/ThumbnailLoader.h"

ArchiveListModel::ArchiveListModel(const Storage& storage, ThumbnailLoader& thumbnails, QObject* parent)
    : QAbstractListModel(parent), m_storage(storage), m_thumbnails(thumbnails)
{
    connect(&thumbnails, &ThumbnailLoader::ready, this,
            [this](const QString& path, int max, const QImage&) { thumbnailReady(path, max); });
}

int ArchiveListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_orders.size());
}

QString ArchiveListModel::thumbnailPath(int row) const
{
    const ArchiveRow& o = m_orders.at(row);
    // A row without a first asset has no path, which data() reports as a missing thumbnail.
    return o.firstAsset.isEmpty() ? QString() : m_storage.assetURL(o.firstAsset);
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ArchiveRow& o = m_orders.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return ArchiveTexts::firstLine(o);
    case SecondLineRole:
        return ArchiveTexts::secondLine(o, m_pricing, m_currency);
    case StateRole:
        return o.state.rawValue();
    case SelectedRole:
        return m_selected == o.id;
    case IdRole:
        return o.id;
    case Qt::DecorationRole:
    // Both roles share one lookup at kThumbnailMax; a result that is neither ready nor missing
    // gives no image and "not missing", so the row shows neither until ready arrives.
    case ThumbnailMissingRole: {
        const QString path = thumbnailPath(index.row());
        if (path.isEmpty())
            return role == ThumbnailMissingRole ? QVariant(true) : QVariant();
        const ThumbnailLoader::Result r = m_thumbnails.get(path, kThumbnailMax);
        if (role == ThumbnailMissingRole)
            return r.status == ThumbnailLoader::Status::missing;
        return r.status == ThumbnailLoader::Status::ready ? QVariant(r.image) : QVariant();
    }
    default:
        return {};
    }
}

void ArchiveListModel::setRows(const QList<ArchiveRow>& orders)
{
    // The same ids in the same positions give an in-place update: [a,b] → [a,b] with b's state
    // changed announces row 1 only, while [a,b] → [b,a] resets the model.
    bool sameRows = orders.size() == m_orders.size();
    for (qsizetype i = 0; sameRows && i < orders.size(); ++i)
        sameRows = orders.at(i).id == m_orders.at(i).id;
    if (!sameRows) {
        beginResetModel();
        m_orders = orders;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (orders.at(i) == m_orders.at(i))
            continue;
        m_orders[i] = orders.at(i);
        // An empty role list tells views that any role of that row may have changed.
        rowsChanged(int(i), {});
    }
}

int ArchiveListModel::rowOf(const QString& id) const
{
    for (qsizetype i = 0; i < m_orders.size(); ++i)
        if (m_orders.at(i).id == id)
            return int(i);
    return -1;
}

void ArchiveListModel::setPricing(bool pricing, const QString& currency)
{
    if (pricing == m_pricing && currency == m_currency)
        return;
    m_pricing = pricing;
    m_currency = currency;
    // Only the second line depends on pricing and currency, so only that role is announced, across
    // all rows.
    if (!m_orders.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_orders.size()) - 1), {SecondLineRole});
}

void ArchiveListModel::setSelected(const std::optional<QString>& id)
{
    if (id == m_selected)
        return;
    // Both the old and the new selected rows repaint; an id not among the current rows (rowOf
    // gives -1) is skipped.
    const std::optional<QString> before = std::exchange(m_selected, id);
    for (const std::optional<QString>& changed : {before, id})
        if (changed)
            if (const int row = rowOf(*changed); row >= 0)
                rowsChanged(row, {SelectedRole});
}

void ArchiveListModel::thumbnailReady(const QString& path, int max)
{
    // Pictures made at another size, such as the preview's kPhotoMax, are not this model's
    // thumbnails.
    if (max != kThumbnailMax)
        return;
    // Rows that no longer show this photo ignore it.
    for (int row = 0; row < int(m_orders.size()); ++row)
        if (thumbnailPath(row) == path)
            rowsChanged(row, {Qt::DecorationRole, ThumbnailMissingRole});
}

void ArchiveListModel::rowsChanged(int row, const QList<int>& roles)
{
    Q_EMIT dataChanged(index(row), index(row), roles);
}
