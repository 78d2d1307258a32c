/*
 * Builds the text of each notice bar in the main window from the application state, returning none
 * whenever that bar should stay hidden. Each function reads the state on its own and shares
 * nothing with the others. In PDF mode the banner is held back except for failed saves, the live
 * printer warning disappears, and pdfMode supplies the bar that shows instead.
 */
#include "ui/MainNotices.h"

#include "app/AppState.h"

#include <QStringList>

namespace MainNotices {

std::optional<QString> banner(const AppState& state)
{
    const std::optional<QString>& b = state.banner();
    if (!b)
        return std::nullopt;
    // In PDF mode a banner still shows only if it starts with the failed-save prefix. Any other
    // banner is hidden.
    if (state.settings().pdfMode && !b->startsWith(QStringLiteral("Kayıt yapılamadı: ")))
        return std::nullopt;
    return b;
}

std::optional<QString> pdfMode(const AppState& state)
{
    if (!state.settings().pdfMode)
        return std::nullopt;
    return QStringLiteral("PDF modu açık — baskılar yazıcıya değil ") + state.settings().pdfFolder
           + QStringLiteral(" klasörüne kaydedilir.");
}

std::optional<QString> update(const AppState& state)
{
    if (!state.showUpdateBanner() || !state.update())
        return std::nullopt;
    // The install's status replaces the notes only while installing and only if the status is
    // non-empty. An empty status falls back to the notes.
    const QString detail = state.installing() && !state.updateStatus().isEmpty() ? state.updateStatus()
                                                                                 : state.update()->notes;
    return QStringLiteral("Yeni sürüm hazır: ") + state.update()->version + QStringLiteral(" — ") + detail;
}

// This depends only on installing, not on whether the update bar is shown.
bool updateLink(const AppState& state) { return !state.installing(); }

std::optional<QString> livePrinter(const AppState& state)
{
    const PrinterSnapshot& p = state.printer();
    const QStringList alerts = p.alerts();
    // Each alert reason is turned into text and joined with " · ". For example, two alerts give
    // "Canlı yazıcı uyarısı: <text1> · <text2>".
    if (!p.found || alerts.isEmpty() || state.settings().pdfMode)
        return std::nullopt;
    QStringList texts;
    for (const QString& r : alerts)
        texts << PrinterSnapshot::reasonText(r);
    return QStringLiteral("Canlı yazıcı uyarısı: ") + texts.join(QStringLiteral(" · "));
}

} // namespace MainNotices
