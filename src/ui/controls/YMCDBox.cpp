/*
 * Implements the Y/M/C/D step box. A private StepBox paints the value and reports left presses.
 * YMCDBox wires those presses, a right-click helper and the optional − and + buttons to step().
 * Each step reads the bound value, moves it by one through stepped(), writes it back through the
 * Binding, and refresh() then reads the Binding again to repaint the text. The value lives only
 * behind the Binding, and the widget keeps no copy of it.
 */
#include "ui/controls/YMCDBox.h"

#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/RightClick.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The 34 × 22 box: fill, outline and the step text; left clicks step up.
class StepBox : public QWidget {
public:
    StepBox(const QColor& fill, QWidget* parent) : QWidget(parent), m_fill(fill)
    {
        setFixedSize(34, 22);
        setFont(T::font(12));
    }
    QString text;
    std::function<void()> onLeftClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_fill);
        p.setPen(QPen(T::stroke, 1));
        // The rectangle is inset by half a pixel so the 1-pixel outline falls on whole pixels
        // inside the 34 × 22 box.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(T::text);
        p.drawText(rect(), Qt::AlignCenter, text);
    }
    void mousePressEvent(QMouseEvent* e) override { click(e); }
    // Double clicks also step, so two quick left clicks count as two steps.
    void mouseDoubleClickEvent(QMouseEvent* e) override { click(e); }

private:
    void click(QMouseEvent* e)
    {
        if (e->button() == Qt::LeftButton && onLeftClick)
            onLeftClick();
    }
    QColor m_fill;
};

} // namespace

YMCDBox::YMCDBox(const QString& label, const QColor& color, Binding<qint64> value,
                 bool showButtons, QWidget* parent)
    : QWidget(parent), m_value(std::move(value))
{
    auto* box = new StepBox(color, this);
    box->onLeftClick = [this] { step(1); };
    box->setToolTip(label + QStringLiteral(": sol tık +1 · sağ tık −1"));
    new RightClick(box, [this] { step(-1); });
    m_box = box;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    if (showButtons) {
        auto* caption = new QLabel(label, this);
        caption->setFont(T::font(11));
        column->addWidget(caption, 0, Qt::AlignHCenter);
    }
    column->addWidget(box, 0, Qt::AlignHCenter);
    if (showButtons) {
        m_minus = ClassicButtonStyle::button(QStringLiteral("\u2212"), ButtonLook::classic, this);
        m_plus = ClassicButtonStyle::button(QStringLiteral("+"), ButtonLook::classic, this);
        connect(m_minus, &QPushButton::clicked, this, [this] { step(-1); });
        connect(m_plus, &QPushButton::clicked, this, [this] { step(1); });
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        row->addWidget(m_minus);
        row->addWidget(m_plus);
        column->addLayout(row);
        column->setAlignment(row, Qt::AlignHCenter);
    }
    refresh();
}

qint64 YMCDBox::stepped(qint64 value, int delta)
{
    // Only a move outward is clamped. For example, 15 stepped up stays 15, but 20 stepped down
    // gives 19, because a value already past the limit is not pulled back when it moves inward.
    if (delta > 0)
        return value >= kLimit ? kLimit : value + 1;
    return value <= -kLimit ? -kLimit : value - 1;
}

QString YMCDBox::valueText(qint64 value)
{
    if (value == 0)
        return QStringLiteral("N");
    return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value);
}

void YMCDBox::refresh()
{
    // m_box is only ever set to the StepBox made in the constructor, so this cast holds.
    auto* box = static_cast<StepBox*>(m_box);
    box->text = valueText(m_value.get());
    box->update();
}

void YMCDBox::step(int delta)
{
    m_value.set(stepped(m_value.get(), delta));
    refresh();
}
