/*
 * Tests InkBar's helpers and its painting. Colour-text parsing, fill height and tooltip text are
 * checked case by case inside forEachLocale, and the results must match on each pass. A 10×40 bar
 * is then grabbed to check that the ink colour fills from the bottom to the level and T::field
 * shows above it. The test also checks that changing the ink repaints the bar and its tooltip.
 */
#include "ui/controls/InkBar.h"

#include "Locales.h"
#include "ui/controls/T.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(InkBar, ColourTexts)
{
    // Accepted texts: with or without '#', with extra '#' around, lower case, and 8 digits whose
    // alpha is dropped. Rejected texts: 3 digits, empty, non-hex, any whitespace and signs.
    const struct { const char* text; std::optional<QColor> colour; } cases[] = {
        {"#00FFFF", QColor(0, 255, 255)}, {"00FFFF", QColor(0, 255, 255)},
        {"##00ffff#", QColor(0, 255, 255)}, {"#FF000080", QColor(255, 0, 0)},
        {"#1f5FB0", QColor(0x1F, 0x5F, 0xB0)}, {"#0FF", std::nullopt}, {"", std::nullopt},
        {"#GG0000", std::nullopt}, {"#", std::nullopt}, {" #00FFFF", std::nullopt},
        {"#00 FFFF", std::nullopt}, {"#+12345", std::nullopt}, {"#00FFF#", std::nullopt},
    };
    forEachLocale([&] {
        for (const auto& c : cases) {
            const auto got = colorFromHexString(QString::fromUtf8(c.text));
            EXPECT_EQ(got, c.colour) << c.text;
            if (got) {
                // Even "#FF000080" comes back fully opaque.
                EXPECT_EQ(got->alpha(), 255) << c.text;
            }
        }
    });
}

TEST(InkBar, FillAndToolTip)
{
    // The fill is height × level / 100, kept within 0 and the height. For example, 22 × 33 / 100 =
    // 7.26, 150 on 40 stops at 40, and an unknown -1 fills 0 with the unknown tooltip text.
    const struct { double height; qint64 level; double fill; const char* tip; } cases[] = {
        {40, 25, 10, "Cyan: %25"}, {22, 50, 11, "Cyan: %50"}, {40, 0, 0, "Cyan: %0"},
        {40, -1, 0, "Cyan: bilinmiyor"}, {40, 150, 40, "Cyan: %150"},
        {90, 100, 90, "Cyan: %100"}, {22, 33, 7.26, "Cyan: %33"},
    };
    forEachLocale([&] {
        for (const auto& c : cases) {
            const InkLevel ink{QStringLiteral("Cyan"), c.level, QStringLiteral("#00FFFF")};
            EXPECT_DOUBLE_EQ(InkBar::fillHeight(c.height, c.level), c.fill) << c.level;
            EXPECT_EQ(InkBar::toolTipText(ink), QString::fromUtf8(c.tip));
        }
    });
}

TEST(InkBar, DrawsTheLevelFromTheBottomInTheInkColour)
{
    // A level of 50 on a 40-pixel bar fills the bottom 20 pixels. Row 30 lies in the fill and row
    // 10 lies above it.
    InkBar bar(InkLevel{QStringLiteral("Magenta"), 50, QStringLiteral("#FF00FF")}, 40);
    EXPECT_EQ(bar.size(), QSize(10, 40));
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Magenta: %50"));
    QImage img = bar.grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    EXPECT_EQ(QColor(img.pixel(5 * dpr, 30 * dpr)), QColor(255, 0, 255));
    EXPECT_EQ(QColor(img.pixel(5 * dpr, 10 * dpr)), T::field);

    // "#0FF" is not read, so the bar falls back to grey (128, 128, 128). 80 % of 40 is 32 pixels,
    // so row 30 is still inside the fill.
    bar.setInk(InkLevel{QStringLiteral("Light Black"), 80, QStringLiteral("#0FF")});
    img = bar.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(5 * dpr, 30 * dpr)), QColor(128, 128, 128));
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Light Black: %80"));
}

} // namespace
