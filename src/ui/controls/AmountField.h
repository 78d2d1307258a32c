#pragma once

// A money field: a number field that refuses a negative amount. A refused
// amount writes nothing, and the field stays marked with a tooltip until
// the operator types a usable one or leaves the field.

#include "ui/controls/NumberField.h"

class AmountField : public NumberField {
    Q_OBJECT

public:
    AmountField(Binding<double> value, int width, QWidget* parent = nullptr);
    static QString refusedMessage() { return QStringLiteral("Geçerli bir tutar girin (0 veya daha büyük)."); }
    bool isRefused() const { return m_refused; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool outlined() const override { return NumberField::outlined() || m_refused; }

private:
    void setRefused(bool refused);
    bool m_refused = false;
};
