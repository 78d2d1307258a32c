#pragma once

// Paints one cell of the order table: the row background (accent when the
// row's order is selected, else alternating), the state badge in "Status",
// the column's text in white on a selected row and T::text otherwise.

#include <QStyledItemDelegate>

class OrderRow : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;
    static constexpr int kInset = 5;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The background of row `row` (counted from 0).
    static QColor background(int row, bool selected);
};
