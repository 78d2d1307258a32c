/*
 * Turns the printer snapshot, profile, command list and maintenance log into the strings and
 * colours that the maintenance centre and its task pages display. Each function is static and
 * stateless. Readiness comes from the snapshot's ready(), and blocking versus warning comes from
 * blocking() and alerts(). Results that apply only in some conditions are returned as optionals,
 * and none means the element stays hidden.
 */
#include "ui/MaintenanceText.h"

#include "model/TextHelpers.h"
#include "ui/T.h"

QString MaintenanceText::header(const PrinterProfile& profile)
{
    return profile.title() + QStringLiteral(" — Bakım Merkezi");
}

QString MaintenanceText::connection(const PrinterSnapshot& printer)
{
    // connection and connectionColor both test ready(), so the text and its colour always agree.
    return printer.ready() ? QStringLiteral("USB bağlantısı hazır")
                           : QStringLiteral("USB bağlantısı doğrulanamadı — bakım işlemi başlatmayın");
}

QColor MaintenanceText::connectionColor(const PrinterSnapshot& printer) { return printer.ready() ? T::go : T::stop; }

std::optional<QString> MaintenanceText::makerNote(const PrinterProfile& profile)
{
    const PrinterKind k = profile.kind;
    // Only these three printer kinds get the note; every other kind returns none.
    if (k != PrinterKind::fujiDE100 && k != PrinterKind::fujiDX100 && k != PrinterKind::sheet)
        return std::nullopt;
    return profile.title()
           + QStringLiteral(": bakım işlemleri üreticinin kendi aracından yapılır. Aşağıdaki kutular CUPS yazdırma "
                            "yardımcısını açar.");
}

std::optional<QString> MaintenanceText::statusBar(const PrinterSnapshot& printer)
{
    // This returns none in exactly the same case as notReadyBar. The difference is that it gives
    // the bare summary, with no prefix or caution.
    if (printer.ready())
        return std::nullopt;
    return printer.summary();
}

QStringList MaintenanceText::warnings(const PrinterSnapshot& printer)
{
    const QStringList blocking = printer.blocking();
    QStringList out;
    // Keeps the order of alerts() and drops any reason that is also blocking. For example, alerts
    // [a, b] with blocking [b] give one line, "Uyarı: " followed by a's text.
    for (const QString& r : printer.alerts())
        if (!blocking.contains(r))
            out.append(QStringLiteral("Uyarı: ") + PrinterSnapshot::reasonText(r));
    return out;
}

QStringList MaintenanceText::recentLog(const QStringList& log)
{
    if (log.isEmpty())
        return {QStringLiteral("Bu programdan yapılmış bakım işlemi kaydı yok.")};
    // Takes the first five entries, so the log must list its newest lines first. A log with fewer
    // than five lines is returned whole.
    return log.mid(0, 5);
}

std::optional<QString> MaintenanceText::notReadyBar(const PrinterSnapshot& printer)
{
    if (printer.ready())
        return std::nullopt;
    return QStringLiteral("Yazıcı hazır değil: ") + printer.summary() + QStringLiteral(". Bakım işlemi başlatmayın.");
}

QString MaintenanceText::commandsLine(const QStringList& commands)
{
    // With no commands a fixed explanatory line is returned. Otherwise the commands are
    // comma-joined, so ["x", "y"] becomes "...: x, y".
    if (commands.isEmpty())
        return QStringLiteral("Sürücü doğrudan bakım komutu bildirmiyor; işlemler Epson aracında yapılır.");
    return QStringLiteral("Sürücünün kabul ettiği komutlar: ") + commands.join(QStringLiteral(", "));
}

bool MaintenanceText::maintFull(const PrinterSnapshot& printer)
{
    // Scans the raw reasons rather than alerts(), and any reason beginning with "marker-waste"
    // counts, whatever its suffix.
    for (const QString& r : printer.reasons)
        if (r.startsWith(QLatin1String("marker-waste")))
            return true;
    return false;
}

QString MaintenanceText::question(const QString& title) { return title + QStringLiteral(" başlatılsın mı?"); }

QString MaintenanceText::questionText()
{
    return QStringLiteral("Bu işlem D700'e bakım komutu gönderir; mürekkep veya kâğıt tüketebilir.");
}

QString MaintenanceText::sendMessage(const QString& title, AppState::MaintenanceResult result)
{
    // Refused, and any value outside the listed cases, fall through to the final "not sent" line.
    switch (result) {
    case AppState::MaintenanceResult::accepted:
        return title + QStringLiteral(": CUPS kuyruğuna kabul edildi. Cihazda tamamlandığını Epson aracından veya "
                                      "yazıcı ekranından kontrol edin.");
    case AppState::MaintenanceResult::failed:
        return title + QStringLiteral(" gönderilemedi: CUPS işlemi kabul etmedi.");
    case AppState::MaintenanceResult::refused:
        break;
    }
    return title + QStringLiteral(" gönderilmedi: yazıcı onaydan sonra değişti veya hazır değil.");
}

QString MaintenanceText::paperLine(double rollWidth)
{
    // The roll width is formatted by fmtMM and followed by " mm".
    return QStringLiteral("Programda seçili rulo: ") + fmtMM(rollWidth) + QStringLiteral(" mm");
}

QString MaintenanceText::toolButton(const QString& title) { return title + QStringLiteral(" — Epson aracında aç"); }
