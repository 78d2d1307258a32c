#pragma once

// A captioned slider: the title and the value text (made by the caller's
// format) above a slider over [lower, upper] in steps of `step`. Dragging
// writes every step at once; a double click anywhere on the row (title,
// value text, slider or the space between) resets the value to 0 held
// within the range. The title stands in a frame of
// `labelWidth` at least.

#include "ui/controls/Binding.h"

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

class SliderRow : public QWidget {
    Q_OBJECT
public:
    SliderRow(const QString& title, Binding<double> value, double lower, double upper,
              double step, std::function<QString(double)> format, int labelWidth = 120,
              QWidget* parent = nullptr);

    // 0 held within [lower, upper].
    static double resetValue(double lower, double upper);
    // T::sub for exactly 0, else T::accent.
    static QColor valueColor(double value);

    void refresh();
    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_valueLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int position(double value) const;
    void moved(int position);
    void reset();

    Binding<double> m_value;
    double m_lower;
    double m_upper;
    double m_step;
    std::function<QString(double)> m_format;
    QLabel* m_valueLabel;
    QSlider* m_slider;
    bool m_showing = false;
};
