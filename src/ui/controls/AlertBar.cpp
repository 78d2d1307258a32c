/*
 * Paints a fixed-height coloured strip with a warning sign and the text elided on the right, and
 * holds a text-only link button that a layout stretch pushes to the right end. The link stays
 * hidden until setAction gives it an action, and a click runs m_action. The size hints add up the
 * padding, the text and, when there is an action, the link's width.
 */
#include "ui/controls/AlertBar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kHeight = 26;
constexpr int kPad = 8;
constexpr int kSpacing = 6;

// The link: its text only, dimmed while pressed.
class LinkButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    QColor color;

    QSize sizeHint() const override
    {
        // The hint is the title's own size, so the layout gives the link no more room than its
        // text.
        return {fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (isDown())
            p.setOpacity(0.6);
        p.setPen(color);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

QString warning(const QString& text) { return QStringLiteral("⚠ ") + text; }

} // namespace

AlertBar::AlertBar(const QString& text, const QColor& color, const QColor& textColor,
                   QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_textColor(textColor)
{
    setFont(T::font(12));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* link = new LinkButton(this);
    // The link takes the bar's text colour here and again in setColors.
    link->color = textColor;
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::TabFocus);
    m_link = link;
    m_link->hide();
    connect(m_link, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPad, 0, kPad, 0);
    row->addStretch(1);
    row->addWidget(m_link);
}

void AlertBar::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

void AlertBar::setColors(const QColor& color, const QColor& textColor)
{
    m_color = color;
    m_textColor = textColor;
    static_cast<LinkButton*>(m_link)->color = textColor;
    m_link->update();
    update();
}

void AlertBar::setAction(std::function<void()> action, const QString& title)
{
    m_action = std::move(action);
    m_link->setText(title);
    m_link->setVisible(bool(m_action));
    updateGeometry();
}

QSize AlertBar::sizeHint() const
{
    // The whole warning text plus both paddings: text 200 pixels wide gives 216, and with an
    // action 6 more plus the link's width.
    int w = 2 * kPad + fontMetrics().horizontalAdvance(warning(m_text));
    if (m_action)
        w += kSpacing + m_link->sizeHint().width();
    return {w, kHeight};
}

QSize AlertBar::minimumSizeHint() const
{
    // Only 40 pixels are kept for the text, so a narrow bar elides it instead of needing more
    // room.
    int w = 2 * kPad + 40;
    if (m_action)
        w += kSpacing + m_link->sizeHint().width();
    return {w, kHeight};
}

void AlertBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    // The text ends 6 pixels left of a visible link, or at the right padding without one; a
    // negative width is clamped to 0.
    const int right = m_link->isVisible() ? m_link->geometry().left() - kSpacing : width() - kPad;
    const QRect textRect(kPad, 0, std::max(0, right - kPad), height());
    p.setPen(m_textColor);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(warning(m_text), Qt::ElideRight, textRect.width()));
}
