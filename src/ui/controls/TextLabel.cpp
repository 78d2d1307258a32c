/*
 * Creates labels in the application font and sets their colour through the WindowText palette
 * role.
 */
#include "ui/controls/TextLabel.h"

QLabel* textLabel(const QString& text, double size, T::Weight weight, const QColor& color, bool wrap,
                  QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(T::font(size, weight));
    // Plain text format shows markup characters literally instead of treating the text as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    // Same path as a later recolour, so both change only WindowText.
    setTextColor(label, color);
    return label;
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}
