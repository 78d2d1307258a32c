// While "simulateD700" is on, the simulated queue is answered by the
// simulator; with it off, by the driver and CUPS as for any queue.
#include "AppStateFixture.h"

#include "app/CupsBackend.h"
#include "app/SimCupsBackend.h"
#include "app/SimPrinter.h"
#include "model/AppError.h"
#include "printer/CUPS.h"
#include "printer/PrinterProfile.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test gets a new temporary folder for user settings and HOME, so the "simulateD700" and
// "simModel" values and the simulator's copied submissions stay out of the user's real ones.
class SimPrinterRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The settings path is redirected before any QSettings is built, so simulate() writes into
        // the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
        // The shared simulator copies submissions into the documents folder.
        qputenv("HOME", m_dir.path().toLocal8Bit());
        // With XDG_CONFIG_HOME unset, config locations taken from the environment fall back to the
        // temporary HOME.
        qunsetenv("XDG_CONFIG_HOME");
    }
    // Each call overwrites both values, so every loop case sees only its own on/off and model,
    // read by the backend at call time.
    void simulate(bool on, const QString& model = QStringLiteral("D700"))
    {
        QSettings settings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat"));
        settings.setValue("simulateD700", on);
        settings.setValue("simModel", model);
    }

    // Declared before cups, so the folder exists first and is removed, with settings and copies,
    // when the fixture is destroyed.
    QTemporaryDir m_dir;
    // The program's own: the simulator in front of the local CUPS server.
    std::shared_ptr<CupsBackend> cups = CupsBackend::system();
};

// Reduces the papers to their names in order, so a whole paper list compares as a string list; no
// papers give an empty list.
QStringList names(const QList<PaperSize>& papers)
{
    QStringList out;
    for (const PaperSize& p : papers)
        out << p.name;
    return out;
}

TEST_F(SimPrinterRouting, Profile)
{
    // on and model go into the settings, makeModelArgument is what profile() receives, and the
    // last three fields are what it must report.
    struct Case {
        bool on;
        QString model;
        QString makeModelArgument;
        QString makeModel;
        PrinterKind kind;
        QStringList papers;
    };
    // While on, the argument is ignored for the simulated queue: the SHEET case passes a roll
    // model's make-and-model yet reports the sheet model and its six papers, and the roll models
    // report none. Off, the argument comes back unchanged, and the kind follows the queue's name.
    const Case cases[] = {
        {true, "SHEET", "EPSON SL-D700", "Canon PIXMA G3410 (sayfa yazıcısı)", PrinterKind::sheet,
         {"4x6.Borderless", "4x6", "5x7.Borderless", "A5", "A4.Borderless", "A4"}},
        {true, "D700", "", "EPSON SL-D700", PrinterKind::epsonD700, {}},
        {true, "D800", "", "EPSON SL-D800", PrinterKind::epsonD800, {}},
        {true, "DE100", "", "FUJIFILM Frontier DE100", PrinterKind::fujiDE100, {}},
        // Off: an ordinary queue, whose name says D700.
        {false, "SHEET", "Canon G3010 series", "Canon G3010 series", PrinterKind::epsonD700, {}},
    };
    for (const Case& c : cases) {
        // Labels any failure in this iteration with the model and whether simulation was on.
        SCOPED_TRACE(c.model.toStdString() + (c.on ? " on" : " off"));
        simulate(c.on, c.model);
        // The device address carries no model: while simulated, the kind
        // comes from the make-and-model alone.
        const PrinterProfile p = cups->profile(SimPrinter::queue, QStringLiteral("usb://SIM/"), c.makeModelArgument);
        EXPECT_EQ(p.queue, SimPrinter::queue);
        EXPECT_EQ(p.makeModel, c.makeModel);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(names(p.papers), c.papers);
    }
    // Other queues never reach the simulator.
    simulate(true, QStringLiteral("SHEET"));
    // An unrelated queue keeps the make-and-model it was given, even while the sheet model is
    // being simulated.
    EXPECT_EQ(cups->profile(QStringLiteral("Ofis"), QString(), QStringLiteral("HP LaserJet")).makeModel,
              QStringLiteral("HP LaserJet"));
}

TEST_F(SimPrinterRouting, QueueListAndKinds)
{
    // Empty device and make-and-model, so its kind() at the end can come only from the queue name.
    const PrinterInfo byName{SimPrinter::queue, QString(), QString()};
    struct Case {
        QString model;
        QString device;
        PrinterKind kind;
    };
    // The device URI carries the played model's make-and-model, spaces as %20, plus a fixed
    // serial; the kind follows that model.
    const Case cases[] = {
        {"D700", "usb://SIM/EPSON%20SL-D700?serial=SIMULASYON", PrinterKind::epsonD700},
        {"D1000", "usb://SIM/EPSON%20SL-D1000?serial=SIMULASYON", PrinterKind::epsonD1000},
        {"SHEET", "usb://SIM/Canon%20PIXMA%20G3410%20(sayfa%20yazıcısı)?serial=SIMULASYON", PrinterKind::sheet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        simulate(true, c.model);
        const QList<PrinterInfo> list = cups->printers();
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.first().name, SimPrinter::queue);
        EXPECT_EQ(list.first().device, c.device);
        EXPECT_TRUE(list.first().simulated);
        // Exactly one entry has the simulated queue's name, so the simulated entry replaces a real
        // queue of that name instead of sitting beside it.
        EXPECT_EQ(std::count_if(list.begin(), list.end(),
                                [](const PrinterInfo& p) { return p.name == SimPrinter::queue; }),
                  1);
        EXPECT_EQ(list.first().kind(), c.kind);
        // Chosen as the roll printer whatever model it plays: it is on USB.
        EXPECT_EQ(cups->autoD700(), list.first());
    }
    simulate(false, QStringLiteral("SHEET"));
    for (const PrinterInfo& p : cups->printers())
        EXPECT_FALSE(p.device.startsWith(QStringLiteral("usb://SIM/")));
    EXPECT_EQ(byName.kind(), PrinterKind::epsonD700); // a real queue, by its name
}

TEST_F(SimPrinterRouting, JobsAndCommands)
{
    simulate(true);
    // The nested scope destroys the painter and writer, which finishes the two-page file before
    // submit() reads it.
    const QString pdf = m_dir.filePath("iki.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("1"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("2"));
    }
    const QString& q = SimPrinter::queue;
    // The extra options are taken as given, the slash in the title becomes a dash in the copy's
    // file name, and ids start at 100.
    const qint64 job = cups->submit(q, pdf, QStringLiteral("7 Deniz/Ekim"), {QStringLiteral("-o"), QStringLiteral("x=y")});
    EXPECT_GE(job, 100);
    // HOME is the temporary folder, so the copy lands in its Documents subfolder.
    EXPECT_TRUE(QFile::exists(m_dir.filePath("Documents/Kirimat/Simulasyon-D700/is-") + QString::number(job)
                              + QStringLiteral(" 7 Deniz-Ekim.pdf")));
    EXPECT_EQ(cups->jobPending(q, job), true);
    EXPECT_EQ(cups->jobCompleted(q, job), std::optional<bool>(false));
    EXPECT_TRUE(cups->hold(q, job));
    EXPECT_TRUE(cups->release(q, job));
    EXPECT_TRUE(cups->cancelJob(q, job));
    EXPECT_EQ(cups->jobPending(q, job), false);
    // cancelled at the printer: an answer, never an unanswered query
    EXPECT_EQ(cups->jobCompleted(q, job), std::optional<bool>(false));

    // shared() is the simulator the backend routes to, so a condition set here shows up in the
    // backend's snapshot().
    SimPrinter::shared().set(QStringLiteral("paused"), true);
    const PrinterSnapshot paused = cups->snapshot(q);
    EXPECT_EQ(paused.stateText, QStringLiteral("printer EPSON_SL_D700 (simülasyon) uyarıda"));
    EXPECT_EQ(paused.reasons, QStringList{QStringLiteral("paused")});
    // enable() on the simulated queue clears the simulator's paused condition.
    EXPECT_TRUE(cups->enable(q));
    EXPECT_FALSE(SimPrinter::shared().get(QStringLiteral("paused")));

    EXPECT_EQ(cups->supportedCommands(q),
              (QStringList{QStringLiteral("Clean"), QStringLiteral("PrintSelfTestPage"), QStringLiteral("ReportLevels")}));
    EXPECT_TRUE(cups->sendCommand(q, QStringLiteral("Clean")));
    // Each command log entry ends with " · " and the command name.
    EXPECT_TRUE(SimPrinter::shared().commandLog().last().endsWith(QStringLiteral(" · Clean")));

    // With usb off, commands fail and submit() throws AppError instead of returning an id.
    SimPrinter::shared().set(QStringLiteral("usb"), false);
    EXPECT_FALSE(cups->sendCommand(q, QStringLiteral("Clean")));
    try {
        cups->submit(q, pdf, QStringLiteral("8 Red"), {});
        ADD_FAILURE() << "accepted while not connected";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Simülasyon: USB bağlı değil, iş kabul edilmedi."));
    }
    // usb is switched back on the shared simulator so that later tests do not start disconnected.
    SimPrinter::shared().set(QStringLiteral("usb"), true);
}

TEST_F(SimPrinterRouting, JobOptionsForTheSimulatedRoll)
{
    simulate(true);
    Preset preset;
    preset.name = QStringLiteral("10x15");
    preset.width = 102;
    preset.height = 152;
    preset.left = preset.top = preset.right = preset.bottom = 0;
    // The page is 152 by 102 mm with no margins; its size is given in points, 152 × 72 / 25.4 =
    // 430.8661 and 102 × 72 / 25.4 = 289.1339, with orientation 3, no scaling and fixed roll
    // quality options.
    const PrintGeometry page{152, 102, 0, 0, 0, 0, true};
    EXPECT_EQ(cups->jobOptions(SimPrinter::queue, preset, page, true),
              (QStringList{"-o", "PageSize=Custom.430.8661x289.1339", "-o", "media=Custom.430.8661x289.1339", "-o",
                           "orientation-requested=3", "-o", "fit-to-page=false", "-o", "print-scaling=none", "-o",
                           "number-up=1", "-o", "scaling=100", "-n", "1", "-o",
                           "AP_ColorMatchingMode=AP_ApplicationColorMatching", "-o", "EPIJ_Qual=Standard", "-o",
                           "MediaType=Glossy", "-o", "EPIJ_ColorAdjust=Off"}));
}

// Off: every call reaches the real backend, the simulated queue's name
// included, and nothing reaches the simulator.
TEST_F(SimPrinterRouting, NothingFromTheSimulatorWhenOff)
{
    const QString& q = SimPrinter::queue;
    // A FakeCups with the simulated queue's name as a sheet queue on another USB device is the
    // backend's real side.
    auto real = std::make_shared<FakeCups>();
    real->addQueue(q, PrinterKind::sheet, QStringLiteral("usb://Canon/G3010"));
    QDateTime now = QDateTime::currentDateTime();
    // This simulator has its own clock and folder, apart from the shared one.
    SimPrinter sim([&] { return now; }, m_dir.filePath("sim"));
    bool on = false;
    // The switch is read on every call, so setting `on` below changes routing without building a
    // new backend.
    SimCupsBackend backend(sim, real, [&] { return on; });

    EXPECT_FALSE(backend.snapshot(q).stateText.contains(QStringLiteral("simülasyon")));
    EXPECT_EQ(backend.printers(), real->printers());
    EXPECT_EQ(backend.autoD700(), real->autoD700());
    // Off, both the command list and the command come from FakeCups, which logs "command Clean".
    EXPECT_EQ(backend.supportedCommands(q), QStringList{QStringLiteral("Clean")});
    EXPECT_TRUE(backend.sendCommand(q, QStringLiteral("Clean")));
    EXPECT_EQ(real->commandLog(), QStringList{QStringLiteral("command Clean")});
    EXPECT_TRUE(sim.commandLog().isEmpty());

    // On: the same calls reach the simulator.
    on = true;
    EXPECT_TRUE(backend.snapshot(q).stateText.contains(QStringLiteral("simülasyon")));
    // On, printers() lists only the simulated queue.
    EXPECT_EQ(backend.printers().size(), 1);
    EXPECT_TRUE(backend.printers().first().simulated);
    EXPECT_TRUE(backend.sendCommand(q, QStringLiteral("Clean")));
    EXPECT_EQ(sim.commandLog().size(), 1);
    // The real log still holds one entry, so the second command reached only the simulator.
    EXPECT_EQ(real->commandLog().size(), 1);
}

} // namespace
