#pragma once

// The copies stepper: "−", a whole-number field and "+", keeping the value
// within 0 to 999 whenever it writes it.

#include "ui/controls/Binding.h"

#include <QWidget>

class IntField;
class QPushButton;

class CopiesControl : public QWidget {
    Q_OBJECT
public:
    explicit CopiesControl(Binding<qint64> value, QWidget* parent = nullptr);

    static constexpr qint64 kMax = 999;
    // What "+" (delta 1) or "−" (delta -1) makes of `value`.
    static qint64 stepped(qint64 value, int delta);
    static qint64 clamped(qint64 value);

    void refresh();
    IntField* field() const { return m_field; }
    QPushButton* minusButton() const { return m_minus; }
    QPushButton* plusButton() const { return m_plus; }

private:
    void step(int delta);

    Binding<qint64> m_value;
    IntField* m_field;
    QPushButton* m_minus;
    QPushButton* m_plus;
};
