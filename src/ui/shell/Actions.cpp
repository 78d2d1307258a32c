/*
 * Opens the program's windows and outside programs for menus and buttons. Each window comes from
 * Windows::make with a fixed key and a lambda that builds its view. Editor and correction windows
 * first try Windows::raise, so one order or photo gets one window. An editor's OrderDraft is
 * listed in drafts() while the editor is open, and the editor's close handler shuts that order's
 * correction windows by the prefix correctionKey produces. Outside programs and file choices go
 * through Dialogs.
 */
#include "ui/shell/Actions.h"
#include "ui/shell/Dialogs.h"

#include "app/AppState.h"
#include "app/OrderDraft.h"
#include "model/AppError.h"
#include "printer/CUPS.h"
#include "app/SimPrinter.h"
#include "app/UserProgram.h"
#include "render/ICC.h"
#include "ui/settings/AboutView.h"
#include "ui/archive/ArchiveView.h"
#include "ui/settings/BackupView.h"
#include "ui/settings/BasicSettingsView.h"
#include "ui/presets/CorrectionLibraryWindow.h"
#include "ui/settings/HelpView.h"
#include "ui/settings/ICCView.h"
#include "ui/correction/ImageCorrectionView.h"
#include "ui/printer/MaintenanceView.h"
#include "ui/editor/OrderEditorView.h"
#include "ui/settings/PapersView.h"
#include "ui/presets/PresetEditorWindow.h"
#include "ui/printer/PrinterStatusView.h"
#include "ui/shell/Windows.h"

#include <QApplication>
#include <algorithm>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace {

// QSettings key for the folder of the first photo last chosen in photoPanel.
const QString kLastPhotoFolder = QStringLiteral("lastPhotoFolder");
// The printer list of the local CUPS web interface; openPrintQueue appends a queue name to it.
const QString kCupsPrinters = QStringLiteral("http://localhost:631/printers/");

QSettings userDefaults() { return QSettings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat")); }

// The printer settings program, else the CUPS list of printers.
void openPrinterSettings()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("system-config-printer"));
    // An empty result (the tool is not on the PATH) or a failed start falls through to the CUPS
    // page.
    if (!tool.isEmpty() && Dialogs::startProgram(tool))
        return;
    Dialogs::openUrl(QUrl(kCupsPrinters));
}

} // namespace

namespace Actions {

QHash<QString, OrderDraft*>& drafts()
{
    // editor adds each entry and its close handler removes it. The drafts belong to their editor
    // windows, not to the map.
    static QHash<QString, OrderDraft*> map;
    return map;
}

void newOrder(AppState& state)
{
    Order order;
    try {
        // makeDraft may throw; the operator is told why and no editor opens.
        order = state.makeDraft({});
    } catch (const std::exception& e) {
        Dialogs::alert(QStringLiteral("Sipariş oluşturulamadı"), errorText(e));
        return;
    }
    editor(state, order, false);
}

void editor(AppState& state, const Order& order, bool verify)
{
    // Order "A1" gives "editor-A1"; the key both finds an editor already open and names the
    // drafts() entry.
    const QString key = QStringLiteral("editor-") + order.id;
    if (Windows::raise(key))
        return;
    auto* draft = new OrderDraft(order, verify);
    drafts().insert(key, draft);
    QWidget* window = Windows::make(
        QStringLiteral("New Order / Verify — ") + order.id, QSize(1200, 820), QSize(1080, 720), key,
        [key, id = order.id] {
            drafts().remove(key);
            // Their "Confirm" would write into the dropped draft.
            const QString prefix = QStringLiteral("corr-") + id + QLatin1Char('-');
            for (const QString& open : Windows::openKeys())
                if (open.startsWith(prefix))
                    Windows::close(open);
        },
        [&state, draft, key] { return new OrderEditorView(state, *draft, [key] { Windows::close(key); }); });
    // The draft lives as long as its editor window.
    draft->setParent(window);
}

void correction(AppState& state, OrderDraft& draft, const QUuid& photoId)
{
    const Order& order = draft.order();
    // The photo is looked up by id in the draft's own photo list, so a photo removed from the
    // draft opens nothing.
    const auto photo = std::find_if(order.photos.cbegin(), order.photos.cend(),
                                    [&](const PhotoItem& p) { return p.id == photoId; });
    if (photo == order.photos.cend())
        return;
    const QString key = correctionKey(order.id, photoId);
    if (Windows::raise(key))
        return;
    // No close handler here. The view holds the draft by reference, so it must not outlive the
    // editor, whose close handler closes it by key prefix.
    Windows::make(QStringLiteral("Image Correction — ") + photo->originalName, QSize(1180, 780), QSize(1100, 720),
                  key, nullptr, [&state, &draft, photoId, key] {
                      return new ImageCorrectionView(state, draft, photoId, [key] { Windows::close(key); });
                  });
}

QString correctionKey(const QString& orderId, const QUuid& photoId)
{
    // WithoutBraces drops the braces and toUpper raises the hex digits, keeping the hyphens: photo
    // 0a1b2c3d-… of order A1 gives "corr-A1-0A1B2C3D-…".
    return QStringLiteral("corr-") + orderId + QLatin1Char('-') + photoId.toString(QUuid::WithoutBraces).toUpper();
}

void archive(AppState& state)
{
    Windows::make(QStringLiteral("Arşiv / Taslaklar"), QSize(1100, 700), QSize(900, 560), QStringLiteral("archive"),
                  nullptr, [&state] { return new ArchiveView(state); });
}
void presets(AppState& state)
{
    Windows::make(QStringLiteral("Edit Preset List"), {1240, 900}, QSize(1180, 820), QStringLiteral("presets"), nullptr,
                  [&state] { return new PresetEditorWindow(state); });
}

void corrections(AppState& state)
{
    Windows::make(QStringLiteral("Edit Image Correction Values"), {1000, 700}, std::nullopt,
                  QStringLiteral("corrections"), nullptr, [&state] { return new CorrectionLibraryWindow(state); });
}

void basicSettings(AppState& state)
{
    Windows::make(QStringLiteral("Basic Settings"), {820, 640}, std::nullopt, QStringLiteral("basic"), nullptr,
                  [&state] { return new BasicSettingsView(state); });
}
void settings(AppState& state) { basicSettings(state); }
void backup(AppState& state)
{
    Windows::make(QStringLiteral("Arşiv / Yedekleme"), {760, 560}, std::nullopt, QStringLiteral("backup"), nullptr,
                  [&state] { return new BackupView(state); });
}
void icc(AppState& state)
{
    Windows::make(QStringLiteral("Epson SL-D700 — ICC Renk Profilleri"), {640, 480}, std::nullopt,
                  QStringLiteral("icc"), nullptr, [&state] { return new ICCView(state); });
}
void printer(AppState& state)
{
    Windows::make(QStringLiteral("EPSON SL-D700 — Printer Status"), {760, 600}, std::nullopt,
                  QStringLiteral("printer"), nullptr, [&state] { return new PrinterStatusView(state); });
}
void maintenance(AppState& state)
{
    Windows::make(QStringLiteral("EPSON SL-D700 — Bakım Merkezi"), {820, 560}, std::nullopt,
                  QStringLiteral("maintenance"), nullptr, [&state] { return new MaintenanceView(state); });
}
void papers(AppState& state)
{
    Windows::make(QStringLiteral("Yazıcılar / Kâğıt Ölçüleri"), {860, 640}, std::nullopt, QStringLiteral("papers"),
                  nullptr, [&state] { return new PapersView(state); });
}
void help(AppState&)
{
    Windows::make(QStringLiteral("Kullanım Kılavuzu"), {820, 720}, std::nullopt, QStringLiteral("help"), nullptr,
                  [] { return new HelpView; });
}
void about(AppState& state)
{
    Windows::make(QStringLiteral("Hakkında"), {540, 520}, std::nullopt, QStringLiteral("about"), nullptr,
                  [&state] { return new AboutView(state); });
}

void openPrintQueue(AppState& state)
{
    const QString queue = state.effectiveQueue();
    // An empty queue name means there is no CUPS page to show, so the printer settings program is
    // tried instead.
    if (!queue.isEmpty()) {
        // The name is percent-encoded as one path segment: queue "My Queue" ends the page path in
        // "My%20Queue".
        Dialogs::openUrl(QUrl(kCupsPrinters + QString::fromLatin1(QUrl::toPercentEncoding(queue))));
        return;
    }
    openPrinterSettings();
}

bool openMaintenanceTool()
{
    // With the simulator on, nothing is opened; the alert shows the tool path a real installation
    // would use.
    if (SimPrinter::enabled()) {
        Dialogs::alert(QStringLiteral("Simülasyon"),
              QStringLiteral("Gerçek D700 kurulu bilgisayarda burada Epson SL Printer Maintenance Tool açılır (")
                  + CUPS::maintenanceTool + QStringLiteral(")."));
        return false;
    }
    // Only an Epson SL printer kind looks for the maker's tool; any other kind opens the printer
    // settings.
    if (ICC::kind.load().isEpsonSL()) {
        if (QFileInfo::exists(CUPS::maintenanceTool))
            return Dialogs::openUrl(QUrl::fromLocalFile(CUPS::maintenanceTool));
        Dialogs::alert(QStringLiteral("Epson aracı bulunamadı"),
              QStringLiteral("Epson SL-D700 Linux sürücüsünü ve SL Printer Maintenance Tool'u kurun."));
        return false;
    }
    openPrinterSettings();
    return false;
}

void userApp(AppState& state)
{
    // A stored choice that can no longer be started is asked for again.
    try {
        // An exception from UserProgram::of on the stored path leads on to the file choice.
        // Otherwise the program starts and the function ends, whatever the start reports.
        const UserProgram stored = UserProgram::of(state.settings().userAppPath);
        Dialogs::startProgram(stored.program, stored.arguments);
        return;
    } catch (const std::exception&) {
    }
    // One file from /usr/bin with an empty filter, so application launchers as well as programs
    // can be picked.
    const QStringList chosen =
        Dialogs::openFiles(QStringLiteral("User App. düğmesiyle açılacak uygulamayı seçin (ör. Photoshop)"),
                    QStringLiteral("/usr/bin"), QString(), false);
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    UserProgram program;
    try {
        // The file is checked before anything is saved, so a refused file leaves the stored choice
        // as it was.
        program = UserProgram::of(path);
    } catch (const std::exception& e) {
        Dialogs::alert(userAppRefused(), errorText(e));
        return;
    }
    AppSettings s = state.settings();
    // Saved as an absolute path; the whole settings value is copied, changed and set back.
    s.userAppPath = QFileInfo(path).absoluteFilePath();
    state.setSettings(s);
    // A failed save only shows an alert; the program still starts below, with the choice kept in
    // memory for this run.
    Dialogs::guarded(QStringLiteral("Ayarlar kaydedilemedi"), [&] { state.saveSettings(); });
    Dialogs::startProgram(program.program, program.arguments);
}

QString userAppRefused() { return QStringLiteral("Bu dosya kullanılamaz"); }

QString imageFilter()
{
    return QStringLiteral("Fotoğraflar (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.tif *.tiff *.TIF *.TIFF "
                          "*.webp *.WEBP *.heic *.HEIC)");
}

QString photoPanelStart()
{
    // Read on each call; a remembered folder that has been deleted since falls back to Pictures.
    const QString remembered = userDefaults().value(kLastPhotoFolder).toString();
    if (!remembered.isEmpty() && QFileInfo::exists(remembered))
        return remembered;
    // This folder may not exist yet; Dialogs::openFiles then starts at its nearest existing
    // parent.
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QStringList photoPanel(const QString& title)
{
    const QStringList chosen = Dialogs::openFiles(title, photoPanelStart(), imageFilter(), true);
    if (chosen.isEmpty())
        return {};
    // Written only after a non-empty choice, so cancelling keeps the previous folder.
    QSettings defaults = userDefaults();
    defaults.setValue(kLastPhotoFolder, QFileInfo(chosen.first()).absolutePath());
    return chosen;
}

} // namespace Actions
