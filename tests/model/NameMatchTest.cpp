/*
 * Checks that sameName and nameKey treat two names as equal exactly when they are canonically
 * equivalent Unicode. A precomposed letter matches its base letter followed by a combining mark,
 * but case, dotless against dotted i, and a trailing space still count as differences.
 */
#include "model/NameMatch.h"

#include <gtest/gtest.h>

namespace {

TEST(NameMatch, ComposedAndDecomposedLettersAreTheSameName)
{
    struct Case { QString a, b; bool same; };
    const Case cases[] = {
        {QStringLiteral("Kafe"), QStringLiteral("Kafe"), true},
        {QString::fromUtf8("Café"), QStringLiteral("Cafe") + QChar(0x0301), true},
        {QString::fromUtf8("İnci 10×15"), QStringLiteral("I") + QChar(0x0307) + QString::fromUtf8("nci 10×15"), true},
        {QString::fromUtf8("Şık çerçeve"), QStringLiteral("S") + QChar(0x0327) + QString::fromUtf8("ık c") + QChar(0x0327) + QStringLiteral("erçeve"), true},
        // No folding beyond canonical equivalence.
        {QStringLiteral("portre"), QStringLiteral("Portre"), false},
        {QString::fromUtf8("ışık"), QStringLiteral("isik"), false},
        {QStringLiteral("Mat "), QStringLiteral("Mat"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameName(c.a, c.b), c.same) << qPrintable(c.a) << " / " << qPrintable(c.b);
        // nameKey must agree with sameName, so equal keys can stand in for pairwise comparison.
        EXPECT_EQ(nameKey(c.a) == nameKey(c.b), c.same) << qPrintable(c.a);
    }
}

} // namespace
