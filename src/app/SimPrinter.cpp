/*
 * Simulates a printer for testing without hardware. The on/off switch and the chosen model live in
 * the user defaults. Jobs, failure conditions and the command log live in memory behind m_lock. A
 * submitted PDF is copied into a folder under the documents home and then advances by the injected
 * clock. tick credits elapsed time only while a job is neither held nor blocked, and is run
 * whenever job state is read or a hold changes. Conditions are toggled by short keys through a
 * member-pointer table, and snapshot turns them into state reasons, ink levels and a state text.
 */
#include "app/SimPrinter.h"

#include "model/AppError.h"
#include "model/FileName.h"
#include "model/TextHelpers.h"
#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <qpdf/QPDF.hh>

namespace {

const QString kEnabledKey = QStringLiteral("simulateD700");
const QString kModelKey = QStringLiteral("simModel");
const QString kDefaultModel = QStringLiteral("D700");
const QString kDefaultMakeModel = QStringLiteral("EPSON SL-D700");
const QString kFolderName = QStringLiteral("Simulasyon-D700");

// A fresh QSettings on each call reads the persisted store, so a value written by setModel is seen
// by the next read.
QSettings userDefaults() { return QSettings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat")); }

// Page count by a real PDF reader; a file it cannot open counts as one page.
qint64 pageCount(const QString& pdf)
{
    try {
        QPDF doc;
        doc.setSuppressWarnings(true);
        doc.processFile(QFile::encodeName(pdf).constData());
        return qint64(doc.getAllPages().size());
    } catch (const std::exception&) {
        return 1;
    }
}

} // namespace

// Off unless the switch has been stored as true.
bool SimPrinter::enabled() { return userDefaults().value(kEnabledKey, false).toBool(); }

// Pairs of model code and make-and-model text, searched by makeModel.
const QList<std::pair<QString, QString>>& SimPrinter::models()
{
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("D700"), QStringLiteral("EPSON SL-D700")},
        {QStringLiteral("D800"), QStringLiteral("EPSON SL-D800")},
        {QStringLiteral("D1000"), QStringLiteral("EPSON SL-D1000")},
        {QStringLiteral("D500"), QStringLiteral("EPSON SL-D500")},
        {QStringLiteral("DE100"), QStringLiteral("FUJIFILM Frontier DE100")},
        {QStringLiteral("SHEET"), QStringLiteral("Canon PIXMA G3410 (sayfa yazıcısı)")},
    };
    return list;
}

// Stands in for a driver's option table when job options are built for the simulator.
CUPS::QueueOptions SimPrinter::options()
{
    return CUPS::QueueOptions{
        {QStringLiteral("EPIJ_Qual"), {QStringLiteral("Standard"), QStringLiteral("High")}},
        {QStringLiteral("MediaType"), {QStringLiteral("Glossy"), QStringLiteral("Luster"), QStringLiteral("Matte")}},
        {QStringLiteral("EPIJ_ColorAdjust"), {QStringLiteral("Off"), QStringLiteral("On")}},
    };
}

QStringList SimPrinter::supportedCommands()
{
    return {QStringLiteral("Clean"), QStringLiteral("PrintSelfTestPage"), QStringLiteral("ReportLevels")};
}

SimPrinter& SimPrinter::shared()
{
    static SimPrinter instance;
    return instance;
}

SimPrinter::SimPrinter(Clock clock, QString documentsHome)
    : m_clock(std::move(clock)), m_documentsHome(std::move(documentsHome))
{
}

QString SimPrinter::model() const { return userDefaults().value(kModelKey, kDefaultModel).toString(); }

void SimPrinter::setModel(const QString& code)
{
    QSettings settings = userDefaults();
    settings.setValue(kModelKey, code);
    // sync writes the value out at once instead of waiting for QSettings to flush later.
    settings.sync();
}

// An unknown stored code falls back to the default text rather than failing.
QString SimPrinter::makeModel() const
{
    const QString code = model();
    for (const auto& [c, text] : models()) {
        if (c == code)
            return text;
    }
    return kDefaultMakeModel;
}

PrinterInfo SimPrinter::info() const
{
    const QString text = makeModel();
    QString address = text;
    address.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return PrinterInfo{queue, QStringLiteral("usb://SIM/") + address + QStringLiteral("?serial=SIMULASYON"), text,
                       true};
}

QString SimPrinter::outFolder() const
{
    // An empty injected home falls back to Storage::documentsHome().
    const QString home = m_documentsHome.isEmpty() ? Storage::documentsHome() : m_documentsHome;
    return home + QLatin1Char('/') + kFolderName;
}

QList<PaperSize> SimPrinter::papers() const
{
    // Only the sheet model lists papers. Roll models return none.
    if (model() != QStringLiteral("SHEET"))
        return {};
    return {
        PaperSize{"4x6.Borderless", "10 x 15 cm (kenarsız)", 101.6, 152.4, 0, 0, 0, 0, true, false},
        PaperSize{"4x6", "10 x 15 cm", 101.6, 152.4, 3, 3, 3, 5, false, false},
        PaperSize{"5x7.Borderless", "13 x 18 cm (kenarsız)", 127, 177.8, 0, 0, 0, 0, true, false},
        PaperSize{"A5", "A5", 148, 210, 3, 3, 3, 5, false, false},
        PaperSize{"A4.Borderless", "A4 (kenarsız)", 210, 297, 0, 0, 0, 0, true, false},
        PaperSize{"A4", "A4", 210, 297, 3, 3, 3, 5, false, false},
    };
}

bool SimPrinter::blocked() const
{
    // Low ink and a full maintenance box only add warnings. They do not stop jobs.
    return !m_usbConnected || m_mediaEmpty || m_coverOpen || m_paperJam || m_inkEmpty || m_queuePaused;
}

// Every shown caller holds m_lock, and tick takes no lock itself.
void SimPrinter::tick()
{
    const QDateTime now = m_clock();
    const bool stopped = blocked();
    for (Job& job : m_jobs) {
        if (job.done || job.cancelled)
            continue;
        if (!job.held && !stopped)
            job.progress += job.heldAt.value_or(job.start).msecsTo(now) / 1000.0;
        // Time spent held or blocked is never counted later.
        job.heldAt = now;
        // Example: a 3-page job finishes once 3 × secondsPerPage seconds have been credited.
        if (job.progress >= double(job.pages) * secondsPerPage)
            job.done = true;
    }
}

PrinterSnapshot SimPrinter::snapshot()
{
    std::lock_guard lock(m_lock);
    // Jobs advance whenever the printer is looked at.
    tick();

    PrinterSnapshot s;
    s.queue = queue;
    s.found = true;
    s.accepting = true;
    // The queue always accepts jobs. Pausing only disables it.
    s.enabled = !m_queuePaused;
    s.checkedAt = m_clock();
    // Reasons use the IPP printer-state-reasons keyword form, one per active condition.
    if (!m_usbConnected)
        s.reasons << QStringLiteral("offline-report");
    if (m_mediaEmpty)
        s.reasons << QStringLiteral("media-empty-error");
    if (m_coverOpen)
        s.reasons << QStringLiteral("cover-open-error");
    if (m_paperJam)
        s.reasons << QStringLiteral("media-jam-error");
    // Empty ink replaces the low warning rather than adding to it.
    if (m_inkEmpty)
        s.reasons << QStringLiteral("marker-supply-empty-error");
    else if (m_inkLow)
        s.reasons << QStringLiteral("marker-supply-low-warning");
    if (m_maintenanceFull)
        s.reasons << QStringLiteral("marker-waste-almost-full-warning");
    if (m_queuePaused)
        s.reasons << QStringLiteral("paused");

    // Without USB no ink levels are reported, so PrinterMonitor keeps the last saved ones.
    if (m_usbConnected) {
        // Only yellow follows the ink conditions: zero when empty, a low figure when low.
        const int yellow = m_inkEmpty ? 0 : m_inkLow ? 6 : 81;
        s.inks = {
            InkLevel{"Black", 72, "#000000"},       InkLevel{"Cyan", 64, "#00A0E9"},
            InkLevel{"Magenta", 58, "#E4007F"},     InkLevel{"Yellow", yellow, "#FFF100"},
            InkLevel{"Light Cyan", 47, "#7FD3F7"},  InkLevel{"Light Magenta", 53, "#F29EC2"},
        };
    }
    s.stateText = QStringLiteral("printer EPSON_SL_D700 (simülasyon) ")
                  + (blocked() ? QStringLiteral("uyarıda") : QStringLiteral("boşta"));
    return s;
}

qint64 SimPrinter::submit(const QString& pdf, const QString& title)
{
    std::lock_guard lock(m_lock);
    // Only a missing USB refuses a job. Other blocking conditions accept it, and it waits.
    if (!m_usbConnected)
        throw AppError(QStringLiteral("Simülasyon: USB bağlı değil, iş kabul edilmedi."));

    const QString folder = outFolder();
    QDir().mkpath(folder);
    const qint64 pages = pageCount(pdf);
    // The id is taken before the copy, so a failed copy uses up an id without recording a job.
    const qint64 id = m_nextJob++;

    // The title stays one name inside the folder, within the name limit.
    const QString target = folder + QLatin1Char('/')
                           + fileNameWith(QStringLiteral("is-") + QString::number(id) + QLatin1Char(' '), title,
                                          QStringLiteral(".pdf"));
    // QFile::copy does not overwrite an existing file, so any earlier file of that name is removed
    // first.
    QFile::remove(target);
    QFile source(pdf);
    if (!source.copy(target))
        throw AppError(source.errorString());

    const QDateTime now = m_clock();
    m_jobs.insert(id, Job{pages, now, false, now, false, false, 0});
    return id;
}

std::optional<bool> SimPrinter::pending(qint64 id)
{
    std::lock_guard lock(m_lock);
    tick();
    const auto it = m_jobs.constFind(id);
    // Never empty. An unknown id counts as not pending, and PrinterMonitor then gets false from
    // completed and marks the order uncertain.
    return it != m_jobs.cend() && !it->done && !it->cancelled;
}

// No tick here. The value is done as the last tick left it, and PrinterMonitor asks this right
// after pending has ticked.
bool SimPrinter::completed(qint64 id)
{
    std::lock_guard lock(m_lock);
    const auto it = m_jobs.constFind(id);
    return it != m_jobs.cend() && it->done;
}

std::optional<CUPS::JobState> SimPrinter::state(qint64 id)
{
    std::lock_guard lock(m_lock);
    tick();
    const auto it = m_jobs.constFind(id);
    if (it == m_jobs.cend())
        return std::nullopt;
    if (it->cancelled)
        return CUPS::JobState::cancelled;
    if (it->done)
        return CUPS::JobState::completed;
    if (it->held)
        return CUPS::JobState::held;
    // A job with any credited progress counts as processing, otherwise as pending.
    return it->progress > 0 ? CUPS::JobState::processing : CUPS::JobState::pending;
}

bool SimPrinter::cancel(qint64 id)
{
    std::lock_guard lock(m_lock);
    if (const auto it = m_jobs.find(id); it != m_jobs.end())
        it->cancelled = true;
    // Returns true whether or not the id exists.
    return true;
}

bool SimPrinter::hold(qint64 id) { return setHeld(id, true); }

bool SimPrinter::release(qint64 id) { return setHeld(id, false); }

bool SimPrinter::setHeld(qint64 id, bool held)
{
    std::lock_guard lock(m_lock);
    tick(); // progress up to now counts under the old state
    if (const auto it = m_jobs.find(id); it != m_jobs.end())
        it->held = held;
    return true;
}

bool SimPrinter::enableQueue()
{
    std::lock_guard lock(m_lock);
    // Only clears the paused condition. Other blocking conditions stay.
    m_queuePaused = false;
    return true;
}

bool SimPrinter::command(const QString& text)
{
    std::lock_guard lock(m_lock);
    if (!m_usbConnected)
        return false;
    // Any text is logged with the date. Nothing checks it against supportedCommands.
    m_commandLog << trDate(m_clock()) + QStringLiteral(" · ") + text;
    return true;
}

// Maps a condition key to a member pointer. An unknown key gives a null pointer.
bool SimPrinter::*SimPrinter::condition(const QString& key)
{
    static const QMap<QString, bool SimPrinter::*> fields{
        {QStringLiteral("usb"), &SimPrinter::m_usbConnected},
        {QStringLiteral("media"), &SimPrinter::m_mediaEmpty},
        {QStringLiteral("cover"), &SimPrinter::m_coverOpen},
        {QStringLiteral("jam"), &SimPrinter::m_paperJam},
        {QStringLiteral("inkLow"), &SimPrinter::m_inkLow},
        {QStringLiteral("inkEmpty"), &SimPrinter::m_inkEmpty},
        {QStringLiteral("maint"), &SimPrinter::m_maintenanceFull},
        {QStringLiteral("paused"), &SimPrinter::m_queuePaused},
    };
    return fields.value(key, nullptr);
}

void SimPrinter::set(const QString& key, bool value)
{
    std::lock_guard lock(m_lock);
    // An unknown key changes nothing.
    if (const auto field = condition(key))
        this->*field = value;
}

bool SimPrinter::get(const QString& key) const
{
    std::lock_guard lock(m_lock);
    const auto field = condition(key);
    // An unknown key reads as false.
    return field && this->*field;
}

QStringList SimPrinter::commandLog() const
{
    std::lock_guard lock(m_lock);
    // Returns a copy made under the lock, so the caller's list does not change with later
    // commands.
    return m_commandLog;
}
