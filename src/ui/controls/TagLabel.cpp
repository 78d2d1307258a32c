/*
 * A fixed-size tag sized from its text in a bold font plus horizontal padding. It paints a rounded
 * fill and centres white text on it.
 */
#include "ui/controls/TagLabel.h"

#include "ui/controls/T.h"

#include <QPainter>
#include <QPainterPath>

TagLabel::TagLabel(const QString& text, const QColor& fill, double size, int pad, QWidget* parent)
    : QWidget(parent), m_text(text), m_fill(fill), m_pad(pad)
{
    setFont(T::font(size, T::Weight::bold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted by hand, so the accessible name is what exposes the word to assistive
    // tools.
    setAccessibleName(text);
}

QSize TagLabel::sizeHint() const
{
    const QFontMetrics m = fontMetrics();
    // Example: text 30 wide with pad 4 gives width 38; height is the font height plus 2.
    return {m.horizontalAdvance(m_text) + 2 * m_pad, m.height() + 2};
}

void TagLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 2, 2);
    p.fillPath(path, m_fill);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}
