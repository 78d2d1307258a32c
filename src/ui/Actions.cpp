/*
 * Implements the window openers, outside-program launches and modal dialogs declared for the menus
 * and buttons. Each call that reaches the operator or the desktop (alert, confirm, file choice,
 * opening a URL, starting a program) first checks the matching member of the process-wide Hooks
 * and uses the real Qt call only when that member is empty. Windows open through Windows::make
 * under a key string; editor and correction first raise an already open window of the same key.
 * The editor also records its OrderDraft in drafts() under that key until the window's close
 * callback removes it, and the folder of the last chosen photos persists in QSettings.
 */
#include "ui/Actions.h"

#include "app/AppState.h"
#include "app/OrderDraft.h"
#include "model/AppError.h"
#include "printer/CUPS.h"
#include "app/SimPrinter.h"
#include "render/ICC.h"
#include "ui/ArchiveView.h"
#include "ui/Windows.h"

#include <QApplication>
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

// QSettings key: photoPanel stores the folder of the first chosen photo under it, and
// photoPanelStart reads it back.
const QString kLastPhotoFolder = QStringLiteral("lastPhotoFolder");
// Base of the local CUPS web interface's printer pages; openPrintQueue appends a percent-encoded
// queue name, and with nothing appended it is the list of all printers.
const QString kCupsPrinters = QStringLiteral("http://localhost:631/printers/");

// Built afresh on each call with one fixed organization and application pair, so every caller
// reads and writes the same settings store.
QSettings userDefaults() { return QSettings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat")); }

// The view of a window whose contents another part of the program supplies.
QWidget* emptyView() { return new QWidget; }

// Unlike editor and correction, this does not call Windows::raise first, so what happens for a key
// that is already open is left to Windows::make.
void fixedWindow(const QString& key, const QString& title, QSize size, std::optional<QSize> min = std::nullopt)
{
    Windows::make(title, size, min, key, nullptr, emptyView);
}

QStringList chooseFiles(const QString& title, const QString& folder, const QString& filter, bool several)
{
    // A hook, when set, answers instead of the real dialog, so no modal dialog blocks a test run.
    if (Actions::hooks().chooseFiles)
        return Actions::hooks().chooseFiles(title, folder, filter, several);
    // The active window, which may be null, parents the dialog so it stays over the window that
    // asked.
    QWidget* parent = QApplication::activeWindow();
    if (several)
        return QFileDialog::getOpenFileNames(parent, title, folder, filter);
    // The single-file dialog gives an empty string on cancel; it becomes an empty list so both
    // branches report a cancel the same way.
    const QString one = QFileDialog::getOpenFileName(parent, title, folder, filter);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

// Accepts only an existing, executable regular file; the empty check means a never-set stored path
// counts as no program.
bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

// The printer settings program, else the CUPS list of printers.
void openPrinterSettings()
{
    // findExecutable searches PATH and gives an empty string when the tool is missing; a found
    // tool that fails to start also falls through to the CUPS printer list.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("system-config-printer"));
    if (!tool.isEmpty() && Actions::startProgram(tool))
        return;
    Actions::openUrl(QUrl(kCupsPrinters));
}

} // namespace

namespace Actions {

// One Hooks object for the process, made on first use; every member starts empty, so the real
// desktop calls are used until something assigns them.
Hooks& hooks()
{
    static Hooks h;
    return h;
}

// Filled by editor and emptied by each editor window's close callback; the pointers are not owned
// here, since each draft is parented to its window.
QHash<QString, OrderDraft*>& drafts()
{
    static QHash<QString, OrderDraft*> map;
    return map;
}

bool openUrl(const QUrl& url)
{
    if (hooks().openUrl)
        return hooks().openUrl(url);
    return QDesktopServices::openUrl(url);
}

bool startProgram(const QString& program, const QStringList& arguments)
{
    if (hooks().startProgram)
        return hooks().startProgram(program, arguments);
    return QProcess::startDetached(program, arguments);
}

// Only std::exception and its subclasses are caught and shown; anything else thrown passes on to
// the caller.
void guarded(const QString& title, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        alert(title, errorText(e));
    }
}

// The draft is made from an empty file list; if that throws, the operator is told why and no
// editor opens.
void newOrder(AppState& state)
{
    Order order;
    try {
        order = state.makeDraft({});
    } catch (const std::exception& e) {
        alert(QStringLiteral("Sipariş oluşturulamadı"), errorText(e));
        return;
    }
    editor(state, order, false);
}

void editor(AppState& state, const Order& order, bool verify)
{
    Q_UNUSED(state);
    // "editor-" plus the order id: a second open of the same order is found by Windows::raise and
    // returns before another draft is made.
    const QString key = QStringLiteral("editor-") + order.id;
    if (Windows::raise(key))
        return;
    // The draft is registered before the window exists; the close callback passed below captures
    // the key by value and takes it out of drafts() again.
    auto* draft = new OrderDraft(order, verify);
    drafts().insert(key, draft);
    QWidget* window = Windows::make(
        QStringLiteral("New Order / Verify — ") + order.id, QSize(1200, 820), QSize(1080, 720), key,
        [key] { drafts().remove(key); }, emptyView);
    // The draft lives as long as its editor window.
    draft->setParent(window);
}

void correction(AppState& state, OrderDraft& draft, int index)
{
    Q_UNUSED(state);
    const Order& order = draft.order();
    // An index outside the draft's photo list opens nothing.
    if (index < 0 || index >= order.photos.size())
        return;
    const PhotoItem& photo = order.photos.at(index);
    // Key is "corr-", the order id, a hyphen, then the photo's uuid without braces in upper case:
    // one correction window per photo of an order.
    const QString key = QStringLiteral("corr-") + order.id + QLatin1Char('-')
                        + photo.id.toString(QUuid::WithoutBraces).toUpper();
    if (Windows::raise(key))
        return;
    Windows::make(QStringLiteral("Image Correction — ") + photo.originalName, QSize(1180, 780), QSize(1100, 720),
                  key, nullptr, emptyView);
}

void archive(AppState& state)
{
    // The only opener whose view factory builds a real view; it captures `state` by reference, so
    // the state has to outlive the window.
    Windows::make(QStringLiteral("Arşiv / Taslaklar"), QSize(1100, 700), QSize(900, 560), QStringLiteral("archive"),
                  nullptr, [&state] { return new ArchiveView(state); });
}
// The only fixed window given a minimum size.
void presets(AppState&) { fixedWindow(QStringLiteral("presets"), QStringLiteral("Edit Preset List"), {1240, 900}, QSize(1180, 820)); }
void corrections(AppState&) { fixedWindow(QStringLiteral("corrections"), QStringLiteral("Edit Image Correction Values"), {1000, 700}); }
void basicSettings(AppState&) { fixedWindow(QStringLiteral("basic"), QStringLiteral("Basic Settings"), {820, 640}); }
// Opens the same window as basicSettings, under the same "basic" key.
void settings(AppState& state) { basicSettings(state); }
void backup(AppState&) { fixedWindow(QStringLiteral("backup"), QStringLiteral("Arşiv / Yedekleme"), {760, 560}); }
void icc(AppState&) { fixedWindow(QStringLiteral("icc"), QStringLiteral("Epson SL-D700 — ICC Renk Profilleri"), {640, 480}); }
void printer(AppState&) { fixedWindow(QStringLiteral("printer"), QStringLiteral("EPSON SL-D700 — Printer Status"), {760, 600}); }
void maintenance(AppState&) { fixedWindow(QStringLiteral("maintenance"), QStringLiteral("EPSON SL-D700 — Bakım Merkezi"), {820, 560}); }
void papers(AppState&) { fixedWindow(QStringLiteral("papers"), QStringLiteral("Yazıcılar / Kâğıt Ölçüleri"), {860, 640}); }
void help(AppState&) { fixedWindow(QStringLiteral("help"), QStringLiteral("Kullanım Kılavuzu"), {820, 720}); }
void about(AppState&) { fixedWindow(QStringLiteral("about"), QStringLiteral("Hakkında"), {540, 520}); }

void openPrintQueue(AppState& state)
{
    // An empty queue name means none is in use, and then the printer settings program or the CUPS
    // list opens instead.
    const QString queue = state.effectiveQueue();
    if (!queue.isEmpty()) {
        // Percent-encoding keeps the name a single path segment, e.g. a queue "Photo 1" becomes
        // "Photo%201".
        openUrl(QUrl(kCupsPrinters + QString::fromLatin1(QUrl::toPercentEncoding(queue))));
        return;
    }
    openPrinterSettings();
}

void openMaintenanceTool()
{
    // In simulation nothing opens; the alert only names the tool path a real installation would
    // use.
    if (SimPrinter::enabled()) {
        alert(QStringLiteral("Simülasyon"),
              QStringLiteral("Gerçek D700 kurulu bilgisayarda burada Epson SL Printer Maintenance Tool açılır (")
                  + CUPS::maintenanceTool + QStringLiteral(")."));
        return;
    }
    // For the maker's SL printers the tool path opens through the desktop when the file exists,
    // else the operator is told what to install; any other printer kind gets the generic printer
    // settings.
    if (ICC::kind.load().isEpsonSL()) {
        if (QFileInfo::exists(CUPS::maintenanceTool))
            openUrl(QUrl::fromLocalFile(CUPS::maintenanceTool));
        else
            alert(QStringLiteral("Epson aracı bulunamadı"),
                  QStringLiteral("Epson SL-D700 Linux sürücüsünü ve SL Printer Maintenance Tool'u kurun."));
        return;
    }
    openPrinterSettings();
}

void userApp(AppState& state)
{
    const QString stored = state.settings().userAppPath;
    // A stored path that is still an executable file starts at once without asking.
    if (isProgram(stored)) {
        startProgram(stored);
        return;
    }
    const QStringList chosen =
        chooseFiles(QStringLiteral("User App. düğmesiyle açılacak uygulamayı seçin (ör. Photoshop)"),
                    QStringLiteral("/usr/bin"), QString(), false);
    // A cancel, or a chosen file that is not executable, ends the call with nothing saved or
    // started.
    if (chosen.isEmpty() || !isProgram(chosen.first()))
        return;
    const QString path = chosen.first();
    // Settings are copied, changed and set back whole; a failed save only shows an alert, and the
    // chosen program is started either way.
    AppSettings s = state.settings();
    s.userAppPath = path;
    state.setSettings(s);
    guarded(QStringLiteral("Ayarlar kaydedilemedi"), [&] { state.saveSettings(); });
    startProgram(path);
}

QString imageFilter()
{
    // Each extension is listed in lower and upper case so either spelling of a file name is
    // offered.
    return QStringLiteral("Fotoğraflar (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.tif *.tiff *.TIF *.TIFF "
                          "*.webp *.WEBP *.heic *.HEIC)");
}

QString photoPanelStart()
{
    // A remembered folder that has since disappeared is ignored in favour of the Pictures
    // location.
    const QString remembered = userDefaults().value(kLastPhotoFolder).toString();
    if (!remembered.isEmpty() && QFileInfo::exists(remembered))
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QStringList photoPanel(const QString& title)
{
    const QStringList chosen = chooseFiles(title, photoPanelStart(), imageFilter(), true);
    if (chosen.isEmpty())
        return {};
    QSettings defaults = userDefaults();
    // Reached only when something was chosen, so a cancel leaves the stored folder as it was.
    defaults.setValue(kLastPhotoFolder, QFileInfo(chosen.first()).absolutePath());
    return chosen;
}

void alert(const QString& title, const QString& text)
{
    if (hooks().alert) {
        hooks().alert(title, text);
        return;
    }
    // The title is both the window title and the main text; `text` goes in the informative text
    // under it.
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText(text);
    // The one button is both default and escape button, so Enter and Escape both just close the
    // box.
    QPushButton* ok = box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

bool confirm(const QString& title, const QString& text, const QString& ok)
{
    if (hooks().confirm)
        return hooks().confirm(title, text, ok);
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText(text);
    QPushButton* yes = box.addButton(ok, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("Vazgeç"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Any way of closing other than the accept button, Escape included, answers false.
    return box.clickedButton() == yes;
}

} // namespace Actions
