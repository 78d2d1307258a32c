// While "simulateD700" is on, the simulated queue is answered by the
// simulator; with it off, by the driver and CUPS as for any queue.
#include "printer/PPD.h"
#include "printer/PrinterProfile.h"
#include "printer/SimPrinter.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSimDevice = QStringLiteral("usb://SIM/EPSON%20SL-D700?serial=SIMULASYON");

class SimPrinterRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Redirects user-scope native QSettings into the temporary folder, so simulate() writes
        // only there.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
        // A one-size PPD for the simulated queue gives the unsimulated path a real file to read.
        QFile f(PPD::path(SimPrinter::queue, folder()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("*PaperDimension A4/A4: \"595 842\"\n");
    }
    // Each call overwrites both keys, so a later call fully replaces an earlier mode and model.
    void simulate(bool on, const QString& model = QStringLiteral("D700"))
    {
        QSettings settings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat"));
        settings.setValue("simulateD700", on);
        settings.setValue("simModel", model);
    }
    QString folder() const { return m_dir.path() + QStringLiteral("/"); }
    PPD::Source source() const { return PPD::Source{folder(), QString(), 0}; }

    QTemporaryDir m_dir;
};

QStringList names(const QList<PaperSize>& papers)
{
    QStringList out;
    for (const PaperSize& p : papers)
        out << p.name;
    return out;
}

// While simulating the sheet model, papers come from the simulator's own six-size list, not the
// A4-only file, and there is no PPD text. The simulated roll model has no papers. With simulation
// off, the file on disk answers both calls.
TEST_F(SimPrinterRouting, PapersAndPPD)
{
    simulate(true, QStringLiteral("SHEET"));
    EXPECT_EQ(names(PPD::papers(SimPrinter::queue, source())),
              (QStringList{"4x6.Borderless", "4x6", "5x7.Borderless", "A5", "A4.Borderless", "A4"}));
    EXPECT_EQ(PPD::text(SimPrinter::queue, source()), std::nullopt);

    simulate(true, QStringLiteral("D700"));
    EXPECT_TRUE(PPD::papers(SimPrinter::queue, source()).isEmpty());

    simulate(false, QStringLiteral("SHEET"));
    EXPECT_EQ(names(PPD::papers(SimPrinter::queue, source())), QStringList{"A4"});
    EXPECT_TRUE(PPD::text(SimPrinter::queue, source()).has_value());
}

TEST_F(SimPrinterRouting, Profile)
{
    struct Case {
        bool on;
        QString model;
        QString makeModelArgument;
        QString makeModel;
        PrinterKind kind;
        QStringList papers;
    };
    // While simulating, the make-and-model argument is ignored: the SHEET row passes a roll
    // printer's name yet gets the simulator's sheet make-and-model, and the empty arguments are
    // replaced by the chosen model's.
    const Case cases[] = {
        {true, "SHEET", "EPSON SL-D700", "Canon PIXMA G3410 (sayfa yazıcısı)", PrinterKind::sheet,
         {"4x6.Borderless", "4x6", "5x7.Borderless", "A5", "A4.Borderless", "A4"}},
        {true, "D800", "", "EPSON SL-D800", PrinterKind::epsonD800, {}},
        {true, "DE100", "", "FUJIFILM Frontier DE100", PrinterKind::fujiDE100, {}},
        // Off: an ordinary queue, whose name says D700.
        {false, "SHEET", "Canon G3010 series", "Canon G3010 series", PrinterKind::epsonD700, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.toStdString() + (c.on ? " on" : " off"));
        // Settings are rewritten before every load, so no row inherits the previous row's mode.
        simulate(c.on, c.model);
        // The device address carries no model: while simulated, the kind
        // comes from the make-and-model alone.
        const PrinterProfile p =
            PrinterProfile::load(SimPrinter::queue, QStringLiteral("usb://SIM/"), c.makeModelArgument, source());
        EXPECT_EQ(p.queue, SimPrinter::queue);
        EXPECT_EQ(p.makeModel, c.makeModel);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(names(p.papers), c.papers);
    }
    // Other queues never reach the simulator.
    simulate(true, QStringLiteral("SHEET"));
    // With simulation on, an unrelated queue keeps the make-and-model it was given.
    EXPECT_EQ(PrinterProfile::load(QStringLiteral("Ofis"), QString(), QStringLiteral("HP LaserJet"), source()).makeModel,
              QStringLiteral("HP LaserJet"));
}

} // namespace
