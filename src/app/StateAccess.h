#pragma once

// What the parts of the application state (print queue, printer monitor,
// backup scheduler, archive transfer) reach of it: the fields they share with
// it and with one another, and its services. Each part keeps to itself what
// only it changes; AppState implements this for them.

#include "model/AppSettings.h"
#include "model/Order.h"
#include "model/PaperSize.h"
#include "model/Preset.h"
#include "printer/PrinterProfile.h"
#include "printer/PrinterSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class CupsBackend;
class QThreadPool;
class RenderBackend;
class Storage;
struct AppServices;

class StateAccess {
public:
    // ---- orders -----------------------------------------------------------
    // Every active order and the 200 most recently created ones.
    virtual const QList<Order>& orders() const = 0;
    // Active orders: non-drafts by queue position, then drafts by creation.
    virtual QList<Order> activeOrders() const = 0;
    virtual std::optional<Order> orderById(const QString& id) const = 0;
    // Stores the order in the archive, then in `orders`; schedules a backup.
    // A failure goes to the banner and changes nothing else: false.
    virtual bool persist(const Order& order) = 0;
    // persist, or AppError "Kayıt yapılamadı: …".
    virtual void store(const Order& order) = 0;
    // The reason of the last failed persist.
    virtual QString lastSaveError() const = 0;
    // After a restore rewrote the archive: orders, presets and corrections
    // read again, published but not written back.
    virtual void reloadFromArchive() = 0;

    // ---- settings -----------------------------------------------------------
    virtual const AppSettings& settings() const = 0;
    // Publishes the settings and writes their file; a failed write is left
    // for the next save.
    virtual void keepSettings(const AppSettings& settings) = 0;

    // ---- printer and queue switch -------------------------------------------
    virtual bool running() const = 0;
    virtual void setRunning(bool running) = 0;
    virtual const PrinterSnapshot& printer() const = 0;
    virtual const PrinterProfile& profile() const = 0;
    // The chosen queue, else the roll printer found by the last refresh.
    virtual QString effectiveQueue() const = 0;
    // The driver's papers and the custom ones; none for a roll printer.
    virtual QList<PaperSize> allPapers() const = 0;
    // The sheet paper for a preset on the current printer; none for a roll.
    virtual std::optional<PaperSize> paperFor(const Preset& preset) const = 0;

    // ---- what the main window shows -----------------------------------------
    // The banner shows a failed save, else a failed job command, else this.
    virtual void setPrinterNotice(const std::optional<QString>& text) = 0;
    virtual void setCommandError(const std::optional<QString>& text) = 0;
    virtual void setBackupStatus(const QString& text) = 0;
    virtual void setToast(const std::optional<QString>& text) = 0;

    // ---- services -----------------------------------------------------------
    virtual Storage& storage() = 0;
    virtual const AppServices& services() const = 0;
    virtual Clock& clock() const = 0;
    virtual QDateTime now() const = 0;
    virtual std::shared_ptr<CupsBackend> cups() const = 0;
    virtual std::shared_ptr<RenderBackend> render() const = 0;
    // Where the render task writes print files.
    virtual QString spoolFolder() const = 0;
    // Runs `work` on the state's pool (or, given, on `pool`); the closure it
    // returns (if any) runs afterwards on the main thread, while the state
    // lives. The state waits for its own pool when it ends; a part waits for
    // a pool of its own.
    virtual void runInBackground(std::function<std::function<void()>()> work, QThreadPool* pool = nullptr) = 0;

protected:
    ~StateAccess() = default;
};
