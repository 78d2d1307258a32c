#pragma once

// Draws one row of the archive list: the first photo filled into its frame
// (or the photo symbol), the two text lines and the state badge, on the
// selection colour or the alternating row colours of this list.

#include <QStyledItemDelegate>

class ArchiveRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr QSize kThumbSize{46, 34};

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
