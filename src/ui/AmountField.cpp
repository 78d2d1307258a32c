/*
 * A number field for amounts that refuses negative and non-finite values: the wrapped setter
 * passes only finite values of zero or more to the caller's binding and otherwise marks the field
 * refused, showing refusedMessage() as a tooltip and a frame in T::stop. The mark clears when a
 * usable value arrives, when the text stops reading as a number at all, or on focus loss.
 */
#include "ui/AmountField.h"

#include "ui/T.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

AmountField::AmountField(Binding<double> value, int width, QWidget* parent)
    : NumberField(Binding<double>{value.get,
                                  [this, set = value.set](double v) {
                                      // NaN and infinities fail isfinite; -0.0 passes because -0.0
                                      // >= 0 is true.
                                      const bool usable = std::isfinite(v) && v >= 0;
                                      setRefused(!usable);
                                      if (usable)
                                          set(v);
                                  }},
                  width, parent)
{
    // Text that does not read at all is NumberField's own case.
    connect(this, &NumberField::unusableChanged, this, [this](bool unusable) {
        if (unusable)
            setRefused(false);
    });
}

void AmountField::setRefused(bool refused)
{
    // Skips the tooltip and repaint when the state does not change.
    if (refused == m_refused)
        return;
    m_refused = refused;
    setToolTip(refused ? refusedMessage() : QString());
    update();
}

void AmountField::focusOutEvent(QFocusEvent* event)
{
    NumberField::focusOutEvent(event);
    setRefused(false);
}

void AmountField::paintEvent(QPaintEvent* event)
{
    NumberField::paintEvent(event);
    if (!m_refused)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(T::stop, 2));
    QPainterPath frame;
    // Inset by one pixel so the 2-pixel pen stays inside the widget.
    frame.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    p.drawPath(frame);
}
