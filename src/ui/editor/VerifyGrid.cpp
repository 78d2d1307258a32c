/*
 * Shows one page of the draft's photos as verify tiles in a grid. showPage stores the page and
 * page size and calls sync, and the draft's orderChanged signal also calls sync. sync chooses the
 * layout from the page size, collects the photo ids that fall on the page, reuses tiles whose
 * photo is still there, deletes the rest and rebuilds the grid layout. When the order has no
 * photos, the grid is hidden and a centred message is shown instead.
 */
#include "ui/editor/VerifyGrid.h"

#include "app/OrderDraft.h"
#include "ui/controls/T.h"
#include "ui/editor/VerifyTile.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

VerifyGrid::Layout VerifyGrid::layoutFor(qint64 perPage)
{
    // Only a page size of exactly 4 gets two columns; sizes 2 and 6 both fall through to three
    // columns of 190-pixel previews.
    if (perPage <= 1)
        return {1, 440, true};
    if (perPage == 4)
        return {2, 230, false};
    return {3, 190, false};
}

VerifyGrid::VerifyGrid(AppState& state, OrderDraft& draft, QWidget* parent)
    : QWidget(parent), m_state(state), m_draft(draft)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    m_empty = new QLabel(QStringLiteral("Kayıtlı fotoğraf yok. Register Image ile ekleyin."), this);
    m_empty->setAlignment(Qt::AlignCenter);
    QPalette pal = m_empty->palette();
    pal.setColor(QPalette::WindowText, T::text);
    m_empty->setPalette(pal);
    column->addWidget(m_empty, 1);
    m_cells = new QWidget(this);
    m_grid = new QGridLayout(m_cells);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(8);
    column->addWidget(m_cells, 1);
    connect(&draft, &OrderDraft::orderChanged, this, &VerifyGrid::sync);
    sync();
}

void VerifyGrid::showPage(qint64 page, qint64 perPage)
{
    // Clamping keeps page * perPage from going negative and keeps the page range in sync
    // non-empty.
    m_page = std::max<qint64>(page, 0);
    m_perPage = std::max<qint64>(perPage, 1);
    sync();
}

QList<VerifyTile*> VerifyGrid::tiles() const { return m_tiles; }

void VerifyGrid::sync()
{
    const QList<PhotoItem>& photos = m_draft.order().photos;
    m_empty->setVisible(photos.isEmpty());
    m_cells->setVisible(!photos.isEmpty());

    const Layout layout = layoutFor(m_perPage);
    // A change of column count or preview height throws away every tile, because a tile's preview
    // height and resolution are set when it is built.
    const bool relayout = layout.columns != m_layout.columns || layout.height != m_layout.height;
    m_layout = layout;
    QList<QUuid> ids;
    // For example, page 2 at 6 per page takes indices 12 to 17, stopping earlier at the end of the
    // list.
    for (qint64 i = m_page * m_perPage; i < photos.size() && i < (m_page + 1) * m_perPage; ++i)
        ids.append(photos.at(i).id);

    QHash<QUuid, VerifyTile*> kept;
    for (VerifyTile* tile : std::as_const(m_tiles)) {
        // Every tile leaves the old layout first. Kept tiles are children of m_cells, so deleting
        // the layout below does not take them with it.
        m_grid->removeWidget(tile);
        if (!relayout && ids.contains(tile->photoId()))
            kept.insert(tile->photoId(), tile);
        else {
            tile->hide();
            // Hidden at once so it disappears immediately. deleteLater defers the destruction to
            // the event loop, so a tile still inside a running call is not freed under it.
            tile->deleteLater();
        }
    }
    m_tiles.clear();
    // A fresh grid: a grid layout keeps the columns and stretches of earlier pages.
    delete m_grid;
    m_grid = new QGridLayout(m_cells);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(8);

    for (int i = 0; i < ids.size(); ++i) {
        VerifyTile* tile = kept.value(ids[i]);
        if (!tile)
            tile = new VerifyTile(m_state, m_draft, ids[i], layout.tall, layout.height, m_cells);
        // Tiles are placed row by row: with three columns, the fifth tile (i = 4) goes to row 1,
        // column 1.
        m_grid->addWidget(tile, i / layout.columns, i % layout.columns, Qt::AlignTop);
        tile->show();
        m_tiles.append(tile);
    }
    // Equal stretches share the width evenly between the columns, and the small minimum lets them
    // narrow in a small window.
    for (int c = 0; c < layout.columns; ++c) {
        m_grid->setColumnStretch(c, 1);
        m_grid->setColumnMinimumWidth(c, 10);
    }
    // This is ceiling division: 5 tiles in 3 columns give 2 rows. The stretch then goes to row 2,
    // the first empty row, which pushes the tiles to the top.
    const int rows = (int(ids.size()) + layout.columns - 1) / layout.columns;
    m_grid->setRowStretch(rows, 1);
}

void VerifyGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rectangle is inset by half the 1.5-pixel pen, so the white border is drawn wholly inside
    // the widget.
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.fillRect(rect(), T::group);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawRect(r);
}
