/*
 * Holds the published state of the program (settings, presets, correction library, orders,
 * selection, banner texts, update info) and hands printer watching, backups, queue work and
 * archive transfer to four helper objects that reach back into it through StateAccess.
 * Construction fills every empty service with the real one, builds the helpers, loads the files,
 * reloads orders, recovers orders cut off by the previous exit and writes the startup files back;
 * startTimers must be called afterwards to start polling and update checks. Background work runs
 * in m_pool, and its continuation returns to this object's thread through a queued call counted in
 * m_inFlight.
 */
#include "app/AppState.h"

#include "app/AppStateWork.h"
#include "app/AppVersion.h"
#include "app/ArchiveTransfer.h"
#include "app/BackupScheduler.h"
#include "app/PrintQueue.h"
#include "app/PrinterMonitor.h"
#include "app/RenderBackend.h"
#include "app/SubmitMarker.h"
#include "model/AppError.h"
#include "model/Json.h"
#include "store/Backup.h"
#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// These names key both Storage reads and writes and the set of damaged files kept at start, so
// loading and saving must use the same ones.
const QString settingsFile = QStringLiteral("settings.json");
const QString presetsFile = QStringLiteral("presets.json");
const QString correctionsFile = QStringLiteral("corrections.json");

// The tick polls printer and queue every 2 s; the first update check runs 5 s after startTimers
// and later ones every 21600 s, that is 6 hours.
constexpr double tickSeconds = 2.0;
constexpr double firstUpdateSeconds = 5.0;
constexpr double updateSeconds = 21600.0;

} // namespace

AppState::AppState(Storage& storage, AppServices services, QObject* parent)
    : QObject(parent), m_storage(storage), m_services(std::move(services))
{
    // The chosen backends live in m_clock, m_cups and m_render; the matching pointers in
    // m_services stay empty.
    m_clock = m_services.clock ? m_services.clock : std::make_shared<SystemClock>();
    m_cups = m_services.cups ? m_services.cups : CupsBackend::system();
    m_render = m_services.render ? m_services.render : RenderBackend::system();
    if (!m_services.updateCheck)
        m_services.updateCheck = [] { return Updater::check(); };
    if (!m_services.install)
        m_services.install = [](const UpdateInfo& info, bool printing, const Updater::Progress& progress) {
            return Updater::install(info, printing, Updater::InstallOptions::runningProgram(), progress);
        };
    if (!m_services.alert)
        m_services.alert = [](const QString&, const QString&) {};
    if (!m_services.confirm)
        m_services.confirm = [](const QString&, const QString&, const QString&) { return false; };
    if (!m_services.backup)
        m_services.backup = AppStateWork::systemBackup();
    if (m_services.documentsHome.isEmpty())
        m_services.documentsHome = Storage::documentsHome();
    if (m_services.homeFolder.isEmpty())
        m_services.homeFolder = QDir::homePath();
    // Refresh, render, backup and a few job queries at once at most.
    m_pool.setMaxThreadCount(8);
    // Each helper sees this object only through its StateAccess interface.
    StateAccess& access = *this;
    m_monitor = std::make_unique<PrinterMonitor>(access);
    m_backups = std::make_unique<BackupScheduler>(access);
    m_queue = std::make_unique<PrintQueue>(access);
    m_transfer = std::make_unique<ArchiveTransfer>(access);
    // Full backups wait for a restore or an export that runs, and make them
    // wait in turn.
    m_services.backup = m_transfer->holdingArchive(m_services.backup);
    // Helper signals are forwarded as AppState's own, so the window layer connects to one object.
    connect(m_monitor.get(), &PrinterMonitor::printersChanged, this, &AppState::printersChanged);
    connect(m_monitor.get(), &PrinterMonitor::snapshotChanged, this, &AppState::printerChanged);
    connect(m_monitor.get(), &PrinterMonitor::profileChanged, this, &AppState::profileChanged);
    connect(m_transfer.get(), &ArchiveTransfer::restoringChanged, this, &AppState::restoringChanged);
    connect(m_transfer.get(), &ArchiveTransfer::restoreFinished, this, &AppState::restoreFinished);

    // Order matters: recoverAfterLaunch scans the orders reloadOrders has just read, and
    // saveStartupFiles runs last so it can skip the damaged files loadFiles recorded and then
    // clear that set.
    loadFiles();
    reloadOrders();
    recoverAfterLaunch();
    saveStartupFiles();
}

AppState::~AppState()
{
    // Scheduled timers are cancelled first so no callback reaches a half-destroyed object; an id
    // of 0 marks an empty slot.
    for (Clock::Id id : {m_tickTimer, m_firstUpdateTimer, m_updateTimer})
        if (id)
            m_clock->cancel(id);
    // Stops a rendering order before the wait, and waits for the job
    // commands that are out.
    m_queue.reset();
    // Background tasks post their results to this object; they must end
    // before it does. Results still queued are discarded with it.
    m_pool.waitForDone();
}

// ---- creation -------------------------------------------------------------

template <typename T>
std::optional<T> AppState::loadKeepingDamaged(const QString& name)
{
    // An unreadable file is moved aside under the current time; when the move fails its name is
    // kept so saveStartupFiles leaves the damaged original in place.
    Loaded<T> loaded = m_storage.read<T>(name);
    if (loaded.status == LoadStatus::unreadable && !AppStateWork::moveAside(m_storage.root(), name, now()))
        m_keepAtStart.insert(name);
    return loaded.value;
}

void AppState::loadFiles()
{
    // A missing or damaged settings file starts from the default AppSettings.
    m_settings = loadKeepingDamaged<AppSettings>(settingsFile).value_or(AppSettings{});
    // Only the text of length 0 is empty: a folder of blanks is the user's.
    if (m_settings.backupFolder.isEmpty())
        m_settings.backupFolder = Backup::defaultFolder(m_services.documentsHome);
    if (m_settings.pdfFolder.isEmpty())
        m_settings.pdfFolder = QDir(m_services.documentsHome).filePath(QStringLiteral("PDF"));

    std::optional<QList<Preset>> presets = loadKeepingDamaged<QList<Preset>>(presetsFile);
    // A stored empty list counts as missing: the bundled resource comes next, then one 10x15
    // preset of 102 by 152, so m_presets is never empty after creation.
    if (!presets || presets->isEmpty())
        presets = AppStateWork::bundledPresets(m_services.presetsResource);
    if (!presets || presets->isEmpty())
        presets = QList<Preset>{Preset{1, QStringLiteral("10x15"), 102, 152}};
    m_presets = *presets;

    // A stored empty library stays empty.
    m_corrections = loadKeepingDamaged<QList<CorrectionPreset>>(correctionsFile)
                        .value_or(defaultCorrections());
}

void AppState::saveStartupFiles()
{
    // A damaged file that could not be moved aside is left for repair.
    auto write = [this](const QString& name, auto&& value) {
        if (m_keepAtStart.contains(name))
            return;
        try {
            m_storage.save(value, name);
        } catch (const std::exception&) {
            // The next save of the same file writes it again.
        }
    };
    // All three files are written even when they loaded fine, which also puts defaults and bundled
    // presets on disk at the first start.
    write(presetsFile, m_presets);
    write(correctionsFile, m_corrections);
    write(settingsFile, m_settings);
    m_keepAtStart.clear();
}

void AppState::recoverAfterLaunch()
{
    // The marker is read before the spool folder and all its leftovers are deleted.
    const QString spool = spoolFolder();
    const std::optional<SubmitMarker> marker = SubmitMarker::read(spool);
    QDir(spool).removeRecursively();

    bool recovered = false;
    // Only orders left in rendering were cut off. With a marker for order A and orders A and B
    // both rendering, A becomes uncertain with the marker's queue and B goes back to ready.
    for (const Order& order : std::as_const(m_orders)) {
        if (order.state != OrderState::rendering)
            continue;
        recovered = true;
        // m_orders stays unchanged here; the new states are written to the database and read back
        // by reloadOrders.
        Order copy = order;
        if (marker && marker->id == order.id) {
            // It may have reached CUPS: never print it again by itself.
            copy.state = OrderState::uncertain;
            copy.printer = marker->queue;
            copy.message = QStringLiteral("Uygulama iş yazıcıya gönderilirken kapandı; iş kuyruğa "
                                          "ulaşmış olabilir (")
                           + marker->title
                           + QStringLiteral("). Baskıyı kontrol edin; otomatik yeniden gönderilmez.");
        } else {
            copy.state = OrderState::ready;
            copy.message = QStringLiteral("Uygulama kapanırken hazırlanıyordu; gönderilmedi.");
        }
        try {
            m_storage.db().save(copy);
        } catch (const std::exception&) {
            // Read back unchanged; the next start tries again.
        }
    }
    // Reloaded only when some order was rewritten.
    if (recovered)
        reloadOrders();
}

void AppState::startTimers()
{
    if (m_tickTimer)
        return; // already started
    refreshPrinter(true);
    repeat(&m_tickTimer, tickSeconds, &AppState::tick);
    // The one-shot clears its own id when it fires, so the destructor never cancels a timer that
    // already ran.
    m_firstUpdateTimer = m_clock->schedule(firstUpdateSeconds, [this] {
        m_firstUpdateTimer = 0;
        checkUpdates(false);
    });
    repeat(&m_updateTimer, updateSeconds, &AppState::autoUpdateCheck);
}

void AppState::repeat(Clock::Id* slot, double seconds, void (AppState::*fn)())
{
    *slot = m_clock->schedule(seconds, [this, slot, seconds, fn] {
        repeat(slot, seconds, fn);
        (this->*fn)();
    });
}

void AppState::runInBackground(std::function<std::function<void()>()> work, QThreadPool* pool)
{
    // The count rises on the calling thread before the task starts and falls in the queued call
    // just before the continuation runs.
    ++m_inFlight;
    (pool ? pool : &m_pool)->start([this, work = std::move(work)] {
        std::function<void()> done;
        try {
            // work runs on a pool thread and returns the continuation; an exception leaves done
            // empty, so only the count is restored.
            done = work();
        } catch (const std::exception&) {
            // Every task catches its own errors; this only keeps the count right.
        }
        // The queued call runs the continuation on this object's thread, where the published
        // fields may be changed.
        QMetaObject::invokeMethod(
            this,
            [this, done] {
                --m_inFlight;
                if (done)
                    done();
            },
            Qt::QueuedConnection);
    });
}

// ---- published fields -----------------------------------------------------

void AppState::setSettings(const AppSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}

void AppState::keepSettings(const AppSettings& settings)
{
    setSettings(settings);
    saveSettingsQuietly();
}

void AppState::setPresets(const QList<Preset>& presets)
{
    if (presets == m_presets)
        return;
    m_presets = presets;
    Q_EMIT presetsChanged();
}

void AppState::setCorrections(const QList<CorrectionPreset>& corrections)
{
    if (corrections == m_corrections)
        return;
    m_corrections = corrections;
    Q_EMIT correctionsChanged();
}

void AppState::setOrders(const QList<Order>& orders)
{
    // No equality check: every reload emits ordersChanged, even with the same list.
    m_orders = orders;
    Q_EMIT ordersChanged();
}

void AppState::setSelection(const std::optional<QString>& id)
{
    if (id == m_selection)
        return;
    m_selection = id;
    Q_EMIT selectionChanged();
}

void AppState::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
}

void AppState::publishBanner()
{
    // Priority is save error, then command error, then printer notice: with a save error and a
    // printer notice both set the banner shows the save error, and clearing it brings the notice
    // back.
    const std::optional<QString> text = m_saveError ? m_saveError : m_commandError ? m_commandError : m_printerNotice;
    if (text == m_banner)
        return;
    m_banner = text;
    Q_EMIT bannerChanged();
}

void AppState::setSaveError(const std::optional<QString>& text)
{
    m_saveError = text;
    publishBanner();
}

void AppState::setCommandError(const std::optional<QString>& text)
{
    m_commandError = text;
    publishBanner();
}

void AppState::setPrinterNotice(const std::optional<QString>& text)
{
    m_printerNotice = text;
    publishBanner();
}

void AppState::setToast(const std::optional<QString>& text)
{
    if (text == m_toast)
        return;
    m_toast = text;
    Q_EMIT toastChanged();
}

void AppState::setBackupStatus(const QString& text)
{
    if (text == m_backupStatus)
        return;
    m_backupStatus = text;
    Q_EMIT backupStatusChanged();
}

void AppState::setUpdate(const std::optional<UpdateInfo>& info)
{
    if (info == m_update)
        return;
    m_update = info;
    Q_EMIT updateChanged();
}

void AppState::setUpdateStatus(const QString& text)
{
    if (text == m_updateStatus)
        return;
    m_updateStatus = text;
    Q_EMIT updateStatusChanged();
}

// ---- derived values -------------------------------------------------------

QList<Order> AppState::activeOrders() const
{
    QList<Order> out;
    for (const Order& o : m_orders)
        if (o.state.isActive())
            out.append(o);
    // Drafts go last, ordered by creation time; other active orders go by queuePos. Queued orders
    // at positions 2 and 1 and one draft give position 1, position 2, draft; stable_sort keeps
    // ties in m_orders order.
    std::stable_sort(out.begin(), out.end(), [](const Order& a, const Order& b) {
        const bool aDraft = a.state == OrderState::draft;
        const bool bDraft = b.state == OrderState::draft;
        if (aDraft != bDraft)
            return bDraft;
        return aDraft ? a.created < b.created : a.queuePos < b.queuePos;
    });
    return out;
}

std::optional<Order> AppState::selectedOrder() const
{
    if (!m_selection)
        return std::nullopt;
    // A selection whose order has left m_orders gives none.
    return orderById(*m_selection);
}

std::optional<Order> AppState::orderById(const QString& id) const
{
    for (const Order& o : m_orders)
        if (o.id == id)
            return o;
    return std::nullopt;
}

Preset AppState::defaultPreset() const
{
    // The first preset marked default wins; without any, the first preset is used.
    for (const Preset& p : m_presets)
        if (p.isDefault)
            return p;
    // Creation guarantees a preset; a list emptied later falls back like creation.
    return m_presets.isEmpty() ? Preset{1, QStringLiteral("10x15"), 102, 152} : m_presets.first();
}

const QList<CorrectionPreset>& AppState::defaultCorrections()
{
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const QList<CorrectionPreset> corrections = [] {
        Adjustments sharp;
        sharp.sharpness = 3.0;
        Adjustments automatic;
        automatic.isAuto = true;
        automatic.autoStrength = 0.7;
        Adjustments mono;
        mono.blackWhite = true;
        mono.contrast = 0.15;
        return QList<CorrectionPreset>{
            {.name = QStringLiteral("Ayar (Keskinlik +3)"), .favorite = true, .adjustments = sharp},
            {.name = QStringLiteral("Otomatik renk / ışık"), .favorite = true, .adjustments = automatic},
            {.name = QStringLiteral("Siyah beyaz"), .favorite = false, .adjustments = mono},
        };
    }();
    return corrections;
}

// ---- files ----------------------------------------------------------------

void AppState::reloadOrders()
{
    QList<Order> orders;
    try {
        // At most 200 orders are read; a database error publishes an empty list rather than
        // failing.
        orders = m_storage.db().activeAndRecent(200);
    } catch (const std::exception&) {
        orders.clear();
    }
    setOrders(orders);
}

template <typename T>
void AppState::saveFile(const T& value, const QString& name)
{
    // Any storage exception is rethrown as AppError with a Turkish prefix, so callers catch one
    // type.
    try {
        m_storage.save(value, name);
    } catch (const std::exception& e) {
        throw AppError(QStringLiteral("Kayıt yapılamadı: ") + errorText(e));
    }
}

void AppState::saveSettingsQuietly()
{
    // Used where a failed write must not interrupt the caller.
    try {
        saveFile(m_settings, settingsFile);
    } catch (const std::exception&) {
        // The values live in memory and are written with the next save.
    }
}

void AppState::saveSettings() { saveFile(m_settings, settingsFile); }

void AppState::savePresets()
{
    // The backup is scheduled whether or not the file could be written.
    scheduleBackup();
    saveFile(m_presets, presetsFile);
}

void AppState::saveCorrections()
{
    // As with presets, the backup is scheduled first and a failed write still throws to the
    // caller.
    scheduleBackup();
    saveFile(m_corrections, correctionsFile);
}

QString AppState::spoolFolder() const { return QDir(m_storage.root()).filePath(QStringLiteral("spool")); }

// ---- parts ----------------------------------------------------------------

void AppState::tick()
{
    // Runs every tickSeconds; the printer refresh here is not forced, unlike the first one in
    // startTimers.
    m_monitor->refresh(false);
    m_monitor->pollSubmitted();
    m_queue->tick();
}

// The members below only forward to the helper that owns the work.
void AppState::start() { m_queue->start(); }
void AppState::stop() { m_queue->stop(); }
void AppState::togglePause(const QString& id) { m_queue->togglePause(id); }
void AppState::moveToFront(const QString& id) { m_queue->moveToFront(id); }
void AppState::cancel(const QString& id) { m_queue->cancel(id); }
void AppState::retry(const QString& id) { m_queue->retry(id); }
void AppState::holdSubmission(bool hold) { m_queue->holdSubmission(hold); }
QString AppState::pdfFileName(const Order& order) { return PrintQueue::pdfFileName(order); }

const PrinterSnapshot& AppState::printer() const { return m_monitor->snapshot(); }
const QList<PrinterInfo>& AppState::printers() const { return m_monitor->printers(); }
const PrinterProfile& AppState::profile() const { return m_monitor->profile(); }
const QStringList& AppState::printerCommands() const { return m_monitor->commands(); }
QString AppState::effectiveQueue() const { return m_monitor->effectiveQueue(); }
void AppState::refreshPrinter(bool force) { m_monitor->refresh(force); }
void AppState::pollSubmitted() { m_monitor->pollSubmitted(); }

void AppState::scheduleBackup() { m_backups->schedule(); }
void AppState::backupNow(bool silent) { m_backups->backupNow(silent); }
bool AppState::backupPending() const { return m_backups->pending(); }
