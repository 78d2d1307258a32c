#pragma once

// The verify page of the order editor: one page of the order's photos as
// verify tiles in a grid whose columns, preview height and resolution
// follow the page size. Tiles are kept by photo id while their photo stays
// on the page.

#include <QHash>
#include <QUuid>
#include <QWidget>

class AppState;
class OrderDraft;
class QGridLayout;
class QLabel;
class VerifyTile;

class VerifyGrid : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        int columns;
        int height; // of each preview
        bool tall;  // the one-photo layout, previews at 110 dpi
    };
    // 1 → one column, 4 → two, any other → three; below 1 counts as 1.
    static Layout layoutFor(qint64 perPage);

    VerifyGrid(AppState& state, OrderDraft& draft, QWidget* parent = nullptr);

    void showPage(qint64 page, qint64 perPage);
    // The tiles of the page in photo order.
    QList<VerifyTile*> tiles() const;
    QLabel* emptyText() const { return m_empty; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();

    AppState& m_state;
    OrderDraft& m_draft;
    qint64 m_page = 0;
    qint64 m_perPage = 6;
    QWidget* m_cells;
    QGridLayout* m_grid;
    QLabel* m_empty;
    QList<VerifyTile*> m_tiles;
    Layout m_layout{3, 190, false};
};
