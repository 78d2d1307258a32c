/*
 * Turns a queue's reported state into decisions and Turkish status text. blocking filters the
 * reason keywords by prefix, ready combines that with the queue flags, and summary and reasonText
 * word the result. Prefix matching lets a keyword with a severity suffix, such as
 * "media-jam-error", count as its bare form.
 */
#include "printer/PrinterSnapshot.h"

namespace {

// Prefixes of reasons that stop printing. marker-supply-low and the waste-cartridge keywords are
// absent, so they never block.
const char* const kBlocking[] = {
    "media-empty", "media-jam", "media-needed", "door-open", "cover-open", "marker-supply-empty",
    "offline", "paused", "connecting-to-device", "unable-to-connect", "stopped",
};

// Shared by a disabled queue in summary and by the paused and stopped keywords in reasonText.
const QString kPaused = QStringLiteral("CUPS yazıcı kuyruğu duraklatılmış");

} // namespace

QStringList PrinterSnapshot::blocking() const
{
    QStringList out;
    for (const QString& r : reasons) {
        // Skips a keyword already collected, so a repeated reason appears once.
        if (out.contains(r))
            continue;
        for (const char* prefix : kBlocking) {
            if (r.startsWith(QLatin1String(prefix))) {
                out.append(r);
                break;
            }
        }
    }
    return out;
}

bool PrinterSnapshot::isBookkeeping(const QString& reason) { return reason.startsWith(QLatin1String("cups-")); }

QStringList PrinterSnapshot::alerts() const
{
    QStringList out;
    for (const QString& r : reasons)
        if (!isBookkeeping(r))
            out.append(r);
    return out;
}

bool PrinterSnapshot::ready() const
{
    return found && accepting && enabled && blocking().isEmpty();
}

QString PrinterSnapshot::summary() const
{
    // Checks run in a fixed order: a disabled queue reports paused before a queue that does not
    // accept jobs, and only after both does the first blocking reason get worded.
    if (found) {
        if (!enabled)
            return kPaused;
        if (!accepting)
            return QStringLiteral("Kuyruk yeni iş kabul etmiyor");
        const QStringList b = blocking();
        if (!b.isEmpty())
            return reasonText(b.first());
        return QStringLiteral("Hazır");
    }
    if (queue.isEmpty())
        return QStringLiteral("Yazıcı seçilmedi");
    return queue + QStringLiteral(" bulunamadı");
}

QString PrinterSnapshot::reasonText(const QString& reason)
{
    // Strips the severity suffixes wherever they occur before matching, so "media-empty-warning"
    // and "media-empty-error" share one wording.
    QString k = reason;
    k.remove(QLatin1String("-error"));
    k.remove(QLatin1String("-warning"));
    k.remove(QLatin1String("-report"));
    if (k == QLatin1String("media-empty") || k == QLatin1String("media-needed"))
        return QStringLiteral("Kâğıt yok / rulo bitti");
    if (k == QLatin1String("media-jam"))
        return QStringLiteral("Kâğıt sıkıştı");
    if (k == QLatin1String("door-open") || k == QLatin1String("cover-open"))
        return QStringLiteral("Kapak açık");
    if (k == QLatin1String("marker-supply-empty"))
        return QStringLiteral("Mürekkep bitti");
    if (k == QLatin1String("marker-supply-low"))
        return QStringLiteral("Mürekkep azaldı");
    if (k == QLatin1String("offline") || k == QLatin1String("unable-to-connect")
        || k == QLatin1String("connecting-to-device"))
        return QStringLiteral("Yazıcı çevrimdışı — USB bağlantısını kontrol edin");
    if (k == QLatin1String("paused") || k == QLatin1String("stopped"))
        return kPaused;
    if (k == QLatin1String("marker-waste-almost-full"))
        return QStringLiteral("Bakım kartuşu dolmak üzere");
    if (k == QLatin1String("marker-waste-full"))
        return QStringLiteral("Bakım kartuşu dolu");
    if (k == QLatin1String("cups-waiting-for-job-completed"))
        return QStringLiteral("CUPS işin bitmesini bekliyor");
    // Unmatched keywords keep their original form, suffix included, after the lead-in; an empty
    // reason stays empty.
    if (reason.isEmpty())
        return reason;
    if (isBookkeeping(reason))
        return QStringLiteral("CUPS bildirimi: ") + reason;
    return QStringLiteral("Yazıcı bildirimi: ") + reason;
}
