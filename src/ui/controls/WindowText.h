#pragma once

// Fixed texts of the side windows: a label in the application font with
// its size, colour and weight, wrapped onto as many lines as it needs when
// asked.

#include "ui/controls/T.h"

#include <QLabel>

QLabel* windowText(const QString& text, double size = 12, const QColor& color = T::text,
                   T::Weight weight = T::Weight::regular, bool wrap = false);

// A thin horizontal line in T::line.
QWidget* dividerLine();
