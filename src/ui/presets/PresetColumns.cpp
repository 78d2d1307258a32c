/*
 * Defines the preset table's column titles and widths, turns a title into the text of a preset's
 * cell, and filters the preset list for display. Columns are identified only by their title
 * string. cell() and leading() compare the title they receive against the same literals used in
 * all(), so a renamed title must change in every place, or its cells come back empty. The sale
 * column is kept last so that visible() can drop it by position.
 */
#include "ui/presets/PresetColumns.h"

#include "model/TextHelpers.h"

#include <cmath>

namespace PresetColumns {

namespace {

const QString kSale = QStringLiteral("Satış");

const QList<PCol>& all()
{
    // Built once on the first call; every visible() call copies this same list.
    static const QList<PCol> columns{
        {QStringLiteral("★"), 26},
        {QStringLiteral("No."), 36},
        {QStringLiteral("Preset Name"), 200},
        {QStringLiteral("Printer"), 66},
        {QStringLiteral("Paper Width"), 82},
        {QStringLiteral("Paper Length"), 86},
        {QStringLiteral("Paper Type"), 80},
        {QStringLiteral("Print Mode"), 76},
        {QStringLiteral("Border L / T / R / B"), 124},
        {QStringLiteral("Layout"), 60},
        {QStringLiteral("Auto Color"), 72},
        {kSale, 80},
    };
    return columns;
}

} // namespace

QList<PCol> visible(bool pricing)
{
    QList<PCol> columns = all();
    // Relies on the sale column being the last entry of all().
    if (!pricing)
        columns.removeLast();
    return columns;
}

bool leading(const QString& title) { return title == QStringLiteral("Preset Name"); }

QString cell(const QString& title, const Preset& p, const QString& currency)
{
    // Titles are matched in turn; a title that matches none yields an empty string.
    if (title == QStringLiteral("★"))
        return p.favorite ? QStringLiteral("★") : QString();
    if (title == QStringLiteral("No."))
        return QString::number(p.id);
    if (title == QStringLiteral("Preset Name"))
        return p.name;
    // A fixed text, the same for every preset.
    if (title == QStringLiteral("Printer"))
        return QStringLiteral("SL-D700");
    if (title == QStringLiteral("Paper Width"))
        return fmtMM(p.width);
    if (title == QStringLiteral("Paper Length"))
        return fmtMM(p.height);
    if (title == QStringLiteral("Paper Type"))
        return p.media;
    // quality 0 or 1 reads Standard, 2 and above Quality.
    if (title == QStringLiteral("Print Mode"))
        return p.quality < 2 ? QStringLiteral("Standard") : QStringLiteral("Quality");
    // The four margins in left, top, right, bottom order, each formatted by fmtMM and joined with
    // "; ".
    if (title == QStringLiteral("Border L / T / R / B"))
        return QStringList{fmtMM(p.left), fmtMM(p.top), fmtMM(p.right), fmtMM(p.bottom)}.join(QStringLiteral("; "));
    if (title == QStringLiteral("Layout"))
        return p.isTemplate ? QStringLiteral("Şablon") : p.layout;
    // Shows the on text when either the preset's own auto-correct flag or the automatic mode of
    // its initial adjustments is set.
    if (title == QStringLiteral("Auto Color"))
        return p.autoCorrect || p.initial.isAuto ? QStringLiteral("Açık") : QStringLiteral("—");
    if (title == kSale) {
        // A preset with any packages shows the package text instead of a unit price.
        if (!p.packages.isEmpty())
            return QStringLiteral("paket");
        // A zero or negative price shows as plain "0" rather than a formatted amount.
        return p.price > 0 ? fmtMoney(p.price, currency) : QStringLiteral("0");
    }
    return {};
}

QList<Preset> filter(const QList<Preset>& presets, bool favOnly, const QString& media, const QString& search)
{
    // The search is folded once, outside the loop; each preset name is folded as it is tested.
    const QString needle = foldTR(search);
    QList<Preset> kept;
    for (const Preset& p : presets) {
        if (favOnly && !p.favorite)
            continue;
        if (media != QStringLiteral("All") && p.media != media)
            continue;
        // Emptiness is tested on the raw search, not on the folded needle.
        if (!search.isEmpty() && !foldTR(p.name).contains(needle))
            continue;
        kept.append(p);
    }
    return kept;
}

} // namespace PresetColumns
