/*
 * Stacks a fixed 24-pixel header row (a symbol and a title in dark blue) over a padded body layout
 * that callers fill. A stretch goes last, so the content stays at the top. paintEvent fills a
 * rounded frame, tints its header strip and then outlines it.
 */
#include "ui/controls/Section.h"

#include "ui/controls/Icons.h"
#include "ui/controls/T.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr QColor kInk = colorFromHex(0x0E3563);
constexpr QColor kFill = colorFromHex(0xF7F8FA);
constexpr int kHeader = 24;
constexpr double kRadius = 5;
} // namespace

Section::Section(const QString& title, const QString& icon, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(kHeader);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    auto* symbol = new QLabel(header);
    symbol->setPixmap(Icons::make(icon, 13, kInk, true));
    m_title = new QLabel(title, header);
    m_title->setFont(T::font(12, T::Weight::semibold));
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, kInk);
    m_title->setPalette(pal);
    row->addWidget(symbol);
    row->addWidget(m_title);
    row->addStretch(1);
    column->addWidget(header);

    // Created without a parent; addLayout below takes ownership of it.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(10, 10, 10, 10);
    m_body->setSpacing(8);
    m_body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addLayout(m_body);
    // The final stretch takes any extra height, so body items never spread downward.
    column->addStretch(1);
}

void Section::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 0.4 inset matches half of the 0.8-wide outline, keeping the stroke inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4);
    QPainterPath shape;
    shape.addRoundedRect(frame, kRadius, kRadius);
    p.fillPath(shape, kFill);
    p.save();
    // Clipping to the rounded shape lets a plain rectangle tint the header while the top corners
    // stay round. Restoring first removes the clip, so the outline is not cut.
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, width(), kHeader), T::accentSoft);
    p.restore();
    p.setPen(QPen(T::stroke, 0.8));
    p.drawPath(shape);
}
