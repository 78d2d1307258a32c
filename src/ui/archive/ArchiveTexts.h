#pragma once

// The texts of the archive window, worked out from an order and the
// pricing switch alone, so they are checked without any widget.

#include "model/Order.h"
#include "store/ArchiveRow.h"

#include <QList>
#include <QString>
#include <QStringList>

class Storage;

namespace ArchiveTexts {

// "<id> · <display name>"
QString firstLine(const ArchiveRow& row);
// "<created> · <preset> · <n> baskı", with " · <sale or fiyatsız>" when pricing.
QString secondLine(const ArchiveRow& row, bool pricing, const QString& currency);
// The sale of a priced order (or one with a manual price), else "fiyatsız".
QString saleText(const Order& order, const QString& currency);
// "<results> sonuç / <total> kayıt"
QString countText(qsizetype results, qint64 total);
QString searchFailed(const QString& reason);
QString detailsButton(bool pricing);

struct Row {
    QString label;
    QString value;
};
// The rows of the preview's details grid, in their order.
QList<Row> details(const Order& order, bool pricing, const QString& currency);

// The original names of the photos whose store file is missing, in photo order.
QStringList missingPhotos(const Order& order, const Storage& storage);

// Whether the editor may open the order on its settings page.
bool editable(const Order& order);

} // namespace ArchiveTexts
