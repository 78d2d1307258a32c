/*
 * Tests the simulated roll printer on its own, driving it with a clock that each test moves
 * forward by hand. A submitted PDF is copied into a per-model folder under the given home path and
 * becomes a job whose progress is measured on that clock at four seconds per page, so polling
 * pending() and completed() shows when it is done. Conditions switched with set() either pause
 * that progress or only add warnings, and they decide the snapshot's reasons, inks, enabled flag
 * and state text. Each new instance starts its job ids at 100.
 */
#include "model/AppError.h"
#include "app/SimPrinter.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace {

// The exact AppError message submit() throws while the usb condition is off; used by
// IdsRefusalAndFailedCopies.
const QString kRefused = QStringLiteral("Simülasyon: USB bağlı değil, iş kabul edilmedi.");

// A PDF with `pages` pages, written by Qt's PDF writer.
void writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // newPage() is called only between pages, so the file has exactly `pages` pages, and zero
        // would give an empty writer.
        if (i > 0)
            writer.newPage();
        painter.drawText(100, 100, QString::number(i + 1));
    }
}

// Each test gets its own temporary folder for settings and copies, a ready three-page PDF and a
// fixed starting time, so runs never see each other's files, defaults or ids.
class SimPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The user defaults of this run only.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
        // Only a base path: the simulator adds its per-model subfolder under it, as outFolder() in
        // IdsRefusalAndFailedCopies shows.
        m_home = m_dir.filePath("Belgeler/Kirimat");
        m_pdf3 = m_dir.filePath("uc-sayfa.pdf");
        writePdf(m_pdf3, 3);
        // A fixed local time keeps the command log's timestamp predictable in
        // ConditionsCommandsAndQueue.
        m_now = QDateTime(QDate(2024, 5, 6), QTime(14, 30), Qt::LocalTime);
    }

    // The clock reads m_now on each call, so advance() moves the simulator's time as well; it
    // captures `this`, so it must not be used after the fixture is gone.
    SimPrinter::Clock clock()
    {
        return [this] { return m_now; };
    }
    // Seconds become whole milliseconds, truncated: 6.9 gives 6900 ms and 0.1 gives 100 ms.
    void advance(double seconds) { m_now = m_now.addMSecs(qint64(seconds * 1000)); }

    QTemporaryDir m_dir;
    QString m_home;
    QString m_pdf3;
    QDateTime m_now;
};

// Three pages at four seconds each: the job stays pending at 2, 4, 6, 8 and 10 seconds and is done
// exactly at 12.
TEST_F(SimPrinterTest, ThreePagesTakeTwelveSecondsOfPolling)
{
    SimPrinter sim(clock(), m_home);
    const qint64 job = sim.submit(m_pdf3, QStringLiteral("1 Deneme"));
    for (int t = 2; t < 12; t += 2) {
        advance(2);
        EXPECT_EQ(sim.pending(job), true) << "at " << t << " s";
        EXPECT_FALSE(sim.completed(job));
    }
    advance(2);
    EXPECT_EQ(sim.pending(job), false);
    EXPECT_TRUE(sim.completed(job));
}

// Seconds of polling every second until the three-page job is done, with the
// condition `key` set from second 4 to second 14.
int secondsToFinish(SimPrinter& sim, const QString& pdf, const std::function<void(double)>& advance,
                    const QString& key)
{
    // Progress starts at submission, so t counts seconds since the job was accepted.
    const qint64 job = sim.submit(pdf, QStringLiteral("2 Koşul"));
    for (int t = 1; t <= 60; ++t) {
        advance(1);
        // usb is the one condition that blocks when false, so it is switched the opposite way from
        // the others.
        if (t == 4)
            sim.set(key, key == QLatin1String("usb") ? false : true);
        if (t == 14)
            sim.set(key, key == QLatin1String("usb") ? true : false);
        // pending() returns an optional; the helper dereferences it, relying on the job being
        // known, and gives -1 if the job is not done within 60 seconds.
        if (!*sim.pending(job))
            return t;
    }
    return -1;
}

TEST_F(SimPrinterTest, BlockingConditionsPauseProgressWarningsDoNot)
{
    const auto step = [this](double s) { advance(s); };
    // Warning-only conditions and an unknown key finish at 12, as if nothing was set; blocking
    // ones finish at 22, that is 12 seconds of work plus the 10 lost seconds.
    struct Case {
        const char* key;
        int finishedAt;
    };
    // Blocked from 4 to 14: the progress counted at second 4 stays, the ten
    // seconds after it are lost, and counting resumes at 15.
    const Case cases[] = {
        {"inkLow", 12}, {"maint", 12}, {"jam", 22},  {"media", 22},   {"cover", 22},
        {"inkEmpty", 22}, {"paused", 22}, {"usb", 22}, {"unknown", 12},
    };
    for (const Case& c : cases) {
        // A fresh simulator per case keeps one case's condition and job out of the next, while
        // m_now keeps running on, which does not matter because progress is counted from
        // submission.
        SimPrinter sim(clock(), m_home);
        EXPECT_EQ(secondsToFinish(sim, m_pdf3, step, QString::fromLatin1(c.key)), c.finishedAt) << c.key;
    }
}

TEST_F(SimPrinterTest, HeldJobWaitsAndContinuesAfterRelease)
{
    SimPrinter sim(clock(), m_home);
    const qint64 job = sim.submit(m_pdf3, QStringLiteral("3 Bekle"));
    advance(5);
    // Holding at 5 seconds keeps those 5; the 100 held seconds add nothing, so after release the
    // job needs 12 - 5 = 7 more seconds, still pending at 6.9 and done at 7.0.
    EXPECT_TRUE(sim.hold(job)); // 5 s counted
    advance(100);
    EXPECT_EQ(sim.pending(job), true);
    EXPECT_TRUE(sim.release(job));
    advance(6.9);
    EXPECT_EQ(sim.pending(job), true);
    advance(0.1);
    EXPECT_EQ(sim.pending(job), false);
    EXPECT_TRUE(sim.completed(job));
}

// Cancellation ends the job as not pending but also not completed, even after a minute, so callers
// can tell it apart from a finished job.
TEST_F(SimPrinterTest, CancelledJobNeverFinishes)
{
    SimPrinter sim(clock(), m_home);
    const qint64 job = sim.submit(m_pdf3, QStringLiteral("4 İptal"));
    advance(4);
    EXPECT_TRUE(sim.cancel(job));
    advance(60);
    EXPECT_EQ(sim.pending(job), false);
    EXPECT_FALSE(sim.completed(job));
}

// An id the simulator never issued is neither pending nor completed, and cancel, hold and release
// on it still report success.
TEST_F(SimPrinterTest, UnknownJobsAreNoError)
{
    SimPrinter sim(clock(), m_home);
    EXPECT_EQ(sim.pending(999), false);
    EXPECT_FALSE(sim.completed(999));
    EXPECT_TRUE(sim.cancel(999));
    EXPECT_TRUE(sim.hold(999));
    EXPECT_TRUE(sim.release(999));
}

TEST_F(SimPrinterTest, IdsRefusalAndFailedCopies)
{
    SimPrinter sim(clock(), m_home);
    // A new simulator hands out 100 as its first id.
    EXPECT_EQ(sim.submit(m_pdf3, QStringLiteral("a")), 100);
    sim.set(QStringLiteral("usb"), false);
    try {
        sim.submit(m_pdf3, QStringLiteral("b"));
        ADD_FAILURE() << "accepted while not connected";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), kRefused);
    }
    sim.set(QStringLiteral("usb"), true);
    EXPECT_EQ(sim.submit(m_pdf3, QStringLiteral("b")), 101); // the refusal used no id

    // A folder where the copy should go: the copy fails, its id is gone.
    ASSERT_TRUE(QDir().mkpath(sim.outFolder() + QStringLiteral("/is-102 c.pdf/dolu")));
    // The failed copy throws AppError yet uses up id 102, so the next accepted job gets 103.
    EXPECT_THROW(sim.submit(m_pdf3, QStringLiteral("c")), AppError);
    EXPECT_EQ(sim.pending(102), false);
    EXPECT_EQ(sim.submit(m_pdf3, QStringLiteral("c")), 103);
    // For the default model the copies go into the home path plus "/Simulasyon-D700".
    EXPECT_EQ(sim.outFolder(), m_home + QStringLiteral("/Simulasyon-D700"));
}

TEST_F(SimPrinterTest, CopiesStayInTheirFolder)
{
    SimPrinter sim(clock(), m_home);
    // Slashes in a title become dashes, so path-like titles stay inside the output folder:
    // "../../Kaçak" keeps its dots but gives no path, and "/" alone gives "-".
    sim.submit(m_pdf3, QStringLiteral("12 Ayşe/Kartpostal"));
    sim.submit(m_pdf3, QStringLiteral("../../Kaçak"));
    sim.submit(m_pdf3, QStringLiteral("/"));
    // A customer's long name still gives a copy, cut to the name limit.
    const QString longTitle = QStringLiteral("0000000007 ") + QString(200, QChar(0x015F));
    EXPECT_EQ(sim.submit(m_pdf3, longTitle), 103);
    const QString longName = QDir(sim.outFolder()).entryList({QStringLiteral("is-103 *")}).value(0);
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(QStringLiteral("şş.pdf")));
    // The long copy is removed so the listing below holds only the three short names.
    QFile::remove(sim.outFolder() + QLatin1Char('/') + longName);
    // Listing folders too shows that the "../" title created no subfolder.
    QStringList names = QDir(sim.outFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    EXPECT_EQ(names, (QStringList{"is-100 12 Ayşe-Kartpostal.pdf", "is-101 ..-..-Kaçak.pdf", "is-102 -.pdf"}));
    // Neither the temporary root nor the parent of the home path got a file from the "../../"
    // title.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("Kaçak.pdf")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("Belgeler/Kaçak.pdf")));

    QFile copy(sim.outFolder() + QStringLiteral("/is-100 12 Ayşe-Kartpostal.pdf"));
    QFile original(m_pdf3);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The copy is byte for byte the submitted PDF.
    EXPECT_EQ(copy.readAll(), original.readAll());

    // After a restart ids begin at 100 again and the older copy is replaced.
    const QString onePage = m_dir.filePath("bir.pdf");
    writePdf(onePage, 1);
    // A new instance restarts at id 100, so the same title gives the same file name and the
    // one-page copy overwrites the three-page one, as the equal sizes show.
    SimPrinter restarted(clock(), m_home);
    EXPECT_EQ(restarted.submit(onePage, QStringLiteral("12 Ayşe/Kartpostal")), 100);
    EXPECT_EQ(QFileInfo(copy.fileName()).size(), QFileInfo(onePage).size());
}

TEST_F(SimPrinterTest, PagesComeFromThePdf)
{
    SimPrinter sim(clock(), m_home);
    const QString notPdf = m_dir.filePath("bozuk.pdf");
    {
        QFile f(notPdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir PDF değil");
    }
    const QString five = m_dir.filePath("bes.pdf");
    writePdf(five, 5);
    // A file that cannot be read as a PDF counts as one page, so it is done after 4 seconds; both
    // jobs start at the same moment.
    const qint64 broken = sim.submit(notPdf, QStringLiteral("bozuk"));
    const qint64 longer = sim.submit(five, QStringLiteral("beş"));
    advance(3.9);
    EXPECT_EQ(sim.pending(broken), true);
    advance(0.1);
    EXPECT_EQ(sim.pending(broken), false); // one page
    // The five-page job is still pending at 19.9 seconds and done at 20, that is 5 × 4.
    advance(15.9);
    EXPECT_EQ(sim.pending(longer), true);
    advance(0.1);
    EXPECT_EQ(sim.pending(longer), false); // five pages
}

TEST_F(SimPrinterTest, StatusForEachCondition)
{
    struct Case {
        QStringList on;
        QStringList reasons;
        int yellow; // -1: no inks
        bool warning;
        bool enabled;
    };
    // Warning-only conditions keep the idle state text, while errors, usb off and paused give the
    // warning one. usb off drops all ink levels and reports offline-report, inkEmpty wins over
    // inkLow and leaves only the empty reason, and only paused clears enabled. The last case shows
    // that reasons come in a fixed order, whatever order the conditions were set in.
    const Case cases[] = {
        {{}, {}, 81, false, true},
        {{"usb"}, {"offline-report"}, -1, true, true},
        {{"media"}, {"media-empty-error"}, 81, true, true},
        {{"cover"}, {"cover-open-error"}, 81, true, true},
        {{"jam"}, {"media-jam-error"}, 81, true, true},
        {{"inkLow"}, {"marker-supply-low-warning"}, 6, false, true},
        {{"inkEmpty"}, {"marker-supply-empty-error"}, 0, true, true},
        {{"inkLow", "inkEmpty"}, {"marker-supply-empty-error"}, 0, true, true},
        {{"maint"}, {"marker-waste-almost-full-warning"}, 81, false, true},
        {{"paused"}, {"paused"}, 81, true, false},
        {{"paused", "maint", "jam", "cover", "media", "usb", "inkLow"},
         {"offline-report", "media-empty-error", "cover-open-error", "media-jam-error", "marker-supply-low-warning",
          "marker-waste-almost-full-warning", "paused"},
         -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on.join(QLatin1Char(',')).toStdString());
        SimPrinter sim(clock(), m_home);
        for (const QString& key : c.on)
            sim.set(key, key != QLatin1String("usb"));
        const PrinterSnapshot s = sim.snapshot();
        EXPECT_EQ(s.queue, QStringLiteral("EPSON_SL_D700"));
        EXPECT_TRUE(s.found);
        EXPECT_TRUE(s.accepting);
        EXPECT_EQ(s.enabled, c.enabled);
        // checkedAt is the simulator's clock at the moment of the snapshot.
        EXPECT_EQ(s.checkedAt, m_now);
        EXPECT_EQ(s.reasons, c.reasons);
        EXPECT_EQ(s.stateText, QStringLiteral("printer EPSON_SL_D700 (simülasyon) ")
                                   + (c.warning ? QStringLiteral("uyarıda") : QStringLiteral("boşta")));
        if (c.yellow < 0) {
            EXPECT_TRUE(s.inks.isEmpty());
            continue;
        }
        // All inks but yellow keep fixed levels; yellow is 81 normally, 6 with inkLow and 0 with
        // inkEmpty.
        const QList<InkLevel> inks{
            {"Black", 72, "#000000"},      {"Cyan", 64, "#00A0E9"},       {"Magenta", 58, "#E4007F"},
            {"Yellow", c.yellow, "#FFF100"}, {"Light Cyan", 47, "#7FD3F7"}, {"Light Magenta", 53, "#F29EC2"},
        };
        EXPECT_EQ(s.inks, inks);
    }
}

TEST_F(SimPrinterTest, ConditionsCommandsAndQueue)
{
    SimPrinter sim(clock(), m_home);
    EXPECT_TRUE(sim.get(QStringLiteral("usb")));
    EXPECT_FALSE(sim.get(QStringLiteral("jam")));
    // An unknown key is ignored: setting it true still reads back false.
    sim.set(QStringLiteral("kapak"), true);
    EXPECT_FALSE(sim.get(QStringLiteral("kapak")));

    EXPECT_TRUE(sim.command(QStringLiteral("Clean")));
    sim.set(QStringLiteral("usb"), false);
    // A command sent while disconnected fails and is not logged; each entry is the clock's local
    // time, " · " and the command name.
    EXPECT_FALSE(sim.command(QStringLiteral("PrintSelfTestPage")));
    EXPECT_EQ(sim.commandLog(), QStringList{QStringLiteral("06.05.2024 14:30 · Clean")});

    sim.set(QStringLiteral("paused"), true);
    EXPECT_TRUE(sim.get(QStringLiteral("paused")));
    // enableQueue() clears the paused condition.
    EXPECT_TRUE(sim.enableQueue());
    EXPECT_FALSE(sim.get(QStringLiteral("paused")));
}

TEST_F(SimPrinterTest, CallersOnSeveralThreadsGetDistinctJobs)
{
    // The real clock is used here because the simulator is called from several threads at once.
    SimPrinter sim(&QDateTime::currentDateTime, m_home);
    std::vector<std::future<QList<qint64>>> runs;
    for (int t = 0; t < 4; ++t) {
        runs.push_back(std::async(std::launch::async, [&sim, t, this] {
            QList<qint64> ids;
            for (int i = 0; i < 5; ++i) {
                // Titles differ by thread and round, so every copy gets its own file name.
                ids << sim.submit(m_pdf3, QStringLiteral("%1-%2").arg(t).arg(i));
                sim.snapshot();
                sim.pending(ids.last());
            }
            return ids;
        }));
    }
    QList<qint64> all;
    for (auto& r : runs)
        all << r.get();
    std::sort(all.begin(), all.end());
    QList<qint64> expected;
    for (qint64 id = 100; id < 120; ++id)
        expected << id;
    // Twenty submissions from four threads get ids 100 to 119, each exactly once, and leave twenty
    // copies, so concurrent submits never share an id or a file.
    EXPECT_EQ(all, expected);
    EXPECT_EQ(QDir(sim.outFolder()).entryList(QDir::Files).size(), 20);
}

TEST_F(SimPrinterTest, ModelsAndSwitch)
{
    SimPrinter sim(clock(), m_home);
    // The settings folder is fresh, so no "simulateD700" value exists yet and enabled() reports
    // off.
    EXPECT_FALSE(SimPrinter::enabled());
    EXPECT_EQ(sim.model(), QStringLiteral("D700"));
    EXPECT_EQ(sim.makeModel(), QStringLiteral("EPSON SL-D700"));
    EXPECT_TRUE(sim.papers().isEmpty());

    // setModel() also stores the model under "simModel" in the user settings.
    sim.setModel(QStringLiteral("SHEET"));
    EXPECT_EQ(QSettings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat")).value("simModel").toString(),
              QStringLiteral("SHEET"));
    EXPECT_EQ(sim.makeModel(), QStringLiteral("Canon PIXMA G3410 (sayfa yazıcısı)"));
    const QList<PaperSize> papers = sim.papers();
    QStringList names;
    for (const PaperSize& p : papers)
        names << p.name;
    EXPECT_EQ(names, (QStringList{"4x6.Borderless", "4x6", "5x7.Borderless", "A5", "A4.Borderless", "A4"}));
    // One bordered and one borderless size are checked field by field, fixing their display names,
    // sizes and margins.
    EXPECT_EQ(papers[1], (PaperSize{"4x6", "10 x 15 cm", 101.6, 152.4, 3, 3, 3, 5, false, false}));
    EXPECT_EQ(papers[2], (PaperSize{"5x7.Borderless", "13 x 18 cm (kenarsız)", 127, 177.8, 0, 0, 0, 0, true, false}));

    sim.setModel(QStringLiteral("DE100"));
    EXPECT_EQ(sim.makeModel(), QStringLiteral("FUJIFILM Frontier DE100"));
    // An unknown model gives the D700's make-and-model and no paper list.
    sim.setModel(QStringLiteral("D9999"));
    EXPECT_EQ(sim.makeModel(), QStringLiteral("EPSON SL-D700"));
    EXPECT_TRUE(sim.papers().isEmpty());

    // enabled() reads the setting on every call, so the change shows up at once, with no new
    // instance.
    QSettings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat")).setValue("simulateD700", true);
    EXPECT_TRUE(SimPrinter::enabled());
    QSettings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat")).setValue("simulateD700", false);
    EXPECT_FALSE(SimPrinter::enabled());
}

} // namespace
