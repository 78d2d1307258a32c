/*
 * Tests PrinterProfile without a CUPS server: reading the make-and-model out of lpoptions output,
 * building display titles, and load() pointed at a temporary PPD folder through PPD::Source. The
 * fixture writes the same small PPD for both of its queues, so the sheet and roll results cannot
 * come from the PPD. They come from the queue, device URI and make-and-model each test passes. A
 * sheet profile's papers must equal what PPD::papers reads for the same queue and source.
 */
#include "printer/PrinterProfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Recorded from lpoptions -p against a CUPS 2.4 queue.
const char* const kRecordedOptions =
    "copies=1 device-uri=ipp://localhost:8632/ipp/print finishings=3 job-cancel-after=10800 "
    "job-hold-until=no-hold job-priority=50 job-sheets=none,none marker-change-time=0 "
    "marker-colors=#000000,#00A0E9,#E4007F,#FFF100 marker-levels=72,64,58,81 "
    "marker-names=Black,Cyan,Magenta,Yellow marker-types=ink,ink,ink,ink number-up=1 print-color-mode=color "
    "printer-commands=Clean,PrintSelfTestPage,ReportLevels printer-info=EPSON_SL_D700 "
    "printer-is-accepting-jobs=true printer-is-shared=false printer-is-temporary=false printer-location "
    "printer-make-and-model='EPSON SL-D700 Series' printer-state=3 printer-state-change-time=1797409304 "
    "printer-state-reasons=none printer-type=10489932 "
    "printer-uri-supported=ipp://localhost:631/printers/EPSON_SL_D700\n";

// Both lpoptions quoting styles are covered: single quotes keep spaces as they are, and
// backslash-escaped spaces are unescaped. A missing key, empty quotes and empty output all give a
// null QString rather than an error.
TEST(PrinterProfile, MakeModelFromLpoptions)
{
    struct Case {
        const char* what;
        QString out;
        QString want;
    };
    const Case cases[] = {
        {"quoted, among other options", QString::fromLatin1(kRecordedOptions), QStringLiteral("EPSON SL-D700 Series")},
        {"unquoted", QStringLiteral("copies=1 printer-make-and-model=EPSON_SL-D700 printer-state=3"),
         QStringLiteral("EPSON_SL-D700")},
        {"unquoted with escaped spaces", QStringLiteral("printer-make-and-model=EPSON\\ SL-D700\\ Series printer-state=3"),
         QStringLiteral("EPSON SL-D700 Series")},
        {"quoted and empty", QStringLiteral("printer-make-and-model='' printer-state=3"), QString()},
        {"absent", QStringLiteral("copies=1 printer-info=Ofis printer-state=3"), QString()},
        {"nothing printed", QString(), QString()},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the case's description, since all cases share one
        // EXPECT.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrinterProfile::makeModelFromOptions(c.out), c.want);
    }
}

TEST(PrinterProfile, Titles)
{
    // A default profile has no queue and no make-and-model, and its title is the no-printer text.
    EXPECT_EQ(PrinterProfile().title(), QStringLiteral("Yazıcı yok"));
    // For the known roll kinds the title is a short name built from the kind, not the raw
    // make-and-model; a sheet printer shows its make-and-model unchanged.
    EXPECT_EQ((PrinterProfile{"Q", "EPSON SL-D700 Series", PrinterKind::epsonD700, {}}).title(),
              QStringLiteral("Epson SL-D700"));
    EXPECT_EQ((PrinterProfile{"Q", "Fujifilm Frontier-S DX100", PrinterKind::fujiDX100, {}}).title(),
              QStringLiteral("Fujifilm Frontier-S DX100"));
    EXPECT_EQ((PrinterProfile{"Ofis", "Canon G3010 series", PrinterKind::sheet, {}}).title(),
              QStringLiteral("Canon G3010 series"));
    // With an empty make-and-model, the title falls back to the queue name.
    EXPECT_EQ((PrinterProfile{"Ofis", "", PrinterKind::sheet, {}}).title(), QStringLiteral("Ofis"));
}

class PrinterProfileLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs if the temporary folder could not
        // be made.
        ASSERT_TRUE(m_dir.isValid());
        for (const QString& queue : {QStringLiteral("Ofis"), QStringLiteral("Rulo")}) {
            // The file goes where PPD::path puts this queue's PPD under the folder, which is the
            // same place load() will look through source().
            QFile f(PPD::path(queue, folder()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // PaperDimension values are in points, so 595 x 842 is A4 and 288 x 432 is a smaller
            // size. The smaller entry has no ImageableArea line and a ".FB" key.
            f.write("*PaperDimension A4/A4: \"595 842\"\n*ImageableArea A4/A4: \"8.5 14.2 586.5 827.8\"\n"
                    "*PaperDimension 4x6.FB/10 x 15 kenarsız: \"288 432\"\n");
        }
    }
    // The folder ends with a slash, the form in which it is handed both to PPD::path and to
    // PPD::Source.
    QString folder() const { return m_dir.path() + QStringLiteral("/"); }
    // Only the folder field is set; the other two Source fields are left empty and zero.
    PPD::Source source() const { return PPD::Source{folder(), QString(), 0}; }

private:
    QTemporaryDir m_dir;
};

TEST_F(PrinterProfileLoad, EmptyQueueIsNoPrinter)
{
    const PrinterProfile p = PrinterProfile::load(QString(), QStringLiteral("usb://EPSON/SL-D700"),
                                                  QStringLiteral("EPSON SL-D700"), source());
    // An empty queue name gives exactly a default profile, even though a device URI and a
    // make-and-model were given.
    EXPECT_EQ(p, PrinterProfile());
    EXPECT_EQ(p.kind, PrinterKind::none);
}

TEST_F(PrinterProfileLoad, SheetPrinterGetsTheDriversPapers)
{
    const PrinterProfile p = PrinterProfile::load(QStringLiteral("Ofis"), QStringLiteral("usb://Canon/G3010"),
                                                  QStringLiteral("Canon G3010 series"), source());
    EXPECT_EQ(p.queue, QStringLiteral("Ofis"));
    EXPECT_EQ(p.makeModel, QStringLiteral("Canon G3010 series"));
    EXPECT_EQ(p.kind, PrinterKind::sheet);
    // Sorted by area: 288 x 432 points comes before 595 x 842, so the ".FB" size is first and A4
    // second.
    ASSERT_EQ(p.papers.size(), 2);
    EXPECT_EQ(p.papers[0].name, QStringLiteral("4x6.FB"));
    EXPECT_TRUE(p.papers[0].borderless);
    EXPECT_EQ(p.papers[1].name, QStringLiteral("A4"));
    // The profile's papers are exactly what PPD::papers returns for the same queue and source.
    EXPECT_EQ(p.papers, PPD::papers(QStringLiteral("Ofis"), source()));
}

TEST_F(PrinterProfileLoad, RollPrinterHasNoPapers)
{
    const PrinterProfile p = PrinterProfile::load(QStringLiteral("Rulo"), QStringLiteral("usb://EPSON/SL-D800"),
                                                  QStringLiteral("EPSON SL-D800 Series"), source());
    // This queue has the same PPD on disk as the sheet queue, yet a roll kind gets an empty paper
    // list.
    EXPECT_EQ(p.kind, PrinterKind::epsonD800);
    EXPECT_TRUE(p.papers.isEmpty());
    EXPECT_EQ(p.title(), QStringLiteral("Epson SL-D800"));
}

TEST_F(PrinterProfileLoad, UnknownQueueFallsBackToDeviceAndName)
{
    // lpoptions knows no such queue: the make-and-model stays empty and the
    // device address names the printer.
    const PrinterProfile roll = PrinterProfile::load(QStringLiteral("Kirimat_Olmayan_Kuyruk"),
                                                     QStringLiteral("usb://EPSON/SL-D700?serial=1"), {}, source());
    EXPECT_EQ(roll.makeModel, QString());
    // With no make-and-model, the model in the device URI's path alone selects the roll kind.
    EXPECT_EQ(roll.kind, PrinterKind::epsonD700);
    EXPECT_EQ(roll.title(), QStringLiteral("Epson SL-D700"));

    const PrinterProfile sheet = PrinterProfile::load(QStringLiteral("Kirimat_Olmayan_Kuyruk"),
                                                      QStringLiteral("ipp://192.168.1.20/ipp/print"), {}, source());
    // A network URI carrying no model falls back to a sheet printer.
    EXPECT_EQ(sheet.kind, PrinterKind::sheet);
    EXPECT_EQ(sheet.title(), QStringLiteral("Kirimat_Olmayan_Kuyruk"));
    // SetUp wrote PPDs only for "Ofis" and "Rulo", so this queue has no PPD and no papers.
    EXPECT_TRUE(sheet.papers.isEmpty());
}

} // namespace
