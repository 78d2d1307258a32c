#pragma once

// The single central state of the running program: settings, presets,
// corrections and the orders in memory with their files, the order
// lifecycle, and the update check. The START/STOP print queue, the printer
// picture with job tracking, the backup scheduling and the archive transfer
// are parts it owns (PrintQueue, PrinterMonitor, BackupScheduler,
// ArchiveTransfer), each holding what only it changes and reaching what it
// shares with the state through StateAccess; this class publishes their
// fields and forwards the operator's operations to them. Every member is
// read and changed on the main thread; background work hands its results
// back there. Every operation a window calls either completes or throws
// AppError with its Turkish text.

#include "app/AppServices.h"
#include "app/Clock.h"
#include "app/CupsBackend.h"
#include "app/SettingsPackage.h"
#include "app/StateAccess.h"
#include "app/UpdateInfo.h"
#include "app/Updater.h"
#include "model/Adjustments.h"
#include "model/AppSettings.h"
#include "model/CorrectionPreset.h"
#include "model/Order.h"
#include "model/PaperSize.h"
#include "model/Preset.h"
#include "printer/PrinterInfo.h"
#include "printer/PrinterProfile.h"
#include "printer/PrinterSnapshot.h"
#include "store/Backup.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class ArchiveTransfer;
class BackupScheduler;
class PrintQueue;
class PrinterMonitor;
class RenderBackend;
class Storage;

// The functions marked override are also what the parts reach.
class AppState final : public QObject, private StateAccess {
    Q_OBJECT

public:
    // Loads the three setting files (with their fallbacks; a damaged file is
    // kept aside before its fallback is written), the active and the 200 most
    // recent orders, recovers an interrupted run and writes the three files.
    // Starts nothing: see startTimers(). Call on the main thread.
    explicit AppState(Storage& storage, AppServices services = {}, QObject* parent = nullptr);
    // Stops the timers, stops a rendering order and waits for background
    // work to end.
    ~AppState() override;

    // The first forced printer refresh, the 2-second tick, the update check
    // 5 seconds from now and every 21600 seconds after. Once per state.
    void startTimers();

    // ---- published fields -------------------------------------------------
    Storage& storage() override { return m_storage; }
    const Storage& storage() const { return m_storage; }
    const AppSettings& settings() const override { return m_settings; }
    // Changes the settings in memory; the writer saves them (saveSettings).
    void setSettings(const AppSettings& settings);
    const QList<Preset>& presets() const { return m_presets; }
    void setPresets(const QList<Preset>& presets);
    const QList<CorrectionPreset>& corrections() const { return m_corrections; }
    void setCorrections(const QList<CorrectionPreset>& corrections);
    // Every active order and the 200 most recently created ones, newest first.
    const QList<Order>& orders() const override { return m_orders; }
    const std::optional<QString>& selection() const { return m_selection; }
    void setSelection(const std::optional<QString>& id);
    bool running() const override { return m_running; }
    const PrinterSnapshot& printer() const override;
    const QList<PrinterInfo>& printers() const;
    const PrinterProfile& profile() const override;
    // A failed archive write, else a failed printer command, else the
    // printer notice of the last refresh.
    const std::optional<QString>& banner() const { return m_banner; }
    const std::optional<QString>& toast() const { return m_toast; }
    const QString& backupStatus() const { return m_backupStatus; }
    const std::optional<UpdateInfo>& update() const { return m_update; }
    void setUpdate(const std::optional<UpdateInfo>& info);
    const QString& updateStatus() const { return m_updateStatus; }

    // ---- derived values ---------------------------------------------------
    // Active orders: non-drafts by queue position, then drafts by creation.
    QList<Order> activeOrders() const override;
    std::optional<Order> selectedOrder() const;
    // The first preset marked as default, else the first preset.
    Preset defaultPreset() const;
    QString currency() const { return m_settings.currency; }
    bool pricing() const { return m_settings.pricing; }
    bool showUpdateBanner() const { return m_update.has_value(); }
    // The three built-in corrections, made once per process.
    static const QList<CorrectionPreset>& defaultCorrections();

    // ---- files ------------------------------------------------------------
    void reloadOrders();
    // Each writes its whole file. Throws AppError ("Kayıt yapılamadı: …")
    // when it could not be written; memory keeps the change.
    void saveSettings();
    void savePresets();     // then scheduleBackup()
    void saveCorrections(); // then scheduleBackup()

    // ---- order lifecycle --------------------------------------------------
    // The next ten-digit order number; the counter advances and is saved.
    // Throws AppError when the archive cannot tell its highest number.
    QString nextOrderID();
    // Stores the order in the archive, then in `orders` (replaced by id, or
    // first); schedules a backup. On failure sets the banner "Kayıt
    // yapılamadı: …", changes nothing else and returns false.
    bool persist(const Order& order) override;
    // A priced draft holding the given photo files; not stored. Throws AppError.
    Order makeDraft(const QStringList& files, const std::optional<Preset>& preset = std::nullopt);
    // The same for a window: the photos are checked and copied into the
    // store in the background, then the draft is made on the main thread
    // and handed to `done`, or the error to `failed`. Neither is called once
    // `context` is gone.
    void makeDraftInBackground(const QStringList& files, const std::optional<Preset>& preset, QObject* context,
                               std::function<void(const Order&)> done, std::function<void(const QString&)> failed);
    // The sheet paper for a preset on the current printer; none for a roll.
    std::optional<PaperSize> paperFor(const Preset& preset) const override;
    // The driver's papers and the custom ones; none for a roll printer.
    QList<PaperSize> allPapers() const override;
    Adjustments initialAdjustments(const Preset& preset) const;
    // Checks the order and queues it as ready; stores and selects it.
    // Throws AppError: a failed check, an order that moved on meanwhile,
    // or "Kayıt yapılamadı: …". A new draft whose number the archive took
    // meanwhile (a restore) first takes the next free number
    // (orderRenumbered), so no stored order is replaced.
    void confirm(const Order& order);
    // Prices the order and stores it as a draft (completed and cancelled
    // orders keep their state); selects it. Throws AppError like confirm,
    // and renumbers like it.
    void saveDraft(const Order& order);
    // Throws AppError when the order could not be stored.
    void markCompleted(const QString& id, const QString& note);
    // A new, priced reprint draft with the next number; not stored.
    Order reprint(const Order& order);
    static Order reprintCopy(const Order& order, const QString& newID, double roll,
                             const QDateTime& now = QDateTime::currentDateTime());
    // The archived order's customer details and, when given, its paid mark,
    // read afresh from the archive and written in one save. Throws AppError
    // when the archive cannot read or store it.
    void updateInfo(const QString& id, const QString& customer, const QString& company,
                    const QString& phone, const QString& comment, std::optional<bool> paid);
    // Throws AppError when the settings could not be written.
    void logMaintenance(const QString& text);

    // ---- order editor -----------------------------------------------------
    // Photo files in the order they join an order: by file name (digit runs
    // by value, case ignored) when the settings sort by name, else as given.
    // Main thread: it reads the settings.
    QStringList draftOrder(const QStringList& files) const;

    // ---- print queue ------------------------------------------------------
    // The heartbeat: printer refresh, job polling, then dispatch.
    void tick();
    // The operator's controls. Order states change at once; the CUPS
    // commands they call for go out in the background in call order, and a
    // failed one reaches the banner. A hold goes only to a job CUPS has not
    // begun (asked just before): an order whose job has begun, or whose
    // state CUPS cannot tell, goes back to submitted with a notice. Each
    // throws AppError when an order could not be stored.
    void start();
    void stop();
    void togglePause(const QString& id);
    void moveToFront(const QString& id);
    void cancel(const QString& id);
    void retry(const QString& id);
    // While held (the quit question is open), an order whose rendering ends
    // is neither sent nor recorded; letting go carries it on.
    void holdSubmission(bool hold);
    // The PDF file name of an order: id, a blank, the display name ("/" made
    // "-", at most 60 characters, whole characters, within the name limit), ".pdf".
    static QString pdfFileName(const Order& order);

    // ---- printer ----------------------------------------------------------
    // The chosen queue, else the roll printer found by the last refresh.
    QString effectiveQueue() const override;
    // At most every 6 seconds unless forced; one refresh runs at a time, a
    // forced call during one runs right after it.
    void refreshPrinter(bool force);
    void pollSubmitted();

    // ---- backups and updates ---------------------------------------------
    void scheduleBackup();
    void backupNow(bool silent = false);
    bool backupPending() const;
    void checkUpdates(bool manual);
    // Asks the operator and installs `update`: refused while an order is
    // rendering or submitted; otherwise the queue stops and the progress
    // goes to updateStatus. A failed install empties updateStatus, shows
    // the alert and leaves the queue stopped.
    void installUpdate();
    // True from the operator's yes until the install fails (on success the
    // program quits).
    bool installing() const { return m_installing; }

    // ---- settings package -------------------------------------------------
    // Writes presets, corrections, roll width, verify grid and sorting switch
    // to `path`, replacing it whole. Throws JsonError or AppError.
    void exportSettings(const QString& path) const;
    // Merges a settings package or a preset list read from `path` and saves
    // the three files; returns what was added. Throws AppError: when the
    // file cannot be read nothing has changed; when a file cannot be
    // written memory keeps the import.
    SettingsPackage::Counts importSettings(const QString& path);

    // ---- main window --------------------------------------------------------
    // The clock of the state's timers, for windows that time their notices.
    Clock& clock() const override { return *m_clock; }
    // Removes the toast; the main window does once it has shown it.
    void clearToast() { setToast(std::nullopt); }
    // Makes one draft of the image files among `files` (others and folders
    // are skipped, off the main thread); nothing when none is an image.
    // Otherwise as makeDraftInBackground.
    void makeDraftOfImages(const QStringList& files, QObject* context, std::function<void(const Order&)> done,
                           std::function<void(const QString&)> failed);

    // Background tasks whose results have not been applied yet.
    int backgroundWork() const { return m_inFlight; }

    // Where the render task writes print files; emptied at every start.
    QString spoolFolder() const override;

Q_SIGNALS:
    void settingsChanged();
    void presetsChanged();
    void correctionsChanged();
    void ordersChanged();
    void selectionChanged();
    void runningChanged();
    void printerChanged();
    void printersChanged();
    void profileChanged();
    void bannerChanged();
    void toastChanged();
    void backupStatusChanged();
    void updateChanged();
    void updateStatusChanged();
    void installingChanged();
    // A new draft took the next free number when it was saved or confirmed.
    void orderRenumbered(const QString& from, const QString& to);

private:
    // ---- what only the parts reach (StateAccess) ----------------------------
    std::optional<Order> orderById(const QString& id) const override;
    // persist, or AppError "Kayıt yapılamadı: …".
    void store(const Order& order) override;
    QString lastSaveError() const override { return m_lastSaveError; }
    void reloadFromArchive() override;
    void keepSettings(const AppSettings& settings) override;
    void setRunning(bool running) override;
    void setPrinterNotice(const std::optional<QString>& text) override;
    void setCommandError(const std::optional<QString>& text) override;
    void setBackupStatus(const QString& text) override;
    void setToast(const std::optional<QString>& text) override;
    const AppServices& services() const override { return m_services; }
    QDateTime now() const override { return m_clock->now(); }
    std::shared_ptr<CupsBackend> cups() const override { return m_cups; }
    std::shared_ptr<RenderBackend> render() const override { return m_render; }
    void runInBackground(std::function<std::function<void()>()> work, QThreadPool* pool = nullptr) override;

    // creation
    void loadFiles();
    template <typename T>
    std::optional<T> loadKeepingDamaged(const QString& name);
    void saveStartupFiles();
    void recoverAfterLaunch();
    void setOrders(const QList<Order>& orders);
    void replaceOrder(const Order& order);
    void repeat(Clock::Id* slot, double seconds, void (AppState::*fn)());
    void autoUpdateCheck() { checkUpdates(false); }
    void checkStillEditable(const Order& copy) const;
    // The order, renumbered when it is a draft numbered by this run and never
    // stored while the archive now holds another order of its number.
    Order withOwnNumber(const Order& order);
    // A photo file checked and copied into the store, for a draft.
    struct ImportedPhoto {
        QString asset;
        QString name;
        QSize size;
    };
    // Any thread: reads the file's header and copies it into the store.
    ImportedPhoto importPhoto(const QString& path) const;
    // A priced draft numbered `id` holding the imported photos.
    Order draftOf(const QString& id, const QList<ImportedPhoto>& photos, const std::optional<Preset>& preset,
                  const QString& firstFile);
    void setInstalling(bool installing);
    // Writes one setting file; AppError "Kayıt yapılamadı: …".
    template <typename T>
    void saveFile(const T& value, const QString& name);
    // The settings file, a failure left for the next save to mend.
    void saveSettingsQuietly();

    // Outputs only the core sets.
    void setUpdateStatus(const QString& text);
    void setSaveError(const std::optional<QString>& text);
    void publishBanner();

    Storage& m_storage;
    AppServices m_services;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<CupsBackend> m_cups;
    std::shared_ptr<RenderBackend> m_render;

    QString m_lastSaveError;            // of the last failed persist
    QSet<QString> m_unstoredIds;        // numbers handed out, never stored by persist
    QSet<QString> m_keepAtStart;        // damaged files that could not be moved aside
    AppSettings m_settings;
    QList<Preset> m_presets;
    QList<CorrectionPreset> m_corrections;
    QList<Order> m_orders;
    std::optional<QString> m_selection;
    bool m_running = true;
    std::optional<QString> m_banner;
    std::optional<QString> m_saveError;     // stays until a later save succeeds
    std::optional<QString> m_commandError;  // stays until a later command succeeds
    std::optional<QString> m_printerNotice; // replaced by every refresh
    std::optional<QString> m_toast;
    QString m_backupStatus;
    std::optional<UpdateInfo> m_update;
    QString m_updateStatus;
    bool m_installing = false;

    // timers
    Clock::Id m_tickTimer = 0;
    Clock::Id m_firstUpdateTimer = 0;
    Clock::Id m_updateTimer = 0;

    // Background work of this state only; waited for on destruction. The
    // parts with a lane of their own wait for it themselves.
    QThreadPool m_pool;
    int m_inFlight = 0;

    std::unique_ptr<PrinterMonitor> m_monitor;
    std::unique_ptr<BackupScheduler> m_backups;
    std::unique_ptr<PrintQueue> m_queue;

    // ---- archive zip and restore (ArchiveTransfer) -------------------------
public:
    // Writes the whole archive as one zip at `path` in the background;
    // backupStatus tells the start and the outcome, a written file is
    // revealed. Never overlaps a restore or a full backup: the later waits.
    void exportArchive(const QString& path);
    // Merges a backup folder or zip into the archive in the background;
    // restoring() until restoreFinished, which carries the counts or the
    // error text. On success the orders, presets and corrections are
    // reloaded (published, not written).
    void restoreBackup(const QString& path);
    bool restoring() const;
    // Where backups go by default: "Yedekler" in the program's documents folder.
    QString defaultBackupFolder() const;
Q_SIGNALS:
    void restoringChanged();
    void restoreFinished(const std::optional<Backup::RestoreResult>& result, const QString& error);

private:
    std::unique_ptr<ArchiveTransfer> m_transfer;

    // ---- printer maintenance (AppStateMaintenance.cpp) --------------------
public:
    enum class MaintenanceResult { accepted, failed, refused };
    Q_ENUM(MaintenanceResult)
    // The maintenance command words the driver of the queue in use declares,
    // read by each printer refresh and published with `printer`.
    const QStringList& printerCommands() const;
    // Re-enables a paused queue in the background, then forces a printer
    // refresh. Nothing while a re-enable is out.
    void enableQueue(const QString& queue);
    bool enablingQueue() const { return m_enablingQueue; }
    // Sends "PrintSelfTestPage" or "Clean all" to `queue` in the background,
    // but only while it is still the queue in use and a fresh query finds it
    // ready with the command declared; otherwise nothing is sent or logged
    // (refused). A sent command is logged under `title`, accepted or not,
    // whether or not a window still waits for it. Throws AppError for any
    // other command and while another send is out.
    void sendMaintenance(const QString& queue, const QString& command, const QString& title);
    bool sendingMaintenance() const { return m_sendingMaintenance; }

Q_SIGNALS:
    void enablingQueueChanged();
    void sendingMaintenanceChanged();
    void maintenanceSent(const QString& title, AppState::MaintenanceResult result);

private:
    void setEnablingQueue(bool on);
    void setSendingMaintenance(bool on);
    bool m_enablingQueue = false;
    bool m_sendingMaintenance = false;
};
