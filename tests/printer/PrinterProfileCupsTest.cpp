// The profile and PPD of the private CUPS's queues: the make-and-model comes
// from lpoptions, and the PPD, which that cupsd keeps outside /etc/cups/ppd,
// from the server.
#include "CupsHarness.h"
#include "printer/PrinterProfile.h"

#include <gtest/gtest.h>

namespace {

using PrinterProfileCups = CupsHarness::Test;

// Only the queue and device URI are given here, so the make-and-model must come from the harness's
// own CUPS server through lpoptions.
TEST_F(PrinterProfileCups, SheetQueue)
{
    const PrinterProfile p = PrinterProfile::load(CupsHarness::sheetQueue, QStringLiteral("file:///dev/null"));
    EXPECT_EQ(p.makeModel, QStringLiteral("Generic PCL Laser Printer"));
    EXPECT_EQ(p.kind, PrinterKind::sheet);
    EXPECT_EQ(p.title(), QStringLiteral("Generic PCL Laser Printer"));
    QStringList names;
    for (const PaperSize& paper : p.papers)
        names << paper.name;
    // Streaming the joined names makes a failure print every paper the PPD gave, not just the
    // missing A4.
    ASSERT_TRUE(names.contains(QStringLiteral("A4"))) << names.join(QLatin1Char(' ')).toStdString();
    const PaperSize a4 = p.papers[names.indexOf(QStringLiteral("A4"))];
    EXPECT_NEAR(a4.width, 210, 0.5);
    EXPECT_NEAR(a4.height, 297, 0.5);
    EXPECT_FALSE(a4.borderless);
    // Papers must come smallest area first: each neighbouring pair is compared, and EXPECT_LE lets
    // two sizes of equal area stand in either order.
    for (qsizetype i = 1; i < p.papers.size(); ++i)
        EXPECT_LE(p.papers[i - 1].width * p.papers[i - 1].height, p.papers[i].width * p.papers[i].height);
}

TEST_F(PrinterProfileCups, RollQueue)
{
    const PrinterProfile p =
        PrinterProfile::load(CupsHarness::rollQueue, QStringLiteral("ipp://localhost:8632/ipp/print"));
    // Only the prefix is checked, so any text the server appends after the series name still
    // passes.
    EXPECT_TRUE(p.makeModel.startsWith(QStringLiteral("EPSON SL-D700 Series"))) << p.makeModel.toStdString();
    EXPECT_EQ(p.kind, PrinterKind::epsonD700);
    // A roll printer gets no paper list from load(); its page size is picked from the PPD text
    // with rollPageSize instead.
    EXPECT_TRUE(p.papers.isEmpty());

    const auto ppd = PPD::text(CupsHarness::rollQueue);
    ASSERT_TRUE(ppd.has_value());
    const PrintGeometry page{152, 102, 0, 0, 0, 0, true};
    // The same geometry and PPD text give two names: true yields the plain page size, and false
    // yields its ".LRoll" variant.
    EXPECT_EQ(PPD::rollPageSize(page, true, *ppd), QStringLiteral("EP6x4LabRoll"));
    EXPECT_EQ(PPD::rollPageSize(page, false, *ppd), QStringLiteral("EP6x4LabRoll.LRoll"));
}

} // namespace
