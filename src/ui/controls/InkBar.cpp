/*
 * Parses an ink's colour text and paints one level gauge from it. The bar keeps its own InkLevel:
 * setInk replaces it, renews the tooltip and schedules a repaint, and paintEvent draws the track,
 * fill and outline from it.
 */
#include "ui/controls/InkBar.h"

#include "ui/controls/T.h"

#include <QPainter>
#include <algorithm>

std::optional<QColor> colorFromHexString(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u'#')
        ++from;
    while (to > from && text[to - 1] == u'#')
        --to;
    // Fewer than six characters between the hash signs cannot be read. More are allowed, and only
    // the first six are used.
    if (to - from < 6)
        return std::nullopt;
    std::uint32_t rgb = 0;
    for (qsizetype i = from; i < from + 6; ++i) {
        const char16_t c = text[i].unicode();
        const int digit = (c >= u'0' && c <= u'9')   ? c - u'0'
                          : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                          : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                                     : -1;
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts in four bits, so "00FFFF" builds 0x00FFFF.
        rgb = rgb << 4 | std::uint32_t(digit);
    }
    return colorFromHex(rgb);
}

InkBar::InkBar(const InkLevel& ink, int height, QWidget* parent)
    : QWidget(parent), m_ink(ink), m_height(height)
{
    setFixedSize(kWidth, height);
    setToolTip(toolTipText(ink));
}

double InkBar::fillHeight(double height, qint64 level)
{
    // A level of 42 in a 40-high bar gives 16.8; a level of 150 is held at 100 and fills all 40.
    return height * double(std::clamp<qint64>(level, 0, 100)) / 100.0;
}

QColor InkBar::fillColor(const InkLevel& ink)
{
    return colorFromHexString(ink.color).value_or(QColor(128, 128, 128));
}

QString InkBar::toolTipText(const InkLevel& ink)
{
    return ink.name + QStringLiteral(": ") +
           (ink.level < 0 ? QStringLiteral("bilinmiyor")
                          : QStringLiteral("%") + QString::number(ink.level));
}

void InkBar::setInk(const InkLevel& ink)
{
    m_ink = ink;
    setToolTip(toolTipText(ink));
    update();
}

void InkBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF track(0, 0, kWidth, height());
    p.fillRect(track, T::field);
    const double fill = fillHeight(height(), m_ink.level);
    // The fill starts at height − fill, so it grows upward from the bottom edge.
    p.fillRect(QRectF(0, height() - fill, kWidth, fill), fillColor(m_ink));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(T::stroke, 0.5));
    p.drawRect(track.adjusted(0.25, 0.25, -0.25, -0.25));
}
