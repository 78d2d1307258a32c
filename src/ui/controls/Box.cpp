/*
 * Stacks an optional title and one widget or layout in a vertical layout, and paints a rounded,
 * filled shape with a thin outline behind them. Each public constructor first runs the private
 * one, which builds the layout and title, then adds its content below the title.
 */
#include "ui/controls/Box.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

Box::Box(const std::optional<QString>& title, const QColor& fill, QWidget* parent)
    : QWidget(parent), m_fill(fill)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    if (title) {
        m_title = new QLabel(*title, this);
        m_title->setFont(T::font(12));
        column->addWidget(m_title);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

Box::Box(const std::optional<QString>& title, QWidget* content, const QColor& fill,
         QWidget* parent)
    : Box(title, fill, parent)
{
    // layout() is the QVBoxLayout that the private constructor set on this widget, so the cast
    // holds.
    static_cast<QVBoxLayout*>(layout())->addWidget(content);
}

Box::Box(const std::optional<QString>& title, QLayout* content, const QColor& fill,
         QWidget* parent)
    : Box(title, fill, parent)
{
    static_cast<QVBoxLayout*>(layout())->addLayout(content);
}

void Box::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by a quarter pixel so the half-pixel outline is not cut at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    p.fillPath(shape, m_fill);
    p.setPen(QPen(T::line, 0.5));
    p.drawPath(shape);
}
