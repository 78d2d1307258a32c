#pragma once

// The plain text lines of the side windows: a label in the application font
// at a size and weight, in one colour, optionally wrapped.

#include "ui/controls/T.h"

#include <QLabel>

QLabel* textLabel(const QString& text, double size, T::Weight weight = T::Weight::regular,
                  const QColor& color = T::text, bool wrap = false, QWidget* parent = nullptr);
void setTextColor(QLabel* label, const QColor& color);
