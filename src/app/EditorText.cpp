/*
 * Builds the order editor's display strings and small counts from an Order, its Preset and the
 * printer profile, without widget state. Amounts come from Pricing::compute together with the
 * preset's packages, tiers or page price. Fit comes from PrintGeometry::make, and its exceptions
 * turn into a "does not fit" text. Lengths and money go through fmtMM and fmtMoney. Local helpers
 * render whole numbers, values truncated toward zero and signed correction steps.
 */
#include "app/EditorText.h"

#include "model/Pricing.h"
#include "model/TextHelpers.h"
#include "printer/PrintGeometry.h"
#include "printer/PrinterProfile.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace EditorText {

namespace {

QString whole(qint64 v) { return QString::number(v); }

// Toward zero; a value beyond 64 bits or not a number reads as "—".
QString truncated(double v)
{
    // The bound 9.0e18 stays below the qint64 limit of about 9.22e18, so the cast cannot overflow.
    // 2.9 reads "2", -2.9 reads "-2", and infinity or NaN reads as the dash.
    const double t = std::trunc(v);
    if (!std::isfinite(t) || std::fabs(t) > 9.0e18)
        return QStringLiteral("—");
    return whole(qint64(t));
}

// Zero shows as "N" and other values carry an explicit sign: 2 gives "+2", -3 gives "-3".
QString step(qint64 v) { return v == 0 ? QStringLiteral("N") : QString::asprintf("%+lld", static_cast<long long>(v)); }

} // namespace

bool editable(OrderState state)
{
    return state == OrderState::draft || state == OrderState::ready || state == OrderState::failed
           || state == OrderState::uncertain;
}

// This is ceiling division with perPage clamped to at least 1. 41 photos at 20 a page gives
// (41+19)/20 = 3, and 0 photos still gives 1 page.
qint64 pageCount(qint64 photos, qint64 perPage)
{
    const qint64 per = std::max<qint64>(perPage, 1);
    return std::max<qint64>(1, (photos + per - 1) / per);
}

QString pageCounter(qint64 page, qint64 pageCount)
{
    // The shown page is clamped, so an index past the end reads as the last page: page 7 of 5
    // shows "5 / 5".
    return whole(std::min(page + 1, pageCount)) + QStringLiteral(" / ") + whole(pageCount);
}

QString adding(qint64 done, qint64 total, AfterAdding after)
{
    QString text = QStringLiteral("Fotoğraflar ekleniyor…");
    // With total 0 the count is left out. done is capped at total, so 41 stored of 40 shows "40 /
    // 40".
    if (total > 0)
        text += QLatin1Char(' ') + QString::number(std::min(done, total)) + QStringLiteral(" / ")
                + QString::number(total);
    switch (after) {
    case AfterAdding::nothing:
        break;
    case AfterAdding::save:
        text += QStringLiteral(" — bitince taslak kaydedilecek");
        break;
    case AfterAdding::confirm:
        text += QStringLiteral(" — bitince onaylanacak");
        break;
    case AfterAdding::verify:
        text += QStringLiteral(" — bitince Verify açılacak");
        break;
    }
    return text;
}

QString summary(const Order& order)
{
    // A sheet paper takes precedence over the roll width whenever one is set.
    const QString where = order.paper ? QStringLiteral("Kâğıt ") + order.paper->label
                                      : QStringLiteral("Rulo ") + fmtMM(order.rollWidth) + QStringLiteral(" mm");
    return order.preset.name + QStringLiteral(" · ") + where;
}

QString paperText(const Preset& p)
{
    return fmtMM(p.width) + QStringLiteral(" × ") + fmtMM(p.height) + QStringLiteral(" mm · ") + p.mediaText();
}

// Quality values 0 and 1, and any negative value, read "Standard".
QString qualityText(const Preset& p) { return p.quality < 2 ? QStringLiteral("Standard") : QStringLiteral("Quality"); }

QList<double> quickPrices(const Order& order)
{
    const Preset& p = order.preset;
    QList<double> out;
    if (!p.packages.isEmpty()) {
        // At most the first four packages are offered, each at its package total. Without
        // packages, a positive page price offers one amount: the price times the sheet count,
        // counting at least one sheet. With neither, the list is empty.
        for (const PackagePrice& pack : p.packages.first(std::min<qsizetype>(p.packages.size(), 4)))
            out.append(pack.total);
    } else if (p.price > 0) {
        out.append(p.price * double(std::max<qint64>(order.totalSheets(), 1)));
    }
    return out;
}

QString tariffText(const Order& order, const QString& currency)
{
    const Preset& p = order.preset;
    // The price is computed once and used for both the cost and the amount on the last line.
    const PriceResult r = Pricing::compute(order);
    QStringList lines;
    // Packages take precedence over a page price. Tiers are listed only alongside a positive page
    // price.
    if (!p.packages.isEmpty()) {
        QStringList packs;
        for (const PackagePrice& pack : p.packages)
            packs.append(whole(pack.photos) + QStringLiteral(" adet ") + fmtMoney(pack.total, currency));
        lines.append(QStringLiteral("Paket tarifesi: ") + packs.join(QStringLiteral(" · ")));
        lines.append(QStringLiteral("Bir baskı: ") + whole(p.photosPerSheet)
                     + QStringLiteral(" fotoğraf. Her dosyanın toplam fotoğraf adedi ayrı paket olarak "
                                      "hesaplanır; tarife dışındaki adetler için müşteri fiyatı girin."));
    } else if (p.price > 0) {
        QString line = QStringLiteral("Satış / sayfa: ") + fmtMoney(p.price, currency);
        if (!p.tiers.isEmpty()) {
            QStringList tiers;
            for (const PriceTier& t : p.tiers)
                tiers.append(whole(t.minQty) + QStringLiteral("+ → ") + fmtMoney(t.unitPrice, currency));
            line += QStringLiteral(" · Toplu: ") + tiers.join(QStringLiteral(", "));
        }
        lines.append(line);
    } else {
        lines.append(QStringLiteral("Bu preset için fiyat girilmemiş (Settings → Edit Preset). Müşteri fiyatını "
                                    "elle yazabilirsiniz."));
    }
    QString cost = QStringLiteral("Kâğıt/ink maliyeti: ") + fmtMoney(r.cost, currency);
    if (r.priced || order.manualPrice) {
        double amount = r.sale;
        if (order.manualPrice) {
            amount = *order.manualPrice - order.discount;
            // A negative or NaN result shows as 0: a manual 50 with discount 60 reads 0. Without a
            // manual or computed price, the pricing note replaces the amount.
            if (!(amount >= 0))
                amount = 0;
        }
        cost += QStringLiteral(" · Tutar: ") + fmtMoney(amount, currency);
    } else {
        cost += QStringLiteral(" · ") + r.note;
    }
    lines.append(cost);
    return lines.join(QLatin1Char('\n'));
}

QString correctionText(const Order& order)
{
    if (order.photos.isEmpty())
        return {};
    // Only the first photo's correction is shown. Sharpness adds the photo's offset to the
    // preset's base and is truncated toward zero.
    const Adjustments& a = order.photos.first().adjustments;
    QString text = QStringLiteral("Y:") + step(a.y) + QStringLiteral("  M:") + step(a.m) + QStringLiteral("  C:")
                   + step(a.c) + QStringLiteral("  D:") + step(a.d) + QStringLiteral("  Sharpness:")
                   + truncated(order.preset.sharpness + a.sharpness);
    // The strength is shown as a truncated percentage: 0.755 reads "75%".
    if (a.isAuto)
        text += QStringLiteral("  · Oto ") + truncated(a.autoStrength * 100) + QStringLiteral("%");
    return text;
}

QString orderText(const Order& order)
{
    const Preset& p = order.preset;
    return order.id + QStringLiteral("  ·  ") + fmtMM(p.width) + QStringLiteral(" × ") + fmtMM(p.height)
           + QStringLiteral(" mm  ·  Photo Paper<") + p.media + QStringLiteral(">  ·  ") + qualityText(p);
}

Fit fitText(const Order& order, const PrinterProfile& profile)
{
    std::optional<PrintGeometry> layout;
    // Any std::exception from the layout is treated like no layout, that is, the preset does not
    // fit.
    try {
        layout = PrintGeometry::make(order.preset, order.rollWidth, order.paper);
    } catch (const std::exception&) {
    }
    if (!layout) {
        // The roll message is used only when no sheet paper is chosen and the printer is a roll
        // printer; every other failure gets the sheet message.
        if (!order.paper && profile.kind.isRoll())
            return {QStringLiteral("Bu preset ") + fmtMM(order.rollWidth) + QStringLiteral(" mm ruloya uymuyor"),
                    false};
        return {QStringLiteral("Bu preset seçili kâğıda sığmıyor"), false};
    }
    if (order.paper)
        return {profile.title() + QStringLiteral(" · ") + order.paper->label + QStringLiteral(" (")
                    + order.paper->sizeText() + QStringLiteral(") · fotoğraf kâğıda ortalanır"),
                true};
    // On a roll, the cut length is the layout's page height, and a rotated layout is flagged.
    QString text = fmtMM(order.rollWidth) + QStringLiteral(" mm rulo eni × ") + fmtMM(layout->pageH)
                   + QStringLiteral(" mm kesim");
    if (layout->rotated)
        text += QStringLiteral(" · Otomatik 90°");
    return {text, true};
}

} // namespace EditorText
