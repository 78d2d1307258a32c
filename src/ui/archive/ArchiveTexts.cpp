/*
 * Builds the archive window's strings from an ArchiveRow or an Order, the pricing flag and the
 * currency, without touching any widget. Row lines and detail values share one " · " separator,
 * and empty contact fields show a dash. A sale figure goes through fmtMoney only when a price
 * exists. missingPhotos asks Storage for each photo's asset path and checks it on disk, and
 * editable decides from the order state alone.
 */
#include "ui/archive/ArchiveTexts.h"

#include "model/TextHelpers.h"
#include "store/Storage.h"

#include <QFileInfo>

namespace {

const QString kDot = QStringLiteral(" · ");

// An empty customer, company or phone becomes a dash, so a details row never shows a blank value.
QString orDash(const QString& s) { return s.isEmpty() ? QStringLiteral("—") : s; }

QString sale(bool hasPrice, double amount, const QString& currency)
{
    return hasPrice ? fmtMoney(amount, currency) : QStringLiteral("fiyatsız");
}

} // namespace

namespace ArchiveTexts {

QString firstLine(const ArchiveRow& row) { return row.id + kDot + row.displayName(); }

// A manual price counts as a price even when the order is not marked priced; the amount shown is
// still order.sale.
QString saleText(const Order& order, const QString& currency)
{
    return sale(order.priced || order.manualPrice.has_value(), order.sale, currency);
}

QString secondLine(const ArchiveRow& row, bool pricing, const QString& currency)
{
    QString s = trDate(row.created) + kDot + row.presetName + kDot + QString::number(row.sheets)
                + QStringLiteral(" baskı");
    // With pricing off, the sale part and its separator are left out, so the line ends at the
    // sheet count.
    if (pricing)
        s += kDot + sale(row.hasPrice, row.sale, currency);
    return s;
}

QString countText(qsizetype results, qint64 total)
{
    return QString::number(results) + QStringLiteral(" sonuç / ") + QString::number(total) + QStringLiteral(" kayıt");
}

QString searchFailed(const QString& reason) { return QStringLiteral("Arama yapılamadı: ") + reason; }

QString detailsButton(bool pricing)
{
    return pricing ? QStringLiteral("Kişi / Firma / Fiyat") : QStringLiteral("Kişi / Firma");
}

QList<Row> details(const Order& order, bool pricing, const QString& currency)
{
    QList<Row> rows{
        {QStringLiteral("Sipariş No"), order.id},
        {QStringLiteral("Kişi"), orDash(order.customer)},
        {QStringLiteral("Firma"), orDash(order.company)},
        {QStringLiteral("Telefon"), orDash(order.phone)},
        {QStringLiteral("Preset"), order.preset.name + kDot + order.preset.sizeText()},
        {QStringLiteral("Adet"), QString::number(order.photos.size()) + QStringLiteral(" fotoğraf · ")
                                     + QString::number(order.totalSheets()) + QStringLiteral(" baskı")},
    };
    // The sale row sits between the count and state rows only when pricing is on, and the paid
    // mark is appended to it.
    if (pricing)
        rows.append({QStringLiteral("Satış"),
                     saleText(order, currency) + (order.paid ? QStringLiteral(" · ödendi") : QString())});
    QString state = order.state.title();
    if (order.completedAt)
        state += kDot + trDate(*order.completedAt);
    rows.append({QStringLiteral("Durum"), state});
    if (order.reprintOf)
        rows.append({QStringLiteral("Tekrarı"), *order.reprintOf});
    return rows;
}

QStringList missingPhotos(const Order& order, const Storage& storage)
{
    QStringList names;
    // Each photo is checked on its own, so two photos pointing at the same missing asset are both
    // listed.
    for (const PhotoItem& p : order.photos)
        if (!QFileInfo::exists(storage.assetURL(p.asset)))
            names.append(p.originalName);
    return names;
}

bool editable(const Order& order)
{
    // Only these three states are editable; any other state leaves the edit button disabled.
    return order.state == OrderState::draft || order.state == OrderState::failed
           || order.state == OrderState::uncertain;
}

} // namespace ArchiveTexts
