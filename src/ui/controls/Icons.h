#pragma once

// The symbols of buttons and tiles, drawn by the program itself and named
// as the windows name them ("doc.badge.plus", "printer", "xmark", …).

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace Icons {

// The symbol `name` in `color`, `size` logical pixels square, for the
// application's device pixel ratio; a null pixmap for an unknown name.
// `bold` draws heavier strokes.
QPixmap make(const QString& name, int size, const QColor& color, bool bold = false);

bool has(const QString& name);
QStringList names();

} // namespace Icons
