/*
 * Produces the texts, colours and filtered lists that the printer status window displays, from the
 * printer snapshot, the profile, the app settings and the orders. Each function is static and
 * keeps no state. Ink data comes from the snapshot when it is live and otherwise from the levels
 * last saved in the settings. Reasons are classed in a fixed order: bookkeeping first, then
 * blocking, then warning.
 */
#include "ui/PrinterStatusText.h"

#include "model/TextHelpers.h"
#include "ui/T.h"

QString PrinterStatusText::header(const PrinterProfile& profile)
{
    return profile.title() + QStringLiteral(" — Printer Status");
}

std::optional<BarLook> PrinterStatusText::statusBar(const PrinterSnapshot& printer)
{
    // A missing queue or any blocking reason gives the alert bar with the summary. A found,
    // unblocked printer that is not ready gives no bar at all.
    if (!printer.blocking().isEmpty() || !printer.found)
        return BarLook{printer.summary(), T::alert, Qt::white};
    if (printer.ready())
        return BarLook{QStringLiteral("Yazıcı hazır — yeni işleri kabul ediyor"), T::okBg, T::okText};
    return std::nullopt;
}

QString PrinterStatusText::usbText(const PrinterSnapshot& printer)
{
    if (!printer.found)
        return QStringLiteral("doğrulanamadı — kuyruk bulunamadı");
    // The first disconnection reason found wins, and this check comes before ready(), so a
    // disconnection is reported even if the other checks would pass.
    for (const QString& r : printer.reasons)
        if (r.startsWith(QLatin1String("offline")) || r.startsWith(QLatin1String("unable-to-connect"))
            || r.startsWith(QLatin1String("connecting-to-device")))
            return QStringLiteral("bağlı değil (kablo çıkarılmış veya yazıcı kapalı). Bekleyen siparişler korunur; "
                                  "bağlanınca START kendiliğinden devam eder.");
    if (printer.ready())
        return QStringLiteral("hazır");
    // Reached when the queue is found and connected but not ready; the summary gives the cause.
    return QStringLiteral("bağlı — ") + printer.summary();
}

QString PrinterStatusText::usbLine(const PrinterSnapshot& printer)
{
    return QStringLiteral("USB bağlantısı: ") + usbText(printer);
}

// The data counts as live whenever the snapshot carries any ink entries. With none, inks() falls
// back to the levels saved in the settings.
bool PrinterStatusText::live(const PrinterSnapshot& printer) { return !printer.inks.isEmpty(); }

QList<InkLevel> PrinterStatusText::inks(const PrinterSnapshot& printer, const AppSettings& settings)
{
    return live(printer) ? printer.inks : settings.lastInks;
}

QString PrinterStatusText::inkCaption(const PrinterSnapshot& printer, const AppSettings& settings)
{
    if (live(printer))
        return QStringLiteral("Canlı mürekkep seviyeleri (Linux'un bildirdiği)");
    // There are three cases: live levels, saved levels, or nothing recorded yet.
    if (!settings.lastInks.isEmpty())
        return QStringLiteral("Son kayıtlı mürekkep seviyeleri — canlı veri doğrulanamadı (yazıcı bağlı değil)");
    return QStringLiteral("Mürekkep seviyeleri: henüz kayıt yok — yazıcı bağlanınca okunur");
}

QString PrinterStatusText::levelText(qint64 level)
{
    // A negative level means unknown and shows as a dash. Otherwise the percent sign comes first,
    // so 42 gives "%42".
    return level < 0 ? QStringLiteral("—") : QLatin1Char('%') + QString::number(level);
}

QString PrinterStatusText::levelBadge(qint64 level)
{
    // A level of 0 gives "Bitti", and 1 to 15 give "Az". Unknown negative levels and 16 or more
    // get no badge.
    if (level == 0)
        return QStringLiteral("Bitti");
    if (level >= 1 && level <= 15)
        return QStringLiteral("Az");
    return {};
}

QString PrinterStatusText::checkedLine(const PrinterSnapshot& printer)
{
    return QStringLiteral("Son Linux durum sorgusu: ") + trDate(printer.checkedAt);
}

std::optional<QString> PrinterStatusText::inkDateLine(const AppSettings& settings)
{
    if (!settings.lastInkDate)
        return std::nullopt;
    return QStringLiteral("Seviye değişim kaydı: ") + trDate(*settings.lastInkDate);
}

QString PrinterStatusText::reasonTag(const PrinterSnapshot& printer, const QString& reason)
{
    // Bookkeeping is checked first, so a bookkeeping reason is tagged "BİLGİ" even if it is also
    // in blocking(). reasonTagColor follows the same order.
    if (PrinterSnapshot::isBookkeeping(reason))
        return QStringLiteral("BİLGİ");
    return printer.blocking().contains(reason) ? QStringLiteral("BASKIYI DURDURUR") : QStringLiteral("UYARI");
}

QColor PrinterStatusText::reasonTagColor(const PrinterSnapshot& printer, const QString& reason)
{
    if (PrinterSnapshot::isBookkeeping(reason))
        return T::sub;
    return printer.blocking().contains(reason) ? T::stop : colorFromHex(0xB07A00);
}

QList<Order> PrinterStatusText::jobs(const QList<Order>& orders)
{
    QList<Order> out;
    // Only these four states count as jobs on their way to the printer. All others are left out,
    // and the input order is kept.
    for (const Order& o : orders)
        if (o.state == OrderState::rendering || o.state == OrderState::submitted || o.state == OrderState::paused
            || o.state == OrderState::uncertain)
            out.append(o);
    return out;
}

QString PrinterStatusText::jobTitle(const Order& order) { return order.id + QStringLiteral(" · ") + order.displayName(); }

QString PrinterStatusText::jobNumber(const Order& order)
{
    // An order with no job ID yet is shown as still being prepared.
    return order.jobID ? QStringLiteral("iş ") + QString::number(*order.jobID) : QStringLiteral("hazırlanıyor");
}

QString PrinterStatusText::jobSheets(const Order& order)
{
    return QString::number(order.totalSheets()) + QStringLiteral(" sayfa");
}

QString PrinterStatusText::paperLine(const PrinterProfile& profile, const AppSettings& settings, qsizetype paperCount)
{
    // Roll kinds show the chosen width. Sheet kinds show the chosen paper, or the automatic choice
    // when it is empty, followed by how many sizes are defined.
    if (profile.kind.isRoll())
        return QStringLiteral("Uygulamada seçilen rulo: ") + fmtMM(settings.rollWidth) + QStringLiteral(" mm");
    return QStringLiteral("Kâğıt: ")
           + (settings.sheetPaper.isEmpty() ? QStringLiteral("otomatik (presete göre)") : settings.sheetPaper)
           + QStringLiteral(" · ") + QString::number(paperCount) + QStringLiteral(" ölçü tanımlı");
}

// A queue that was not found is never reported as paused.
bool PrinterStatusText::paused(const PrinterSnapshot& printer) { return printer.found && !printer.enabled; }

QString PrinterStatusText::queueLine(const PrinterSnapshot& printer)
{
    // For example, a found but disabled queue q gives "CUPS kuyruğu: q (duraklatılmış)". An empty
    // queue name shows "Bulunamadı".
    return QStringLiteral("CUPS kuyruğu: ") + (printer.queue.isEmpty() ? QStringLiteral("Bulunamadı") : printer.queue)
           + (paused(printer) ? QStringLiteral(" (duraklatılmış)") : QString());
}
