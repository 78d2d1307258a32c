/*
 * A flat button that draws its task's title over its subtitle, centred as a block in an outlined
 * box that darkens while pressed. Its size hints use the same two fonts as painting, so a layout
 * gives room for both lines; text wider than the tile is cut with an ellipsis.
 */
#include "ui/printer/MaintTaskTile.h"

#include "ui/controls/T.h"

#include <QPainter>

namespace {

// Horizontal padding on each side of the text.
constexpr int kPad = 8;
// Vertical gap between the title and subtitle lines.
constexpr int kGap = 2;
constexpr int kMinHeight = 40;

} // namespace

MaintTaskTile::MaintTaskTile(const MaintTask& task, QWidget* parent) : QAbstractButton(parent), m_task(task)
{
    setText(task.title);
    setToolTip(task.subtitle);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MaintTaskTile::sizeHint() const
{
    const QFontMetrics title(T::font(12, T::Weight::semibold));
    const QFontMetrics sub(T::font(10.5));
    // Two lines, the gap and 6 px above and below; the result is never below kMinHeight.
    const int h = title.height() + kGap + sub.height() + 2 * 6;
    // Wide enough for the longer of the two lines plus padding on both sides.
    return {std::max(title.horizontalAdvance(m_task.title), sub.horizontalAdvance(m_task.subtitle)) + 2 * kPad,
            std::max(kMinHeight, h)};
}

// Lets the tile shrink to 60 px wide, eliding its text, but never below its natural height.
QSize MaintTaskTile::minimumSizeHint() const { return {60, sizeHint().height()}; }

void MaintTaskTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by a quarter pixel so the 0.5 px antialiased outline stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    p.fillRect(box, isDown() ? T::line : T::group);
    p.setPen(QPen(T::line, 0.5));
    p.drawRect(box);

    const QFont titleFont = T::font(12, T::Weight::semibold);
    const QFont subFont = T::font(10.5);
    const int th = QFontMetrics(titleFont).height();
    const int sh = QFontMetrics(subFont).height();
    // Centres the two-line block: a height of 44 with lines of 16 and 14 and the 2 px gap gives a
    // top of 6.
    const int top = (height() - th - kGap - sh) / 2;
    const QRect textArea = rect().adjusted(kPad, 0, -kPad, 0);
    p.setPen(T::text);
    p.setFont(titleFont);
    p.drawText(QRect(textArea.left(), top, textArea.width(), th), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(titleFont).elidedText(m_task.title, Qt::ElideRight, textArea.width()));
    p.setFont(subFont);
    p.drawText(QRect(textArea.left(), top + th + kGap, textArea.width(), sh), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(subFont).elidedText(m_task.subtitle, Qt::ElideRight, textArea.width()));
    // The ring only for keyboard focus: the first tile takes the focus when
    // the window opens and must not look chosen.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(T::accent, 1));
        p.drawRect(box.adjusted(1, 1, -1, -1));
    }
}
