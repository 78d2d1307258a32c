// Print jobs, job and queue commands against the private CUPS of
// tests/cups-harness, whose roll queue ends at an ippeveprinter.
#include "CupsHarness.h"
#include "model/AppError.h"
#include "model/Preset.h"
#include "printer/CUPS.h"
#include "printer/PrinterFixture.h"
#include "printer/PrintGeometry.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

using CupsHarness::rollQueue;
using CupsHarness::sheetQueue;
using PrinterFixture::fixedOptions;
using PrinterFixture::o;
using PrinterFixture::preset;

// Polls until `done` holds; the harness prints a page in about two seconds.
bool eventually(const std::function<bool()>& done, int seconds = 90)
{
    // Checks four times a second for `seconds` seconds, 360 polls by default. The final check
    // after the loop lets a condition that turns true right at the deadline still count.
    for (int i = 0; i < seconds * 4; ++i) {
        if (done())
            return true;
        QThread::msleep(250);
    }
    return done();
}

// The job's attributes as the server keeps them (asked as their owner).
CUPS::IppObject jobAttributes(qint64 job, const QStringList& names)
{
    // The job id goes into the request in decimal, next to the requesting user, so the
    // Get-Job-Attributes request is tied to that one job.
    const QString test = CUPS::ippTest(QStringLiteral("Get-Job-Attributes"), names,
                                       QStringLiteral("  ATTR integer job-id ") + QString::number(job)
                                           + QStringLiteral("\n  ATTR name requesting-user-name root"));
    const CUPS::IppResponse r = CUPS::ipp(QStringLiteral("ipp://localhost/printers/") + rollQueue, test);
    // value(0) gives an empty object when the response holds none, so a missing job reads as empty
    // attribute values.
    return r.objects.value(0);
}

QStringList commandFiles()
{
    // Lists the command files left in the temporary directory. MaintenanceCommands compares this
    // list before and after sending, so every command file must be removed, even after a refused
    // command.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("krm-komut-*")}, QDir::Files);
}

class CUPSJobsTest : public CupsHarness::Test {
protected:
    // ++count gives every PDF a new name in the per-test directory. The names hold a space and a
    // non-ASCII letter, and newPage runs only between pages, so the file has exactly `pages`
    // pages.
    QString writePdf(int pages = 1)
    {
        const QString path = dir.filePath(QStringLiteral("sipariş %1.pdf").arg(++count));
        QPdfWriter w(path);
        w.setPageSize(QPageSize(QSizeF(152, 102), QPageSize::Millimeter));
        QPainter p(&w);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                w.newPage();
            p.fillRect(QRect(0, 0, 300, 200), Qt::darkMagenta);
        }
        // Ending the painter finishes the PDF before its path is handed to submit.
        p.end();
        return path;
    }

    QTemporaryDir dir;
    int count = 0;
};

TEST_F(CUPSJobsTest, QueueOptions)
{
    // Each option maps to its choices in the order the queue lists them. An unknown queue gives an
    // empty map rather than an error.
    const CUPS::QueueOptions roll = CUPS::options(rollQueue);
    EXPECT_EQ(roll, (CUPS::QueueOptions{
                        {QStringLiteral("PageSize"),
                         {QStringLiteral("EPKG"), QStringLiteral("EP6x4LabRoll.LRoll"), QStringLiteral("EP6x4LabRoll"),
                          QStringLiteral("EP6x8LabRoll"), QStringLiteral("EP5x7LabRoll")}},
                        {QStringLiteral("EPIJ_Qual"), {QStringLiteral("Standard"), QStringLiteral("High")}},
                        {QStringLiteral("MediaType"),
                         {QStringLiteral("Glossy"), QStringLiteral("Luster"), QStringLiteral("Matte")}},
                        {QStringLiteral("EPIJ_ColorAdjust"), {QStringLiteral("Off"), QStringLiteral("On")}},
                    }));
    EXPECT_TRUE(CUPS::options(QStringLiteral("Yok_Boyle_Kuyruk")).isEmpty());
}

TEST_F(CUPSJobsTest, JobOptionsForTheQueues)
{
    // the driver's own borderless roll size, read from the queue's PPD as the server hands it out
    const Preset borderless = preset(102, 152, -1, 2, "Luster");
    // The expected list is ordered with the size options first, then fixedOptions, then the
    // driver's colour, quality, media type and colour-adjust choices.
    EXPECT_EQ(CUPS::jobOptions(rollQueue, borderless, PrintGeometry::make(borderless, 152)),
              o({"PageSize=EP6x4LabRoll", "media=EP6x4LabRoll", "orientation-requested=3"}) + fixedOptions
                  + o({"AP_ColorMatchingMode=AP_ApplicationColorMatching", "EPIJ_Qual=High", "MediaType=Luster",
                       "EPIJ_ColorAdjust=Off"}));

    // no PPD text: the page's own size in points, whatever the locale's decimal sign
    const Preset white = preset(152, 102, 0);
    // The custom size is in points, with a dot and four decimals. 152 mm / 25.4 × 72 = 430.8661
    // and 102 mm gives 289.1339, as width × height.
    EXPECT_EQ(CUPS::jobOptions(rollQueue, white, PrintGeometry::make(white, 152), true, QString()),
              o({"PageSize=Custom.430.8661x289.1339", "media=Custom.430.8661x289.1339", "orientation-requested=3"})
                  + fixedOptions
                  + o({"AP_ColorMatchingMode=AP_ApplicationColorMatching", "EPIJ_Qual=Standard", "MediaType=Glossy",
                       "EPIJ_ColorAdjust=Off"}));

    // sheet papers on the office printer, which offers no quality, media type or colour choice
    const Preset print = preset(127, 178, 0);
    const PaperSize a4{QStringLiteral("A4"), QStringLiteral("A4"), 210, 297, 3, 3, 3, 5};
    // The sheet queue gets media before PageSize and none of the driver choices.
    EXPECT_EQ(CUPS::jobOptions(sheetQueue, print, PrintGeometry::make(print, 152, a4), false),
              o({"media=A4", "PageSize=A4"}) + fixedOptions);
    PaperSize custom{QStringLiteral("Custom.100x150"), QStringLiteral("100 × 150 mm"), 100, 150};
    custom.custom = true;
    const Preset small = preset(100, 150, 0);
    // For a custom paper only a PageSize in points is sent: 100 mm → 283.4646 and 150 mm →
    // 425.1969, with no media option.
    EXPECT_EQ(CUPS::jobOptions(sheetQueue, small, PrintGeometry::make(small, 152, custom), false),
              o({"PageSize=Custom.283.4646x425.1969"}) + fixedOptions);
}

TEST_F(CUPSJobsTest, SubmitAndFollowAJob)
{
    const Preset p = preset(102, 152, -1);
    const QStringList options = CUPS::jobOptions(rollQueue, p, PrintGeometry::make(p, 152));
    // the customer's name reaches lp as the title and nothing else
    const QString title = QStringLiteral("-o media=A4 Ayşe Işık; rm -rf /");
    const qint64 job = CUPS::submit(rollQueue, writePdf(2), title, options);
    ASSERT_GT(job, 0);
    // Right after submit the job is pending and not completed. Both answers are optionals, so a
    // failed query would show as nullopt rather than false.
    EXPECT_EQ(CUPS::jobPending(rollQueue, job), std::optional<bool>(true));
    EXPECT_EQ(CUPS::jobCompleted(rollQueue, job), std::optional<bool>(false));

    const CUPS::IppObject attrs = jobAttributes(job, {QStringLiteral("job-name"), QStringLiteral("media"),
                                                      QStringLiteral("PageSize"), QStringLiteral("EPIJ_ColorAdjust")});
    // The title arrives unchanged as the job name, even though it holds option-like text and a
    // command separator.
    EXPECT_EQ(attrs.value(QStringLiteral("job-name")), title);
    EXPECT_EQ(attrs.value(QStringLiteral("media")), QStringLiteral("EP6x4LabRoll"));
    EXPECT_EQ(attrs.value(QStringLiteral("PageSize")), QStringLiteral("EP6x4LabRoll"));
    EXPECT_EQ(attrs.value(QStringLiteral("EPIJ_ColorAdjust")), QStringLiteral("Off"));

    // The harness needs a few seconds per page, so the test waits for the job to leave the pending
    // states before checking completion.
    ASSERT_TRUE(eventually([&] { return CUPS::jobPending(rollQueue, job) == std::optional<bool>(false); }));
    EXPECT_EQ(CUPS::jobCompleted(rollQueue, job), std::optional<bool>(true));
    EXPECT_EQ(CUPS::jobState(rollQueue, job), CUPS::JobState::completed);
    // a finished job can be neither held nor cancelled
    EXPECT_FALSE(CUPS::hold(rollQueue, job));
    EXPECT_FALSE(CUPS::cancelJob(rollQueue, job));
    // the stand-in printer got a PDF
    QFile printed(CupsHarness::base() + QStringLiteral("/ctl/last-job"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5).startsWith("%PDF-"));
}

TEST_F(CUPSJobsTest, SubmitRefused)
{
    const QString pdf = writePdf();
    // Maps each outcome to one string. SubmitUncertain is caught before AppError so an uncertain
    // result gets its own prefix and is never read as a refusal.
    const auto refusal = [&](const QString& queue, const QString& file) {
        try {
            CUPS::submit(queue, file, QStringLiteral("Ret"), {});
        } catch (const CUPS::SubmitUncertain& e) {
            return QStringLiteral("uncertain: ") + e.message();
        } catch (const AppError& e) {
            return e.message();
        }
        return QStringLiteral("accepted");
    };
    // lp's complaint on standard error follows the message unchanged
    EXPECT_EQ(refusal(QStringLiteral("Yok_Boyle_Kuyruk"), pdf),
              QStringLiteral("Yazıcı işi kabul etmedi: /usr/bin/lp: Error - The printer or class does not exist.\n"));
    // A missing file is refused by lp, with lp's own text after the prefix.
    EXPECT_TRUE(refusal(rollQueue, dir.filePath(QStringLiteral("yok.pdf")))
                    .startsWith(QStringLiteral("Yazıcı işi kabul etmedi: /usr/bin/lp: ")));
    // a queue name that looks like an option is still only the queue name
    EXPECT_TRUE(refusal(QStringLiteral("-E"), pdf).startsWith(QStringLiteral("Yazıcı işi kabul etmedi: ")));

    // The queue is made to refuse new jobs, then set back to ready so later tests find it
    // accepting.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("not-accepting")}));
    const QString rejected = refusal(rollQueue, pdf);
    EXPECT_TRUE(rejected.startsWith(QStringLiteral("Yazıcı işi kabul etmedi: /usr/bin/lp: "))) << rejected.toStdString();
    EXPECT_TRUE(rejected.contains(QLatin1String("not accepting"))) << rejected.toStdString();
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("ready")}));
}

// A server that takes the connection but never answers may still have taken
// the job: the outcome is unknown, never a refusal.
TEST_F(CUPSJobsTest, SubmitTimedOutIsUncertain)
{
    const QString pdf = writePdf();
    // The frozen server takes the connection without answering. The thaw comes before the
    // expectations, so the server runs again even when one of them fails.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("cupsd-freeze")}));
    bool uncertain = false;
    QString message;
    try {
        // The fifth argument, 3, limits the wait so the frozen server ends the call quickly.
        CUPS::submit(rollQueue, pdf, QStringLiteral("Donmuş"), {}, 3);
    } catch (const CUPS::SubmitUncertain& e) {
        uncertain = true;
        message = e.message();
    } catch (const AppError& e) {
        message = e.message();
    }
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("cupsd-thaw")}));
    EXPECT_TRUE(uncertain) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("kabul edilmiş olabilir"))) << message.toStdString();
    EXPECT_FALSE(message.startsWith(QStringLiteral("Yazıcı işi kabul etmedi")));
}

// On a paused queue a job waits: hold, release and cancel act on it, and
// enabling the queue makes it ready again.
TEST_F(CUPSJobsTest, HoldReleaseCancelAndEnable)
{
    // A stopped queue keeps the job pending, which leaves it open to hold, release and cancel.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("stopped")}));
    const qint64 job = CUPS::submit(rollQueue, writePdf(), QStringLiteral("Bekleyen"), {});
    // Reads the server's raw job-state keyword, to compare with the values CUPS::jobState maps it
    // to: pending-held to held and canceled to cancelled.
    const auto state = [&] { return jobAttributes(job, {QStringLiteral("job-state")}).value(QStringLiteral("job-state")); };
    EXPECT_EQ(state(), QStringLiteral("pending"));
    EXPECT_EQ(CUPS::jobState(rollQueue, job), CUPS::JobState::pending);

    EXPECT_TRUE(CUPS::hold(rollQueue, job));
    EXPECT_EQ(state(), QStringLiteral("pending-held"));
    EXPECT_EQ(CUPS::jobState(rollQueue, job), CUPS::JobState::held);
    // A held job still counts as pending.
    EXPECT_EQ(CUPS::jobPending(rollQueue, job), std::optional<bool>(true));
    EXPECT_TRUE(CUPS::release(rollQueue, job));
    EXPECT_EQ(state(), QStringLiteral("pending"));
    EXPECT_TRUE(CUPS::cancelJob(rollQueue, job));
    EXPECT_EQ(state(), QStringLiteral("canceled"));
    EXPECT_EQ(CUPS::jobState(rollQueue, job), CUPS::JobState::cancelled);
    // An unknown job id gives nullopt rather than a state.
    EXPECT_EQ(CUPS::jobState(rollQueue, 987654), std::nullopt);
    // A cancelled job is neither pending nor completed, and it can no longer be released.
    EXPECT_EQ(CUPS::jobPending(rollQueue, job), std::optional<bool>(false));
    EXPECT_EQ(CUPS::jobCompleted(rollQueue, job), std::optional<bool>(false));
    EXPECT_FALSE(CUPS::release(rollQueue, job));
    EXPECT_FALSE(CUPS::cancelJob(QStringLiteral("Yok_Boyle_Kuyruk"), job));

    // The summary reports the stopped queue as paused. After enable the snapshot must be enabled
    // and ready, and the reasons are printed when it is not.
    EXPECT_EQ(CUPS::snapshot(rollQueue).summary(), QStringLiteral("CUPS yazıcı kuyruğu duraklatılmış"));
    EXPECT_TRUE(CUPS::enable(rollQueue));
    const PrinterSnapshot after = CUPS::snapshot(rollQueue);
    EXPECT_TRUE(after.enabled);
    EXPECT_TRUE(after.ready()) << after.reasons.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(CUPS::enable(QStringLiteral("Yok_Boyle_Kuyruk")));
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("ready")}));
}

TEST_F(CUPSJobsTest, MaintenanceCommands)
{
    // The roll queue's printer lists its maintenance commands. The sheet queue, an unknown queue
    // and an empty name all give an empty list.
    EXPECT_EQ(CUPS::supportedCommands(rollQueue),
              (QStringList{QStringLiteral("Clean"), QStringLiteral("PrintSelfTestPage"), QStringLiteral("ReportLevels")}));
    EXPECT_TRUE(CUPS::supportedCommands(sheetQueue).isEmpty());
    EXPECT_TRUE(CUPS::supportedCommands(QStringLiteral("Yok_Boyle_Kuyruk")).isEmpty());
    EXPECT_TRUE(CUPS::supportedCommands(QString()).isEmpty());

    const QStringList before = commandFiles();
    EXPECT_TRUE(CUPS::sendCommand(rollQueue, QStringLiteral("Clean")));
    EXPECT_FALSE(CUPS::sendCommand(QStringLiteral("Yok_Boyle_Kuyruk"), QStringLiteral("Clean")));
    // one command per command file: a second line is never sent
    EXPECT_FALSE(CUPS::sendCommand(rollQueue, QStringLiteral("Clean\nPrintSelfTestPage")));
    EXPECT_EQ(commandFiles(), before);

    // the command document reached the printer as it was written
    ASSERT_TRUE(eventually([] {
        QFile f(CupsHarness::base() + QStringLiteral("/ctl/last-job"));
        return f.open(QIODevice::ReadOnly) && f.readAll() == "#CUPS-COMMAND\nClean\n";
    }));

    // An unknown queue reports custom sizes as supported, while the roll queue does not.
    EXPECT_TRUE(CUPS::supportsCustomSize(QStringLiteral("Yok_Boyle_Kuyruk")));
    EXPECT_FALSE(CUPS::supportsCustomSize(rollQueue));
}

} // namespace
