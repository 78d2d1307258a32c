/*
 * Builds the copies stepper from two classic-look buttons on either side of an IntField, all three
 * writing through the caller's binding. Typed values are clamped to 0..kMax by a wrapper binding
 * handed to the field. Clicks go through step(), which works out the next value with stepped() and
 * then refreshes the field, because the field only shows the new value when told to.
 */
#include "ui/controls/CopiesControl.h"

#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/IntField.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

CopiesControl::CopiesControl(Binding<qint64> value, QWidget* parent)
    : QWidget(parent), m_value(std::move(value))
{
    m_minus = ClassicButtonStyle::button(QStringLiteral("\u2212"), ButtonLook::classic, this);
    m_plus = ClassicButtonStyle::button(QStringLiteral("+"), ButtonLook::classic, this);
    // The field's setter clamps, so typing 1500 stores 999 and typing -3 stores 0. Reads pass
    // straight through.
    m_field = new IntField(
        Binding<qint64>{m_value.get, [set = m_value.set](qint64 v) { set(clamped(v)); }}, 38,
        this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_minus, 0, Qt::AlignVCenter);
    row->addWidget(m_field, 0, Qt::AlignVCenter);
    row->addWidget(m_plus, 0, Qt::AlignVCenter);
    connect(m_minus, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_plus, &QPushButton::clicked, this, [this] { step(1); });
}

qint64 CopiesControl::clamped(qint64 value) { return std::clamp<qint64>(value, 0, kMax); }

qint64 CopiesControl::stepped(qint64 value, int delta)
{
    // Only the moved value is clamped, so 1000 from elsewhere becomes 999
    // with either button.
    if (delta > 0)
        return value >= kMax ? kMax : value + 1;
    return value <= 0 ? 0 : value - 1;
}

void CopiesControl::step(int delta)
{
    m_value.set(stepped(m_value.get(), delta));
    m_field->refresh();
}

void CopiesControl::refresh() { m_field->refresh(); }
