/*
 * Draws one picture scaled to fit and centred inside the pane's inset area over a solid fill, with
 * an optional shadow. setImage() stores the picture and repaints, and imageRect() gives the
 * rectangle that paintEvent() draws into.
 */
#include "ui/correction/ImagePane.h"

#include <QPainter>

ImagePane::ImagePane(QColor fill, int inset, bool shadow, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_inset(inset), m_shadow(shadow)
{
}

void ImagePane::setImage(const QImage& image)
{
    m_image = image;
    update();
}

QRectF ImagePane::imageRect() const
{
    if (m_image.isNull())
        return {};
    const QRectF room = QRectF(rect()).adjusted(m_inset, m_inset, -m_inset, -m_inset);
    // When the inset leaves no room, for example on a pane narrower than twice the inset, the
    // empty rect makes paintEvent() draw only the fill.
    if (room.width() <= 0 || room.height() <= 0)
        return {};
    QSizeF size = QSizeF(m_image.size());
    size.scale(room.size(), Qt::KeepAspectRatio);
    return QRectF(room.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void ImagePane::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_fill);
    const QRectF r = imageRect();
    if (r.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_shadow) {
        // A few widening translucent rims stand in for a blurred shadow.
        p.setPen(Qt::NoPen);
        // Three rings grow by 1, 2 and 3 points around the picture, so their overlapping 28-alpha
        // layers darken most near the edge.
        for (int i = 3; i >= 1; --i) {
            p.setBrush(QColor(0, 0, 0, 28));
            p.drawRoundedRect(r.adjusted(-i, -i, i, i), i, i);
        }
    }
    p.drawImage(r, m_image);
}
