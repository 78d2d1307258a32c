/*
 * The fixture builds its AppState from AppServices around shared ManualClock, FakeCups and
 * TestRender objects, so a test keeps handles to the very services the state calls and can move
 * time, change queue and job states and read what was sent. Gates pause CUPS queries, submissions,
 * job commands, renders and backups at set points until the test opens them, while waitUntil and
 * settle pump Qt events until background work hands its results back. SetUp opens the Storage, a
 * test calls makeState, and TearDown settles the state and destroys it before the storage.
 */
#pragma once
// Shared by the application state tests: a clock moved by hand, a CUPS
// stand-in for the tests that need no real server, a renderer that writes
// real PDF files, and an archive in a temporary folder.

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/CupsBackend.h"
#include "app/RenderBackend.h"
#include "printer/CUPS.h"
#include "model/AppError.h"
#include "store/Backup.h"
#include "store/Storage.h"

#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QFuture>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// gtest finds this overload by argument-dependent lookup and uses it to print OrderState values in
// failure messages as their raw text.
inline void PrintTo(OrderState s, std::ostream* os) { *os << s.rawValue().toStdString(); }

// Processes events until `done` holds; false when it never did.
inline bool waitUntil(const std::function<bool()>& done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    // The condition is checked before the deadline, so one that holds at expiry still gives true;
    // each pass handles events for at most 10 ms, then sleeps 2 ms so background threads can run.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Waits until every background task of the state has handed back its result.
inline bool settle(AppState& state) { return waitUntil([&] { return state.backgroundWork() == 0; }); }

// Time that moves only through advance; scheduled calls are kept with their due time and never run
// on their own.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 5, 6), QTime(10, 0)))
        : m_now(std::move(start))
    {
    }

    QDateTime now() const override { return m_now; }

    // Ids start at 1 and rise with each call, so none is reused, even after a cancel. The due time
    // counts from the present in whole milliseconds: 1.5 s gives 1500 ms, 0.0004 s gives 0.
    Id schedule(double seconds, std::function<void()> fn) override
    {
        const Id id = m_next++;
        m_calls[id] = Call{m_now.addMSecs(qint64(seconds * 1000)), std::move(fn)};
        return id;
    }

    // Cancelling an unknown or already run id does nothing.
    void cancel(Id id) override { m_calls.erase(id); }

    // Moves the time forward, running every call that falls due, in order.
    void advance(double seconds)
    {
        const QDateTime end = m_now.addMSecs(qint64(seconds * 1000));
        // The map is scanned afresh after each call, so a call scheduled by a running call also
        // runs in this same advance when it falls due by end. Among equal due times the strict
        // comparison keeps the first in the map, the lowest id.
        for (;;) {
            auto due = m_calls.end();
            for (auto it = m_calls.begin(); it != m_calls.end(); ++it)
                if (it->second.at <= end && (due == m_calls.end() || it->second.at < due->second.at))
                    due = it;
            if (due == m_calls.end())
                break;
            // A call due before the present runs at the present, so the clock never goes back.
            // Example: calls due at +2 s and +1 s with advance(3) run the +1 s call with now at +1
            // s, then the +2 s call at +2 s, and now ends at +3 s.
            m_now = std::max(m_now, due->second.at);
            // The call leaves the map before it runs, so it may cancel or schedule calls without
            // touching the entry being iterated.
            std::function<void()> fn = std::move(due->second.fn);
            m_calls.erase(due);
            fn();
        }
        // Now lands on end whether or not any call fell due.
        m_now = end;
    }

    // Calls still waiting.
    int pending() const { return int(m_calls.size()); }

private:
    struct Call {
        QDateTime at;
        std::function<void()> fn;
    };
    QDateTime m_now;
    std::map<Id, Call> m_calls;
    Id m_next = 1;
};

// A door the background work waits at until the test opens it.
class Gate {
public:
    // The arrival is counted before sleeping, so a test can poll arrived() to learn the work has
    // reached the gate; once opened the gate stays open and every later wait passes at once.
    void wait()
    {
        std::unique_lock lock(m_lock);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open; });
    }
    void open()
    {
        std::lock_guard lock(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    // Read by the test thread while workers may still be arriving, hence the lock.
    int arrived() const
    {
        std::lock_guard lock(m_lock);
        return m_arrived;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_arrived = 0;
};

// The printing system as the tests set it up: queues with their state and
// profile, and the jobs handed in. Safe to use from several threads.
class FakeCups : public CupsBackend {
public:
    // Pending, held and processing are the states jobPending counts as not yet done.
    enum class JobState { pending, held, processing, completed, cancelled };
    struct Job {
        qint64 id = 0;
        QString queue;
        QString title;
        QStringList options;
        JobState state = JobState::pending;
    };

    // A queue that is there, enabled and accepting.
    void addQueue(const QString& name, PrinterKind kind, const QString& device = QStringLiteral("usb://EPSON/SL-D700"),
                  const QList<PaperSize>& papers = {})
    {
        // Adding a queue again under the same name appends a second printer entry, while its state
        // and profile are overwritten.
        std::lock_guard lock(m_lock);
        m_queues.append(PrinterInfo{name, device, kind.title()});
        PrinterSnapshot s;
        s.queue = name;
        s.found = true;
        s.accepting = true;
        s.enabled = true;
        s.stateText = QStringLiteral("idle");
        m_states[name] = s;
        m_profiles[name] = PrinterProfile{name, kind.title(), kind, papers};
    }
    // Operator[] makes a default state for a queue never added, so a test can give a state to a
    // queue printers() does not list.
    void setSnapshot(const QString& name, const std::function<void(PrinterSnapshot&)>& change)
    {
        std::lock_guard lock(m_lock);
        change(m_states[name]);
    }
    // false: every query fails as if the server did not answer.
    void setAnswering(bool answering)
    {
        std::lock_guard lock(m_lock);
        m_answering = answering;
    }
    // Only the query for finished jobs fails.
    void setCompletedAnswering(bool answering)
    {
        std::lock_guard lock(m_lock);
        m_completedAnswering = answering;
    }
    void setSubmitError(std::optional<QString> error)
    {
        std::lock_guard lock(m_lock);
        m_submitError = std::move(error);
    }
    void setJobState(qint64 id, JobState state)
    {
        std::lock_guard lock(m_lock);
        for (Job& j : m_jobs)
            if (j.id == id)
                j.state = state;
    }
    // A job the server holds without the program having sent it (one sent
    // by an earlier run).
    void addJob(const Job& job)
    {
        std::lock_guard lock(m_lock);
        m_jobs.append(job);
    }
    // Removes the job from every list, as if CUPS had forgotten it.
    void forgetJob(qint64 id)
    {
        std::lock_guard lock(m_lock);
        m_jobs.removeIf([&](const Job& j) { return j.id == id; });
    }
    QList<Job> jobs() const
    {
        std::lock_guard lock(m_lock);
        return m_jobs;
    }
    // Goes through jobs(), which copies the list under the lock, so it takes no lock itself.
    std::optional<Job> job(qint64 id) const
    {
        for (const Job& j : jobs())
            if (j.id == id)
                return j;
        return std::nullopt;
    }
    // Counts are kept per method name, with cancelJob for a cancel; a name never called gives 0.
    int calls(const QString& what) const
    {
        std::lock_guard lock(m_lock);
        return m_calls.value(what);
    }
    // When set, snapshot() waits at the gate (the next call only).
    void holdNextSnapshot(std::shared_ptr<Gate> gate)
    {
        std::lock_guard lock(m_lock);
        m_snapshotGate = std::move(gate);
    }

    // The answer is taken when asked; a held query hands it back late.
    PrinterSnapshot snapshot(const QString& queue) override
    {
        std::shared_ptr<Gate> gate;
        PrinterSnapshot answer;
        answer.queue = queue;
        {
            std::lock_guard lock(m_lock);
            ++m_calls[QStringLiteral("snapshot")];
            // The gate is taken and cleared under the lock, so only the next call waits at it and
            // a second call passes straight through.
            gate = std::exchange(m_snapshotGate, nullptr);
            // When not answering or the queue is unknown, the answer keeps default values apart
            // from the queue name.
            if (m_answering && m_states.contains(queue))
                answer = m_states[queue];
        }
        if (gate)
            gate->wait();
        return answer;
    }
    // Not answering gives an empty list, as though no queue existed.
    QList<PrinterInfo> printers() override
    {
        std::lock_guard lock(m_lock);
        ++m_calls[QStringLiteral("printers")];
        return m_answering ? m_queues : QList<PrinterInfo>{};
    }
    std::optional<PrinterInfo> autoD700() override
    {
        std::lock_guard lock(m_lock);
        ++m_calls[QStringLiteral("autoD700")];
        // The calling thread is recorded before the answering check, so autoThread also shows a
        // failed call's thread.
        m_autoThread = QThread::currentThread();
        if (!m_answering)
            return std::nullopt;
        // The first roll queue in the order added wins.
        for (const PrinterInfo& p : m_queues)
            if (p.kind().isRoll())
                return p;
        return std::nullopt;
    }
    QThread* autoThread() const
    {
        std::lock_guard lock(m_lock);
        return m_autoThread;
    }
    PrinterProfile profile(const QString& queue, const QString&, const QString&) override
    {
        std::lock_guard lock(m_lock);
        ++m_calls[QStringLiteral("profile")];
        // An unknown queue gives a default PrinterProfile.
        return m_profiles.value(queue);
    }
    // When set, the next job query waits at the gate before it asks.
    void holdNextJobQuery(std::shared_ptr<Gate> gate)
    {
        std::lock_guard lock(m_lock);
        m_jobGate = std::move(gate);
    }
    std::optional<bool> jobPending(const QString&, qint64 id) override
    {
        std::shared_ptr<Gate> gate;
        {
            std::lock_guard lock(m_lock);
            // The gate is waited at before the call is counted and the jobs are read, so a held
            // query sees the jobs as they stand when the gate opens, and calls() does not count it
            // until then.
            gate = std::exchange(m_jobGate, nullptr);
        }
        if (gate)
            gate->wait();
        std::lock_guard lock(m_lock);
        ++m_calls[QStringLiteral("jobPending")];
        if (!m_answering)
            return std::nullopt;
        for (const Job& j : m_jobs)
            if (j.id == id)
                return j.state == JobState::pending || j.state == JobState::held
                       || j.state == JobState::processing;
        // A job the server no longer knows counts as not pending while the server answers.
        return false;
    }
    std::optional<CUPS::JobState> jobState(const QString&, qint64 id) override
    {
        std::lock_guard lock(m_lock);
        ++m_calls[QStringLiteral("jobState")];
        if (!m_answering)
            return std::nullopt;
        for (const Job& j : m_jobs)
            if (j.id == id)
                switch (j.state) {
                case JobState::pending: return CUPS::JobState::pending;
                case JobState::held: return CUPS::JobState::held;
                case JobState::processing: return CUPS::JobState::processing;
                case JobState::completed: return CUPS::JobState::completed;
                case JobState::cancelled: return CUPS::JobState::cancelled;
                }
        // Unlike jobPending, an unknown job gives no state at all.
        return std::nullopt;
    }
    std::optional<bool> jobCompleted(const QString&, qint64 id) override
    {
        std::lock_guard lock(m_lock);
        ++m_calls[QStringLiteral("jobCompleted")];
        // Either switch makes this query fail, while jobState and jobPending still answer.
        if (!m_answering || !m_completedAnswering)
            return std::nullopt;
        for (const Job& j : m_jobs)
            if (j.id == id)
                return j.state == JobState::completed;
        return false;
    }
    // The preset's name becomes the media option, and the calibration option is added only when
    // the program matches colours itself; nothing is counted.
    QStringList jobOptions(const QString&, const Preset& preset, const PrintGeometry&, bool appColorMatching) override
    {
        QStringList out{QStringLiteral("-o"), QStringLiteral("media=") + preset.name};
        if (appColorMatching)
            out << QStringLiteral("-o") << QStringLiteral("cm-calibration");
        return out;
    }
    // When set, the next submission waits at the gate after CUPS took the job.
    void holdNextSubmit(std::shared_ptr<Gate> gate)
    {
        std::lock_guard lock(m_lock);
        m_submitGate = std::move(gate);
    }
    qint64 submit(const QString& queue, const QString& pdf, const QString& title, const QStringList& options) override
    {
        std::shared_ptr<Gate> gate;
        Job j;
        {
            std::lock_guard lock(m_lock);
            ++m_calls[QStringLiteral("submit")];
            // The set error is thrown before the file check and before any job is recorded, so a
            // refused submission leaves the job list and the id counter untouched.
            if (m_submitError)
                throw AppError(*m_submitError);
            if (!QFileInfo(pdf).isFile())
                throw AppError(QStringLiteral("no file"));
            // Ids start at 41 and rise by one per accepted submission: the third job gets 43.
            j = Job{m_nextJob++, queue, title, options, JobState::pending};
            m_jobs.append(j);
            // With the uncertain flag the job is already listed and its id used, yet the caller
            // gets no id back.
            if (m_submitUncertain)
                throw CUPS::SubmitUncertain(QStringLiteral("Gönderim sonucu okunamadı; iş kabul edilmiş olabilir."));
            // The gate is waited at only after the lock is released, so other queries can run and
            // see the new pending job while submit is held.
            gate = std::exchange(m_submitGate, nullptr);
        }
        if (gate)
            gate->wait();
        return j.id;
    }
    // When set, the next job command (cancel, hold, release) waits at the gate.
    void holdNextCommand(std::shared_ptr<Gate> gate)
    {
        std::lock_guard lock(m_lock);
        m_commandGate = std::move(gate);
    }
    // false: job commands fail as a refused cancel or lp -H would.
    void setCommandsSucceed(bool succeed)
    {
        std::lock_guard lock(m_lock);
        m_commandsSucceed = succeed;
    }
    // The job commands in the order they reached the server: "hold 41", …
    QStringList commandLog() const
    {
        std::lock_guard lock(m_lock);
        return m_commandLog;
    }
    // When set, submissions end as if lp timed out after taking the job.
    void setSubmitUncertain(bool uncertain)
    {
        std::lock_guard lock(m_lock);
        m_submitUncertain = uncertain;
    }
    bool cancelJob(const QString&, qint64 id) override
    {
        return jobCommand(QStringLiteral("cancel"), id, [](Job& j) { j.state = JobState::cancelled; });
    }
    bool hold(const QString&, qint64 id) override
    {
        // Hold changes only a pending job and release only a held one; other states stay, though
        // the command still reports success.
        return jobCommand(QStringLiteral("hold"), id, [](Job& j) {
            if (j.state == JobState::pending)
                j.state = JobState::held;
        });
    }
    bool release(const QString&, qint64 id) override
    {
        return jobCommand(QStringLiteral("release"), id, [](Job& j) {
            if (j.state == JobState::held)
                j.state = JobState::pending;
        });
    }
    bool enable(const QString& queue) override
    {
        std::lock_guard lock(m_lock);
        ++m_calls[QStringLiteral("enable")];
        // The queue is counted and marked enabled even when not answering; only the result reports
        // the failure.
        m_states[queue].enabled = true;
        return m_answering;
    }
    QStringList supportedCommands(const QString&) override { return {QStringLiteral("Clean")}; }
    // Logged in the same list as the job commands, with "command " before the name, and logged
    // even when the server does not answer.
    bool sendCommand(const QString&, const QString& command)
        override
    {
        std::lock_guard lock(m_lock);
        m_commandLog << QStringLiteral("command ") + command;
        return m_answering;
    }

private:
    bool jobCommand(const QString& what, qint64 id, const std::function<void(Job&)>& change)
    {
        std::shared_ptr<Gate> gate;
        {
            std::lock_guard lock(m_lock);
            gate = std::exchange(m_commandGate, nullptr);
        }
        if (gate)
            gate->wait();
        std::lock_guard lock(m_lock);
        // Every command is counted and logged in arrival order even when set to fail, and an id no
        // job has still succeeds.
        ++m_calls[what == QLatin1String("cancel") ? QStringLiteral("cancelJob") : what];
        m_commandLog << what + QLatin1Char(' ') + QString::number(id);
        if (!m_commandsSucceed)
            return false;
        for (Job& j : m_jobs)
            if (j.id == id)
                change(j);
        return true;
    }

    // One lock guards every field below; gates are waited at only outside it, so a held call never
    // blocks the others.
    mutable std::mutex m_lock;
    QStringList m_commandLog;
    std::shared_ptr<Gate> m_commandGate;
    bool m_commandsSucceed = true;
    bool m_submitUncertain = false;
    QList<PrinterInfo> m_queues;
    QMap<QString, PrinterSnapshot> m_states;
    QMap<QString, PrinterProfile> m_profiles;
    QList<Job> m_jobs;
    QMap<QString, int> m_calls;
    qint64 m_nextJob = 41;
    bool m_answering = true;
    bool m_completedAnswering = true;
    std::optional<QString> m_submitError;
    std::shared_ptr<Gate> m_snapshotGate;
    std::shared_ptr<Gate> m_submitGate;
    std::shared_ptr<Gate> m_jobGate;
    QThread* m_autoThread = nullptr;
};

// The real image size and ICC calls; the print PDF written with Qt's PDF
// writer, one page per copy, through a temporary file like the real one.
class TestRender : public RenderBackend {
public:
    // Sizes come from the system backend, so they are those of the real files.
    std::optional<QSize> imageSize(const QString& path) override { return RenderBackend::system()->imageSize(path); }
    // Each kind set is also kept in a history list next to the current one.
    void setProfileKind(PrinterKind kind) override
    {
        std::lock_guard lock(m_lock);
        m_kind = kind;
        m_kinds.append(kind);
    }
    PrinterKind profileKind() const
    {
        std::lock_guard lock(m_lock);
        return m_kind;
    }
    // The media that have a profile: the colour space names the kind at lookup.
    void setProfiledMedia(const QStringList& media)
    {
        std::lock_guard lock(m_lock);
        m_media = media;
    }
    std::optional<OutputSpace> colorSpace(const QString& media) override
    {
        std::lock_guard lock(m_lock);
        // Every lookup is recorded, found or not. Example: with kind raw value k and media "10x15"
        // the lookup reads "k/10x15", and a profiled medium gets the colour space name "k-10x15".
        m_lookups.append(m_kind.rawValue() + QLatin1Char('/') + media);
        if (!m_media.contains(media))
            return std::nullopt;
        // The colour space itself is always sRGB; only its name follows kind and medium.
        return OutputSpace{ColorSpace::sRGB(), m_kind.rawValue() + QLatin1Char('-') + media};
    }
    // The next render waits at the gate after its first page.
    void holdNextRender(std::shared_ptr<Gate> gate)
    {
        std::lock_guard lock(m_lock);
        m_gate = std::move(gate);
    }
    // What writePDF got: "icc" or "srgb", one per render.
    QStringList spaces() const
    {
        std::lock_guard lock(m_lock);
        return m_spaces;
    }
    // "<kind>/<media>" per colour space lookup.
    QStringList lookups() const
    {
        std::lock_guard lock(m_lock);
        return m_lookups;
    }

    qint64 writePDF(const Order& order, const Storage& storage, const QString& target,
                    const std::optional<ColorSpace>& space, const std::function<bool()>& isCancelled) override
    {
        std::shared_ptr<Gate> gate;
        {
            std::lock_guard lock(m_lock);
            gate = std::exchange(m_gate, nullptr);
            // The space is recorded before the sheet check, so even a refused render adds to
            // spaces().
            m_spaces.append(space ? QStringLiteral("icc") : QStringLiteral("srgb"));
        }
        if (order.totalSheets() < 1)
            throw AppError(QStringLiteral("Basılacak adet yok."));
        // A hidden file with an upper-case UUID name in the target's own folder, so the final
        // rename stays in one folder and the target never holds a half-written PDF.
        const QString temp = QFileInfo(target).absolutePath() + QStringLiteral("/.")
                             + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".pdf");
        qint64 pages = 0;
        {
            QPdfWriter writer(temp);
            // At 72 units per inch the 102×152 mm page is about 289×431 units; each copy draws the
            // image into its top-left 200×300.
            writer.setPageSize(QPageSize(QSizeF(102, 152), QPageSize::Millimeter));
            writer.setResolution(72);
            QPainter painter;
            for (const PhotoItem& photo : order.photos) {
                // Photos with no copies are skipped, and the cancel check runs once per photo,
                // before its image is read, not once per copy.
                if (photo.copies < 1)
                    continue;
                if (isCancelled()) {
                    if (painter.isActive())
                        painter.end();
                    QFile::remove(temp);
                    throw AppError(QStringLiteral("Hazırlık durduruldu."));
                }
                const QImage image(storage.assetURL(photo.asset));
                if (image.isNull()) {
                    if (painter.isActive())
                        painter.end();
                    QFile::remove(temp);
                    throw AppError(photo.originalName + QStringLiteral(" arşivde bulunamadı."));
                }
                for (qint64 c = 0; c < photo.copies; ++c) {
                    // The painter begins only at the first page and each later copy starts a new
                    // page: copies of 2 and 3 give 5 pages.
                    if (pages == 0) {
                        if (!painter.begin(&writer))
                            throw AppError(QStringLiteral("PDF yazılamadı."));
                    } else {
                        writer.newPage();
                    }
                    painter.drawImage(QRectF(0, 0, 200, 300), image);
                    ++pages;
                    // The gate is reached after the first page is drawn, with the temporary file
                    // still open and the target untouched.
                    if (pages == 1 && gate)
                        gate->wait();
                }
            }
            if (painter.isActive())
                painter.end();
        }
        // When every photo had fewer than one copy, the temporary file is removed and the same
        // error as an order with no sheets is thrown.
        if (pages == 0) {
            QFile::remove(temp);
            throw AppError(QStringLiteral("Basılacak adet yok."));
        }
        // QFile::rename does not overwrite an existing file, so an earlier PDF at the target is
        // removed first.
        QFile::remove(target);
        if (!QFile::rename(temp, target)) {
            QFile::remove(temp);
            throw AppError(QStringLiteral("PDF yazılamadı."));
        }
        return pages;
    }

private:
    mutable std::mutex m_lock;
    PrinterKind m_kind = PrinterKind::epsonD700;
    QList<PrinterKind> m_kinds;
    QStringList m_media;
    QStringList m_spaces;
    QStringList m_lookups;
    std::shared_ptr<Gate> m_gate;
};

// A small JPEG of one colour.
inline QString writeJpeg(const QString& path, int w = 60, int h = 40, QColor color = QColor(200, 80, 40))
{
    // The folder is made first so any path under the temporary folder can be written; a failed
    // save is reported but the test goes on, and the path is returned so the call can be nested.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(image.save(path, "JPG")) << path.toStdString();
    return path;
}

// An archive in a temporary folder with the home, documents and mount
// table of the run pointed into it.
class AppStateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only paths are set here; openStorage opens the Storage at root, and the documents path
        // goes only to the services.
        root = dir.filePath(QStringLiteral("Arşiv.nosync"));
        docs = dir.filePath(QStringLiteral("Belgeler/Kirimat"));
        openStorage();
    }

    // Can be called again to open the same archive folder afresh.
    void openStorage() { storage = std::make_unique<Storage>(root); }

    // Clock, CUPS and render are the shared objects the test holds, so changes made through them
    // reach the state at once.
    AppServices services()
    {
        AppServices s;
        s.clock = clock;
        s.cups = cups;
        s.render = render;
        // The update check always reports the program as current, at once.
        s.updateCheck = [] {
            return QtFuture::makeReadyFuture(Updater::CheckResult{Updater::CheckResult::Outcome::Current, {}, {}});
        };
        s.backup = [this](const Storage& storage, const QString& folder, const QString& version) {
            ++backupCalls;
            // Running counts the backups in progress; the loop raises mostBackupsAtOnce to it
            // unless a higher value is already stored, as compare_exchange_weak reloads seen on
            // failure. Example: two overlapping backups leave a most of 2.
            const int running = ++backupsRunning;
            int seen = mostBackupsAtOnce;
            while (running > seen && !mostBackupsAtOnce.compare_exchange_weak(seen, running)) {
            }
            // Only the first backup to get here takes the gate and waits; later ones go straight
            // on.
            if (std::shared_ptr<Gate> gate = std::exchange(backupGate, nullptr))
                gate->wait();
            try {
                const QString made = Backup::make(storage, folder, version);
                // Backups counts only finished backups; backupsRunning falls on both paths and the
                // error goes back to the caller.
                ++backups;
                --backupsRunning;
                return made;
            } catch (...) {
                --backupsRunning;
                throw;
            }
        };
        s.documentsHome = docs;
        s.homeFolder = dir.filePath(QStringLiteral("ev"));
        s.fstab = dir.filePath(QStringLiteral("fstab"));
        return s;
    }

    AppState& makeState()
    {
        // The old state is destroyed before the new one is built, so two states never share the
        // storage.
        state.reset();
        state = std::make_unique<AppState>(*storage, services());
        return *state;
    }

    // A photo in the store and an order holding it.
    Order storedPhotoOrder(const QString& id, OrderState st = OrderState::ready, qint64 copies = 1)
    {
        // The JPEG is written under src/ in the temporary folder and imported into the store,
        // whose asset name the photo then carries.
        const QString asset = storage->importAsset(
            writeJpeg(dir.filePath(QStringLiteral("src/") + id + QStringLiteral(".jpg"))));
        Order o{.id = id, .created = clock->now(), .state = st, .preset = Preset{1, QStringLiteral("10x15"), 102, 152},
                .rollWidth = 152};
        // Takes the last two characters of the id: "A-07" gives "Müşteri 07".
        o.customer = QStringLiteral("Müşteri ") + id.right(2);
        // The pixel size matches writeJpeg's default of 60×40.
        o.photos.append(PhotoItem{.asset = asset, .originalName = id + QStringLiteral(".jpg"), .copies = copies,
                                  .pixelWidth = 60, .pixelHeight = 40});
        return o;
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(root).filePath(name));
        // A failed ASSERT returns only from this helper; the test itself goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QByteArray readFile(const QString& name) const
    {
        QFile f(QDir(root).filePath(name));
        // A missing or unreadable file reads as empty, just like an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Reads the order back from the storage's database, not from the state.
    std::optional<Order> archived(const QString& id) { return storage->db().order(id); }

    void TearDown() override
    {
        // Background tasks hand back their results before the state goes, and the state goes
        // before the storage.
        if (state)
            settle(*state);
        state.reset();
        storage.reset();
    }

    // Declared first, so it is destroyed last, after everything placed in it.
    QTemporaryDir dir;
    QString root;
    QString docs;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeCups> cups = std::make_shared<FakeCups>();
    std::shared_ptr<TestRender> render = std::make_shared<TestRender>();
    std::unique_ptr<Storage> storage;
    std::unique_ptr<AppState> state;
    std::atomic<int> backups = 0;         // backups made
    std::atomic<int> backupCalls = 0;     // backups begun
    std::atomic<int> backupsRunning = 0;
    std::atomic<int> mostBackupsAtOnce = 0;
    std::shared_ptr<Gate> backupGate;      // the next backup waits here (set before it starts)
};
