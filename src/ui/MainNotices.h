#pragma once

// The texts of the main window's notice bars, each none while its bar is
// hidden. No widgets: the bars show what these give.

#include <QString>
#include <optional>

class AppState;

namespace MainNotices {

// The banner; in PDF mode only a failed save, which must not go unseen.
std::optional<QString> banner(const AppState& state);
// "PDF modu açık — baskılar yazıcıya değil <folder> klasörüne kaydedilir."
std::optional<QString> pdfMode(const AppState& state);
// "Yeni sürüm hazır: <version> — <notes>"; the install's progress takes the
// notes' place while it runs.
std::optional<QString> update(const AppState& state);
// Whether the update bar offers "Şimdi güncelle →": not while installing.
bool updateLink(const AppState& state);
// "Canlı yazıcı uyarısı: " and the texts of the reasons that tell the
// printer's condition (CUPS's bookkeeping left out), for a found printer
// outside PDF mode.
std::optional<QString> livePrinter(const AppState& state);

} // namespace MainNotices
