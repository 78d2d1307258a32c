/*
 * Keeps an optional image and paints it scaled into the widget with its aspect kept and centred,
 * on a grey ground; with no image, or a null one, a prompt is shown instead. setImage stores the
 * image and schedules a repaint.
 */
#include "ui/presets/SampleImageBox.h"

#include "ui/controls/T.h"

#include <QPainter>

SampleImageBox::SampleImageBox(QWidget* parent) : QWidget(parent)
{
    // The height is fixed at 190; the width follows the layout.
    setFixedHeight(190);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SampleImageBox::setImage(const std::optional<QImage>& image)
{
    m_image = image;
    update();
}

void SampleImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), colorFromHex(0xB4B9BF));
    // A null QImage counts as no image, so both cases paint the prompt.
    if (m_image && !m_image->isNull()) {
        // A 1000×500 image in a 400×190 box becomes 380×190, placed 10 px from the left.
        const QSizeF s = QSizeF(m_image->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
        p.drawImage(target, *m_image);
        return;
    }
    p.setFont(T::font(12));
    p.setPen(T::text);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Örnek fotoğraf seçin"));
}
