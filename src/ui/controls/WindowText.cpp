/*
 * Builds two small widgets. windowText is a textLabel with its alignment set and mouse selection
 * turned on. dividerLine is a one-pixel-high QFrame filled with T::line.
 */
#include "ui/controls/WindowText.h"

#include "ui/controls/TextLabel.h"

#include <QFrame>

QLabel* windowText(const QString& text, double size, const QColor& color, T::Weight weight, bool wrap)
{
    QLabel* label = textLabel(text, size, weight, color, wrap);
    // Spare height goes below the text, never above it.
    label->setAlignment(Qt::AlignLeft | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* dividerLine()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    // Without auto-fill, the Window colour set below would never be painted.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, T::line);
    line->setPalette(p);
    return line;
}
