#pragma once

// The queue of the main window: the active orders in fixed-width columns.
// A click selects (AppState::selection), a double click opens the editor,
// a right click the order's menu without touching the selection.

#include <QPointer>
#include <QMenu>
#include <QTableView>

class AppState;
class OrderTableModel;
struct Order;

class OrderTable : public QTableView {
    Q_OBJECT
public:
    static QString emptyText();

    explicit OrderTable(AppState& state, QWidget* parent = nullptr);

    OrderTableModel* orderModel() const { return m_model; }
    // The context menu of `order` (the caller shows it); its entries run on
    // the order as it is now.
    QMenu* menuFor(const Order& order);
    // The last menu opened by a right click, while it exists.
    QMenu* openMenu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyWidths();
    void showMenu(const QPoint& pos);

    AppState& m_state;
    OrderTableModel* m_model;
    QPointer<QMenu> m_menu;
};
