/*
 * Shows a bound double as a caption, a coloured value text and an integer-position slider. Slider
 * position p maps to lower + p × step. Moving the slider writes the value through the binding and
 * calls refresh. refresh reads the binding back into the label and the handle, using m_showing so
 * its own setValue is not taken as user input. A double click on the slider (caught by the event
 * filter) or on the row resets the value.
 */
#include "ui/controls/SliderRow.h"

#include "ui/controls/T.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

SliderRow::SliderRow(const QString& title, Binding<double> value, double lower, double upper,
                     double step, std::function<QString(double)> format, int labelWidth,
                     QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_lower(lower), m_upper(std::max(lower, upper)),
      m_step(step > 0 ? step : 1), m_format(std::move(format))
{
    auto* caption = new QLabel(title, this);
    caption->setFont(T::font(11.5));
    caption->setMinimumWidth(labelWidth);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setFont(T::font(11.5, T::Weight::semibold));
    m_valueLabel->setToolTip(QStringLiteral("Çift tık: sıfırla"));

    m_slider = new QSlider(Qt::Horizontal, this);
    // Example: lower -1, upper 1, step 0.1 gives 20 positions.
    m_slider->setRange(0, int(std::lround((m_upper - m_lower) / m_step)));
    m_slider->setSingleStep(1);
    // One page is a tenth of the positions, at least 1; for 20 positions it is 2.
    m_slider->setPageStep(std::max(1, m_slider->maximum() / 10));
    m_slider->setFixedHeight(18);
    connect(m_slider, &QSlider::valueChanged, this, &SliderRow::moved);
    // The slider takes its clicks itself; the labels pass theirs on to the row.
    m_slider->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(caption);
    top->addStretch(1);
    top->addWidget(m_valueLabel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addLayout(top);
    column->addWidget(m_slider);
    // Shows the bound value straight away.
    refresh();
}

double SliderRow::resetValue(double lower, double upper)
{
    // Example: [10, 20] resets to 10, [-5, -1] resets to -1, and [-1, 1] resets to 0.
    return std::min(std::max(lower, 0.0), upper);
}

QColor SliderRow::valueColor(double value) { return value == 0 ? T::sub : T::accent; }

int SliderRow::position(double value) const
{
    // Nearest step, clamped to the slider's ends. With lower -1 and step 0.1, the value 0.34 gives
    // 13.4, which rounds to position 13; values out of range pin to 0 or to the maximum.
    const double steps = std::round((value - m_lower) / m_step);
    return int(std::clamp(steps, 0.0, double(m_slider->maximum())));
}

void SliderRow::refresh()
{
    const double v = m_value.get();
    m_valueLabel->setText(m_format ? m_format(v) : QString());
    QPalette pal = m_valueLabel->palette();
    pal.setColor(QPalette::WindowText, valueColor(v));
    m_valueLabel->setPalette(pal);
    // The handle is not moved while the user holds it. m_showing stops the resulting valueChanged
    // from writing back.
    if (!m_slider->isSliderDown()) {
        m_showing = true;
        m_slider->setValue(position(v));
        m_showing = false;
    }
}

void SliderRow::moved(int pos)
{
    // Without this guard, refresh would overwrite the value with its rounded position, turning
    // 0.34 into 0.3.
    if (m_showing)
        return;
    // Snapped to nine decimals: -1 + 10 × 0.1 must be exactly 0, not 1e-16.
    const double v = std::round((m_lower + pos * m_step) * 1e9) / 1e9;
    // The clamp is needed because the last position can overshoot: lower 0, upper 1 and step 0.4
    // give lround(2.5) = 3 positions, and 3 × 0.4 = 1.2 is held to 1.
    m_value.set(std::clamp(v, m_lower, m_upper));
    refresh();
}

void SliderRow::reset()
{
    m_value.set(resetValue(m_lower, m_upper));
    refresh();
}

bool SliderRow::eventFilter(QObject* watched, QEvent* event)
{
    // The slider's left double click resets the value and is consumed, so QSlider does not also
    // handle it.
    if (watched == m_slider && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        reset();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SliderRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Other buttons take the base handling.
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    reset();
    event->accept();
}
