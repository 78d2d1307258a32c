#include "ui/controls/NumberField.h"

#include "ui/controls/NumberText.h"
#include "ui/controls/T.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

NumberField::NumberField(Binding<double> value, int width, QWidget* parent)
    : QLineEdit(parent), m_value(std::move(value))
{
    setFont(T::font(12));
    setFixedWidth(width);
    // textEdited comes only from the operator, never from setText().
    connect(this, &QLineEdit::textEdited, this, &NumberField::readTyped);
}

void NumberField::refresh()
{
    if (!hasFocus())
        showValue();
}

void NumberField::readTyped(const QString& text)
{
    const auto number = readNumberText(text);
    setUnusable(!number);
    if (!number)
        return;
    m_value.set(*number);
    Q_EMIT edited(*number);
}

void NumberField::showValue()
{
    const QString shown = fmtNumber(m_value.get());
    if (text() != shown)
        setText(shown);
    setUnusable(false);
}

void NumberField::setUnusable(bool unusable)
{
    if (unusable == m_unusable)
        return;
    m_unusable = unusable;
    update();
    Q_EMIT unusableChanged(unusable);
}

void NumberField::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    refresh();
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The field's own context menu takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        showValue();
}

void NumberField::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    // Every keystroke already wrote the value: Return commits nothing and
    // must not reach a dialog's default button either.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

void NumberField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!outlined())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(T::stop, 2));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    p.drawPath(frame);
}
