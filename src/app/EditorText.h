#pragma once

#include "model/Order.h"
#include "printer/PrinterKind.h"

#include <QList>
#include <QString>

struct PrinterProfile;

// The texts and small sums of the order editor, without widgets.
namespace EditorText {

// Draft, ready, failed and uncertain orders may be edited.
bool editable(OrderState state);
// Verify pages of `photos` photos at `perPage` each (0 counts as 1); at least 1.
qint64 pageCount(qint64 photos, qint64 perPage);
// "3 / 5": the shown page (from 0) within the page count.
QString pageCounter(qint64 page, qint64 pageCount);

// What the editor does once the photos being added are in.
enum class AfterAdding { nothing, save, confirm, verify };
// "Fotoğraflar ekleniyor… 12 / 40": `done` of `total` photos stored so far;
// without the count while no file is known yet; then what waits for them
// (" — bitince taslak kaydedilecek").
QString adding(qint64 done, qint64 total, AfterAdding after = AfterAdding::nothing);

// "10x15 · Rulo 152 mm", or "10x15 · Kâğıt A4" with a sheet paper.
QString summary(const Order& order);
// "102 × 152 mm · Parlak (Glossy)": the preset's own page and paper type.
QString paperText(const Preset& preset);
// "Standard" below quality 2, else "Quality".
QString qualityText(const Preset& preset);

// Amounts offered as one-click customer prices.
QList<double> quickPrices(const Order& order);
// The tariff, the paper and ink cost and the amount due, one item a line.
QString tariffText(const Order& order, const QString& currency);

// The first photo's correction ("Y:+2  M:N  …"); empty without photos.
QString correctionText(const Order& order);
// "<id>  ·  102 × 152 mm  ·  Photo Paper<Glossy>  ·  Standard".
QString orderText(const Order& order);
struct Fit {
    QString text;
    bool fits = false;
};
// Whether and how the preset lies on the order's roll or sheet paper.
Fit fitText(const Order& order, const PrinterProfile& profile);

} // namespace EditorText
