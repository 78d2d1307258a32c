/*
 * Paints a text on a field-coloured rectangle with a thin outline, and sizes itself from the
 * text's width in the 12-pixel application font. setText asks for a new layout and a repaint only
 * when the text actually changes.
 */
#include "ui/controls/ReadField.h"

#include "ui/controls/T.h"

#include <QPainter>

namespace {
constexpr int kPad = 5;
constexpr int kMinHeight = 21;
} // namespace

ReadField::ReadField(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setFont(T::font(12));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ReadField::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize ReadField::sizeHint() const
{
    const QFontMetrics fm(font());
    // Width is the text advance plus padding on both sides plus one pixel. Height is at least 21,
    // even for a short font.
    return {fm.horizontalAdvance(m_text) + 2 * kPad + 1, std::max(kMinHeight, fm.height())};
}

QSize ReadField::minimumSizeHint() const
{
    // A layout may squeeze the field down to 20 pixels; paintEvent then elides the text to the
    // inner width.
    return {2 * kPad + 10, sizeHint().height()};
}

void ReadField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The quarter-pixel inset keeps the antialiased 0.5-wide outline inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    p.fillRect(rect(), T::fieldOff);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(T::line, 0.5));
    p.drawRect(frame);
    p.setPen(T::text);
    const QRect inner = rect().adjusted(kPad, 0, -kPad, 0);
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, inner.width());
    p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
