/*
 * Tests PrinterKind detection from make-and-model, device URI and queue name, and checks that it
 * stays the same under a Turkish default locale. It then checks the fixed table of eight kinds
 * with their titles, flags, ICC tokens, roll widths and raw-name and JSON round trips. Last come
 * hashing and the values PrinterInfo derives from its queue name, device and make-and-model.
 */
#include "model/AppError.h"
#include "printer/PrinterInfo.h"
#include "printer/PrinterKind.h"

#include <QJsonValue>
#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct DetectCase {
    const char* makeModel;
    const char* device;
    const char* name;
    PrinterKind::Value kind;
};

// Parameterised so each row fails on its own, reporting its three inputs.
class DetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, RecognisesTheQueue)
{
    const DetectCase& c = GetParam();
    EXPECT_EQ(PrinterKind::detect(QString::fromUtf8(c.makeModel), QString::fromUtf8(c.device),
                                  QString::fromUtf8(c.name)).value(),
              c.kind)
        << c.makeModel << " | " << c.device << " | " << c.name;
}

// Matching ignores case ("epson sl-d700", "SLD1000") and accepts "SL%20D700" in a device URI, but
// the part after '?' is not searched. Inputs with no known word give sheet. When several groups
// occur anywhere in the three fields, the group tried first wins: D1000 beats D700, and DX100
// beats the plain Frontier that otherwise means DE100.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DetectTest,
    ::testing::Values(
        // by make-and-model
        DetectCase{"EPSON SL-D800 Series", "", "", PrinterKind::epsonD800},
        DetectCase{"EPSON SL-D500", "", "", PrinterKind::epsonD500},
        DetectCase{"epson sl-d700", "", "", PrinterKind::epsonD700},
        DetectCase{"EPSON SLD1000 Series", "", "", PrinterKind::epsonD1000},
        DetectCase{"FUJIFILM Frontier DE100", "", "", PrinterKind::fujiDE100},
        DetectCase{"Fujifilm Frontier-S DX100", "", "", PrinterKind::fujiDX100},
        DetectCase{"Fujifilm Frontier", "", "", PrinterKind::fujiDE100},
        DetectCase{"Canon G3010 series", "ipp://printer.local/ipp/print", "Canon", PrinterKind::sheet},
        DetectCase{"", "", "", PrinterKind::sheet},
        // by device address alone
        DetectCase{"", "usb://EPSON/SL-D1000", "", PrinterKind::epsonD1000},
        DetectCase{"", "usb://EPSON/SL%20D700", "", PrinterKind::epsonD700},
        DetectCase{"", "usb://FUJIFILM/DX100?serial=123", "", PrinterKind::fujiDX100},
        // a query is no part of what is attached: serials and UUIDs hold model numbers by chance
        DetectCase{"HP LaserJet", "usb://HP/LaserJet?serial=00D500A1", "hp", PrinterKind::sheet},
        DetectCase{"", "dnssd://Office._ipp._tcp.local/?uuid=4d700e3c-de10-0ab1", "Ofis", PrinterKind::sheet},
        DetectCase{"", "ipp://host/ipp/print?uuid=DE100", "", PrinterKind::sheet},
        DetectCase{"", "usb://EPSON/SL-D500?serial=D1000", "", PrinterKind::epsonD500},
        // by queue name
        DetectCase{"", "", "Lab_D700", PrinterKind::epsonD700},
        DetectCase{"Generic PDF", "file:///dev/null", "frontier_dukkan", PrinterKind::fujiDE100},
        // the first group wins when several words occur
        DetectCase{"EPSON SL-D700", "", "D1000", PrinterKind::epsonD1000},
        DetectCase{"FUJIFILM Frontier DX100", "", "", PrinterKind::fujiDX100}));

TEST(PrinterKindTest, DetectIgnoresTheTurkishLocale)
{
    // Under tr_TR a locale-aware upper-casing would make "i" a dotted "İ".
    const QLocale saved;
    // The saved locale is restored afterwards so later tests run under the one they started with.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(PrinterKind::detect(QStringLiteral("fujifilm frontier"), {}, {}), PrinterKind::fujiDE100);
    EXPECT_EQ(PrinterKind::detect({}, {}, QStringLiteral("mini_frontier")), PrinterKind::fujiDE100);
    QLocale::setDefault(saved);
}

TEST(PrinterKindTest, TableOfKinds)
{
    struct Row {
        PrinterKind::Value kind;
        const char* raw;
        const char* title;
        bool roll;
        bool epson;
        const char* icc;
    };
    const Row rows[] = {
        {PrinterKind::epsonD700, "epsonD700", "Epson SL-D700", true, true, "SLD700"},
        {PrinterKind::epsonD800, "epsonD800", "Epson SL-D800", true, true, "SLD800"},
        {PrinterKind::epsonD1000, "epsonD1000", "Epson SL-D1000", true, true, "SLD1000"},
        {PrinterKind::epsonD500, "epsonD500", "Epson SL-D500", true, true, "SLD500"},
        {PrinterKind::fujiDE100, "fujiDE100", "Fujifilm Frontier DE100", true, false, "DE100"},
        {PrinterKind::fujiDX100, "fujiDX100", "Fujifilm Frontier-S DX100", true, false, "DX100"},
        {PrinterKind::sheet, "sheet", "Sayfa yazıcısı", false, false, nullptr},
        {PrinterKind::none, "none", "Yazıcı yok", false, false, nullptr},
    };
    // allCases must list the eight kinds in the order of rows, and fromRawValue and
    // fromJson(toJson) must give each one back.
    ASSERT_EQ(PrinterKind::allCases().size(), 8);
    for (int i = 0; i < 8; ++i) {
        const Row& r = rows[i];
        const PrinterKind k = r.kind;
        SCOPED_TRACE(r.raw);
        EXPECT_EQ(PrinterKind::allCases()[i], k);
        EXPECT_EQ(k.rawValue(), QLatin1String(r.raw));
        EXPECT_EQ(k.title(), QString::fromUtf8(r.title));
        EXPECT_EQ(k.isRoll(), r.roll);
        EXPECT_EQ(k.isEpsonSL(), r.epson);
        EXPECT_EQ(k.iccToken(), r.icc ? std::optional<QString>(QLatin1String(r.icc)) : std::nullopt);
        // Each roll kind offers the same six widths in mm; sheet and none offer none.
        const QList<double> widths = r.roll ? QList<double>{89, 102, 127, 152, 203, 210} : QList<double>();
        EXPECT_EQ(k.rollWidths(), widths);
        EXPECT_EQ(PrinterKind::fromRawValue(QLatin1String(r.raw)), std::optional<PrinterKind>(k));
        EXPECT_EQ(PrinterKind::fromJson(k.toJson()), k);
    }
}

TEST(PrinterKindTest, UnknownStoredNamesFail)
{
    // Raw names match exactly, so "EpsonD700" is unknown; fromJson throws JsonError for unknown
    // strings and for non-strings.
    EXPECT_EQ(PrinterKind::fromRawValue(QStringLiteral("EpsonD700")), std::nullopt);
    EXPECT_EQ(PrinterKind::fromRawValue(QString()), std::nullopt);
    EXPECT_THROW(PrinterKind::fromJson(QJsonValue(QStringLiteral("laser"))), JsonError);
    EXPECT_THROW(PrinterKind::fromJson(QJsonValue(3)), JsonError);
}

TEST(PrinterKindTest, HashesByKind)
{
    QSet<PrinterKind> set;
    for (PrinterKind k : PrinterKind::allCases())
        set.insert(k);
    // A second sheet leaves the count at eight: equal kinds hash and compare equal.
    set.insert(PrinterKind::sheet);
    EXPECT_EQ(set.size(), 8);
}

TEST(PrinterInfoTest, DerivedTests)
{
    // Constructed from queue name, device URI and make-and-model; id() is the queue name.
    const PrinterInfo dx{QStringLiteral("Lab"), QStringLiteral("USB://FUJIFILM/Frontier-S%20DX100"),
                         QStringLiteral("Fujifilm Frontier-S DX100")};
    EXPECT_EQ(dx.id(), QStringLiteral("Lab"));
    EXPECT_EQ(dx.kind(), PrinterKind::fujiDX100);
    EXPECT_TRUE(dx.isD700());
    EXPECT_TRUE(dx.isUSB());

    const PrinterInfo ipp{QStringLiteral("Ofis"), QStringLiteral("ipp://localhost/printers/x"), {}};
    EXPECT_EQ(ipp.kind(), PrinterKind::sheet);
    EXPECT_FALSE(ipp.isD700());
    EXPECT_FALSE(ipp.isUSB());
    EXPECT_FALSE((PrinterInfo{QStringLiteral("a"), QStringLiteral("dnssd://x"), {}}.isUSB()));

    PrinterInfo other = dx;
    EXPECT_EQ(other, dx);
    EXPECT_EQ(qHash(other), qHash(dx));
    // Clearing makeModel breaks equality yet keeps id, so equality looks beyond the queue name.
    other.makeModel.clear();
    EXPECT_NE(other, dx);
    EXPECT_EQ(other.id(), dx.id());
}

} // namespace
