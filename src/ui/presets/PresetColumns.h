#pragma once

// The columns of the preset table and the filter of its rows. Pure.

#include "model/Preset.h"

#include <QList>
#include <QString>

struct PCol {
    QString title;
    int width = 0;
};

namespace PresetColumns {

// All twelve columns with pricing on, else without "Satış".
QList<PCol> visible(bool pricing);
// The text of column `title` for `p`.
QString cell(const QString& title, const Preset& p, const QString& currency);
// Only the name column is leading-aligned.
bool leading(const QString& title);
// The presets kept by the filters, in stored order: favourites only when
// `favOnly`; `media` "All" or exactly the preset's paper; the folded name
// containing the folded `search`, taken as typed.
QList<Preset> filter(const QList<Preset>& presets, bool favOnly, const QString& media, const QString& search);

} // namespace PresetColumns
