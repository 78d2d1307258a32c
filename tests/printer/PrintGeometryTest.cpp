/*
 * Tests PrintGeometry::make, which turns a preset and a roll width, or a preset and a chosen
 * paper, into a page size, four borders, a turn flag and centring offsets, or throws AppError with
 * a Turkish message. attempt folds both results into one variant and expectOutcome compares them
 * field by field, so each table row states either the exact geometry or the exact message. The
 * last tests cover pixel and point conversion and equality over every field.
 */
#include "model/AppError.h"
#include "printer/PrintGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

namespace {

const QString kName = QStringLiteral("Vesikalık İğ");
// Used both for fields the checks must refuse and, in the equality test, for a field that is
// unequal to itself.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// −1 on every side by default, a value the roll cases carry through to the geometry unchanged.
struct Borders {
    double l = -1, t = -1, r = -1, b = -1;
};

// The name is fixed so every expected refusal begins with kName.
Preset preset(double w, double h, Borders b = {}, bool autoRotate = true)
{
    Preset p;
    p.id = 1;
    p.name = kName;
    p.width = w;
    p.height = h;
    p.left = b.l;
    p.top = b.t;
    p.right = b.r;
    p.bottom = b.b;
    p.autoRotate = autoRotate;
    return p;
}

// Expected refusal texts, each prefixed by the preset name: size range, border range, photo area,
// roll fit and paper fit.
QString sizeMessage() { return kName + QStringLiteral(": ölçü 50\u2013330 × 50\u20131000 mm aralığında olmalı."); }
QString borderMessage() { return kName + QStringLiteral(": kenarlar \u22125 ile 100 mm arasında olmalı."); }
QString areaMessage() { return kName + QStringLiteral(": kenar boşlukları fotoğraf alanını bitiriyor."); }
// w is the preset width as printed, with a decimal comma as in "152,7".
QString rollMessage(const QString& w, const QString& roll)
{
    return kName + QStringLiteral(" (") + w + QStringLiteral(" mm) ") + roll
           + QStringLiteral(" mm ruloya uymuyor. Uygun rulo seçin veya fiziksel ruloyu değiştirin.");
}
QString paperMessage(const QString& size, const QString& label)
{
    return kName + QStringLiteral(" (") + size + QStringLiteral(" mm) ") + label
           + QStringLiteral(" kâğıda sığmıyor. Daha büyük kâğıt seçin.");
}

using Outcome = std::variant<PrintGeometry, QString>;

// Catches AppError and keeps only its message, so a case can expect a geometry or a refusal alike.
Outcome attempt(const Preset& p, double roll, const std::optional<PaperSize>& paper = std::nullopt)
{
    try {
        return PrintGeometry::make(p, roll, paper);
    } catch (const AppError& e) {
        return e.message();
    }
}

// A wanted message requires a refusal with the same text; a wanted geometry requires every field
// within 1e-9 and an identical paper.
void expectOutcome(const Outcome& got, const Outcome& want, const char* what)
{
    SCOPED_TRACE(what);
    if (const auto* message = std::get_if<QString>(&want)) {
        ASSERT_TRUE(std::holds_alternative<QString>(got)) << "made a geometry instead of refusing";
        EXPECT_EQ(std::get<QString>(got), *message);
        return;
    }
    // On an unexpected refusal, the failure shows the message make threw.
    ASSERT_TRUE(std::holds_alternative<PrintGeometry>(got)) << std::get<QString>(got).toStdString();
    const PrintGeometry& g = std::get<PrintGeometry>(got);
    const PrintGeometry& w = std::get<PrintGeometry>(want);
    EXPECT_NEAR(g.pageW, w.pageW, 1e-9);
    EXPECT_NEAR(g.pageH, w.pageH, 1e-9);
    EXPECT_NEAR(g.left, w.left, 1e-9);
    EXPECT_NEAR(g.top, w.top, 1e-9);
    EXPECT_NEAR(g.right, w.right, 1e-9);
    EXPECT_NEAR(g.bottom, w.bottom, 1e-9);
    EXPECT_EQ(g.rotated, w.rotated);
    EXPECT_NEAR(g.boxL, w.boxL, 1e-9);
    EXPECT_NEAR(g.boxT, w.boxT, 1e-9);
    EXPECT_NEAR(g.boxR, w.boxR, 1e-9);
    EXPECT_NEAR(g.boxB, w.boxB, 1e-9);
    EXPECT_EQ(g.paper, w.paper);
}

struct RollCase {
    const char* what;
    Preset preset;
    double roll;
    Outcome want;
};

TEST(PrintGeometry, OnTheRoll)
{
    // With autoRotate, the page turns when its length lies within 0.6 mm of the roll (151.45
    // matches 152, 151.35 does not), or when its width exceeds the roll by more than 0.6 mm and
    // the length fits; squares never turn. Turning moves borders a quarter clockwise, {1,2,3,4}
    // becoming {4,1,2,3}. Checks run size (50–330 × 50–1000 mm), borders (−5 to 100 mm), roll fit,
    // then photo area, which needs more than 10 mm across: 60 − 25 − 25 fails, 60 − 24.9 − 25
    // passes.
    const RollCase cases[] = {
        {"length matches the roll: turned across it", preset(102, 152), 152,
         PrintGeometry{152, 102, -1, -1, -1, -1, true}},
        {"turning moves each border a quarter clockwise", preset(102, 152, {1, 2, 3, 4}), 152,
         PrintGeometry{152, 102, 4, 1, 2, 3, true}},
        {"no turning allowed", preset(102, 152, {}, false), 152, PrintGeometry{102, 152, -1, -1, -1, -1, false}},
        {"square matching the roll stays", preset(152, 152), 152, PrintGeometry{152, 152, -1, -1, -1, -1, false}},
        {"square within the match tolerance stays", preset(151.7, 151.7), 152,
         PrintGeometry{151.7, 151.7, -1, -1, -1, -1, false}},
        {"square too large for the roll", preset(203, 203), 152, rollMessage("203", "152")},
        {"wide right border is kept", preset(152, 90, {5, 5, 57, 5}), 152, PrintGeometry{152, 90, 5, 5, 57, 5, false}},
        {"width 0.6 over the roll still fits", preset(152.6, 102), 152,
         PrintGeometry{152.6, 102, -1, -1, -1, -1, false}},
        {"width 0.7 over the roll is turned", preset(152.7, 102), 152,
         PrintGeometry{102, 152.7, -1, -1, -1, -1, true}},
        {"width 0.7 over the roll, not turnable", preset(152.7, 102, {}, false), 152, rollMessage("152,7", "152")},
        {"length 0.55 short of the roll matches", preset(100, 151.45), 152,
         PrintGeometry{151.45, 100, -1, -1, -1, -1, true}},
        {"length 0.65 short of the roll does not match", preset(100, 151.35), 152,
         PrintGeometry{100, 151.35, -1, -1, -1, -1, false}},
        {"too wide, length matches: turned", preset(203, 152), 152, PrintGeometry{152, 203, -1, -1, -1, -1, true}},
        {"too wide, length merely fits: turned", preset(210, 127), 152,
         PrintGeometry{127, 210, -1, -1, -1, -1, true}},
        {"too wide and not turnable", preset(203, 152, {}, false), 152, rollMessage("203", "152")},
        {"too wide both ways", preset(250, 300), 210, rollMessage("250", "210")},
        {"narrow preset on a wide roll is not turned", preset(89, 127), 152,
         PrintGeometry{89, 127, -1, -1, -1, -1, false}},
        {"size bounds included", preset(50, 1000), 89, PrintGeometry{50, 1000, -1, -1, -1, -1, false}},
        {"border bounds included", preset(200, 300, {-5, 100, -5, 100}), 210,
         PrintGeometry{200, 300, -5, 100, -5, 100, false}},
        {"width below 50", preset(49.9, 100), 152, sizeMessage()},
        {"width above 330", preset(330.1, 100), 340, sizeMessage()},
        {"length above 1000", preset(100, 1000.1), 152, sizeMessage()},
        {"width not a number", preset(kNaN, 100), 152, sizeMessage()},
        {"length infinite", preset(100, std::numeric_limits<double>::infinity()), 152, sizeMessage()},
        {"left border far outside", preset(102, 152, {-50, 0, 0, 0}), 152, borderMessage()},
        {"bottom border above 100", preset(102, 152, {0, 0, 0, 100.5}), 152, borderMessage()},
        {"border not a number", preset(102, 152, {0, kNaN, 0, 0}), 152, borderMessage()},
        {"borders leave exactly 10 mm", preset(60, 60, {25, 0, 25, 0}), 152, areaMessage()},
        {"borders leave just over 10 mm", preset(60, 60, {24.9, 0, 25, 0}), 152,
         PrintGeometry{60, 60, 24.9, 0, 25, 0, false}},
        {"top and bottom eat the turned page", preset(102, 152, {50, 0, 50, 0}), 152, areaMessage()},
        // several faults at once: the first check's message
        {"size before borders", preset(20, 100, {-50, 0, 0, 0}), 152, sizeMessage()},
        {"borders before the roll", preset(300, 300, {-50, 0, 0, 0}), 152, borderMessage()},
        {"roll before the photo area", preset(300, 300, {100, 100, 100, 100}), 152, rollMessage("300", "152")},
    };
    // Each case runs twice, with the paper argument defaulted and with an explicit nullopt, and
    // both must agree.
    for (const RollCase& c : cases) {
        expectOutcome(attempt(c.preset, c.roll), c.want, c.what);
        // Without a paper the sheet maker is the roll maker.
        expectOutcome(attempt(c.preset, c.roll, std::nullopt), c.want, c.what);
    }
}

// Margins are given left, top, right, bottom; photo4x6 is the only borderless one.
PaperSize a4() { return PaperSize{"A4", "A4", 210, 297, 3, 3, 3, 5}; }
PaperSize photo4x6() { return PaperSize{"4x6.FB", "10x15 (4x6) kenarsız", 101.6, 152.4, 1, 1, 1, 1, true}; }
PaperSize marked() { return PaperSize{"M", "İşaretli", 210, 297, 1, 2, 3, 4}; }

struct SheetCase {
    const char* what;
    Preset preset;
    PaperSize paper;
    Outcome want;
};

// Sheet results are never marked rotated; boxL and boxR take ox and boxT and boxB take oy, the
// centring offsets.
PrintGeometry onSheet(double w, double h, Borders b, double ox, double oy, const PaperSize& paper)
{
    return PrintGeometry{w, h, b.l, b.t, b.r, b.b, false, ox, oy, ox, oy, paper};
}

// Centring on A4 gives (210 − 127)/2 = 41.5 and (297 − 178)/2 = 59.5, and each border adds to its
// offset (left 2 gives 43.5, bottom 5 gives 64.5). On ordinary paper a border is raised to the
// paper margin (top −2 becomes 3). On borderless paper margins are ignored and borders floor at −3
// (0.2 − 5 = −4.8 becomes −3).
TEST(PrintGeometry, OnASheet)
{
    // A preset up to 0.4 mm wider than the sheet keeps offset 0 instead of −0.2, while 0.7 mm over
    // is refused. A landscape preset turns the sheet to 297 × 210 whatever autoRotate says, moving
    // margins {1,2,3,4} to {4,1,2,3}. The preset's own checks run before the fit.
    const SheetCase cases[] = {
        {"centred on A4", preset(127, 178, {0, 0, 0, 0}), a4(),
         onSheet(210, 297, {41.5, 59.5, 41.5, 59.5}, 41.5, 59.5, a4())},
        {"borders add to the centring offsets", preset(127, 178, {2, 3, 4, 5}), a4(),
         onSheet(210, 297, {43.5, 62.5, 45.5, 64.5}, 41.5, 59.5, a4())},
        {"ordinary paper raises borders to its margins", preset(210, 297, {0, -2, 0, 0}), a4(),
         onSheet(210, 297, {3, 3, 3, 5}, 0, 0, a4())},
        {"borderless paper: floor of -3, margins ignored", preset(102, 152, {-5, -5, -2, -5}), photo4x6(),
         onSheet(101.6, 152.4, {-3, -3, -2, -3}, 0, 0.2, photo4x6())},
        {"landscape preset turns the sheet and its margins", preset(297, 210, {0, 0, 0, 0}), marked(),
         onSheet(297, 210, {4, 1, 2, 3}, 0, 0, marked())},
        {"landscape preset centred on the turned sheet", preset(178, 127, {0, 0, 0, 0}), a4(),
         onSheet(297, 210, {59.5, 41.5, 59.5, 41.5}, 59.5, 41.5, a4())},
        {"autoRotate off still turns the sheet", preset(178, 127, {0, 0, 0, 0}, false), a4(),
         onSheet(297, 210, {59.5, 41.5, 59.5, 41.5}, 59.5, 41.5, a4())},
        {"0.4 mm larger than the sheet is not shifted", preset(102, 152, {-1, -1, -1, -1}), photo4x6(),
         onSheet(101.6, 152.4, {-1, -0.8, -1, -0.8}, 0, 0.2, photo4x6())},
        {"0.7 mm larger than the sheet", preset(102.3, 152, {}), photo4x6(),
         paperMessage("102,3 × 152", "10x15 (4x6) kenarsız")},
        {"too large for the paper", preset(203, 305), photo4x6(), paperMessage("203 × 305", "10x15 (4x6) kenarsız")},
        {"margins eat the photo area", preset(60, 60, {0, 0, 0, 0}), PaperSize{"S", "Küçük", 60, 60, 26, 0, 26, 0},
         areaMessage()},
        {"preset checked on its own first", preset(40, 60), a4(), sizeMessage()},
        {"borders checked before the fit", preset(200, 900, {-9, 0, 0, 0}), photo4x6(), borderMessage()},
        {"photo area of the preset before the fit", preset(60, 60, {30, 0, 30, 0}), PaperSize{"K", "Küçük", 50, 50},
         areaMessage()},
    };
    for (const SheetCase& c : cases)
        expectOutcome(attempt(c.preset, 152, c.paper), c.want, c.what);
}

TEST(PrintGeometry, SheetIgnoresTheRollWidth)
{
    // A preset far wider than the roll still lands on a sheet that holds it.
    const Preset p = preset(297, 210, {0, 0, 0, 0}, false);
    // A4 margins 3, 3, 3, 5 turned a quarter become 5, 3, 3, 3; the 89 mm roll brings no roll
    // refusal.
    expectOutcome(attempt(p, 89, a4()), onSheet(297, 210, {5, 3, 3, 3}, 0, 0, a4()), "roll 89");
}

TEST(PrintGeometry, PresetTooLargeForEveryPaper)
{
    const Preset p = preset(330, 1000, {0, 0, 0, 0});
    // The last paper is 0.7 mm short on each side, beyond what let 0.4 mm through, so every paper
    // refuses with its own label.
    for (const PaperSize& paper :
         {photo4x6(), a4(), PaperSize{"A3", "A3", 297, 420, 3, 3, 3, 3}, PaperSize{"Rulo", "Geniş", 329.3, 999.3}}) {
        const Outcome got = attempt(p, 330, paper);
        ASSERT_TRUE(std::holds_alternative<QString>(got)) << paper.name.toStdString();
        EXPECT_EQ(std::get<QString>(got), paperMessage("330 × 1000", paper.label));
    }
}

TEST(PrintGeometry, PixelsAndPoints)
{
    const PrintGeometry roll{152, 102, 0, 0, 0, 0, true};
    EXPECT_EQ(roll.pixels(printDPI), (std::pair<qint64, qint64>{2154, 1446}));
    // 101.6 mm is 4 in, so 4 × 360 = 1440 pixels, and 152.4 mm gives 2160; pagePoints gives the
    // same page as 288 × 432 pt.
    const PrintGeometry sheet{101.6, 152.4, 0, 0, 0, 0, false};
    EXPECT_EQ(sheet.pixels(360), (std::pair<qint64, qint64>{1440, 2160}));
    EXPECT_NEAR(sheet.pagePoints().width(), 288, 1e-9);
    EXPECT_NEAR(sheet.pagePoints().height(), 432, 1e-9);
    // One and two inches at 1.25 dpi: 1.25 and exactly 2.5 pixels; halves go up.
    EXPECT_EQ(PrintGeometry(25.4, 50.8, 0, 0, 0, 0, false).pixels(1.25), (std::pair<qint64, qint64>{1, 3}));
    // Resolutions that give no count never stop the program and give no page.
    for (double dpi : {kNaN, std::numeric_limits<double>::infinity(), 1e300}) {
        const auto [w, h] = roll.pixels(dpi);
        EXPECT_LT(w, 1);
        EXPECT_LT(h, 1);
    }
}

TEST(PrintGeometry, EqualityTakesEveryField)
{
    // Page size, borders, rotated, four box offsets and an optional paper; equality compares each
    // field, the paper's contents included, with floating equality, so a NaN makes a geometry
    // unequal to itself.
    const PrintGeometry a{101.6, 152.4, 1, 2, 3, 4, false, 5, 6, 5, 6, a4()};
    PrintGeometry b = a;
    EXPECT_EQ(a, b);
    b.paper.reset();
    EXPECT_NE(a, b);
    b = a;
    b.paper->marginB = 4;
    EXPECT_NE(a, b);
    b = a;
    b.boxB = kNaN;
    EXPECT_NE(b, b);
}

} // namespace
