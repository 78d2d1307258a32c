/*
 * Checks StateBadge's static painter and its widget. For each OrderState, the badge is centred
 * horizontally in a 92x22 cell: its state background shows just inside its left edge and the cell
 * colour just outside. The widget sizes itself and paints from the state it currently holds.
 */
#include "ui/controls/StateBadge.h"

#include "ui/controls/T.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The badge drawn into a table cell, as the order table's delegate does.
QImage cell(OrderState state)
{
    QImage img(92, 22, QImage::Format_ARGB32);
    img.fill(T::table);
    QPainter p(&img);
    StateBadge::paint(p, img.rect(), state);
    return img;
}

TEST(StateBadge, DrawsTheStateColoursCentredInItsCell)
{
    for (OrderState s : OrderState::allCases()) {
        const QImage img = cell(s);
        const QSize size = StateBadge::badgeSize(s);
        // badgeSize differs by title, so the left edge is recomputed for each state. Samples are
        // taken 2 px either side of it at mid-height, y 11.
        const int left = (92 - size.width()) / 2;
        EXPECT_EQ(img.pixelColor(left + 2, 11), T::stateColor(s).background) << s.rawValue().toStdString();
        EXPECT_EQ(img.pixelColor(left - 2, 11), T::table) << s.rawValue().toStdString();
    }
    // Same colours, different titles.
    EXPECT_NE(StateBadge::badgeSize(OrderState::rendering), StateBadge::badgeSize(OrderState::submitted));
}

TEST(StateBadge, WidgetFollowsItsState)
{
    StateBadge badge(OrderState::ready);
    EXPECT_EQ(badge.sizeHint(), StateBadge::badgeSize(OrderState::ready));
    badge.setState(OrderState::completed);
    badge.resize(badge.sizeHint());
    const QImage img = badge.grab().toImage();
    // grab() returns device pixels, so the x of 3 is scaled by devicePixelRatio.
    EXPECT_EQ(img.pixelColor(3 * img.devicePixelRatio(), img.height() / 2), T::okBg);
}

} // namespace
