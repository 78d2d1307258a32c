/*
 * Table tests of the text helpers. fmtMM and fmtMoney turn doubles into comma-decimal text, with
 * "—" for NaN and infinity. foldTR lower-cases Turkish text and strips its marks, and trDate
 * prints a time in local time.
 */
#include "model/TextHelpers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct NumberCase { double value; const char* text; };

TEST(TextHelpers, FmtMM)
{
    // fmtMM keeps one decimal but drops it on whole values. 12.25 is an exact tie and rounds to
    // even (12,2), 9.96 carries to 10,0, and -0.04 keeps its sign as -0,0 while -0.0 prints as 0.
    const NumberCase cases[] = {
        {152, "152"}, {89.5, "89,5"}, {12.25, "12,2"}, {12.35, "12,3"}, {9.96, "10,0"},
        {-3.5, "-3,5"}, {-0.04, "-0,0"}, {-0.0, "0"}, {0, "0"}, {101.6, "101,6"},
        {-12, "-12"}, {123456789, "123456789"}, {kNaN, "—"}, {kInf, "—"}, {-kInf, "—"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmtMM(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(TextHelpers, FmtMoney)
{
    // fmtMoney groups thousands with dots and shows two decimals unless the value is whole, then
    // adds a space and the symbol. -0.001 rounds to 0,00 without a sign.
    const NumberCase cases[] = {
        {100000.5, "100.000,50 ₺"}, {250, "250 ₺"}, {0.5, "0,50 ₺"}, {2.999, "3,00 ₺"},
        {-12.5, "-12,50 ₺"}, {1000, "1.000 ₺"}, {1234567.891, "1.234.567,89 ₺"},
        {1.005, "1,00 ₺"},      // the binary value lies below the tie
        {0.125, "0,12 ₺"},      // an exact tie rounds to even
        {-0.0, "0 ₺"}, {-0.001, "0,00 ₺"}, {0, "0 ₺"},
        {kInf, "—"}, {kNaN, "—"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmtMoney(c.value), QString::fromUtf8(c.text)) << c.value;
    // The symbol is a parameter, and an empty one still leaves the separating space.
    EXPECT_EQ(fmtMoney(5, QStringLiteral("€")), QStringLiteral("5 €"));
    EXPECT_EQ(fmtMoney(5, QString()), QStringLiteral("5 "));
}

TEST(TextHelpers, FoldTR)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"İPEK KAĞIT", "ipek kagit"}, {"IŞIK", "isik"}, {"ışık", "isik"}, {"Işık", "isik"},
        {"Çağrı Öztürk", "cagri ozturk"}, {"Kâğıt", "kagit"}, {"Café 10x15", "cafe 10x15"},
        {"ŞÜKRÜ GÜVEN", "sukru guven"}, {"  a-b, 5 ", "  a-b, 5 "}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(foldTR(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // Decomposed letters fold like their precomposed forms.
    EXPECT_EQ(foldTR(QStringLiteral("I\u0307PEK")), QStringLiteral("ipek"));
    // Cedilla and diaeresis written as separate combining marks after s and u are dropped as well.
    EXPECT_EQ(foldTR(QStringLiteral("s\u0327u\u0308kru\u0308")), QStringLiteral("sukru"));
    EXPECT_EQ(foldTR(QStringLiteral("G\u0306U\u0308L")), QStringLiteral("gul"));
}

TEST(TextHelpers, TrDate)
{
    // The output is day.month.year hours:minutes with seconds dropped. A UTC value is shown
    // converted back to local time, so both calls print the same text.
    const QDateTime morning(QDate(2025, 3, 5), QTime(9, 7), Qt::LocalTime);
    EXPECT_EQ(trDate(morning), QStringLiteral("05.03.2025 09:07"));
    const QDateTime night(QDate(2025, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
    EXPECT_EQ(trDate(night), QStringLiteral("31.12.2025 23:59"));
    // A UTC date is shown in local time.
    EXPECT_EQ(trDate(morning.toUTC()), QStringLiteral("05.03.2025 09:07"));
}

} // namespace
