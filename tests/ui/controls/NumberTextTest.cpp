/*
 * Checks the number helpers inside forEachLocale. fmtNumber writes whole values bare and other
 * values with two decimals after a comma. readNumberText accepts either separator and surrounding
 * spaces or tabs, and gives no value for text it cannot read. roundToInt64 rounds halves away from
 * zero and clamps to the qint64 range.
 */
#include "ui/controls/NumberText.h"

#include "Locales.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();

TEST(NumberText, DisplayForm)
{
    // The expected texts follow each double's stored value. 2.675 is stored just below the half,
    // so it gives 2,67, while 12.345 and 0.005 are stored just above and go up. 0.125 is an exact
    // half and gives 0,12. Infinity and NaN show a dash.
    const struct { double value; const char* text; } cases[] = {
        {12, "12"}, {-7, "-7"}, {-0.0, "0"}, {12.5, "12,50"}, {0.1, "0,10"},
        {-3.25, "-3,25"}, {0.125, "0,12"}, {2.675, "2,67"}, {12.345, "12,35"},
        {1e15, "1000000000000000"}, {-0.001, "-0,00"}, {0.005, "0,01"},
        {1e20, "100000000000000000000"}, {kInf, "—"}, {std::nan(""), "—"},
    };
    forEachLocale([&] {
        for (const auto& c : cases)
            EXPECT_EQ(fmtNumber(c.value), QString::fromUtf8(c.text)) << c.value;
    });
}

TEST(NumberText, TypedTexts)
{
    // Blank text reads as 0, not as no value. A single comma or point works, but mixing both
    // fails. A leading newline is rejected where tabs and spaces pass. Overflow such as 1e400
    // yields no value.
    const struct { const char* text; std::optional<double> value; } cases[] = {
        {"12,5", 12.5}, {"12.5", 12.5}, {"  7\t", 7}, {"\t 7 ", 7}, {"1e3", 1000},
        {"-0,25", -0.25}, {"12,", 12}, {"12.", 12}, {"", 0}, {"   ", 0}, {"+3", 3},
        {"0x10", 16}, {"0x1p3", 8}, {",5", 0.5},
        {".", std::nullopt}, {",", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt},
        {"1.2.3", std::nullopt}, {"1.234,5", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e400", std::nullopt}, {"12 5", std::nullopt},
        {"\n5", std::nullopt}, {"5x", std::nullopt}, {"١٢", std::nullopt},
    };
    forEachLocale([&] {
        for (const auto& c : cases)
            EXPECT_EQ(readNumberText(QString::fromUtf8(c.text)), c.value) << c.text;
    });
}

TEST(NumberText, RoundsHalvesAwayFromZeroWithinInt64)
{
    // 9007199254740993 cannot be held in a double, so the literal becomes 2^53 = 9007199254740992,
    // and that is the whole number expected.
    const struct { double value; qint64 whole; } cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4, 2}, {-2.4, -2}, {0.5, 1}, {-0.0, 0},
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
        {9007199254740993.0, 9007199254740992},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundToInt64(c.value), c.whole) << c.value;
}

} // namespace
