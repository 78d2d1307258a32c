#pragma once

// A decimal number field bound to a caller's value. The operator types with
// a comma or a point; each keystroke that leaves a readable number writes it
// at once, empty text writes 0. Text that does not read is outlined in
// T::stop and reported through unusableChanged() until it reads again or
// the field loses the focus, when it is replaced by the value's display form.
//
// Showing the value never writes it: the display form rounds to two
// decimals, and only what the operator types may change the stored value.

#include "ui/controls/Binding.h"

#include <QLineEdit>

class NumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberField(Binding<double> value, int width = 80, QWidget* parent = nullptr);

    // The message a form shows while the text is unusable.
    static QString unusableMessage()
    {
        return QStringLiteral("Geçersiz sayı; son geçerli değer kullanılıyor.");
    }

    // Shows the bound value again after it changed elsewhere; text being
    // typed (the field has the focus) is left alone.
    void refresh();
    bool isUnusable() const { return m_unusable; }

Q_SIGNALS:
    // The operator's text was written to the value.
    void edited(double value);
    void unusableChanged(bool unusable);

protected:
    void showEvent(QShowEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Whether the field is outlined in T::stop; a field with more reasons to
    // refuse its text adds them here.
    virtual bool outlined() const { return m_unusable; }

private:
    void readTyped(const QString& text);
    void showValue();
    void setUnusable(bool unusable);

    Binding<double> m_value;
    bool m_unusable = false;
};
