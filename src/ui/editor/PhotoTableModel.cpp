/*
 * Keeps a list of photo ids that mirrors the draft's photos, and answers each view query by
 * finding the photo with that row's id in the draft at call time. follow, on each orderChanged,
 * reconciles that list with single-row removals and insertions, or with a reset when the surviving
 * photos changed order. Thumbnails come from this model's own cache, else the renderer's shared
 * thumbnail cache, else a background load on a two-thread pool. Once a load arrives, the rows
 * showing that asset are told to redraw.
 */
#include "ui/editor/PhotoTableModel.h"

#include "app/Background.h"
#include "app/OrderDraft.h"
#include "render/Renderer.h"
#include "render/ThumbnailCache.h"
#include "store/Storage.h"
#include "ui/controls/T.h"

#include <QThread>
#include <QThreadPool>

PhotoTableModel::PhotoTableModel(OrderDraft& draft, const Storage& storage, QObject* parent)
    : QAbstractTableModel(parent), m_draft(draft), m_storage(storage)
{
    // The ids are taken before connecting, so the model starts in step with the draft.
    for (const PhotoItem& p : m_draft.order().photos)
        m_ids.append(p.id);
    connect(&m_draft, &OrderDraft::orderChanged, this, &PhotoTableModel::follow);
}

int PhotoTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_ids.size()); }

int PhotoTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant PhotoTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case name: return QStringLiteral("File Name");
    case copies: return QStringLiteral("Copies");
    default: return {};
    }
}

QVariant PhotoTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    // Null when the row's id is no longer among the draft's photos; such a row shows nothing.
    const PhotoItem* found = photoAt(row);
    if (!found)
        return {};
    const PhotoItem& photo = *found;
    switch (role) {
    case Qt::BackgroundRole:
        // Rows alternate between the field colour and the table colour, starting with the field
        // colour on row 0.
        return row % 2 == 0 ? T::field : T::table;
    case Qt::DisplayRole:
        if (index.column() == name)
            return photo.originalName;
        return {};
    case Qt::ToolTipRole:
        if (index.column() == name)
            return photo.originalName;
        return {};
    case Qt::DecorationRole:
        if (index.column() == thumbnail)
            if (std::optional<QImage> t = thumb(photo.asset); t && !t->isNull())
                return *t;
        return {};
    default:
        return {};
    }
}

namespace {

// The thumbnail filling the row's 58 × 40 frame, its overflow cut off.
QImage framed(const QImage& image)
{
    // A null image passes through, so an unreadable file is cached as null.
    if (image.isNull())
        return image;
    const QSize frame(58, 40);
    // Scaled to cover the frame, then centred and cropped. A 120 × 80 image becomes 60 × 40, and
    // the crop starts at (1, 0).
    const QImage scaled = image.scaled(frame, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy(QRect(QPoint((scaled.width() - frame.width()) / 2, (scaled.height() - frame.height()) / 2),
                             frame));
}

// Thumbnails load two at a time at low priority: the main thread keeps the
// processor while a long list fills.
QThreadPool& thumbnailPool()
{
    // Created on first use and shared by every model.
    static QThreadPool* pool = newExitWaitedPool(2, QThread::LowPriority);
    return *pool;
}

} // namespace

const PhotoItem* PhotoTableModel::photoAt(int row) const
{
    // An out-of-range row yields a null id, which matches no photo. Each lookup scans the photos
    // in order.
    const QUuid id = m_ids.value(row);
    for (const PhotoItem& p : m_draft.order().photos)
        if (p.id == id)
            return &p;
    return nullptr;
}

std::optional<QImage> PhotoTableModel::thumb(const QString& asset) const
{
    // This model's cache is checked first, and it holds null images for unreadable files too.
    if (auto it = m_thumbs.constFind(asset); it != m_thumbs.cend())
        return *it;
    const QString path = m_storage.assetURL(asset);
    // A hit in the shared cache, keyed by path and kThumbSize, is framed and kept locally, so it
    // is framed only once.
    if (auto cached = Renderer::shared().thumbCache().find(ThumbnailCache::key(path, kThumbSize))) {
        const QImage shown = framed(*cached);
        m_thumbs.insert(asset, shown);
        return shown;
    }
    // At most one load per asset: further requests return nothing until it arrives.
    if (m_loading.contains(asset))
        return std::nullopt;
    m_loading.insert(asset);
    // thumb is const because data() is const, yet the completion below must change the model's
    // caches.
    auto* model = const_cast<PhotoTableModel*>(this);
    inBackground<QImage>(
        &thumbnailPool(), model,
        [path] { return framed(Renderer::shared().thumbnail(path, kThumbSize).value_or(QImage())); },
        [model, asset](const QImage& image) {
            model->m_loading.remove(asset);
            model->m_thumbs.insert(asset, image);
            // Every row showing this asset is redrawn, since several photos may share one asset.
            for (int r = 0; r < model->m_ids.size(); ++r)
                if (const PhotoItem* p = model->photoAt(r); p && p->asset == asset)
                    Q_EMIT model->dataChanged(model->index(r, thumbnail), model->index(r, thumbnail),
                                              {Qt::DecorationRole});
        });
    return std::nullopt;
}

void PhotoTableModel::follow()
{
    QList<QUuid> now;
    for (const PhotoItem& p : m_draft.order().photos)
        now.append(p.id);
    // When the ids are unchanged, every cell is still redrawn, because a photo's name or file may
    // have changed.
    if (now == m_ids) {
        if (!m_ids.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_ids.size()) - 1, columnCount_ - 1));
        return;
    }
    // Rows keep their identity: those gone are removed, new ones inserted
    // where they stand, so the other rows keep their widgets.
    for (int r = int(m_ids.size()) - 1; r >= 0; --r) {
        if (!now.contains(m_ids[r])) {
            beginRemoveRows({}, r, r);
            m_ids.removeAt(r);
            endRemoveRows();
        }
    }
    QList<QUuid> kept;
    for (const QUuid& id : now)
        if (m_ids.contains(id))
            kept.append(id);
    // kept is the new order limited to surviving ids. If it differs from m_ids, photos were
    // reordered and the model resets. For example, [A, B] with now [B, A, C] gives kept [B, A], so
    // a reset.
    if (kept != m_ids) { // moved around: start afresh
        beginResetModel();
        m_ids = now;
        endResetModel();
        return;
    }
    // Here m_ids is now in order with gaps, so each gap is filled at its own position. With [A, C]
    // and now [A, B, C], B goes in at row 1.
    for (int r = 0; r < now.size(); ++r) {
        if (r < m_ids.size() && m_ids[r] == now[r])
            continue;
        beginInsertRows({}, r, r);
        m_ids.insert(r, now[r]);
        endInsertRows();
    }
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_ids.size()) - 1, columnCount_ - 1));
}
