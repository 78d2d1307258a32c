/*
 * The fixed width and word wrap keep stacked labels lined up, and a long text grows downward
 * instead of wider.
 */
#include "ui/controls/FieldLabel.h"

#include "ui/controls/T.h"

FieldLabel::FieldLabel(const QString& text, int width, QWidget* parent) : QLabel(text, parent)
{
    setFont(T::font(12));
    setFixedWidth(width);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}
