#pragma once

// The colour-step box of one of Y, M, C and D: the step (−15 to 15) on the
// colour's fill; a left click adds one, a right click takes one away. With
// buttons, the label stands above and "−" "+" below.

#include "ui/controls/Binding.h"
#include "ui/controls/T.h"

#include <QWidget>

inline constexpr QColor yColor = colorFromHex(0xFFFF7A);
inline constexpr QColor mColor = colorFromHex(0xFF7AF5);
inline constexpr QColor cColor = colorFromHex(0x7AFFFF);
inline constexpr QColor dColor = colorFromHex(0xC8C8C8);

class QPushButton;

class YMCDBox : public QWidget {
    Q_OBJECT
public:
    YMCDBox(const QString& label, const QColor& color, Binding<qint64> value,
            bool showButtons = true, QWidget* parent = nullptr);

    static constexpr qint64 kLimit = 15;
    // One step up (delta 1) or down (-1); only the moved value is clamped.
    static qint64 stepped(qint64 value, int delta);
    // "N" for 0, else the value with its sign ("+3", "-2").
    static QString valueText(qint64 value);

    void refresh();
    QWidget* box() const { return m_box; }
    QPushButton* minusButton() const { return m_minus; }
    QPushButton* plusButton() const { return m_plus; }

private:
    void step(int delta);

    Binding<qint64> m_value;
    QWidget* m_box;
    QPushButton* m_minus = nullptr;
    QPushButton* m_plus = nullptr;
};
